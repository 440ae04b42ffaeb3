// What bars, buttons, images, text layers and segmented controls draw beyond
// the one row each has in tests/Platform/Drawing/PlatformDrawnKindsTests.cpp:
// the rules around it (caps that shrink, rendering modes by place, the order
// of a bar's parts, alignment, wrapping and scale of text layers, a segmented
// control's states).

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "DrawnPicture.h"
#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/CoreText/NSMutableAttributedString.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/QuartzCore/CATextLayer.h"
#include "Platform/UIKit/PlatformViewInspection.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIGraphics.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UINavigationBar.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UISegmentedControl.h"
#include "Platform/UIKit/UITabBar.h"
#include "Platform/UIKit/UITabBarItem.h"
#include "Platform/UIKit/UIView.h"
#include "PlatformTest.h"

namespace {

class ControlDrawing : public PlatformTest {};

// The pixels of an image drawn into a transparent context of the size at
// scale 1, as RGBA rows.
std::vector<uint8_t> drawnAtScale1(const std::shared_ptr<UIImage>& image, CGSize size, CGRect rect) {
    UIGraphicsBeginImageContextWithOptions(size, false, 1);
    image->drawInRect(rect);
    auto picture = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return picture->pixelData();
}

// Pixel (x, y) of such rows is the colour (opaque).
bool pixelIs(const std::vector<uint8_t>& rgba, size_t width, size_t x, size_t y, DrawnInk ink) {
    const uint8_t* p = rgba.data() + (y * width + x) * 4;
    return p[0] == ink.red && p[1] == ink.green && p[2] == ink.blue && p[3] == 255;
}

// width × height pixels at scale 1, each the colour colourAt(x, y) gives.
template <typename Colour>
std::shared_ptr<UIImage> patternImage(size_t width, size_t height, Colour colourAt) {
    std::vector<uint8_t> rgba;
    for (size_t y = 0; y < height; ++y) {
        for (size_t x = 0; x < width; ++x) {
            const DrawnInk ink = colourAt(x, y);
            rgba.insert(rgba.end(), {uint8_t(ink.red), uint8_t(ink.green), uint8_t(ink.blue), 255});
        }
    }
    return UIImage::imageWithRGBAData(width, height, std::move(rgba));
}

TEST_F(ControlDrawing, ResizableImagesKeepTheirCapsTileOrStretchAndShrinkCapsThatDoNotFit) {
    // Columns: 2 blue, 1 red, 1 green, 2 blue; one row.
    auto strip = patternImage(6, 1, [](size_t x, size_t) {
        return x < 2 || x >= 4 ? kDrawnBlue : x == 2 ? kDrawnRed : kDrawnGreen;
    });
    const auto caps = UIEdgeInsetsMake(0, 2, 0, 2);

    // Tiled: the middle repeats red, green from the left cap on.
    auto tiled = strip->resizableImageWithCapInsets(caps, UIImageResizingModeTile);
    EXPECT_TRUE(tiled->isResizable());
    auto pixels = drawnAtScale1(tiled, CGSizeMake(12, 1), CGRectMake(0, 0, 12, 1));
    for (size_t x = 0; x < 12; ++x) {
        const DrawnInk expected = x < 2 || x >= 10 ? kDrawnBlue : (x - 2) % 2 == 0 ? kDrawnRed : kDrawnGreen;
        EXPECT_TRUE(pixelIs(pixels, 12, x, 0, expected)) << "tiled, x = " << x;
    }
    // Stretched: the caps stay two pixels wide; the middle runs red to green.
    pixels = drawnAtScale1(strip->resizableImageWithCapInsets(caps, UIImageResizingModeStretch), CGSizeMake(12, 1),
                           CGRectMake(0, 0, 12, 1));
    for (size_t x : {0u, 1u, 10u, 11u}) EXPECT_TRUE(pixelIs(pixels, 12, x, 0, kDrawnBlue)) << "stretched, x = " << x;
    EXPECT_TRUE(pixelIs(pixels, 12, 2, 0, kDrawnRed));
    EXPECT_TRUE(pixelIs(pixels, 12, 9, 0, kDrawnGreen));
    // Caps wider than the rectangle share it: two pixels, each a cap's.
    pixels = drawnAtScale1(tiled, CGSizeMake(2, 1), CGRectMake(0, 0, 2, 1));
    EXPECT_TRUE(pixelIs(pixels, 2, 0, 0, kDrawnBlue));
    EXPECT_TRUE(pixelIs(pixels, 2, 1, 0, kDrawnBlue));
    // A cap that is not finite counts as no cap: drawn as with that cap at 0.
    const CGFloat inf = std::numeric_limits<CGFloat>::infinity(), nan = std::numeric_limits<CGFloat>::quiet_NaN();
    const std::pair<UIEdgeInsets, UIEdgeInsets> unusable[] = {
        {UIEdgeInsetsMake(0, inf, 0, 2), UIEdgeInsetsMake(0, 0, 0, 2)},
        {UIEdgeInsetsMake(0, 2, 0, nan), UIEdgeInsetsMake(0, 2, 0, 0)},
        {UIEdgeInsetsMake(inf, -inf, nan, inf), UIEdgeInsetsZero},
    };
    for (const auto& [given, meant] : unusable) {
        for (const auto mode : {UIImageResizingModeTile, UIImageResizingModeStretch}) {
            EXPECT_EQ(drawnAtScale1(strip->resizableImageWithCapInsets(given, mode), CGSizeMake(12, 1),
                                    CGRectMake(0, 0, 12, 1)),
                      drawnAtScale1(strip->resizableImageWithCapInsets(meant, mode), CGSizeMake(12, 1),
                                    CGRectMake(0, 0, 12, 1)))
                << given.left << " " << given.right << " mode " << static_cast<long>(mode);
        }
    }
    // No caps, tiled: the whole image repeats; a plain image is scaled.
    auto pair = patternImage(2, 1, [](size_t x, size_t) { return x == 0 ? kDrawnRed : kDrawnGreen; });
    pixels =
        drawnAtScale1(pair->resizableImageWithCapInsets(UIEdgeInsetsZero), CGSizeMake(6, 1), CGRectMake(0, 0, 6, 1));
    for (size_t x = 0; x < 6; ++x) EXPECT_TRUE(pixelIs(pixels, 6, x, 0, x % 2 ? kDrawnGreen : kDrawnRed)) << x;
    EXPECT_FALSE(pair->isResizable());
    pixels = drawnAtScale1(pair, CGSizeMake(6, 1), CGRectMake(0, 0, 6, 1));
    EXPECT_TRUE(pixelIs(pixels, 6, 1, 0, kDrawnRed));  // scaled: the first half red
    // Where parts meet at a fractional place they meet on whole pixels: no
    // seam lets the page through (a 2× context, a rectangle off the grid).
    for (const auto mode : {UIImageResizingModeTile, UIImageResizingModeStretch}) {
        auto solid = drawnSolidImage(5, 5, kDrawnRed)->resizableImageWithCapInsets(UIEdgeInsetsMake(2, 2, 2, 2), mode);
        UIGraphicsBeginImageContextWithOptions(CGSizeMake(12, 8), false, 2);
        solid->drawInRect(CGRectMake(0.3, 0.3, 10.45, 6.45));
        auto picture = UIGraphicsGetImageFromCurrentImageContext();
        UIGraphicsEndImageContext();
        size_t seams = 0;
        for (size_t y = 2; y < 12; ++y)
            for (size_t x = 2; x < 20; ++x) seams += !pixelIs(picture->pixelData(), 24, x, y, kDrawnRed);
        EXPECT_EQ(seams, 0U) << "mode " << static_cast<long>(mode);
    }
    // A side part repeats along its side only: scaled up (a 1× image in a 2×
    // context) its edges across the side keep the colours beside them, and
    // never take the far edge's (a seam down a chat bubble). Red, with the
    // last column and row transparent.
    std::vector<uint8_t> edged;
    for (size_t y = 0; y < 5; ++y) {
        for (size_t x = 0; x < 5; ++x) {
            const uint8_t alpha = x == 4 || y == 4 ? 0 : 255;
            edged.insert(edged.end(),
                         {uint8_t(kDrawnRed.red), uint8_t(kDrawnRed.green), uint8_t(kDrawnRed.blue), alpha});
        }
    }
    auto bubble = UIImage::imageWithRGBAData(5, 5, std::move(edged))
                      ->resizableImageWithCapInsets(UIEdgeInsetsMake(2, 2, 2, 2), UIImageResizingModeTile);
    UIGraphicsBeginImageContextWithOptions(CGSizeMake(10, 10), false, 2);
    bubble->drawInRect(CGRectMake(0, 0, 10, 10));
    auto drawn = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    const auto alphaAt = [&](size_t x, size_t y) { return drawn->pixelData()[(y * 20 + x) * 4 + 3]; };
    for (size_t along = 5; along < 15; ++along) {
        EXPECT_EQ(alphaAt(16, along), 255) << "the right side's inner edge, y = " << along;
        EXPECT_EQ(alphaAt(19, along), 0) << "the right side's outer edge, y = " << along;
        EXPECT_EQ(alphaAt(along, 16), 255) << "the bottom side's inner edge, x = " << along;
        EXPECT_EQ(alphaAt(along, 19), 0) << "the bottom side's outer edge, x = " << along;
    }
    // The old stretchable form: caps at left and top, a one-point middle stretched.
    auto stretchable = strip->stretchableImageWithLeftCapWidth(2, 0);
    EXPECT_EQ(stretchable->resizingMode(), UIImageResizingModeStretch);
    pixels = drawnAtScale1(stretchable, CGSizeMake(12, 1), CGRectMake(0, 0, 12, 1));
    EXPECT_TRUE(pixelIs(pixels, 12, 1, 0, kDrawnBlue));
    EXPECT_TRUE(pixelIs(pixels, 12, 6, 0, kDrawnRed));  // the middle is the red column
    EXPECT_TRUE(pixelIs(pixels, 12, 11, 0, kDrawnBlue));
}

TEST_F(ControlDrawing, TemplateImagesTakeTheTintWhereTheirPlaceTakesTemplates) {
    auto green = drawnSolidImage(12, 12, kDrawnGreen);
    struct Case {
        std::string where;
        UIImageRenderingMode mode;
        bool tinted;
        std::function<std::shared_ptr<UIView>(std::shared_ptr<UIImage>)> show;
    };
    const auto imageView = [](std::shared_ptr<UIImage> image) {
        auto view = std::make_shared<UIImageView>(image);
        view->setFrame(CGRectMake(0, 0, 40, 40));
        return std::shared_ptr<UIView>(view);
    };
    const auto button = [](UIButtonType type) {
        return [type](std::shared_ptr<UIImage> image) {
            auto b = UIButton::buttonWithType(type);
            b->setImage(image, UIControlStateNormal);
            b->setFrame(CGRectMake(0, 0, 40, 40));
            b->layoutIfNeeded();
            return std::shared_ptr<UIView>(b);
        };
    };
    const auto tabBar = [](std::shared_ptr<UIImage> image) {
        auto bar = std::make_shared<UITabBar>(CGRectMake(0, 0, 40, 49));
        auto item = std::make_shared<UITabBarItem>(std::nullopt, image, nullptr);
        bar->setItems({item});
        bar->setSelectedItem(item);
        return std::shared_ptr<UIView>(bar);
    };
    const auto navigationBar = [](std::shared_ptr<UIImage> image) {
        auto bar = std::make_shared<UINavigationBar>(CGRectMake(0, 0, 40, 44));
        auto item = std::make_shared<UINavigationItem>();
        item->setRightBarButtonItem(UIBarButtonItem::initWithImage(image, UIBarButtonItemStylePlain, {}, nullptr));
        bar->setItems({item});
        bar->layoutIfNeeded();
        return std::shared_ptr<UIView>(bar);
    };
    const std::vector<Case> cases = {
        {"image view", UIImageRenderingModeAutomatic, false, imageView},
        {"image view", UIImageRenderingModeAlwaysTemplate, true, imageView},
        {"custom button", UIImageRenderingModeAutomatic, false, button(UIButtonTypeCustom)},
        {"custom button", UIImageRenderingModeAlwaysTemplate, true, button(UIButtonTypeCustom)},
        {"system button", UIImageRenderingModeAutomatic, true, button(UIButtonTypeSystem)},
        {"system button", UIImageRenderingModeAlwaysOriginal, false, button(UIButtonTypeSystem)},
        {"tab bar item", UIImageRenderingModeAutomatic, true, tabBar},
        {"tab bar item", UIImageRenderingModeAlwaysOriginal, false, tabBar},
        {"navigation bar item", UIImageRenderingModeAutomatic, true, navigationBar},
        {"navigation bar item", UIImageRenderingModeAlwaysOriginal, false, navigationBar},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where + ", mode " + std::to_string(static_cast<long>(c.mode)));
        auto view = c.show(green->imageWithRenderingMode(c.mode));
        view->setTintColor(drawnColor(kDrawnRed));
        auto picture = drawnPictureOf(view, view->bounds().size);
        const CGRect all = view->bounds();
        EXPECT_EQ(drawnPixelsOfInk(*picture, all, kDrawnRed, 10) > 100, c.tinted);
        EXPECT_EQ(drawnPixelsOfInk(*picture, all, kDrawnGreen, 10) > 100, !c.tinted);
    }

