/*
 * Checks button styles and button subclasses by reading back images, colours, insets and frames
 * for each control state. The style functions write per-state images and title colours into a
 * plain button, so the tests read them with no layout or touch. The subclasses are tested through
 * layout passes, hit tests and simulated taps. Highlights that come on or go off after a touch
 * depend on the run loop, so those tests drive it with runUntil, runUntilIdle or advance before
 * they look at the state.
 */
#include <gtest/gtest.h>

#include "General/Controls/UIButton+ZUNButtonStyle.h"
#include "General/Controls/UIView+Copy.h"
#include "General/Controls/ZUNDirectionButton.h"
#include "General/Controls/ZUNDropdownButton.h"
#include "General/Controls/ZUNEasyHitButton.h"
#include "General/Controls/ZUNIgnoreAreaWithU9Button.h"
#include "General/Controls/ZUNScaleImageButton.h"
#include "General/Controls/ZUNTouchEffectDelayButton.h"
#include "General/Controls/ZUNUIButton.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/NSAttributeValue.h"
#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"

namespace {

// Gives each test a fresh key window of 375 by 667 for the buttons that need a superview or real
// touches.
class ZUNButtonStyleTest : public PlatformTest {
protected:
    void SetUp() override {
        // The base set-up runs first, so that the window is created on a platform that is ready.
        PlatformTest::SetUp();
        window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
        window->makeKeyAndVisible();
    }
    // Makes an opaque white image with four bytes per pixel, so 4 by 4 takes 64 bytes. Sizes must
    // be whole numbers: the buffer length and the two dimensions are rounded down separately and
    // would otherwise disagree.
    static std::shared_ptr<UIImage> solidImage(CGSize size) {
        std::vector<uint8_t> rgba(static_cast<size_t>(size.width * size.height) * 4, 255);
        return UIImage::imageWithRGBAData(static_cast<size_t>(size.width), static_cast<size_t>(size.height),
                                          std::move(rgba));
    }
    std::shared_ptr<UIWindow> window;
};

TEST_F(ZUNButtonStyleTest, HollowStyleOutlinesAndTintsAnExistingImageOnly) {
    const auto sheet = ZUNStyleSheet::currentStyleSheet();
    auto plain = std::make_shared<UIButton>(CGRectMake(0, 0, 80, 30));
    applyHollowStyle(*plain);
    // Styling must not invent an image for a button that had none.
    EXPECT_EQ(plain->imageForState(UIControlStateNormal), nullptr);
    EXPECT_EQ(plain->layer()->borderWidth(), sheet->lengthOf1px());
    EXPECT_EQ(plain->layer()->cornerRadius(), sheet->buttonCornerRadius());
    // Clipping keeps the pressed background inside the rounded corners.
    EXPECT_TRUE(plain->clipsToBounds());
    EXPECT_DOUBLE_EQ(plain->layer()->borderColor()->alpha, 0.5);
    EXPECT_DOUBLE_EQ(plain->titleColorForState(UIControlStateDisabled)->alpha(), 0.3);
    ASSERT_NE(plain->backgroundImageForState(UIControlStateHighlighted), nullptr);

    auto withImage = std::make_shared<UIButton>(CGRectMake(0, 0, 80, 30));
    auto icon = solidImage(CGSizeMake(4, 4));
    // The image has to be set before the style is applied, because the style tints the image it
    // finds at that moment.
    withImage->setImage(icon, UIControlStateNormal);
    applyHollowStyleWithTintColor(*withImage, *UIColor::redColor());
    auto tinted = withImage->imageForState(UIControlStateNormal);
    ASSERT_NE(tinted, nullptr);
    // The tint produces a new image object and the button no longer shows the one it was given.
    EXPECT_NE(tinted, icon);
    EXPECT_FALSE(withImage->adjustsImageWhenHighlighted());
    const auto& pixels = tinted->pixelData();
    // Guards the reads below, since one pixel needs four bytes. White (255, 255, 255) tinted red
    // must come out as (255, 0, 0).
    ASSERT_GE(pixels.size(), 4u);
    EXPECT_EQ(pixels[0], 255);
    EXPECT_EQ(pixels[1], 0);
    EXPECT_EQ(pixels[2], 0);
}

TEST_F(ZUNButtonStyleTest, PlainStyleShowsOpaqueNormalTextWhateverTheTintAlpha) {
    auto button = std::make_shared<UIButton>(CGRectMake(0, 0, 80, 30));
    applyPlainStyle(*button);
    // Normal text is fully opaque, while pressed and disabled text fade to 0.3 and 0.24, so a
    // disabled button is the faintest of the three.
    EXPECT_DOUBLE_EQ(button->titleColorForState(UIControlStateNormal)->alpha(), 1.0);
    EXPECT_NEAR(button->titleColorForState(UIControlStateHighlighted)->alpha(), 0.3, 1e-9);
    EXPECT_NEAR(button->titleColorForState(UIControlStateDisabled)->alpha(), 0.24, 1e-9);
}

TEST_F(ZUNButtonStyleTest, SolidStylesFillNormalPressedAndDisabledStates) {
    const auto sheet = ZUNStyleSheet::currentStyleSheet();
    auto button = std::make_shared<UIButton>(CGRectMake(0, 0, 80, 30));
    applySolidStyleNormalWithBlueDisableWithGray(*button);
    // One pixel is enough for a flat fill, because the background is stretched over the button.
    EXPECT_EQ(button->backgroundImageForState(UIControlStateNormal)->size(), CGSizeMake(1, 1));
    ASSERT_NE(button->backgroundImageForState(UIControlStateHighlighted), nullptr);
    EXPECT_NE(button->backgroundImageForState(UIControlStateHighlighted),
              button->backgroundImageForState(UIControlStateNormal));
    // The disabled state must not be dimmed a second time by the button itself.
    EXPECT_FALSE(button->adjustsImageWhenDisabled());
    EXPECT_NEAR(button->titleColorForState(UIControlStateDisabled)->alpha(), 0.2, 1e-9);
    EXPECT_TRUE(button->titleColorForState(UIControlStateNormal)->isEqual(*sheet->colorOfLighterText()));
    EXPECT_EQ(button->layer()->borderWidth(), 0);

    // Caps of 3 on a 10-point image leave a middle of 4 points to stretch. The pressed image made
    // from it must keep the caps and the stretch mode, or its edges would be distorted when the
    // button is pressed.
    auto resizable = solidImage(CGSizeMake(10, 10))->resizableImageWithCapInsets(UIEdgeInsetsMake(3, 3, 3, 3));
    auto other = std::make_shared<UIButton>(CGRectMake(0, 0, 80, 30));
    applySolidStyleWithBackgroundImage(*other, resizable, *UIColor::blackColor());
    auto pressed = other->backgroundImageForState(UIControlStateHighlighted);
    ASSERT_NE(pressed, nullptr);
    EXPECT_TRUE(UIEdgeInsetsEqualToEdgeInsets(pressed->capInsets(), UIEdgeInsetsMake(3, 3, 3, 3)));
    EXPECT_EQ(pressed->resizingMode(), UIImageResizingModeStretch);
}

TEST_F(ZUNButtonStyleTest, BackgroundColoursNeedANormalColourAndMaskOnlyWithAMask) {
    auto button = std::make_shared<UIButton>(CGRectMake(0, 0, 80, 30));
    // Without a normal colour the normal state gets no background, even though the other two
    // colours are given.
    applyBackgroundColor(*button, nullptr, UIColor::redColor(), UIColor::blackColor());
    EXPECT_EQ(button->backgroundImageForState(UIControlStateNormal), nullptr);
    // With no mask colour there is no pressed image, so the lookup for the highlighted state ends
    // at the normal one.
    applyBackgroundColor(*button, UIColor::whiteColor(), UIColor::redColor(), nullptr);
    auto normal = button->backgroundImageForState(UIControlStateNormal);
    ASSERT_NE(normal, nullptr);
    EXPECT_EQ(button->backgroundImageForState(UIControlStateHighlighted), normal);  // falls back to normal
    EXPECT_NE(button->backgroundImageForState(UIControlStateSelected), normal);
    applyBackgroundColor(*button, UIColor::whiteColor(), UIColor::redColor(), UIColor::blackColor());
    // States combine as bits, so selected and highlighted together is an entry of its own. With a
    // mask it must differ from plain selected, or pressing a selected button would show no change.
    EXPECT_NE(button->backgroundImageForState(UIControlStateSelected | UIControlStateHighlighted),
              button->backgroundImageForState(UIControlStateSelected));
}

TEST_F(ZUNButtonStyleTest, DirectionButtonStacksImageAboveTitleCentredAsAGroup) {
    auto button = std::make_shared<ZUNDirectionButton>(CGRectMake(0, 0, 100, 60));
    EXPECT_EQ(button->layoutDirection(), 3);
    EXPECT_EQ(button->betweenSpace(), 5);
    button->setImage(solidImage(CGSizeMake(20, 20)), UIControlStateNormal);
    button->setTitle(std::string("Tt"), UIControlStateNormal);
    // Direction 2 puts the image above the title; the default is 3.
    button->setLayoutDirection(2);
    button->layoutIfNeeded();
    const CGSize title = button->titleLabel()->intrinsicContentSize();
    // The group is the image (20), the gap (5) and the title, centred in 60. A title 15 high gives
    // (60 - 40) / 2 = 10, so the image starts at 10 and the title at 10 + 25 = 35.
    const double iy = (60 - 5 - 20 - title.height) / 2;
    // Image and title are each centred across the width on their own: (100 - 20) / 2 = 40 for the
    // image.
    EXPECT_EQ(button->imageView()->frame(), CGRectMake(40, iy, 20, 20));
    EXPECT_EQ(button->titleLabel()->frame(), CGRectMake((100 - title.width) / 2, iy + 25, title.width, title.height));
    // The bottom inset of 25 makes room for the image's height and the gap; the right inset of -20
    // takes back the width the image would need beside the title.
    EXPECT_TRUE(UIEdgeInsetsEqualToEdgeInsets(button->contentEdgeInsets(), UIEdgeInsetsMake(0, 0, 25, -20)));

    // Without a title the insets stay as they are and the standard layout holds.
    auto bare = std::make_shared<ZUNDirectionButton>(CGRectMake(0, 0, 100, 60));
    bare->setImage(solidImage(CGSizeMake(20, 20)), UIControlStateNormal);
    bare->setLayoutDirection(1);
    EXPECT_TRUE(UIEdgeInsetsEqualToEdgeInsets(bare->contentEdgeInsets(), UIEdgeInsetsZero));

    // Opposite sides get opposite signs, so the content moves by (3, 4) and keeps its size.
    EXPECT_TRUE(
        UIEdgeInsetsEqualToEdgeInsets(ZUNDirectionButton::edgeInsetsWithXOffset(3, 4), UIEdgeInsetsMake(4, 3, -4, -3)));
}

TEST_F(ZUNButtonStyleTest, CreatedDirectionButtonIsHollowCallsItsBlockAndFlashesBack) {
    int taps = 0;
    // The factory adds the button to the view it is given, so the test has no addSubview call.
    auto button = ZUNDirectionButton::creatButtonWithTitle("Go", CGRectMake(10, 10, 100, 40), window, [&] { ++taps; });
    EXPECT_EQ(button->superview(), window);
    EXPECT_EQ(button->layoutDirection(), 0);
    EXPECT_EQ(button->layer()->cornerRadius(), ZUNStyleSheet::currentStyleSheet()->buttonCornerRadius());
    ASSERT_TRUE(PlatformTouchSimulator::tap(button));
    EXPECT_EQ(taps, 1);
    // The highlight comes on after the tap has ended, so the first wait is for it to appear and
    // the second lets it clear.
    runUntil([&] { return button->isHighlighted(); });
    runUntilIdle();
    EXPECT_FALSE(button->isHighlighted());
}

TEST_F(ZUNButtonStyleTest, DropdownButtonWidensByItsMarginTurnsItsArrowAndFollowsTheTitleColour) {
    auto button = std::make_shared<ZUNDropdownButton>(CGRectMake(0, 0, 120, 40));
    ASSERT_NE(button->dropdownImage(), nullptr) << "menu_arrow_down in the bundle";
    // A template image is drawn in the tint colour, which is what lets the arrow follow the
    // title's colour below.
    EXPECT_EQ(button->imageForState(UIControlStateNormal)->renderingMode(), UIImageRenderingModeAlwaysTemplate);
    // With no title there is nothing to swap, so the insets stay at zero.
    button->updateEdgeInsets();
    EXPECT_TRUE(UIEdgeInsetsEqualToEdgeInsets(button->contentEdgeInsets(), UIEdgeInsetsZero));

    button->setTitle(std::string("Filter"), UIControlStateNormal);
    const CGFloat tw = button->titleLabel()->intrinsicContentSize().width;
    const CGFloat iw = button->imageView()->intrinsicContentSize().width;
    EXPECT_TRUE(UIEdgeInsetsEqualToEdgeInsets(button->contentEdgeInsets(), UIEdgeInsetsMake(0, 0, 0, 4)));
    EXPECT_TRUE(UIEdgeInsetsEqualToEdgeInsets(button->titleEdgeInsets(), UIEdgeInsetsMake(0, -iw, 0, iw)));
    // The title moves left by the arrow's width and the arrow moves right by the title's width
    // plus the margin of 4. With a title of 40 and an arrow of 10, the title covers 0 to 40, the
    // arrow 44 to 54, and the button asks for 54.
    EXPECT_TRUE(UIEdgeInsetsEqualToEdgeInsets(button->imageEdgeInsets(), UIEdgeInsetsMake(0, tw + 4, 0, -(tw + 4))));
    EXPECT_NEAR(button->intrinsicContentSize().width, tw + iw + 4, 1e-9);

    button->setDirection(0);
    // A half turn gives cos(180) = -1 in the matrix's first entry; direction 2 brings it back to
    // 1.
    EXPECT_NEAR(button->imageView()->transform().a, -1, 1e-9);
    button->setDirection(2, true);
    EXPECT_NEAR(button->imageView()->transform().a, 1, 1e-9);

    button->setTitleColor(UIColor::redColor(), UIControlStateNormal);
    button->setTitleColor(UIColor::blueColor(), UIControlStateHighlighted);
    EXPECT_TRUE(button->dropdownColor()->isEqual(*UIColor::redColor()));
    // The arrow takes the title colour of the current state, so highlighting alone moves it from
    // red to blue.
    button->setHighlighted(true);
    EXPECT_TRUE(button->dropdownColor()->isEqual(*UIColor::blueColor()));
    EXPECT_TRUE(button->imageView()->tintColor()->isEqual(*UIColor::blueColor()));
    // Highlighting ends first, because the attributed title below is set for the normal state
    // only.
    button->setHighlighted(false);

    auto attributed = std::make_shared<NSAttributedString>(
        "Sort", NSAttributeDictionary{{NSForegroundColorAttributeName, UIColor::greenColor()}});
    button->setAttributedTitle(attributed, UIControlStateNormal);
    // The colour inside the attributed text wins over the red set as the normal title colour.
    EXPECT_TRUE(button->dropdownColor()->isEqual(*UIColor::greenColor()));

    // The copy comes back as a general type and has to be cast. It keeps the plain title, although
    // an attributed one is set as well.
    auto copied = std::dynamic_pointer_cast<ZUNDropdownButton>(copyWithZone(button));
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->frame(), button->frame());
    EXPECT_EQ(copied->titleForState(UIControlStateNormal), "Filter");
    EXPECT_EQ(copied->direction(), 2);
}

