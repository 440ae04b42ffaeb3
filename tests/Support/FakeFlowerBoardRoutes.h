#pragma once
// The flower board and flower account routes of the fake application server,
// strict the way the server is. The caller is the session user of the request
// ("COINRAIL-USER-ID", sent while somebody is logged in).
//
// - GET "/flowers/rankings/types/flower/categories/<board>" with "start" and
//   "span" (whole numbers, span 1 … 20) and, optionally, the filters the
//   server describes (setFilter): {"categories", "current_category": <board>,
//   "params": the filters with "current" set to the request's value (else the
//   filter's default), "board": the slice of the board's entries (each
//   {"user": {"_id", "nickname"}, "count"}), "received": the caller's
//   standing}. An unknown board {"status": "no board"}; missing or bad
//   paging, an unknown parameter or a value the filter does not offer
//   {"status": "bad parameters"}.
// - GET "/flowers/received/types/flower/ranking" and ".../records" with
//   "start" and "span": {"ranking" | "records": the slice, "total": the
//   received total, and for records "version"}; without a session user
//   {"status": "not logged in"}.
// - GET "/flowers/received/types/flower/records/unread/count" with an optional
//   "params" (a version): {"count": records newer than that version}.
// - GET "/flowers/mine/types/flower/recent-records" (no parameters):
//   {"records": the list}.
// Failures and held answers per route go through the server's setFailure and
// holdRoute; the paths are the static helpers below.
#include <algorithm>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FakeApplicationServer.h"

class FakeFlowerBoardRoutes {
public:
    static std::string boardPath(const std::string& board) {
        return "/flowers/rankings/types/flower/categories/" + board;
    }
    static constexpr const char* kReceivedRankingPath = "/flowers/received/types/flower/ranking";
    static constexpr const char* kReceivedRecordsPath = "/flowers/received/types/flower/records";
    static constexpr const char* kUnreadCountPath = "/flowers/received/types/flower/records/unread/count";
    static constexpr const char* kRewardedPath = "/flowers/mine/types/flower/recent-records";

    explicit FakeFlowerBoardRoutes(FakeApplicationServer& server) : server_(server) {
        server_.answer("GET", kReceivedRankingPath,
                       [this](const FakeApplicationRequest& r) { return receivedPage(r, "ranking"); });
        server_.answer("GET", kReceivedRecordsPath,
                       [this](const FakeApplicationRequest& r) { return receivedPage(r, "records"); });
        server_.answer("GET", kUnreadCountPath, [this](const FakeApplicationRequest& r) { return unread(r); });
        server_.answer("GET", kRewardedPath, [this](const FakeApplicationRequest& r) { return rewarded(r); });
    }

    // A board of entries ({"user": ..., "count": ...}), highest count first.
    void setBoard(const std::string& board, Json entries) {
        {
            std::lock_guard lock(mutex_);
            boards_[board] = std::move(entries);
        }
        server_.answer("GET", boardPath(board),
                       [this, board](const FakeApplicationRequest& r) { return boardPage(r, board); });
    }
    // An entry of a board.
    static Json entry(const std::string& userId, std::int64_t count) {
        return Json{{"user", {{"_id", userId}, {"nickname", "玩家" + userId}}}, {"count", count}};
    }
    // The boards the answers offer ({"value", "display"} each).
    void setCategories(Json categories) {
        std::lock_guard lock(mutex_);
        categories_ = std::move(categories);
    }
    // A filter the answers describe: its values and the one in force when a
    // request names none.
    void setFilter(const std::string& name, std::vector<std::string> values, const std::string& defaultValue) {
        std::lock_guard lock(mutex_);
        filters_[name] = Filter{std::move(values), defaultValue};
    }
    void setStanding(const std::string& userId, std::int64_t total, std::int64_t place) {
        std::lock_guard lock(mutex_);
        standings_[userId] = {total, place};
    }

    // total: the "total" of the answers (any JSON number).
    void setReceivedRanking(Json ranking, Json total) {
        std::lock_guard lock(mutex_);
        receivedRanking_ = std::move(ranking);
        receivedTotal_ = std::move(total);
    }
    // Records newest first; version names the newest.
    void setReceivedRecords(Json records, std::string version) {
        std::lock_guard lock(mutex_);
        receivedRecords_ = std::move(records);
        version_ = std::move(version);
    }
    // What the unread count answers for a version (none: no version sent).
    void setUnread(const std::optional<std::string>& since, Json count) {
        std::lock_guard lock(mutex_);
        unread_[since.value_or("")] = std::move(count);
    }
    void setRewardedRecords(Json records) {
        std::lock_guard lock(mutex_);
        rewardedRecords_ = std::move(records);
    }

