#pragma once
// The display-wall routes of the fake application server, strict the way the
// server is. Walls are set by id with their photos in both sorts.
//
// - GET "/shortcut/walls/<id>": the query holds exactly "span" and "sort"
//   ("new" or "hot"): {"status": "ok", "_id", "name", "desc", "end_time",
//   "icon", "rule_url", "game_id", "share_data", and the first "span" photos of
//   the asked sort under "new_images" or "hot_images" (the other sort is left
//   out)}. An unknown wall is not routed: 404.
// - GET "/walls/<id>/images/": exactly "sort", "start" and "span":
//   {"images": the slice of that sort}.
// - GET "/walls/<id>/images/<photo>": {"image": the photo}; unknown: 404.
// - DELETE "/walls/<id>/images/<photo>": needs a session user
//   ("COINRAIL-USER-ID") who sent the photo; it leaves both sorts.
// - PUT and DELETE "/likes/wall-image/<photo>": need a session user.
// - GET "/walls/images/mine/": exactly "sort" ("new"), "start" and "span";
//   needs a session user: {"images": the slice of the newest photos of every
//   wall (walls by id) the user sent, each with "wall" {"name", "end_time"}}.
// Anything else sent on these routes answers {"status": "invalid request"}
// and counts in `refused`. Failures and held answers per route go through the
// server (setFailure, holdRoute with the paths below).
#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FakeApplicationServer.h"
#include "FakeRoutePaths.h"

class FakeDisplayWallRoutes {
public:
    explicit FakeDisplayWallRoutes(FakeApplicationServer& server) : server_(server) {
        server_.answer("GET", minePath(), [this](const FakeApplicationRequest& r) { return mine(r); });
    }
    static std::string minePath() { return "/walls/images/mine/"; }

    // A wall ending at endTime (server seconds) with its photos by sort.
    void setWall(const std::string& id, std::int64_t endTime, Json newest, Json hottest, Json extra = Json::object()) {
        {
            std::lock_guard lock(mutex_);
            Wall& wall = walls_[id];
            wall.endTime = endTime;
            wall.sorts["new"] = std::move(newest);
            wall.sorts["hot"] = std::move(hottest);
            wall.extra = std::move(extra);
        }
        server_.answer("GET", wallPath(id), [this, id](const FakeApplicationRequest& r) { return wall(id, r); });
        server_.answer("GET", imagesPath(id), [this, id](const FakeApplicationRequest& r) { return page(id, r); });
        std::set<std::string> photos;
        {
            std::lock_guard lock(mutex_);
            for (const auto& [sort, list] : walls_[id].sorts)
                for (const auto& photo : list) photos.insert(photo.value("_id", ""));
        }
        for (const auto& photo : photos) {
            server_.answer("GET", imagePath(id, photo),
                           [this, id, photo](const FakeApplicationRequest& r) { return image(id, photo, r); });
            server_.answer("DELETE", imagePath(id, photo),
                           [this, id, photo](const FakeApplicationRequest& r) { return remove(id, photo, r); });
            for (const char* method : {"PUT", "DELETE"}) {
                server_.answer(method, likePath(photo), [this](const FakeApplicationRequest& r) { return like(r); });
            }
        }
    }

    // A photo of the form walls send: id, sender, likes, description.
    static Json photo(const std::string& id, const std::string& wallId, const std::string& userId, std::int64_t likes,
                      const std::string& desc = "") {
        Json photo = {{"_id", id},
                      {"url", "http://127.0.0.1:1/walls/" + id + ".jpg"},
                      {"like_count", likes},
                      {"comment_count", 0},
                      {"have_liked", false},
                      {"time", 1500000000},
                      {"wall_id", wallId},
                      {"user", Json{{"_id", userId}, {"nickname", "user " + userId}}},
                      {"share_data", Json{{"title", "photo " + id}, {"url", "http://127.0.0.1:1/s/" + id}}}};
        if (!desc.empty()) photo["desc"] = desc;
        return photo;
    }
    static Json photos(const std::string& prefix, const std::string& wallId, int count, std::int64_t firstLikes = 0) {
        Json list = Json::array();
        for (int i = 1; i <= count; ++i)
            list.push_back(photo(prefix + std::to_string(i), wallId, "sender", firstLikes + count - i));
        return list;
    }

    static std::string wallPath(const std::string& id) { return "/shortcut/walls/" + fakeRoutePathSegment(id); }
    static std::string imagesPath(const std::string& id) { return "/walls/" + fakeRoutePathSegment(id) + "/images/"; }
    static std::string imagePath(const std::string& wall, const std::string& photo) {
        return imagesPath(wall) + fakeRoutePathSegment(photo);
    }
    static std::string likePath(const std::string& photo) { return "/likes/wall-image/" + fakeRoutePathSegment(photo); }

    std::vector<FakeApplicationRequest> requests(const std::string& method, const std::string& path) const {
        std::vector<FakeApplicationRequest> found;
        for (const auto& request : server_.requests())
            if (request.method == method && request.path == path) found.push_back(request);
        return found;
    }

