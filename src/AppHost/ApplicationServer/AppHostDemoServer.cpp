#include "AppHost/ApplicationServer/AppHostDemoServer.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <vector>

#include <nlohmann/json.hpp>

#include "Platform/CommonCrypto/CommonDigest.h"
#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/NSData+Hex.h"
#include "Platform/Foundation/PlatformClock.h"
#include "Support/Zip/ZipArchive.h"

namespace fs = std::filesystem;

AppHostDemoServer::~AppHostDemoServer() {
    AppHostDemoSites::stop();
}

AppHostDemoServer::AppHostDemoServer(const fs::path& fixtures) {
    std::error_code error;
    if (!fs::is_directory(fixtures, error))
        throw std::runtime_error("demo fixtures: " + fixtures.string() + " is not a folder");
    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(fixtures); it != fs::recursive_directory_iterator(); ++it) {
        if (it->is_directory() && (it->path().extension() == ".package" || it->path() == fixtures / "sites")) {
            it.disable_recursion_pending();  // a package's or a site's files, not routes
            continue;
        }
        if (it->is_regular_file() && it->path().extension() == ".json") files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    servePictures(fixtures / "pictures");
    server_.setUnrouted([this](const FakeApplicationRequest& request) {
        noteMiss(request, "no route");
        return Json{{"status", "no route"}, {"message", kDemoMissingText}};
    });
    sites_ = std::make_shared<const AppHostDemoSites::Table>(AppHostDemoSites::load(fixtures / "sites"));
    files_.acceptToken(kDemoUploadToken);
    for (const auto& file : files) loadFixtureFile(file);
    installRoutes();
    account_.install();
    installRecruitmentRoutes();
    coinrail_.addMailAccount(kDemoMailAccount, kDemoMailPassword, kDemoUid, kDemoNickname);
    // Called on the account server's thread for every phone login.
    coinrailAccount_.setLoginObserver(
        [this](const std::string& phone, const std::string& ssn, const std::string& token) {
            const std::string tail = phone.size() > 7 ? phone.substr(phone.size() - 7) : phone;
            coinrail_.addMobileAccount(ssn, token, phone, kDemoPhoneUidPrefix + tail);
        });
}

