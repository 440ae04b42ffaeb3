// One row per kind of thing the platform draws: each builds a small view
// (or layer), takes its picture the way `shot` does (a window's screen
// picture: PlatformScreenPictureOfWindow, the layer tree drawn through
// renderInContext at the screen's scale, over a grey page) and checks that the
// ink it must show is there: a colour present in a region, not a golden image.
//
// A new kind is a new row of drawnKinds(): a name (the test's name), a
// builder answering the view to draw and the size of the picture (the view
// sits at its origin), and its checks (what it is, a region in points, the
// colour, a tolerance per channel, how many pixels at least). Each row runs as
// its own test, Kinds/PlatformDrawnKinds.ShowsItsInkWhereItMust/<name>.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "DrawnPicture.h"
#include "LoadedWebView.h"
#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/CoreText/NSMutableAttributedString.h"
#include "Platform/CoreText/NSShadow.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/QuartzCore/CATextLayer.h"
#include "Platform/UIKit/PlatformAlertRecorder.h"
#include "Platform/UIKit/UIActionSheet.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationBar.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UIResponder.h"
#include "Platform/UIKit/UISearchBar.h"
#include "Platform/UIKit/UISegmentedControl.h"
#include "Platform/UIKit/UISwitch.h"
#include "Platform/UIKit/UITabBar.h"
#include "Platform/UIKit/UITabBarItem.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITableViewCell.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UIView.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"
#include "RunLoopPump.h"

