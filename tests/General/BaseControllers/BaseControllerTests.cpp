#include <gtest/gtest.h>

#include "General/BaseControllers/ZUNUITableView.h"
#include "General/BaseControllers/ZUNUITableViewCell.h"
#include "General/BaseControllers/ZUNUITableViewController.h"
#include "General/BaseControllers/ZUNUIViewController.h"
#include "General/Navigation/ZUNUINavigationController.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UICollectionViewFlowLayout.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"
#include "ScreenTesting.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

class BaseControllers : public PlatformTest {
protected:
    void show(const std::shared_ptr<UIViewController>& root) {
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        runUntilIdle();
    }
    void settle() { settleScreens(); }
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>();
};

TEST_F(BaseControllers, ScreensTakeThePageBackgroundAndHideTheTabBar) {
    auto screen = std::make_shared<ZUNUIViewController>();
    EXPECT_TRUE(screen->hidesBottomBarWhenPushed());
    EXPECT_EQ(screen->view()->backgroundColor(), ZUNStyleSheet::currentStyleSheet()->colorOfBackground());
    EXPECT_TRUE(screen->extendedLayoutIncludesOpaqueBars());
    EXPECT_EQ(screen->preferredStatusBarStyle(), UIStatusBarStyleLightContent);
}

TEST_F(BaseControllers, GoBackPopsOrDismisses) {
    auto root = std::make_shared<ZUNUIViewController>();
    auto pushed = std::make_shared<ZUNUIViewController>();
    auto navigation = ZUNUINavigationController::initWithRootViewController(root);
    auto host = std::make_shared<ZUNUIViewController>();
    show(host);
    host->presentViewController(navigation, false, nullptr);
    settle();
    navigation->pushViewController(pushed, false);
    settle();
    pushed->goBack();  // pushed: pops one level
    settle();
    EXPECT_EQ(navigation->topViewController(), root);
    root->goBack();  // the root of a presented stack: dismisses
    settle();
    EXPECT_FALSE(host->presentedViewController());

    auto alone = std::make_shared<ZUNUIViewController>();
    host->presentViewController(alone, false, nullptr);
    settle();
    alone->goBack();
    settle();
    EXPECT_FALSE(host->presentedViewController());
}

TEST_F(BaseControllers, AScreenLeavingTakesTheProgressHUDWithIt) {
    auto collection = std::make_shared<ZUNUICollectionViewController>(std::make_shared<UICollectionViewFlowLayout>());
    const std::vector<std::pair<const char*, std::shared_ptr<UIViewController>>> screens = {
        {"view", std::make_shared<ZUNUIViewController>()},
        {"table", std::make_shared<ZUNUITableViewController>(UITableViewStylePlain)},
        {"collection", collection},
    };
    for (const auto& [name, screen] : screens) {
        SCOPED_TRACE(name);
        auto navigation = ZUNUINavigationController::initWithRootViewController(std::make_shared<UIViewController>());
        show(navigation);
        navigation->pushViewController(screen, false);
        settle();
        ZUNProgressHUD::showWithStatus("loading");
        ASSERT_TRUE(ZUNProgressHUD::isVisible());
        navigation->popViewControllerAnimated(true);
        EXPECT_EQ(ZUNProgressHUD::currentKind(), ZUNProgressHUDKind::None) << "gone as the screen starts leaving";
        settle();
        EXPECT_FALSE(ZUNProgressHUD::isVisible());
    }
}

class Rows : public ZUNUITableViewController {
public:
    NSInteger numberOfRowsInSection(UITableView&, NSInteger) override { return 3; }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView&, NSIndexPath) override {
        return std::make_shared<ZUNUITableViewCell>(UITableViewCellStyleDefault, "row");
    }
};

