/*
 * Turns the server's configuration into feature switches, page addresses and status codes, and
 * keeps the notification dots and the guest's bind reminder. applyConfigFromServer fills the
 * fields, then updates the dots and saves; checkTimestampAndUpdateConfig asks the registered
 * fetcher for a new configuration once the current one has expired. User defaults carry only part
 * of the state: loadData restores sdkConfig, updates, the dots and the guest times, but not
 * modules or the switches derived from it, which wait for the next applied configuration.
 */
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailConfig.h"

#include <cmath>
#include <mutex>

#include <nlohmann/json.hpp>

#include "Platform/Foundation/NSDate.h"
#include "Platform/Foundation/NSUserDefaults.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailDeployment.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailLog.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailUtils.h"

namespace {

constexpr const char* kConfigNotificationsKey = "CorvaneCoinrail.notifications";
constexpr const char* kConfigUpdatesKey = "CorvaneCoinrail.updates";
constexpr const char* kConfigDeathtimeKey = "CorvaneCoinrail.deathtime";
constexpr const char* kConfigGuestLoginTimeKey = "CorvaneCoinrail.guestlogintime";
constexpr const char* kConfigGuestLastGuideTimeKey = "CorvaneCoinrail.guestlastguidetime";
constexpr const char* kConfigGuestDidPayKey = "CorvaneCoinrail.guestdidpay";
constexpr const char* kConfigSdkConfigKey = "CorvaneCoinrail.sdkconfig";
constexpr const char* kConfigHasLoginGameKey = "CorvaneCoinrail.haslogingame";
constexpr const char* kConfigCommonKey = "CorvaneCoinrail.common";

CorvaneCoinrailConfig::ConfigFetcher& configFetcherSlot() {
    static CorvaneCoinrailConfig::ConfigFetcher fetcher;
    return fetcher;
}

std::optional<std::string> configOptionalText(const Json& object, const char* key) {
    return CorvaneCoinrail_text(object, key);
}

// Gives 0 for an enabled item, and also for any name while the whole dictionary is null. A name
// missing from an existing dictionary gives 3. Otherwise the item's status is mapped: {"enabled":
// false, "status": 2} gives 1, status 3 gives 2 and other values give 3.
std::int32_t configItemStatus(const Json& dict, const std::string& name) {
    if (dict.is_null()) return 0;
    if (!dict.is_object() || !dict.contains(name)) return 3;
    const Json& item = dict[name];
    if (CorvaneCoinrail_bool(item, "enabled")) return 0;
    switch (CorvaneCoinrail_integer(item, "status")) {
        case 2:
            return 1;
        case 3:
            return 2;
        default:
            return 3;
    }
}

double configNow() {
    return NSDate::date().timeIntervalSince1970();
}

// Null removes the key, so the next loadData finds nothing there instead of an outdated value.
void configStore(NSUserDefaults& defaults, const char* key, const Json& value) {
    if (value.is_null())
        defaults.removeObjectForKey(key);
    else
        defaults.setObject(value, key);
}

}  // namespace

std::shared_ptr<CorvaneCoinrailConfig> CorvaneCoinrailConfig::sharedInstance() {
    ZUN_ASSERT_MAIN_THREAD();
    static const std::shared_ptr<CorvaneCoinrailConfig> shared = [] {
        auto config = std::make_shared<CorvaneCoinrailConfig>();
        config->loadData();
        return config;
    }();
    return shared;
}

// payments and deposits start as empty objects because configItemStatus answers 0 for null but 3
// for a missing name: no payment item counts as enabled before a configuration arrives. Addresses
// the deployment leaves empty are not set here.
CorvaneCoinrailConfig::CorvaneCoinrailConfig() : payments(Json::object()), deposits(Json::object()) {
    const auto deployment = CorvaneCoinrailDeployment::current();
    serverHost = deployment.serverHost;
    if (!serverHost.empty()) passmereRegister = serverHost + "/coinrail/register";
    if (!deployment.passmereMobileRegister.empty()) mobileRegister = deployment.passmereMobileRegister;
    if (!deployment.rulesPage.empty()) vipRule = guestVipRule = deployment.rulesPage;
    timestamp = configNow();
}

void CorvaneCoinrailConfig::setConfigFetcher(ConfigFetcher fetcher) {
    ZUN_ASSERT_MAIN_THREAD();
    configFetcherSlot() = std::move(fetcher);
}

