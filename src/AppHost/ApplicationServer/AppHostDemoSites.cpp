#include "AppHost/ApplicationServer/AppHostDemoSites.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <mutex>

#include "Platform/CFNetwork/PlatformFileURLProtocol.h"
#include "Platform/Foundation/NSURLResponse.h"

namespace fs = std::filesystem;

namespace {

std::mutex& demoSitesMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<const AppHostDemoSites::Table>& demoSitesTable() {
    static std::shared_ptr<const AppHostDemoSites::Table> table;
    return table;
}

std::shared_ptr<const AppHostDemoSites::Table> demoSitesCurrent() {
    std::lock_guard lock(demoSitesMutex());
    return demoSitesTable();
}

std::string demoSitesLower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

}  // namespace

AppHostDemoSites::Table AppHostDemoSites::load(const fs::path& folder) {
    Table table;
    std::error_code error;
    if (!fs::is_directory(folder, error)) return table;
    for (const auto& host : fs::directory_iterator(folder)) {
        if (!host.is_directory()) continue;
        auto& files = table[demoSitesLower(host.path().filename().string())];
        for (const auto& entry : fs::recursive_directory_iterator(host.path())) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            const std::string extension = entry.path().extension().string();
            std::string type =
                PlatformFileURLProtocol::MIMETypeForPathExtension(extension.empty() ? "" : extension.substr(1));
            if (type.starts_with("text/")) type += "; charset=utf-8";
            const std::string path = "/" + entry.path().lexically_relative(host.path()).generic_string();
            files[path] = File{NSData(bytes.begin(), bytes.end()), type};
            // A folder's address answers its index page.
            if (entry.path().filename() == "index.html") {
                const std::string folderPath = path.substr(0, path.size() - std::string("index.html").size());
                files[folderPath] = files[path];
                if (folderPath.size() > 1) files[folderPath.substr(0, folderPath.size() - 1)] = files[path];
            }
        }
    }
    return table;
}

void AppHostDemoSites::serve(std::shared_ptr<const Table> table) {
    static std::once_flag registered;
    std::call_once(registered, [] { NSURLProtocol::registerClass<AppHostDemoSitesProtocol>(); });
    std::lock_guard lock(demoSitesMutex());
    demoSitesTable() = std::move(table);
}

void AppHostDemoSites::stop() {
    std::lock_guard lock(demoSitesMutex());
    demoSitesTable().reset();
}

bool AppHostDemoSites::serves(const std::string& host) {
    const auto table = demoSitesCurrent();
    return table && table->contains(demoSitesLower(host));
}

std::optional<AppHostDemoSites::File> AppHostDemoSites::file(const std::string& host, const std::string& path) {
    const auto table = demoSitesCurrent();
    if (!table) return std::nullopt;
    const auto site = table->find(demoSitesLower(host));
    if (site == table->end()) return std::nullopt;
    const auto found = site->second.find(path.empty() ? "/" : path);
    if (found == site->second.end()) return std::nullopt;
    return found->second;
}

bool AppHostDemoSitesProtocol::canInitWithRequest(const NSURLRequest& request) {
    const auto& url = request.URL();
    if (!url || !url->scheme() || !url->host()) return false;
    const std::string scheme = demoSitesLower(*url->scheme());
    return (scheme == "http" || scheme == "https") && AppHostDemoSites::serves(*url->host());
}

void AppHostDemoSitesProtocol::startLoading() {
    auto self = this->self<AppHostDemoSitesProtocol>();
    const NSURL& url = *request().URL();
    const auto file = AppHostDemoSites::file(url.host().value_or(""), url.path());
    const NSData body = file ? file->bytes : dataFromString("not found");
    NSHTTPHeaderFields headers;
    headers.set("Content-Type", file ? file->type : "text/plain; charset=utf-8");
    headers.set("Content-Length", std::to_string(body.size()));
    auto response = std::make_shared<NSHTTPURLResponse>(url, file ? 200 : 404, "HTTP/1.1", headers);
    client()->didReceiveResponse(self, response, NSURLCacheStorageNotAllowed);
    if (request().HTTPMethod() != "HEAD") client()->didLoadData(self, body);
    client()->didFinishLoading(self);
}
