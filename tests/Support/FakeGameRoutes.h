#pragma once
// The application server's game page routes, strictly:
// - GET "/shortcut/games/<key>": {"game", "entrances", "articles",
//   "share_data"} of a game added under that key (its id or its code: the
//   server takes either); another key is not routed (404 "no route").
// - GET "/likes/<key>": {"have_liked", "count"} of an added game; PUT and
//   DELETE "/likes/game/<key>" like and unlike it. Liking a liked game,
//   unliking one that is not liked, or a like while refuseLikesWith holds a
//   status answers {"status": <why>, "message": ...} and changes nothing.
// Any query on these routes, or a body on a GET, answers {"status": "invalid request"}
// and counts in `refused`. Keys go into paths as one segment, escaped on
// their own.
#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FakeApplicationServer.h"
#include "FakeRoutePaths.h"

class FakeGameRoutes {
public:
    explicit FakeGameRoutes(FakeApplicationServer& server) : server_(server) {}

    // A game page answer under a key: the game object, its entrances and
    // essence articles, its share data (null: none), and the user's like.
    void addGame(const std::string& key, const Json& game, Json entrances = Json::array(),
                 Json articles = Json::array(), Json shareData = nullptr, bool liked = false) {
        {
            std::lock_guard lock(mutex_);
            games_[key] = Game{Json{{"status", "ok"},
                                    {"game", game},
                                    {"entrances", std::move(entrances)},
                                    {"articles", std::move(articles)},
                                    {"share_data", std::move(shareData)}},
                               liked, game.value("like_count", std::int64_t{0})};
        }
        server_.answer("GET", pagePath(key), [this, key](const FakeApplicationRequest& request) {
            if (auto why = refuseQueryOrBody(request)) return *why;
            std::lock_guard lock(mutex_);
            return games_.at(key).answer;
        });
        server_.answer("GET", "/likes/" + segment(key), [this, key](const FakeApplicationRequest& request) {
            if (auto why = refuseQueryOrBody(request)) return *why;
            std::lock_guard lock(mutex_);
            const auto& game = games_.at(key);
            if (likeAnswer_) return *likeAnswer_;
            return Json{{"status", "ok"}, {"have_liked", game.liked}, {"count", game.likeCount}};
        });
        for (const char* method : {"PUT", "DELETE"}) {
            const bool liking = std::string(method) == "PUT";
            server_.answer(method, likePath(key), [this, key, liking](const FakeApplicationRequest& request) {
                if (request.query && !request.query->empty()) {
                    ++refused;
                    return Json{{"status", "invalid request"}, {"message", "a like takes no query"}};
                }
                std::lock_guard lock(mutex_);
                auto& game = games_.at(key);
                if (likeRefusal_) return Json{{"status", *likeRefusal_}, {"message", "点赞失败"}};
                if (game.liked == liking) return Json{{"status", liking ? "already liked" : "not liked"}};
                game.liked = liking;
                game.likeCount += liking ? 1 : -1;
                return Json{{"status", "ok"}, {"count", game.likeCount}};
            });
        }
    }
    // Likes are refused with this status from now on (none: accepted again).
    void refuseLikesWith(std::optional<std::string> status) {
        std::lock_guard lock(mutex_);
        likeRefusal_ = std::move(status);
    }
    // The like query answers this envelope from now on (none: the state).
    void answerLikeQueryWith(std::optional<Json> envelope) {
        std::lock_guard lock(mutex_);
        likeAnswer_ = std::move(envelope);
    }
    bool liked(const std::string& key) const {
        std::lock_guard lock(mutex_);
        return games_.at(key).liked;
    }
    std::int64_t likeCount(const std::string& key) const {
        std::lock_guard lock(mutex_);
        return games_.at(key).likeCount;
    }

    static std::string pagePath(const std::string& key) { return "/shortcut/games/" + segment(key); }
    static std::string likeQueryPath(const std::string& key) { return "/likes/" + segment(key); }
    static std::string likePath(const std::string& key) { return "/likes/game/" + segment(key); }
    static std::string segment(const std::string& text) { return fakeRoutePathSegment(text); }

    std::atomic<int> refused{0};

    // "METHOD path" of every request, in order.
    std::vector<std::string> requestLines() const {
        std::vector<std::string> lines;
        for (const auto& request : server_.requests()) lines.push_back(request.method + " " + request.path);
        return lines;
    }

private:
    struct Game {
        Json answer;
        bool liked = false;
        std::int64_t likeCount = 0;
    };

    std::optional<Json> refuseQueryOrBody(const FakeApplicationRequest& request) {
        if ((request.query && !request.query->empty()) || !request.bodyText.empty()) {
            ++refused;
            return Json{{"status", "invalid request"}, {"message", "no query or body on this route"}};
        }
        return std::nullopt;
    }

    FakeApplicationServer& server_;
    mutable std::mutex mutex_;
    std::map<std::string, Game> games_;
    std::optional<std::string> likeRefusal_;
    std::optional<Json> likeAnswer_;
};