// Without "modules" the configuration is ignored as a whole and the previous one stays in force.
// Otherwise the texts read here also replace the addresses that the constructor took from the
// deployment.
void CorvaneCoinrailConfig::applyConfigFromServer(const Json& config) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!config.is_object() || !config.contains("modules")) return;
    CorvaneCoinrailLog::debug("config applied");
    sdkConfig = config;
    // Must be set before the configStatusForItem calls below, which read this member.
    modules = config["modules"];
    const Json forum = CorvaneCoinrail_member(modules, "forum");
    enableForum = CorvaneCoinrail_bool(forum, "enabled");
    forumTitleName = configOptionalText(forum, "title");
    forumURLString = configOptionalText(forum, "url");
    forumServerStatus = configOptionalText(forum, "reason");
    const Json points = CorvaneCoinrail_member(modules, "points");
    enableVIPPoints = CorvaneCoinrail_bool(points, "enabled");
    vipRule = configOptionalText(points, "rule_url");
    guestVipRule = configOptionalText(points, "guest_rule_url");
    pointsServerStatus = configOptionalText(points, "reason");
    guestBindTip = configOptionalText(CorvaneCoinrail_member(modules, "login.guest"), "guest_bind_tips");
    enableAvatar = configStatusForItem("nickname_and_avatar") == 0;
    enableShare = configStatusForItem("share") == 0;
    enableMall = configStatusForItem("mall") == 0;
    enableTask = configStatusForItem("task") == 0;
    enableLumoLogin = configStatusForItem("login.lumo") == 0;
    enableGuestLogin = configStatusForItem("login.guest") == 0;
    CorvaneCoinrailLog::debug("applyFromServer: login option is " + std::to_string(loginOption));
    // These two logins need the server's consent and their bit in loginOption: with 2, mobile
    // login can be on while Weibo stays off; 3 permits both. A later change of loginOption takes
    // effect when a configuration is next applied.
    enableSinaWeiboLogin = configStatusForItem("login.weibo") == 0 && (loginOption & 1);
    enableMobileLogin = configStatusForItem("login.mobile") == 0 && (loginOption & 2);
    const Json registerPassmere = CorvaneCoinrail_member(modules, "register.passmere");
    passmereRegister = configOptionalText(registerPassmere, "url");
    enablePassmereRegister = CorvaneCoinrail_bool(registerPassmere, "enabled");
    const Json registerMobile = CorvaneCoinrail_member(modules, "register.mobile");
    mobileRegister = configOptionalText(registerMobile, "url");
    enableMobileRegister = CorvaneCoinrail_bool(registerMobile, "enabled");
    enableFriend = CorvaneCoinrail_bool(CorvaneCoinrail_member(modules, "friends"), "enabled");
    timestamp = configNow();
    expire_time = static_cast<double>(CorvaneCoinrail_integer(config, "expire_time"));
    stats = CorvaneCoinrail_member(modules, "stats");
    gameAlias = configOptionalText(config, "game_alias");
    configFromServerIsApplied = true;
    payments = CorvaneCoinrail_member(config, "payments");
    deposits = CorvaneCoinrail_member(config, "deposits");
    passmereProduct = configOptionalText(config, "passmere_pid");
    updateNotifications(config);
    // Needed although updateNotifications saves too, because that method returns early when the
    // configuration has no "updates" object.
    saveData();
}

// With timestamp 1000 and expire_time 600 nothing is fetched before 1600. Applying a configuration
// moves timestamp on; until then each further call asks the fetcher again.
void CorvaneCoinrailConfig::checkTimestampAndUpdateConfig() {
    ZUN_ASSERT_MAIN_THREAD();
    if (configNow() < timestamp + expire_time) return;
    const auto& fetcher = configFetcherSlot();
    if (!fetcher) return;
    // The callback holds the object weakly, so a pending fetch does not keep it alive, and an
    // answer arriving after its end is dropped.
    std::weak_ptr<CorvaneCoinrailConfig> weak = std::static_pointer_cast<CorvaneCoinrailConfig>(shared_from_this());
    fetcher([weak](const Json& config) {
        if (const auto self = weak.lock()) {
            self->applyConfigFromServer(config);
            CorvaneCoinrailLog::debug("checkTimeStamp: success!");
        }
    });
}

