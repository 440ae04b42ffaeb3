// One row per kind of thing the platform draws: each builds a small view
// (or layer), takes its picture the way `shot` does (a window's screen
// picture: PlatformScreenPictureOfWindow, the layer tree drawn through
// renderInContext) and checks that the ink it must show is there: a colour
// present in a region, not a golden image. A new kind is a new row.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/QuartzCore/CATextLayer.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UINavigationBar.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UISegmentedControl.h"
#include "Platform/UIKit/UITabBar.h"
#include "Platform/UIKit/UITabBarItem.h"
#include "Platform/UIKit/UIView+Snapshotting.h"
#include "Platform/UIKit/UIView.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"

namespace {

// 0…255 per channel.
struct Ink {
    int red, green, blue;
};
constexpr Ink kRed{255, 0, 0};
constexpr Ink kBlue{0, 0, 255};
constexpr Ink kYellow{255, 220, 0};
constexpr Ink kWhite{255, 255, 255};

std::shared_ptr<UIColor> colorOf(Ink ink) {
    return UIColor::colorWithRed(ink.red / 255.0, ink.green / 255.0, ink.blue / 255.0, 1);
}

// At least minimumPixels pixels of the region (points, in the built view)
// are the colour, each channel within tolerance.
struct InkCheck {
    std::string what;
    CGRect region;
    Ink colour;
    int tolerance = 40;
    size_t minimumPixels = 4;
};

struct Built {
    std::shared_ptr<UIView> view;
    CGSize size;
};

// A row: its name (a test name: letters and digits), what it draws and where
// its ink must be.
struct DrawnKind {
    std::string name;
    std::function<Built()> build;
    std::vector<InkCheck> checks;
};

// A width × height image of one opaque colour, at scale 1.
std::shared_ptr<UIImage> solidImage(size_t width, size_t height, Ink ink) {
    std::vector<uint8_t> rgba;
    for (size_t i = 0; i < width * height; ++i) {
        rgba.insert(rgba.end(), {uint8_t(ink.red), uint8_t(ink.green), uint8_t(ink.blue), 255});
    }
    return UIImage::imageWithRGBAData(width, height, std::move(rgba));
}

// A side × side image at scale 1: a blue frame `frame` pixels wide around a
// red middle.
std::shared_ptr<UIImage> framedImage(size_t side, size_t frame) {
    std::vector<uint8_t> rgba;
    for (size_t y = 0; y < side; ++y) {
        for (size_t x = 0; x < side; ++x) {
            const bool edge = x < frame || y < frame || x >= side - frame || y >= side - frame;
            const Ink ink = edge ? kBlue : kRed;
            rgba.insert(rgba.end(), {uint8_t(ink.red), uint8_t(ink.green), uint8_t(ink.blue), 255});
        }
    }
    return UIImage::imageWithRGBAData(side, side, std::move(rgba));
}

// A view of the colour filling a frame.
std::shared_ptr<UIView> filledView(CGRect frame, Ink ink) {
    auto view = std::make_shared<UIView>(frame);
    view->setBackgroundColor(colorOf(ink));
    return view;
}

std::shared_ptr<UITabBarItem> tabItem(const std::string& title) {
    auto item = std::make_shared<UITabBarItem>(title, nullptr, nullptr);
    item->setTitleTextAttributes({{NSForegroundColorAttributeName, colorOf(kYellow)}}, UIControlStateNormal);
    item->setTitleTextAttributes({{NSForegroundColorAttributeName, colorOf(kRed)}}, UIControlStateSelected);
    return item;
}

const std::vector<DrawnKind>& drawnKinds() {
    static const std::vector<DrawnKind> kinds = {
        {"NavigationBarTitleItemAndBackOverAViewInsertedAt0",
         [] {
             auto bar = std::make_shared<UINavigationBar>(CGRectMake(0, 0, 320, 44));
             bar->setTintColor(colorOf(kYellow));
             bar->setTitleTextAttributes({{NSForegroundColorAttributeName, colorOf(kRed)}});
             auto back = std::make_shared<UINavigationItem>("列表");
             auto top = std::make_shared<UINavigationItem>("标题文字");
             top->setRightBarButtonItem(UIBarButtonItem::initWithTitle("完成", UIBarButtonItemStylePlain, {}, nullptr));
             bar->setItems({back, top});
             bar->insertSubview(filledView(bar->bounds(), kBlue), 0);
             return Built{bar, bar->bounds().size};
         },
         {{"title", CGRectMake(110, 0, 100, 44), kRed},
          {"right item", CGRectMake(250, 0, 70, 44), kYellow},
          {"back button", CGRectMake(0, 0, 90, 44), kYellow}}},

        {"TabBarRebuiltTwiceOverABackgroundInsertedAt0",
         [] {
             auto bar = std::make_shared<UITabBar>(CGRectMake(0, 0, 320, 49));
             bar->setItems({tabItem("首页"), tabItem("我的")});
             bar->insertSubview(filledView(bar->bounds(), kBlue), 0);
             for (int rebuild = 0; rebuild < 2; ++rebuild) {
                 std::vector<std::shared_ptr<UITabBarItem>> items{tabItem("首页"), tabItem("我的")};
                 bar->setItems(items);
                 bar->setSelectedItem(items[0]);
             }
             return Built{bar, bar->bounds().size};
         },
         {{"selected title", CGRectMake(0, 0, 160, 49), kRed}, {"other title", CGRectMake(160, 0, 160, 49), kYellow}}},

        {"ButtonWithOnlyABackgroundImage",
         [] {
             auto button = std::make_shared<UIButton>(CGRectMake(10, 10, 80, 40));
             button->setBackgroundImage(solidImage(4, 4, kRed), UIControlStateNormal);
             auto page = std::make_shared<UIView>(CGRectMake(0, 0, 100, 60));
             page->addSubview(button);
             return Built{page, page->bounds().size};
         },
         {{"background", CGRectMake(15, 15, 70, 30), kRed, 10, 200}}},

        {"ResizableImageStretched",
         [] {
             auto image = framedImage(5, 2)->resizableImageWithCapInsets(UIEdgeInsetsMake(2, 2, 2, 2),
                                                                         UIImageResizingModeStretch);
             auto view = std::make_shared<UIImageView>(image);
             view->setFrame(CGRectMake(0, 0, 100, 100));
             return Built{view, view->bounds().size};
         },
         {{"middle near the left cap", CGRectMake(5, 40, 10, 20), kRed, 10, 50},
          {"middle near the bottom cap", CGRectMake(40, 85, 20, 10), kRed, 10, 50},
          {"corner cap", CGRectMake(0, 0, 2, 2), kBlue, 10, 4}}},

        {"ResizableImageTiled",
         [] {
             auto image =
                 framedImage(5, 2)->resizableImageWithCapInsets(UIEdgeInsetsMake(2, 2, 2, 2), UIImageResizingModeTile);
             auto view = std::make_shared<UIImageView>(image);
             view->setFrame(CGRectMake(0, 0, 60, 30));
             return Built{view, view->bounds().size};
         },
         {{"middle", CGRectMake(4, 4, 52, 22), kRed, 10, 1000}, {"corner cap", CGRectMake(0, 0, 2, 2), kBlue, 10, 4}}},

        {"TemplateImageInItsViewsTint",
         [] {
             auto view = std::make_shared<UIImageView>(
                 solidImage(8, 8, Ink{0, 0, 0})->imageWithRenderingMode(UIImageRenderingModeAlwaysTemplate));
             view->setFrame(CGRectMake(0, 0, 40, 40));
             view->setTintColor(colorOf(kRed));
             return Built{view, view->bounds().size};
         },
         {{"tinted image", CGRectMake(0, 0, 40, 40), kRed, 10, 1000}}},

        {"TextLayerString",
         [] {
             auto page = std::make_shared<UIView>(CGRectMake(0, 0, 200, 40));
             auto text = CATextLayer::layer();
             text->setString("文字层 text");
             text->setFontSize(20);
             text->setForegroundColor(CGColorMake(1, 0, 0, 1));
             text->setContentsScale(2);
             text->setFrame(CGRectMake(0, 0, 200, 40));
             page->layer()->addSublayer(text);
             return Built{page, page->bounds().size};
         },
         {{"text", CGRectMake(0, 0, 200, 30), kRed}}},

        {"SegmentedControlWithTwoTitles",
         [] {
             auto control = std::make_shared<UISegmentedControl>(std::vector<std::string>{"最新", "最热"});
             control->setFrame(CGRectMake(0, 0, 160, 29));
             control->setTintColor(colorOf(kRed));
             control->setSelectedSegmentIndex(0);
             return Built{control, control->bounds().size};
         },
         {{"selected segment's fill", CGRectMake(4, 4, 20, 20), kRed, 10, 100},
          {"selected title", CGRectMake(20, 4, 40, 21), kWhite, 40, 4},
          {"other title", CGRectMake(100, 4, 40, 21), kRed}}},
    };
    return kinds;
}

// The picture `shot` takes of a window holding the built view at its origin
// over a grey page (neither white nor a row's colour).
std::shared_ptr<UIImage> pictureOf(const Built& built) {
    auto window = std::make_shared<UIWindow>(CGRectMake(0, 0, built.size.width, built.size.height));
    window->setBackgroundColor(UIColor::colorWithWhite(0.5, 1));
    window->addSubview(built.view);
    window->makeKeyAndVisible();
    return PlatformScreenPictureOfWindow(window);
}

size_t pixelsOfInk(const UIImage& picture, CGRect region, Ink ink, int tolerance) {
    const CGFloat scale = picture.scale();
    const auto& rgba = picture.pixelData();
    const auto width = size_t(picture.pixelSize().width), height = size_t(picture.pixelSize().height);
    const size_t x0 = size_t(std::max<CGFloat>(0, std::floor(region.origin.x * scale)));
    const size_t y0 = size_t(std::max<CGFloat>(0, std::floor(region.origin.y * scale)));
    const size_t x1 = std::min(width, size_t(std::ceil(CGRectGetMaxX(region) * scale)));
    const size_t y1 = std::min(height, size_t(std::ceil(CGRectGetMaxY(region) * scale)));
    size_t count = 0;
    for (size_t y = y0; y < y1; ++y) {
        for (size_t x = x0; x < x1; ++x) {
            const uint8_t* p = rgba.data() + (y * width + x) * 4;
            count += std::abs(p[0] - ink.red) <= tolerance && std::abs(p[1] - ink.green) <= tolerance &&
                     std::abs(p[2] - ink.blue) <= tolerance;
        }
    }
    return count;
}

class PlatformDrawnKinds : public PlatformTest, public testing::WithParamInterface<size_t> {};

TEST_P(PlatformDrawnKinds, ShowsItsInkWhereItMust) {
    const DrawnKind& kind = drawnKinds()[GetParam()];
    const Built built = kind.build();
    auto picture = pictureOf(built);
    ASSERT_TRUE(picture);
    for (const auto& check : kind.checks) {
        EXPECT_GE(pixelsOfInk(*picture, check.region, check.colour, check.tolerance), check.minimumPixels)
            << check.what;
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, PlatformDrawnKinds, testing::Range(size_t(0), drawnKinds().size()),
                         [](const testing::TestParamInfo<size_t>& info) { return drawnKinds()[info.param].name; });

}  // namespace
