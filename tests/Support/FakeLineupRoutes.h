#pragma once
// The application server's line-up routes, strictly:
// - GET "/lineups/<code>/recommend/", "/lineups/<code>/players/hotest/",
//   "/lineups/<code>/players/newest/", "/lineups/<code>/mine/" with exactly
//   "start" and "span" (whole numbers, span 1 to 50): {"lineups": the slice}.
// - GET "/lineups/<code>/<id>": the line-up object itself as the envelope
//   (with "status": "ok") for a line-up added with addLineup; any other id is
//   not routed (404 "no route").
// - POST "/lineups/<code>/" (after acceptPublishing) with exactly "title",
//   "desc" (texts) and "lineup" (an array of {"id": text, "pos": number}):
//   recorded in `published`; answers ok unless refusePublishing holds.
// - DELETE "/lineups/<code>/<id>": recorded; answers ok unless refuseDeleting.
// - GET "/lineups/<code>/search/" with one or more "hero_id" (whole numbers),
//   a non-empty "keyword", "start" and "span" and nothing else: {"lineups":
//   the slice of the searchable line-ups with a slot whose "id" is one of the
//   asked generals}; refuseSearchingWith answers {"status": it} instead.
// - PUT and DELETE "/likes/lineup/<id>" like and unlike an added line-up;
//   while refuseLikesWith holds a status the answer is {"status": it}.
// While holdPages / holdPublishing hold, the answers of the lists / of
// publishing wait (at most 20 s of real time) until released.
// Anything else sent on these routes answers {"status": "invalid request"}
// and counts in `refused`. Ids and codes are one escaped path segment each.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FakeApplicationServer.h"
#include "FakeRoutePaths.h"

class FakeLineupRoutes {
public:
    explicit FakeLineupRoutes(FakeApplicationServer& server) : server_(server) {}