// Compares the new marks with those in updates and changes a dot only for marks that count as
// news. The loop works on a copy, and updates is replaced after it, because the comparison needs
// the old versions.
void CorvaneCoinrailConfig::updateNotifications(const Json& config) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!config.is_object() || !config.contains("updates") || !config["updates"].is_object()) return;
    const double now = configNow();
    Json marks = config["updates"];
    Json& dots = notificationStatus();
    for (auto& [key, mark] : marks.items()) {
        bool take = false;
        const bool enabled = CorvaneCoinrail_bool(mark, "enabled");
        const Json version = CorvaneCoinrail_member(mark, "version");
        // A disabled mark puts its dot out whatever its version. An enabled one needs a numeric
        // version and, once marks are stored, a higher one: with 3 stored, another 3 leaves a dot
        // the user has cleared alone, while 4 lights it again.
        if (!enabled)
            take = true;
        else if (!version.is_number())
            take = false;
        else if (updates.is_null())
            take = true;
        else
            take = CorvaneCoinrail_integer(mark, "version") >
                   CorvaneCoinrail_integer(CorvaneCoinrail_member(updates, key), "version");
        if (!take) continue;
        dots[key] = enabled;
        if (key == "maven") {
            // The server sends a duration, stored here as a moment: 60 received at 1000 becomes
            // 1060. Zero means that the dot does not expire.
            const auto expire = CorvaneCoinrail_integer(mark, "expire_time");
            mavenUpdateUnavailableTime = expire != 0 ? now + static_cast<double>(expire) : 0;
        }
        // A mark that gets here without a numeric version is a disabled one; storing 0 lets a
        // later enabled version 1 count as newer.
        if (!version.is_number() && mark.is_object()) mark["version"] = 0;
    }
    updates = marks;
    saveData();
}

// Loads the dots on first use and returns a reference, so a caller's change stays in memory until
// saveData runs.
Json& CorvaneCoinrailConfig::notificationStatus() {
    ZUN_ASSERT_MAIN_THREAD();
    if (notificationStatus_.is_null()) {
        const Json stored = NSUserDefaults::standardUserDefaults()->dictionaryForKey(kConfigNotificationsKey);
        notificationStatus_ =
            stored.is_object() ? stored : Json{{"maven", false}, {"mall", false},  {"share", false},
                                               {"task", false},  {"forum", false}, {"deposit", false}};
    }
    // Expiry is checked on access, as no timer runs here. Asking whether the dot is still lit
    // keeps the write below from being repeated on later calls.
    if (mavenUpdateUnavailableTime != 0 && configNow() > mavenUpdateUnavailableTime &&
        CorvaneCoinrail_bool(notificationStatus_, "maven")) {
        notificationStatus_["maven"] = false;
        auto defaults = NSUserDefaults::standardUserDefaults();
        defaults->setObject(notificationStatus_, kConfigNotificationsKey);
        defaults->synchronize();
    }
    return notificationStatus_;
}

void CorvaneCoinrailConfig::setNotificationStatusForKey(const std::string& key, bool status) {
    ZUN_ASSERT_MAIN_THREAD();
    notificationStatus()[key] = status;
    saveData();
}

std::int32_t CorvaneCoinrailConfig::configStatusForItem(const std::string& name) const {
    ZUN_ASSERT_MAIN_THREAD();
    return configItemStatus(modules, name);
}

std::int32_t CorvaneCoinrailConfig::configStatusForDepositsItem(const std::string& name) const {
    ZUN_ASSERT_MAIN_THREAD();
    return configItemStatus(deposits, name);
}

std::int32_t CorvaneCoinrailConfig::configStatusForPaymentItem(const std::string& name) const {
    ZUN_ASSERT_MAIN_THREAD();
    return configItemStatus(payments, name);
}

// A call for another kind of user does not clear the flag. It is set in memory and stored with the
// next saveData.
void CorvaneCoinrailConfig::markGuestUserDidPay(bool currentUserIsGuest) {
    ZUN_ASSERT_MAIN_THREAD();
    if (currentUserIsGuest) guestUserDidPay = true;
}

