#pragma once
// The diamond routes of the fake application server, strict the way the
// server is. The server knows users (addUser) with their diamonds, giveable
// flowers, open tasks and today's flower allowance; the caller is the session
// user of the request ("COINRAIL-USER-ID").
//
// - GET "/diamonds/mine" (no parameters): {"diamond_count", "remain_task_count"}.
// - POST "/diamonds/mine/login-reward" (no parameters): the first call of a
//   user's day (rewardOnNextCall) adds that many diamonds and answers
//   {"diamond_count", "rewarded_diamond_count"}; later calls answer
//   {"diamond_count"} with "rewarded_diamond_count" 0.
// - GET "/flowers/purchase/types/flower" (no parameters): {"price",
//   "purchase_limit", "diamond_task_entry"}; the limit as set, even negative.
// - POST "/flowers/purchase/types/flower" with the JSON body {"flower_count":
//   a whole number ≥ 1, "price": a whole number}: refused {"status": "price
//   error"} for another price than the server's, {"status": "purchase limit
//   reached"} above today's allowance, {"status": "diamond not enough"} when
//   the diamonds do not cover it, {"status": "busy"} while failNextPurchases()
//   has failures left; otherwise the diamonds go, the flowers come, the
//   allowance shrinks and the answer is {"flower_count": the flowers bought}.
// Without a session user every route answers {"status": "not logged in"}; a
// parameter where none are taken, or a body of another shape, {"status": "bad
// parameters"}.
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

#include "FakeApplicationServer.h"
#include "FakeFlowerRoutes.h"
#include "FakeRouteAnswers.h"

class FakeDiamondRoutes : private FakeRouteAnswers {
public:
    static constexpr const char* kPurchasePath = "/flowers/purchase/types/flower";
    static constexpr const char* kBusyMessage = "兑换太频繁，请稍后再试";
    static constexpr const char* kNotEnoughMessage = "钻石不足";

    // Flowers bought go to the giveable flowers of `flowers` when given.
    explicit FakeDiamondRoutes(FakeApplicationServer& server, FakeFlowerRoutes* flowers = nullptr)
        : server_(server), flowerRoutes_(flowers) {
        server_.answer("GET", "/diamonds/mine", [this](const FakeApplicationRequest& r) { return mine(r); });
        server_.answer("POST", "/diamonds/mine/login-reward",
                       [this](const FakeApplicationRequest& r) { return reward(r); });
        server_.answer("GET", kPurchasePath, [this](const FakeApplicationRequest& r) { return info(r); });
        server_.answer("POST", kPurchasePath, [this](const FakeApplicationRequest& r) { return purchase(r); });
    }

