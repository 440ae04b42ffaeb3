#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "Platform/CFNetwork/NSURLProtocol.h"

// Serves "html" URLs from the installed static-files package: the URL's host
// followed by its path names a file below ZUNStaticFilesManager::path()
// ("html://html/ps/html/article_detail.html" is the package's
// "html/ps/html/article_detail.html"); query and fragment are ignored.
//
// The path is percent-decoded and normalised ("." and empty segments dropped,
// ".." taking back one segment). A path that would leave the package folder
// (a ".." past its root, in plain or encoded form, or a link inside the
// package pointing outside it), or that holds a NUL or a backslash, is refused
// with NSURLErrorNoPermissionsToReadFile; nothing is read, repaired or logged
// for it.
//
// A missing file asks the static-files manager to fetch it again, records
// "ERROR_STATIC_FILE_MISSING" with the URL's path on both analytics facades
// and fails the load at once with NSURLErrorFileDoesNotExist and a debug
// description (NSDebugDescriptionErrorKey) saying the file is being
// downloaded again; once the repair has installed the file, loading it again
// succeeds. The manager repairs a path once per installed version: a file
// its repair did not bring fails the same way, with a debug description
// saying it is not in the package, and asks for nothing more.
//
// The answer carries the file's MIME type, length and text encoding and is
// never stored in the URL cache. Runs on the loading system's protocol queue;
// the whole answer is delivered inside startLoading.
class ZUNHtmlURLProtocol : public NSURLProtocol {
public:
    using NSURLProtocol::NSURLProtocol;
    ~ZUNHtmlURLProtocol() override;

    // The scheme is exactly "html" (case-sensitive).
    static bool canInitWithRequest(const NSURLRequest& request);

    // The package-relative path the URL names, normalised; none when it
    // leaves the package folder or names the folder itself.
    static std::optional<std::string> relativePathForURL(const NSURL& url);
    // The same for a decoded "/"-separated path.
    static std::optional<std::string> normalizedRelativePath(std::string_view path);

    void startLoading() override;
    void stopLoading() override {}
};
