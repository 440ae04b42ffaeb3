#include "Sections/Shared/MySpace/Badges/ZUNMySpaceBadgeManager.h"

#include <cctype>
#include <mutex>

#include <nlohmann/json.hpp>

#include "General/RootTabBar/ZUNUITabbarController.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Sections/Shared/Media/Voice/ZUNVoiceCache.h"

namespace {

std::string badgeManagerTrim(const std::string& text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    return text.substr(begin, end - begin);
}

bool badgeManagerEndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::string badgeManagerLowerFirst(std::string text) {
    if (!text.empty()) text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}

}  // namespace

std::shared_ptr<ZUNMySpaceBadgeManager> ZUNMySpaceBadgeManager::manager() {
    static std::once_flag once;
    static std::shared_ptr<ZUNMySpaceBadgeManager> shared;
    std::call_once(once, [] { shared = std::make_shared<ZUNMySpaceBadgeManager>(); });
    return shared;
}

ZUNMySpaceBadgeManager::ZUNMySpaceBadgeManager() {
    auto chat = std::make_shared<ZUNMySpaceBadge>();
    chat->name = "chat";
    chat->buzz = true;
    badges_["chat"] = chat;
}

ZUNMySpaceBadgeManager::~ZUNMySpaceBadgeManager() = default;

std::shared_ptr<ZUNMySpaceBadge> ZUNMySpaceBadgeManager::badgeForName(const std::string& name) {
    ZUN_ASSERT_MAIN_THREAD();
    auto found = badges_.find(name);
    if (found != badges_.end()) return found->second;
    auto badge = std::make_shared<ZUNMySpaceBadge>();
    badge->name = name;
    badges_[name] = badge;
    return badge;
}

void ZUNMySpaceBadgeManager::setBadgeNumber(std::int32_t number, const std::string& name) {
    ZUN_ASSERT_MAIN_THREAD();
    auto badge = badgeForName(name);
    if (badge->badge == number) return;
    if (number > badge->badge) buzzForBadgeIfNeeded(name);
    badge->badge = number;
    postBadgeChangedNotificationForBadge(name);
}

void ZUNMySpaceBadgeManager::clear() {
    ZUN_ASSERT_MAIN_THREAD();
    for (auto& [name, badge] : badges_) badge->badge = 0;
    postBadgeChangedNotificationForBadge(std::nullopt);
}

void ZUNMySpaceBadgeManager::buzzForBadgeIfNeeded(const std::string& name) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!badgeForName(name)->buzz) return;
    if (skipTimesBeforeBuzz > 0) {
        --skipTimesBeforeBuzz;
        return;
    }
    ZUNSoundManager::manager()->vibrate();
}

void ZUNMySpaceBadgeManager::postBadgeChangedNotificationForBadge(const std::optional<std::string>& name) {
    ZUN_ASSERT_MAIN_THREAD();
    if (suppressNotifications) return;
    auto center = NSNotificationCenter::defaultCenter();
    if (name) {
        center->postNotificationName(ZUNMySpaceBadgeManagerNotificationBadgeChangedNotification, shared_from_this(),
                                     Json{{kNameKey, *name}});
    } else {
        center->postNotificationName(ZUNMySpaceBadgeManagerNotificationBadgeChangedNotification, shared_from_this());
    }
}

std::optional<std::string> ZUNMySpaceBadgeManager::badgeNameForSetter(const std::string& selector) {
    const std::string text = badgeManagerTrim(selector);
    if (text.rfind("set", 0) != 0 || !badgeManagerEndsWith(text, "Badge:") || text.size() < 3 + 6) {
        return std::nullopt;
    }
    return badgeManagerLowerFirst(text.substr(3, text.size() - 3 - 6));
}

std::optional<std::string> ZUNMySpaceBadgeManager::badgeNameForGetter(const std::string& selector) {
    const std::string text = badgeManagerTrim(selector);
    if (badgeNameForSetter(text) || !badgeManagerEndsWith(text, "Badge")) return std::nullopt;
    return badgeManagerLowerFirst(text.substr(0, text.size() - 5));
}
