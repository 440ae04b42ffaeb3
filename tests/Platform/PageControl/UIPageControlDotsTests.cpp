/*
 * Checks how a page control lays out, fills and hides its dots and how taps move its current page.
 * The fixture puts a control 200 points wide in a key window, and the tests read its subviews as
 * the dots. The filled() helper turns their colours into a row of flags, so a test can compare the
 * whole row at once.
 */
#include <gtest/gtest.h>

#include "Platform/CoreText/UIColor.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIPageControl.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"

namespace {

class PageControlDotsTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
        window->makeKeyAndVisible();
        pages = std::make_shared<UIPageControl>(CGRectMake(0, 100, 200, 37));
        window->addSubview(pages);
    }
    // Which dots carry the current-page fill.
    std::vector<bool> filled() const {
        // A dot counts as filled when its colour equals the current-page tint, so this tells dots
        // apart only while the two tints differ.
        std::vector<bool> result;
        for (const auto& dot : pages->subviews())
            result.push_back(dot->backgroundColor() == pages->currentPageIndicatorTintColor());
        return result;
    }
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UIPageControl> pages;
};

TEST_F(PageControlDotsTest, OneCentredRoundDotPerPageWithTheCurrentOneFilled) {
    pages->setNumberOfPages(3);
    pages->layoutIfNeeded();
    ASSERT_EQ(pages->subviews().size(), 3u);
    // 3 dots of 7 and 2 gaps of 9 = 39 points, centred in 200.
    const CGFloat left = (200 - 39) / 2.0;
    // The dots start at 80.5, 96.5 and 112.5: a step of 16 is one dot of 7 and one gap of 9.
    // Vertically (37 - 7) / 2 gives 15, and a radius of 3.5 is half a dot, which makes it round.
    for (std::size_t i = 0; i < 3; ++i) {
        const CGRect frame = pages->subviews()[i]->frame();
        EXPECT_DOUBLE_EQ(frame.origin.x, left + 16.0 * i);
        EXPECT_DOUBLE_EQ(frame.origin.y, 15);
        EXPECT_DOUBLE_EQ(frame.size.width, 7);
        EXPECT_DOUBLE_EQ(pages->subviews()[i]->layer()->cornerRadius(), 3.5);
    }
    EXPECT_EQ(filled(), (std::vector<bool>{true, false, false}));

    pages->setCurrentPage(2);
    EXPECT_EQ(filled(), (std::vector<bool>{false, false, true}));
    // Page 2 no longer exists once two pages are left, so the current page falls back to the last
    // one, 1.
    pages->setNumberOfPages(2);
    EXPECT_EQ(pages->subviews().size(), 2u);
    EXPECT_EQ(pages->currentPage(), 1);
    EXPECT_EQ(filled(), (std::vector<bool>{false, true}));

    auto red = UIColor::redColor();
    pages->setPageIndicatorTintColor(red);
    EXPECT_EQ(pages->subviews()[0]->backgroundColor(), red);
}

TEST_F(PageControlDotsTest, TapsOnEitherHalfMoveOnePageAndRefillTheDots) {
    pages->setNumberOfPages(4);
    int changes = 0;
    pages->addTarget(
        nullptr, [&](auto&) { ++changes; }, UIControlEventValueChanged);
    const struct {
        CGFloat x;
        long page;
    } taps[] = {{150, 1}, {150, 2}, {20, 1}, {100, 2}, {150, 3}, {150, 3}};
    // From page 0 the taps lead to 1, 2, 1, 2, 3 and 3. The tap at x = 100 lies exactly on the
    // middle and counts as the right half.
    for (const auto& tap : taps) {
        // Dots take no touches: the control gets them wherever they land.
        ASSERT_TRUE(PlatformTouchSimulator::tap(pages, CGPointMake(tap.x, 18)));
        EXPECT_EQ(pages->currentPage(), tap.page);
    }
    EXPECT_EQ(changes, 5);  // the last tap is past the last page
    EXPECT_EQ(filled(), (std::vector<bool>{false, false, false, true}));
}

TEST_F(PageControlDotsTest, ASinglePageHidesItsDotWhenAsked) {
    pages->setNumberOfPages(1);
    pages->setHidesForSinglePage(true);
    EXPECT_TRUE(pages->subviews()[0]->isHidden());
    // The hiding follows the page count: a second page brings the dot back, and the control itself
    // stays visible.
    pages->setNumberOfPages(2);
    EXPECT_FALSE(pages->subviews()[0]->isHidden());
    EXPECT_FALSE(pages->isHidden());
}

}  // namespace
