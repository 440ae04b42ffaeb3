#pragma once
#include <atomic>
#include <cstdio>
#include <string>

#include "Platform/CFNetwork/NSURLProtocol.h"
#include "Platform/Foundation/Dispatch.h"

// The built-in handler of "file" URLs, asked after every other protocol
// class. The answer is an NSURLResponse with the MIME type of the file's
// extension and its size; the body is read in pieces while it is delivered.
// A missing file fails with NSURLErrorFileDoesNotExist, a folder with
// NSURLErrorFileIsDirectory, an unreadable file with
// NSURLErrorNoPermissionsToReadFile. File answers are never cached.
class PlatformFileURLProtocol : public NSURLProtocol {
public:
    using NSURLProtocol::NSURLProtocol;
    ~PlatformFileURLProtocol() override;

    static bool canInitWithRequest(const NSURLRequest& request);
    // "text/html" for "html", …; "application/octet-stream" when unknown.
    static std::string MIMETypeForPathExtension(const std::string& extension);

    void startLoading() override;
    void stopLoading() override;

private:
    void readNext();

    std::FILE* file_ = nullptr;
    std::atomic<bool> stopped_{false};
    dispatch_queue_t queue_;
};
