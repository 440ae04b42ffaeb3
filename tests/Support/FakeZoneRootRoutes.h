#pragma once
// The application server's routes behind a zone's root page, strictly:
// - GET "/zones/v2/<code>" with no query and no body: the zone's answers in
//   the order given, the last one repeated (a zone not served is not routed:
//   the server's own 404 {"status": "no route"});
// - GET "/games/<code>/roles/" with no query and no body: {"roles": ...} or
//   the envelope given.
// Anything else on these routes answers {"status": "invalid request",
// "message": why} and counts in `refused`. Codes go into paths as one
// segment, escaped on their own.
#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FakeApplicationServer.h"
#include "FakeRoutePaths.h"

class FakeZoneRootRoutes {
public:
    explicit FakeZoneRootRoutes(FakeApplicationServer& server) : server_(server) {}

    static std::string zonePath(const std::string& code) { return "/zones/v2/" + fakeRoutePathSegment(code); }
    static std::string rolesPath(const std::string& code) { return "/games/" + fakeRoutePathSegment(code) + "/roles/"; }

    // A zone description: role type, a name, `entrances` tiles and the tabs (name, key).
    static Json zone(const std::string& code, const std::string& roleType, int entrances,
                     const std::vector<std::pair<std::string, std::string>>& tabs) {
        Json list = Json::array();
        for (int i = 0; i < entrances; ++i) {
            list.push_back({{"name", "入口" + std::to_string(i)},
                            {"background_color", "#7BC9C3"},
                            {"mini_icon", "http://127.0.0.1:9/zones/" + code + "/e" + std::to_string(i) + ".png"},
                            {"type", "web"},
                            {"entry",
                             {{"type", "article"},
                              {"params", {{"article_id", code + "-e" + std::to_string(i)}}},
                              {"webview_uri", "html://html/ps/html/article_detail.html"},
                              {"title", "入口" + std::to_string(i)}}}});
        }
        Json tabList = Json::array();
        for (const auto& [name, key] : tabs) tabList.push_back({{"name", name}, {"key", key}});
        return {{"status", "ok"},
                {"role", {{"type", roleType}, {"icon", "http://127.0.0.1:9/zones/" + code + "/role.png"}}},
                {"game_desc",
                 {{"icon", "http://127.0.0.1:9/zones/" + code + "/icon.png"},
                  {"name", "游戏" + code},
                  {"zone_background", "http://127.0.0.1:9/zones/" + code + "/bg.jpg"}}},
                {"entrances", list},
                {"tabs", tabList}};
    }

    // The zone's answers in order; the last one stays.
    void serveZone(const std::string& code, std::vector<Json> answers) {
        auto served = std::make_shared<std::atomic<std::size_t>>(0);
        server_.answer("GET", zonePath(code),
                       [this, served, answers = std::move(answers)](const FakeApplicationRequest& r) {
                           if (r.query || !r.bodyText.empty()) return invalid("a zone takes no query and no body");
                           const std::size_t index = std::min<std::size_t>((*served)++, answers.size() - 1);
                           return answers[index];
                       });
    }

    void serveRoles(const std::string& code, Json answer) {
        server_.answer("GET", rolesPath(code), [this, answer = std::move(answer)](const FakeApplicationRequest& r) {
            if (r.query || !r.bodyText.empty()) return invalid("roles take no query and no body");
            return answer;
        });
    }

    // How many requests reached the path.
    std::size_t asked(const std::string& path) const {
        std::size_t count = 0;
        for (const auto& request : server_.requests()) count += request.path == path ? 1 : 0;
        return count;
    }

    // Paths asked that are none of the given ones (a strict test expects none).
    std::vector<std::string> unexpected(const std::vector<std::string>& expected) const {
        std::vector<std::string> paths;
        for (const auto& request : server_.requests()) {
            if (std::find(expected.begin(), expected.end(), request.path) == expected.end())
                paths.push_back(request.method + " " + request.path);
        }
        return paths;
    }

    std::atomic<int> refused{0};

private:
    Json invalid(const std::string& why) {
        ++refused;
        return Json{{"status", "invalid request"}, {"message", why}};
    }

    FakeApplicationServer& server_;
};
