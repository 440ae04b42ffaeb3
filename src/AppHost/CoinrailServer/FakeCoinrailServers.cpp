#include "AppHost/CoinrailServer/FakeCoinrailServers.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <cmath>
#include <regex>

namespace {

using FakeJson = nlohmann::json;

std::string fakeCoinrailHex(const unsigned char* bytes, std::size_t length) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    for (std::size_t i = 0; i < length; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

std::optional<std::string> fakeCoinrailUnhex(const std::string& hex) {
    if (hex.size() % 2) return std::nullopt;
    std::string out;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const auto value = [](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'A' && c <= 'F') return c - 'A' + 10;
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            return -1;
        };
        const int hi = value(hex[i]), lo = value(hex[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
    }
    return out;
}

std::optional<std::string> fakeCoinrailAES(const std::string& input, const std::string& keyHex, bool encrypt) {
    auto key = fakeCoinrailUnhex(keyHex);
    if (!key) return std::nullopt;
    key->resize(16, '\0');
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    std::string out(input.size() + 32, '\0');
    int length = 0, tail = 0;
    bool ok =
        EVP_CipherInit_ex(ctx, EVP_aes_128_ecb(), nullptr, reinterpret_cast<const unsigned char*>(key->data()), nullptr,
                          encrypt ? 1 : 0) == 1 &&
        EVP_CipherUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()), &length,
                         reinterpret_cast<const unsigned char*>(input.data()), static_cast<int>(input.size())) == 1 &&
        EVP_CipherFinal_ex(ctx, reinterpret_cast<unsigned char*>(out.data()) + length, &tail) == 1;
    EVP_CIPHER_CTX_free(ctx);
    if (!ok) return std::nullopt;
    out.resize(static_cast<std::size_t>(length + tail));
    return out;
}

std::string fakeCoinrailRandomHex(std::size_t bytes) {
    std::vector<unsigned char> buffer(bytes);
    RAND_bytes(buffer.data(), static_cast<int>(bytes));
    return fakeCoinrailHex(buffer.data(), bytes);
}

std::string fakeCoinrailDecode(const std::string& text, bool plusIsSpace) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() + 0 && i + 2 <= text.size() - 1 + 1) {
            const auto byte = fakeCoinrailUnhex(text.substr(i + 1, 2));
            if (byte) {
                out += *byte;
                i += 2;
                continue;
            }
        }
        out += plusIsSpace && text[i] == '+' ? ' ' : text[i];
    }
    return out;
}

std::map<std::string, std::string> fakeCoinrailPairs(const std::string& text, bool plusIsSpace) {
    std::map<std::string, std::string> out;
    if (text.empty()) return out;
    std::size_t start = 0;
    while (start <= text.size()) {
        auto end = text.find('&', start);
        if (end == std::string::npos) end = text.size();
        const std::string piece = text.substr(start, end - start);
        const auto eq = piece.find('=');
        if (eq == std::string::npos)
            out[fakeCoinrailDecode(piece, plusIsSpace)] = "";
        else
            out[fakeCoinrailDecode(piece.substr(0, eq), plusIsSpace)] =
                fakeCoinrailDecode(piece.substr(eq + 1), plusIsSpace);
        start = end + 1;
    }
    return out;
}

std::string fakeCoinrailMD5(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr);
    std::string hex = fakeCoinrailHex(digest, length);
    for (auto& c : hex) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return hex;
}

FakeHTTPAnswer fakeCoinrailJSON(int status, const FakeJson& body) {
    return FakeHTTPAnswer::json(status, body.dump());
}

std::string fakeCoinrailKeys(const std::map<std::string, std::string>& pairs) {
    std::string out;
    for (const auto& [k, v] : pairs) out += (out.empty() ? "" : ",") + k;
    return out;
}

struct FakeCoinrailScript {
    enum Kind { Code, Garbage } kind = Code;
    int code = 0;
    std::string reason;
    FakeJson extra;
};

// A scripted unreadable answer: a page, or the body the test gave.
FakeHTTPAnswer fakeCoinrailGarbage(const std::string& body) {
    if (!body.empty()) return FakeHTTPAnswer::json(200, body);
    return FakeHTTPAnswer::text(200, "<html>oops</html>", "text/html");
}

// What both fakes keep: the calls they understood, scripted answers and
// offline routes, under one mutex.
struct FakeCoinrailLedger {
    mutable std::mutex mutex;
    std::map<std::string, std::vector<FakeCoinrailScript>> scripts;
    std::set<std::string> offline;
    std::vector<FakeCoinrailCall> calls;

    void script(const std::string& route, FakeCoinrailScript script) {
        std::lock_guard lock(mutex);
        scripts[route].push_back(std::move(script));
    }
    void setOffline(const std::string& route, bool on) {
        std::lock_guard lock(mutex);
        if (on)
            offline.insert(route);
        else
            offline.erase(route);
    }
    std::vector<FakeCoinrailCall> recorded(const std::optional<std::string>& route = std::nullopt) const {
        std::lock_guard lock(mutex);
        std::vector<FakeCoinrailCall> out;
        for (const auto& call : calls)
            if (!route || call.route == *route) out.push_back(call);
        return out;
    }
    std::vector<std::string> rejections() const {
        std::vector<std::string> out;
        for (const auto& call : recorded())
            if (!call.rejection.empty()) out.push_back(call.route + ": " + call.rejection);
        return out;
    }
    // The next scripted answer of the route, taken off its queue (mutex held).
    std::optional<FakeCoinrailScript> takeScript(const std::string& route) {
        auto& queue = scripts[route];
        if (queue.empty()) return std::nullopt;
        auto script = queue.front();
        queue.erase(queue.begin());
        return script;
    }
    // A request decoded: query and (for POST) form fields.
    static FakeCoinrailCall begin(const FakeHTTPRequest& request) {
        FakeCoinrailCall call;
        call.method = request.method;
        call.path = request.path;
        call.query = fakeCoinrailPairs(request.query.value_or(""), true);
        if (request.method == "POST") call.form = fakeCoinrailPairs(request.bodyText(), true);
        return call;
    }
};

}  // namespace

// ---------------------------------------------------------------- SDK server

