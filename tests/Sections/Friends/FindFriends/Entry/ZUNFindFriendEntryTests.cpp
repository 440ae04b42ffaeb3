#include <gtest/gtest.h>

#include "General/StaticFiles/ZUNStaticFilesManager.h"
#include "General/StyleSheets/Areas/ZUNFriendStyleSheet.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"
#include "Sections/Friends/FindFriends/Entry/ZUNFindFriendEntryViewController.h"
#include "Sections/Friends/FindFriends/Entry/ZUNFriendCompleteInformationViewController.h"
#include "Sections/Friends/FindFriends/Page/ZUNFindFriendViewController.h"

namespace {

class FindFriendEntry : public PlatformTest {
protected:
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
};

}  // namespace

TEST_F(FindFriendEntry, EachStyleHasItsPictureColourAndMarginAndAChangeBeforeLoadingShowsOnLoad) {
    const auto& css = *ZUNFriendStyleSheet::currentStyleSheet();
    const std::string folder = ZUNStaticFilesManager::manager()->path() + "/u9-res/";
    struct Case {
        bool dark;
        const char* picture;
        CGFloat margin;
        std::shared_ptr<UIColor> colour;
    };
    const Case cases[] = {
        {false, "seekfriend_empty.jpg", css.findFriendEntryTitleTopMargin(), css.colorOfDarkText()},
        {true, "seekfriend_empty_dark.png", css.findFriendEntryTitleDarkTopMargin(), css.colorOfLighterText()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        // Made in the other style and switched before the view loads.
        auto card = ZUNFindFriendEntryViewController::initWithDarkStyle(!c.dark, "iOS_no_friend_nor_chat");
        card->setDarkStyle(c.dark);
        EXPECT_EQ(card->backgroundImageURL().path(), folder + c.picture);
        auto view = card->view();
        view->setFrame(CGRectMake(0, 0, 375, 400));
        view->layoutIfNeeded();
        EXPECT_EQ(card->titleLabel()->textColor(), c.colour);
        EXPECT_NEAR(CGRectGetMinY(card->titleLabel()->frame()) - CGRectGetMaxY(card->backgroundImageView()->frame()),
                    c.margin, 0.5);
        EXPECT_EQ(card->findFriendButton()->titleForState(UIControlStateNormal), "飞奔去求交往吧");
    }
}

TEST_F(FindFriendEntry, TheButtonPushesThePageWithItsSourceOrRunsItsBlock) {
    auto card = ZUNFindFriendEntryViewController::initWithDarkStyle(false, "iOS_no_friend_nor_chat");
    card->view();
    card->findFriendButtonTouched();  // no navigation controller: nothing

    auto owner = std::make_shared<UIViewController>();
    auto navigation = UINavigationController::initWithRootViewController(owner);
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    owner->addChildViewController(card);
    card->findFriendButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    auto page = std::dynamic_pointer_cast<ZUNFindFriendViewController>(navigation->topViewController());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->from(), "iOS_no_friend_nor_chat");
    EXPECT_EQ(page->firstUserId(), std::nullopt);

    int ran = 0;
    card->buttonBlock = [&] { ++ran; };
    card->findFriendButtonTouched();
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(navigation->viewControllers().size(), 2u);
}

TEST_F(FindFriendEntry, TheCompletionScreensButtonDismissesItThenPushesThePageUnderIt) {
    auto below = std::make_shared<UIViewController>();
    auto navigation = UINavigationController::initWithRootViewController(below);
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    auto screen = ZUNFriendCompleteInformationViewController::init();
    EXPECT_TRUE(screen->isViewLoaded());
    EXPECT_EQ(screen->titleLabel()->text(), "你的信息已完整");
    EXPECT_TRUE(screen->findFriendEntryViewController()->darkStyle());
    navigation->presentViewController(screen, false, nullptr);
    runUntilIdle();
    screen->findFriendEntryViewController()->findFriendButton()->sendActionsForControlEvents(
        UIControlEventTouchUpInside);
    advance(2);
    ASSERT_EQ(navigation->viewControllers().size(), 2u);
    EXPECT_FALSE(navigation->presentedViewController());
    auto page = std::dynamic_pointer_cast<ZUNFindFriendViewController>(navigation->topViewController());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->from(), "iOS_information_completed");
}