    // A template keeps its alpha: half-transparent pixels take half the tint.
    auto faint = std::make_shared<UIImageView>(
        drawnSolidImage(8, 8, kDrawnGreen, 128)->imageWithRenderingMode(UIImageRenderingModeAlwaysTemplate));
    faint->setFrame(CGRectMake(0, 0, 8, 8));
    faint->setTintColor(UIColor::blackColor());
    auto picture = drawnPictureOf(faint, CGSizeMake(8, 8));
    EXPECT_EQ(drawnPixelsOfInk(*picture, CGRectMake(0, 0, 8, 8), DrawnInk{64, 64, 64}, 3), 256U);

    // At a fractional place a template's edge pixels take the tint by the
    // share of them it covers, once: half a pixel of black over white is mid
    // grey, neither lighter (the share counted twice) nor green (the image's
    // own colour beside the tint). Plain and resizable templates alike.
    for (const bool resizable : {false, true}) {
        SCOPED_TRACE(resizable ? "resizable" : "plain");
        auto green = drawnSolidImage(4, 4, kDrawnGreen);
        if (resizable) green = green->resizableImageWithCapInsets(UIEdgeInsetsMake(1, 1, 1, 1));
        UIGraphicsBeginImageContextWithOptions(CGSizeMake(8, 8), true, 1);
        UIColor::whiteColor()->setFill();
        UIRectFill(CGRectMake(0, 0, 8, 8));
        PlatformDrawImageInRect(*green->imageWithRenderingMode(UIImageRenderingModeAlwaysTemplate),
                                CGRectMake(1.5, 1.5, 5, 5), UIColor::blackColor(), false);
        auto edged = UIGraphicsGetImageFromCurrentImageContext();
        UIGraphicsEndImageContext();
        EXPECT_EQ(drawnPixelsOfInk(*edged, CGRectMake(1, 2, 1, 4), DrawnInk{128, 128, 128}, 3), 4U) << "left edge";
        EXPECT_EQ(drawnPixelsOfInk(*edged, CGRectMake(2, 1, 4, 1), DrawnInk{128, 128, 128}, 3), 4U) << "top edge";
        EXPECT_EQ(drawnPixelsOfInk(*edged, CGRectMake(2, 2, 4, 4), DrawnInk{0, 0, 0}, 3), 16U) << "inside";
    }
}