struct FakeCoinrailSDKServer::State : FakeCoinrailLedger {
    struct Device {
        std::string key;
        std::string passmereId;
    };
    std::map<std::string, Device> devices;  // devId → device
    struct User {
        std::string uid, name, password, token, nickname, avatar;
        int loginType = 1;
        std::string bindUserId;
    };
    std::map<std::string, User> users;                                      // uid → user
    std::map<std::string, std::string> guests;                              // udid → uid
    std::map<std::string, std::pair<std::string, FakeJson>> otherSessions;  // token → (game:device, user)
    std::map<std::string, std::pair<std::string, std::string>> mobiles;     // ssn → (passmere token, phone)
    std::map<std::string, std::string> mobileUids;                          // ssn → uid
    std::set<std::string> revoked;
    std::map<std::string, std::pair<std::string, std::string>> weiboAccounts;  // weibo uid → (access token, uid)
    std::map<std::string, FakeJson> weiboContacts;                             // weibo uid → SDK account
    std::string lastTicket;
    int next = 100;
    // Payment.
    std::map<std::string, FakeCoinrailSDKServer::Order> orders;                       // id → order
    std::map<std::string, std::pair<long long, bool>> ecards;                         // uid → balance, enabled
    std::map<std::string, std::string> appKeys;                                       // game → key
    std::map<std::string, std::pair<FakeJson, FakeJson>> vips;                        // uid → vip_info, user fields
    std::map<std::string, std::vector<FakeCoinrailSDKServer::PageStep>> pageScripts;  // page "\n" order → steps
};

FakeCoinrailSDKServer::FakeCoinrailSDKServer(std::string basePath)
    : base_(std::move(basePath)), state_(std::make_unique<State>()) {
    config_ = {{"modules", {{"login.guest", {{"enabled", true}}}, {"login.mobile", {{"enabled", true}}}}},
               {"expire_time", 600}};
    http_.setFallback([this](const FakeHTTPRequest& request) { return handle(request); });
}

FakeCoinrailSDKServer::~FakeCoinrailSDKServer() {
    http_.stop();
}

std::string FakeCoinrailSDKServer::host() const {
    return http_.baseURL();
}

void FakeCoinrailSDKServer::addMailAccount(const std::string& name, const std::string& password, const std::string& uid,
                                           const std::string& nickname, const std::string& avatar) {
    std::lock_guard lock(state_->mutex);
    State::User user;
    user.uid = uid;
    user.name = name;
    user.password = password;
    user.nickname = nickname;
    user.avatar = avatar;
    state_->users[uid] = user;
}

void FakeCoinrailSDKServer::addOtherGameSession(const std::string& gameId, const std::string& deviceId,
                                                const std::string& token, const FakeJson& user) {
    std::lock_guard lock(state_->mutex);
    state_->otherSessions[token] = {gameId + ":" + deviceId, user};
}

void FakeCoinrailSDKServer::addMobileAccount(const std::string& ssn, const std::string& passmereToken,
                                             const std::string& phone, const std::string& uid) {
    std::lock_guard lock(state_->mutex);
    state_->mobiles[ssn] = {passmereToken, phone};
    state_->mobileUids[ssn] = uid;
    State::User user;
    user.uid = uid;
    user.name = phone;
    user.loginType = 7;
    state_->users[uid] = user;
}

void FakeCoinrailSDKServer::addWeiboAccount(const std::string& weiboUid, const std::string& accessToken,
                                            const std::string& uid, const std::string& displayName) {
    std::lock_guard lock(state_->mutex);
    state_->weiboAccounts[weiboUid] = {accessToken, uid};
    State::User user;
    user.uid = uid;
    user.name = displayName;
    user.loginType = 3;
    state_->users[uid] = user;
}

void FakeCoinrailSDKServer::setWeiboContactAccount(const std::string& weiboUid, FakeJson account) {
    std::lock_guard lock(state_->mutex);
    state_->weiboContacts[weiboUid] = std::move(account);
}

void FakeCoinrailSDKServer::forgetDevices() {
    std::lock_guard lock(state_->mutex);
    state_->devices.clear();
}

void FakeCoinrailSDKServer::forgetGuest(const std::string& udid) {
    std::lock_guard lock(state_->mutex);
    state_->guests.erase(udid);
}

void FakeCoinrailSDKServer::failNext(const std::string& route, int code, std::string reason) {
    state_->script(route, {FakeCoinrailScript::Code, code, std::move(reason), {}});
}

void FakeCoinrailSDKServer::garbageNext(const std::string& route, std::string body) {
    state_->script(route, {FakeCoinrailScript::Garbage, 0, std::move(body), {}});
}

void FakeCoinrailSDKServer::setOffline(const std::string& route, bool offline) {
    state_->setOffline(route, offline);
}

std::vector<FakeCoinrailCall> FakeCoinrailSDKServer::calls() const {
    return state_->recorded();
}

std::vector<FakeCoinrailCall> FakeCoinrailSDKServer::calls(const std::string& route) const {
    return state_->recorded(route);
}

std::vector<std::string> FakeCoinrailSDKServer::rejections() const {
    return state_->rejections();
}

std::optional<std::string> FakeCoinrailSDKServer::keyOfDevice(const std::string& devId) const {
    std::lock_guard lock(state_->mutex);
    const auto it = state_->devices.find(devId);
    if (it == state_->devices.end()) return std::nullopt;
    return it->second.key;
}

std::optional<std::string> FakeCoinrailSDKServer::keyOfPassmereDevice(const std::string& passmereDeviceId) const {
    std::lock_guard lock(state_->mutex);
    for (const auto& [id, device] : state_->devices)
        if (device.passmereId == passmereDeviceId) return device.key;
    return std::nullopt;
}

std::string FakeCoinrailSDKServer::tokenOf(const std::string& uid) const {
    std::lock_guard lock(state_->mutex);
    const auto it = state_->users.find(uid);
    return it == state_->users.end() ? std::string() : it->second.token;
}

bool FakeCoinrailSDKServer::tokenRevoked(const std::string& token) const {
    std::lock_guard lock(state_->mutex);
    return state_->revoked.count(token) > 0;
}

std::string FakeCoinrailSDKServer::lastTicket() const {
    std::lock_guard lock(state_->mutex);
    return state_->lastTicket;
}

std::string FakeCoinrailSDKServer::encipher(const std::string& plain, const std::string& keyHex) {
    const auto cipher = fakeCoinrailAES(plain, keyHex, true);
    return cipher ? fakeCoinrailHex(reinterpret_cast<const unsigned char*>(cipher->data()), cipher->size()) : "";
}

std::optional<std::string> FakeCoinrailSDKServer::decipher(const std::string& hex, const std::string& keyHex) {
    const auto bytes = fakeCoinrailUnhex(hex);
    if (!bytes) return std::nullopt;
    return fakeCoinrailAES(*bytes, keyHex, false);
}