    // Requests of one path (any method), accepted or not, in order.
    std::vector<FakeApplicationRequest> requestsTo(const std::string& path) const {
        std::vector<FakeApplicationRequest> found;
        for (const auto& request : server_.requests())
            if (request.path == path) found.push_back(request);
        return found;
    }
    std::size_t count(const std::string& path) const { return requestsTo(path).size(); }

private:
    struct Filter {
        std::vector<std::string> values;
        std::string defaultValue;
    };
    struct Standing {
        std::int64_t total = 0;
        std::int64_t place = 0;
    };

    static Json refuse(const std::string& status) { return Json{{"status", status}}; }
    // start and span as whole numbers, span 1 … 20.
    static bool paging(const FakeApplicationRequest& request, std::size_t& start, std::size_t& span) {
        auto startText = request.queryItem("start");
        auto spanText = request.queryItem("span");
        if (!startText || !spanText || startText->empty() || spanText->empty()) return false;
        for (char c : *startText + *spanText)
            if (c < '0' || c > '9') return false;
        start = std::stoul(*startText);
        span = std::stoul(*spanText);
        return span >= 1 && span <= 20;
    }
    static Json slice(const Json& list, std::size_t start, std::size_t span) {
        Json page = Json::array();
        for (std::size_t i = start; i < list.size() && i < start + span; ++i) page.push_back(list[i]);
        return page;
    }
    static std::optional<std::string> caller(const FakeApplicationRequest& request) {
        auto id = request.header("COINRAIL-USER-ID");
        if (!id || id->empty()) return std::nullopt;
        return id;
    }

    Json boardPage(const FakeApplicationRequest& request, const std::string& board) {
        std::size_t start = 0, span = 0;
        if (!paging(request, start, span)) return refuse("bad parameters");
        std::lock_guard lock(mutex_);
        std::map<std::string, std::string> chosen;
        for (const auto& [name, value] : request.queryItems()) {
            if (name == "start" || name == "span") continue;
            auto filter = filters_.find(name);
            if (filter == filters_.end()) return refuse("bad parameters");
            const auto& values = filter->second.values;
            if (std::find(values.begin(), values.end(), value) == values.end()) return refuse("bad parameters");
            chosen[name] = value;
        }
        auto found = boards_.find(board);
        if (found == boards_.end()) return refuse("no board");
        Json params = Json::array();
        for (const auto& [name, filter] : filters_) {
            Json choices = Json::array();
            for (const auto& value : filter.values) choices.push_back({{"value", value}, {"display", value}});
            auto picked = chosen.find(name);
            params.push_back({{"name", name},
                              {"style", "horizontal"},
                              {"current", picked == chosen.end() ? filter.defaultValue : picked->second},
                              {"choices", choices}});
        }
        Json answer{{"status", "ok"},
                    {"categories", categories_},
                    {"current_category", board},
                    {"params", params},
                    {"board", slice(found->second, start, span)}};
        if (auto user = caller(request)) {
            auto standing = standings_.find(*user);
            if (standing != standings_.end())
                answer["received"] = {{"total", standing->second.total}, {"place", standing->second.place}};
        }
        return answer;
    }

    Json receivedPage(const FakeApplicationRequest& request, const std::string& key) {
        std::size_t start = 0, span = 0;
        if (!paging(request, start, span) || request.queryItems().size() != 2) return refuse("bad parameters");
        if (!caller(request)) return refuse("not logged in");
        std::lock_guard lock(mutex_);
        const Json& list = key == "ranking" ? receivedRanking_ : receivedRecords_;
        Json answer{{"status", "ok"}, {key, slice(list, start, span)}, {"total", receivedTotal_}};
        if (key == "records") answer["version"] = version_;
        return answer;
    }

    Json unread(const FakeApplicationRequest& request) {
        if (!caller(request)) return refuse("not logged in");
        const auto items = request.queryItems();
        for (const auto& [name, value] : items)
            if (name != "params") return refuse("bad parameters");
        std::lock_guard lock(mutex_);
        const std::string since = request.queryItem("params").value_or("");
        auto found = unread_.find(since);
        return Json{{"status", "ok"}, {"count", found == unread_.end() ? Json(0) : found->second}};
    }

    Json rewarded(const FakeApplicationRequest& request) {
        if (request.query && !request.query->empty()) return refuse("bad parameters");
        if (!caller(request)) return refuse("not logged in");
        std::lock_guard lock(mutex_);
        return Json{{"status", "ok"}, {"records", rewardedRecords_}};
    }

    FakeApplicationServer& server_;
    mutable std::mutex mutex_;
    std::map<std::string, Json> boards_;
    Json categories_ = Json::array();
    std::map<std::string, Filter> filters_;
    std::map<std::string, Standing> standings_;
    Json receivedRanking_ = Json::array();
    Json receivedTotal_ = 0;
    Json receivedRecords_ = Json::array();
    std::string version_;
    std::map<std::string, Json> unread_;
    Json rewardedRecords_ = Json::array();
};
