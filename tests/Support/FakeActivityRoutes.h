#pragma once
// The application server's activity routes, strictly:
// - GET "/activities/" with exactly "start" and "span" (decimal numbers, span
//   1 to 50): {"activities": the slice [start, start + span) of the list set},
//   with the server's "Date" header when one is set.
// - POST "/activities/<id>/view" with exactly the JSON body {"from": <text>}
//   and no query: the visit is recorded; the answer carries "view_count" when
//   one is set for the activity.
// Anything else on these routes answers {"status": "invalid request",
// "message": why} and counts in `refused`. Ids go into paths as one segment,
// escaped on their own.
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

class FakeActivityRoutes {
public:
    static constexpr const char* kListPath = "/activities/";

    explicit FakeActivityRoutes(FakeApplicationServer& server) : server_(server) {}

    static std::string viewPath(const std::string& id) { return "/activities/" + fakeRoutePathSegment(id) + "/view"; }

    // An activity object as the server sends it; its entry opens an article
    // (the static files' article page).
    static Json activity(const std::string& id, const std::string& title, std::int64_t begin, std::int64_t end,
                         std::int64_t viewCount = 0) {
        return {{"_id", id},
                {"title", title},
                {"type", "activity"},
                {"banner_url", "http://127.0.0.1:9/activities/" + id + ".jpg"},
                {"icon_url", "http://127.0.0.1:9/activities/" + id + "-icon.jpg"},
                {"begin_time", begin},
                {"end_time", end},
                {"view_count", viewCount},
                {"entry",
                 {{"type", "article"},
                  {"params", {{"article_id", "article-" + id}}},
                  {"webview_uri", "html://html/ps/html/article_detail.html"},
                  {"title", title}}}};
    }

    // The list the pages slice, and the server's "Date" header (none: no header).
    void serveActivities(std::vector<Json> activities, std::optional<std::string> date = std::nullopt) {
        FakeApplicationServer::Headers headers;
        if (date) headers.emplace_back("Date", *date);
        server_.answer(
            "GET", kListPath,
            [this, activities = std::move(activities)](const FakeApplicationRequest& request) {
                if (!request.bodyText.empty()) return invalid("a GET takes no body");
                for (const auto& [name, value] : request.queryItems()) {
                    if (name != "start" && name != "span") return invalid("unknown query item " + name);
                }
                const auto start = wholeNumber(request.queryItem("start"));
                const auto span = wholeNumber(request.queryItem("span"));
                if (!start || !span || *span < 1 || *span > 50) return invalid("start or span out of range");
                Json page = Json::array();
                for (auto i = *start; i < *start + *span && i < static_cast<std::int64_t>(activities.size()); ++i)
                    page.push_back(activities[static_cast<std::size_t>(i)]);
                return Json{{"status", "ok"}, {"activities", page}};
            },
            std::move(headers));
    }

    // Accepts visits of the activity; the answer says this count (none: no count).
    void acceptVisits(const std::string& id, std::optional<std::int64_t> viewCount) {
        server_.answer("POST", viewPath(id), [this, id, viewCount](const FakeApplicationRequest& request) {
            if (request.query) return invalid("a visit takes no query");
            if (!request.body.is_object() || request.body.size() != 1 || !request.body.contains("from") ||
                !request.body["from"].is_string())
                return invalid("a visit's body is {\"from\": text}");
            {
                std::lock_guard lock(mutex_);
                visits_[id].push_back(request.body["from"].get<std::string>());
            }
            Json answer{{"status", "ok"}};
            if (viewCount) answer["view_count"] = *viewCount;
            return answer;
        });
    }

    // The origins of the visits recorded for the activity, in order.
    std::vector<std::string> visits(const std::string& id) const {
        std::lock_guard lock(mutex_);
        const auto found = visits_.find(id);
        return found == visits_.end() ? std::vector<std::string>() : found->second;
    }

    // (start, span) of every list page asked, in order.
    std::vector<std::pair<std::int64_t, std::int64_t>> pagesAsked() const {
        std::vector<std::pair<std::int64_t, std::int64_t>> pages;
        for (const auto& request : server_.requests()) {
            if (request.method != "GET" || request.path != kListPath) continue;
            const auto start = wholeNumber(request.queryItem("start"));
            const auto span = wholeNumber(request.queryItem("span"));
            if (start && span) pages.emplace_back(*start, *span);
        }
        return pages;
    }

    std::atomic<int> refused{0};

private:
    Json invalid(const std::string& why) {
        ++refused;
        return Json{{"status", "invalid request"}, {"message", why}};
    }
    static std::optional<std::int64_t> wholeNumber(const std::optional<std::string>& text) {
        if (!text || text->empty() || text->size() > 9 || text->find_first_not_of("0123456789") != std::string::npos)
            return std::nullopt;
        return std::stoll(*text);
    }

    FakeApplicationServer& server_;
    mutable std::mutex mutex_;
    std::map<std::string, std::vector<std::string>> visits_;
};
