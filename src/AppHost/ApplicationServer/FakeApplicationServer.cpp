#include "AppHost/ApplicationServer/FakeApplicationServer.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "General/Base/HTTP/TidewellKeys.h"
#include "Platform/Foundation/PlatformSandbox.h"

namespace fs = std::filesystem;

namespace {

bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Well-formed UTF-8 (no overlong forms, surrogates or code points above U+10FFFF).
bool isUTF8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t length;
        char32_t code;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            length = 2, code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3, code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4, code = c & 0x07;
        } else {
            return false;
        }
        if (text.size() - i < length) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < kSmallest[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return false;
        i += length;
    }
    return true;
}

std::string base64(const unsigned char* bytes, std::size_t length) {
    std::string out(4 * ((length + 2) / 3) + 1, '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes, static_cast<int>(length));
    out.resize(static_cast<std::size_t>(written));
    return out;
}

std::string hmacSHA1Base64(const std::string& key, const std::string& message) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha1(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(message.data()),
         message.size(), digest, &length);
    return base64(digest, length);
}

std::string percentDecoded(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out.push_back(static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16)));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

FakeHTTPAnswer jsonAnswer(int status, const Json& body) {
    return FakeHTTPAnswer::json(status, body.dump());
}

}  // namespace

std::optional<std::string> FakeApplicationRequest::header(std::string_view name) const {
    for (const auto& [field, value] : headers)
        if (sameName(field, name)) return value;
    return std::nullopt;
}

std::vector<std::pair<std::string, std::string>> FakeApplicationRequest::queryItems() const {
    std::vector<std::pair<std::string, std::string>> items;
    if (!query || query->empty()) return items;
    std::size_t start = 0;
    while (start <= query->size()) {
        const std::size_t end = std::min(query->find('&', start), query->size());
        const std::string_view piece = std::string_view(*query).substr(start, end - start);
        const std::size_t equals = piece.find('=');
        items.emplace_back(percentDecoded(piece.substr(0, equals)),
                           equals == std::string_view::npos ? std::string() : percentDecoded(piece.substr(equals + 1)));
        start = end + 1;
    }
    return items;
}

std::optional<std::string> FakeApplicationRequest::queryItem(std::string_view name) const {
    for (const auto& [item, value] : queryItems())
        if (item == name) return value;
    return std::nullopt;
}

FakeApplicationServer::FakeApplicationServer() {
    http_.setFallback([this](const FakeHTTPRequest& request) { return handle(request); });
}

FakeApplicationServer::~FakeApplicationServer() {
    stop();
}

void FakeApplicationServer::stop() {
    releaseAnswers();
    http_.stop();
}

void FakeApplicationServer::holdAnswers() {
    std::lock_guard lock(holdMutex_);
    held_ = true;
}

void FakeApplicationServer::releaseAnswers() {
    {
        std::lock_guard lock(holdMutex_);
        held_ = false;
    }
    holdChanged_.notify_all();
}

void FakeApplicationServer::waitWhileHeld() {
    std::unique_lock lock(holdMutex_);
    holdChanged_.wait(lock, [this] { return !held_; });
}

void FakeApplicationServer::useAsConfiguredHost(const fs::path& folder) const {
    useAsConfiguredHost(folder, PlatformSandbox::bundlePath());
}

void FakeApplicationServer::useAsConfiguredHost(const fs::path& folder, const fs::path& bundle) const {
    fs::create_directories(folder);
    const fs::path resources = fs::absolute(bundle);
    // Everything of the test bundle but its configuration, linked: files by
    // hard links, which make no inode of their own (a copy made for every run
    // and deleted after it would leave some three hundred just-freed inodes,
    // which the file system's allocator skips one by one when the next run
    // makes files), folders and what cannot be hard-linked (another file
    // system) by symbolic links.
    for (const auto& entry : fs::directory_iterator(resources)) {
        const fs::path name = entry.path().filename();
        if (name == "configuration.plist") continue;
        std::error_code ec;
        if (entry.is_regular_file(ec) && !entry.is_symlink(ec)) {
            fs::create_hard_link(entry.path(), folder / name, ec);
            if (!ec) continue;
        }
        fs::create_symlink(entry.path(), folder / name);
    }
    std::ifstream in(resources / "configuration.plist");
    std::stringstream text;
    text << in.rdbuf();
    static const std::regex host(R"((<key>HOST</key>\s*<string>)[^<]*(</string>))");
    const std::string configuration = std::regex_replace(text.str(), host, "$1" + baseURL() + "$2");
    if (configuration == text.str()) throw std::runtime_error("configuration.plist has no HOST to replace");
    std::ofstream(folder / "configuration.plist") << configuration;
    PlatformSandbox::setBundlePath(folder);
}

