#pragma once
// The friend-finding routes of the fake application server, strict the way
// the server is.
//
// - GET "/encounters/": the query may carry "user_id", "game_code" and
//   "from", each at most once and never empty; any other key, or a body, is
//   refused ({"status": "invalid encounter request", "message": why}, counted
//   in `refused`). The answer is {"status": "ok", "cards": the cards set}.
// - POST "/encounters/<user id>/like" and ".../dislike" for the users of the
//   cards set: the body must be a JSON object whose only key is "card_type"
//   (a non-empty text), or empty; no query. Refused otherwise.
#include <atomic>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "FakeApplicationServer.h"
#include "FakeRoutePaths.h"

class FakeEncounterRoutes {
public:
    static constexpr const char* kCardsPath = "/encounters/";
    static std::string likePath(const std::string& userId) {
        return "/encounters/" + fakeRoutePathSegment(userId) + "/like";
    }
    static std::string dislikePath(const std::string& userId) {
        return "/encounters/" + fakeRoutePathSegment(userId) + "/dislike";
    }

    explicit FakeEncounterRoutes(FakeApplicationServer& server) : server_(server) {
        server_.answer("GET", kCardsPath, [this](const FakeApplicationRequest& r) { return cards(r); });
    }

    // The cards of the answer; their users' like and dislike routes open.
    void setCards(Json cards) {
        {
            std::lock_guard lock(mutex_);
            cards_ = cards;
        }
        if (!cards.is_array()) return;
        for (const auto& card : cards) {
            if (!card.is_object() || !card.contains("user") || !card["user"].contains("_id")) continue;
            const std::string id = card["user"]["_id"].get<std::string>();
            for (const auto& path : {likePath(id), dislikePath(id)})
                server_.answer("POST", path, [this](const FakeApplicationRequest& r) { return mark(r); });
        }
    }

    // A card of a type for a user; the type's data is left to the caller.
    static Json card(const std::string& userId, const std::string& type, bool likedMe = false) {
        return {{"user", {{"_id", userId}, {"nickname", "玩家" + userId}, {"gender", "female"}}},
                {"liked_me", likedMe},
                {"type", type},
                {"user_images_count", 3}};
    }
    static Json cards(int from, int to, const std::string& type = "empty") {
        Json list = Json::array();
        for (int i = from; i < to; ++i) list.push_back(card("u" + std::to_string(i), type));
        return list;
    }

    // The query items of every GET of the cards, in order.
    std::vector<std::vector<std::pair<std::string, std::string>>> cardQueries() const {
        std::vector<std::vector<std::pair<std::string, std::string>>> queries;
        for (const auto& request : server_.requests())
            if (request.method == "GET" && request.path == kCardsPath) queries.push_back(request.queryItems());
        return queries;
    }
    // (path, card type) of every accepted like and dislike, in order.
    std::vector<std::pair<std::string, std::string>> marks() const {
        std::vector<std::pair<std::string, std::string>> list;
        for (const auto& request : server_.requests()) {
            if (request.method != "POST" || request.path.rfind("/encounters/", 0) != 0) continue;
            list.emplace_back(request.path, request.body.is_object() ? request.body.value("card_type", "") : "");
        }
        return list;
    }

    std::atomic<int> refused{0};

private:
    Json refuse(const std::string& why) {
        ++refused;
        return {{"status", "invalid encounter request"}, {"message", why}};
    }

    Json cards(const FakeApplicationRequest& request) {
        if (!request.bodyText.empty()) return refuse("the cards take no body");
        std::vector<std::string> seen;
        for (const auto& [name, value] : request.queryItems()) {
            if (name != "user_id" && name != "game_code" && name != "from") return refuse("unknown query key " + name);
            if (value.empty()) return refuse(name + " is sent empty");
            for (const auto& before : seen)
                if (before == name) return refuse(name + " is sent twice");
            seen.push_back(name);
        }
        std::lock_guard lock(mutex_);
        return {{"status", "ok"}, {"cards", cards_}};
    }

    Json mark(const FakeApplicationRequest& request) {
        if (request.query) return refuse("a mark takes no query");
        if (!request.bodyText.empty()) {
            if (!request.body.is_object()) return refuse("the body is not an object");
            for (const auto& [key, value] : request.body.items()) {
                if (key != "card_type") return refuse("unknown body key " + key);
                if (!value.is_string() || value.get<std::string>().empty()) return refuse("card_type is not a text");
            }
        }
        return {{"status", "ok"}};
    }

    FakeApplicationServer& server_;
    mutable std::mutex mutex_;
    Json cards_ = Json::array();
};
