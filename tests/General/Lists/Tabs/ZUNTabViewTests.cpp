/*
 * Puts a tab view in a window and checks which separators show, where items and lines land, and
 * how an item spaces its icon and title. Each test fills the fixture's tab view through
 * setTabItems and then reads its state back. Frames are read only after the window's
 * layoutIfNeeded, which turns the constraints into positions.
 */
#include <gtest/gtest.h>

#include "General/Lists/Tabs/ZUNTabView.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/NSLayoutConstraint.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"

namespace {

class ZUNTabViewTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
        window->makeKeyAndVisible();
        tabView = std::make_shared<ZUNTabView>(CGRectMake(0, 100, 300, 40));
        window->addSubview(tabView);
    }
    // A fixed-size item standing for an icon.
    static std::shared_ptr<UIView> box(CGFloat width) {
        auto view = std::make_shared<UIView>();
        view->setTranslatesAutoresizingMaskIntoConstraints(false);
        // Only the width is fixed. The height is left to the tab view, which is why an item can be
        // expected to measure 40 less two insets.
        view->addConstraint(std::make_shared<NSLayoutConstraint>(view.get(), NSLayoutAttributeWidth,
                                                                 NSLayoutRelationEqual, nullptr,
                                                                 NSLayoutAttributeNotAnAttribute, 1, width));
        return view;
    }
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<ZUNTabView> tabView;
};

TEST_F(ZUNTabViewTest, SeparatorsShowOnlyBetweenItems) {
    tabView->setTabItems({box(20)});
    // Every item brings its own line, the last one included, and that last line is hidden. One
    // item therefore means one line, not zero.
    EXPECT_EQ(tabView->seperatorViews().size(), 1u);
    EXPECT_TRUE(tabView->seperatorViews()[0]->isHidden());

    // Holding the old item keeps it alive past the replacement, so its lost superview can still be
    // checked.
    auto old = tabView->tabItems()[0];
    tabView->setTabItems({box(20), box(30), box(40)});
    EXPECT_FALSE(old->superview());
    ASSERT_EQ(tabView->seperatorViews().size(), 3u);
    EXPECT_FALSE(tabView->seperatorViews()[0]->isHidden());
    EXPECT_FALSE(tabView->seperatorViews()[1]->isHidden());
    EXPECT_TRUE(tabView->seperatorViews()[2]->isHidden());
    // Three items plus three lines; an item or line left over from the first call would raise the
    // count.
    EXPECT_EQ(tabView->subviews().size(), 6u);

    tabView->setSeperatorColor(UIColor::redColor());
    for (const auto& line : tabView->seperatorViews())
        EXPECT_TRUE(line->backgroundColor()->isEqual(*UIColor::redColor()));
}

TEST_F(ZUNTabViewTest, ItemsAndLinesFollowTheGaps) {
    tabView->setTabItems({box(20), box(30)});
    tabView->setLeadingGap(5);
    tabView->setBetweenGap(6);
    window->layoutIfNeeded();
    const auto& items = tabView->tabItems();
    const auto& lines = tabView->seperatorViews();
    // About 3.65 points at the top and again at the bottom, leaving an item roughly 32.7 of the 40
    // points.
    const CGFloat inset = 375.0 / 720 * 7;
    EXPECT_NEAR(items[0]->frame().origin.x, 5, 1e-6);
    // The layout engine puts edges on device pixels (half points at scale 2).
    EXPECT_NEAR(items[0]->frame().origin.y, inset, 0.25);
    // Top and bottom edges may each shift by a quarter point, so the height gets twice the
    // tolerance.
    EXPECT_NEAR(items[0]->frame().size.height, 40 - 2 * inset, 0.5);
    EXPECT_NEAR(lines[0]->frame().origin.x, 25 + 6, 1e-6);
    EXPECT_NEAR(lines[0]->frame().size.width, ZUNStyleSheet::currentStyleSheet()->lengthOf1px(), 1e-6);
    // The first item ends at 5 + 20 = 25 and the second starts two gaps later, at 37. The line's
    // own width is not added.
    EXPECT_NEAR(items[1]->frame().origin.x, 25 + 12, 1e-6);
    // Changing a gap updates the same constraints.
    tabView->setBetweenGap(10);
    window->layoutIfNeeded();
    EXPECT_NEAR(items[1]->frame().origin.x, 25 + 20, 1e-6);
}

TEST_F(ZUNTabViewTest, ItemWithoutTitleHasNoGap) {
    auto image = UIImage::imageWithRGBAData(12, 12, std::vector<uint8_t>(12 * 12 * 4, 255));
    auto titled = ZUNTabItemView::createWithIcon(image, "12");
    auto bare = ZUNTabItemView::createWithIcon(image, "");
    tabView->setTabItems({titled, bare});
    window->layoutIfNeeded();
    const CGFloat gap = ZUNStyleSheet::currentStyleSheet()->lengthOfVerticalSpacing4();
    EXPECT_EQ(titled->gap(), gap);
    EXPECT_NEAR(titled->titleLabel()->frame().origin.x, CGRectGetMaxX(titled->iconImageView()->frame()) + gap, 1e-6);
    EXPECT_NEAR(bare->titleLabel()->frame().origin.x, CGRectGetMaxX(bare->iconImageView()->frame()), 1e-6);
}

}  // namespace