void FakeApplicationServer::answer(const std::string& method, const std::string& path, Json envelope, Headers headers) {
    answer(
        method, path, [envelope = std::move(envelope)](const FakeApplicationRequest&) { return envelope; },
        std::move(headers));
}

void FakeApplicationServer::answer(const std::string& method, const std::string& path, Responder responder,
                                   Headers headers) {
    std::lock_guard lock(mutex_);
    Route& route = routes_[{method, path}];
    route.responder = std::move(responder);
    route.headers = std::move(headers);
}

namespace {
fs::path& applicationServerFixtureDirectory() {
    static fs::path directory;
    return directory;
}
}  // namespace

void FakeApplicationServer::setFixtureDirectory(const fs::path& directory) {
    applicationServerFixtureDirectory() = directory;
}

Json FakeApplicationServer::fixture(const std::string& name) {
    const fs::path file = applicationServerFixtureDirectory() / (name + ".json");
    std::ifstream in(file);
    if (!in) throw std::runtime_error("no fixture " + file.string());
    return Json::parse(in);
}

void FakeApplicationServer::answerFixture(const std::string& method, const std::string& path, const std::string& name,
                                          Headers headers) {
    answer(method, path, fixture(name), std::move(headers));
}

void FakeApplicationServer::setUnrouted(Responder responder) {
    std::lock_guard<std::mutex> lock(mutex_);
    unrouted_ = std::move(responder);
}

void FakeApplicationServer::setFailure(Failure failure) {
    std::lock_guard lock(mutex_);
    failure_ = failure;
}

void FakeApplicationServer::setFailure(const std::string& method, const std::string& path, Failure failure) {
    std::lock_guard lock(mutex_);
    routes_[{method, path}].failure = failure;
}

void FakeApplicationServer::setDelay(const std::string& method, const std::string& path, double seconds) {
    std::lock_guard lock(mutex_);
    routes_[{method, path}].delaySeconds = seconds;
}

std::vector<FakeApplicationRequest> FakeApplicationServer::requests() const {
    std::lock_guard lock(mutex_);
    return recorded_;
}

std::size_t FakeApplicationServer::requestCount() const {
    std::lock_guard lock(mutex_);
    return recorded_.size();
}

bool FakeApplicationServer::waitForRequests(std::size_t count, double timeoutSeconds) const {
    // Requests are recorded here before they are answered, so the HTTP
    // server's count is reached first.
    if (!http_.waitForRequests(count, timeoutSeconds)) return false;
    return requestCount() >= count;
}

std::string FakeApplicationServer::checkSignature(const FakeHTTPRequest& request) {
    static const char* const kSigned[] = {"SYSTEM-TYPE",      "APP-VERSION",    "DEVICE-ID",     "COINRAIL-DEVICE-ID",
                                          "COINRAIL-USER-ID", "COINRAIL-TOKEN", "RANDOM-STRING", "AUTHENTICATION"};
    for (const char* name : kSigned) {
        if (request.headerCount(name) > 1) return std::string(name) + " sent more than once";
    }
    const auto authentication = request.header("AUTHENTICATION");
    const auto randomString = request.header("RANDOM-STRING");
    if (!authentication) return "no AUTHENTICATION";
    if (!randomString) return "no RANDOM-STRING";
    if (randomString->size() != 16 || !std::all_of(randomString->begin(), randomString->end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) != 0;
        })) {
        return "RANDOM-STRING is not 16 letters or digits";
    }
    if (request.header("SYSTEM-TYPE") != "iOS") return "SYSTEM-TYPE is not iOS";
    if (!request.header("APP-VERSION")) return "no APP-VERSION";

    std::string message = request.path + request.query.value_or("");
    const std::string body = request.bodyText();
    if (isUTF8(body)) message += body;
    for (const char* name :
         {"SYSTEM-TYPE", "APP-VERSION", "DEVICE-ID", "COINRAIL-DEVICE-ID", "COINRAIL-USER-ID", "COINRAIL-TOKEN"}) {
        message += request.header(name).value_or("");
    }
    const std::string expected = hmacSHA1Base64(TidewellKeys().ks() + *randomString, message);
    if (*authentication != expected) return "AUTHENTICATION does not match";
    return {};
}

