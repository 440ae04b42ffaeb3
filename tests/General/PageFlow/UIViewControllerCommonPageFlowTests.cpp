#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Login/ZUNLoginUser.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/PageFlow/UIViewController+CommonPageFlow.h"
#include "General/RootTabBar/ZUNUnavailableScreenViewController.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"
#include "RunLoopPump.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

// A screen inside a navigation controller and a modal screen without one,
// both in a window; the two destinations start unbuilt.
class CommonPageFlow : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        navigation->presentViewController(modal, false, nullptr);
        runUntilIdle();
    }
    static void logIn(bool loggedIn) {
        ZUNLoginManager::manager()->setCurrentUser(loggedIn ? std::make_shared<ZUNLoginUser>("u1", "d1", "t1")
                                                            : nullptr);
    }
    // What the call opened: pushed on the navigation controller or presented
    // over the modal screen (null: nothing).
    std::shared_ptr<UIViewController> opened() const {
        if (navigation->viewControllers().size() > 1) return navigation->topViewController();
        return modal->presentedViewController();
    }

    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
    std::shared_ptr<UIViewController> inNavigation = std::make_shared<UIViewController>();
    std::shared_ptr<UINavigationController> navigation =
        UINavigationController::initWithRootViewController(inNavigation);
    std::shared_ptr<UIViewController> modal = std::make_shared<UIViewController>();
};

// Who may open what, and how: the homepage needs a navigation controller but
// no login; the authentication page needs a login and is presented where there
// is no navigation controller. Unbuilt screens open as "not available".
TEST_F(CommonPageFlow, OpensByNameWhereTheCallerCan) {
    auto record = ZUNUserInfoModel::modelFromJSON({{"_id", "u7"}, {"nickname", "七"}});
    struct Case {
        const char* name;
        bool loggedIn;
        bool fromModal;
        bool homepage;      // else the authentication page
        const char* opens;  // screen class, null: nothing
    };
    // The modal screen's page stays up: it comes last.
    const Case cases[] = {
        {"homepage from a navigation stack, logged out", false, false, true, "ZUNOthersHomepageViewController"},
        {"homepage from a modal screen", true, true, true, nullptr},
        {"authentication, logged in, navigation stack", true, false, false, "ZUNPersonAuthenticationViewController"},
        {"authentication, logged out (the login is not finished)", false, false, false, nullptr},
        {"authentication, logged in, modal screen", true, true, false, "ZUNPersonAuthenticationViewController"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        logIn(c.loggedIn);
        const auto from = c.fromModal ? modal : inNavigation;
        if (c.homepage) {
            gotoUserHomePageWithUid(from, "u7");
        } else {
            gotoPersonAuthenticationWithUserInfo(from, record);
        }
        runUntilIdle();
        const auto screen = opened();
        if (!c.opens) {
            EXPECT_FALSE(screen && ZUNScreenRegistry::isScreenOfClass(screen, "ZUNOthersHomepageViewController"));
            EXPECT_FALSE(screen && ZUNScreenRegistry::isScreenOfClass(screen, "ZUNPersonAuthenticationViewController"));
            continue;
        }
        ASSERT_NE(screen, nullptr);
        EXPECT_TRUE(ZUNScreenRegistry::isScreenOfClass(screen, c.opens));
        const auto placeholder = std::dynamic_pointer_cast<ZUNUnavailableScreenViewController>(screen);
        ASSERT_NE(placeholder, nullptr) << "an unbuilt screen shows as not available";
        EXPECT_EQ(placeholder->screenClassName(), c.opens);
        if (!c.fromModal) navigation->popToRootViewControllerAnimated(false);
        runUntilIdle();
    }
}

// Once built, the screens get their arguments: the user id and the photos-tab
// preference, the profile record; a factory that refuses opens nothing.
TEST_F(CommonPageFlow, BuiltScreensGetTheirArguments) {
    std::vector<Json> arguments;
    const auto factory = [&](const Json& given) -> std::shared_ptr<UIViewController> {
        arguments.push_back(given);
        if (given.contains("user_id") && given["user_id"] == "") return nullptr;
        return std::make_shared<UIViewController>();
    };
    ASSERT_TRUE(ZUNScreenRegistry::registerScreen("ZUNOthersHomepageViewController", factory));
    ASSERT_TRUE(ZUNScreenRegistry::registerScreen("ZUNPersonAuthenticationViewController", factory));
    logIn(true);

    gotoUserHomePageWithUid(inNavigation, "u7", true);
    runUntilIdle();
    EXPECT_EQ(navigation->viewControllers().size(), 2u);
    gotoUserHomePageWithUid(inNavigation, "");
    runUntilIdle();
    EXPECT_EQ(navigation->viewControllers().size(), 2u) << "a refused homepage opens nothing";
    gotoPersonAuthenticationWithUserInfo(inNavigation, ZUNUserInfoModel::modelFromJSON({{"_id", "u7"}}));
    gotoPersonAuthenticationWithUserInfo(modal, nullptr);
    runUntilIdle();
    EXPECT_EQ(navigation->viewControllers().size(), 3u);
    EXPECT_NE(modal->presentedViewController(), nullptr);

    ASSERT_EQ(arguments.size(), 4u);
    EXPECT_EQ(arguments[0], (Json{{"user_id", "u7"}, {"priorAlbum", true}}));
    EXPECT_EQ(arguments[1], (Json{{"user_id", ""}, {"priorAlbum", false}}));
    EXPECT_EQ(arguments[2]["userInfo"]["_id"], "u7");
    EXPECT_TRUE(arguments[3]["userInfo"].is_null());
}

// The game page by its id (null without one), its tab bar hidden when asked;
// without the screen the HUD says so and nothing is pushed.
TEST_F(CommonPageFlow, TheGamePageOpensByIdOrSaysItIsNotAvailable) {
    gotoGamePageWithGameId(*inNavigation, std::string("g1"));
    runUntilIdle();
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    EXPECT_EQ(ZUNProgressHUD::currentStatus(), "not available: game page");

    std::vector<Json> arguments;
    ASSERT_TRUE(ZUNScreenRegistry::registerScreen("ZUNGameViewController", [&](const Json& given) {
        arguments.push_back(given);
        return std::make_shared<UIViewController>();
    }));
    gotoGamePageWithGameId(*inNavigation, std::string("g1"));
    runUntilIdle();
    ASSERT_EQ(navigation->viewControllers().size(), 2u);
    EXPECT_FALSE(navigation->topViewController()->hidesBottomBarWhenPushed());
    gotoGamePageWithGameId(*inNavigation, std::nullopt, true);
    runUntilIdle();
    ASSERT_EQ(navigation->viewControllers().size(), 3u);
    EXPECT_TRUE(navigation->topViewController()->hidesBottomBarWhenPushed());
    ASSERT_EQ(arguments.size(), 2u);
    EXPECT_EQ(arguments[0], (Json{{"gameId", "g1"}}));
    EXPECT_EQ(arguments[1], (Json{{"gameId", nullptr}}));
}

}  // namespace
