/*
 * Covers a pop-up with a dimmed or blurred background, the blur function behind such pictures, a
 * panel with a close button below it, and a title bar that highlights. The pop-up is followed
 * through its whole cycle: created hidden in the window, shown, dismissed and shown again, with
 * time moved forward past each animation. Backgrounds are judged by reading raw pixels, four bytes
 * each with alpha last. The panel and bar tests compare frames after a layout pass and send
 * touches at window coordinates.
 */
#include <gtest/gtest.h>

#include "General/Controls/ZUNCloseView.h"
#include "General/Controls/ZUNPopUpView.h"
#include "General/Controls/ZUNTitleDisclosureBarControl.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"
#include "Support/ImageEffects/UIImage+ImageEffects.h"

namespace {

class ZUNPopUpViewTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
        window->makeKeyAndVisible();
    }
    std::shared_ptr<UIWindow> window;
};

TEST_F(ZUNPopUpViewTest, WaitsHiddenShowsOnceAtATimeAndLeavesTheWindowWhenDismissed) {
    // With no view to take a snapshot of, the background is plain black at 80 % opacity: 0.8 x 255
    // = 204 in the alpha byte.
    auto popUp = ZUNPopUpView::initWithFrame(window->bounds(), nullptr);
    EXPECT_EQ(popUp->superview(), window);
    EXPECT_TRUE(popUp->isHidden());
    const auto& background = popUp->backgroundImageView()->image();
    ASSERT_NE(background, nullptr);
    const auto& pixel = background->pixelData();
    ASSERT_GE(pixel.size(), 4u);
    EXPECT_EQ(pixel[0], 0);
    EXPECT_NEAR(pixel[3], 204, 1);

    popUp->showPopUpViewWithBackgroundView(nullptr);
    EXPECT_TRUE(popUp->isProcessing());
    EXPECT_FALSE(popUp->isHidden());
    EXPECT_FALSE(popUp->isUserInteractionEnabled());
    // The pop-up starts at twice its size. Touches stay off until the animation has ended, which
    // is also when isProcessing turns false.
    EXPECT_DOUBLE_EQ(popUp->layer()->presentationLayer()->transform().m11, 2.0);
    popUp->showPopUpViewWithBackgroundView(nullptr);  // ignored while showing
    advance(0.4);
    EXPECT_FALSE(popUp->isProcessing());
    EXPECT_TRUE(popUp->isUserInteractionEnabled());
    EXPECT_DOUBLE_EQ(popUp->alpha(), 1);

    popUp->dismissPopUpView();
    advance(0.4);
    EXPECT_TRUE(popUp->isHidden());
    // Dismissing takes the pop-up out of the window, not merely out of sight, so showing it again
    // has to add it back.
    EXPECT_EQ(popUp->superview(), nullptr);

    // Shown again, it is back on top of the window.
    window->addSubview(std::make_shared<UIView>(CGRectMake(0, 0, 10, 10)));
    popUp->showPopUpViewWithBackgroundView(nullptr);
    // The last subview is drawn on top. The plain view added just before would cover the pop-up if
    // it went back to its old place.
    EXPECT_EQ(window->subviews().back(), popUp);
    advance(0.4);
    EXPECT_FALSE(popUp->isHidden());
    popUp->dismissPopUpView();
    advance(0.4);
}

TEST_F(ZUNPopUpViewTest, BackgroundFromAViewIsItsBlurredSnapshot) {
    auto beneath = std::make_shared<UIView>(CGRectMake(0, 0, 40, 40));
    beneath->setBackgroundColor(UIColor::whiteColor());
    // Covers the left half, which leaves a hard black to white edge at x = 20 for the blur to
    // soften.
    auto black = std::make_shared<UIView>(CGRectMake(0, 0, 20, 40));
    black->setBackgroundColor(UIColor::blackColor());
    beneath->addSubview(black);
    auto popUp = ZUNPopUpView::initWithFrame(CGRectMake(0, 0, 40, 40), beneath);
    const auto& image = popUp->backgroundImageView()->image();
    ASSERT_NE(image, nullptr);
    const auto& pixels = image->pixelData();
    // Pixel sizes, not points, are used for the offsets, so they hold at other image scales too.
    // row is the byte offset at which the middle line starts.
    const size_t width = static_cast<size_t>(image->pixelSize().width);
    const size_t row = static_cast<size_t>(image->pixelSize().height / 2) * width * 4;
    // The hard edge in the middle is soft now; the far sides keep their colour.
    const int atEdge = pixels[row + (width / 2) * 4];
    EXPECT_GT(atEdge, 20);
    EXPECT_LT(atEdge, 235);
    EXPECT_LT(pixels[row], 40);
    EXPECT_GT(pixels[row + (width - 1) * 4], 215);
}