    // kind: "recommend", "players/hotest", "players/newest" or "mine".
    void setList(const std::string& code, const std::string& kind, Json lineups) {
        const std::string path = listPath(code, kind);
        {
            std::lock_guard lock(mutex_);
            lists_[path] = std::move(lineups);
        }
        server_.answer("GET", path,
                       [this, path](const FakeApplicationRequest& request) { return page(path, request); });
    }
    // A line-up with its detail route and its like routes.
    void addLineup(const std::string& code, const Json& lineup) {
        const std::string id = lineup.at("_id").get<std::string>();
        {
            std::lock_guard lock(mutex_);
            lineups_[id] = lineup;
        }
        server_.answer("GET", detailPath(code, id), [this, id](const FakeApplicationRequest& request) {
            if (request.query || !request.bodyText.empty()) return invalid("the detail takes no query or body");
            std::lock_guard lock(mutex_);
            Json envelope = lineups_.at(id);
            envelope["status"] = "ok";
            return envelope;
        });
        for (const char* method : {"PUT", "DELETE"}) {
            const bool liking = std::string(method) == "PUT";
            server_.answer(method, likePath(id), [this, id, liking](const FakeApplicationRequest& request) {
                if (request.query) return invalid("a like takes no query");
                std::lock_guard lock(mutex_);
                if (likeRefusal_) return Json{{"status", *likeRefusal_}, {"message", "点赞失败"}};
                auto& lineup = lineups_.at(id);
                const bool liked = lineup.value("have_liked", false);
                if (liked == liking) return Json{{"status", liking ? "already liked" : "not liked"}};
                lineup["have_liked"] = liking;
                lineup["like_count"] = lineup.value("like_count", 0) + (liking ? 1 : -1);
                ++likeRequests;
                return Json{{"status", "ok"}};
            });
        }
        server_.answer("DELETE", detailPath(code, id), [this, id](const FakeApplicationRequest& request) {
            if (request.query) return invalid("a delete takes no query");
            std::lock_guard lock(mutex_);
            deleted_.push_back(id);
            if (refuseDeleting_) return Json{{"status", "not allowed"}, {"message", "不能删除"}};
            return Json{{"status", "ok"}};
        });
    }
    // The line-ups the search route looks through, in its answer's order.
    void setSearchable(const std::string& code, Json lineups) {
        const std::string path = searchPath(code);
        {
            std::lock_guard lock(mutex_);
            searchable_[path] = std::move(lineups);
        }
        server_.answer("GET", path,
                       [this, path](const FakeApplicationRequest& request) { return search(path, request); });
    }
    void refuseSearchingWith(std::optional<std::string> message) {
        std::lock_guard lock(mutex_);
        searchRefusal_ = std::move(message);
    }
    // The requests the search route received, in order.
    std::vector<FakeApplicationRequest> searchesAsked(const std::string& code) const {
        std::vector<FakeApplicationRequest> asked;
        for (const auto& request : server_.requests())
            if (request.method == "GET" && request.path == searchPath(code)) asked.push_back(request);
        return asked;
    }
    // code: "g3" (KDLW) or "g10" (PRXE).
    void acceptPublishing(const std::string& code = "g3") {
        server_.answer("POST", "/lineups/" + fakeRoutePathSegment(code) + "/",
                       [this](const FakeApplicationRequest& request) {
                           waitWhileHeld(publishingHeld_);
                           const Json& body = request.body;
                           if (!body.is_object() || body.size() != 3 || !body.contains("title") ||
                               !body["title"].is_string() || !body.contains("desc") || !body["desc"].is_string() ||
                               !body.contains("lineup") || !body["lineup"].is_array())
                               return invalid("a line-up needs a title, a description and slots");
                           for (const Json& slot : body["lineup"]) {
                               if (!slot.is_object() || !slot.contains("id") || !slot["id"].is_string() ||
                                   !slot.contains("pos") || !slot["pos"].is_number_integer())
                                   return invalid("a slot is {\"id\": text, \"pos\": number}");
                           }
                           std::lock_guard lock(mutex_);
                           published_.push_back(body);
                           if (refusePublishing_) return Json{{"status", "too many"}, {"message", "发布失败"}};
                           return Json{{"status", "ok"}};
                       });
    }
    void holdPages(bool hold) { setHeld(pagesHeld_, hold); }
    void holdPublishing(bool hold) { setHeld(publishingHeld_, hold); }
    void refuseLikesWith(std::optional<std::string> status) {
        std::lock_guard lock(mutex_);
        likeRefusal_ = std::move(status);
    }
    void refusePublishing(bool refuse) {
        std::lock_guard lock(mutex_);
        refusePublishing_ = refuse;
    }
    void refuseDeleting(bool refuse) {
        std::lock_guard lock(mutex_);
        refuseDeleting_ = refuse;
    }
    std::vector<Json> published() const {
        std::lock_guard lock(mutex_);
        return published_;
    }
    std::vector<std::string> deleted() const {
        std::lock_guard lock(mutex_);
        return deleted_;
    }
    bool liked(const std::string& id) const {
        std::lock_guard lock(mutex_);
        return lineups_.at(id).value("have_liked", false);
    }
    // The "start" values asked of a list path, in order.
    std::vector<std::string> startsAskedOf(const std::string& path) const {
        std::vector<std::string> starts;
        for (const auto& request : server_.requests())
            if (request.method == "GET" && request.path == path)
                starts.push_back(request.queryItem("start").value_or("?"));
        return starts;
    }

    static std::string listPath(const std::string& code, const std::string& kind) {
        return "/lineups/" + fakeRoutePathSegment(code) + "/" + kind + "/";
    }
    static std::string detailPath(const std::string& code, const std::string& id) {
        return "/lineups/" + fakeRoutePathSegment(code) + "/" + fakeRoutePathSegment(id);
    }
    static std::string searchPath(const std::string& code) {
        return "/lineups/" + fakeRoutePathSegment(code) + "/search/";
    }
    static std::string likePath(const std::string& id) { return "/likes/lineup/" + fakeRoutePathSegment(id); }

