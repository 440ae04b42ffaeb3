#pragma once
// The message routes of the fake application server, strict the way the
// server is, and the start-up configuration that offers the message
// functions.
//
// - GET "/messages/mine/" and "/messages/notifications/": the query may hold
//   "start" and "span" (both, both at least 1) and "last_version"; anything
//   else is refused {"status": "bad parameters"}. Without a session user
//   ("COINRAIL-USER-ID") {"status": "not logged in"}. Otherwise {"status":
//   "ok", "items": the list's items, "version": its version (left out when
//   set to none)}.
// - GET "/messages/pushed/": "start" and "span" are both required.
// The fake does not filter by "last_version": a test sets what the server
// answers.
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FakeApplicationServer.h"
#include "General/StaticFiles/ZUNStaticFilesManager.h"

class FakeMessageRoutes {
public:
    static constexpr const char* kMine = "/messages/mine/";
    static constexpr const char* kNotifications = "/messages/notifications/";
    static constexpr const char* kPushed = "/messages/pushed/";

    explicit FakeMessageRoutes(FakeApplicationServer& server) : server_(server) {
        for (const char* path : {kMine, kNotifications, kPushed}) {
            lists_[path] = {};
            server_.answer("GET", path, [this, path](const FakeApplicationRequest& r) { return list(r, path); });
        }
    }

    void setList(const std::string& path, std::optional<Json> version, Json items) {
        std::lock_guard lock(mutex_);
        lists_[path] = {std::move(version), std::move(items)};
    }
    std::vector<FakeApplicationRequest> requests(const std::string& path) const {
        std::vector<FakeApplicationRequest> found;
        for (const auto& request : server_.requests()) {
            if (request.method == "GET" && request.path == path) found.push_back(request);
        }
        return found;
    }

    // Items of the form the lists send, ids "<prefix>1" ... "<prefix>n".
    static Json items(const std::string& prefix, int count) {
        Json list = Json::array();
        for (int i = 1; i <= count; ++i) {
            list.push_back(Json{{"_id", prefix + std::to_string(i)},
                                {"time", 1500000000 + i},
                                {"detail", "detail " + std::to_string(i)},
                                {"content", Json{{"text", "text " + std::to_string(i)}, {"event", "评论了你"}}}});
        }
        return list;
    }

    // Installs the start-up configuration with mine-tab items of these texts
    // (before anything reads it).
    static void offerFunctions(const std::vector<std::string>& texts) {
        Json group = Json::array();
        for (const auto& text : texts) group.push_back(Json{{"text", text}, {"entry", Json{{"type", "my_message"}}}});
        const auto file =
            std::filesystem::path(ZUNStaticFilesManager::manager()->path()) / "config/switches/opened-entrances.json";
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary)
            << Json{{"iOS", Json{{"funcs", Json{{"my", Json::array({group})}}}}}}.dump();
    }

private:
    struct List {
        std::optional<Json> version;
        Json items = Json::array();
    };
    static Json refuse(const std::string& status) { return Json{{"status", status}}; }

    Json list(const FakeApplicationRequest& request, const std::string& path) {
        const auto start = request.queryItem("start");
        const auto span = request.queryItem("span");
        for (const auto& [name, value] : request.queryItems()) {
            if (name != "start" && name != "span" && name != "last_version") return refuse("bad parameters");
            if (name == "last_version" && path == kPushed) return refuse("bad parameters");
        }
        if (start.has_value() != span.has_value()) return refuse("bad parameters");
        if (path == kPushed && !start) return refuse("bad parameters");
        if (path != kPushed && start && (std::stoll(*start) < 1 || std::stoll(*span) < 1)) {
            return refuse("bad parameters");
        }
        const auto user = request.header("COINRAIL-USER-ID");
        if (!user || user->empty()) return refuse("not logged in");
        std::lock_guard lock(mutex_);
        const List& list = lists_[path];
        Json answer{{"status", "ok"}, {"items", list.items}};
        if (list.version) answer["version"] = *list.version;
        return answer;
    }

    FakeApplicationServer& server_;
    mutable std::mutex mutex_;
    std::map<std::string, List> lists_;
};
