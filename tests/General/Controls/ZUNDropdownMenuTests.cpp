/*
 * Opens a three-item dropdown menu in a window and checks its selection, its rows and how it
 * closes. A tap on a row sets the checked index, runs the block and starts closing, while a tap on
 * the background just closes. Opening and closing are animated, so the tests advance the clock by
 * half a second before they touch the rows or look for what is left.
 */
#include <gtest/gtest.h>

#include "ControlsWindowTest.h"
#include "General/Controls/ZUNDropdownMenu.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIControl.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"

namespace {

class ZUNDropdownMenuTest : public ControlsWindowTest {
protected:
    void SetUp() override {
        ControlsWindowTest::SetUp();
        menu = ZUNDropdownMenu::initWithTitles({"Heroes", "Skills", "Line-ups"});
    }
    void TearDown() override {
        // A test may end while the menu is still closing, as after a second tap on a row; this
        // lets the animation finish before the teardown.
        advance(1.0);
        PlatformTest::TearDown();
    }
    std::shared_ptr<ZUNDropdownMenu> menu;
};

TEST_F(ZUNDropdownMenuTest, NewMenuHasNoCheckedItemAndIndexesOutsideGiveNothing) {
    EXPECT_EQ(menu->selectedIndex(), -1);
    EXPECT_EQ(menu->titles().size(), 3u);
    EXPECT_EQ(menu->menuItemAtIndex(3), nullptr);
    EXPECT_EQ(menu->menuItemAtIndex(-1), nullptr);
    ASSERT_NE(menu->menuItemAtIndex(1), nullptr);
    EXPECT_EQ(menu->menuItemAtIndex(1)->contentView()->titleLabel()->text(), "Skills");
    menu->setSelectedIndex(0);
    EXPECT_EQ(menu->selectedIndex(), 0);
    // An index past the last item is neither clamped to 2 nor ignored, which would leave 0: it
    // clears the selection.
    menu->setSelectedIndex(7);
    EXPECT_EQ(menu->selectedIndex(), -1);
    EXPECT_EQ(menu->itemHeight, ZUNStyleSheet::currentStyleSheet()->dropdownMenuItemHeight());
    EXPECT_FALSE(menu->bounce);
}

TEST_F(ZUNDropdownMenuTest, TappingARowChecksItRunsTheBlockAndCloses) {
    menu->setSelectedIndex(0);
    std::vector<long> checked;
    // The block reads selectedIndex() when it runs, so the recorded 2 shows that the index is
    // updated before the block is called.
    menu->setMenuItemCheckedBlock([&] { checked.push_back(menu->selectedIndex()); });
    menu->showFromRect(CGRectMake(0, 0, 375, 64), window);
    EXPECT_TRUE(menu->isOpen());
    EXPECT_TRUE(menu->isAnimating());
    advance(0.5);
    EXPECT_FALSE(menu->isAnimating());
    ASSERT_EQ(menu->rowControls().size(), 3u);
    ASSERT_TRUE(PlatformTouchSimulator::tap(menu->rowControls()[2]));
    EXPECT_EQ(checked, std::vector<long>{2});
    EXPECT_TRUE(menu->menuItemAtIndex(2)->contentView()->checked());
    EXPECT_FALSE(menu->menuItemAtIndex(0)->contentView()->checked());
    EXPECT_FALSE(menu->isOpen());
    // isOpen() turns false as soon as closing starts, but the container view is expected to be
    // gone only once the animation has had its time.
    advance(0.5);
    EXPECT_EQ(menu->containerView(), nullptr);

    // The checked row again: the block runs again.
    menu->showFromRect(CGRectMake(0, 0, 375, 64), window);
    advance(0.5);
    ASSERT_TRUE(PlatformTouchSimulator::tap(menu->rowControls()[2]));
    EXPECT_EQ(checked, (std::vector<long>{2, 2}));
}

TEST_F(ZUNDropdownMenuTest, BackgroundTapClosesAndCopiesShareItems) {
    menu->showFromRect(CGRectMake(0, 0, 375, 64), window);
    advance(0.5);
    // The point has to lie below the three rows, so that the tap meets the background and not an
    // item.
    PlatformTouchSimulator::tap(window, CGPointMake(100, 600));
    EXPECT_FALSE(menu->isOpen());
    advance(0.5);
    auto copied = menu->copy();
    EXPECT_EQ(copied->items(), menu->items());
    EXPECT_NE(copied->backgroundView, menu->backgroundView);
    EXPECT_EQ(copied->itemHeight, menu->itemHeight);
}

}  // namespace