TEST_F(ControlDrawing, ANavigationBarsContentSitsBetweenViewsInsertedBelowAndViewsAddedAbove) {
    auto bar = std::make_shared<UINavigationBar>(CGRectMake(0, 0, 320, 44));
    bar->setTitleTextAttributes({{NSForegroundColorAttributeName, drawnColor(kDrawnRed)}});
    bar->setBarTintColor(drawnColor(kDrawnWhite));
    bar->setItems({std::make_shared<UINavigationItem>("标题文字")});
    auto below = std::make_shared<UIView>(bar->bounds());
    below->setBackgroundColor(drawnColor(kDrawnBlue));
    bar->insertSubview(below, 0);
    EXPECT_EQ(bar->subviews().front(), below);
    // Under the bar's own background, as on the device: the bar tint covers it.
    auto picture = drawnPictureOf(bar, bar->bounds().size);
    EXPECT_EQ(drawnPixelsOfInk(*picture, bar->bounds(), kDrawnBlue, 10), 0U);
    EXPECT_GT(drawnPixelsOfInk(*picture, CGRectMake(100, 0, 120, 44), kDrawnRed), 20U);
    // A view added later covers the title.
    auto above = std::make_shared<UIView>(CGRectMake(100, 0, 120, 44));
    above->setBackgroundColor(drawnColor(kDrawnGreen));
    bar->addSubview(above);
    picture = drawnPictureOf(bar, bar->bounds().size);
    EXPECT_EQ(drawnPixelsOfInk(*picture, CGRectMake(100, 0, 120, 44), kDrawnRed), 0U);
    // Trees and tree paths count the bar's content view as part of the bar.
    EXPECT_EQ(bar->subviews().size(), 3U);
    EXPECT_EQ(PlatformTreePathOfView(bar, above), std::optional<std::string>("1"));
    EXPECT_EQ(PlatformViewAtTreePath(bar, "1"), above);
    EXPECT_EQ(viewTreeDescription(*bar).find("ContentView"), std::string::npos);
    // The content view takes no touches: a tap on the bar's middle finds the bar.
    above->removeFromSuperview();
    below->removeFromSuperview();
    EXPECT_EQ(bar->hitTest(CGPointMake(160, 22), nullptr), bar);
}

