#pragma once
// The game ranking routes of the fake application server, strict the way the
// server is. One game with categories (each with a number of rows) and one
// filter, "server", with two choices ("s1" default, "s2").
//
// - GET "/rankings/games/<game>" (the first category) and
//   "/rankings/games/<game>/categories/<value>": the query may hold only
//   "start" and "span" (both or neither; "start" a whole number from 0,
//   "span" "10"), "role_id" (non-empty) and "server" (one of its choices),
//   each at most once; anything else is refused {"status": "bad parameters"}.
//   The answer carries the categories, "current_category", the filter (its
//   "current" the value asked for), the "css", the player's "myself" and the
//   rows from "start" ("span" rows, or the first 10 without paging). Row i
//   (from 0) of category c under server v has the order "i+1" and a first
//   line with the text "c/v/#i"; every third row has an "entry".
// - holdPages() / releasePages(): answers of requests with a "start" above 0
//   wait, unanswered, until released (the server's holdRoute); pages of the
//   first rows are never held.
// - breakPages(true): answers of requests with a "start" above 0 are "ok"
//   envelopes that are no ranking page ("current_category" not a text).
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FakeApplicationServer.h"

class FakeRankingRoutes {
public:
    struct Category {
        std::string value;
        std::string display;
        std::size_t rows = 0;
    };

    FakeRankingRoutes(FakeApplicationServer& server, std::string gameCode, std::vector<Category> categories)
        : server_(server), gameCode_(std::move(gameCode)), categories_(std::move(categories)) {
        server_.answer("GET", gamePath(), [this](const FakeApplicationRequest& r) {
            return page(r, categories_.empty() ? Category{} : categories_.front());
        });
        for (const auto& category : categories_) {
            server_.answer("GET", categoryPath(category.value),
                           [this, category](const FakeApplicationRequest& r) { return page(r, category); });
        }
    }

    std::string gamePath() const { return "/rankings/games/" + gameCode_; }
    std::string categoryPath(const std::string& value) const { return gamePath() + "/categories/" + value; }

    static Json css() {
        return Json{{"name", {{"text-size", "large"}, {"text-color", "accent"}}},
                    {"dim", {{"text-size", "tiny"}, {"text-color", "dim"}, {"margin_left", true}}}};
    }
    static std::string rowText(const std::string& category, const std::string& server, std::size_t i) {
        return category + "/" + server + "/#" + std::to_string(i);
    }

    void setMyself(Json myself) {
        std::lock_guard lock(mutex_);
        myself_ = std::move(myself);
    }
    void holdPages() {
        const auto laterPage = [](const FakeApplicationRequest& r) {
            const auto start = r.queryItem("start");
            return start && *start != "0";
        };
        server_.holdRoute("GET", gamePath(), laterPage);
        for (const auto& category : categories_) server_.holdRoute("GET", categoryPath(category.value), laterPage);
    }
    void releasePages() {
        server_.releaseRoute("GET", gamePath());
        for (const auto& category : categories_) server_.releaseRoute("GET", categoryPath(category.value));
    }
    void breakPages(bool broken) {
        std::lock_guard lock(mutex_);
        broken_ = broken;
    }
    // The ranking requests so far, in order, accepted or not.
    std::vector<FakeApplicationRequest> requests() const {
        std::vector<FakeApplicationRequest> found;
        for (const auto& request : server_.requests())
            if (request.path.rfind(gamePath(), 0) == 0) found.push_back(request);
        return found;
    }

private:
    static Json refuse(const std::string& message) { return Json{{"status", "bad parameters"}, {"message", message}}; }
    static bool wholeNumber(const std::string& text) {
        return !text.empty() && text.size() < 9 && text.find_first_not_of("0123456789") == std::string::npos;
    }

    Json page(const FakeApplicationRequest& request, const Category& category) {
        std::optional<std::string> start, span, roleId, server;
        for (const auto& [name, value] : request.queryItems()) {
            std::optional<std::string>* slot = name == "start"     ? &start
                                               : name == "span"    ? &span
                                               : name == "role_id" ? &roleId
                                               : name == "server"  ? &server
                                                                   : nullptr;
            if (!slot) return refuse("unknown parameter " + name);
            if (*slot) return refuse("repeated parameter " + name);
            *slot = value;
        }
        if (start.has_value() != span.has_value()) return refuse("start and span go together");
        if (start && (!wholeNumber(*start) || *span != "10")) return refuse("bad paging");
        if (roleId && roleId->empty()) return refuse("empty role_id");
        if (server && *server != "s1" && *server != "s2") return refuse("unknown server");
        const std::string chosen = server.value_or("s1");
        const std::size_t first = start ? std::stoul(*start) : 0;

        bool broken = false;
        Json myself;
        {
            std::lock_guard lock(mutex_);
            if (first > 0) broken = broken_;
            myself = myself_;
        }

        Json categories = Json::array();
        for (const auto& c : categories_) categories.push_back({{"display", c.display}, {"value", c.value}});
        Json board = Json::array();
        for (std::size_t i = first; i < category.rows && i < first + 10; ++i) {
            Json row{{"order", std::to_string(i + 1)},
                     {"icon", "http://127.0.0.1:1/icons/" + std::to_string(i) + ".png"},
                     {"attributes",
                      {{{{"text", rowText(category.value, chosen, i)}, {"class", "name"}}},
                       {{{"text", "Lv " + std::to_string(90 - i)}, {"class", "dim"}}}}},
                     {"rank_value", std::to_string(1000 - i)}};
            if (i % 3 == 0) row["entry"] = {{"type", "game"}, {"params", {{"game_id", "g" + std::to_string(i)}}}};
            board.push_back(row);
        }
        Json envelope{
            {"status", "ok"},
            {"categories", categories},
            {"current_category", category.value},
            {"params",
             {{{"name", "server"},
               {"style", "horizontal"},
               {"current", chosen},
               {"choices", {{{"display", "一区"}, {"value", "s1"}}, {{"display", "二区"}, {"value", "s2"}}}}}}},
            {"css", css()},
            {"board", board}};
        if (!myself.is_null()) envelope["myself"] = myself;
        if (broken) envelope["current_category"] = 7;
        return envelope;
    }

    FakeApplicationServer& server_;
    std::string gameCode_;
    std::vector<Category> categories_;
    mutable std::mutex mutex_;
    Json myself_;
    bool broken_ = false;
};
