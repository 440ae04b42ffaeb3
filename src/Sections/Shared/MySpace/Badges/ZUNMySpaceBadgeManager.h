#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/NSObject.h"

// One named new-item counter of the mine tab.
class ZUNMySpaceBadge : public NSObject {
public:
    std::string name;
    std::int32_t badge = 0;  // 0: nothing new
    bool buzz = false;       // a rise may vibrate the phone
};

// The process-wide new-item counters that the mine tab, the tab bar and the
// message, friend and flower screens show. Counters live in memory only and
// start at 0. Every change posts
// "ZUNMySpaceBadgeManagerNotificationBadgeChangedNotification" (object: the
// manager; user info {"ZUNMySpaceBadgeManagerNotificationBadgeChangedNotificationNameKey":
// name}) synchronously, unless suppressNotifications is set. A rise of the
// "chat" counter vibrates, except the first rise in the process.
// Main thread only (the first creation of the manager is thread-safe).
class ZUNMySpaceBadgeManager : public NSObject {
public:
    static constexpr const char* kNameKey = "ZUNMySpaceBadgeManagerNotificationBadgeChangedNotificationNameKey";

    static std::shared_ptr<ZUNMySpaceBadgeManager> manager();
    ZUNMySpaceBadgeManager();
    ~ZUNMySpaceBadgeManager() override;

    // The counter of that name, made at 0 (without buzz) on first use.
    std::shared_ptr<ZUNMySpaceBadge> badgeForName(const std::string& name);
    // Equal values change nothing; a rise applies the vibration rule; any
    // other value is stored and announced.
    void setBadgeNumber(std::int32_t number, const std::string& name);
    // Every stored counter to 0 without vibrating, then one announcement
    // without a name.
    void clear();
    void buzzForBadgeIfNeeded(const std::string& name);
    void postBadgeChangedNotificationForBadge(const std::optional<std::string>& name);

    // The named counters the app uses.
    std::int32_t chatBadge() { return badgeForName("chat")->badge; }
    std::int32_t messageBadge() { return badgeForName("message")->badge; }
    std::int32_t systemNotificationBadge() { return badgeForName("systemNotification")->badge; }
    std::int32_t pushBadge() { return badgeForName("push")->badge; }
    std::int32_t uploadBadge() { return badgeForName("upload")->badge; }
    std::int32_t friendRequestBadge() { return badgeForName("friendRequest")->badge; }
    std::int32_t flowerReceivedBadge() { return badgeForName("flowerReceived")->badge; }
    void setChatBadge(std::int32_t n) { setBadgeNumber(n, "chat"); }
    void setMessageBadge(std::int32_t n) { setBadgeNumber(n, "message"); }
    void setSystemNotificationBadge(std::int32_t n) { setBadgeNumber(n, "systemNotification"); }
    void setPushBadge(std::int32_t n) { setBadgeNumber(n, "push"); }
    void setUploadBadge(std::int32_t n) { setBadgeNumber(n, "upload"); }
    void setFriendRequestBadge(std::int32_t n) { setBadgeNumber(n, "friendRequest"); }
    void setFlowerReceivedBadge(std::int32_t n) { setBadgeNumber(n, "flowerReceived"); }

    // The accessor naming rule: "setFriendRequestBadge:" names the counter
    // "friendRequest", "chatBadge" names "chat" (white space around the
    // selector is ignored); none for any other selector.
    static std::optional<std::string> badgeNameForSetter(const std::string& selector);
    static std::optional<std::string> badgeNameForGetter(const std::string& selector);

    std::int64_t skipTimesBeforeBuzz = 1;
    bool suppressNotifications = false;
    const std::map<std::string, std::shared_ptr<ZUNMySpaceBadge>>& badges() const { return badges_; }

private:
    std::map<std::string, std::shared_ptr<ZUNMySpaceBadge>> badges_;
};
