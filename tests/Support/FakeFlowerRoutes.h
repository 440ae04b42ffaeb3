#pragma once
// The flower routes of the fake application server, strict the way the server
// is. The server knows users (addUser) with their giveable and received
// flowers; the caller is the session user of the request ("COINRAIL-USER-ID",
// sent while somebody is logged in).
//
// - PUT "/flowers/types/flower/users/<receiver>" (no parameters): refused
//   {"status": "not logged in"} without a session user, {"status": "invalid
//   receiver"} to oneself or to an unknown user, {"status": "no flowers"} when
//   the sender has none left, {"status": "busy"} while failNextSends() has
//   failures left; otherwise one flower moves from sender to receiver.
// - GET "/flowers/mine": {"flowers_count": the caller's giveable flowers}.
// - GET "/flowers/received/types/flower/total": {"total": received flowers}.
// - POST "/flowers/mine/login-reward" (no parameters): the first call of a
//   user's day (rewardOnNextCall) adds that many flowers and answers both
//   counts; later calls are refused {"status": "rewarded", "message": ...},
//   with "flowers_count" only when refusalCarriesCount.
// Any parameter where none are taken is refused {"status": "bad parameters"}.
// Receivers go into the path as one segment of letters, digits and "-".
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

#include "FakeApplicationServer.h"
#include "FakeRouteAnswers.h"

class FakeFlowerRoutes : private FakeRouteAnswers {
public:
    static constexpr const char* kBusyMessage = "送花太频繁，请稍后再试";
    static constexpr const char* kRewardedMessage = "今天已领取";

    explicit FakeFlowerRoutes(FakeApplicationServer& server) : server_(server) {
        server_.answer("GET", "/flowers/mine",
                       [this](const FakeApplicationRequest& r) { return countOf(r, "flowers_count", &User::flowers); });
        server_.answer("GET", "/flowers/received/types/flower/total",
                       [this](const FakeApplicationRequest& r) { return countOf(r, "total", &User::received); });
        server_.answer("POST", "/flowers/mine/login-reward",
                       [this](const FakeApplicationRequest& r) { return reward(r); });
    }

    static std::string sendPath(const std::string& receiver) { return "/flowers/types/flower/users/" + receiver; }

    void addUser(const std::string& userId, std::int64_t flowers, std::int64_t received = 0) {
        {
            std::lock_guard lock(mutex_);
            users_[userId] = {flowers, received, 0};
        }
        server_.answer("PUT", sendPath(userId),
                       [this, userId](const FakeApplicationRequest& r) { return send(r, userId); });
    }
    void setFlowers(const std::string& userId, std::int64_t flowers) {
        std::lock_guard lock(mutex_);
        users_[userId].flowers = flowers;
    }
    std::int64_t flowers(const std::string& userId) const {
        std::lock_guard lock(mutex_);
        auto found = users_.find(userId);
        return found == users_.end() ? 0 : found->second.flowers;
    }
    std::int64_t received(const std::string& userId) const {
        std::lock_guard lock(mutex_);
        auto found = users_.find(userId);
        return found == users_.end() ? 0 : found->second.received;
    }
    void setReceived(const std::string& userId, std::int64_t received) {
        std::lock_guard lock(mutex_);
        users_[userId].received = received;
    }
    // The next `count` sends (by anyone) are answered "busy".
    void failNextSends(std::size_t count) {
        std::lock_guard lock(mutex_);
        failures_ = count;
    }
    // The reward the user's next reward call brings (0: refused as already rewarded).
    void rewardOnNextCall(const std::string& userId, std::int64_t flowers) {
        std::lock_guard lock(mutex_);
        users_[userId].reward = flowers;
    }
    void setRefusalCarriesCount(bool carries) {
        std::lock_guard lock(mutex_);
        refusalCarriesCount_ = carries;
    }
    // Requests of one method and path, accepted or not.
    std::size_t count(const std::string& method, const std::string& path) const {
        std::size_t n = 0;
        for (const auto& request : server_.requests()) {
            if (request.method == method && request.path == path) ++n;
        }
        return n;
    }
    std::size_t sendCount(const std::string& receiver) const { return count("PUT", sendPath(receiver)); }
    std::size_t rewardCount() const { return count("POST", "/flowers/mine/login-reward"); }

private:
    struct User {
        std::int64_t flowers = 0;
        std::int64_t received = 0;
        std::int64_t reward = 0;
    };
    // The session user when the server knows it (mutex held).
    User* caller(const FakeApplicationRequest& request, std::string* id = nullptr) {
        auto userId = request.header("COINRAIL-USER-ID");
        if (!userId || userId->empty()) return nullptr;
        auto found = users_.find(*userId);
        if (found == users_.end()) return nullptr;
        if (id) *id = *userId;
        return &found->second;
    }

    Json send(const FakeApplicationRequest& request, const std::string& receiver) {
        if (!takesNoParameters(request)) return refuse("bad parameters");
        std::lock_guard lock(mutex_);
        std::string senderId;
        User* sender = caller(request, &senderId);
        if (!sender) return refuse("not logged in", "请先登录");
        if (senderId == receiver) return refuse("invalid receiver", "不能给自己送花");
        if (failures_ > 0) {
            --failures_;
            return refuse("busy", kBusyMessage);
        }
        if (sender->flowers <= 0) return refuse("no flowers", "今日可送鲜花已用完");
        --sender->flowers;
        ++users_[receiver].received;
        return Json{{"status", "ok"}};
    }
    // The caller's own count under the key.
    Json countOf(const FakeApplicationRequest& request, const char* key, std::int64_t User::*field) {
        if (!takesNoParameters(request)) return refuse("bad parameters");
        std::lock_guard lock(mutex_);
        User* user = caller(request);
        if (!user) return refuse("not logged in", "请先登录");
        return Json{{"status", "ok"}, {key, user->*field}};
    }
    Json reward(const FakeApplicationRequest& request) {
        if (!takesNoParameters(request)) return refuse("bad parameters");
        std::lock_guard lock(mutex_);
        User* user = caller(request);
        if (!user) return refuse("not logged in", "请先登录");
        if (user->reward <= 0) {
            Json refusal = refuse("rewarded", kRewardedMessage);
            if (refusalCarriesCount_) refusal["flowers_count"] = user->flowers;
            return refusal;
        }
        const std::int64_t rewarded = user->reward;
        user->reward = 0;
        user->flowers += rewarded;
        return Json{{"status", "ok"}, {"flowers_count", user->flowers}, {"rewarded_flowers_count", rewarded}};
    }

    FakeApplicationServer& server_;
    mutable std::mutex mutex_;
    std::map<std::string, User> users_;
    std::size_t failures_ = 0;
    bool refusalCarriesCount_ = false;
};