TEST_F(ZUNButtonStyleTest, EqualAdditionalInsetsAskForNoLayout) {
    auto button = std::make_shared<ZUNDropdownButton>(CGRectMake(0, 0, 120, 40));
    window->addSubview(button);
    // Layout must run first to clear the flag; otherwise the check after the equal insets would
    // see a request left over from adding the button.
    window->layoutIfNeeded();
    button->setAddictionalTitleEdgeInsets(UIEdgeInsetsZero);
    EXPECT_FALSE(button->layer()->needsLayout());
    button->setAddictionalTitleEdgeInsets(UIEdgeInsetsMake(1, 0, 0, 0));
    EXPECT_TRUE(button->layer()->needsLayout());
}

TEST_F(ZUNButtonStyleTest, EasyHitAndIgnoreAreaButtonsDecideWhatTheyTake) {
    auto small = std::make_shared<ZUNEasyHitButton>(CGRectMake(100, 100, 20, 20));
    // The small button accepts touches beyond its edge: 10 points out counts and 13 does not. This
    // fits a 44-point square, whose margin is (44 - 20) / 2 = 12 on each side.
    EXPECT_TRUE(small->pointInside(CGPointMake(-10, 10), nullptr));
    EXPECT_FALSE(small->pointInside(CGPointMake(-13, 10), nullptr));
    // A button already larger than that keeps its own bounds: 95 is inside and 105 is outside.
    auto large = std::make_shared<ZUNEasyHitButton>(CGRectMake(0, 0, 100, 100));
    EXPECT_TRUE(large->pointInside(CGPointMake(95, 95), nullptr));
    EXPECT_FALSE(large->pointInside(CGPointMake(105, 50), nullptr));

    auto below = std::make_shared<UIControl>(CGRectMake(0, 0, 375, 667));
    window->addSubview(below);
    auto overlay = std::make_shared<ZUNIgnoreAreaWithU9Button>(CGRectMake(0, 0, 375, 667));
    overlay->setIgnoreArea(CGRectMake(100, 100, 50, 50));
    // The overlay is added last so that it lies on top and gets the first chance at each tap.
    window->addSubview(overlay);
    int belowTaps = 0, overlayTaps = 0;
    below->addTarget(
        nullptr, [&](const auto&) { ++belowTaps; }, UIControlEventTouchUpInside);
    overlay->addTarget(
        nullptr, [&](const auto&) { ++overlayTaps; }, UIControlEventTouchUpInside);
    // The first tap falls in the ignored area, 100 to 150 on both axes, and goes through to the
    // control below; the second falls outside it and stays with the overlay.
    PlatformTouchSimulator::tap(window, CGPointMake(120, 120));
    PlatformTouchSimulator::tap(window, CGPointMake(300, 300));
    EXPECT_EQ(belowTaps, 1);
    EXPECT_EQ(overlayTaps, 1);
}