namespace {

// At least minimumPixels pixels of the region (points, in the built view)
// are the colour, each channel within tolerance.
struct InkCheck {
    std::string what;
    CGRect region;
    DrawnInk colour;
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

// A side × side image at scale 1: a blue frame `frame` pixels wide around a
// red middle.
std::shared_ptr<UIImage> framedImage(size_t side, size_t frame) {
    std::vector<uint8_t> rgba;
    for (size_t y = 0; y < side; ++y) {
        for (size_t x = 0; x < side; ++x) {
            const bool edge = x < frame || y < frame || x >= side - frame || y >= side - frame;
            const DrawnInk ink = edge ? kDrawnBlue : kDrawnRed;
            rgba.insert(rgba.end(), {uint8_t(ink.red), uint8_t(ink.green), uint8_t(ink.blue), 255});
        }
    }
    return UIImage::imageWithRGBAData(side, side, std::move(rgba));
}

// A view of the colour filling a frame.
std::shared_ptr<UIView> filledView(CGRect frame, DrawnInk ink) {
    auto view = std::make_shared<UIView>(frame);
    view->setBackgroundColor(drawnColor(ink));
    return view;
}

std::shared_ptr<UITabBarItem> tabItem(const std::string& title) {
    auto item = std::make_shared<UITabBarItem>(title, nullptr, nullptr);
    item->setTitleTextAttributes({{NSForegroundColorAttributeName, drawnColor(kDrawnYellow)}}, UIControlStateNormal);
    item->setTitleTextAttributes({{NSForegroundColorAttributeName, drawnColor(kDrawnRed)}}, UIControlStateSelected);
    return item;
}

// A label of the font over white.
std::shared_ptr<UILabel> whiteLabel(CGRect frame, std::shared_ptr<UIFont> font) {
    auto label = std::make_shared<UILabel>(frame);
    label->setFont(std::move(font));
    label->setBackgroundColor(UIColor::whiteColor());
    return label;
}

// Three sections of rows with an index of their letters.
struct LetteredRows : UITableViewDataSource {
    NSInteger numberOfSectionsInTableView(UITableView&) override { return 3; }
    NSInteger numberOfRowsInSection(UITableView&, NSInteger) override { return 5; }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView&, NSIndexPath) override {
        return std::make_shared<UITableViewCell>(UITableViewCellStyleDefault, std::nullopt);
    }
    std::vector<std::string> sectionIndexTitlesForTableView(UITableView&) override { return {"A", "B", "C"}; }
};

// The red of the web page's image.
constexpr DrawnInk kPageImageRed{230, 20, 20};

// What the device draws over the screen: the alert's box, the buttons' blue
// and red, a blue page dimmed, the keyboard's panel and the return key's blue.
constexpr DrawnInk kAlertBoxWhite{247, 247, 247};
constexpr DrawnInk kAlertBlue{0, 122, 255};
constexpr DrawnInk kAlertRed{255, 59, 48};
constexpr DrawnInk kDimmedBlue{0, 0, 153};
constexpr DrawnInk kKeyboardPanel{209, 213, 219};

// The screen of the default phone, filled with blue.
Built bluePage() {
    auto page = filledView(CGRectMake(0, 0, 375, 667), kDrawnBlue);
    return Built{page, page->bounds().size};
}

// A window of its own (behind the picture's window, kept for the process)
// with a field taking the keyboard as set up, the keyboard slid up.
void editFieldInAWindow(const std::function<void(UITextField&)>& setUp) {
    static std::shared_ptr<UIWindow> holder;
    holder = std::make_shared<UIWindow>();
    holder->makeKeyAndVisible();
    auto field = std::make_shared<UITextField>(CGRectMake(10, 100, 200, 30));
    setUp(*field);
    holder->addSubview(field);
    field->becomeFirstResponder();
    advance(0.3);
}

const std::vector<DrawnKind>& drawnKinds() {
    static const std::vector<DrawnKind> kinds = {
        {"NavigationBarTitleItemAndBackOverAViewInsertedAt0",
         [] {
             auto bar = std::make_shared<UINavigationBar>(CGRectMake(0, 0, 320, 44));
             bar->setTintColor(drawnColor(kDrawnYellow));
             bar->setTitleTextAttributes({{NSForegroundColorAttributeName, drawnColor(kDrawnRed)}});
             auto back = std::make_shared<UINavigationItem>("列表");
             auto top = std::make_shared<UINavigationItem>("标题文字");
             top->setRightBarButtonItem(UIBarButtonItem::initWithTitle("完成", UIBarButtonItemStylePlain, {}, nullptr));
             bar->setItems({back, top});
             bar->insertSubview(filledView(bar->bounds(), kDrawnBlue), 0);
             return Built{bar, bar->bounds().size};
         },
         {{"title", CGRectMake(110, 0, 100, 44), kDrawnRed},
          {"right item", CGRectMake(250, 0, 70, 44), kDrawnYellow},
          {"back button", CGRectMake(0, 0, 90, 44), kDrawnYellow}}},

        {"TabBarRebuiltTwiceOverABackgroundInsertedAt0",
         [] {
             auto bar = std::make_shared<UITabBar>(CGRectMake(0, 0, 320, 49));
             bar->setItems({tabItem("首页"), tabItem("我的")});
             bar->insertSubview(filledView(bar->bounds(), kDrawnBlue), 0);
             for (int rebuild = 0; rebuild < 2; ++rebuild) {
                 std::vector<std::shared_ptr<UITabBarItem>> items{tabItem("首页"), tabItem("我的")};
                 bar->setItems(items);
                 bar->setSelectedItem(items[0]);
             }
             return Built{bar, bar->bounds().size};
         },
         {{"selected title", CGRectMake(0, 0, 160, 49), kDrawnRed},
          {"other title", CGRectMake(160, 0, 160, 49), kDrawnYellow}}},

        {"ButtonWithOnlyABackgroundImage",
         [] {
             auto button = std::make_shared<UIButton>(CGRectMake(10, 10, 80, 40));
             button->setBackgroundImage(drawnSolidImage(4, 4, kDrawnRed), UIControlStateNormal);
             auto page = std::make_shared<UIView>(CGRectMake(0, 0, 100, 60));
             page->addSubview(button);
             return Built{page, page->bounds().size};
         },
         {{"background", CGRectMake(15, 15, 70, 30), kDrawnRed, 10, 200}}},

        {"ResizableImageStretched",
         [] {
             auto image = framedImage(5, 2)->resizableImageWithCapInsets(UIEdgeInsetsMake(2, 2, 2, 2),
                                                                         UIImageResizingModeStretch);
             auto view = std::make_shared<UIImageView>(image);
             view->setFrame(CGRectMake(0, 0, 100, 100));
             return Built{view, view->bounds().size};
         },
         {{"middle near the left cap", CGRectMake(5, 40, 10, 20), kDrawnRed, 10, 50},
          {"middle near the bottom cap", CGRectMake(40, 85, 20, 10), kDrawnRed, 10, 50},
          {"corner cap", CGRectMake(0, 0, 2, 2), kDrawnBlue, 10, 4}}},

        {"ResizableImageTiled",
         [] {
             auto image =
                 framedImage(5, 2)->resizableImageWithCapInsets(UIEdgeInsetsMake(2, 2, 2, 2), UIImageResizingModeTile);
             auto view = std::make_shared<UIImageView>(image);
             view->setFrame(CGRectMake(0, 0, 60, 30));
             return Built{view, view->bounds().size};
         },
         {{"middle", CGRectMake(4, 4, 52, 22), kDrawnRed, 10, 1000},
          {"corner cap", CGRectMake(0, 0, 2, 2), kDrawnBlue, 10, 4}}},

        {"TemplateImageInItsViewsTint",
         [] {
             auto view = std::make_shared<UIImageView>(
                 drawnSolidImage(8, 8, DrawnInk{0, 0, 0})->imageWithRenderingMode(UIImageRenderingModeAlwaysTemplate));
             view->setFrame(CGRectMake(0, 0, 40, 40));
             view->setTintColor(drawnColor(kDrawnRed));
             return Built{view, view->bounds().size};
         },
         {{"tinted image", CGRectMake(0, 0, 40, 40), kDrawnRed, 10, 1000}}},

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
         {{"text", CGRectMake(0, 0, 200, 30), kDrawnRed}}},

        {"SegmentedControlWithTwoTitles",
         [] {
             auto control = std::make_shared<UISegmentedControl>(std::vector<std::string>{"最新", "最热"});
             control->setFrame(CGRectMake(0, 0, 160, 29));
             control->setTintColor(drawnColor(kDrawnRed));
             control->setSelectedSegmentIndex(0);
             return Built{control, control->bounds().size};
         },
         {{"selected segment's fill", CGRectMake(4, 4, 20, 20), kDrawnRed, 10, 100},
          {"selected title, cut out of the fill", CGRectMake(20, 4, 40, 21), kDrawnGrey, 10, 20},
          {"other title", CGRectMake(100, 4, 40, 21), kDrawnRed}}},

        // A white control on a blue bar, its titles white in the normal
        // state (the app's title views): the selected segment's fill is white
        // and its title, taking no colour from the normal state, is cut out
        // of it (the bar's blue); the other title is white on the bar.
        {"SegmentedControlSelectedTitleOverTitlesColouredForTheNormalState",
         [] {
             auto bar = filledView(CGRectMake(0, 0, 200, 29), kDrawnBlue);
             auto control = std::make_shared<UISegmentedControl>(std::vector<std::string>{"周新增榜", "月新增榜"});
             control->setFrame(bar->bounds());
             control->setTintColor(UIColor::whiteColor());
             control->setTitleTextAttributes({{NSForegroundColorAttributeName, UIColor::whiteColor()}},
                                             UIControlStateNormal);
             control->setTitleTextAttributes({{NSForegroundColorAttributeName, UIColor::whiteColor()}},
                                             UIControlStateHighlighted);
             control->setSelectedSegmentIndex(0);
             bar->addSubview(control);
             return Built{bar, bar->bounds().size};
         },
         {{"selected segment's fill", CGRectMake(4, 4, 14, 20), kDrawnWhite, 10, 150},
          {"selected title, cut out of the fill", CGRectMake(24, 6, 52, 17), kDrawnBlue, 40, 40},
          {"other title, white on the bar", CGRectMake(124, 6, 52, 17), kDrawnWhite, 40, 40}}},

        // A table under a 100-point bar (its top inset, scrolled to the top):
        // the index's three titles of 14 points centred between the bar and
        // the bottom (y 179 to 221), on its background, 15 points wide.
        {"TableSectionIndexBelowTheBar",
         [] {
             auto rows = std::make_shared<LetteredRows>();
             auto table = std::make_shared<UITableView>(CGRectMake(0, 0, 200, 300));
             table->setAssociatedObject(&typeid(LetteredRows), std::shared_ptr<UITableViewDataSource>(rows));
             table->setDataSource(rows);
             table->setContentInset(UIEdgeInsetsMake(100, 0, 0, 0));
             table->setContentOffset(CGPointMake(0, -100));
             table->setSectionIndexColor(drawnColor(kDrawnRed));
             table->setSectionIndexBackgroundColor(drawnColor(kDrawnBlue));
             table->layoutIfNeeded();
             return Built{table, table->bounds().size};
         },
         {{"the titles in the index colour, below the bar", CGRectMake(185, 180, 15, 40), kDrawnRed, 60, 20},
          {"the index background", CGRectMake(185, 110, 15, 60), kDrawnBlue, 10, 400}}},

        // A row swiped left: its content (blue) slid 60 points left, the
        // delete button's red in the 60 points it leaves, its white title.
        {"TableRowRevealingItsDeleteButton",
         [] {
             auto cell = std::make_shared<UITableViewCell>(UITableViewCellStyleDefault, std::nullopt);
             cell->setFrame(CGRectMake(0, 0, 320, 44));
             cell->contentView()->setBackgroundColor(drawnColor(kDrawnBlue));
             cell->platformBeginSwipeToDelete("删除", [] {});
             cell->platformSetSwipeOffset(cell->platformDeleteButtonWidth());
             return Built{cell, cell->bounds().size};
         },
         {{"the content, slid left", CGRectMake(200, 4, 55, 36), kDrawnBlue, 10, 1500},
          {"the button's red", CGRectMake(261, 2, 12, 40), DrawnInk{255, 59, 48}, 10, 400},
          {"its white title", CGRectMake(275, 12, 30, 20), kDrawnWhite, 30, 30}}},

        // An off switch at 0 (white, the knob at its left), an on one at 60
        // (its tint, the knob at its right).
        {"SwitchesOffAndOn",
         [] {
             auto both = std::make_shared<UIView>(CGRectMake(0, 0, 111, 31));
             auto off = std::make_shared<UISwitch>(CGRectMake(0, 0, 51, 31));
             auto on = std::make_shared<UISwitch>(CGRectMake(60, 0, 51, 31));
             on->setOnTintColor(drawnColor(kDrawnRed));
             on->setOn(true);
             both->addSubview(off);
             both->addSubview(on);
             return Built{both, both->bounds().size};
         },
         {{"off: the track's white right of the knob", CGRectMake(32, 10, 12, 11), kDrawnWhite, 10, 200},
          {"off: the knob's white", CGRectMake(8, 8, 14, 14), kDrawnWhite, 10, 300},
          {"on: the tint left of the knob", CGRectMake(66, 10, 12, 11), kDrawnRed, 10, 200},
          {"on: the knob's white", CGRectMake(60 + 29, 8, 14, 14), kDrawnWhite, 10, 300}}},

        // The bar's background image stretched over it; the field inset 8
        // points, white, the glass 8 points into it, the placeholder after.
        {"SearchBarWithItsField",
         [] {
             auto bar = std::make_shared<UISearchBar>(CGRectMake(0, 0, 320, 44));
             bar->setBackgroundImage(framedImage(1, 0));
             bar->setPlaceholder(std::string("搜索"));
             bar->layoutIfNeeded();
             return Built{bar, bar->bounds().size};
         },
         {{"background image", CGRectMake(0, 0, 320, 6), kDrawnRed, 10, 1000},
          {"field", CGRectMake(150, 10, 160, 24), kDrawnWhite, 10, 3000},
          {"glass", CGRectMake(16, 15.5, 13, 13), DrawnInk{143, 143, 148}, 10, 10},
          {"placeholder", CGRectMake(35, 10, 30, 24), DrawnInk{179, 179, 179}, 30, 10}}},

        // The labels' ink is placed by the layout's own metrics: the system
        // font's advances (emoji 1.2 em, CJK 1 em, other letters 0.55 em) from
        // the label's left edge, the line centred vertically in the label.
        {"Emoji",
         [] {
             // "表情" takes 2 em, the grinning face the next 1.2 em (28.8 points).
             auto label = whiteLabel(CGRectMake(0, 0, 120, 40), UIFont::systemFontOfSize(24));
             label->setText("表情\U0001F600");
             return Built{label, label->bounds().size};
         },
         {{"the face's yellow (a colour glyph, not a missing-glyph box)", CGRectMake(48, 0, 28.8, 40),
           DrawnInk{255, 204, 51}, 60}}},

        {"ArabicRightToLeft",
         [] {
             // Five letters (0.55 em each: 66 points); the first one red.
             auto text = std::make_shared<NSMutableAttributedString>(
                 "\u0645\u0631\u062D\u0628\u0627",
                 NSAttributeDictionary{{NSFontAttributeName, UIFont::systemFontOfSize(24)},
                                       {NSForegroundColorAttributeName, UIColor::blueColor()}});
             text->addAttribute(NSForegroundColorAttributeName, UIColor::redColor(), NSRange{0, 1});
             auto label = whiteLabel(CGRectMake(0, 0, 200, 40), UIFont::systemFontOfSize(24));
             label->setAttributedText(text);
             return Built{label, label->bounds().size};
         },
         {{"the first letter, at the right end", CGRectMake(49.5, 0, 16.5, 40), kDrawnRed, 40},
          {"the last letter, at the left end", CGRectMake(0, 0, 16.5, 40), kDrawnBlue, 40}}},

        {"ShadowedLabel",
         [] {
             // "HH": 2 × 0.7 em of the bold font (42 points), its shadow 4 points right and down.
             auto label = whiteLabel(CGRectMake(0, 0, 80, 40), UIFont::boldSystemFontOfSize(30));
             label->setTextColor(UIColor::blueColor());
             label->setShadowColor(UIColor::redColor());
             label->setShadowOffset(CGSizeMake(4, 4));
             label->setText("HH");
             return Built{label, label->bounds().size};
         },
         {{"text", CGRectMake(0, 0, 42, 40), kDrawnBlue, 40},
          {"shadow past the text's right end", CGRectMake(42.5, 0, 6, 40), kDrawnRed, 40}}},

        {"AttributedTextWithABlurredShadow",
         [] {
             auto shadow = std::make_shared<NSShadow>();
             shadow->setShadowColor(UIColor::redColor());
             shadow->setShadowOffset(CGSizeMake(0, 8));
             shadow->setShadowBlurRadius(1);
             auto text = std::make_shared<NSAttributedString>(
                 "HH", NSAttributeDictionary{{NSFontAttributeName, UIFont::boldSystemFontOfSize(30)},
                                             {NSForegroundColorAttributeName, UIColor::blueColor()},
                                             {NSShadowAttributeName, shadow}});
             auto label = whiteLabel(CGRectMake(0, 0, 80, 60), UIFont::systemFontOfSize(17));
             label->setAttributedText(text);
             return Built{label, label->bounds().size};
         },
         // The line box is 36 points high from y 12; the letters' feet stand on
         // its baseline (y 40.5), the shadow's 8 points lower.
         {{"text", CGRectMake(0, 12, 42, 30), kDrawnBlue, 40},
          {"shadow below the baseline", CGRectMake(0, 42, 42, 7), kDrawnRed, 60}}},

        {"WebPageWithAHeadingAParagraphAndAnImage",
         [] {
             const std::string image = drawnPNGFileURL("red.png", drawnSolidImage(60, 40, kPageImageRed));
             auto view = loadedWebView(CGSizeMake(320, 300),
                                       "<html><body style='margin:10px'>"
                                       "<h1 style='margin:0;font-size:32px;line-height:40px'>Heading</h1>"
                                       "<img src='" +
                                           image +
                                           "' width='60' height='40' style='display:block;margin:10px 0'>"
                                           "<p style='margin:0;font-size:16px'>A paragraph of text below.</p>"
                                           "</body></html>");
             return Built{view, view->bounds().size};
         },
         // Some pixels of each: at least one.
         {{"the heading's black ink on its line, near the top", CGRectMake(10, 10, 200, 40), DrawnInk{0, 0, 0}, 60, 1},
          {"the image's red in its box (10 + 40 + 10 down)", CGRectMake(14, 64, 52, 32), kPageImageRed, 30, 1},
          {"the paragraph's ink below the image", CGRectMake(10, 110, 300, 30), DrawnInk{0, 0, 0}, 90, 1}}},

        // The older alert: the screen dimmed, the box in the middle (270
        // wide, 123 high: 20 + title 21 + 2 + message 16 + 20, the button 44
        // under a hairline), the title in black, the cancel button in blue.
        {"AlertViewOverTheScreen",
         [] {
             static std::shared_ptr<UIAlertView> alert;
             alert = std::make_shared<UIAlertView>("提示", "密码错误", nullptr, "确定", std::vector<std::string>{});
             alert->show();
             return bluePage();
         },
         {{"the screen dimmed above the box", CGRectMake(0, 0, 375, 250), kDimmedBlue, 10, 20000},
          {"the box's face", CGRectMake(60, 276, 40, 12), kAlertBoxWhite, 6, 300},
          {"the title's ink", CGRectMake(53, 288, 270, 28), DrawnInk{0, 0, 0}, 60, 20},
          {"the button's title in blue", CGRectMake(53, 352, 270, 42), kAlertBlue, 50, 20},
          {"the screen dimmed below the box", CGRectMake(0, 420, 375, 247), kDimmedBlue, 10, 20000}}},

        // The older sheet shown in a view: the cancel button in its own white
        // box at the bottom (10 points in, 57 high), the destructive button
        // red at the bottom of the box above it, the screen dimmed over both.
        {"ActionSheetAlongTheBottom",
         [] {
             static std::shared_ptr<UIWindow> holder;
             static std::shared_ptr<UIActionSheet> sheet;
             holder = std::make_shared<UIWindow>();
             holder->makeKeyAndVisible();
             sheet = std::make_shared<UIActionSheet>("确定删除图片？", nullptr, "取消", "删除",
                                                     std::vector<std::string>{});
             sheet->showInView(holder);
             return bluePage();
         },
         {{"the screen dimmed", CGRectMake(0, 0, 375, 400), kDimmedBlue, 10, 30000},
          {"the cancel box's white", CGRectMake(12, 602, 60, 53), kDrawnWhite, 4, 2000},
          {"the cancel title in blue", CGRectMake(10, 600, 355, 57), kAlertBlue, 50, 20},
          {"the destructive title in red", CGRectMake(10, 533, 355, 58), kAlertRed, 50, 20},
          {"the sheet's title in grey", CGRectMake(10, 480, 355, 54), DrawnInk{143, 143, 143}, 40, 10},
          {"the screen dimmed beside the cancel box", CGRectMake(0, 600, 8, 57), kDimmedBlue, 10, 300}}},

        // An input's keyboard at the bottom of the screen: its accessory (red,
        // 44 high) on top, the letters' panel (216 high) below with white keys
        // and black letters, the return key blue for a send key.
        {"KeyboardWithItsAccessoryAndSendKey",
         [] {
             editFieldInAWindow([](UITextField& field) {
                 field.setReturnKeyType(UIReturnKeyType::Send);
                 field.setInputAccessoryView(filledView(CGRectMake(0, 0, 375, 44), kDrawnRed));
             });
             return bluePage();
         },
         {{"the page above the keyboard", CGRectMake(0, 300, 375, 100), kDrawnBlue, 10, 30000},
          {"the accessory", CGRectMake(0, 408, 375, 42), kDrawnRed, 10, 15000},
          {"the panel between the rows of keys", CGRectMake(0, 451, 375, 5), kKeyboardPanel, 6, 1000},
          {"the q key's face", CGRectMake(4, 458, 30, 40), kDrawnWhite, 4, 300},
          {"the letters' ink", CGRectMake(0, 457, 375, 42), DrawnInk{0, 0, 0}, 60, 100},
          {"the send key", CGRectMake(285, 622, 80, 36), kAlertBlue, 10, 1000}}},

        // The number pad: white keys edge to edge in three columns, digits.
        {"NumberPadKeyboard",
         [] {
             editFieldInAWindow([](UITextField& field) { field.setKeyboardType(UIKeyboardType::NumberPad); });
             return bluePage();
         },
         {{"the 1 key's face", CGRectMake(2, 453, 120, 50), kDrawnWhite, 4, 3000},
          {"the digits' ink", CGRectMake(0, 451, 375, 160), DrawnInk{0, 0, 0}, 60, 100},
          {"the page above", CGRectMake(0, 300, 375, 140), kDrawnBlue, 10, 30000}}},
    };
    return kinds;
}

