#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSObject.h"

// The login SDK's one configuration: what the host sets (environment, game
// id, login options, theme, root screen, payment), what the SDK server sends
// as the game's configuration, the fixed error texts, the user centre's red
// dots, the guest-binding reminder and the refresh time. Part of it persists
// in user defaults under keys beginning "CorvaneCoinrail.".
//
// Main thread only (created once, thread-safe). Setting a member does not
// save it: saveData() does.
class CorvaneCoinrailConfig : public NSObject {
public:
    static std::shared_ptr<CorvaneCoinrailConfig> sharedInstance();
    CorvaneCoinrailConfig();

    std::string environment = "Production";
    // The SDK server's origin; from the deployment values at creation.
    std::string serverHost;
    std::optional<std::string> gameId;
    std::string networkErrorString = "网络不给力喔";
    std::string serverErrorString = "服务器繁忙, 请稍候再试";
    std::weak_ptr<NSObject> rootViewController;
    // The host's CorvaneCoinrailThemeConfig (kept opaque here).
    std::shared_ptr<NSObject> themeConfig;
    long loginOption = 0;
    bool enablePay = false;
    bool hasLoginGame = false;
    Json sdkConfig;  // null: none
    Json modules;    // null: none
    Json common;     // null: none
    bool enableGuestLogin = false;
    bool enableSinaWeiboLogin = false;
    bool enableLumoLogin = false;
    bool enableMobileLogin = false;
    bool enableVIPPoints = true;
    bool enableForum = false;
    bool enableShare = true;
    bool enableMall = true;
    bool enableTask = true;
    bool enableEarning = true;
    bool enableAccountRecharge = true;
    bool enableAvatar = true;
    bool enablePassmereRegister = true;
    bool enableMobileRegister = true;
    bool enableFriend = true;
    std::optional<std::string> passmereRegister;
    std::optional<std::string> mobileRegister;
    std::optional<std::string> vipRule;
    std::optional<std::string> guestVipRule;
    std::optional<std::string> guestBindTip;
    std::optional<std::string> forumServerStatus;
    std::optional<std::string> pointsServerStatus = std::string();
    std::optional<std::string> forumURLString;
    std::optional<std::string> forumTitleName;
    Json payments;  // {} at creation
    Json deposits;  // {} at creation
    std::int32_t weiboStatus = 1;
    std::int32_t weiboLoginType = 0;
    bool isLoginEnterForground = false;
    std::string currentLoginType = "None";
    double timestamp = 0;
    double expire_time = 0;
    Json updates;  // null: none
    Json stats;    // null: none
    std::optional<std::string> gameAlias;
    std::optional<std::string> passmereProduct = std::string();
    std::int64_t guestLoginTime = 0;
    std::int64_t lastGuideTime = 0;
    std::optional<bool> needBind;
    bool guestUserDidPay = false;
    double mavenUpdateUnavailableTime = 0;
    bool configFromServerIsApplied = false;

    void applyConfigFromServer(const Json& config);
    // Fetches and applies a fresh configuration once expire_time has passed
    // since the last apply. The fetch is the login model's; it registers
    // itself here (see setConfigFetcher) so that this layer does not depend on it.
    void checkTimestampAndUpdateConfig();
    using ConfigFetcher = std::function<void(std::function<void(const Json&)> success)>;
    static void setConfigFetcher(ConfigFetcher fetcher);

    void updateNotifications(const Json& config);
    // The red dots (module key → boolean); "maven" goes out once its time is up.
    Json& notificationStatus();
    void setNotificationStatusForKey(const std::string& key, bool status);
    std::int32_t configStatusForItem(const std::string& name) const;
    std::int32_t configStatusForDepositsItem(const std::string& name) const;
    std::int32_t configStatusForPaymentItem(const std::string& name) const;
    // For a logged-in guest (the caller tells): marks that the guest paid.
    void markGuestUserDidPay(bool currentUserIsGuest);
    bool isGuestNeedBind();
    void resetGuestGuideInfo();
    bool onlySupportPassmere() const;

    void loadData();
    void saveData();

private:
    Json notificationStatus_;  // null until first read
};