namespace {

// Every "{pictures}" in the answer's texts becomes the picture host's folder.
Json demoServerWithPictureHost(Json value, const std::string& pictures) {
    static const std::string token = "{pictures}";
    if (value.is_string()) {
        std::string text = value.get<std::string>();
        for (auto at = text.find(token); at != std::string::npos; at = text.find(token, at + pictures.size()))
            text.replace(at, token.size(), pictures);
        return text;
    }
    if (value.is_array() || value.is_object()) {
        for (auto& element : value) element = demoServerWithPictureHost(std::move(element), pictures);
    }
    return value;
}

// Every text "{now}", "{now+5d}", "{now-2h}" (units s, m, h, d) in the answer
// becomes a number: the device's date then (PlatformClock::wallTime(), whole
// seconds since 1970) moved by that much. A wall's end or a photo's time thus
// reads the same relative to the device's date whatever that date is.
Json demoServerWithDeviceDates(Json value, double now) {
    if (value.is_string()) {
        static const std::regex token(R"(\{now(?:([+-]\d{1,9})([smhd]))?\})");
        std::smatch parts;
        const std::string text = value.get<std::string>();
        if (!std::regex_match(text, parts, token)) return value;
        double offset = 0;
        if (parts[1].matched) {
            const char unit = parts[2].str()[0];
            const double scale = unit == 'd' ? 86400 : unit == 'h' ? 3600 : unit == 'm' ? 60 : 1;
            offset = std::stod(parts[1].str()) * scale;
        }
        return static_cast<std::int64_t>(std::floor(now + offset));
    }
    if (value.is_array() || value.is_object()) {
        for (auto& element : value) element = demoServerWithDeviceDates(std::move(element), now);
    }
    return value;
}

// The request's query holds every item the route asks for, with that value.
bool demoServerQueryMatches(const Json& wanted, const FakeApplicationRequest& request) {
    if (!wanted.is_object()) return true;
    for (const auto& [name, value] : wanted.items()) {
        if (request.queryItem(name) != value.get<std::string>()) return false;
    }
    return true;
}

// Whether a "body" shape is well formed: kind names, objects and one-shape arrays.
bool demoServerIsShape(const Json& shape) {
    if (shape.is_string()) {
        const auto kind = shape.get<std::string>();
        return kind == "text" || kind == "number" || kind == "boolean" || kind == "array" || kind == "object";
    }
    if (shape.is_object()) {
        return std::all_of(shape.begin(), shape.end(), [](const Json& field) { return demoServerIsShape(field); });
    }
    return shape.is_array() && shape.size() == 1 && demoServerIsShape(shape[0]);
}

// Empty when the value has the shape; else the first fault, naming where.
std::string demoServerShapeFault(const Json& value, const Json& shape, const std::string& where) {
    if (shape.is_string()) {
        const auto kind = shape.get<std::string>();
        const bool fits = (kind == "text" && value.is_string()) || (kind == "number" && value.is_number()) ||
                          (kind == "boolean" && value.is_boolean()) || (kind == "array" && value.is_array()) ||
                          (kind == "object" && value.is_object());
        return fits ? std::string() : where + " is not " + kind;
    }
    if (shape.is_array()) {
        if (!value.is_array()) return where + " is not an array";
        for (std::size_t index = 0; index < value.size(); ++index) {
            auto fault = demoServerShapeFault(value[index], shape[0], where + "[" + std::to_string(index) + "]");
            if (!fault.empty()) return fault;
        }
        return {};
    }
    if (!value.is_object()) return where + " is not an object";
    for (const auto& [name, field] : value.items()) {
        if (!shape.contains(name)) return where + " has the unknown field " + name;
    }
    for (const auto& [name, fieldShape] : shape.items()) {
        if (!value.contains(name)) return where + " lacks " + name;
        auto fault = demoServerShapeFault(value[name], fieldShape, where + "." + name);
        if (!fault.empty()) return fault;
    }
    return {};
}

}  // namespace

void AppHostDemoServer::servePictures(const fs::path& folder) {
    std::error_code error;
    if (!fs::is_directory(folder, error)) return;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string extension = entry.path().extension().string();
        const std::string path = "/pictures/" + entry.path().filename().string();
        if (extension == ".mp4") {
            // Served as a media server does, in byte ranges.
            auto media = FakeHTTPMedia::make(NSData(bytes.begin(), bytes.end()), "video/mp4");
            media->serveOn(pictures_, path);
            media_.push_back(std::move(media));
            continue;
        }
        FakeHTTPAnswer answer;
        answer.body = NSData(bytes.begin(), bytes.end());
        answer.header("Content-Type", extension == ".png"                           ? "image/png"
                                      : extension == ".jpg" || extension == ".jpeg" ? "image/jpeg"
                                      : extension == ".html"                        ? "text/html; charset=utf-8"
                                                                                    : "application/octet-stream");
        pictures_.route("GET", path, std::move(answer));
    }
}

std::string AppHostDemoServer::picturesURL() const {
    return pictures_.baseURL() + "/pictures";
}

void AppHostDemoServer::noteMiss(const FakeApplicationRequest& request, const std::string& why) {
    std::string line = request.method + " " + request.path;
    if (request.query) line += "?" + *request.query;
    line += ": " + why;
    std::cerr << "zun-app: the demo server has no answer for " << line << "\n";
    std::lock_guard lock(servedMutex_);
    misses_.push_back(std::move(line));
}

std::vector<std::string> AppHostDemoServer::misses() const {
    std::lock_guard lock(servedMutex_);
    return misses_;
}

