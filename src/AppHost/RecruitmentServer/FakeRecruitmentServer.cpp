#include "AppHost/RecruitmentServer/FakeRecruitmentServer.h"

#include <nlohmann/json.hpp>
#include <regex>
#include <string_view>

#include "Platform/CommonCrypto/CommonCryptor.h"
#include "Platform/CommonCrypto/CommonDigest.h"
#include "Platform/Foundation/NSData+Base64.h"
#include "Platform/Foundation/NSData+Hex.h"
#include "Platform/Foundation/NSStringPercentEncoding.h"
#include "Sections/Recruitment/Foundation/RecruitmentKeys.h"

namespace {

constexpr const char* kRecruitBase = "/appPortals/";
constexpr const char* kFilesBase = "/files/";

NSData recruitFakeEight(const std::string& text) {
    NSData bytes(text.begin(), text.end());
    bytes.resize(8, 0);
    return bytes;
}

std::optional<std::string> recruitFakeDES(CCOperation operation, const NSData& input, const std::string& key,
                                          const std::string& vector) {
    const auto result = CCCrypt(operation, kCCAlgorithmDES, kCCOptionPKCS7Padding, recruitFakeEight(key),
                                recruitFakeEight(vector), input);
    if (!result.ok()) return std::nullopt;
    return std::string(result.data.begin(), result.data.end());
}

std::string recruitFakeMD5(const std::string& text) {
    return hexEncodedString(CC_MD5(NSData(text.begin(), text.end())));
}

std::optional<std::string> recruitFakeFormValue(std::string text) {
    for (auto& c : text) {
        if (c == '+') c = ' ';
    }
    return stringByRemovingPercentEncoding(text);
}

std::optional<std::vector<std::pair<std::string, std::string>>> recruitFakeDecodeForm(const std::string& body) {
    std::vector<std::pair<std::string, std::string>> fields;
    if (body.empty()) return fields;
    std::size_t at = 0;
    while (at <= body.size()) {
        std::size_t end = body.find('&', at);
        if (end == std::string::npos) end = body.size();
        const std::string pair = body.substr(at, end - at);
        const std::size_t equals = pair.find('=');
        if (equals == std::string::npos) return std::nullopt;
        auto name = recruitFakeFormValue(pair.substr(0, equals));
        auto value = recruitFakeFormValue(pair.substr(equals + 1));
        if (!name || !value || name->empty()) return std::nullopt;
        for (const auto& [seen, ignored] : fields) {
            if (seen == *name) return std::nullopt;
        }
        fields.emplace_back(std::move(*name), std::move(*value));
        at = end + 1;
    }
    return fields;
}

FakeHTTPAnswer recruitFakeJSON(const Json& reply) {
    return FakeHTTPAnswer::json(200, reply.dump());
}

}  // namespace

std::optional<std::string> FakeRecruitmentServer::Call::field(const std::string& name) const {
    for (const auto& [key, value] : fields) {
        if (key == name) return value;
    }
    return std::nullopt;
}

FakeRecruitmentServer::FakeRecruitmentServer(FakeHTTPServer::Mode mode)
    : FakeRecruitmentServer(
          Secrets{RecruitmentKeys::timeKey(), RecruitmentKeys::vector(), RecruitmentKeys::dateDigit()}, mode) {}

FakeRecruitmentServer::FakeRecruitmentServer(Secrets secrets, FakeHTTPServer::Mode mode)
    : secrets_(std::move(secrets)), server_(mode) {
    server_.setFallback([this](const FakeHTTPRequest& request) { return handle(request); });
}

std::string FakeRecruitmentServer::host() const {
    return server_.baseURL() + "/appPortals";
}

std::string FakeRecruitmentServer::fileURL(const std::string& name) const {
    return server_.URL(kFilesBase + name);
}

Json FakeRecruitmentServer::ok(Json data) {
    Json reply = {{"error", false}, {"desc", ""}};
    if (!data.is_null()) reply["data"] = std::move(data);
    return reply;
}