TEST_F(ControlDrawing, ABackButtonDrawsItsIndicatorImageOrAChevronAndDisabledItemsGoGrey) {
    auto bar = std::make_shared<UINavigationBar>(CGRectMake(0, 0, 320, 44));
    bar->setTintColor(drawnColor(kDrawnRed));
    auto top = std::make_shared<UINavigationItem>("标题");
    auto done = UIBarButtonItem::initWithTitle("完成", UIBarButtonItemStylePlain, {}, nullptr);
    top->setRightBarButtonItem(done);
    bar->setItems({std::make_shared<UINavigationItem>(""), top});
    bar->layoutIfNeeded();
    const CGRect indicator = CGRectMake(0, 0, 22, 44), right = CGRectMake(240, 0, 80, 44);
    // The chevron in the tint colour; the item in it too.
    auto picture = drawnPictureOf(bar, bar->bounds().size);
    EXPECT_GT(drawnPixelsOfInk(*picture, indicator, kDrawnRed), 20U);
    EXPECT_GT(drawnPixelsOfInk(*picture, right, kDrawnRed), 20U);
    // An original image as it is, a template in the tint colour.
    bar->setBackIndicatorImage(
        drawnSolidImage(13, 21, kDrawnGreen)->imageWithRenderingMode(UIImageRenderingModeAlwaysOriginal));
    done->setEnabled(false);
    picture = drawnPictureOf(bar, bar->bounds().size);
    EXPECT_GT(drawnPixelsOfInk(*picture, indicator, kDrawnGreen, 10), 500U);
    EXPECT_EQ(drawnPixelsOfInk(*picture, right, kDrawnRed), 0U);
    EXPECT_GT(drawnPixelsOfInk(*picture, right, DrawnInk{170, 170, 170}), 20U);  // light grey
    bar->setBackIndicatorImage(drawnSolidImage(13, 21, kDrawnGreen));
    picture = drawnPictureOf(bar, bar->bounds().size);
    EXPECT_GT(drawnPixelsOfInk(*picture, indicator, kDrawnRed, 10), 500U);
}