    std::atomic<int> refused{0};

private:
    struct Wall {
        std::int64_t endTime = 0;
        std::map<std::string, Json> sorts;
        Json extra;
    };
    Json invalid(const std::string& why) {
        ++refused;
        return Json{{"status", "invalid request"}, {"message", why}};
    }
    static bool onlyItems(const FakeApplicationRequest& r, const std::set<std::string>& names) {
        std::set<std::string> seen;
        for (const auto& [name, value] : r.queryItems()) {
            if (!names.count(name) || !seen.insert(name).second) return false;
        }
        return seen.size() == names.size();
    }
    static bool number(const std::optional<std::string>& text) {
        return text && !text->empty() &&
               std::all_of(text->begin(), text->end(), [](char c) { return c >= '0' && c <= '9'; });
    }
    Json wall(const std::string& id, const FakeApplicationRequest& r) {
        if (!onlyItems(r, {"span", "sort"})) return invalid("wall: span and sort only");
        const auto sort = r.queryItem("sort");
        if (sort != "new" && sort != "hot") return invalid("bad sort");
        if (!number(r.queryItem("span"))) return invalid("bad span");
        const auto span = std::stoul(*r.queryItem("span"));
        std::lock_guard lock(mutex_);
        const Wall& wall = walls_[id];
        Json answer = {{"status", "ok"},
                       {"_id", id},
                       {"name", "wall " + id},
                       {"desc", "photos of " + id},
                       {"end_time", wall.endTime},
                       {"icon", "http://127.0.0.1:1/walls/" + id + "/poster.jpg"},
                       {"game_id", "g-" + id},
                       {"share_data", Json{{"title", "wall " + id}, {"url", "http://127.0.0.1:1/w/" + id}}}};
        for (const auto& [key, value] : wall.extra.items()) answer[key] = value;
        Json list = Json::array();
        for (const auto& photo : wall.sorts.at(*sort)) {
            if (list.size() >= span) break;
            list.push_back(photo);
        }
        answer[*sort == "new" ? "new_images" : "hot_images"] = list;
        return answer;
    }
    Json page(const std::string& id, const FakeApplicationRequest& r) {
        if (!onlyItems(r, {"sort", "start", "span"})) return invalid("page: sort, start and span only");
        const auto sort = r.queryItem("sort");
        if ((sort != "new" && sort != "hot") || !number(r.queryItem("start")) || !number(r.queryItem("span")))
            return invalid("bad page");
        const auto start = std::stoul(*r.queryItem("start"));
        const auto span = std::stoul(*r.queryItem("span"));
        std::lock_guard lock(mutex_);
        const Json& all = walls_[id].sorts.at(*sort);
        Json images = Json::array();
        for (std::size_t i = start; i < all.size() && i < start + span; ++i) images.push_back(all[i]);
        return Json{{"status", "ok"}, {"images", images}};
    }
    Json mine(const FakeApplicationRequest& r) {
        const auto user = r.header("COINRAIL-USER-ID");
        if (!user || user->empty()) return Json{{"status", "not logged in"}};
        if (!onlyItems(r, {"sort", "start", "span"})) return invalid("mine: sort, start and span only");
        if (r.queryItem("sort") != "new" || !number(r.queryItem("start")) || !number(r.queryItem("span")))
            return invalid("bad mine page");
        const auto start = std::stoul(*r.queryItem("start"));
        const auto span = std::stoul(*r.queryItem("span"));
        std::lock_guard lock(mutex_);
        Json all = Json::array();
        for (const auto& [id, wall] : walls_) {
            for (const auto& item : wall.sorts.at("new")) {
                if (item["user"].value("_id", "") != *user) continue;
                Json photo = item;
                photo["wall"] = Json{{"name", "wall " + id}, {"end_time", wall.endTime}};
                all.push_back(photo);
            }
        }
        Json images = Json::array();
        for (std::size_t i = start; i < all.size() && i < start + span; ++i) images.push_back(all[i]);
        return Json{{"status", "ok"}, {"images", images}};
    }
    Json image(const std::string& id, const std::string& photo, const FakeApplicationRequest& r) {
        if (r.query) return invalid("image: no query");
        std::lock_guard lock(mutex_);
        for (const auto& [sort, list] : walls_[id].sorts)
            for (const auto& item : list)
                if (item.value("_id", "") == photo) return Json{{"status", "ok"}, {"image", item}};
        return Json{{"status", "not found"}};
    }
    Json remove(const std::string& id, const std::string& photo, const FakeApplicationRequest& r) {
        const auto user = r.header("COINRAIL-USER-ID");
        if (!user || user->empty()) return Json{{"status", "not logged in"}};
        if (r.query || !r.bodyText.empty()) return invalid("delete: no query, no body");
        std::lock_guard lock(mutex_);
        bool found = false;
        for (auto& [sort, list] : walls_[id].sorts) {
            for (auto it = list.begin(); it != list.end(); ++it) {
                if (it->value("_id", "") != photo) continue;
                if ((*it)["user"].value("_id", "") != *user) return Json{{"status", "not yours"}};
                list.erase(it);
                found = true;
                break;
            }
        }
        return found ? Json{{"status", "ok"}} : Json{{"status", "not found"}};
    }
    Json like(const FakeApplicationRequest& r) {
        const auto user = r.header("COINRAIL-USER-ID");
        if (!user || user->empty()) return Json{{"status", "not logged in"}};
        return Json{{"status", "ok"}};
    }

    FakeApplicationServer& server_;
    mutable std::mutex mutex_;
    std::map<std::string, Wall> walls_;
};