Json FakeRecruitmentServer::failure(const std::string& desc) {
    return Json{{"error", true}, {"desc", desc}};
}

void FakeRecruitmentServer::route(const std::string& operation, Handler handler) {
    std::lock_guard lock(mutex_);
    handlers_[operation] = [handler = std::move(handler)](const Call& call) { return recruitFakeJSON(handler(call)); };
}

void FakeRecruitmentServer::route(const std::string& operation, Json reply) {
    route(operation, [reply = std::move(reply)](const Call&) { return reply; });
}

void FakeRecruitmentServer::routeRaw(const std::string& operation, FakeHTTPAnswer answer) {
    std::lock_guard lock(mutex_);
    handlers_[operation] = [answer = std::move(answer)](const Call&) { return answer; };
}

void FakeRecruitmentServer::expectIdentity(std::string appName, std::string account,
                                           std::optional<std::string> nowPassport) {
    std::lock_guard lock(mutex_);
    expected_ = Identity{std::move(appName), {}, std::move(account), std::move(nowPassport), {}, {}, {}};
}

void FakeRecruitmentServer::serveFile(const std::string& name, NSData bytes, std::string contentType) {
    std::lock_guard lock(mutex_);
    files_[name] = {std::move(bytes), std::move(contentType)};
}

void FakeRecruitmentServer::setUploadAnswer(FakeHTTPAnswer answer) {
    std::lock_guard lock(mutex_);
    uploadAnswer_ = std::move(answer);
}

std::vector<FakeRecruitmentServer::Call> FakeRecruitmentServer::calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

std::vector<FakeRecruitmentServer::Rejection> FakeRecruitmentServer::rejections() const {
    std::lock_guard lock(mutex_);
    return rejections_;
}

void FakeRecruitmentServer::noteRejection(std::string target, std::string reason) {
    std::lock_guard lock(mutex_);
    rejections_.push_back({std::move(target), std::move(reason)});
}

std::vector<FakeRecruitmentServer::Upload> FakeRecruitmentServer::uploads() const {
    std::lock_guard lock(mutex_);
    return uploads_;
}

std::optional<std::string> FakeRecruitmentServer::decipher(const std::string& base64, const std::string& key) const {
    const auto bytes = base64DecodedData(base64);
    if (!bytes) return std::nullopt;
    return recruitFakeDES(kCCDecrypt, *bytes, key, secrets_.vector);
}

FakeHTTPAnswer FakeRecruitmentServer::reject(const FakeHTTPRequest& request, std::string reason, int status) {
    std::lock_guard lock(mutex_);
    rejections_.push_back({request.target, std::move(reason)});
    return FakeHTTPAnswer::json(status, "{}");
}

FakeHTTPAnswer FakeRecruitmentServer::handle(const FakeHTTPRequest& request) {
    if (request.path.rfind(kRecruitBase, 0) == 0) return handleRecruitment(request);
    if (request.path.rfind(kFilesBase, 0) == 0) return handleFiles(request);
    return reject(request, "outside the server's paths", 404);
}