TEST_F(ControlDrawing, ATabBarsNewButtonsTakeTheOldOnesPlaceAmongTheBarsViews) {
    auto bar = std::make_shared<UITabBar>(CGRectMake(0, 0, 320, 49));
    const auto items = [] {
        return std::vector<std::shared_ptr<UITabBarItem>>{std::make_shared<UITabBarItem>("一", nullptr, nullptr),
                                                          std::make_shared<UITabBarItem>("二", nullptr, nullptr)};
    };
    bar->setItems(items());
    auto background = std::make_shared<UIView>(bar->bounds());
    bar->insertSubview(background, 0);
    auto badge = std::make_shared<UIView>(CGRectMake(100, 2, 10, 10));
    bar->addSubview(badge);
    for (int rebuild = 0; rebuild < 3; ++rebuild) {
        SCOPED_TRACE(rebuild);
        // Emptied once between: the place is kept for the next buttons.
        bar->setItems(rebuild == 1 ? std::vector<std::shared_ptr<UITabBarItem>>{} : items());
        const auto buttons = bar->platformItemButtons();
        std::vector<std::shared_ptr<UIView>> expected{background};
        expected.insert(expected.end(), buttons.begin(), buttons.end());
        expected.push_back(badge);
        EXPECT_EQ(bar->subviews(), expected);
    }
    // The bar's background image under all of it.
    background->removeFromSuperview();
    bar->setBackgroundImage(drawnSolidImage(1, 1, kDrawnBlue));
    auto picture = drawnPictureOf(bar, bar->bounds().size);
    EXPECT_GT(drawnPixelsOfInk(*picture, CGRectMake(0, 0, 320, 49), kDrawnBlue, 10), 40000U);
}