FakeHTTPAnswer FakeCoinrailSDKServer::handle(const FakeHTTPRequest& request) {
    FakeCoinrailCall call = FakeCoinrailLedger::begin(request);
    const auto& fields = request.method == "POST" ? call.form : call.query;

    std::lock_guard lock(state_->mutex);
    auto& S = *state_;
    auto reject = [&](const std::string& why) {
        call.rejection = why;
        S.calls.push_back(call);
        return fakeCoinrailJSON(400, {{"code", 400}, {"reason", why}});
    };
    if (request.path.rfind(base_, 0) != 0) return reject("outside the base path " + base_);
    const std::string rel = request.path.substr(base_.size());
    if (auto answer = handlePayment(request, rel)) return std::move(*answer);
    std::smatch m;
    struct RouteMatch {
        std::string name;
        std::string game, device, uid, entry;
    } r;
    static const std::regex devices("^games/([^/]+)/devices$"), config("^games/([^/]+)/config$"),
        byGuest("^games/([^/]+)/devices/([^/]+)/users/by_guest$"), users("^games/([^/]+)/devices/([^/]+)/users$"),
        info("^games/([^/]+)/devices/([^/]+)/users/([^/]+)/info$"),
        user("^games/([^/]+)/devices/([^/]+)/users/([^/]+)$"),
        logout("^games/([^/]+)/devices/([^/]+)/users/([^/]+)/logout$"),
        outgoing("^games/([^/]+)/devices/([^/]+)/users/([^/]+)/outgoings/([^/]+)$"),
        thirdparty("^games/([^/]+)/devices/([^/]+)/users/by_thirdparty$"),
        byWeibo("^games/([^/]+)/devices/([^/]+)/users/by_oauth/weibo$"), byMobile("^games/([^/]+)/users/by_mobile$"),
        verify("^games/([^/]+)/users/([^/]+)/verify_status$");
    const auto is = [&](const std::regex& re, const char* name, const char* method) {
        if (request.method != method || !std::regex_match(rel, m, re)) return false;
        r.name = name;
        r.game = m.size() > 1 ? m[1].str() : "";
        if (m.size() > 2) r.device = m[2].str();
        if (m.size() > 3) r.uid = m[3].str();
        if (m.size() > 4) r.entry = m[4].str();
        return true;
    };
    if (is(devices, "devices", "POST") || is(config, "config", "GET") || is(byGuest, "by_guest", "POST") ||
        is(users, "users", "POST") || is(info, "vip", "GET") || is(logout, "logout", "POST") ||
        is(outgoing, "outgoing", "GET") || is(thirdparty, "thirdparty", "POST") || is(byWeibo, "by_weibo", "POST") ||
        is(user, "check_token", "GET")) {
    } else if (is(byMobile, "by_mobile", "POST")) {
    } else if (is(verify, "verify_status", "GET")) {
        r.uid = r.device;
        r.device.clear();
    } else if (request.method == "POST" && rel == "api/users/exchange_token/passmere") {
        r.name = "exchange";
    } else if (request.method == "POST" && rel == "api/users/create_ticket") {
        r.name = "ticket";
    } else if (request.method == "GET" && rel == "config/common.json") {
        r.name = "common";
    } else if (request.method == "POST" && rel == "api/friends/sync/sina_weibo") {
        r.name = "friends_sync";
    } else {
        return reject("no route for " + request.method + " " + rel);
    }
    call.route = r.name;

    // Every request carries the SDK version, and form bodies say so.
    if (fields.count("cv") == 0 || fields.at("cv") != "i1.14.0") return reject("cv missing or wrong");
    if (request.method == "POST") {
        const auto type = request.header("Content-Type").value_or("");
        if (type.rfind("application/x-www-form-urlencoded", 0) != 0) return reject("not a form body");
    }
    if (request.header("User-Agent").value_or("").find("CorvaneMobileGame/i1.14.0") == std::string::npos)
        return reject("User-Agent lacks the SDK mark");

    if (S.offline.count(r.name)) {
        S.calls.push_back(call);
        return FakeHTTPAnswer::failing(FakeHTTPAnswer::Fault::CloseWithoutAnswer);
    }
    // Scripted answers.
    if (const auto script = S.takeScript(r.name)) {
        S.calls.push_back(call);
        if (script->kind == FakeCoinrailScript::Garbage) return fakeCoinrailGarbage(script->reason);
        return fakeCoinrailJSON(400, {{"code", script->code}, {"reason", script->reason}});
    }

    const auto expectFields = [&](std::set<std::string> expected) -> std::string {
        expected.insert("cv");
        std::set<std::string> got;
        for (const auto& [k, v] : fields) got.insert(k);
        if (got != expected) return "fields " + fakeCoinrailKeys(fields);
        return {};
    };
    const auto refuse = [&](int code, const std::string& reason) {
        S.calls.push_back(call);
        return fakeCoinrailJSON(400, {{"code", code}, {"reason", reason}});
    };
    const auto ok = [&](const FakeJson& body) {
        S.calls.push_back(call);
        return fakeCoinrailJSON(200, body);
    };
    State::Device* device = nullptr;
    if (!r.device.empty()) {
        const auto it = S.devices.find(r.device);
        if (it == S.devices.end()) return refuse(1311, "invalid device");
        device = &it->second;
    }
    // Deciphers "params" with the device's key into an object with exactly the given keys (optional ones may lack).
    const auto params = [&](std::set<std::string> required, std::set<std::string> optional) -> std::string {
        if (!device) return "no device";
        const auto text = decipher(fields.count("params") ? fields.at("params") : "", device->key);
        if (!text) return "params do not decipher under the device key";
        call.plain = *text;
        call.params = FakeJson::parse(*text, nullptr, false);
        if (!call.params.is_object()) return "params are not a JSON object";
        if (text->find(' ') != std::string::npos || text->find('\n') != std::string::npos)
            return "params JSON is not compact";
        for (const auto& [k, v] : call.params.items()) {
            if (!required.count(k) && !optional.count(k)) return "unexpected params field " + k;
            if (!v.is_string()) return "params field " + k + " is not text";
        }
        for (const auto& k : required)
            if (!call.params.contains(k)) return "params lack " + k;
        return {};
    };
    const auto issueToken = [&](State::User& u) {
        u.token = "T" + std::to_string(++S.next) + fakeCoinrailRandomHex(4);
        return u.token;
    };
    const auto userJSON = [&](const State::User& u) {
        FakeJson j{{"id", u.uid}, {"token", u.token}, {"login_type", u.loginType}, {"display_username", u.name}};
        if (!u.nickname.empty()) j["nickname"] = u.nickname;
        if (!u.avatar.empty()) j["avatar"] = u.avatar;
        if (!u.bindUserId.empty()) j["bind_user_id"] = u.bindUserId;
        return j;
    };
    const auto findUser = [&](const std::string& uid, const std::string& token) -> State::User* {
        const auto it = S.users.find(uid);
        if (it == S.users.end() || it->second.token.empty() || it->second.token != token) return nullptr;
        return &it->second;
    };

    if (r.name == "devices") {
        if (auto why = expectFields(
                {"version", "device_type", "mac", "system_name", "system_version", "resolution", "unique_id"});
            !why.empty())
            return reject(why);
        if (fields.at("unique_id").empty()) return reject("empty unique_id");
        const std::string id = "D" + std::to_string(++S.next);
        S.devices[id] = {fakeCoinrailRandomHex(16), "P" + id};
        return ok({{"device", {{"id", id}, {"key", S.devices[id].key}, {"passmere_device_id", "P" + id}}}});
    }
    if (r.name == "config") {
        for (const auto& [k, v] : fields)
            if (k != "cv" && k != "gv") return reject("unexpected field " + k);
        return ok({{"game", {{"config", config_}}}});
    }
    if (r.name == "common") {
        if (auto why = expectFields({}); !why.empty()) return reject(why);
        return ok(common_);
    }
    if (r.name == "by_guest") {
        if (auto why = expectFields({"params"}); !why.empty()) return reject(why);
        if (auto why = params({}, {"udid"}); !why.empty()) return reject(why);
        std::string udid;
        if (call.params.contains("udid")) {
            udid = call.params["udid"];
            if (!S.guests.count(udid)) return refuse(1314, "guest identity unknown");
        } else {
            udid = "U" + fakeCoinrailRandomHex(6);
            State::User guest;
            guest.uid = "G" + std::to_string(++S.next);
            guest.name = "guest_" + guest.uid;
            guest.loginType = 2;
            S.users[guest.uid] = guest;
            S.guests[udid] = guest.uid;
        }
        auto& guest = S.users[S.guests[udid]];
        issueToken(guest);
        FakeJson u = userJSON(guest);
        u["udid"] = udid;
        return ok({{"user", u}});
    }
    if (r.name == "users") {
        if (auto why = expectFields({"params", "opt_fields"}); !why.empty()) return reject(why);
        if (auto why = params({"username", "password", "unique_id"},
                              {"password_level", "password_plain", "bind_user_id", "bind_token"});
            !why.empty())
            return reject(why);
        const auto& p = call.params;
        const bool bind = p.contains("bind_user_id");
        if (bind) {
            call.route = "bind";
            if (!p.contains("password_plain") || !p.contains("bind_token")) return reject("binding lacks fields");
            if (fields.at("opt_fields") != "avatar,nickname") return reject("opt_fields");
            auto* guest = findUser(p["bind_user_id"], p["bind_token"]);
            if (!guest || guest->loginType != 2) return refuse(1306, "guest token invalid");
            if (fakeCoinrailMD5(p["password_plain"].get<std::string>()) != p["password"])
                return reject("password digest");
            State::User account;
            account.uid = "M" + std::to_string(++S.next);
            account.name = p["username"];
            account.password = p["password_plain"];
            account.bindUserId = guest->uid;
            issueToken(account);
            S.users[account.uid] = account;
            return ok({{"user", userJSON(account)}});
        }
        if (p.contains("password_plain") || p.contains("bind_token")) return reject("login carries binding fields");
        if (fields.at("opt_fields") != "nickname,avatar") return reject("opt_fields");
        for (auto& [uid, u] : S.users) {
            if (u.name != p["username"] || u.loginType != 1) continue;
            if (fakeCoinrailMD5(u.password) != p["password"]) return refuse(1301, "密码不正确");
            issueToken(u);
            return ok({{"user", userJSON(u)}});
        }
        return refuse(1301, "帐号不存在");
    }
    if (r.name == "check_token" || r.name == "vip") {
        const std::set<std::string> allowed{"cv", "token", "username", "opt_fields"};
        for (const auto& [k, v] : fields)
            if (!allowed.count(k)) return reject("unexpected field " + k);
        auto* u = findUser(r.uid, fields.count("token") ? fields.at("token") : "");
        if (!u) return refuse(1306, "token invalid");
        FakeJson body{{"user", userJSON(*u)}};
        if (r.name == "vip") {
            const auto vip = S.vips.find(u->uid);
            if (vip == S.vips.end()) {
                body["user"]["vip_info"] = {{"level", 3}};
                body["user"]["credit"] = 12;
            } else {
                if (!vip->second.first.is_null()) body["user"]["vip_info"] = vip->second.first;
                if (vip->second.second.is_object())
                    for (const auto& [k, v] : vip->second.second.items()) body["user"][k] = v;
            }
        }
        return ok(body);
    }
    if (r.name == "logout") {
        if (auto why = expectFields({"params"}); !why.empty()) return reject(why);
        if (auto why = params({"token"}, {}); !why.empty()) return reject(why);
        S.revoked.insert(call.params["token"].get<std::string>());
        for (auto& [uid, u] : S.users)
            if (u.token == call.params["token"]) u.token.clear();
        return ok(FakeJson::object());
    }
    if (r.name == "outgoing") {
        if (auto why = expectFields({"token"}); !why.empty()) return reject(why);
        if (!findUser(r.uid, fields.at("token"))) return refuse(1306, "token invalid");
        const auto it = outgoings_.find(r.entry);
        if (it == outgoings_.end()) return refuse(404, "no such entry");
        return ok({{"outgoing", {{"url", it->second}}}});
    }
    if (r.name == "ticket") {
        if (auto why = expectFields({"game_id", "user_id", "token", "device_id"}); !why.empty()) return reject(why);
        if (!S.devices.count(fields.at("device_id"))) return refuse(1311, "invalid device");
        if (!findUser(fields.at("user_id"), fields.at("token"))) return refuse(1306, "token invalid");
        S.lastTicket = "TK" + fakeCoinrailRandomHex(8);
        return ok({{"ticket", S.lastTicket}});
    }
    if (r.name == "exchange") {
        const std::set<std::string> required{
            "game_id",     "device_id",     "passmere_device_id", "passmere_device_key",
            "ori_game_id", "ori_device_id", "ori_token",          "opt_fields"};
        if (auto why = expectFields(required); !why.empty()) return reject(why);
        const auto dev = S.devices.find(fields.at("device_id"));
        if (dev == S.devices.end()) return refuse(1311, "invalid device");
        if (dev->second.key != fields.at("passmere_device_key") ||
            dev->second.passmereId != fields.at("passmere_device_id"))
            return reject("device key or account-system id do not match the device");
        const auto session = S.otherSessions.find(fields.at("ori_token"));
        if (session == S.otherSessions.end() ||
            session->second.first != fields.at("ori_game_id") + ":" + fields.at("ori_device_id"))
            return refuse(1306, "session invalid");
        FakeJson u = session->second.second;
        State::User user;
        user.uid = u.value("id", "X");
        user.name = u.value("username", "");
        user.loginType = u.value("login_type", 1);
        issueToken(user);
        S.users[user.uid] = user;
        u["token"] = user.token;
        return ok({{"user", u}});
    }
    if (r.name == "thirdparty") {
        if (auto why = expectFields({"params"}); !why.empty()) return reject(why);
        if (auto why = params({"channelid", "uid", "display_username"}, {}); !why.empty()) return reject(why);
        State::User u;
        u.uid = "TP" + call.params["uid"].get<std::string>();
        u.name = call.params["display_username"];
        u.loginType = 6;
        issueToken(u);
        S.users[u.uid] = u;
        return ok({{"user", userJSON(u)}});
    }
    if (r.name == "by_weibo") {
        if (auto why = expectFields({"ext_user_id", "ext_access_token"}); !why.empty()) return reject(why);
        const auto account = S.weiboAccounts.find(fields.at("ext_user_id"));
        if (account == S.weiboAccounts.end() || account->second.first != fields.at("ext_access_token"))
            return refuse(1301, "weibo authorisation invalid");
        auto& u = S.users[account->second.second];
        issueToken(u);
        return ok({{"user", userJSON(u)}});
    }
    if (r.name == "friends_sync") {
        if (auto why = expectFields({"game_id", "user_id", "token", "device_id", "friends_data"}); !why.empty())
            return reject(why);
        if (!S.devices.count(fields.at("device_id"))) return refuse(1311, "invalid device");
        if (!findUser(fields.at("user_id"), fields.at("token"))) return refuse(1306, "token invalid");
        call.params = FakeJson::parse(fields.at("friends_data"), nullptr, false);
        if (!call.params.is_array()) return reject("friends_data is not a JSON array");
        FakeJson suggestions = FakeJson::array();
        for (const auto& item : call.params) {
            if (!item.is_object() || !item.contains("sina_weibo_uid") || !item["sina_weibo_uid"].is_string() ||
                !item.contains("fans_type") || !item.contains("op_type"))
                return reject("friends_data item lacks a field");
            for (const auto& [k, v] : item.items())
                if (k != "sina_weibo_uid" && k != "fans_type" && k != "op_type" && k != "user_id")
                    return reject("friends_data item has " + k);
            const auto fans = item["fans_type"], op = item["op_type"];
            if (!(fans == 1 || fans == 3) || !(op == 1 || op == 2)) return reject("fans_type or op_type");
            const std::string id = item["sina_weibo_uid"];
            const auto known = S.weiboContacts.find(id);
            FakeJson answer = known == S.weiboContacts.end() ? FakeJson::object() : known->second;
            answer["sina_weibo_uid"] = id;
            suggestions.push_back(answer);
        }
        return ok({{"friend_suggestions", suggestions}});
    }
    if (r.name == "by_mobile") {
        if (auto why = expectFields({"passmere_device_id", "passmere_ssn", "passmere_token"}); !why.empty())
            return reject(why);
        bool knownDevice = false;
        for (const auto& [id, d] : S.devices) knownDevice |= d.passmereId == fields.at("passmere_device_id");
        if (!knownDevice) return refuse(1311, "invalid device");
        // A mobile account added with the token "*" accepts whatever token the login carries.
        const auto mobile = S.mobiles.find(fields.at("passmere_ssn"));
        if (mobile == S.mobiles.end() ||
            (mobile->second.first != "*" && mobile->second.first != fields.at("passmere_token")))
            return refuse(1306, "account token invalid");
        auto& u = S.users[S.mobileUids[mobile->first]];
        issueToken(u);
        FakeJson body{{"user", userJSON(u)}};
        if (!verifyStatus_.is_null()) body["verify_status"] = verifyStatus_;
        return ok(body);
    }
    if (r.name == "verify_status") {
        if (auto why = expectFields({"token"}); !why.empty()) return reject(why);
        if (!findUser(r.uid, fields.at("token"))) return refuse(1306, "token invalid");
        return ok({{"verify_status", verifyStatus_}});
    }
    return reject("unhandled");
}

