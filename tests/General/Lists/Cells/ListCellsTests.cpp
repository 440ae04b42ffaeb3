/*
 * Checks the layout and state of the default table cell, the plain section header and the hollow
 * view, and the helpers that compute and change scroll offsets. The cell tests get a finished cell
 * from laidOutCell and compare frames in points. The scroll tests share a fixture with fixed
 * insets and content size, from which their expected offsets can be worked out by hand. In both
 * groups some steps build on the state left by earlier ones, so their order matters.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "General/Controls/ZUNNewsBadgeView.h"
#include "General/Lists/Cells/UIScrollView+Utility.h"
#include "General/Lists/Cells/ZUNDefaultStyleTableViewCell.h"
#include "General/Lists/Cells/ZUNHollowView.h"
#include "General/Lists/Cells/ZUNTableViewDefaultPlainSectionHeaderView.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/UIKit/PlatformScrollDragSimulator.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"

namespace {

using DefaultStyleCells = PlatformTest;

// Returns a cell that has already been laid out, so its frames can be read at once. Texts, image
// and arrow visibility are set before the layout call because the positions depend on them.
std::shared_ptr<ZUNDefaultStyleTableViewCell> laidOutCell(UITableViewCellStyle style, bool icon, bool arrow) {
    auto cell = std::make_shared<ZUNDefaultStyleTableViewCell>(style, "cell");
    cell->setFrame(
        CGRectMake(0, 0, UIScreen::mainScreen()->bounds().size.width, ZUNDefaultStyleTableViewCell::kContentHeight));
    cell->textLabel()->setText("Title");
    cell->detailTextLabel()->setText("detail");
    // The buffer holds four bytes for each of the 25 by 25 pixels. Without this call the image
    // view has no image, which is the case where the title moves to the left margin.
    if (icon) cell->imageView()->setImage(UIImage::imageWithRGBAData(25, 25, std::vector<uint8_t>(25 * 25 * 4, 255)));
    cell->indicatorImageView()->setHidden(!arrow);
    cell->layoutIfNeeded();
    return cell;
}

TEST_F(DefaultStyleCells, IconDecidesWhereTitleAndSeparatorStart) {
    struct Case {
        UITableViewCellStyle style;
        bool icon;
        CGFloat titleX, separatorLeft;
    };
    for (const Case& c : {Case{UITableViewCellStyleDefault, false, 13.333333333333334, 13.333333333333334},
                          Case{UITableViewCellStyleSubtitle, true, 49.77777777777778, 51.55555555555556}}) {
        auto cell = laidOutCell(c.style, c.icon, true);
        // The cases ask for the default and the subtitle style, yet the cell reports Value1 for
        // both: the style argument does not decide the layout.
        EXPECT_EQ(cell->style(), UITableViewCellStyleValue1);
        EXPECT_DOUBLE_EQ(cell->textLabel()->frame().origin.x, c.titleX);
        EXPECT_DOUBLE_EQ(cell->separatorInset().left, c.separatorLeft);
        // The detail is on the right, centred on the title.
        EXPECT_GT(CGRectGetMidX(cell->detailTextLabel()->frame()), CGRectGetMidX(cell->bounds()));
        EXPECT_DOUBLE_EQ(CGRectGetMidY(cell->detailTextLabel()->frame()), CGRectGetMidY(cell->textLabel()->frame()));
        if (c.icon) {
            EXPECT_DOUBLE_EQ(cell->imageView()->frame().origin.x, 13.333333333333334);
            EXPECT_EQ(cell->imageView()->frame().size, CGSizeMake(25, 25));
        }
        // The arrow is the cell's own indicatorImageView, so the built-in accessory has to stay
        // off even though the arrow is shown.
        EXPECT_EQ(cell->accessoryType(), UITableViewCellAccessoryNone);
        // Both sides are dereferenced, so the colours are compared and not the pointers to them.
        EXPECT_EQ(*cell->contentView()->backgroundColor(), *UIColor::clearColor());
    }
}

TEST_F(DefaultStyleCells, HidingTheArrowMovesTheDetailRight) {
    auto withArrow = laidOutCell(UITableViewCellStyleValue1, false, true);
    auto without = laidOutCell(UITableViewCellStyleValue1, false, false);
    // The difference of the two origins is the room that the arrow takes. The detail text is the
    // same in both cells, so its width cancels out.
    EXPECT_DOUBLE_EQ(without->detailTextLabel()->frame().origin.x - withArrow->detailTextLabel()->frame().origin.x,
                     14.222222222222221);
    // The arrow rests 14.2 points inside the content view's right edge.
    EXPECT_NEAR(CGRectGetMaxX(withArrow->indicatorImageView()->frame()),
                CGRectGetMaxX(withArrow->contentView()->bounds()) - 14.222222222222221, 0.5);
}

TEST_F(DefaultStyleCells, BadgeShowsNumberDotAlertAndHidesBesideTheTitle) {
    auto cell = laidOutCell(UITableViewCellStyleValue1, false, true);
    struct Case {
        std::function<void()> call;
        std::uint64_t number;
        long style;
    };
    // The calls run in turn on one cell, and the order counts. Hiding sets the number to 0 but
    // leaves the style as it was, so the last case expects the 3 set by the alert before it. The
    // empty hint and the alert both carry the number 1 and differ only in style.
    const std::vector<Case> cases = {{[&] { cell->setUnreadNumber(7); }, 7, 1},
                                     {[&] { cell->setEmptyHintString(); }, 1, 0},
                                     {[&] { cell->setAlertHint(); }, 1, 3},
                                     {[&] { cell->hideHint(); }, 0, 3}};
    for (const auto& c : cases) {
        c.call();
        advance(2);
        EXPECT_EQ(cell->badgeView()->badgeNumber(), c.number);
        EXPECT_EQ(cell->badgeView()->style(), c.style);
    }
    // Brings the badge back after hideHint, so that the position is checked with a visible badge.
    cell->setUnreadNumber(3);
    advance(2);
    // layoutIfNeeded does nothing unless a layout is pending, so the cell is marked first to make
    // sure that the badge is placed in this pass.
    cell->setNeedsLayout();
    cell->layoutIfNeeded();
    const CGRect title = cell->textLabel()->frame();
    const CGRect badge = cell->badgeView()->frame();
    // The gap scales with the screen width and is rounded to whole points. On a 320-point screen
    // 320 * 24 / 720 is 10.67, which gives 11.
    EXPECT_DOUBLE_EQ(badge.origin.x,
                     CGRectGetMaxX(title) + std::round(UIScreen::mainScreen()->bounds().size.width * 24 / 720));
    EXPECT_DOUBLE_EQ(CGRectGetMidY(badge), CGRectGetMidY(title));
}

TEST(PlainSectionHeaders, TitleInTheBlueTintAtTheMargin) {
    ZUNTableViewDefaultPlainSectionHeaderView header("header");
    auto sheet = ZUNStyleSheet::currentStyleSheet();
    header.setFrame(CGRectMake(0, 0, 320, 30));
    header.titleLabel()->setText("A");
    header.layoutIfNeeded();
    EXPECT_EQ(header.titleLabel()->textColor(), sheet->colorOfBlueTint());
    EXPECT_EQ(header.contentView()->backgroundColor(), sheet->colorOfBackground());
    EXPECT_DOUBLE_EQ(header.titleLabel()->frame().origin.x, sheet->lengthOfGlobalLeftRightMargin());
    EXPECT_DOUBLE_EQ(CGRectGetMidY(header.titleLabel()->frame()), 15);
}

TEST(HollowViews, TouchesFallThroughOutsideTheSolidRect) {
    auto view = std::make_shared<ZUNHollowView>(CGRectMake(0, 0, 100, 100));
    EXPECT_FALSE(view->isHollow());
    EXPECT_TRUE(view->pointInside(CGPointMake(50, 50), nullptr));
    // From here on the view's own bounds no longer decide. The same point (50, 50) that was inside
    // before now depends on the solid rect.
    view->setHollow(true);
    EXPECT_FALSE(view->pointInside(CGPointMake(50, 50), nullptr));  // zero solid rect: everything through
    view->setSolidRect(CGRectMake(0, 0, 100, 40));
    // The solid rect covers y from 0 to 40, so 20 is caught and 60 passes through, though both lie
    // within the view's 100 points.
    EXPECT_TRUE(view->pointInside(CGPointMake(50, 20), nullptr));
    EXPECT_FALSE(view->pointInside(CGPointMake(50, 60), nullptr));
}

class ScrollUtilities : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        window = std::make_shared<UIWindow>(CGRectMake(0, 0, 320, 480));
        window->makeKeyAndVisible();
        scroll = std::make_shared<UIScrollView>(CGRectMake(0, 0, 320, 480));
        scroll->setContentSize(CGSizeMake(320, 2000));
        // The top inset of 20 and the bottom inset of 10 differ, so a helper that mixed them up
        // would give a wrong limit.
        scroll->setContentInset(UIEdgeInsetsMake(20, 0, 10, 0));
        window->addSubview(scroll);
    }
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UIScrollView> scroll;
};

TEST_F(ScrollUtilities, OffsetLimits) {
    EXPECT_EQ(minimumYContentOffset(*scroll), -20);
    // This is 1530, the offset at which the end of the bottom inset meets the bottom edge of the
    // view.
    EXPECT_EQ(maximumYContentOffset(*scroll), 2000 + 10 - 480);
    EXPECT_EQ(minimumXContentOffset(*scroll), 0);
    EXPECT_EQ(maximumXContentOffset(*scroll), 0);
    scroll->setContentSize(CGSizeMake(320, 100));  // shorter than the view
    // The plain formula gives 100 + 10 - 480 = -370, which lies below the minimum of -20. The
    // maximum is held at the minimum, so the range never turns round.
    EXPECT_EQ(maximumYContentOffset(*scroll), minimumYContentOffset(*scroll));

    scroll->setContentOffset(CGPointMake(0, 500));
    scrollToTopAnimated(*scroll, false);
    // The top is the negative inset and not 0. At offset 0 the content would start under the 20
    // points of inset.
    EXPECT_EQ(scroll->contentOffset(), CGPointMake(0, -20));
}

TEST_F(ScrollUtilities, TopInsetChangeKeepsTheContentInPlaceOnlyAtRest) {
    scroll->setContentOffset(CGPointMake(0, 300));
    adjustTopContentInset(*scroll, 60);
    EXPECT_EQ(scroll->contentInset(), UIEdgeInsetsMake(60, 0, 10, 0));
    // The inset grows by 40 and the offset drops by 40. Their sum stays 320, so the content keeps
    // its distance from the inset's edge.
    EXPECT_EQ(scroll->contentOffset(), CGPointMake(0, 260));

    // Clamped: near the top the content cannot go above the new minimum.
    scroll->setContentOffset(CGPointMake(0, -60));
    adjustTopContentInset(*scroll, 20);
    // Here -60 + 40 gives -20, which is exactly the minimum for the new inset.
    EXPECT_EQ(scroll->contentOffset(), CGPointMake(0, -20));

    // During a drag only the inset changes.
    scroll->setContentOffset(CGPointMake(0, 300));
    PlatformScrollDragSimulator finger(scroll);
    finger.begin();
    finger.moveBy(CGVectorMake(0, -30), 0.1);
    // The offset is read from the view after the move, so the test does not depend on how far the
    // drag has scrolled it.
    const CGPoint dragged = scroll->contentOffset();
    adjustTopContentInset(*scroll, 100);
    EXPECT_EQ(scroll->contentInset().top, 100);
    EXPECT_EQ(scroll->contentOffset(), dragged);
    // The finger is lifted only after the checks, because the inset change has to happen while the
    // drag is still going on.
    finger.release();
}

}  // namespace
