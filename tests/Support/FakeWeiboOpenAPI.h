#pragma once
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FakeHTTPServer.h"

// The microblog open API (version 2) as tests see it, on 127.0.0.1 under
// "/2/": the player's profile ("users/show.json"), the follow list
// ("friendships/friends.json", paged by "cursor") and the mutual-follower
// list ("friendships/friends/bilateral.json", paged by "page" from 1). Every
// request must be a GET with exactly its fields ("uid", "access_token" and,
// for the lists, "count" of 1 to 200 and the page field), for the user the
// token was issued to; anything else is answered 400 and recorded as a
// rejection (tests assert that rejections() is empty).
//
// Waits and faults per route ("show", "friends", "bilateral"): answers held
// until released, pages that hang until the server stops, the next request
// refused with an HTTP status, or every request closed unanswered.
class FakeWeiboOpenAPI {
public:
    struct Contact {
        std::int64_t id = 0;
        std::string screenName;
        std::string avatarLarge;
    };
    struct Call {
        std::string route;
        std::map<std::string, std::string> query;  // decoded
        std::string rejection;
    };

    FakeWeiboOpenAPI();
    ~FakeWeiboOpenAPI();

    // "http://127.0.0.1:<port>/2/"
    std::string baseURL() const;

    void setUser(const std::string& weiboUid, const std::string& accessToken, const std::string& screenName,
                 const std::string& avatarLarge);
    void setFollows(std::vector<Contact> contacts) {
        locked([&] { follows_ = std::move(contacts); });
    }
    void setMutuals(std::vector<Contact> contacts) {
        locked([&] { mutuals_ = std::move(contacts); });
    }
    // Counts the profile reports instead of the lists' sizes.
    void setCounts(std::optional<long long> friendsCount, std::optional<long long> bilateralCount);
    // Contacts numbered from `first`: "c<id>" names, "https://img.fake.example/<id>.png" avatars.
    static std::vector<Contact> contacts(std::int64_t first, std::size_t count);

    // The route's requests are recorded and then wait, unanswered, until
    // releaseRoute (or stop).
    void holdRoute(const std::string& route) {
        locked([&] { held_.insert(route); });
    }
    void releaseRoute(const std::string& route) {
        locked([&] { held_.erase(route); });
        released_.notify_all();
    }
    // Pages whose cursor (follow list) or page number (mutual list) is in the set never answer.
    void hangPages(const std::string& route, std::set<long long> pages) {
        locked([&] { hanging_[route] = std::move(pages); });
    }
    void failNext(const std::string& route, int status) {
        locked([&] { failures_[route].push_back(status); });
    }
    void setOffline(const std::string& route, bool offline) {
        locked([&] {
            if (offline)
                offline_.insert(route);
            else
                offline_.erase(route);
        });
    }

    std::vector<Call> calls() const;
    std::vector<Call> calls(const std::string& route) const;
    std::vector<std::string> rejections() const;
    void stop();

private:
    template <typename F>
    void locked(F&& f) {
        std::lock_guard lock(mutex_);
        f();
    }
    FakeHTTPAnswer handle(const FakeHTTPRequest& request);

    mutable std::mutex mutex_;
    FakeHTTPServer http_;
    std::string weiboUid_, accessToken_, screenName_, avatarLarge_;
    std::vector<Contact> follows_, mutuals_;
    std::optional<long long> friendsCount_, bilateralCount_;
    std::set<std::string> held_;
    bool stopped_ = false;
    std::condition_variable released_;
    std::map<std::string, std::set<long long>> hanging_;
    std::map<std::string, std::vector<int>> failures_;
    std::set<std::string> offline_;
    std::vector<Call> calls_;
};