std::optional<std::string> FakeRecruitmentServer::checkIdentity(const FakeHTTPRequest& request, Identity& identity,
                                                                bool page) const {
    for (const char* name : {"appName", "recruitVersion", "passportTime", "passportKey", "passportName"}) {
        if (page && std::string_view(name) == "recruitVersion") continue;
        if (request.headerCount(name) != 1) return std::string("header ") + name + " missing or repeated";
    }
    if (request.headerCount("nowPassport") > 1) return "header nowPassport repeated";
    if (page && (request.headerCount("recruitVersion") || request.headerCount("nowPassport")))
        return "the binding page takes only the passport headers";
    identity.appName = *request.header("appName");
    if (!page && request.header("recruitVersion") != "1.0.1") return "recruitVersion";
    identity.passportTime = *request.header("passportTime");
    identity.passportKey = *request.header("passportKey");
    identity.passportName = *request.header("passportName");
    const auto date = decipher(identity.passportTime, secrets_.timeKey);
    static const std::regex datePattern("\\d{4}-\\d{2}-\\d{2}");
    if (!date || !std::regex_match(*date, datePattern)) return "passportTime does not decipher to a date";
    identity.date = *date;
    if (identity.passportKey.size() != 8) return "passportKey is not 8 characters";
    const auto account = decipher(identity.passportName, identity.passportKey);
    if (!account) return "passportName does not decipher under passportKey";
    identity.account = *account;
    std::string dayKey = identity.date.substr(2);
    for (auto& c : dayKey) {
        if (c == '-') c = secrets_.dateDigit.empty() ? '-' : secrets_.dateDigit[0];
    }
    const std::string digest = recruitFakeMD5(identity.account + identity.date);
    const auto keyCipher = recruitFakeDES(kCCEncrypt, NSData(digest.begin(), digest.end()), dayKey, secrets_.vector);
    if (!keyCipher) return "day key";
    const std::string expectedKey = base64EncodedString(NSData(keyCipher->begin(), keyCipher->end())).substr(0, 8);
    if (identity.passportKey != expectedKey) return "passportKey is not the day key of the account and date";
    if (const auto now = request.header("nowPassport")) {
        if (identity.appName != "lockpip") return "nowPassport outside the lockpip host";
        identity.nowPassport = decipher(*now, identity.passportKey);
        if (!identity.nowPassport) return "nowPassport does not decipher under passportKey";
    }
    std::lock_guard lock(mutex_);
    if (expected_) {
        if (identity.appName != expected_->appName) return "appName " + identity.appName;
        if (identity.account != expected_->account) return "account " + identity.account;
        if (identity.nowPassport != expected_->nowPassport)
            return "nowPassport " + identity.nowPassport.value_or("(none)");
    }
    return std::nullopt;
}

FakeHTTPAnswer FakeRecruitmentServer::handleRecruitment(const FakeHTTPRequest& request) {
    if (request.method == "GET" && request.path == std::string(kRecruitBase) + "resume/getPhoto") {
        static const std::regex photoQuery("type=-?\\d+&id=-?\\d+");
        const std::string query = request.query.value_or("");
        if (!std::regex_match(query, photoQuery)) return reject(request, "photo query " + query, 400);
        std::lock_guard lock(mutex_);
        const auto found = photos_.find(query);
        if (found == photos_.end()) return FakeHTTPAnswer::text(404, "<html><body>no photo</body></html>", "text/html");
        FakeHTTPAnswer answer = FakeHTTPAnswer::text(200, "", found->second.second);
        answer.body = found->second.first;
        return answer;
    }
    if (request.method == "GET" && request.path == std::string(kRecruitBase) + "lockpipLogin/login") {
        Call call;
        call.request = request;
        call.operation = "lockpipLogin/login";
        if (auto problem = checkIdentity(request, call.identity, true)) return reject(request, *problem);
        std::lock_guard lock(mutex_);
        calls_.push_back(call);
        return FakeHTTPAnswer::text(200, bindingPage_, "text/html; charset=utf-8");
    }
    if (request.method == "GET") {
        std::lock_guard lock(mutex_);
        const auto page = pages_.find(request.path.substr(std::string(kRecruitBase).size()));
        if (page != pages_.end()) return FakeHTTPAnswer::text(200, page->second, "text/html; charset=utf-8");
    }
    if (request.method != "POST") return reject(request, "method " + request.method, 405);
    // A POST without fields has no body and no type.
    const bool noFields = request.bodyLength == 0 && !request.header("Content-Type");
    if (!noFields && request.header("Content-Type") != "application/x-www-form-urlencoded; charset=utf-8") {
        return reject(request, "content type " + request.header("Content-Type").value_or("(none)"));
    }
    Call call;
    call.request = request;
    call.operation = request.path.substr(std::string(kRecruitBase).size());
    if (call.operation.size() > 4 && call.operation.compare(call.operation.size() - 4, 4, ".api") == 0) {
        call.operation.resize(call.operation.size() - 4);
    }
    auto fields = recruitFakeDecodeForm(request.bodyText());
    if (!fields) return reject(request, "form body: " + request.bodyText());
    call.fields = std::move(*fields);
    if (auto problem = checkIdentity(request, call.identity)) return reject(request, *problem);
    std::function<FakeHTTPAnswer(const Call&)> handler;
    {
        std::lock_guard lock(mutex_);
        calls_.push_back(call);
        if (const auto found = handlers_.find(call.operation); found != handlers_.end()) handler = found->second;
    }
    if (!handler) {
        reject(request, "no handler for " + call.operation);
        return recruitFakeJSON(failure("no such operation"));
    }
    return handler(call);
}

