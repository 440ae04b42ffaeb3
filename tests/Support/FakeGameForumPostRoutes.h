#pragma once
// The application server's new-post route of a game forum, strictly: what
// "POST /forums/games/<game id>/threads/" accepts, checked on every request.
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FakeApplicationServer.h"

// Installs "POST /forums/games/<game id>/threads/". A body is accepted when
// "title" and "content" are absent or non-empty texts, "reward_flower_count"
// is an integer of 0 or more, and "images" and "fp_auth" come together (or
// not at all) as arrays of the same length: image URLs as texts, and
// authentications as objects with the texts "body" and "sign". No other key.
// Then the answer is the published post in the form of a "threads" element,
// at the top level of the envelope: "_id" "posted-<n>", the game, the texts,
// "images" as {"url"} objects, "tags" ["reward_flower"] with a reward, the
// reward and "reward_type" null. Anything else answers {"status": "invalid
// thread", "message": why} (HTTP 200) and is counted in `refused`. A refusal
// the test asks for (refuseWith) answers {"status": "too_fast", "message": m}.
class FakeGameForumPostRoutes {
public:
    FakeGameForumPostRoutes(FakeApplicationServer& server, std::string gameId)
        : server_(server), gameId_(gameId), path_("/forums/games/" + std::move(gameId) + "/threads/") {
        server_.answer("POST", path_, [this](const FakeApplicationRequest& request) { return answer(request); });
    }

    const std::string& path() const { return path_; }
    int posted() const { return posted_.load(); }
    int refused() const { return refused_.load(); }
    // Every POST to the route, refused and failed ones too.
    std::size_t postCount() const {
        std::size_t count = 0;
        for (const auto& request : server_.requests()) {
            if (request.method == "POST" && request.path == path_) ++count;
        }
        return count;
    }
    // The bodies of every POST to the route, in order (failed ones too).
    std::vector<Json> bodies() const {
        std::vector<Json> bodies;
        for (const auto& request : server_.requests()) {
            if (request.method == "POST" && request.path == path_) bodies.push_back(request.body);
        }
        return bodies;
    }
    // The next answers refuse inside HTTP 200 with this message (none: accept again).
    void refuseWith(std::optional<std::string> message) {
        std::lock_guard lock(mutex_);
        refusal_ = std::move(message);
    }

private:
    static bool isNonEmptyText(const Json& value) { return value.is_string() && !value.get<std::string>().empty(); }

    static std::string problem(const Json& body) {
        if (!body.is_object()) return "body is not an object";
        for (const char* key : {"title", "content"}) {
            if (body.contains(key) && !isNonEmptyText(body[key])) return std::string(key) + " is sent empty";
        }
        if (!body.contains("reward_flower_count") || !body["reward_flower_count"].is_number_integer() ||
            body["reward_flower_count"].get<long long>() < 0) {
            return "reward_flower_count is not a count";
        }
        if (body.contains("images") != body.contains("fp_auth")) return "images and fp_auth do not come together";
        if (body.contains("images")) {
            const auto& images = body["images"];
            const auto& auth = body["fp_auth"];
            if (!images.is_array() || !auth.is_array() || images.size() != auth.size()) {
                return "images and fp_auth are not arrays of one length";
            }
            for (const auto& image : images)
                if (!isNonEmptyText(image)) return "an image is not a URL text";
            for (const auto& one : auth)
                if (!one.is_object() || !isNonEmptyText(one.value("body", Json())) ||
                    !isNonEmptyText(one.value("sign", Json())))
                    return "an authentication is not {body, sign}";
        }
        for (const auto& [key, value] : body.items())
            if (key != "title" && key != "content" && key != "images" && key != "fp_auth" &&
                key != "reward_flower_count")
                return "unknown key " + key;
        return {};
    }

    Json answer(const FakeApplicationRequest& request) {
        std::optional<std::string> refusal;
        {
            std::lock_guard lock(mutex_);
            refusal = refusal_;
        }
        if (refusal) return {{"status", "too_fast"}, {"message", *refusal}};
        if (const auto why = problem(request.body); !why.empty()) {
            ++refused_;
            return {{"status", "invalid thread"}, {"message", why}};
        }
        const int n = ++posted_;
        const auto& body = request.body;
        Json images = Json::array();
        if (body.contains("images"))
            for (const auto& url : body["images"]) images.push_back({{"url", url}});
        const auto reward = body["reward_flower_count"].get<long long>();
        return {{"status", "ok"},
                {"_id", "posted-" + std::to_string(n)},
                {"game_id", gameId_},
                {"user", {{"_id", "u1"}, {"nickname", "发帖人"}}},
                {"time", 1700000000 + n},
                {"title", body.value("title", Json())},
                {"content", body.value("content", Json())},
                {"images", images},
                {"tags", reward > 0 ? Json{"reward_flower"} : Json::array()},
                {"reward_flower_count", reward},
                {"reward_type", nullptr},
                {"comment_count", 0},
                {"like_count", 0}};
    }

    FakeApplicationServer& server_;
    const std::string gameId_;
    const std::string path_;
    mutable std::mutex mutex_;
    std::optional<std::string> refusal_;
    std::atomic<int> posted_{0};
    std::atomic<int> refused_{0};
};