bool AppHostDemoServer::wasServed(const std::pair<std::string, std::string>& key) const {
    std::lock_guard lock(servedMutex_);
    return served_.contains(key);
}

void AppHostDemoServer::markServed(const std::pair<std::string, std::string>& key, const Json& body) {
    std::lock_guard lock(servedMutex_);
    served_[key] = body;
}

Json AppHostDemoServer::echoed(const Route& route) const {
    if (!route.echo.is_object()) return route.answer;
    Json answer = route.answer;
    std::lock_guard lock(servedMutex_);
    for (const auto& [name, source] : route.echo.items()) {
        const std::string text = source.get<std::string>();
        const auto space = text.find(' ');
        const auto sent = served_.find({text.substr(0, space), text.substr(space + 1)});
        if (sent == served_.end() || !sent->second.is_object() || !sent->second.contains(name)) continue;
        answer[name] = sent->second[name];
    }
    return answer;
}

void AppHostDemoServer::installRoutes() {
    for (const auto& [key, routes] : routes_) {
        server_.answer(
            key.first, key.second,
            [this, key = key, routes = routes](const FakeApplicationRequest& request) {
                // The routes waiting for an earlier request, once it has been
                // answered, before the others; in each group the routes that
                // ask for query items first, in file order, then the one that
                // asks for none.
                std::lock_guard choosing(choiceMutex_);
                const Route* chosen = nullptr;
                for (const bool waiting : {true, false}) {
                    for (const auto& route : routes) {
                        if (route.after.first.empty() == waiting) continue;
                        if (waiting && !wasServed(route.after)) continue;
                        if (!route.query.is_object()) {
                            if (!chosen) chosen = &route;
                        } else if (demoServerQueryMatches(route.query, request)) {
                            chosen = &route;
                            break;
                        }
                    }
                    if (chosen) break;
                }
                if (!chosen) {
                    noteMiss(request, "no demo answer for this query");
                    return Json{{"status", "no demo answer"}, {"message", kDemoMissingText}};
                }
                if (!chosen->body.is_null()) {
                    auto fault = demoServerShapeFault(request.body, chosen->body, "the body");
                    if (!fault.empty()) {
                        noteMiss(request, "invalid request (" + fault + ")");
                        return Json{{"status", "invalid request"}, {"message", fault}};
                    }
                }
                markServed(key, request.body);
                return demoServerWithDeviceDates(echoed(*chosen), PlatformClock::wallTime());
            },
            routeHeaders_[key]);
    }
}

void AppHostDemoServer::installRecruitmentRoutes() {
    for (const auto& [operation, routes] : recruitmentRoutes_) {
        // The positions served are those one may apply for.
        for (const auto& route : routes) {
            const Json data = route.answer.value("data", Json());
            if (!data.is_object()) continue;
            if (operation == "position/introduction" && data.contains("bean")) account_.addPosition(data["bean"]);
            if (operation == "position/list" && data.contains("list") && data["list"].is_array()) {
                for (const auto& position : data["list"]) account_.addPosition(position);
            }
        }
        recruitment_.route(operation, [routes = routes](const FakeRecruitmentServer::Call& call) {
            for (const auto& route : routes) {
                bool matches = true;
                if (route.when.is_object()) {
                    for (const auto& [name, value] : route.when.items()) {
                        if (!value.is_string() || call.field(name) != value.get<std::string>()) matches = false;
                    }
                }
                if (matches) return route.answer;
            }
            return FakeRecruitmentServer::failure("no demo answer");
        });
    }
}

