#pragma once
// The application server's zone list, strictly: GET "/zones/" with no body
// and no query, or a query of "game_code" items only (each a non-empty code).
// The answer is {"zones": ...} of the account that asks (by the request's
// "COINRAIL-USER-ID" header; the empty id is the anonymous player); an
// account without a list set, or a refused request, answers
// {"status": "invalid request", "message": why} and counts in `refused`.
#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "FakeApplicationServer.h"

class FakeZoneRoutes {
public:
    static constexpr const char* kListPath = "/zones/";

    explicit FakeZoneRoutes(FakeApplicationServer& server) : server_(server) {
        server_.answer("GET", kListPath, [this](const FakeApplicationRequest& request) { return answer(request); });
    }

    // A role object: its content arrays hold one item each.
    static Json role(const std::string& id, const std::string& name = "role") {
        return {
            {"role_id", id},
            {"name", name},
            {"icon", "http://127.0.0.1:9/roles/" + id + ".png"},
            {"level", 10},
            {"level_str", "Lv.10"},
            {"server", "s1"},
            {"entrances", Json::array({{{"type", "gift"}, {"name", "礼包"}, {"icon", "http://127.0.0.1:9/e.png"}}})},
            {"banners", Json::array({{{"_id", id + "-b"}, {"cover_url", "http://127.0.0.1:9/b.png"}}})},
            {"columns", Json::array({{{"_id", id + "-c"}, {"title", "攻略"}}})},
            {"entry", {{"type", "article_list"}, {"params", Json::object()}}}};
    }
    // A zone game object with these roles.
    static Json game(const std::string& code, std::vector<Json> roles = {}) {
        return {{"code", code},
                {"name", "游戏" + code},
                {"icon", "http://127.0.0.1:9/games/" + code + ".png"},
                {"support_role", !roles.empty()},
                {"is_blocked", false},
                {"common", role(code + "-common")},
                {"roles", Json(std::move(roles))}};
    }

    // The zones answered to the account (empty id: the anonymous player).
    void serveZones(const std::string& userId, Json zones) {
        std::lock_guard lock(mutex_);
        zones_[userId] = std::move(zones);
    }
    // The account's next answers are this failure envelope.
    void failZones(const std::string& userId, const std::string& status, const std::string& message) {
        std::lock_guard lock(mutex_);
        zones_[userId] = Json{{"status", status}, {"message", message}};
    }

    // The game codes of every accepted request, in order (one list per request).
    std::vector<std::vector<std::string>> codesAsked() const {
        std::lock_guard lock(mutex_);
        return codesAsked_;
    }

    std::atomic<int> refused{0};

private:
    Json answer(const FakeApplicationRequest& request) {
        if (!request.bodyText.empty()) return invalid("a GET takes no body");
        std::vector<std::string> codes;
        if (request.query) {
            if (request.query->empty()) return invalid("an empty query");
            for (const auto& [name, value] : request.queryItems()) {
                if (name != "game_code" || value.empty()) return invalid("unknown query item " + name);
                codes.push_back(value);
            }
        }
        const std::string user = request.header("COINRAIL-USER-ID").value_or("");
        std::lock_guard lock(mutex_);
        const auto found = zones_.find(user);
        if (found == zones_.end()) return invalidLocked("no zones for user '" + user + "'");
        codesAsked_.push_back(codes);
        if (found->second.is_object()) return found->second;
        return Json{{"status", "ok"}, {"zones", found->second}};
    }
    Json invalid(const std::string& why) {
        std::lock_guard lock(mutex_);
        return invalidLocked(why);
    }
    Json invalidLocked(const std::string& why) {
        ++refused;
        return Json{{"status", "invalid request"}, {"message", why}};
    }

    FakeApplicationServer& server_;
    mutable std::mutex mutex_;
    std::map<std::string, Json> zones_;
    std::vector<std::vector<std::string>> codesAsked_;
};
