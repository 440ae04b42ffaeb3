#include "Sections/Shared/Zones/Model/ZUNSpecialAreaShowLogic.h"

#include <nlohmann/json.hpp>

#include "Platform/Foundation/NSUserDefaults.h"
#include "Platform/Foundation/PlatformThreadCheck.h"

bool ZUNSpecialAreaShowLogic::isFirstTime() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto defaults = NSUserDefaults::standardUserDefaults();
    if (defaults->objectForKey(kFirstTimeKey).is_null()) return true;
    return defaults->boolForKey(kFirstTimeKey);
}

void ZUNSpecialAreaShowLogic::setFirstTime(bool firstTime) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto defaults = NSUserDefaults::standardUserDefaults();
    defaults->setBool(firstTime, kFirstTimeKey);
    defaults->synchronize();
}

std::optional<std::string> ZUNSpecialAreaShowLogic::lastSpecialAreaId() {
    ZUN_ASSERT_MAIN_THREAD();
    return NSUserDefaults::standardUserDefaults()->stringForKey(kLastSpecialAreaKey);
}

void ZUNSpecialAreaShowLogic::setLastSpecialArea(const std::optional<std::string>& code) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!code || code->empty()) return;
    NSUserDefaults::standardUserDefaults()->setObject(Json(*code), kLastSpecialAreaKey);
}

void ZUNSpecialAreaShowLogic::addRecentReviewGameWithCode(const std::optional<std::string>& code) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!code || code->empty()) return;
    std::vector<std::string> codes{*code};
    for (const auto& stored : recentReviewGames().value_or(std::vector<std::string>{})) {
        if (codes.size() >= kRecentReviewGamesLimit) break;
        if (stored != *code) codes.push_back(stored);
    }
    const auto defaults = NSUserDefaults::standardUserDefaults();
    defaults->setObject(Json(codes), kRecentReviewGamesKey);
    defaults->synchronize();
}

std::optional<std::vector<std::string>> ZUNSpecialAreaShowLogic::recentReviewGames() {
    ZUN_ASSERT_MAIN_THREAD();
    const Json stored = NSUserDefaults::standardUserDefaults()->arrayForKey(kRecentReviewGamesKey);
    if (!stored.is_array()) return std::nullopt;
    std::vector<std::string> codes;
    for (const auto& code : stored) {
        if (code.is_string()) codes.push_back(code.get<std::string>());
    }
    return codes;
}
