#include "FakeWeiboOpenAPI.h"

#include <algorithm>

namespace {

std::string fakeWeiboDecode(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i] == '+' ? ' ' : text[i];
        }
    }
    return out;
}

std::map<std::string, std::string> fakeWeiboQuery(const std::string& text) {
    std::map<std::string, std::string> out;
    std::size_t start = 0;
    while (!text.empty() && start <= text.size()) {
        auto end = text.find('&', start);
        if (end == std::string::npos) end = text.size();
        const std::string piece = text.substr(start, end - start);
        const auto eq = piece.find('=');
        out[fakeWeiboDecode(piece.substr(0, eq))] =
            eq == std::string::npos ? "" : fakeWeiboDecode(piece.substr(eq + 1));
        start = end + 1;
    }
    return out;
}

std::optional<long long> fakeWeiboNumber(const std::string& text) {
    if (text.empty() || text.size() > 12 || !std::all_of(text.begin(), text.end(), ::isdigit)) return std::nullopt;
    return std::stoll(text);
}

}  // namespace

FakeWeiboOpenAPI::FakeWeiboOpenAPI() {
    http_.setFallback([this](const FakeHTTPRequest& request) { return handle(request); });
}

FakeWeiboOpenAPI::~FakeWeiboOpenAPI() {
    stop();
}

void FakeWeiboOpenAPI::stop() {
    locked([&] { stopped_ = true; });
    released_.notify_all();
    http_.stop();
}

std::string FakeWeiboOpenAPI::baseURL() const {
    return http_.baseURL() + "/2/";
}

void FakeWeiboOpenAPI::setUser(const std::string& weiboUid, const std::string& accessToken,
                               const std::string& screenName, const std::string& avatarLarge) {
    std::lock_guard lock(mutex_);
    weiboUid_ = weiboUid;
    accessToken_ = accessToken;
    screenName_ = screenName;
    avatarLarge_ = avatarLarge;
}

void FakeWeiboOpenAPI::setCounts(std::optional<long long> friendsCount, std::optional<long long> bilateralCount) {
    std::lock_guard lock(mutex_);
    friendsCount_ = friendsCount;
    bilateralCount_ = bilateralCount;
}

std::vector<FakeWeiboOpenAPI::Contact> FakeWeiboOpenAPI::contacts(std::int64_t first, std::size_t count) {
    std::vector<Contact> out;
    for (std::size_t i = 0; i < count; ++i) {
        const std::int64_t id = first + static_cast<std::int64_t>(i);
        out.push_back({id, "c" + std::to_string(id), "https://img.fake.example/" + std::to_string(id) + ".png"});
    }
    return out;
}

std::vector<FakeWeiboOpenAPI::Call> FakeWeiboOpenAPI::calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

std::vector<FakeWeiboOpenAPI::Call> FakeWeiboOpenAPI::calls(const std::string& route) const {
    std::vector<Call> out;
    for (auto& call : calls())
        if (call.route == route) out.push_back(call);
    return out;
}

std::vector<std::string> FakeWeiboOpenAPI::rejections() const {
    std::vector<std::string> out;
    for (const auto& call : calls())
        if (!call.rejection.empty()) out.push_back(call.route + ": " + call.rejection);
    return out;
}

FakeHTTPAnswer FakeWeiboOpenAPI::handle(const FakeHTTPRequest& request) {
    std::unique_lock lock(mutex_);
    Call call;
    call.query = fakeWeiboQuery(request.query.value_or(""));
    const auto reject = [&](const std::string& why) {
        call.rejection = why;
        calls_.push_back(call);
        return FakeHTTPAnswer::json(400, nlohmann::json{{"error", why}, {"error_code", 10008}}.dump());
    };
    static const std::map<std::string, std::string> routes{{"/2/users/show.json", "show"},
                                                           {"/2/friendships/friends.json", "friends"},
                                                           {"/2/friendships/friends/bilateral.json", "bilateral"}};
    const auto route = routes.find(request.path);
    if (route == routes.end()) return reject("no route " + request.path);
    call.route = route->second;
    if (request.method != "GET") return reject("not a GET");
    const std::string pageKey = call.route == "friends" ? "cursor" : "page";
    std::set<std::string> expected{"uid", "access_token"};
    if (call.route != "show") expected.insert({"count", pageKey});
    std::set<std::string> got;
    for (const auto& [k, v] : call.query) got.insert(k);
    if (got != expected) return reject("fields do not match");
    if (call.query["uid"] != weiboUid_ || call.query["access_token"] != accessToken_ || accessToken_.empty())
        return reject("token not issued to this user");

    FakeHTTPAnswer answer;
    if (offline_.count(call.route)) {
        calls_.push_back(call);
        return FakeHTTPAnswer::failing(FakeHTTPAnswer::Fault::CloseWithoutAnswer);
    }
    if (auto& queue = failures_[call.route]; !queue.empty()) {
        const int status = queue.front();
        queue.erase(queue.begin());
        calls_.push_back(call);
        return FakeHTTPAnswer::json(status, R"({"error":"refused","error_code":21327})");
    }
    if (call.route == "show") {
        answer = FakeHTTPAnswer::json(
            200,
            nlohmann::json{{"id", std::stoll(weiboUid_.empty() ? "0" : weiboUid_)},
                           {"screen_name", screenName_},
                           {"avatar_large", avatarLarge_},
                           {"friends_count", friendsCount_.value_or(static_cast<long long>(follows_.size()))},
                           {"bi_followers_count", bilateralCount_.value_or(static_cast<long long>(mutuals_.size()))}}
                .dump());
    } else {
        const auto count = fakeWeiboNumber(call.query["count"]);
        const auto page = fakeWeiboNumber(call.query[pageKey]);
        if (!count || *count < 1 || *count > 200 || !page) return reject("count or page out of range");
        if (call.route == "bilateral" && *page < 1) return reject("pages start at 1");
        if (hanging_[call.route].count(*page)) {
            calls_.push_back(call);
            return FakeHTTPAnswer::failing(FakeHTTPAnswer::Fault::Hang);
        }
        const auto& list = call.route == "friends" ? follows_ : mutuals_;
        const long long start = call.route == "friends" ? *page : (*page - 1) * *count;
        nlohmann::json users = nlohmann::json::array();
        for (long long i = start; i < start + *count && i < static_cast<long long>(list.size()); ++i)
            users.push_back({{"id", list[static_cast<std::size_t>(i)].id},
                             {"screen_name", list[static_cast<std::size_t>(i)].screenName},
                             {"avatar_large", list[static_cast<std::size_t>(i)].avatarLarge}});
        nlohmann::json body{{"users", users}, {"total_number", list.size()}};
        if (call.route == "friends")
            body["next_cursor"] = start + *count < static_cast<long long>(list.size()) ? start + *count : 0;
        answer = FakeHTTPAnswer::json(200, body.dump());
    }
    calls_.push_back(call);
    released_.wait(lock, [&] { return stopped_ || !held_.count(call.route); });
    return answer;
}
