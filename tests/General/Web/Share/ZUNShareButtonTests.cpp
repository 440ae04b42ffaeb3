#include <gtest/gtest.h>

#include <string>

#include "General/StyleSheets/ZUNStyleSheet.h"
#include "General/Web/Share/ZUNShareButton.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"

namespace {

class ZUNShareButtonTest : public PlatformTest {};

// The look of each style: images and title colours for the normal and the
// pressed state, the same title everywhere.
TEST_F(ZUNShareButtonTest, EachStyleHasItsImagesAndColours) {
    const auto sheet = ZUNStyleSheet::currentStyleSheet();
    struct Look {
        std::uint8_t style;
        const char* image;
        const char* pressedImage;
        std::shared_ptr<UIColor> title;
        std::shared_ptr<UIColor> pressedTitle;
    };
    const Look looks[] = {
        {0, "ic_share", "ic_shared", sheet->colorOfDarkText(), sheet->colorOfDarkerText()},
        {2, "ic_share", "ic_shared", sheet->colorOfDarkText(), sheet->colorOfDarkerText()},
        {1, "ic_share_white", "ic_shared_white", sheet->colorOfLighterText(), sheet->colorOfLightText()},
        {3, nullptr, nullptr, nullptr, nullptr},
    };
    for (const Look& look : looks) {
        SCOPED_TRACE(static_cast<int>(look.style));
        auto button = ZUNShareButton::initWithStyle(look.style);
        EXPECT_EQ(button->titleForState(UIControlStateNormal), "分享");
        EXPECT_FALSE(button->needsTouchEffect());
        auto image = [](const char* name) { return name ? UIImage::imageNamed(name) : nullptr; };
        EXPECT_EQ(button->imageForState(UIControlStateNormal), image(look.image));
        if (look.image) {
            EXPECT_NE(button->imageForState(UIControlStateNormal), nullptr);
        }
        if (look.pressedImage) {
            EXPECT_EQ(button->imageForState(UIControlStateHighlighted), image(look.pressedImage));
            EXPECT_NE(button->imageForState(UIControlStateHighlighted), button->imageForState(UIControlStateNormal));
        }
        auto same = [](const std::shared_ptr<UIColor>& a, const std::shared_ptr<UIColor>& b) {
            return a && b ? a->isEqual(*b) : a == b;
        };
        if (look.title) {
            EXPECT_TRUE(same(button->titleColorForState(UIControlStateNormal), look.title));
        }
        if (look.pressedTitle) {
            EXPECT_TRUE(same(button->titleColorForState(UIControlStateHighlighted), look.pressedTitle));
        }
    }
}

// Pressing does not shrink the button (the bars' share buttons keep still
// under the finger), and after the tap it is back in its normal look.
TEST_F(ZUNShareButtonTest, PressingDoesNotShrinkItAndATapEndsInTheNormalLook) {
    auto window = std::make_shared<UIWindow>(CGRectMake(0, 0, 320, 480));
    window->makeKeyAndVisible();
    auto button = ZUNShareButton::initWithStyle(0);
    button->setFrame(CGRectMake(10, 10, 80, 44));
    window->addSubview(button);
    PlatformTouchSimulator touch;
    touch.down(CGPointMake(50, 30));
    advance(1.0);
    EXPECT_NEAR(button->layer()->transform().m11, 1.0, 1e-9);
    touch.up();
    advance(1.0);
    runUntilIdle();
    EXPECT_FALSE(button->isHighlighted());
    EXPECT_NEAR(button->layer()->transform().m11, 1.0, 1e-9);
}

}  // namespace
