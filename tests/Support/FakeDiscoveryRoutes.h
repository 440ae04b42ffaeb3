#pragma once
// The discovery tab's routes of the fake application server, strict the way
// the server is.
//
// - GET "/shortcut/discovery/index": "start" and "span" are required, as
//   decimal numbers, span from 1 to 50, and no other query key is accepted;
//   otherwise {"status": "invalid range", "message": why} (counted in
//   `refused`). The page is the slice [start, start + span) of the feed's
//   articles under "articles"; the first page (start 0) also carries the
//   feed's "banners", "fields" and section objects (setFirstPage). With
//   ignoresStart every page is the slice [0, span), the way a server that
//   does not honour "start" answers.
// - GET "/discoveries/encounter" (no query): {"encounter": the object set
//   with setEncounter}, or no "encounter" when none is set.
// - GET "/flowers/rankings/types/flower/categories/<category>": "start" and
//   "span" required as above; {"board": the slice of the category's board}.
#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "FakeApplicationServer.h"
#include "FakeRoutePaths.h"

class FakeDiscoveryRoutes {
public:
    static constexpr const char* kFeedPath = "/shortcut/discovery/index";
    static constexpr const char* kEncounterPath = "/discoveries/encounter";
    static std::string boardPath(const std::string& category) {
        return "/flowers/rankings/types/flower/categories/" + category;
    }

    explicit FakeDiscoveryRoutes(FakeApplicationServer& server) : server_(server) {
        server_.answer("GET", kFeedPath, [this](const FakeApplicationRequest& r) { return feed(r); });
        server_.answer("GET", kEncounterPath, [this](const FakeApplicationRequest& r) { return encounter(r); });
    }

    // The first page's keys besides "articles" ("banners", "fields" and the
    // section objects).
    void setFirstPage(Json page) {
        std::lock_guard lock(mutex_);
        firstPage_ = std::move(page);
    }
    void setArticles(std::vector<Json> articles) {
        std::lock_guard lock(mutex_);
        articles_ = std::move(articles);
    }
    void setIgnoresStart(bool ignores) { ignoresStart_ = ignores; }
    // None: the answer carries no "encounter".
    void setEncounter(std::optional<Json> encounter) {
        std::lock_guard lock(mutex_);
        encounter_ = std::move(encounter);
    }
    void setBoard(const std::string& category, std::vector<Json> board) {
        {
            std::lock_guard lock(mutex_);
            boards_[category] = std::move(board);
        }
        server_.answer("GET", boardPath(category),
                       [this, category](const FakeApplicationRequest& r) { return boardPage(r, category); });
    }

    // A text article with its id and entry.
    static Json article(const std::string& id) {
        return {{"style", "text"},
                {"type", "article"},
                {"identifier", id},
                {"title", "文章 " + id},
                {"view_count", 1},
                {"entry", {{"type", "article"}, {"params", {{"article_id", id}}}, {"title", "文章 " + id}}}};
    }
    static std::vector<Json> articles(int from, int to) {
        std::vector<Json> list;
        for (int i = from; i < to; ++i) list.push_back(article("a" + std::to_string(i)));
        return list;
    }
    // A user record as the encounter answer lists them.
    static Json user(const std::string& id) {
        return {{"_id", id}, {"nickname", "玩家" + id}, {"avatar", "http://127.0.0.1:9/avatars/" + id + ".jpg"}};
    }
    // A flower board entry with its count.
    static Json boardEntry(const std::string& userId, std::int64_t count) {
        return {{"user", user(userId)}, {"count", count}, {"user_images_count", 0}, {"games", Json::array()}};
    }

    // (start, span) of every accepted feed page, in order.
    std::vector<std::pair<int, int>> pagesAsked() const { return rangesOf(kFeedPath); }
    std::vector<std::pair<int, int>> boardPagesAsked(const std::string& category) const {
        return rangesOf(boardPath(category));
    }
    std::size_t encounterRequests() const {
        std::size_t count = 0;
        for (const auto& request : server_.requests())
            count += request.method == "GET" && request.path == kEncounterPath;
        return count;
    }

    std::atomic<int> refused{0};

private:
    std::vector<std::pair<int, int>> rangesOf(const std::string& path) const {
        return fakeRoutePagesAsked(server_, path);
    }

    Json refuse(const std::string& why) {
        ++refused;
        return {{"status", "invalid range"}, {"message", why}};
    }

    // The checked range, or the refusal.
    std::optional<std::pair<int, int>> range(const FakeApplicationRequest& request, Json& refusal) {
        for (const auto& [name, value] : request.queryItems()) {
            if (name != "start" && name != "span") {
                refusal = refuse("unknown query key " + name);
                return std::nullopt;
            }
        }
        const auto start = request.queryItem("start");
        const auto span = request.queryItem("span");
        if (!fakeRouteIsPageNumber(start) || !fakeRouteIsPageNumber(span)) {
            refusal = refuse("start and span are not numbers");
            return std::nullopt;
        }
        const int count = std::stoi(*span);
        if (count < 1 || count > 50) {
            refusal = refuse("span out of range");
            return std::nullopt;
        }
        return std::make_pair(std::stoi(*start), count);
    }

    static Json slice(const std::vector<Json>& items, int from, int count) {
        Json page = Json::array();
        for (int i = from; i < from + count && i < static_cast<int>(items.size()); ++i) page.push_back(items[i]);
        return page;
    }

    Json feed(const FakeApplicationRequest& request) {
        Json refusal;
        const auto asked = range(request, refusal);
        if (!asked) return refusal;
        std::lock_guard lock(mutex_);
        Json envelope{{"status", "ok"}};
        if (asked->first == 0 && firstPage_.is_object()) envelope.update(firstPage_);
        envelope["articles"] = slice(articles_, ignoresStart_ ? 0 : asked->first, asked->second);
        return envelope;
    }

    Json encounter(const FakeApplicationRequest& request) {
        if (request.query && !request.query->empty()) return refuse("the encounter takes no query");
        std::lock_guard lock(mutex_);
        Json envelope{{"status", "ok"}};
        if (encounter_) envelope["encounter"] = *encounter_;
        return envelope;
    }

    Json boardPage(const FakeApplicationRequest& request, const std::string& category) {
        Json refusal;
        const auto asked = range(request, refusal);
        if (!asked) return refusal;
        std::lock_guard lock(mutex_);
        return {{"status", "ok"}, {"board", slice(boards_[category], asked->first, asked->second)}};
    }

    FakeApplicationServer& server_;
    std::mutex mutex_;
    Json firstPage_ = Json::object();
    std::vector<Json> articles_;
    std::atomic<bool> ignoresStart_{false};
    std::optional<Json> encounter_;
    std::map<std::string, std::vector<Json>> boards_;
};
