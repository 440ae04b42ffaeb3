#include <gtest/gtest.h>

#include "General/StyleSheets/Areas/ZUNDiscoveryStyleSheet.h"
#include "Platform/CoreGraphics/CGContext.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIGraphics.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"
#include "Sections/Shared/Discovery/View/ZUNDiscoverySectionTitleDecoratorView.h"
#include "Sections/Shared/Discovery/View/ZUNDiscoverySectionTitleView.h"

namespace {

class DiscoverySectionTitle : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        const auto& sheet = ZUNDiscoveryStyleSheet::currentStyleSheet();
        height = sheet->lengthOfGlobalLeftRightMargin() + sheet->sectionTitleViewForegroundEdgeSize().height -
                 sheet->sectionTitleViewBackgroundEdgeSize().height;
        window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
        header = std::make_shared<ZUNDiscoverySectionTitleView>(CGRectMake(0, 100, 375, height));
        window->addSubview(header);
        window->makeKeyAndVisible();
    }
    // The ribbon rendered on its own at scale 1.
    std::vector<std::uint8_t> ribbonPixel(CGPoint point) {
        const auto& ribbon = header->decoratorView();
        UIGraphicsBeginImageContextWithOptions(ribbon->bounds().size, false, 1);
        auto context = UIGraphicsGetCurrentContext();
        ribbon->layer()->renderInContext(context);
        auto answer = context->pixelAt(std::size_t(point.x), std::size_t(point.y));
        UIGraphicsEndImageContext();
        return answer;
    }
    CGFloat height = 0;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<ZUNDiscoverySectionTitleView> header;
};

TEST_F(DiscoverySectionTitle, TheRibbonFitsTheTitleAndStandsOnTheHeadersBottom) {
    const auto& sheet = ZUNDiscoveryStyleSheet::currentStyleSheet();
    const CGFloat extra =
        2 * (sheet->sectionTitleViewTextPadding() + sheet->sectionTitleViewBackgroundEdgeSize().width +
             sheet->sectionTitleViewForegroundEdgeSize().width);
    for (const char* title : {"精彩活动", "礼包", "一个很长很长的栏目标题"}) {
        SCOPED_TRACE(title);
        header->setTitle(title);
        header->layoutIfNeeded();
        const CGRect ribbon = header->decoratorView()->frame();
        const CGFloat textWidth = header->titleLabel()->intrinsicContentSize().width;
        EXPECT_GT(textWidth, 0);
        EXPECT_DOUBLE_EQ(ribbon.size.width, textWidth + extra);
        EXPECT_DOUBLE_EQ(ribbon.size.height, sheet->sectionTitleViewForegroundEdgeSize().height);
        EXPECT_DOUBLE_EQ(CGRectGetMaxY(ribbon), height);
        EXPECT_NEAR(CGRectGetMidX(ribbon), 375.0 / 2, 0.5);
        EXPECT_NEAR(CGRectGetMidX(header->titleLabel()->frame()), CGRectGetMidX(ribbon), 0.5);
        EXPECT_EQ(header->title(), title);
    }
    // The card's band: fgH − bgH high at the bottom, the line along its top.
    const CGRect band = header->bottomView()->frame();
    EXPECT_DOUBLE_EQ(band.size.height, sheet->sectionTitleViewForegroundEdgeSize().height -
                                           sheet->sectionTitleViewBackgroundEdgeSize().height);
    EXPECT_DOUBLE_EQ(CGRectGetMaxY(band), height);
    EXPECT_DOUBLE_EQ(header->topLineView()->frame().origin.y, band.origin.y);
}

TEST_F(DiscoverySectionTitle, AnUncolouredRibbonIsGreyWithDarkenedFlaps) {
    header->setTitle("精彩活动");
    header->layoutIfNeeded();
    const auto& sheet = ZUNDiscoveryStyleSheet::currentStyleSheet();
    const CGSize bg = sheet->sectionTitleViewBackgroundEdgeSize();
    const CGSize fg = sheet->sectionTitleViewForegroundEdgeSize();
    const CGRect bounds = header->decoratorView()->bounds();
    // The front band in the middle: plain grey.
    const auto middle = ribbonPixel(CGPointMake(CGRectGetMidX(bounds), CGRectGetMidY(bounds)));
    EXPECT_NEAR(middle[0], 128, 2);
    EXPECT_EQ(middle[3], 255);
    // A flap (beside the front band, within bgH of the top): grey under the 0.3 black mask.
    const auto flap = ribbonPixel(CGPointMake(1, bg.height - 1));
    EXPECT_NEAR(flap[0], 128 * 0.7, 3);
    EXPECT_EQ(flap[3], 255);
    // Below the flaps, outside the narrowing front band: nothing.
    const auto outside = ribbonPixel(CGPointMake(bg.width + fg.width / 4, bounds.size.height - 1));
    EXPECT_EQ(outside[3], 0);

    header->setForegroundColor(UIColor::colorWithRed(1, 0, 0, 1));
    const auto red = ribbonPixel(CGPointMake(CGRectGetMidX(bounds), CGRectGetMidY(bounds)));
    EXPECT_EQ(red[0], 255);
    EXPECT_EQ(red[1], 0);
}

TEST_F(DiscoverySectionTitle, ATapOnTheRibbonRunsTheBlockWhenThereIsOne) {
    header->setTitle("精彩活动");
    window->layoutIfNeeded();
    // Tapping on the title itself reaches the ribbon under it.
    EXPECT_TRUE(PlatformTouchSimulator::tap(header->titleLabel()));
    int touched = 0;
    header->touchedBlock = [&] { ++touched; };
    EXPECT_TRUE(PlatformTouchSimulator::tap(header->titleLabel()));
    EXPECT_EQ(touched, 1);
    // Beside the ribbon, on the card's band: no tap.
    EXPECT_TRUE(PlatformTouchSimulator::tap(header, CGPointMake(5, height - 2)));
    EXPECT_EQ(touched, 1);
}

}  // namespace