    std::atomic<int> refused{0};
    std::atomic<int> likeRequests{0};

private:
    Json invalid(const std::string& why) {
        ++refused;
        return Json{{"status", "invalid request"}, {"message", why}};
    }
    void setHeld(bool& flag, bool hold) {
        {
            std::lock_guard lock(mutex_);
            flag = hold;
        }
        heldChanged_.notify_all();
    }
    void waitWhileHeld(const bool& flag) {
        std::unique_lock lock(mutex_);
        heldChanged_.wait_for(lock, std::chrono::seconds(20), [&flag] { return !flag; });
    }
    Json page(const std::string& path, const FakeApplicationRequest& request) {
        waitWhileHeld(pagesHeld_);
        for (const auto& [name, value] : request.queryItems())
            if (name != "start" && name != "span") return invalid("unknown query item " + name);
        const auto start = request.queryItem("start");
        const auto span = request.queryItem("span");
        if (!fakeRouteIsPageNumber(start) || !fakeRouteIsPageNumber(span)) return invalid("start or span missing");
        const long first = std::stol(*start);
        const long count = std::stol(*span);
        if (count < 1 || count > 50) return invalid("span out of range");
        std::lock_guard lock(mutex_);
        Json slice = Json::array();
        const Json& all = lists_.at(path);
        for (long i = first; i < first + count && i < static_cast<long>(all.size()); ++i)
            slice.push_back(all[static_cast<std::size_t>(i)]);
        return Json{{"status", "ok"}, {"lineups", slice}};
    }

    Json search(const std::string& path, const FakeApplicationRequest& request) {
        std::vector<std::string> heroIds;
        for (const auto& [name, value] : request.queryItems()) {
            if (name == "hero_id") {
                if (!fakeRouteIsPageNumber(value)) return invalid("hero_id is no whole number");
                heroIds.push_back(value);
            } else if (name != "keyword" && name != "start" && name != "span") {
                return invalid("unknown query item " + name);
            }
        }
        const auto keyword = request.queryItem("keyword");
        const auto start = request.queryItem("start");
        const auto span = request.queryItem("span");
        if (heroIds.empty()) return invalid("no hero_id");
        if (!keyword || keyword->empty()) return invalid("no keyword");
        if (!fakeRouteIsPageNumber(start) || !fakeRouteIsPageNumber(span)) return invalid("start or span missing");
        const long first = std::stol(*start);
        const long count = std::stol(*span);
        if (count < 1 || count > 50) return invalid("span out of range");
        std::lock_guard lock(mutex_);
        if (searchRefusal_) return Json{{"status", "search failed"}, {"message", *searchRefusal_}};
        Json found = Json::array();
        for (const auto& lineup : searchable_.at(path)) {
            bool holds = false;
            for (const auto& slot : lineup.value("lineup", Json::array())) {
                const Json id = slot.is_object() ? slot.value("id", Json()) : Json();
                const std::string text = id.is_string()           ? id.get<std::string>()
                                         : id.is_number_integer() ? id.dump()
                                                                  : "";
                for (const auto& heroId : heroIds) holds = holds || text == heroId;
            }
            if (holds) found.push_back(lineup);
        }
        Json slice = Json::array();
        for (long i = first; i < first + count && i < static_cast<long>(found.size()); ++i)
            slice.push_back(found[static_cast<std::size_t>(i)]);
        return Json{{"status", "ok"}, {"lineups", slice}};
    }

    FakeApplicationServer& server_;
    mutable std::mutex mutex_;
    std::map<std::string, Json> searchable_;
    std::optional<std::string> searchRefusal_;
    std::map<std::string, Json> lists_;
    std::map<std::string, Json> lineups_;
    std::vector<Json> published_;
    std::vector<std::string> deleted_;
    std::optional<std::string> likeRefusal_;
    bool refusePublishing_ = false;
    bool pagesHeld_ = false;
    bool publishingHeld_ = false;
    std::condition_variable heldChanged_;
    bool refuseDeleting_ = false;
};
