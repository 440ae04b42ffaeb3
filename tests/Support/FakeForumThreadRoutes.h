#pragma once
// The application server's forum thread lists, strictly:
//
//   GET  "/forums/games/<game>/threads/"  "tag" (required, may be empty),
//                                         "start", "span" (decimal, span 1-50)
//   GET  "/forums/mine/threads/"           "start", "span"
//   POST "/forums/games/<game>/threads/"  a new post: answers the published
//                                         thread object inside the envelope
//
// A page is the slice [start, start + span) of the threads installed for
// (game, tag) or for the user's own list, under "threads". A query key the
// app does not send, a missing "tag", or "start"/"span" that are not numbers
// answer {"status": "invalid range", "message": why} (HTTP 200) and count in
// `refused`. The game id is escaped here on its own (FakeRoutePaths.h).
#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "FakeApplicationServer.h"
#include "FakeRoutePaths.h"

class FakeForumThreadRoutes {
public:
    explicit FakeForumThreadRoutes(FakeApplicationServer& server) : server_(server) {}

    static std::string threadsPath(const std::string& gameId) {
        return "/forums/games/" + fakeRoutePathSegment(gameId) + "/threads/";
    }
    static constexpr const char* minePath = "/forums/mine/threads/";

    // A thread object as the server sends it; `images` pictures on the
    // loopback discard port.
    static Json thread(const std::string& id, const std::string& gameId, std::int64_t time,
                       std::vector<std::string> tags = {}, int images = 0, const std::string& title = "") {
        Json pictures = Json::array();
        for (int i = 0; i < images; ++i)
            pictures.push_back({{"url", "http://127.0.0.1:9/forum/" + id + "/" + std::to_string(i) + ".jpg"},
                                {"width", 640},
                                {"height", 480}});
        return {{"_id", id},
                {"game_id", gameId},
                {"time", time},
                {"title", title.empty() ? "帖子 " + id : title},
                {"content", "内容"},
                {"images", pictures},
                {"tags", tags},
                {"reward_flower_count", 0},
                {"comment_count", 1},
                {"like_count", 2},
                {"user", {{"_id", "author-" + id}, {"nickname", "作者"}}},
                {"entry", {{"type", "forum-thread"}, {"params", {{"thread_id", id}}}}}};
    }

    // Installs (or replaces) the threads of a game's list for a tag ("" the
    // newest list).
    void serveThreads(const std::string& gameId, const std::string& tag, std::vector<Json> threads) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            threads_[{gameId, tag}] = std::move(threads);
            if (!installed_.insert(gameId).second) return;
        }
        server_.answer("GET", threadsPath(gameId), [this, gameId](const FakeApplicationRequest& request) {
            const auto tag = request.queryItem("tag");
            if (!tag) return refuse("no tag");
            std::vector<Json> items;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                const auto found = threads_.find({gameId, *tag});
                if (found != threads_.end()) items = found->second;
            }
            return page(request, {"tag", "start", "span"}, items);
        });
    }
    void serveMine(std::vector<Json> threads) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            mine_ = std::move(threads);
        }
        server_.answer("GET", minePath, [this](const FakeApplicationRequest& request) {
            std::vector<Json> items;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                items = mine_;
            }
            return page(request, {"start", "span"}, items);
        });
    }
    // New posts of a game are published as `published` (its fields go into the
    // envelope); the body must carry a title or a content.
    void acceptPosts(const std::string& gameId, Json published) {
        server_.answer("POST", threadsPath(gameId), [this, published](const FakeApplicationRequest& request) {
            if (!request.body.is_object() || (!request.body.contains("title") && !request.body.contains("content")))
                return refuse("a post needs a title or a content");
            Json envelope = published;
            envelope["status"] = "ok";
            return envelope;
        });
    }

    // (tag, start, span) of every list request of a game, in order.
    struct Asked {
        std::string tag;
        int start = -1;
        int span = -1;
        bool operator==(const Asked&) const = default;
    };
    std::vector<Asked> asked(const std::string& path) const {
        std::vector<Asked> pages;
        for (const auto& request : server_.requests()) {
            if (request.method != "GET" || request.path != path) continue;
            const auto start = request.queryItem("start");
            const auto span = request.queryItem("span");
            pages.push_back({request.queryItem("tag").value_or(""),
                             fakeRouteIsPageNumber(start) ? std::stoi(*start) : -1,
                             fakeRouteIsPageNumber(span) ? std::stoi(*span) : -1});
        }
        return pages;
    }

    std::atomic<int> refused{0};

private:
    Json refuse(const std::string& why) {
        ++refused;
        return {{"status", "invalid range"}, {"message", why}};
    }

    Json page(const FakeApplicationRequest& request, const std::set<std::string>& keys,
              const std::vector<Json>& items) {
        for (const auto& [name, value] : request.queryItems())
            if (!keys.count(name)) return refuse("unexpected query key " + name);
        const auto start = request.queryItem("start");
        const auto span = request.queryItem("span");
        if (!fakeRouteIsPageNumber(start) || !fakeRouteIsPageNumber(span))
            return refuse("start and span are not numbers");
        const int from = std::stoi(*start);
        const int count = std::stoi(*span);
        if (count < 1 || count > 50) return refuse("span out of range");
        Json threads = Json::array();
        for (int i = from; i < from + count && i < static_cast<int>(items.size()); ++i) threads.push_back(items[i]);
        return Json{{"status", "ok"}, {"threads", threads}};
    }

    FakeApplicationServer& server_;
    mutable std::mutex mutex_;
    std::map<std::pair<std::string, std::string>, std::vector<Json>> threads_;
    std::set<std::string> installed_;
    std::vector<Json> mine_;
};
