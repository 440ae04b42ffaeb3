#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSData.h"
#include "Platform/Foundation/NSObject.h"

// Whole files to and from the recruitment file service. These requests carry
// no identity headers. URLs must be https, or http to a loopback host (as
// HRRequestManager); any other URL fails without being sent. Start operations
// on the main thread; blocks run there, at most once each.
//
// Uploads: one multipart POST with the single part "Filedata" (file name,
// "application/octet-stream"). The service's reply is a JSON object; the
// upload succeeded (code 0) only when its "ret" is "sucess" (the service's
// spelling); anything else, a transport failure, a status outside 200-299
// or a reply that is not JSON, is 99.
//
// Downloads: a GET of the URL into memory and, when a destination is given,
// written there atomically. Only a status of 200-299 gives data: an error
// page is a failed download. One download at a time per object: starting
// another drops the earlier one's block. The object stays alive until its
// download has ended.
class RemoteFileOperObj : public NSObject {
public:
    static constexpr int kSuccess = 0;
    static constexpr int kFailure = 99;

    // (code, the reply's "id" as it came, null when absent or on failure).
    using UploadBlock = std::function<void(int code, const Json& fileId)>;
    // (source, destination or none, bytes; none when the download or the write failed).
    using DownloadBlock = std::function<void(const std::string& source, const std::optional<std::string>& destination,
                                             const std::optional<NSData>& data)>;

    void uploadFile(const std::string& path, const std::string& url, UploadBlock block);
    void uploadData(const NSData& data, const std::string& url, const std::string& fileName, UploadBlock block);
    void downloadFrom(const std::string& url, const std::optional<std::string>& destination, DownloadBlock block);

private:
    std::uint64_t download_ = 0;  // the current download's number
};
