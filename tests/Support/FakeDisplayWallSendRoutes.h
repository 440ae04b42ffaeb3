#pragma once
// The application server's routes of a wall-photo send, strictly: the image
// upload token and the registration of an uploaded photo on a wall.
#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FakeApplicationServer.h"

// Installs "GET /filepicker/gen-token/type/image" (answers the token; with
// tokenMissing, or past tokensGiven requests, the envelope is "ok" without "token") and, per wall added,
// "POST /walls/<wall id>/images/". A registration is accepted when the body
// is an object of exactly "wall_id" (the wall of the path), "url" (a
// non-empty text the file service stored, when isStoredURL is set) and
// "desc" (a text), and the wall has not been ended (endWall). The answer is the new photo at
// the top level: "_id" "wall-image-<n>", "url" (the server's own copy, never
// the posted one), "desc", "share_data", "wall_id", "wall" {"name",
// "end_time"}. A wall that has ended answers {"status": "wall_ended"}; a bad
// body {"status": "invalid image", "message": why} (both HTTP 200, counted in
// refused). dropKeyFromAnswers removes one top-level key (or "wall.name" /
// "wall.end_time") from the accepted answers.
class FakeDisplayWallSendRoutes {
public:
    explicit FakeDisplayWallSendRoutes(FakeApplicationServer& server, std::string token = "wall-token")
        : server_(server), token_(std::move(token)) {
        server_.answer("GET", tokenPath(), [this](const FakeApplicationRequest&) {
            const int n = ++tokensAsked_;
            const int limit = tokensGiven.load();
            if (tokenMissing.load() || (limit >= 0 && n > limit)) return Json{{"status", "ok"}};
            return Json{{"status", "ok"}, {"token", token_}};
        });
    }

    static std::string tokenPath() { return "/filepicker/gen-token/type/image"; }
    static std::string imagesPath(const std::string& wallId) { return "/walls/" + wallId + "/images/"; }
    const std::string& token() const { return token_; }

    void addWall(const std::string& wallId, const std::string& name, long long endTime) {
        {
            std::lock_guard lock(mutex_);
            walls_[wallId] = {name, endTime};
        }
        server_.answer("POST", imagesPath(wallId),
                       [this, wallId](const FakeApplicationRequest& request) { return registration(wallId, request); });
    }
    // The wall's activity is over: registrations are refused from now on.
    void endWall(const std::string& wallId) {
        std::lock_guard lock(mutex_);
        walls_.at(wallId).ended = true;
    }
    void dropKeyFromAnswers(std::optional<std::string> key) {
        std::lock_guard lock(mutex_);
        droppedKey_ = std::move(key);
    }
    // The file service's check of posted URLs (none: any non-empty text).
    void setStoredURLCheck(std::function<bool(const std::string&)> check) {
        std::lock_guard lock(mutex_);
        isStoredURL_ = std::move(check);
    }

    std::atomic<bool> tokenMissing{false};
    // Only this many token requests get a token (negative: all of them).
    std::atomic<int> tokensGiven{-1};
    int registered() const { return registered_.load(); }
    int refused() const { return refused_.load(); }
    std::size_t tokenRequests() const { return count("GET", tokenPath()); }
    std::vector<Json> bodies(const std::string& wallId) const {
        std::vector<Json> bodies;
        for (const auto& request : server_.requests())
            if (request.method == "POST" && request.path == imagesPath(wallId)) bodies.push_back(request.body);
        return bodies;
    }

private:
    struct Wall {
        std::string name;
        long long endTime = 0;
        bool ended = false;
    };

    std::size_t count(const std::string& method, const std::string& path) const {
        std::size_t n = 0;
        for (const auto& request : server_.requests())
            if (request.method == method && request.path == path) ++n;
        return n;
    }

    std::string problem(const std::string& wallId, const Json& body) const {
        if (!body.is_object()) return "body is not an object";
        for (const auto& [key, value] : body.items())
            if (key != "wall_id" && key != "url" && key != "desc") return "unknown key " + key;
        if (body.value("wall_id", Json()) != Json(wallId)) return "wall_id differs from the path";
        const Json url = body.value("url", Json());
        if (!url.is_string() || url.get<std::string>().empty()) return "url is not a text";
        if (isStoredURL_ && !isStoredURL_(url.get<std::string>())) return "url is not a stored file";
        if (!body.contains("desc") || !body["desc"].is_string()) return "desc is not a text";
        return {};
    }

    Json registration(const std::string& wallId, const FakeApplicationRequest& request) {
        std::lock_guard lock(mutex_);
        const Wall wall = walls_.at(wallId);
        if (const auto why = problem(wallId, request.body); !why.empty()) {
            ++refused_;
            return {{"status", "invalid image"}, {"message", why}};
        }
        if (wall.ended) {
            ++refused_;
            return {{"status", "wall_ended"}, {"message", "活动已结束"}};
        }
        const int n = ++registered_;
        Json answer = {{"status", "ok"},
                       {"_id", "wall-image-" + std::to_string(n)},
                       {"url", "https://walls.lantingmail.com/copies/" + std::to_string(n) + ".jpeg"},
                       {"desc", request.body["desc"]},
                       {"share_data", {{"title", wall.name}, {"url", "https://lantingmail.com/w/" + wallId}}},
                       {"wall_id", wallId},
                       {"wall", {{"name", wall.name}, {"end_time", wall.endTime}}}};
        if (droppedKey_) {
            if (*droppedKey_ == "wall.name" || *droppedKey_ == "wall.end_time") {
                answer["wall"].erase(droppedKey_->substr(5));
            } else {
                answer.erase(*droppedKey_);
            }
        }
        return answer;
    }

    FakeApplicationServer& server_;
    const std::string token_;
    mutable std::mutex mutex_;
    std::map<std::string, Wall> walls_;
    std::optional<std::string> droppedKey_;
    std::function<bool(const std::string&)> isStoredURL_;
    std::atomic<int> tokensAsked_{0};
    std::atomic<int> registered_{0};
    std::atomic<int> refused_{0};
};
