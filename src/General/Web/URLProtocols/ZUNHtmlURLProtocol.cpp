#include "General/Web/URLProtocols/ZUNHtmlURLProtocol.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "General/Analytics/FlurryWrapper.h"
#include "General/Analytics/GaugewellWrapper.h"
#include "General/StaticFiles/ZUNStaticFilesManager.h"
#include "Platform/CFNetwork/NSURLConnection.h"
#include "Platform/CFNetwork/NSURLError.h"
#include "Platform/Foundation/Dispatch.h"

namespace {

// Whether the real location of file (links resolved) lies inside the real
// location of root. A file that does not exist yet is judged by the part of
// its path that does.
bool htmlProtocolStaysInside(const std::filesystem::path& root, const std::filesystem::path& file) {
    std::error_code ec;
    const auto realRoot = std::filesystem::weakly_canonical(root, ec);
    if (ec) return false;
    const auto realFile = std::filesystem::weakly_canonical(file, ec);
    if (ec) return false;
    auto rootIt = realRoot.begin();
    auto fileIt = realFile.begin();
    for (; rootIt != realRoot.end(); ++rootIt, ++fileIt) {
        if (fileIt == realFile.end() || *rootIt != *fileIt) return false;
    }
    return fileIt != realFile.end();
}

}  // namespace

ZUNHtmlURLProtocol::~ZUNHtmlURLProtocol() = default;

bool ZUNHtmlURLProtocol::canInitWithRequest(const NSURLRequest& request) {
    return request.URL() && request.URL()->scheme() == "html";
}

std::optional<std::string> ZUNHtmlURLProtocol::normalizedRelativePath(std::string_view path) {
    std::vector<std::string_view> segments;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view segment = path.substr(start, end - start);
        if (segment.find('\0') != std::string_view::npos || segment.find('\\') != std::string_view::npos) {
            return std::nullopt;
        }
        if (segment == "..") {
            if (segments.empty()) return std::nullopt;  // would leave the folder
            segments.pop_back();
        } else if (!segment.empty() && segment != ".") {
            segments.push_back(segment);
        }
        start = end + 1;
    }
    if (segments.empty()) return std::nullopt;
    std::string out;
    for (const auto& segment : segments) {
        if (!out.empty()) out += '/';
        out += segment;
    }
    return out;
}

std::optional<std::string> ZUNHtmlURLProtocol::relativePathForURL(const NSURL& url) {
    // Host and path decoded: "%2e%2e" and "%2f" become what they stand for
    // before the segments are judged.
    return normalizedRelativePath(url.host().value_or("") + "/" + url.path());
}

void ZUNHtmlURLProtocol::startLoading() {
    auto self = this->self<NSURLProtocol>();
    const auto& url = request().URL();
    const auto relative = url ? relativePathForURL(*url) : std::nullopt;
    const std::string root = ZUNStaticFilesManager::manager()->path();
    const std::string filePath = relative ? root + "/" + *relative : std::string();
    if (!relative || !htmlProtocolStaysInside(root, filePath)) {
        client()->didFailWithError(
            self, PlatformURLErrors::error(NSURLErrorNoPermissionsToReadFile, url, "the path leaves the static files"));
        return;
    }

    std::error_code ec;
    if (!std::filesystem::exists(filePath, ec)) {
        auto manager = ZUNStaticFilesManager::manager();
        const auto repair = manager->reUpdateFileAtPaths({*relative});
        // The analytics facades are main-thread objects.
        dispatch_async(dispatch_get_main_queue(), [path = url->path()] {
            FlurryWrapper::logErrorOfStaticFileMissing(path);
            GaugewellWrapper::logErrorOfStaticFileMissing(path);
        });
        // This load fails even when the repair is quick enough to bring the
        // file meanwhile: the page reloads on the re-update notification.
        const std::string why =
            repair == ZUNStaticFilesManager::RepairRequest::GivenUp
                ? *relative + " is not in the static-files package (version " +
                      std::to_string(manager->currentVersion()) + "): a repair did not bring it"
                : *relative + " is missing from the static-files package; it is being downloaded again";
        client()->didFailWithError(self, PlatformURLErrors::error(NSURLErrorFileDoesNotExist, url, why));
        return;
    }

    std::shared_ptr<NSURLResponse> fileResponse;
    NSErrorPtr error;
    auto data =
        NSURLConnection::sendSynchronousRequest(NSURLRequest(NSURL::fileURLWithPath(filePath)), &fileResponse, &error);
    if (!data || error) {
        client()->didFailWithError(
            self, error ? error : PlatformURLErrors::error(NSURLErrorFileDoesNotExist, url, "no file at the path"));
        return;
    }
    auto response = std::make_shared<NSURLResponse>(
        url, fileResponse ? fileResponse->MIMEType() : std::string(),
        fileResponse ? fileResponse->expectedContentLength() : static_cast<std::int64_t>(data->size()),
        fileResponse ? fileResponse->textEncodingName() : std::nullopt);
    client()->didReceiveResponse(self, response, NSURLCacheStorageNotAllowed);
    client()->didLoadData(self, *data);
    client()->didFinishLoading(self);
}