TEST_F(ControlDrawing, ATextLayerAlignsWrapsTruncatesAndDrawsAtItsContentsScale) {
    const auto picture = [](const std::function<void(CATextLayer&)>& set) {
        auto page = std::make_shared<UIView>(CGRectMake(0, 0, 200, 60));
        auto text = CATextLayer::layer();
        text->setFrame(page->bounds());
        text->setFontSize(16);
        text->setForegroundColor(CGColorMake(1, 0, 0, 1));
        text->setContentsScale(2);
        set(*text);
        page->layer()->addSublayer(text);
        return drawnPictureOf(page, page->bounds().size);
    };
    const auto redIn = [](const std::shared_ptr<UIImage>& image, CGRect region) {
        return drawnPixelsOfInk(*image, region, kDrawnRed, 60);
    };
    const CGRect leftThird = CGRectMake(0, 0, 66, 60), rightThird = CGRectMake(134, 0, 66, 60);
    const CGRect firstLine = CGRectMake(0, 0, 200, 20), belowIt = CGRectMake(0, 22, 200, 38);
    // Alignment.
    auto shown = picture([](CATextLayer& t) { t.setString("短句"); });
    EXPECT_GT(redIn(shown, leftThird), 20U);
    EXPECT_EQ(redIn(shown, rightThird), 0U);
    shown = picture([](CATextLayer& t) {
        t.setString("短句");
        t.setAlignmentMode(kCAAlignmentRight);
    });
    EXPECT_EQ(redIn(shown, leftThird), 0U);
    EXPECT_GT(redIn(shown, rightThird), 20U);
    // Unwrapped text stays on its line; wrapped text goes on.
    const std::string longText = "一段很长的文字一段很长的文字一段很长的文字一段很长的文字";
    shown = picture([&](CATextLayer& t) { t.setString(longText); });
    EXPECT_GT(redIn(shown, firstLine), 20U);
    EXPECT_EQ(redIn(shown, belowIt), 0U);
    shown = picture([&](CATextLayer& t) {
        t.setString(longText);
        t.setWrapped(true);
    });
    EXPECT_GT(redIn(shown, belowIt), 20U);
    // The end of a line too long (two blue characters) shows when the line is
    // truncated at its start or middle, not when it is clipped or truncated
    // at its end.
    for (const auto& [mode, endShows] : std::vector<std::pair<std::string, bool>>{{kCATruncationNone, false},
                                                                                  {kCATruncationEnd, false},
                                                                                  {kCATruncationStart, true},
                                                                                  {kCATruncationMiddle, true}}) {
        SCOPED_TRACE(mode);
        shown = picture([&, mode = mode](CATextLayer& t) {
            auto text = std::make_shared<NSMutableAttributedString>(longText + "蓝色");
            text->addAttribute(NSForegroundColorAttributeName, drawnColor(kDrawnBlue), NSRange{text->length() - 2, 2});
            t.setAttributedString(text);
            t.setTruncationMode(mode);
        });
        EXPECT_EQ(drawnPixelsOfInk(*shown, firstLine, kDrawnBlue, 60) > 20, endShows);
        EXPECT_GT(redIn(shown, firstLine), 20U);
        EXPECT_EQ(redIn(shown, belowIt), 0U);
    }
    // An attributed string keeps its colours; the layer's fills in the rest.
    shown = picture([](CATextLayer& t) {
        auto text = std::make_shared<NSMutableAttributedString>("蓝色红色");
        text->addAttribute(NSForegroundColorAttributeName, drawnColor(kDrawnBlue), NSRange{0, 2});
        t.setAttributedString(text);
    });
    EXPECT_GT(drawnPixelsOfInk(*shown, CGRectMake(0, 0, 40, 20), kDrawnBlue, 60), 20U);
    EXPECT_GT(redIn(shown, CGRectMake(30, 0, 40, 20)), 20U);
    // A layer left at scale 1 is drawn at one pixel a point, then enlarged:
    // fewer pixels are the full colour than at the screen's scale.
    const auto sharp = picture([](CATextLayer& t) { t.setString("清晰"); });
    const auto soft = picture([](CATextLayer& t) {
        t.setString("清晰");
        t.setContentsScale(1);
    });
    EXPECT_GT(drawnPixelsOfInk(*sharp, firstLine, kDrawnRed, 8), 2 * drawnPixelsOfInk(*soft, firstLine, kDrawnRed, 8));
}