// Asking changes state: a true answer records the time and starts the next interval. With login at
// 1000, remind_from 300 and remind_interval 600, the answer is true at 1300 and, asked again, not
// before 1900. A payment can bring forward the first reminder only. needBind, when set, overrides
// all this and records nothing.
bool CorvaneCoinrailConfig::isGuestNeedBind() {
    ZUN_ASSERT_MAIN_THREAD();
    if (needBind) return *needBind;
    if (sdkConfig.is_null() || guestLoginTime == 0) return false;
    const auto now = static_cast<std::int64_t>(std::floor(configNow()));
    // Read from sdkConfig rather than modules, because loadData restores sdkConfig and so the
    // reminder also works before a configuration is applied in this run.
    const Json guest = CorvaneCoinrail_member(CorvaneCoinrail_member(sdkConfig, "modules"), "login.guest");
    const bool remindIfPay = CorvaneCoinrail_bool(guest, "remind_if_pay");
    const auto remindFrom = CorvaneCoinrail_integer(guest, "remind_from");
    const auto remindInterval = CorvaneCoinrail_integer(guest, "remind_interval");
    bool remind;
    if (lastGuideTime == 0)
        remind = (remindIfPay && guestUserDidPay) || now - guestLoginTime >= remindFrom;
    else
        remind = now - lastGuideTime >= remindInterval;
    if (remind) lastGuideTime = now;
    saveData();
    return remind;
}

// With guestLoginTime at 0 and needBind unset, isGuestNeedBind answers false until a new guest
// login time is set.
void CorvaneCoinrailConfig::resetGuestGuideInfo() {
    ZUN_ASSERT_MAIN_THREAD();
    lastGuideTime = 0;
    guestUserDidPay = false;
    guestLoginTime = 0;
    needBind.reset();
    saveData();
}

// Guest and Lumo login are not considered.
bool CorvaneCoinrailConfig::onlySupportPassmere() const {
    ZUN_ASSERT_MAIN_THREAD();
    if (enableMobileLogin) return false;
    return !enableSinaWeiboLogin;
}

// A dictionary that is missing or of another type leaves its member as it was, whereas the flags
// and guest times are overwritten by whatever the defaults return.
void CorvaneCoinrailConfig::loadData() {
    ZUN_ASSERT_MAIN_THREAD();
    auto defaults = NSUserDefaults::standardUserDefaults();
    if (const Json v = defaults->dictionaryForKey(kConfigNotificationsKey); v.is_object()) notificationStatus_ = v;
    if (const Json v = defaults->dictionaryForKey(kConfigUpdatesKey); v.is_object()) updates = v;
    if (!defaults->objectForKey(kConfigDeathtimeKey).is_null())
        mavenUpdateUnavailableTime = defaults->doubleForKey(kConfigDeathtimeKey);
    hasLoginGame = defaults->boolForKey(kConfigHasLoginGameKey);
    guestLoginTime = defaults->integerForKey(kConfigGuestLoginTimeKey);
    lastGuideTime = defaults->integerForKey(kConfigGuestLastGuideTimeKey);
    guestUserDidPay = defaults->boolForKey(kConfigGuestDidPayKey);
    if (const Json v = defaults->dictionaryForKey(kConfigSdkConfigKey); v.is_object()) sdkConfig = v;
    if (const Json v = defaults->dictionaryForKey(kConfigCommonKey); v.is_object()) common = v;
}

// timestamp is not stored, so a new process counts the expiry from its own start.
void CorvaneCoinrailConfig::saveData() {
    ZUN_ASSERT_MAIN_THREAD();
    auto defaults = NSUserDefaults::standardUserDefaults();
    configStore(*defaults, kConfigNotificationsKey, notificationStatus_);
    configStore(*defaults, kConfigUpdatesKey, updates);
    defaults->setDouble(mavenUpdateUnavailableTime, kConfigDeathtimeKey);
    defaults->setInteger(static_cast<long>(guestLoginTime), kConfigGuestLoginTimeKey);
    defaults->setInteger(static_cast<long>(lastGuideTime), kConfigGuestLastGuideTimeKey);
    defaults->setBool(guestUserDidPay, kConfigGuestDidPayKey);
    configStore(*defaults, kConfigSdkConfigKey, sdkConfig);
    defaults->setBool(hasLoginGame, kConfigHasLoginGameKey);
    configStore(*defaults, kConfigCommonKey, common);
    defaults->synchronize();
}
