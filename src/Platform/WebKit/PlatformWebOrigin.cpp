#include "Platform/WebKit/PlatformWebOrigin.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace {

std::string webOriginScheme(const NSURL& url) {
    std::string scheme = url.scheme().value_or("");
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme;
}

bool webOriginIsWeb(const std::string& scheme) {
    return scheme == "http" || scheme == "https";
}

// The real location of a file URL's path (links resolved, "." and ".."
// taken out); none for a file on another host.
std::optional<std::filesystem::path> webOriginFilePath(const NSURL& url) {
    const auto host = url.host();
    if (host && *host != "localhost") return std::nullopt;
    std::error_code ec;
    auto path = std::filesystem::weakly_canonical(std::filesystem::path(url.path()).lexically_normal(), ec);
    if (ec || !path.is_absolute()) return std::nullopt;
    return path;
}

// Whether file lies inside folder (or is below one of its folders).
bool webOriginInside(const std::filesystem::path& folder, const std::filesystem::path& file) {
    auto f = file.begin();
    for (auto d = folder.begin(); d != folder.end(); ++d, ++f) {
        if (d->empty()) continue;  // the trailing separator of a folder path
        if (f == file.end() || *f != *d) return false;
    }
    return f != file.end();
}

}  // namespace

bool PlatformWebOrigin::maySubresourceLoad(const NSURL& document, const NSURL& resource) {
    const std::string documentScheme = webOriginScheme(document);
    const std::string resourceScheme = webOriginScheme(resource);
    if (webOriginIsWeb(resourceScheme)) return true;
    if (resourceScheme.empty() || resourceScheme != documentScheme) return false;
    if (resourceScheme == "about" || resourceScheme == "data" || resourceScheme == "javascript") return false;
    if (resourceScheme != "file") return true;  // the protocol of a local scheme keeps to its own folder
    // A file document: its folder is what its address names up to the last "/".
    const auto folderURL = NSURL::URLWithString(".", document);
    if (!folderURL) return false;
    const auto folder = webOriginFilePath(*folderURL);
    const auto file = webOriginFilePath(resource);
    return folder && file && webOriginInside(*folder, *file);
}

bool PlatformWebOrigin::mayNavigate(const NSURL& document, const NSURL& target) {
    if (webOriginScheme(target) != "file") return true;
    return webOriginScheme(document) == "file";
}
