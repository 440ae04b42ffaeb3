#pragma once
// The application server's lists of the mine tab, strict the way the server
// is. Both need a session user ("COINRAIL-USER-ID"), else
// {"status": "not logged in"}; "start" and "span" are required as decimal
// numbers, span 1 to 50, and no other query key is taken, else
// {"status": "invalid range", "message": why} (counted in `refused`).
//
//   GET "/gifts/mine/"          {"gifts": the slice [start, start + span)}
//   GET "/bookmarks/"           {"items": the slice [start, start + span)}
//   DELETE "/bookmarks/<type>/<target>" (segments escaped as the server
//       expects, no query, no body): removes the bookmark, or
//       {"status": "no such bookmark"} when it is not (or no longer) kept;
//       {"status": "busy"} while failNextDeletes() has failures left.
#include <atomic>
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FakeApplicationServer.h"
#include "FakeRoutePaths.h"

class FakeMySpaceListRoutes {
public:
    explicit FakeMySpaceListRoutes(FakeApplicationServer& server) : server_(server) {
        server_.answer("GET", "/gifts/mine/", [this](const FakeApplicationRequest& r) { return page(r, true); });
        server_.answer("GET", "/bookmarks/", [this](const FakeApplicationRequest& r) { return page(r, false); });
    }

    static std::string bookmarkPath(const std::string& type, const std::string& target) {
        return "/bookmarks/" + fakeRoutePathSegment(type) + "/" + fakeRoutePathSegment(target);
    }

    // A gift pack object as the server sends it.
    static Json gift(const std::string& id, const std::string& title, const std::string& key,
                     const std::string& image = "") {
        Json object{{"_id", id}, {"title", title}, {"act_key", key}, {"timestamp", 1700000000}};
        if (!image.empty()) object["image"] = image;
        return object;
    }
    // A bookmarked article as the bookmark list sends it (style "text").
    static Json bookmark(const std::string& target, const std::string& title, const std::string& type = "article") {
        return {{"style", "text"},
                {"type", type},
                {"title", title},
                {"view_count", 1},
                {"target", target},
                {"entry", {{"type", "article"}, {"params", {{"article_id", target}}}, {"title", title}}}};
    }

    void setGifts(std::vector<Json> gifts) {
        std::lock_guard lock(mutex_);
        gifts_ = std::move(gifts);
    }
    void setBookmarks(std::vector<Json> bookmarks) {
        std::vector<std::pair<std::string, std::string>> keys;
        {
            std::lock_guard lock(mutex_);
            bookmarks_ = std::move(bookmarks);
            for (const auto& item : bookmarks_) {
                if (item.contains("type") && item["type"].is_string() && item.contains("target") &&
                    item["target"].is_string())
                    keys.emplace_back(item["type"].get<std::string>(), item["target"].get<std::string>());
            }
        }
        for (const auto& [type, target] : keys) {
            server_.answer("DELETE", bookmarkPath(type, target),
                           [this, type = type, target = target](const FakeApplicationRequest& r) {
                               return remove(r, type, target);
                           });
        }
    }
    std::size_t bookmarkCount() const {
        std::lock_guard lock(mutex_);
        return bookmarks_.size();
    }
    void failNextDeletes(std::size_t count) {
        std::lock_guard lock(mutex_);
        deleteFailures_ = count;
    }

    std::atomic<int> refused{0};

private:
    Json refuse(const std::string& why) {
        ++refused;
        return {{"status", "invalid range"}, {"message", why}};
    }
    static bool hasSessionUser(const FakeApplicationRequest& request) {
        const auto user = request.header("COINRAIL-USER-ID");
        return user && !user->empty();
    }

    Json page(const FakeApplicationRequest& request, bool gifts) {
        if (!hasSessionUser(request)) return {{"status", "not logged in"}};
        for (const auto& [name, value] : request.queryItems()) {
            if (name != "start" && name != "span") return refuse("unknown query key " + name);
        }
        const auto start = request.queryItem("start");
        const auto span = request.queryItem("span");
        if (!fakeRouteIsPageNumber(start) || !fakeRouteIsPageNumber(span))
            return refuse("start and span are not numbers");
        const std::size_t from = std::stoul(*start);
        const std::size_t count = std::stoul(*span);
        if (count < 1 || count > 50) return refuse("span out of range");
        std::lock_guard lock(mutex_);
        const auto& items = gifts ? gifts_ : bookmarks_;
        Json slice = Json::array();
        for (std::size_t i = from; i < from + count && i < items.size(); ++i) slice.push_back(items[i]);
        return Json{{"status", "ok"}, {gifts ? "gifts" : "items", slice}};
    }

    Json remove(const FakeApplicationRequest& request, const std::string& type, const std::string& target) {
        if (!hasSessionUser(request)) return {{"status", "not logged in"}};
        if (request.query || !request.bodyText.empty()) return refuse("a delete takes no parameters");
        std::lock_guard lock(mutex_);
        if (deleteFailures_ > 0) {
            --deleteFailures_;
            return {{"status", "busy"}, {"message", "稍后再试"}};
        }
        for (auto it = bookmarks_.begin(); it != bookmarks_.end(); ++it) {
            if (it->value("type", "") == type && it->value("target", "") == target) {
                bookmarks_.erase(it);
                return {{"status", "ok"}};
            }
        }
        return {{"status", "no such bookmark"}};
    }

    FakeApplicationServer& server_;
    mutable std::mutex mutex_;
    std::vector<Json> gifts_;
    std::vector<Json> bookmarks_;
    std::size_t deleteFailures_ = 0;
};
