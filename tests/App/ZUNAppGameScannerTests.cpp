#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "App/ZUNAppComposition.h"
#include "General/Application/AppDelegate.h"
#include "General/Application/ZUNShellServices.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Login/ZUNLoginUser.h"
#include "General/StaticFiles/ZUNStaticFilesManager.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UITabBarController.h"
#include "Platform/UIKit/UIViewController.h"
#include "PlatformTest.h"

namespace fs = std::filesystem;

namespace {

struct LaunchCase {
    const char* label;
    bool gameInstalled;
    bool loggedIn;
    unsigned long tab;
};

// The launch's first tab with the game scanner the composition installs: the
// discovery tab (index 1) only when no publisher game is installed and nobody
// is logged in. One case per process: the scanner scans once per run.
class AppGameScanner : public PlatformTest, public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(AppGameScanner, TheLaunchPicksTheDiscoveryTabOnlyWithNoGameAndNoLogin) {
    const auto& c = GetParam();
    const fs::path map = ZUNStaticFilesManager::manager()->path() / "config/switches/game-map.json";
    fs::create_directories(map.parent_path());
    std::ofstream(map) << R"({"iOS": {"games": [{"code": "g10", "scheme": "gameone://"},
                                               {"code": "g20", "scheme": "gametwo://"}]}})";
    if (c.gameInstalled)
        UIApplication::sharedApplication()->registerURLHandler("gametwo", [](const NSURL&) { return true; });
    if (c.loggedIn) ZUNLoginManager::manager()->setCurrentUser(std::make_shared<ZUNLoginUser>("me", "d1", "t1"));

    auto delegate = ZUNAppComposition::makeApplicationDelegate();
    auto tabs = std::make_shared<UITabBarController>();
    tabs->setViewControllers({std::make_shared<UIViewController>(), std::make_shared<UIViewController>()});
    tabs->setSelectedIndex(0);
    delegate->goToDiscoveryIfNeededWhenInController(tabs);

    EXPECT_EQ(tabs->selectedIndex(), c.tab);
    ASSERT_TRUE(ZUNShellServices::shared().installedAppsGameCode);
    EXPECT_EQ(ZUNShellServices::shared().installedAppsGameCode(),
              c.gameInstalled ? std::vector<std::string>{"g20"} : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Launches, AppGameScanner,
                         ::testing::Values(LaunchCase{"NoGameNobodyLoggedIn", false, false, 1},
                                           LaunchCase{"AGameInstalled", true, false, 0},
                                           LaunchCase{"LoggedIn", false, true, 0},
                                           LaunchCase{"AGameInstalledAndLoggedIn", true, true, 0}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