TEST_F(ZUNButtonStyleTest, TimedHighlightAndDelayedTouchEffectAndScaledImage) {
    auto button = ZUNUIButton::button(CGRectMake(0, 0, 40, 40));
    button->touchUpInside();
    // The highlight is not set inside the call but on a later turn of the run loop, and it goes
    // out again by itself within the 0.6 seconds advanced below.
    EXPECT_FALSE(button->isHighlighted());
    runUntilIdle();
    EXPECT_TRUE(button->isHighlighted());
    advance(0.6);
    EXPECT_FALSE(button->isHighlighted());

    auto delayed = std::make_shared<ZUNTouchEffectDelayButton>(CGRectMake(0, 0, 60, 30));
    window->addSubview(delayed);
    bool flashed = false;
    delayed->addObserver("highlighted", NSKeyValueObservingOptionNew, [&](const PlatformObservedChange& change) {
        // An ordinary press also sets the highlight while the finger is down, so only a highlight
        // seen after tracking has ended counts as the delayed flash.
        if (*change.newAs<bool>() && !delayed->isTracking()) flashed = true;
    });
    ASSERT_TRUE(PlatformTouchSimulator::tap(delayed));
    runUntilIdle();
    EXPECT_TRUE(flashed);
    EXPECT_FALSE(delayed->isHighlighted());

    auto scaled = std::make_shared<ZUNScaleImageButton>(CGRectMake(0, 0, 50, 40));
    scaled->setImage(solidImage(CGSizeMake(10, 10)), UIControlStateNormal);
    scaled->setImageEdgeSpace(5);
    scaled->layoutIfNeeded();
    // A second pass must give the same frame, so the space is not taken off again each time: 50 -
    // 2 * 5 = 40 wide and 40 - 2 * 5 = 30 high.
    scaled->setNeedsLayout();
    scaled->layoutIfNeeded();
    EXPECT_EQ(scaled->imageView()->frame(), CGRectMake(5, 5, 40, 30));
    // Aspect fit keeps the square image square inside the 40 by 30 frame.
    EXPECT_EQ(scaled->imageView()->contentMode(), UIViewContentModeScaleAspectFit);
}

}  // namespace
