#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Platform/Foundation/NSUserDefaults.h"
#include "PlatformTest.h"
#include "Sections/Shared/Zones/Model/ZUNSpecialAreaShowLogic.h"

namespace {

using ShowLogic = ZUNSpecialAreaShowLogic;
using ZoneTabState = PlatformTest;
using Codes = std::vector<std::string>;

TEST_F(ZoneTabState, AFreshInstallIsInTheFirstTimeStateWithNoLastZone) {
    EXPECT_TRUE(ShowLogic::isFirstTime());
    EXPECT_EQ(ShowLogic::lastSpecialAreaId(), std::nullopt);
    EXPECT_EQ(ShowLogic::recentReviewGames(), std::nullopt);

    ShowLogic::setFirstTime(false);
    EXPECT_FALSE(ShowLogic::isFirstTime());
    EXPECT_EQ(NSUserDefaults::standardUserDefaults()->objectForKey("ZUNSpecialAreaShowLogicFirstTimeKey"), false);
    ShowLogic::setFirstTime(true);
    EXPECT_TRUE(ShowLogic::isFirstTime());
}

TEST_F(ZoneTabState, AnEmptyOrAbsentCodeKeepsTheLastZone) {
    ShowLogic::setLastSpecialArea("g1");
    ShowLogic::setLastSpecialArea(std::string());
    ShowLogic::setLastSpecialArea(std::nullopt);
    EXPECT_EQ(ShowLogic::lastSpecialAreaId(), "g1");
    ShowLogic::setLastSpecialArea("g2");
    EXPECT_EQ(ShowLogic::lastSpecialAreaId(), "g2");
    EXPECT_EQ(NSUserDefaults::standardUserDefaults()->stringForKey("ZUNSpecialAreaShowLogicLastSpecialAreaKey"), "g2");
}

TEST_F(ZoneTabState, RecentGamesKeepTheThreeLatestWithoutRepeats) {
    const struct {
        std::optional<std::string> code;
        Codes after;
    } steps[] = {
        {"P", {"P"}},           {"Q", {"Q", "P"}},      {"R", {"R", "Q", "P"}}, {"S", {"S", "R", "Q"}},
        {"Q", {"Q", "S", "R"}}, {"Q", {"Q", "S", "R"}}, {"", {"Q", "S", "R"}},  {std::nullopt, {"Q", "S", "R"}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.code.value_or("(none)"));
        ShowLogic::addRecentReviewGameWithCode(step.code);
        EXPECT_EQ(ShowLogic::recentReviewGames(), step.after);
    }
    EXPECT_EQ(NSUserDefaults::standardUserDefaults()->arrayForKey("ZUNSpecialAreaShowLogicRecentReviewGames"),
              Json(Codes{"Q", "S", "R"}));
}

}  // namespace
