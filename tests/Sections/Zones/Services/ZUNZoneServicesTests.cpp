#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "FakeApplicationServer.h"
#include "FakeZoneRoutes.h"
#include "General/Application/ZUNShellServices.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Login/ZUNLoginUser.h"
#include "General/RootTabBar/ZUNUITabbarController.h"
#include "General/Spotlight/ZUNSearchManager.h"
#include "General/Web/Bridge/ZUNUIWebViewDelegate.h"
#include "Platform/CoreSpotlight/CSSearchableIndex.h"
#include "Platform/CoreSpotlight/CSSearchableItem.h"
#include "Sections/Shared/Zones/Model/ZUNCurrentPlayerManager.h"
#include "Sections/Shared/Zones/Model/ZUNSpecialAreaShowLogic.h"
#include "Sections/Zones/Services/ZUNZoneServices.h"

namespace {

class ZoneServices : public ApplicationServerTest {
protected:
    void SetUp() override {
        ApplicationServerTest::SetUp();
        ZUNShellServices::shared().installedAppsGameCode = [] { return std::vector<std::string>{}; };
        ZUNZoneServices::installServices();
    }
    bool refresh() {
        std::optional<bool> outcome;
        ZUNCurrentPlayerManager::manager()->refreshZonesWithSuccess([&](const auto&) { outcome = true; },
                                                                    [&](const auto&) { outcome = false; });
        EXPECT_TRUE(runUntil([&] { return outcome.has_value(); }));
        return outcome.value_or(false);
    }
    FakeZoneRoutes routes{server};
};

TEST_F(ZoneServices, TheRootTabBarReadsAndWritesTheZoneTabState) {
    auto& tabBar = ZUNRootTabBarServices::shared();
    ASSERT_TRUE(tabBar.zoneIsFirstTime && tabBar.zoneSetFirstTime && tabBar.zoneSetLastSpecialArea);
    EXPECT_TRUE(tabBar.zoneIsFirstTime());
    tabBar.zoneSetFirstTime(false);
    EXPECT_FALSE(ZUNSpecialAreaShowLogic::isFirstTime());
    tabBar.zoneSetLastSpecialArea("g2");
    tabBar.zoneSetLastSpecialArea(std::string());
    EXPECT_EQ(ZUNSpecialAreaShowLogic::lastSpecialAreaId(), "g2");
}

TEST_F(ZoneServices, TheWebLoginInformationNamesTheCurrentGameAndItsRole) {
    ZUNLoginManager::manager()->setCurrentUser(std::make_shared<ZUNLoginUser>("u1", "d1", "t1"));
    // No zones yet: no game.
    EXPECT_FALSE(ZUNUIWebViewDelegate::loginInfo().contains("game"));

    routes.serveZones(
        "u1", Json::array({FakeZoneRoutes::game("g1", {FakeZoneRoutes::role("r1")}), FakeZoneRoutes::game("g2")}));
    ASSERT_TRUE(refresh());
    auto info = ZUNUIWebViewDelegate::loginInfo();
    EXPECT_EQ(info["game"], "g1");
    EXPECT_EQ(info["role"], "r1");

    ZUNCurrentPlayerManager::manager()->setCurrentGameCode("g2");
    info = ZUNUIWebViewDelegate::loginInfo();
    EXPECT_EQ(info["game"], "g2");
    EXPECT_FALSE(info.contains("role"));
}

TEST_F(ZoneServices, AZoneRefreshReachesTheSearchIndex) {
    const auto search = ZUNSearchManager::manager();
    ASSERT_NE(search, nullptr);
    const auto index = CSSearchableIndex::defaultSearchableIndex();
    const auto domain = ZUNSearchManager::zoneDomainIdentifier();

    routes.serveZones("", Json::array({FakeZoneRoutes::game("g1"), FakeZoneRoutes::game("g2")}));
    ASSERT_TRUE(refresh());
    advance(search->delayTimeForStartup);
    ASSERT_TRUE(runUntil([&] { return index->platformItemsInDomain(domain).size() == 2; }));
    std::vector<std::string> titles;
    for (const auto& item : index->platformItemsInDomain(domain))
        titles.push_back(item->attributeSet->title.value_or(""));
    std::sort(titles.begin(), titles.end());
    EXPECT_EQ(titles, (std::vector<std::string>{"游戏g1 专区", "游戏g2 专区"}));

    // The next refresh replaces the zone items.
    routes.serveZones("", Json::array({FakeZoneRoutes::game("g3")}));
    ASSERT_TRUE(refresh());
    advance(search->delayTimeForStartup);
    ASSERT_TRUE(runUntil([&] { return index->platformItemsInDomain(domain).size() == 1; }));
    EXPECT_EQ(index->platformItemsInDomain(domain).front()->uniqueIdentifier,
              ZUNSearchManager::searchableItemModelForZone({"g3", std::nullopt, std::nullopt}).uniqueIdentifier());
}

}  // namespace