TEST_F(ControlDrawing, ASegmentedControlDrawsItsSelectionImagesBackgroundsAndDisabledSegments) {
    auto control = std::make_shared<UISegmentedControl>(std::vector<std::string>{"一", "二"});
    control->insertSegmentWithImage(drawnSolidImage(10, 10, kDrawnGreen), 2);
    control->setFrame(CGRectMake(0, 0, 150, 29));
    control->setTintColor(drawnColor(kDrawnRed));
    const CGRect first = CGRectMake(4, 4, 42, 21), second = CGRectMake(54, 4, 42, 21),
                 third = CGRectMake(104, 4, 42, 21);
    // The fill follows the selection.
    control->setSelectedSegmentIndex(1);
    auto picture = drawnPictureOf(control, control->bounds().size);
    EXPECT_GT(drawnPixelsOfInk(*picture, second, kDrawnRed, 10), 500U);
    EXPECT_LT(drawnPixelsOfInk(*picture, first, kDrawnRed, 10), 100U);
    // The selected title is cut out of the fill: the page shows through it,
    // unless the attributes name a colour.
    EXPECT_GT(drawnPixelsOfInk(*picture, second, kDrawnGrey, 10), 20U);
    control->setTitleTextAttributes({{NSForegroundColorAttributeName, drawnColor(kDrawnBlue)}}, UIControlStateSelected);
    auto coloured = drawnPictureOf(control, control->bounds().size);
    EXPECT_EQ(drawnPixelsOfInk(*coloured, second, kDrawnGrey, 10), 0U);
    EXPECT_GT(drawnPixelsOfInk(*coloured, second, kDrawnBlue, 10), 20U);
    control->setTitleTextAttributes({}, UIControlStateSelected);
    // The image segment: a template in the tint colour, the original's green gone.
    EXPECT_GT(drawnPixelsOfInk(*picture, third, kDrawnRed, 10), 100U);
    EXPECT_EQ(drawnPixelsOfInk(*picture, third, kDrawnGreen, 10), 0U);
    // A disabled segment's title is half transparent over the grey page.
    control->setEnabled(false, 0);
    picture = drawnPictureOf(control, control->bounds().size);
    EXPECT_EQ(drawnPixelsOfInk(*picture, first, kDrawnRed, 30), 0U);
    EXPECT_GT(drawnPixelsOfInk(*picture, first, DrawnInk{191, 64, 64}, 30), 4U);
    // Background images replace the outline and the fill.
    control->setBackgroundImage(drawnSolidImage(1, 1, kDrawnBlue), UIControlStateNormal);
    control->setBackgroundImage(drawnSolidImage(1, 1, kDrawnYellow), UIControlStateSelected);
    picture = drawnPictureOf(control, control->bounds().size);
    EXPECT_GT(drawnPixelsOfInk(*picture, first, kDrawnBlue, 10), 500U);
    EXPECT_GT(drawnPixelsOfInk(*picture, second, kDrawnYellow, 10), 500U);
}

}  // namespace