void AppHostDemoServer::loadFixtureFile(const fs::path& file) {
    std::ifstream in(file);
    const Json content = Json::parse(in, nullptr, false);
    auto fail = [&](const std::string& why) { throw std::runtime_error("demo fixture " + file.string() + ": " + why); };
    if (!in || content.is_discarded()) fail("not JSON");
    const Json routes = content.is_array() ? content : Json::array({content});
    for (const auto& route : routes) {
        if (!route.is_object()) fail("a route is not an object");
        if (route.contains("chat")) {
            try {
                AppHostDemoChat::checkEntry(route);
            } catch (const std::runtime_error& error) {
                fail(error.what());
            }
            chatEntries_.push_back(route);
            continue;
        }
        if (const auto operation = route.find("recruitment"); operation != route.end()) {
            if (const auto page = route.find("page"); page != route.end()) {
                // A page of the server's site, from a file beside the fixture.
                if (!operation->is_string() || operation->get<std::string>().empty() || !page->is_string())
                    fail("a recruitment page has no path or no \"page\" file name");
                const fs::path pageFile = file.parent_path() / page->get<std::string>();
                std::ifstream pageIn(pageFile, std::ios::binary);
                if (!pageIn) fail("cannot read " + pageFile.string());
                recruitment_.servePage(operation->get<std::string>(),
                                       std::string((std::istreambuf_iterator<char>(pageIn)), {}));
                ++routeCount_;
                continue;
            }
            const auto answer = route.find("answer");
            const auto when = route.find("when");
            if (!operation->is_string() || operation->get<std::string>().empty())
                fail("a recruitment route has no operation text");
            if (answer == route.end() || !answer->is_object()) fail("a recruitment route has no \"answer\" object");
            if (when != route.end() && !when->is_object()) fail("a recruitment route's \"when\" is not an object");
            recruitmentRoutes_[operation->get<std::string>()].push_back(
                {when != route.end() ? *when : Json(), *answer});
            ++routeCount_;
            continue;
        }
        const auto method = route.find("method");
        const auto path = route.find("path");
        const auto answer = route.find("answer");
        if (method == route.end() || !method->is_string() || method->get<std::string>().empty())
            fail("a route has no \"method\" text");
        if (path == route.end() || !path->is_string() || path->get<std::string>().rfind('/', 0) != 0)
            fail("a route has no \"path\" starting with \"/\"");
        const auto package = route.find("package");
        if (package != route.end()) {
            if (!package->is_object()) fail("a route's \"package\" is not an object");
            try {
                addPackageRoute(method->get<std::string>(), path->get<std::string>(), *package, file.parent_path());
            } catch (const std::runtime_error& error) {
                fail(error.what());
            }
            ++routeCount_;
            continue;
        }
        if (answer == route.end() || !answer->is_object()) fail("a route has no \"answer\" object");
        const auto query = route.find("query");
        Json wanted;
        if (query != route.end()) {
            if (!query->is_object() || query->empty()) fail("a route's \"query\" is not an object of texts");
            for (const auto& [name, value] : query->items()) {
                if (!value.is_string()) fail("a route's \"query\" is not an object of texts");
            }
            wanted = *query;
        }
        Json bodyShape;
        if (const auto body = route.find("body"); body != route.end()) {
            if (!demoServerIsShape(*body)) fail("a route's \"body\" is not a shape");
            bodyShape = *body;
        }
        std::pair<std::string, std::string> after;
        if (const auto waits = route.find("after"); waits != route.end()) {
            const std::string text = waits->is_string() ? waits->get<std::string>() : std::string();
            const auto space = text.find(' ');
            if (space == std::string::npos || space == 0 || text.compare(space + 1, 1, "/") != 0)
                fail("a route's \"after\" is not a text \"METHOD /path\"");
            after = {text.substr(0, space), text.substr(space + 1)};
        }
        Json echo;
        if (const auto copies = route.find("echo"); copies != route.end()) {
            if (!copies->is_object() || copies->empty()) fail("a route's \"echo\" is not an object of requests");
            for (const auto& [name, source] : copies->items()) {
                const std::string text = source.is_string() ? source.get<std::string>() : std::string();
                const auto space = text.find(' ');
                if (space == std::string::npos || space == 0 || text.compare(space + 1, 1, "/") != 0)
                    fail("a route's \"echo\" names no request \"METHOD /path\" for " + name);
            }
            echo = *copies;
        }
        const std::pair<std::string, std::string> key{method->get<std::string>(), path->get<std::string>()};
        if (const auto headers = route.find("headers"); headers != route.end()) {
            if (!headers->is_object()) fail("a route's \"headers\" is not an object of texts");
            FakeApplicationServer::Headers fields;
            for (const auto& [name, value] : headers->items()) {
                if (!value.is_string()) fail("a route's \"headers\" is not an object of texts");
                fields.emplace_back(name, value.get<std::string>());
            }
            routeHeaders_[key] = std::move(fields);
        }
        // A later route for the same request replaces the earlier one.
        auto& routes = routes_[key];
        std::erase_if(routes, [&](const Route& earlier) { return earlier.query == wanted && earlier.after == after; });
        routes.push_back({wanted, demoServerWithPictureHost(*answer, picturesURL()), bodyShape, after, echo});
        ++routeCount_;
    }
}