FakeHTTPAnswer FakeApplicationServer::handle(const FakeHTTPRequest& raw) {
    FakeApplicationRequest request;
    request.method = raw.method;
    request.path = raw.path;
    request.query = raw.query;
    request.headers = raw.headers;
    request.bodyText = raw.bodyText();
    if (!request.bodyText.empty()) request.body = Json::parse(request.bodyText, nullptr, false);
    if (request.body.is_discarded()) request.body = nullptr;

    request.rejection = raw.malformed ? "malformed request" : checkSignature(raw);
    int rejectStatus = 401;
    std::string rejectStatusText = "bad signature";
    if (request.rejection.empty() && !request.bodyText.empty()) {
        const bool ascii = std::all_of(request.bodyText.begin(), request.bodyText.end(),
                                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        if (!ascii) {
            request.rejection = "body is not pure ASCII";
        } else if (request.body.is_null()) {
            request.rejection = "body is not JSON";
        }
        rejectStatus = 400;
        rejectStatusText = "bad body";
    }

    Route route;
    bool routed = false;
    Failure failure;
    {
        std::lock_guard lock(mutex_);
        recorded_.push_back(request);
        if (const auto it = routes_.find({raw.method, raw.path}); it != routes_.end()) {
            route = it->second;
            routed = static_cast<bool>(route.responder);
        }
        failure = route.failure != Failure::None ? route.failure : failure_;
    }
    waitWhileHeld();
    if (route.delaySeconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(route.delaySeconds));
    if (!request.accepted()) {
        return jsonAnswer(rejectStatus, {{"status", rejectStatusText}, {"message", request.rejection}});
    }

    FakeHTTPAnswer answer;
    switch (failure) {
        case Failure::ServerErrorHTML:
            return FakeHTTPAnswer::text(500, "<html><body><h1>500 Internal Server Error</h1></body></html>",
                                        "text/html");
        case Failure::NonSuccessJSON:
            return jsonAnswer(500, routed ? route.responder(request) : Json{{"status", "ok"}});
        case Failure::NonJSONSuccess:
            return FakeHTTPAnswer::text(200, "this is not JSON", "text/plain");
        case Failure::DropConnection:
            return FakeHTTPAnswer::failing(FakeHTTPAnswer::Fault::CloseWithoutAnswer);
        case Failure::None:
            break;
    }
    if (const auto bytes = byteAnswer(raw.method, raw.path)) return *bytes;
    if (!routed) {
        Responder unrouted;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            unrouted = unrouted_;
        }
        if (unrouted) return jsonAnswer(404, unrouted(request));
        return jsonAnswer(404, {{"status", "no route"}, {"message", "no route for " + raw.method + " " + raw.path}});
    }
    answer = jsonAnswer(200, route.responder(request));
    for (const auto& [name, value] : route.headers) answer.header(name, value);
    return answer;
}

void FakeApplicationServer::answerBytes(const std::string& method, const std::string& path, NSData body,
                                        std::string contentType) {
    FakeHTTPAnswer answer;
    answer.body = std::move(body);
    answer.header("Content-Type", std::move(contentType));
    std::lock_guard lock(mutex_);
    byteRoutes_[{method, path}] = std::move(answer);
}

std::optional<FakeHTTPAnswer> FakeApplicationServer::byteAnswer(const std::string& method,
                                                                const std::string& path) const {
    std::lock_guard lock(mutex_);
    const auto it = byteRoutes_.find({method, path});
    if (it == byteRoutes_.end()) return std::nullopt;
    return it->second;
}