class PlatformDrawnKinds : public PlatformTest, public testing::WithParamInterface<size_t> {
protected:
    // What a row left over the screen goes away (the rows share a process):
    // its alerts are cancelled, its keyboard slides down.
    void TearDown() override {
        while (auto alert = PlatformAlertRecorder::frontmostAlert()) {
            const long cancel = alert->alertRecord().cancelButtonIndex;
            if (!alert->tapButtonAtIndex(cancel >= 0 ? cancel : 0)) break;
        }
        if (auto editing = UIResponder::currentFirstResponder()) editing->resignFirstResponder();
        advance(0.3);
        PlatformTest::TearDown();
    }
};

TEST_P(PlatformDrawnKinds, ShowsItsInkWhereItMust) {
    const DrawnKind& kind = drawnKinds()[GetParam()];
    const Built built = kind.build();
    auto picture = drawnPictureOf(built.view, built.size);
    ASSERT_TRUE(picture);
    for (const auto& check : kind.checks) {
        EXPECT_GE(drawnPixelsOfInk(*picture, check.region, check.colour, check.tolerance), check.minimumPixels)
            << check.what;
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, PlatformDrawnKinds, testing::Range(size_t(0), drawnKinds().size()),
                         [](const testing::TestParamInfo<size_t>& info) { return drawnKinds()[info.param].name; });

}  // namespace