namespace {

std::string demoServerReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) throw std::runtime_error("cannot read " + file.string());
    return bytes;
}

}  // namespace

void AppHostDemoServer::addPackageRoute(const std::string& method, const std::string& path, const Json& package,
                                        const fs::path& fixtureFolder) {
    const auto version = package.find("version");
    const auto folderName = package.find("folder");
    const auto download = package.find("download");
    if (version == package.end() || !version->is_number_integer() || JsonNumber::integer(*version).value_or(0) < 1)
        throw std::runtime_error("a package has no positive integer \"version\"");
    if (folderName == package.end() || !folderName->is_string())
        throw std::runtime_error("a package has no \"folder\" text");
    if (download == package.end() || !download->is_string() || download->get<std::string>().rfind('/', 0) != 0)
        throw std::runtime_error("a package has no \"download\" path starting with \"/\"");
    const fs::path folder = fixtureFolder / folderName->get<std::string>();
    std::error_code error;
    if (!fs::is_directory(folder, error)) throw std::runtime_error("package folder " + folder.string() + " is missing");

    std::vector<std::string> names;  // the package's files, relative to its folder
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        if (!std::ifstream(entry.path(), std::ios::binary))
            throw std::runtime_error("cannot read " + entry.path().string());
        names.push_back(entry.path().lexically_relative(folder).generic_string());
    }
    if (names.empty()) throw std::runtime_error("package folder " + folder.string() + " holds no file");
    // The files' digests are worked out at the first request that asks for
    // them: digesting sets up the crypto library's context and providers,
    // megabytes that a session which never asks for the package need not hold.
    struct Digests {
        std::once_flag once;
        Json files = Json::object();  // path -> digest
        std::string failure;
    };
    auto digests = std::make_shared<Digests>();
    const auto packageDigests = [digests, folder, names]() -> const Digests& {
        std::call_once(digests->once, [&] {
            try {
                for (const auto& name : names) {
                    const std::string bytes = demoServerReadBytes(folder / name);
                    digests->files[name] = hexEncodedString(CC_MD5(NSData(bytes.begin(), bytes.end())));
                }
            } catch (const std::runtime_error& error) {
                digests->failure = error.what();
            }
        });
        return *digests;
    };

    const fs::path zip = fs::temp_directory_path() / ("zun-demo-package-" + std::to_string(::getpid()) + ".zip");
    NSErrorPtr zipError;
    if (!ZipArchive::createZipFileAtPath(zip.string(), folder.string(), &zipError))
        throw std::runtime_error("cannot zip " + folder.string());
    const std::string zipBytes = demoServerReadBytes(zip);
    fs::remove(zip, error);
    server_.answerBytes("GET", download->get<std::string>(), NSData(zipBytes.begin(), zipBytes.end()));

    const std::int64_t offered = JsonNumber::integerValue(*version);
    server_.answer(method, path, [this, offered, packageDigests](const FakeApplicationRequest& request) {
        const auto current = request.queryItem("cur_version");
        std::int64_t installed = 0;
        try {
            installed = current ? std::stoll(*current) : 0;
        } catch (const std::exception&) {
        }
        if (installed >= offered) return Json{{"status", "static resources not modified"}, {"message", ""}};
        const Digests& digests = packageDigests();
        if (!digests.failure.empty()) return Json{{"status", "package unreadable"}, {"message", digests.failure}};
        Json record = Json::array();
        Json added = digests.files;
        for (const auto& file : bundlePackageFiles()) {
            const auto name = file.value("path", std::string());
            if (added.contains(name)) {
                record.push_back({{"path", name}, {"digest", added[name]}});
                added.erase(name);
            } else {
                record.push_back(file);
            }
        }
        for (const auto& [name, digest] : added.items()) record.push_back({{"path", name}, {"digest", digest}});
        return Json{{"status", "ok"}, {"message", ""}, {"version", offered}, {"files", record}};
    });
}