TEST_F(ZUNPopUpViewTest, BlurKeepsSizeAndAMaskKeepsTheOriginalOutsideIt) {
    std::vector<uint8_t> rgba(8 * 8 * 4, 255);
    // 8 * 4 pixels are the upper four lines. Alpha is left at 255, so they are opaque black.
    for (size_t i = 0; i < 8 * 4; ++i) rgba[i * 4] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = 0;  // top half black
    auto image = UIImage::imageWithRGBAData(8, 8, rgba);
    // Half of full red over black gives 0.5 x 255 = 127.5, hence the bound of 127 for the first
    // byte.
    auto blurred = applyBlurWithRadius(*image, 2, UIColor::redColor()->colorWithAlphaComponent(0.5), 1, nullptr);
    ASSERT_NE(blurred, nullptr);
    EXPECT_EQ(blurred->pixelSize(), image->pixelSize());
    EXPECT_GE(blurred->pixelData()[0], 127);  // half red over black
    // A mask that is transparent throughout lets none of the effect through, so the result must
    // match the source byte for byte, even with a large radius and a solid tint.
    std::vector<uint8_t> none(8 * 8 * 4, 0);
    auto masked = applyBlurWithRadius(*image, 10, UIColor::redColor(), 1, UIImage::imageWithRGBAData(8, 8, none));
    EXPECT_EQ(masked->pixelData(), image->pixelData());
}

TEST_F(ZUNPopUpViewTest, CloseButtonSitsUnderThePanelByTheGap) {
    auto close = std::make_shared<ZUNCloseView>(CGRectMake(0, 0, 300, 400));
    window->addSubview(close);
    window->layoutIfNeeded();
    // Without a gap the button touches the panel: 400 - 44 = 356 is both the panel's height and
    // the button's top.
    EXPECT_DOUBLE_EQ(close->closeButton()->frame().origin.y, close->contentView()->frame().size.height);
    EXPECT_EQ(close->closeButton()->frame().size, CGSizeMake(44, 44));
    EXPECT_DOUBLE_EQ(close->closeButton()->frame().origin.y, 356);
    // The gap is taken from the panel and the button stays at the bottom: 400 - 44 - 20 = 336,
    // with the button still at 356.
    close->setGapBetweenContentViewAndCloseButton(20);
    window->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(close->contentView()->frame().size.height, 336);
    EXPECT_DOUBLE_EQ(close->closeButton()->frame().origin.y, 356);
    close->setCornerRadiusOfContentView(12);
    EXPECT_DOUBLE_EQ(close->contentView()->layer()->cornerRadius(), 12);
}

TEST_F(ZUNPopUpViewTest, TitleBarHighlightsWhilePressedOrSelected) {
    auto bar = std::make_shared<ZUNTitleDisclosureBarControl>(CGRectMake(0, 100, 375, 44));
    window->addSubview(bar);
    bar->setTitle(std::string("Forum"));
    EXPECT_EQ(bar->title(), "Forum");
    // The first subview lies at the back, which keeps the highlight behind the title.
    EXPECT_EQ(bar->subviews().front(), bar->highlightedView());
    PlatformTouchSimulator touch;
    // The point is inside the bar, which spans 100 to 144 in the window's y.
    touch.down(CGPointMake(100, 120));
    EXPECT_DOUBLE_EQ(bar->highlightedView()->alpha(), 1);
    touch.up();
    EXPECT_DOUBLE_EQ(bar->highlightedView()->alpha(), 0);
    bar->setSelected(true);
    EXPECT_DOUBLE_EQ(bar->highlightedView()->alpha(), 1);
    // A complete tap on the selected bar turns off the highlight that selection alone had kept at
    // 1.
    touch.down(CGPointMake(100, 120));
    touch.up();
    EXPECT_DOUBLE_EQ(bar->highlightedView()->alpha(), 0);

    auto hint = std::make_shared<UIView>(CGRectMake(0, 0, 30, 10));
    bar->setHintView(hint);
    window->layoutIfNeeded();
    const CGFloat spacing = ZUNStyleSheet::currentStyleSheet()->lengthOfHorizontalSpacing1();
    // The hint ends one spacing to the left of the disclosure image. Its frame is right only after
    // a layout pass.
    EXPECT_DOUBLE_EQ(CGRectGetMaxX(hint->frame()), bar->disclosureImageView()->frame().origin.x - spacing);
    bar->setHintView(nullptr);
    EXPECT_EQ(hint->superview(), nullptr);
}

}  // namespace