    void addUser(const std::string& userId, std::int64_t diamonds, std::int64_t limit = 5, std::int64_t tasks = 0) {
        std::lock_guard lock(mutex_);
        users_[userId] = {diamonds, 0, limit, tasks, 0};
    }
    void setPrice(std::int64_t price) {
        std::lock_guard lock(mutex_);
        price_ = price;
    }
    void setDiamonds(const std::string& userId, std::int64_t diamonds) {
        std::lock_guard lock(mutex_);
        users_[userId].diamonds = diamonds;
    }
    void setLimit(const std::string& userId, std::int64_t limit) {
        std::lock_guard lock(mutex_);
        users_[userId].limit = limit;
    }
    void rewardOnNextCall(const std::string& userId, std::int64_t diamonds) {
        std::lock_guard lock(mutex_);
        users_[userId].reward = diamonds;
    }
    void failNextPurchases(std::size_t count) {
        std::lock_guard lock(mutex_);
        failures_ = count;
    }
    std::int64_t diamonds(const std::string& userId) const { return field(userId, &User::diamonds); }
    std::int64_t flowers(const std::string& userId) const { return field(userId, &User::flowers); }
    std::int64_t limit(const std::string& userId) const { return field(userId, &User::limit); }
    std::size_t count(const std::string& method, const std::string& path) const {
        std::size_t n = 0;
        for (const auto& request : server_.requests()) {
            if (request.method == method && request.path == path) ++n;
        }
        return n;
    }
    std::size_t purchaseCount() const { return count("POST", kPurchasePath); }

private:
    struct User {
        std::int64_t diamonds = 0;
        std::int64_t flowers = 0;
        std::int64_t limit = 0;
        std::int64_t tasks = 0;
        std::int64_t reward = 0;
    };
    std::int64_t field(const std::string& userId, std::int64_t User::*member) const {
        std::lock_guard lock(mutex_);
        auto found = users_.find(userId);
        return found == users_.end() ? 0 : found->second.*member;
    }
    User* caller(const FakeApplicationRequest& request) {
        auto userId = request.header("COINRAIL-USER-ID");
        if (!userId || userId->empty()) return nullptr;
        auto found = users_.find(*userId);
        return found == users_.end() ? nullptr : &found->second;
    }
    Json mine(const FakeApplicationRequest& request) {
        if (!takesNoParameters(request)) return refuse("bad parameters");
        std::lock_guard lock(mutex_);
        User* user = caller(request);
        if (!user) return refuse("not logged in", "请先登录");
        return Json{{"status", "ok"}, {"diamond_count", user->diamonds}, {"remain_task_count", user->tasks}};
    }
    Json reward(const FakeApplicationRequest& request) {
        if (!takesNoParameters(request)) return refuse("bad parameters");
        std::lock_guard lock(mutex_);
        User* user = caller(request);
        if (!user) return refuse("not logged in", "请先登录");
        const std::int64_t rewarded = user->reward;
        user->reward = 0;
        user->diamonds += rewarded;
        return Json{{"status", "ok"}, {"diamond_count", user->diamonds}, {"rewarded_diamond_count", rewarded}};
    }
    Json info(const FakeApplicationRequest& request) {
        if (!takesNoParameters(request)) return refuse("bad parameters");
        std::lock_guard lock(mutex_);
        User* user = caller(request);
        if (!user) return refuse("not logged in", "请先登录");
        return Json{{"status", "ok"},
                    {"price", price_},
                    {"purchase_limit", user->limit},
                    {"diamond_task_entry", {{"type", "article"}, {"params", {{"article_id", "earn-diamonds"}}}}}};
    }
    Json purchase(const FakeApplicationRequest& request) {
        const Json& body = request.body;
        if (request.query || !body.is_object() || body.size() != 2 || !body.contains("flower_count") ||
            !body.contains("price") || !body["flower_count"].is_number_integer() || !body["price"].is_number_integer())
            return refuse("bad parameters");
        const auto count = body["flower_count"].get<std::int64_t>();
        const auto price = body["price"].get<std::int64_t>();
        if (count < 1) return refuse("bad parameters");
        std::lock_guard lock(mutex_);
        User* user = caller(request);
        if (!user) return refuse("not logged in", "请先登录");
        if (failures_ > 0) {
            --failures_;
            return refuse("busy", kBusyMessage);
        }
        if (price != price_) return refuse("price error", "价格已变化");
        if (count > user->limit) return refuse("purchase limit reached", "今日兑换已达上限");
        if (user->diamonds < count * price) return refuse("diamond not enough", kNotEnoughMessage);
        user->diamonds -= count * price;
        user->flowers += count;
        user->limit -= count;
        if (flowerRoutes_) {
            const std::string id = *request.header("COINRAIL-USER-ID");
            flowerRoutes_->setFlowers(id, flowerRoutes_->flowers(id) + count);
        }
        return Json{{"status", "ok"}, {"flower_count", count}};
    }

    FakeApplicationServer& server_;
    FakeFlowerRoutes* flowerRoutes_ = nullptr;
    mutable std::mutex mutex_;
    std::map<std::string, User> users_;
    std::int64_t price_ = 10;
    std::size_t failures_ = 0;
};
