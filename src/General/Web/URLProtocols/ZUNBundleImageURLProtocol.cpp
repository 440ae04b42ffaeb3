#include "General/Web/URLProtocols/ZUNBundleImageURLProtocol.h"

#include <nlohmann/json.hpp>

#include <mutex>
#include <vector>

#include "General/Web/URLProtocols/ZUNHtmlURLProtocol.h"
#include "Platform/CFNetwork/NSURLError.h"
#include "Platform/Foundation/NSBundle.h"
#include "Platform/Foundation/NSJSONSerialization.h"
#include "Platform/Foundation/PlatformFileIO.h"
#include "Support/ImageCache/ZUNImagePrefetcher.h"

namespace {

struct BundleImageTables {
    Json urlToFile = Json::object();
    std::unordered_set<std::string> urls;
};

const BundleImageTables& bundleImageTables() {
    static std::once_flag once;
    static BundleImageTables tables;
    std::call_once(once, [] {
        const auto text = PlatformFileIO::read(ZUNBundleImageURLProtocol::path() + "/image.json");
        if (!text) return;
        const Json parsed = NSJSONSerialization::JSONObjectWithData(std::string_view(*text)).value_or(nullptr);
        if (!parsed.is_object()) return;
        for (const auto& [urlText, file] : parsed.items()) {
            // A value must name a file inside the folder.
            if (urlText.empty() || !file.is_string()) continue;
            const auto name = ZUNHtmlURLProtocol::normalizedRelativePath(file.get<std::string>());
            if (!name) continue;
            tables.urlToFile[urlText] = *name;
            tables.urls.insert(urlText);
        }
    });
    return tables;
}

}  // namespace

ZUNBundleImageURLProtocol::~ZUNBundleImageURLProtocol() = default;

std::string ZUNBundleImageURLProtocol::path() {
    return NSBundle::mainBundle()->resourcePath() + "/BundleImage";
}

const Json& ZUNBundleImageURLProtocol::urlToFileDictionary() {
    return bundleImageTables().urlToFile;
}

const std::unordered_set<std::string>& ZUNBundleImageURLProtocol::allCanInitURLSet() {
    return bundleImageTables().urls;
}

void ZUNBundleImageURLProtocol::initialize() {
    std::vector<NSURL> urls;
    for (const auto& text : allCanInitURLSet()) {
        if (auto url = NSURL::URLWithString(text)) urls.push_back(*url);
    }
    if (urls.empty()) return;
    ZUNImagePrefetcher::sharedImagePrefetcher()->prefetchURLs(std::move(urls));
}

bool ZUNBundleImageURLProtocol::canInitWithRequest(const NSURLRequest& request) {
    if (!request.URL()) return false;
    const std::string& text = request.URL()->absoluteString();
    return !text.empty() && allCanInitURLSet().count(text) > 0;
}

void ZUNBundleImageURLProtocol::startLoading() {
    auto self = this->self<NSURLProtocol>();
    const auto& url = request().URL();
    const Json& table = urlToFileDictionary();
    const auto entry = url ? table.find(url->absoluteString()) : table.end();
    std::optional<std::string> bytes;
    if (entry != table.end()) bytes = PlatformFileIO::read(path() + "/" + entry->get<std::string>());
    if (!bytes) {
        client()->didFailWithError(
            self, PlatformURLErrors::error(NSURLErrorFileDoesNotExist, url, "the bundled image file is missing"));
        return;
    }
    auto response =
        std::make_shared<NSURLResponse>(url, std::string(), static_cast<std::int64_t>(bytes->size()), std::nullopt);
    client()->didReceiveResponse(self, response, NSURLCacheStorageNotAllowed);
    client()->didLoadData(self, NSData(bytes->begin(), bytes->end()));
    client()->didFinishLoading(self);
}
