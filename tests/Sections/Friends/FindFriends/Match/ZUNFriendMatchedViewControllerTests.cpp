#include <gtest/gtest.h>

#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/RootTabBar/ZUNUnavailableScreenViewController.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "Platform/Foundation/NSTimer.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"
#include "Sections/Friends/FindFriends/Match/ZUNFriendMatchedViewController.h"

namespace {

class FriendMatch : public PlatformTest {
protected:
    std::shared_ptr<ZUNFriendMatchedViewController> present(const std::optional<std::string>& gender,
                                                            bool countingDown) {
        auto user = std::make_shared<ZUNUserInfoModel>();
        user->userId = "u9";
        user->gender = gender;
        auto screen = ZUNFriendMatchedViewController::initWithMatchedUser(user, countingDown);
        navigation = UINavigationController::initWithRootViewController(std::make_shared<UIViewController>());
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        navigation->presentViewController(screen, true, nullptr);
        runUntilIdle();
        return screen;
    }
    std::string title(const std::shared_ptr<ZUNFriendMatchedViewController>& screen) {
        return screen->chatButton()->titleForState(UIControlStateNormal).value_or("");
    }
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
    std::shared_ptr<UINavigationController> navigation;
};

}  // namespace

TEST_F(FriendMatch, TheSecondTitleNamesTheMatchedUsersPronoun) {
    const std::pair<std::optional<std::string>, const char*> cases[] = {{"male", "原来他也想认识你"},
                                                                        {"female", "原来她也想认识你"},
                                                                        {std::nullopt, "原来Ta也想认识你"},
                                                                        {"x", "原来Ta也想认识你"}};
    for (const auto& [gender, text] : cases) {
        auto screen = present(gender, false);
        EXPECT_EQ(screen->titleLabel2()->text(), text);
        EXPECT_EQ(title(screen), "发私信");
    }
}

TEST_F(FriendMatch, TheCountdownShowsWholeSecondsAndOpensTheChatOnceAfterThreeSeconds) {
    int dismissed = 0;
    auto screen = present("female", true);
    screen->dismissedBlock = [&] { ++dismissed; };
    EXPECT_EQ(title(screen), "发私信 (3s)");
    // The countdown starts when the entrance ends, with a tick at once.
    for (int i = 0; i < 100 && !screen->timer(); ++i) advance(0.0625);
    ASSERT_TRUE(screen->timer());
    std::vector<std::string> shown{title(screen)};
    for (int tick = 0; tick < 6; ++tick) {
        advance(0.5);
        shown.push_back(title(screen));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"发私信 (3s)", "发私信 (3s)", "发私信 (2s)", "发私信 (2s)",
                                               "发私信 (1s)", "发私信 (1s)", "发私信 (0s)"}));
    EXPECT_TRUE(navigation->presentedViewController()) << "exactly three seconds do not open the chat";
    advance(0.5);
    advance(2);
    EXPECT_FALSE(navigation->presentedViewController());
    EXPECT_EQ(ZUNScreenRegistry::screenClassName(navigation->topViewController()), "ZUNChatViewController");
    EXPECT_EQ(navigation->viewControllers().size(), 2u);
    EXPECT_EQ(dismissed, 1);
    advance(5);
    EXPECT_EQ(navigation->viewControllers().size(), 2u);
}

TEST_F(FriendMatch, ClosingNeverOpensTheChatEvenWhenTheCountdownRunsOut) {
    int dismissed = 0;
    auto screen = present("male", true);
    screen->dismissedBlock = [&] { ++dismissed; };
    advance(2);
    screen->exitButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    advance(6);
    EXPECT_FALSE(navigation->presentedViewController());
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    EXPECT_EQ(dismissed, 1);
}