TEST_F(BaseControllers, TableScreensUseTheAppTableAndClearSelectionsOnReturn) {
    auto rows = std::make_shared<Rows>();
    auto table = rows->zunTableView();
    ASSERT_TRUE(table);
    EXPECT_EQ(rows->view(), table);
    EXPECT_EQ(table->separatorInset(), UIEdgeInsetsMake(0, 16, 0, 0));
    EXPECT_EQ(table->separatorColor(), ZUNStyleSheet::currentStyleSheet()->colorOfSeperatorOnLightBackground());
    EXPECT_FALSE(table->showsVerticalScrollIndicator());
    auto navigation = ZUNUINavigationController::initWithRootViewController(rows);
    show(navigation);
    table->selectRowAtIndexPath(NSIndexPath::indexPathForRow(2, 0), false, UITableViewScrollPositionNone);
    navigation->pushViewController(std::make_shared<ZUNUIViewController>(), false);
    settle();
    navigation->popViewControllerAnimated(true);
    settle();
    EXPECT_TRUE(table->indexPathsForSelectedRows().empty());

    rows->setClearsSelectionOnViewWillAppear(false);
    table->selectRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0), false, UITableViewScrollPositionNone);
    navigation->pushViewController(std::make_shared<ZUNUIViewController>(), false);
    settle();
    navigation->popViewControllerAnimated(false);
    settle();
    EXPECT_EQ(table->indexPathsForSelectedRows().size(), 1u);
}

TEST_F(BaseControllers, ControlsInListsKeepTheirTouchesUnlessAsked) {
    auto table = std::make_shared<ZUNUITableView>(CGRectMake(0, 0, 320, 480));
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    auto label = std::make_shared<UILabel>(CGRectZero);
    EXPECT_FALSE(table->touchesShouldCancelInContentView(button));
    EXPECT_TRUE(table->touchesShouldCancelInContentView(label));
    table->touchesShouldBeCancelledInControl = true;
    EXPECT_TRUE(table->touchesShouldCancelInContentView(button));
}

TEST_F(BaseControllers, CellsHoldTheBackgroundsOfRegisteredViews) {
    auto cell = std::make_shared<ZUNUITableViewCell>(UITableViewCellStyleDefault, "cell");
    auto sheet = ZUNStyleSheet::currentStyleSheet();
    EXPECT_EQ(cell->backgroundColor(), sheet->colorOfListOrCardBackground());
    EXPECT_EQ(cell->selectedBackgroundView()->backgroundColor(), sheet->colorOfHighlightedMaskOnLightBackground());
    auto placeholder = std::make_shared<UIImageView>(CGRectMake(0, 0, 40, 40));
    auto grey = UIColor::grayColor();
    placeholder->setBackgroundColor(grey);
    auto label = std::make_shared<UILabel>(CGRectMake(50, 0, 100, 20));
    auto yellow = UIColor::yellowColor();
    label->setBackgroundColor(yellow);
    cell->contentView()->addSubview(placeholder);
    cell->contentView()->addSubview(label);

    cell->setHighlighted(true, false);
    EXPECT_EQ(placeholder->backgroundColor(), grey);
    EXPECT_NE(label->backgroundColor(), yellow);  // cleared as usual
    cell->setHighlighted(false, false);
    cell->registerHoldBackgroundColorUIViewSubClass<UILabel>();
    cell->setSelected(true, false);
    EXPECT_EQ(label->backgroundColor(), yellow);
}

TEST_F(BaseControllers, EditingSupplementFollowsTheCellColour) {
    auto cell = std::make_shared<ZUNUITableViewCell>(UITableViewCellStyleDefault, "cell");
    cell->setFrame(CGRectMake(0, 0, 320, 60));
    cell->setEditing(true, false);
    auto supplement = cell->editingSumplementView();
    EXPECT_EQ(supplement->superview(), cell);
    EXPECT_EQ(cell->subviews().front(), supplement);
    EXPECT_EQ(supplement->frame(), CGRectMake(320, 0, 320, 60));
    auto blue = UIColor::blueColor();
    cell->setBackgroundColor(blue);
    EXPECT_EQ(supplement->backgroundColor(), blue);
    cell->layoutSubviews();
    EXPECT_EQ(cell->subviews().front(), supplement);
}

}  // namespace
