#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "PlatformTest.h"

namespace {

using ButtonTest = PlatformTest;

std::shared_ptr<UIImage> imageOfSize(CGFloat w, CGFloat h) {
    return std::make_shared<UIImage>(CGSizeMake(w * 2, h * 2), 2);
}

TEST_F(ButtonTest, PerStateTitlesFallBackToNormal) {
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setTitle("normal", UIControlStateNormal);
    button->setTitle("selected", UIControlStateSelected);
    struct Case {
        bool highlighted, selected, enabled;
        const char* title;
    } cases[] = {
        {false, false, true, "normal"},  {true, false, true, "normal"}, {false, true, true, "selected"},
        {false, false, false, "normal"}, {true, true, true, "normal"},  // Highlighted|Selected has no value of its own
    };
    for (const auto& c : cases) {
        button->setEnabled(c.enabled);
        button->setSelected(c.selected);
        button->setHighlighted(c.highlighted);
        EXPECT_EQ(button->currentTitle(), c.title) << c.highlighted << c.selected << c.enabled;
        EXPECT_EQ(button->titleLabel()->text(), c.title);
    }
    button->setTitle("both", UIControlStateHighlighted | UIControlStateSelected);
    EXPECT_EQ(button->currentTitle(), "both");
}

TEST_F(ButtonTest, EachKindOfContentFallsBackOnItsOwn) {
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    auto red = UIColor::redColor(), blue = UIColor::blueColor();
    auto normalImage = imageOfSize(10, 10), highlightedBackground = imageOfSize(40, 40);
    button->setTitleColor(red, UIControlStateNormal);
    button->setTitleColor(blue, UIControlStateHighlighted);
    button->setImage(normalImage, UIControlStateNormal);
    button->setBackgroundImage(highlightedBackground, UIControlStateHighlighted);
    button->setHighlighted(true);
    EXPECT_EQ(button->currentTitleColor(), blue);
    EXPECT_EQ(button->currentImage(), normalImage);
    EXPECT_EQ(button->currentBackgroundImage(), highlightedBackground);
    button->setHighlighted(false);
    EXPECT_EQ(button->currentTitleColor(), red);
    EXPECT_EQ(button->currentBackgroundImage(), nullptr);
    EXPECT_EQ(button->titleShadowColorForState(UIControlStateNormal), nullptr);
}

TEST_F(ButtonTest, DefaultTitleColourDependsOnType) {
    auto custom = UIButton::buttonWithType(UIButtonTypeCustom);
    auto system = UIButton::buttonWithType(UIButtonTypeSystem);
    EXPECT_EQ(*custom->titleColorForState(UIControlStateNormal), *UIColor::whiteColor());
    EXPECT_EQ(*system->titleColorForState(UIControlStateNormal), *system->tintColor());
}

TEST_F(ButtonTest, AttributedTitleWinsOverPlainTitle) {
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setTitle("plain", UIControlStateNormal);
    button->setAttributedTitle(std::make_shared<NSAttributedString>("rich"), UIControlStateNormal);
    EXPECT_EQ(button->currentTitle(), "rich");
    EXPECT_EQ(button->titleLabel()->text(), "rich");
}

TEST_F(ButtonTest, SubviewsFollowContent) {
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    EXPECT_TRUE(button->subviews().empty());
    button->setImage(imageOfSize(10, 10), UIControlStateNormal);
    button->setTitle("Go", UIControlStateNormal);
    ASSERT_EQ(button->subviews().size(), 2u);
    EXPECT_EQ(button->subviews()[0], button->imageView());
    EXPECT_EQ(button->subviews()[1], button->titleLabel());
    button->setTitle(std::nullopt, UIControlStateNormal);
    EXPECT_EQ(button->subviews().size(), 1u);
}

// A 20×20 image and a title whose measured size is taken from the label.
struct InsetCase {
    const char* name;
    UIEdgeInsets content, image, title;
    UIControlContentHorizontalAlignment horizontal;
    UIControlContentVerticalAlignment vertical;
    // Expected origins relative to the group without insets, centred.
    CGFloat imageDX, imageDY, titleDX, titleDY;
};

TEST_F(ButtonTest, InsetLayoutTable) {
    const auto C = UIControlContentHorizontalAlignmentCenter;
    const auto VC = UIControlContentVerticalAlignmentCenter;
    InsetCase cases[] = {
        {"plain", UIEdgeInsetsZero, UIEdgeInsetsZero, UIEdgeInsetsZero, C, VC, 0, 0, 0, 0},
        {"title shifted left by the image width", UIEdgeInsetsZero, UIEdgeInsetsZero, UIEdgeInsetsMake(0, -20, 0, 20),
         C, VC, 0, 0, -20, 0},
        {"image above: half shifts", UIEdgeInsetsZero, UIEdgeInsetsMake(-10, 0, 10, 0), UIEdgeInsetsMake(10, 0, -10, 0),
         C, VC, 0, -10, 0, 10},
        {"content insets move the centre", UIEdgeInsetsMake(0, 20, 0, 0), UIEdgeInsetsZero, UIEdgeInsetsZero, C, VC, 10,
         0, 10, 0},
        {"left insets shift by left", UIEdgeInsetsZero, UIEdgeInsetsMake(0, 6, 0, 0), UIEdgeInsetsMake(0, 4, 0, 0),
         UIControlContentHorizontalAlignmentLeft, VC, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        button->setFrame(CGRectMake(0, 0, 200, 60));
        button->setImage(imageOfSize(20, 20), UIControlStateNormal);
        button->setTitle("Title", UIControlStateNormal);
        button->setContentEdgeInsets(c.content);
        button->setImageEdgeInsets(c.image);
        button->setTitleEdgeInsets(c.title);
        button->setContentHorizontalAlignment(c.horizontal);
        button->setContentVerticalAlignment(c.vertical);
        button->layoutIfNeeded();
        CGSize title = button->titleLabel()->sizeThatFits(CGSizeZero);
        CGRect image = button->imageView()->frame(), label = button->titleLabel()->frame();
        if (c.horizontal == UIControlContentHorizontalAlignmentLeft) {
            EXPECT_DOUBLE_EQ(image.origin.x, c.image.left) << c.name;
            EXPECT_DOUBLE_EQ(label.origin.x, 20 + c.title.left) << c.name;
            continue;
        }
        CGFloat groupX = (200 - 20 - title.width) / 2;
        EXPECT_DOUBLE_EQ(image.origin.x, groupX + c.imageDX) << c.name;
        EXPECT_DOUBLE_EQ(image.origin.y, 20 + c.imageDY) << c.name;
        EXPECT_DOUBLE_EQ(label.origin.x, groupX + 20 + c.titleDX) << c.name;
        EXPECT_DOUBLE_EQ(label.origin.y, (60 - title.height) / 2 + c.titleDY) << c.name;
        EXPECT_DOUBLE_EQ(image.size.width, 20) << c.name;
    }
}

TEST_F(ButtonTest, IntrinsicSizeIsImagePlusTitlePlusContentInsets) {
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setTitle("Title", UIControlStateNormal);
    CGSize title = button->titleLabel()->sizeThatFits(CGSizeZero);
    button->setImage(imageOfSize(20, 40), UIControlStateNormal);
    button->setContentEdgeInsets(UIEdgeInsetsMake(1, 2, 3, 4));
    button->setTitleEdgeInsets(UIEdgeInsetsMake(0, 50, 0, 0));  // does not count
    CGSize size = button->intrinsicContentSize();
    EXPECT_DOUBLE_EQ(size.width, 20 + title.width + 6);
    EXPECT_DOUBLE_EQ(size.height, 40 + 4);
    button->sizeToFit();
    EXPECT_DOUBLE_EQ(button->frame().size.width, size.width);
}

// The size is kept between reads: every change that moves it must be seen, and
// the kept size must be what a button that never measured answers.
TEST_F(ButtonTest, AKeptSizeFollowsEveryChangeThatMovesIt) {
    struct Change {
        const char* name;
        std::function<void(UIButton&)> apply;
    };
    const Change changes[] = {
        {"normal title", [](UIButton& b) { b.setTitle("A longer title", UIControlStateNormal); }},
        {"no title", [](UIButton& b) { b.setTitle(std::nullopt, UIControlStateNormal); }},
        {"attributed title",
         [](UIButton& b) {
             b.setAttributedTitle(
                 std::make_shared<NSAttributedString>(
                     "Attributed", NSAttributeDictionary{{NSFontAttributeName, UIFont::boldSystemFontOfSize(30)}}),
                 UIControlStateNormal);
         }},
        {"image", [](UIButton& b) { b.setImage(imageOfSize(33, 50), UIControlStateNormal); }},
        {"no image", [](UIButton& b) { b.setImage(nullptr, UIControlStateNormal); }},
        {"background image", [](UIButton& b) { b.setBackgroundImage(imageOfSize(300, 90), UIControlStateNormal); }},
        {"content insets", [](UIButton& b) { b.setContentEdgeInsets(UIEdgeInsetsMake(5, 6, 7, 8)); }},
        {"selected", [](UIButton& b) { b.setSelected(true); }},
        {"highlighted", [](UIButton& b) { b.setHighlighted(true); }},
        {"disabled", [](UIButton& b) { b.setEnabled(false); }},
        {"title label's font", [](UIButton& b) { b.titleLabel()->setFont(UIFont::systemFontOfSize(40)); }},
        {"title label's line limit",
         [](UIButton& b) {
             b.setTitle("Two\nlines", UIControlStateNormal);
             b.intrinsicContentSize();
             b.titleLabel()->setNumberOfLines(0);
         }},
    };
    const auto prepare = [](UIButton& b) {
        b.setTitle("Title", UIControlStateNormal);
        b.setTitle("Selected title here", UIControlStateSelected);
        b.setTitle("Hi", UIControlStateHighlighted);
        b.setTitle("Off", UIControlStateDisabled);
        b.setImage(imageOfSize(20, 40), UIControlStateNormal);
        b.setImage(imageOfSize(10, 10), UIControlStateSelected);
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        prepare(*button);
        const CGSize before = button->intrinsicContentSize();
        change.apply(*button);

        auto fresh = UIButton::buttonWithType(UIButtonTypeCustom);
        prepare(*fresh);
        change.apply(*fresh);
        const CGSize expected = fresh->sizeThatFits(CGSizeZero);
        EXPECT_EQ(button->intrinsicContentSize(), expected);
        EXPECT_EQ(button->sizeThatFits(CGSizeZero), expected);
        EXPECT_NE(expected, before);  // the change does move the size
    }
}

// A foreground image larger than the button shrinks to fit, its aspect kept;
// a smaller one keeps its size.
TEST_F(ButtonTest, AnImageLargerThanTheButtonShrinksToFitIt) {
    struct Case {
        const char* name;
        CGSize image;
        CGRect expected;
    };
    const Case cases[] = {
        {"smaller: its own size, centred", CGSizeMake(20, 10), CGRectMake(24, 29, 20, 10)},
        {"wider: as wide as the button", CGSizeMake(240, 160), CGRectMake(0, 11.3333, 68, 45.3333)},
        {"taller: as high as the button", CGSizeMake(34, 136), CGRectMake(25.5, 0, 17, 68)},
    };
    for (const auto& c : cases) {
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        button->setFrame(CGRectMake(0, 0, 68, 68));
        button->setImage(imageOfSize(c.image.width, c.image.height), UIControlStateNormal);
        button->layoutIfNeeded();
        const CGRect frame = button->imageView()->frame();
        EXPECT_NEAR(frame.origin.x, c.expected.origin.x, 1e-3) << c.name;
        EXPECT_NEAR(frame.origin.y, c.expected.origin.y, 1e-3) << c.name;
        EXPECT_NEAR(frame.size.width, c.expected.size.width, 1e-3) << c.name;
        EXPECT_NEAR(frame.size.height, c.expected.size.height, 1e-3) << c.name;
        // What it asks for is still the whole image.
        EXPECT_DOUBLE_EQ(button->intrinsicContentSize().width, c.image.width) << c.name;
    }
}

TEST_F(ButtonTest, TitleIsClippedToWhatTheImageLeaves) {
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setFrame(CGRectMake(0, 0, 40, 30));
    button->setImage(imageOfSize(20, 20), UIControlStateNormal);
    button->setTitle("A rather long title", UIControlStateNormal);
    button->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(button->titleLabel()->frame().size.width, 20);
    EXPECT_DOUBLE_EQ(button->titleLabel()->frame().origin.x, 20);
}

}  // namespace