void AppHostDemoServer::useAsConfiguredHost(const fs::path& folder, const fs::path& bundle) {
    {
        std::lock_guard lock(bundleMutex_);
        bundle_ = fs::absolute(bundle);
    }
    server_.useAsConfiguredHost(folder, bundle);
    // The copy's configuration names the recruitment server and the login
    // SDK's servers as well.
    const fs::path configuration = folder / "configuration.plist";
    std::stringstream text;
    {
        std::ifstream in(configuration);
        text << in.rdbuf();
    }
    std::string named = text.str();
    const auto name = [&named](const std::string& key, const std::string& value) {
        const std::regex entry("(<key>" + key + R"(</key>\s*<string>)[^<]*(</string>))");
        const std::string replaced = std::regex_replace(named, entry, "$1" + value + "$2");
        if (replaced == named) throw std::runtime_error("configuration.plist has no " + key + " to replace");
        named = replaced;
    };
    name("RecruitmentHost", recruitment_.host());
    name("ServerHost", coinrail_.host());
    name("PassmereBaseURL", coinrailAccount_.baseURL());
    std::ofstream(configuration) << named;
    // And the file service, which takes the pictures the app uploads.
    files_.useAsConfiguredService(folder);
    // The app's fixed outside hosts answer from the fixtures' sites.
    AppHostDemoSites::serve(sites_);
    startChat(named, folder.parent_path() / (folder.filename().string() + "-chat"));
}

void AppHostDemoServer::startChat(const std::string& configuration, const fs::path& folder) {
    chat_.reset();
    chatFailure_.clear();
    std::smatch domain;
    static const std::regex entry(R"(<key>WrenletDomainName</key>\s*<string>([^<]*)</string>)");
    if (!std::regex_search(configuration, domain, entry) || domain[1].str().empty()) {
        chatFailure_ = "the bundle's configuration names no chat domain (\"WrenletDomainName\")";
        return;
    }
    auto chat = std::make_unique<AppHostDemoChat>(folder, domain[1].str(), chatEntries_,
                                                  AppHostDemoChat::UploadToken{kDemoUploadToken, files_.project()});
    if (!chat->start()) {
        chatFailure_ = chat->failureReason();
        return;
    }
    chat_ = std::move(chat);
}

fs::path AppHostDemoServer::bundle() const {
    std::lock_guard lock(bundleMutex_);
    return bundle_;
}

// The files of the package shipped in the bundle, as its record lists them.
Json AppHostDemoServer::bundlePackageFiles() const {
    const fs::path bundle = this->bundle();
    if (bundle.empty()) return Json::array();
    std::ifstream in(bundle / "static_files_info.json");
    const Json info = Json::parse(in, nullptr, false);
    if (!info.is_object() || !info.contains("files") || !info["files"].is_array()) return Json::array();
    return info["files"];
}