// ------------------------------------------------------------------ payment

namespace {

std::string fakeCoinrailHMACBase64(const std::string& key, const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha1(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(text.data()),
         text.size(), digest, &length);
    std::string out(4 * ((length + 2) / 3) + 1, '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), digest, static_cast<int>(length));
    out.resize(static_cast<std::size_t>(written));
    return out;
}

// A page that follows the steps: sub-frame callbacks at once, the last
// main-frame callback as its navigation; title as given.
std::string fakeCoinrailPage(const std::string& title, const std::vector<FakeCoinrailSDKServer::PageStep>& steps) {
    std::string script =
        "function coinrailSilent(u) { var f = document.createElement('iframe'); f.src = u; "
        "document.body.appendChild(f); }\nfunction coinrailFinish(u) { location.href = u; }\n";
    for (const auto& step : steps)
        script += std::string(step.inFrame ? "coinrailSilent" : "coinrailFinish") + "('" + step.callback + "');\n";
    return "<html><head><title>" + title + "</title></head><body><script>" + script + "</script></body></html>";
}

bool fakeCoinrailIsDecimal(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

void FakeCoinrailSDKServer::addOrder(Order order) {
    std::lock_guard lock(state_->mutex);
    state_->orders[order.id] = std::move(order);
}

std::optional<FakeCoinrailSDKServer::Order> FakeCoinrailSDKServer::order(const std::string& id) const {
    std::lock_guard lock(state_->mutex);
    const auto it = state_->orders.find(id);
    if (it == state_->orders.end()) return std::nullopt;
    return it->second;
}

void FakeCoinrailSDKServer::setEcard(const std::string& uid, long long balance, bool enabled) {
    std::lock_guard lock(state_->mutex);
    state_->ecards[uid] = {balance, enabled};
}

long long FakeCoinrailSDKServer::ecardBalance(const std::string& uid) const {
    std::lock_guard lock(state_->mutex);
    const auto it = state_->ecards.find(uid);
    return it == state_->ecards.end() ? 0 : it->second.first;
}

void FakeCoinrailSDKServer::setAppKey(const std::string& game, const std::string& key) {
    std::lock_guard lock(state_->mutex);
    state_->appKeys[game] = key;
}

void FakeCoinrailSDKServer::setVipRecord(const std::string& uid, FakeJson vipInfo, FakeJson userFields) {
    std::lock_guard lock(state_->mutex);
    state_->vips[uid] = {std::move(vipInfo), std::move(userFields)};
}

void FakeCoinrailSDKServer::scriptPage(const std::string& page, const std::string& orderId,
                                       std::vector<PageStep> steps) {
    std::lock_guard lock(state_->mutex);
    state_->pageScripts[page + "\n" + orderId] = std::move(steps);
}

FakeJson FakeCoinrailSDKServer::alipayParamsFor(const std::string& orderId) const {
    return {{"partner", "2088000000000001"}, {"out_trade_no", orderId}, {"sign", "SIGNED-" + orderId}};
}

std::optional<FakeHTTPAnswer> FakeCoinrailSDKServer::handlePayment(const FakeHTTPRequest& request,
                                                                   const std::string& rel) {
    // Called by handle() with the state's mutex held.
    auto& S = *state_;
    static const std::regex init("^games/([^/]+)/orders/([^/]+)/init$"), methods("^games/([^/]+)/pay_methods$"),
        payments("^games/([^/]+)/orders/([^/]+)/payments$"), deposit("^games/([^/]+)/deposit/orders$"),
        result("^games/([^/]+)/orders/([^/]+)\\.html$"), create("^games/([^/]+)/orders$"),
        query("^games/([^/]+)/orders/([^/]+)$");
    FakeCoinrailCall call = FakeCoinrailLedger::begin(request);
    const auto& fields = request.method == "POST" ? call.form : call.query;
    std::string game, orderId;
    std::smatch m;
    const auto is = [&](const std::regex& re, const char* method, const char* name) {
        if (request.method != method || !std::regex_match(rel, m, re)) return false;
        call.route = name;
        game = fakeCoinrailDecode(m[1].str(), false);
        if (m.size() > 2) orderId = fakeCoinrailDecode(m[2].str(), false);
        return true;
    };
    const bool hasCV = fields.count("cv") > 0;
    if (!(is(init, "GET", "order_init") || is(methods, "GET", "pay_methods") ||
          (hasCV && is(payments, "GET", "alipay_prepare")) || (!hasCV && is(payments, "GET", "cashier")) ||
          is(deposit, "POST", "deposit") || is(result, "GET", "result_page") || is(create, "POST", "create_order") ||
          is(query, "GET", "query_order"))) {
        if (request.method == "GET" && rel == "pages/alipay/verify") {
            call.route = "alipay_verify";
        } else {
            return std::nullopt;
        }
    }
    const std::string& route = call.route;
    const auto reject = [&](const std::string& why) {
        call.rejection = why;
        S.calls.push_back(call);
        return fakeCoinrailJSON(400, {{"code", 400}, {"reason", why}});
    };
    const auto refuse = [&](int code, const std::string& reason) {
        S.calls.push_back(call);
        return fakeCoinrailJSON(400, {{"code", code}, {"reason", reason}});
    };
    const auto ok = [&](const FakeJson& body) {
        S.calls.push_back(call);
        return fakeCoinrailJSON(200, body);
    };
    const auto expectFields = [&](std::set<std::string> expected) -> std::string {
        std::set<std::string> got;
        for (const auto& [k, v] : fields) got.insert(k);
        if (got != expected) return "fields " + fakeCoinrailKeys(fields);
        return {};
    };
    // The user a device id and token name; null when either is unknown.
    const auto payer = [&]() -> State::User* {
        const std::string id = fields.count("id") ? fields.at("id") : "";
        const std::string token = fields.count("token") ? fields.at("token") : "";
        if (!S.devices.count(id) || token.empty()) return nullptr;
        for (auto& [uid, u] : S.users)
            if (u.token == token) return &u;
        return nullptr;
    };
    const bool signedRoute = route == "create_order" || route == "query_order";
    const bool page = route == "cashier" || route == "result_page" || route == "alipay_verify";
    const std::string agent = request.header("User-Agent").value_or("");
    if (signedRoute || page) {
        if (route != "alipay_verify" && hasCV) return reject("cv sent with a " + route + " request");
    } else {
        if (!hasCV || fields.at("cv") != "i1.14.0") return reject("cv missing or wrong");
        if (agent.find("CorvaneMobileGame/i1.14.0") == std::string::npos)
            return reject("User-Agent lacks the SDK mark");
        if (request.method == "POST" &&
            request.header("Content-Type").value_or("").rfind("application/x-www-form-urlencoded", 0) != 0)
            return reject("not a form body");
    }
    if (S.offline.count(route)) {
        S.calls.push_back(call);
        return FakeHTTPAnswer::failing(FakeHTTPAnswer::Fault::CloseWithoutAnswer);
    }
    if (const auto script = S.takeScript(route)) {
        S.calls.push_back(call);
        if (script->kind == FakeCoinrailScript::Garbage) return fakeCoinrailGarbage(script->reason);
        return fakeCoinrailJSON(400, {{"code", script->code}, {"reason", script->reason}});
    }
    const auto findOrder = [&](bool depositsToo) -> Order* {
        const auto it = S.orders.find(orderId);
        if (it == S.orders.end() || it->second.game != game) return nullptr;
        if (it->second.deposit && !depositsToo) return nullptr;
        return &it->second;
    };
    const auto pay = [&](Order& order) {
        if (order.paid) return;
        order.paid = true;
        if (order.deposit) {
            auto ecard = S.ecards.find(order.uid);
            if (ecard == S.ecards.end()) ecard = S.ecards.emplace(order.uid, std::make_pair(0LL, true)).first;
            ecard->second.first += static_cast<long long>(std::llround(std::stod(order.price) * 10));
        }
    };
    const auto answerPage = [&](const std::string& title) {
        auto script = S.pageScripts.find(route + "\n" + orderId);
        if (script == S.pageScripts.end()) script = S.pageScripts.find(route + "\n*");
        const auto steps = script == S.pageScripts.end() ? std::vector<PageStep>{} : script->second;
        if (Order* order = findOrder(true)) {
            for (const auto& step : steps)
                if (step.callback.rfind("coinrailjs://pay/success", 0) == 0 ||
                    step.callback.rfind("coinrailjs://silentpay/success", 0) == 0)
                    pay(*order);
        }
        S.calls.push_back(call);
        return FakeHTTPAnswer::text(200, fakeCoinrailPage(title, steps), "text/html");
    };
    const auto tokenErrorPage = [&] {
        S.calls.push_back(call);
        return FakeHTTPAnswer::text(200, fakeCoinrailPage("error", {{"coinrailjs://errors/error_id_token", false}}),
                                    "text/html");
    };

    if (route == "order_init") {
        if (auto why = expectFields({"cv", "id", "token"}); !why.empty()) return reject(why);
        if (!payer()) return refuse(1306, "token invalid");
        Order* order = findOrder(false);
        if (!order) return refuse(404, "order not found");
        return ok({{"order",
                    {{"id", order->id},
                     {"price", order->price},
                     {"discount_price", order->discountPrice},
                     {"discount_reason", order->discountReason}}},
                   {"pay_methods", order->payMethods}});
    }
    if (route == "pay_methods") {
        if (auto why = expectFields({"cv", "id", "token", "price"}); !why.empty()) return reject(why);
        State::User* user = payer();
        if (!user) return refuse(1306, "token invalid");
        const auto it = S.ecards.find(user->uid);
        const auto ecard = it == S.ecards.end() ? std::make_pair(0LL, true) : it->second;
        return ok({{"pay_methods", {{"ecard", {{"balance", ecard.first}, {"enabled", ecard.second}}}}}});
    }
    if (route == "alipay_prepare") {
        if (auto why = expectFields({"cv", "id", "token", "pay_method"}); !why.empty()) return reject(why);
        if (fields.at("pay_method") != "alipay") return reject("pay_method " + fields.at("pay_method"));
        if (!payer()) return refuse(1306, "token invalid");
        Order* order = findOrder(true);
        if (!order) return refuse(404, "order not found");
        return ok(
            {{"order", {{"id", order->id}, {"alipay_params", alipayParamsFor(order->id)}}}, {"gameName", "测试游戏"}});
    }
    if (route == "deposit") {
        if (auto why = expectFields({"cv", "id", "token", "price"}); !why.empty()) return reject(why);
        State::User* user = payer();
        if (!user) return refuse(1306, "token invalid");
        static const std::regex yuan("^[0-9]+\\.[0-9][0-9]$");
        if (!std::regex_match(fields.at("price"), yuan)) return reject("price " + fields.at("price"));
        Order order;
        order.game = game;
        order.id = "DEP" + std::to_string(++S.next);
        order.price = fields.at("price");
        order.deposit = true;
        order.uid = user->uid;
        S.orders[order.id] = order;
        return ok({{"order", {{"id", order.id}, {"price", order.price}}}});
    }
    if (route == "cashier") {
        if (auto why = expectFields({"id", "token", "pay_method", "no_commit"}); !why.empty()) return reject(why);
        if (fields.at("no_commit") != "1") return reject("no_commit " + fields.at("no_commit"));
        const std::string method = fields.at("pay_method");
        if (method != "purslet" && method != "ecard") return reject("pay_method " + method);
        if (!payer()) return tokenErrorPage();
        if (!findOrder(true)) return reject("no such order " + orderId);
        return answerPage("cashier");
    }
    if (route == "result_page") {
        if (auto why = expectFields({"id", "token"}); !why.empty()) return reject(why);
        if (!payer()) return tokenErrorPage();
        if (!findOrder(true)) return reject("no such order " + orderId);
        return answerPage("result");
    }
    if (route == "alipay_verify") {
        if (auto why = expectFields({"id", "token", "oid", "gid", "cv"}); !why.empty()) return reject(why);
        if (!payer()) return tokenErrorPage();
        orderId = fields.at("oid");
        game = fields.at("gid");
        if (!findOrder(false)) return reject("no such order " + orderId);
        return answerPage("verify");
    }
    // The signed requests.
    if (agent.find("CorvaneMobileGame") != std::string::npos) return reject("signed request with the SDK's User-Agent");
    if (request.header("Content-Type").value_or("") != "application/x-www-form-urlencoded; charset=utf-8")
        return reject("Content-Type " + request.header("Content-Type").value_or("(none)"));
    const std::string timestamp = request.header("X-Coinrail-Timestamp").value_or("");
    if (!fakeCoinrailIsDecimal(timestamp)) return reject("timestamp " + timestamp);
    const auto key = S.appKeys.find(game);
    if (key == S.appKeys.end()) return refuse(401, "unknown game");
    const std::string body = request.bodyText();
    const std::string expected =
        "COINRAIL :" +
        fakeCoinrailHMACBase64(key->second, request.method + "\n" + timestamp + "\n" + body + "\n" + request.path);
    if (request.header("Authorization").value_or("") != expected) return reject("signature does not match");
    if (route == "create_order") {
        if (request.query) return reject("query on a signed POST");
        if (auto why = expectFields({"uid", "goods_name", "price"}); !why.empty()) return reject(why);
        // The SDK's query texts escape each value for a URL and then form-encode it: one more decoding.
        const std::string goods = fakeCoinrailDecode(fields.at("goods_name"), false);
        Order order;
        order.game = game;
        order.id = "N" + std::to_string(++S.next);
        order.price = fields.at("price");
        order.discountPrice = order.price;
        order.uid = fields.at("uid");
        S.orders[order.id] = order;
        return ok({{"order", {{"id", order.id}, {"price", order.price}, {"goods_name", goods}}}});
    }
    if (request.query || !body.empty()) return reject("query or body on a signed GET");
    Order* order = findOrder(true);
    if (!order) return refuse(404, "order not found");
    return ok({{"order", {{"id", order->id}, {"price", order->price}, {"status", order->paid ? "paid" : "unpaid"}}}});
}

// ------------------------------------------------------------ account server

struct FakeCoinrailAccountServer::State : FakeCoinrailLedger {
    struct Account {
        std::string ssn, password, token, email;
        bool passSet = true, emailActive = false;
    };
    std::map<std::string, Account> accounts;  // phone → account
    int next = 500;
    FakeCoinrailAccountServer::LoginObserver loginObserver;
};

void FakeCoinrailAccountServer::setLoginObserver(LoginObserver observer) {
    std::lock_guard lock(state_->mutex);
    state_->loginObserver = std::move(observer);
}

FakeCoinrailAccountServer::FakeCoinrailAccountServer(const FakeCoinrailSDKServer& sdk)
    : sdk_(sdk), state_(std::make_unique<State>()) {
    http_.setFallback([this](const FakeHTTPRequest& request) { return handle(request); });
}

FakeCoinrailAccountServer::~FakeCoinrailAccountServer() {
    http_.stop();
}

std::string FakeCoinrailAccountServer::baseURL() const {
    return http_.baseURL();
}

void FakeCoinrailAccountServer::addAccount(const std::string& phone, const std::string& ssn,
                                           const std::string& password, bool passSet) {
    std::lock_guard lock(state_->mutex);
    state_->accounts[phone] = {ssn, password, "", "", passSet, false};
}

void FakeCoinrailAccountServer::failNext(const std::string& method, std::string result, FakeJson extra) {
    FakeCoinrailScript script;
    script.reason = std::move(result);
    script.extra = std::move(extra);
    state_->script(method, std::move(script));
}

void FakeCoinrailAccountServer::garbageNext(const std::string& method, std::string body) {
    state_->script(method, {FakeCoinrailScript::Garbage, 0, std::move(body), {}});
}

void FakeCoinrailAccountServer::setOffline(const std::string& method, bool offline) {
    state_->setOffline(method, offline);
}

void FakeCoinrailAccountServer::setPassSet(const std::string& phone, bool passSet) {
    std::lock_guard lock(state_->mutex);
    state_->accounts[phone].passSet = passSet;
}

void FakeCoinrailAccountServer::setSecuEmail(const std::string& phone, const std::string& email, bool active) {
    std::lock_guard lock(state_->mutex);
    state_->accounts[phone].email = email;
    state_->accounts[phone].emailActive = active;
}

std::vector<FakeCoinrailCall> FakeCoinrailAccountServer::calls() const {
    return state_->recorded();
}

std::vector<FakeCoinrailCall> FakeCoinrailAccountServer::calls(const std::string& method) const {
    return state_->recorded(method);
}

std::vector<std::string> FakeCoinrailAccountServer::rejections() const {
    return state_->rejections();
}

std::string FakeCoinrailAccountServer::tokenOf(const std::string& phone) const {
    std::lock_guard lock(state_->mutex);
    const auto it = state_->accounts.find(phone);
    return it == state_->accounts.end() ? std::string() : it->second.token;
}

FakeHTTPAnswer FakeCoinrailAccountServer::handle(const FakeHTTPRequest& request) {
    FakeCoinrailCall call = FakeCoinrailLedger::begin(request);
    const auto& fields = request.method == "POST" ? call.form : call.query;
    static const std::map<std::string, std::pair<std::string, std::vector<std::string>>> methods{
        {"/interfaces/yd/login1.do", {"login1", {"mobile"}}},
        {"/interfaces/yd/login2.do", {"login2", {"smscode", "mobile"}}},
        {"/interfaces/yd/pwdlogin.do", {"pwdlogin", {"password", "mobile"}}},
        {"/interfaces/yd/setPass.do", {"setPass", {"token", "pass", "passwordLevel", "ticket"}}},
        {"/interfaces/yd/checkToken.do", {"checkToken", {"token"}}},
        {"/interfaces/yd/queryYdAccountStateForClient.do", {"queryYdAccountStateForClient", {"token"}}},
        {"/interfaces/yd/check.do", {"check", {"mobile"}}},
        {"/interfaces/yd/checkAccountState.do", {"checkAccountState", {"mobile"}}},
        {"/interfaces/yd/addSecuEmail.do", {"addSecuEmail", {"token", "email", "force"}}},
        {"/interfaces/mobileapp/exchangeTicketByMobToken.do", {"exchangeTicketByMobToken", {"token"}}},
    };
    std::lock_guard lock(state_->mutex);
    auto& S = *state_;
    auto reject = [&](const std::string& why) {
        call.rejection = why;
        S.calls.push_back(call);
        return fakeCoinrailJSON(400, {{"result", "400"}, {"why", why}});
    };
    const auto method = methods.find(request.path);
    if (method == methods.end()) return reject("no route " + request.path);
    call.route = method->second.first;
    const bool wantPost = call.route == "checkAccountState";
    if ((request.method == "POST") != wantPost) return reject("wrong HTTP method " + request.method);
    std::set<std::string> got;
    for (const auto& [k, v] : fields) got.insert(k);
    if (got != std::set<std::string>{"id", "params"}) return reject("fields " + fakeCoinrailKeys(fields));
    const auto key = sdk_.keyOfPassmereDevice(fields.at("id"));
    if (!key) return reject("unknown account-system device id");
    const auto plain = FakeCoinrailSDKServer::decipher(fields.at("params"), *key);
    if (!plain) return reject("params do not decipher under the device key");
    call.plain = *plain;
    const auto pairs = fakeCoinrailPairs(*plain, false);
    call.params = FakeJson(pairs);
    std::set<std::string> expected(method->second.second.begin(), method->second.second.end());
    std::set<std::string> keys;
    for (const auto& [k, v] : pairs) keys.insert(k);
    if (keys != expected) return reject("plain text keys " + fakeCoinrailKeys(pairs));

    const auto ok = [&](FakeJson body) {
        S.calls.push_back(call);
        if (!body.contains("result")) body["result"] = "201";
        return fakeCoinrailJSON(200, body);
    };
    if (S.offline.count(call.route)) {
        S.calls.push_back(call);
        return FakeHTTPAnswer::failing(FakeHTTPAnswer::Fault::CloseWithoutAnswer);
    }
    if (const auto script = S.takeScript(call.route)) {
        S.calls.push_back(call);
        if (script->kind == FakeCoinrailScript::Garbage) {
            if (!script->reason.empty()) return FakeHTTPAnswer::json(200, script->reason);
            return FakeHTTPAnswer::text(200, "not json", "text/plain");
        }
        FakeJson body = script->extra;
        if (!script->reason.empty()) body["result"] = script->reason;
        return fakeCoinrailJSON(200, body);
    }
    const auto byToken = [&](const std::string& token) -> std::pair<std::string, State::Account*> {
        for (auto& [phone, account] : S.accounts)
            if (!account.token.empty() && account.token == token) return {phone, &account};
        return {"", nullptr};
    };
    const auto login = [&](const std::string& phone) {
        auto& account = S.accounts[phone];
        account.token = "PT" + std::to_string(++S.next);
        if (S.loginObserver) S.loginObserver(phone, account.ssn, account.token);
        const std::string msg =
            "ydAccount=" + phone + "@" + mobileDomain() + "&ssn=" + account.ssn + "&token=" + account.token;
        return ok({{"msg", FakeCoinrailSDKServer::encipher(msg, *key)}});
    };
    const std::string& r = call.route;
    if (r == "login1") {
        if (!S.accounts.count(pairs.at("mobile")))
            S.accounts[pairs.at("mobile")] = {"S" + std::to_string(++S.next), "", "", "", false, false};
        return ok(FakeJson::object());
    }
    if (r == "login2") {
        if (pairs.at("smscode") != smsCode_) return ok({{"result", "401"}});
        if (!S.accounts.count(pairs.at("mobile"))) return ok({{"result", "420"}});
        return login(pairs.at("mobile"));
    }
    if (r == "pwdlogin") {
        const auto it = S.accounts.find(pairs.at("mobile"));
        if (it == S.accounts.end()) return ok({{"result", "420"}});
        if (fakeCoinrailMD5(it->second.password) != pairs.at("password")) return ok({{"result", "413"}});
        return login(pairs.at("mobile"));
    }
    if (r == "exchangeTicketByMobToken") {
        if (!byToken(pairs.at("token")).second) return ok({{"result", "411"}});
        return ok({{"ticket", FakeCoinrailSDKServer::encipher(ticketFor(pairs.at("token")), *key)}});
    }
    if (r == "check" || r == "checkAccountState") {
        const auto it = S.accounts.find(pairs.at("mobile"));
        if (r == "check") return ok({{"exist", it != S.accounts.end()}});
        // A number without an account is a new user ("420"), whom the phone
        // screen sends on to the SMS-code login.
        if (it == S.accounts.end()) return ok({{"result", "420"}});
        return ok({{"passSet", it->second.passSet}});
    }
    auto [phone, account] = byToken(pairs.at("token"));
    if (!account) return ok({{"result", "411"}});
    if (r == "checkToken") {
        const std::string msg =
            "ydAccount=" + phone + "@" + mobileDomain() + "&ssn=" + account->ssn + "&token=" + account->token;
        return ok({{"msg", FakeCoinrailSDKServer::encipher(msg, *key)}});
    }
    if (r == "queryYdAccountStateForClient") {
        FakeJson body{{"passSet", account->passSet}};
        if (!account->email.empty()) body["secuEmail"] = {{"email", account->email}, {"active", account->emailActive}};
        return ok(body);
    }
    if (r == "setPass") {
        if (pairs.at("passwordLevel") != "1" || pairs.at("pass").size() != 32) return reject("setPass values");
        account->passSet = true;
        return ok(FakeJson::object());
    }
    if (r == "addSecuEmail") {
        const auto& force = pairs.at("force");
        if (force != "true" && force != "false") return reject("force must be true or false");
        account->email = pairs.at("email");
        return ok(FakeJson::object());
    }
    return reject("unhandled");
}