void FakeRecruitmentServer::servePage(const std::string& path, std::string html) {
    std::lock_guard lock(mutex_);
    pages_[path] = std::move(html);
}

void FakeRecruitmentServer::setBindingPage(std::string html) {
    std::lock_guard lock(mutex_);
    bindingPage_ = std::move(html);
}

void FakeRecruitmentServer::servePhoto(std::int64_t type, std::int64_t id, NSData bytes, std::string contentType) {
    std::lock_guard lock(mutex_);
    photos_["type=" + std::to_string(type) + "&id=" + std::to_string(id)] = {std::move(bytes), std::move(contentType)};
}

FakeHTTPAnswer FakeRecruitmentServer::handleFiles(const FakeHTTPRequest& request) {
    const std::string name = request.path.substr(std::string(kFilesBase).size());
    if (request.method == "GET") {
        std::lock_guard lock(mutex_);
        const auto found = files_.find(name);
        if (found == files_.end()) return FakeHTTPAnswer::text(404, "<html><body>not found</body></html>", "text/html");
        FakeHTTPAnswer answer = FakeHTTPAnswer::text(200, "", found->second.second);
        answer.body = found->second.first;
        return answer;
    }
    if (request.method != "POST" || name != "upload")
        return reject(request, "files: " + request.method + " " + name, 404);
    const std::string type = request.header("Content-Type").value_or("");
    const std::string prefix = "multipart/form-data; boundary=";
    if (type.rfind(prefix, 0) != 0) return reject(request, "upload content type " + type, 400);
    const std::string boundary = "--" + type.substr(prefix.size());
    const std::string body = request.bodyText();
    // Exactly one part, named "Filedata".
    const std::string closing = "\r\n" + boundary + "--\r\n";
    if (body.rfind(boundary + "\r\n", 0) != 0 || body.size() < closing.size() ||
        body.compare(body.size() - closing.size(), closing.size(), closing) != 0) {
        return reject(request, "multipart framing", 400);
    }
    const std::size_t headStart = boundary.size() + 2;
    const std::size_t headEnd = body.find("\r\n\r\n", headStart);
    if (headEnd == std::string::npos) return reject(request, "multipart part head", 400);
    const std::string head = body.substr(headStart, headEnd - headStart);
    const std::string content = body.substr(headEnd + 4, body.size() - closing.size() - headEnd - 4);
    if (content.find("\r\n" + boundary) != std::string::npos) return reject(request, "more than one part", 400);
    static const std::regex disposition(
        "Content-Disposition: form-data; name=\"Filedata\"; filename=\"([^\"]*)\"\r\nContent-Type: ([^\r]*)");
    std::smatch match;
    if (!std::regex_match(head, match, disposition)) return reject(request, "part head: " + head, 400);
    std::lock_guard lock(mutex_);
    uploads_.push_back({match[1].str(), match[2].str(), NSData(content.begin(), content.end())});
    if (uploadAnswer_) return *uploadAnswer_;
    return recruitFakeJSON(Json{{"ret", "sucess"}, {"id", "f" + std::to_string(uploads_.size())}});
}
