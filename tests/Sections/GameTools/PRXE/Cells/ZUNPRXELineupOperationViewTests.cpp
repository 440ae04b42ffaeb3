#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "General/Controls/ZUNBookmarkButton.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"
#include "Sections/GameTools/PRXE/Cells/ZUNPRXELineupOperationView.h"
#include "Sections/GameTools/PRXE/Model/ZUNPRXELineupModel.h"

namespace {

class PRXELineupBar : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        record = ZUNPRXELineupModel::modelFromJSON({{"_id", "p1"}, {"have_bookmarked", false}, {"comment_count", 3}});
        bar = ZUNPRXELineupOperationView::initWithFrame(CGRectMake(0, 0, 320, 44));
        bar->setModel(record);
    }
    static void postBookmark(const std::string& identifier, long action) {
        NSNotificationCenter::defaultCenter()->postNotificationName(
            ZUNBookmarkDidChangeNotification, nullptr,
            Json{{ZUNBookmarkIdentify, identifier}, {ZUNBookmarkAction, action}});
    }

    std::shared_ptr<ZUNPRXELineupModel> record;
    std::shared_ptr<ZUNPRXELineupOperationView> bar;
};

TEST_F(PRXELineupBar, HasABookmarkButtonInPlaceOfTheShareButton) {
    EXPECT_EQ(bar->shareButton(), nullptr);
    ASSERT_TRUE(bar->bookmarkButton());
    EXPECT_EQ(bar->bookmarkButton()->type(), "lineup");
    EXPECT_EQ(bar->bookmarkButton()->identifier(), "p1");
    EXPECT_FALSE(bar->bookmarkButton()->bookmarked());
    bar->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(CGRectGetMaxX(bar->bookmarkButton()->frame()), 320);
}

TEST_F(PRXELineupBar, AcceptedBookmarksOfItsLineupReachTheBarAndTheRecord) {
    postBookmark("other", 1);
    EXPECT_FALSE(record->bookmarked);
    EXPECT_FALSE(bar->bookmarkButton()->bookmarked());
    postBookmark("p1", 1);
    EXPECT_TRUE(record->bookmarked);
    EXPECT_TRUE(bar->bookmarkButton()->bookmarked());
    postBookmark("p1", 0);
    EXPECT_FALSE(record->bookmarked);
    EXPECT_FALSE(bar->bookmarkButton()->bookmarked());
}

TEST_F(PRXELineupBar, TheCommentActionOpensTheDetailPageOrItsPlaceholder) {
    auto window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
    auto list = std::make_shared<UIViewController>();
    auto navigation = UINavigationController::initWithRootViewController(list);
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    bar->setBelongToVC(list);
    bar->commentButtonClickAction(nullptr, true);
    runUntilIdle();
    ASSERT_EQ(navigation->viewControllers().size(), 2u);
    EXPECT_TRUE(
        ZUNScreenRegistry::isScreenOfClass(navigation->topViewController(), "ZUNPRXELineupDetailViewController"));
}

}  // namespace
