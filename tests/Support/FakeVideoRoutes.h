#pragma once
// The application server's video routes, strictly:
// - GET "/shortcut/videos/<id>": {"video": <the video>} for a video added with
//   addVideo; another id is not routed (404 "no route").
// - GET "/likes/<id>": {"have_liked", "count"} of an added video; PUT and
//   DELETE "/likes/video/<id>" like and unlike it. Liking a liked video,
//   unliking one that is not liked, or a like while refuseLikesWith holds a
//   status answers {"status": <why>, "message": ...} and changes nothing.
// - GET "/shortcut/videos/games/<code>/" ("discovery" without a game): the
//   first screen of a list page, {"latest", "hotest", "banners"} as set.
// - GET "/videos/games/<code>/" (or "/videos/" without a game) with exactly
//   "sort" ("new" or "hot"), "start" and "span" (whole numbers, span 1 to
//   50): {"videos": the slice of that sort's list}.
// Any query on a route that takes none, or a body on a GET, answers
// {"status": "invalid request", "message": why} and counts in `refused`.
// Ids and codes go into paths as one segment, escaped on their own.
#include <atomic>
#include <cctype>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FakeApplicationServer.h"
#include "FakeRoutePaths.h"

class FakeVideoRoutes {
public:
    explicit FakeVideoRoutes(FakeApplicationServer& server) : server_(server) {}

    // A video object as the server sends it (its "_id" names it), liked or
    // not by the user, with a like count.
    void addVideo(const Json& video, bool liked = false, std::int64_t likeCount = 0) {
        const std::string id = video.at("_id").get<std::string>();
        {
            std::lock_guard lock(mutex_);
            videos_[id] = Video{video, liked, likeCount};
        }
        server_.answer("GET", detailPath(id), [this, id](const FakeApplicationRequest& request) {
            if (auto why = refuseQueryOrBody(request)) return *why;
            std::lock_guard lock(mutex_);
            return Json{{"status", "ok"}, {"video", videos_.at(id).object}};
        });
        server_.answer("GET", "/likes/" + segment(id), [this, id](const FakeApplicationRequest& request) {
            if (auto why = refuseQueryOrBody(request)) return *why;
            std::lock_guard lock(mutex_);
            const auto& video = videos_.at(id);
            return Json{{"status", "ok"}, {"have_liked", video.liked}, {"count", video.likeCount}};
        });
        for (const char* method : {"PUT", "DELETE"}) {
            const bool liking = std::string(method) == "PUT";
            server_.answer(method, likePath(id), [this, id, liking](const FakeApplicationRequest& request) {
                if (request.query) return invalid("a like takes no query");
                std::lock_guard lock(mutex_);
                auto& video = videos_.at(id);
                if (liking && likeRefusal_) return Json{{"status", *likeRefusal_}, {"message", "点赞失败"}};
                if (video.liked == liking) return Json{{"status", liking ? "already liked" : "not liked"}};
                video.liked = liking;
                video.likeCount += liking ? 1 : -1;
                return Json{{"status", "ok"}, {"count", video.likeCount}};
            });
        }
    }
    // Likes answer this status from now on (none: accepted again).
    void refuseLikesWith(std::optional<std::string> status) {
        std::lock_guard lock(mutex_);
        likeRefusal_ = std::move(status);
    }
    bool liked(const std::string& id) const {
        std::lock_guard lock(mutex_);
        return videos_.at(id).liked;
    }
    std::int64_t likeCount(const std::string& id) const {
        std::lock_guard lock(mutex_);
        return videos_.at(id).likeCount;
    }

    // The first screen of a game's list page (no code: the discovery list).
    void setFirstScreen(const std::optional<std::string>& gameCode, Json latest, Json hotest, Json banners) {
        Json answer{{"status", "ok"},
                    {"latest", std::move(latest)},
                    {"hotest", std::move(hotest)},
                    {"banners", std::move(banners)}};
        server_.answer("GET", firstScreenPath(gameCode), [this, answer](const FakeApplicationRequest& request) {
            if (auto why = refuseQueryOrBody(request)) return *why;
            return answer;
        });
    }
    // The videos a sort pages through (no code: every game).
    void setSortedVideos(const std::optional<std::string>& gameCode, const std::string& sort, Json videos) {
        const std::string path = morePath(gameCode);
        {
            std::lock_guard lock(mutex_);
            sorted_[{path, sort}] = std::move(videos);
        }
        server_.answer("GET", path,
                       [this, path](const FakeApplicationRequest& request) { return page(path, request); });
    }

    static std::string detailPath(const std::string& id) { return "/shortcut/videos/" + segment(id); }
    static std::string likePath(const std::string& id) { return "/likes/video/" + segment(id); }
    static std::string firstScreenPath(const std::optional<std::string>& gameCode) {
        return "/shortcut/videos/games/" + (gameCode ? segment(*gameCode) : std::string("discovery")) + "/";
    }
    static std::string morePath(const std::optional<std::string>& gameCode) {
        return gameCode ? "/videos/games/" + segment(*gameCode) + "/" : std::string("/videos/");
    }

    std::atomic<int> refused{0};

    // Requests of a method and path, in order.
    std::vector<FakeApplicationRequest> requestsTo(const std::string& method, const std::string& path) const {
        std::vector<FakeApplicationRequest> found;
        for (auto& request : server_.requests()) {
            if (request.method == method && request.path == path) found.push_back(request);
        }
        return found;
    }

    static std::string segment(const std::string& text) { return fakeRoutePathSegment(text); }

private:
    struct Video {
        Json object;
        bool liked = false;
        std::int64_t likeCount = 0;
    };

    Json invalid(const std::string& why) {
        ++refused;
        return Json{{"status", "invalid request"}, {"message", why}};
    }
    std::optional<Json> refuseQueryOrBody(const FakeApplicationRequest& request) {
        if (request.query && !request.query->empty()) return invalid("unexpected query " + *request.query);
        if (!request.bodyText.empty()) return invalid("a GET takes no body");
        return std::nullopt;
    }
    static std::optional<std::int64_t> wholeNumber(const std::optional<std::string>& text) {
        if (!text || text->empty() || text->size() > 9) return std::nullopt;
        for (const char c : *text) {
            if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
        }
        return std::stoll(*text);
    }
    Json page(const std::string& path, const FakeApplicationRequest& request) {
        for (const auto& [name, value] : request.queryItems()) {
            if (name != "sort" && name != "start" && name != "span") return invalid("unknown query item " + name);
        }
        const auto sort = request.queryItem("sort");
        const auto start = wholeNumber(request.queryItem("start"));
        const auto span = wholeNumber(request.queryItem("span"));
        if (!sort || (*sort != "new" && *sort != "hot")) return invalid("sort is not new or hot");
        if (!start || !span || *span < 1 || *span > 50) return invalid("start or span is not a whole number in range");
        std::lock_guard lock(mutex_);
        const auto found = sorted_.find({path, *sort});
        Json videos = Json::array();
        if (found != sorted_.end()) {
            const auto& all = found->second;
            for (std::int64_t i = *start; i < *start + *span && i < static_cast<std::int64_t>(all.size()); ++i)
                videos.push_back(all[static_cast<std::size_t>(i)]);
        }
        return Json{{"status", "ok"}, {"videos", videos}};
    }

    FakeApplicationServer& server_;
    mutable std::mutex mutex_;
    std::map<std::string, Video> videos_;
    std::optional<std::string> likeRefusal_;
    std::map<std::pair<std::string, std::string>, Json> sorted_;
};
