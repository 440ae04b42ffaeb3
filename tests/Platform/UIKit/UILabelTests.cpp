#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/CoreText/NSMutableAttributedString.h"
#include "Platform/CoreText/NSStringDrawing.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIGraphics.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"
#include "PlatformTest.h"

namespace {

using LabelTest = PlatformTest;

CGSize measured(const std::string& text, CGFloat width, const std::shared_ptr<UIFont>& font) {
    CGRect r = boundingRectWithSize(text, CGSizeMake(width, 0), NSStringDrawingUsesLineFragmentOrigin,
                                    NSAttributeDictionary{{NSFontAttributeName, font}});
    return CGSizeMake(std::ceil(r.size.width), std::ceil(r.size.height));
}

TEST_F(LabelTest, SizingTable) {
    auto font = UIFont::systemFontOfSize(17);
    const std::string longText = "one two three four five six seven eight nine ten eleven twelve";
    CGSize oneLine = measured(longText, 0, font);
    auto lineHeight = [&](long lines) { return std::ceil(font->lineHeight() * lines); };
    struct Case {
        const char* name;
        long lines;
        CGFloat fitWidth, preferred;
        bool fitsOnOneLine, intrinsicOnOneLine;
        long fitLines;  // 0: more than 2
    } cases[] = {
        {"single line ignores widths", 1, 100, 100, true, true, 1},
        {"multi-line wraps at the fitting width", 0, 100, 0, false, true, 0},
        {"multi-line intrinsic wraps at the preferred width", 0, 0, 100, true, false, 1},
        {"line limit caps the height", 2, 100, 100, false, false, 2},
    };
    for (const auto& c : cases) {
        auto label = std::make_shared<UILabel>();
        label->setText(longText);
        label->setNumberOfLines(c.lines);
        label->setPreferredMaxLayoutWidth(c.preferred);
        CGSize fits = label->sizeThatFits(CGSizeMake(c.fitWidth, 1000));
        CGSize intrinsic = label->intrinsicContentSize();
        if (c.fitsOnOneLine)
            EXPECT_EQ(fits, oneLine) << c.name;
        else
            EXPECT_LE(fits.width, 100) << c.name;
        if (c.intrinsicOnOneLine)
            EXPECT_EQ(intrinsic, oneLine) << c.name;
        else
            EXPECT_LE(intrinsic.width, 100) << c.name;
        if (c.fitLines > 0)
            EXPECT_NEAR(fits.height, lineHeight(c.fitLines), 1) << c.name;
        else
            EXPECT_GT(fits.height, lineHeight(2) + 1) << c.name;
    }
}

TEST_F(LabelTest, EmptyLabelHasZeroSizeAndTextReplacesAttributedText) {
    auto label = std::make_shared<UILabel>();
    EXPECT_EQ(label->intrinsicContentSize(), CGSizeZero);
    EXPECT_EQ(label->attributedText(), nullptr);
    label->setAttributedText(std::make_shared<NSAttributedString>("rich"));
    EXPECT_EQ(label->text(), "rich");
    // Runs without a font take the label's.
    EXPECT_TRUE(label->attributedText()->attribute(NSFontAttributeName, 0).object<UIFont>() != nullptr);
    label->setText("plain");
    EXPECT_EQ(label->attributedText()->string(), "plain");
}

// An attributed text reads back as given with the label's font and colour
// filled in exactly where a run names none (a null value names none), its
// plain text is its string, and the caller's text is left as it was.
TEST_F(LabelTest, AnAttributedTextReadsBackWithTheLabelsLookWhereItsRunsNameNone) {
    const auto big = UIFont::boldSystemFontOfSize(30);
    const auto red = UIColor::redColor();
    const NSAttributeValue null;
    struct Case {
        const char* name;
        std::vector<NSAttributeDictionary> runs;  // one run of "ab" each, in order
    };
    const Case cases[] = {
        {"both named", {{{NSFontAttributeName, big}, {NSForegroundColorAttributeName, red}}}},
        {"font only", {{{NSFontAttributeName, big}}}},
        {"colour only", {{{NSForegroundColorAttributeName, red}}}},
        {"neither", {{{"custom", std::string("x")}}}},
        {"null font", {{{NSFontAttributeName, null}, {NSForegroundColorAttributeName, red}}}},
        {"mixed runs",
         {{{NSFontAttributeName, big}, {NSForegroundColorAttributeName, red}},
          {},
          {{NSForegroundColorAttributeName, red}},
          {{NSFontAttributeName, big}}}},
    };
    const std::string piece = "a\xF0\x9F\x98\x80";  // a surrogate pair in UTF-16
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto given = std::make_shared<NSMutableAttributedString>();
        for (const auto& attributes : c.runs) given->appendAttributedString(NSAttributedString(piece, attributes));
        const auto before = given->mutableCopy();

        auto expected = given->mutableCopy();
        const auto font = UIFont::systemFontOfSize(13);
        const auto colour = UIColor::blueColor();
        for (std::size_t i = 0; i < c.runs.size(); ++i) {
            const NSRange range{i * 3, 3};
            if (NSAttributeValueForName(c.runs[i], NSFontAttributeName).isNull())
                expected->addAttribute(NSFontAttributeName, font, range);
            if (NSAttributeValueForName(c.runs[i], NSForegroundColorAttributeName).isNull())
                expected->addAttribute(NSForegroundColorAttributeName, colour, range);
        }

        auto label = std::make_shared<UILabel>();
        label->setFont(font);
        label->setTextColor(colour);
        const auto revision = label->textRevision();
        label->setAttributedText(given);
        EXPECT_NE(label->textRevision(), revision);
        ASSERT_NE(label->attributedText(), nullptr);
        EXPECT_TRUE(label->attributedText()->isEqualToAttributedString(*expected));
        EXPECT_TRUE(given->isEqualToAttributedString(*before));
        EXPECT_EQ(label->text(), given->string());
        EXPECT_NE(label->descriptionDetails().find(given->string()), std::string::npos);

        // The plain text stays the string through changes of look, and goes
        // with the attributed text.
        auto again = std::make_shared<UILabel>();
        again->setAttributedText(given);
        again->setFont(big);
        EXPECT_EQ(again->text(), given->string());
        again->setAttributedText(nullptr);
        EXPECT_EQ(again->text(), std::nullopt);
        EXPECT_EQ(again->attributedText(), nullptr);
        again->setAttributedText(given);
        again->setText("plain");
        EXPECT_EQ(again->text(), "plain");
        EXPECT_EQ(again->attributedText()->string(), "plain");
    }
}

TEST_F(LabelTest, TextRectIsCentredVertically) {
    auto label = std::make_shared<UILabel>();
    label->setText("Hi");
    CGSize size = label->intrinsicContentSize();
    CGRect rect = label->textRectForBounds(CGRectMake(0, 0, 100, 100), 1);
    EXPECT_EQ(rect.size, size);
    EXPECT_DOUBLE_EQ(rect.origin.y, std::floor((100 - size.height) / 2));
}

// The label's pixels at scale 1 in a context of its bounds.
std::vector<std::uint8_t> drawn(UILabel& label) {
    UIGraphicsBeginImageContextWithOptions(label.bounds().size, false, 1);
    label.layer()->renderInContext(UIGraphicsGetCurrentContext());
    auto image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return image ? image->pixelData() : std::vector<std::uint8_t>{};
}

// A label given the same text again after other changes (as a reused cell
// does) measures and draws as a label made afresh with its settings.
TEST_F(LabelTest, SettingTheSameTextAgainShowsEveryOtherChange) {
    struct Look {
        std::shared_ptr<UIFont> font;
        std::shared_ptr<UIColor> colour;
        NSTextAlignment alignment;
        bool attributedFirst;  // the text was attributed before the plain one came
    };
    const Look looks[] = {
        {UIFont::systemFontOfSize(17), UIColor::blackColor(), NSTextAlignmentLeft, false},
        {UIFont::systemFontOfSize(24), UIColor::blackColor(), NSTextAlignmentLeft, false},
        {UIFont::systemFontOfSize(24), UIColor::redColor(), NSTextAlignmentLeft, false},
        {UIFont::systemFontOfSize(24), UIColor::redColor(), NSTextAlignmentRight, false},
        {UIFont::systemFontOfSize(17), UIColor::blueColor(), NSTextAlignmentCenter, true},
    };
    auto label = std::make_shared<UILabel>(CGRectMake(0, 0, 120, 40));
    label->setText("Hi there");
    drawn(*label);
    for (const auto& look : looks) {
        label->setFont(look.font);
        label->setTextColor(look.colour);
        label->setTextAlignment(look.alignment);
        if (look.attributedFirst) label->setAttributedText(std::make_shared<NSAttributedString>("Hi there"));
        label->setText("Hi there");

        auto fresh = std::make_shared<UILabel>(CGRectMake(0, 0, 120, 40));
        fresh->setFont(look.font);
        fresh->setTextColor(look.colour);
        fresh->setTextAlignment(look.alignment);
        fresh->setText("Hi there");
        EXPECT_EQ(label->intrinsicContentSize(), fresh->intrinsicContentSize()) << look.font->pointSize();
        EXPECT_EQ(drawn(*label), drawn(*fresh)) << look.font->pointSize();
        EXPECT_FALSE(label->attributedText()->attribute(NSForegroundColorAttributeName, 0).isNull());
    }
    // And another text after the same one is drawn.
    const auto before = drawn(*label);
    label->setText("Hi there");
    EXPECT_EQ(drawn(*label), before);
    label->setText("Ho there");
    EXPECT_NE(drawn(*label), before);
}

// A new text after a change of look (the attributes of plain texts are kept
// between texts until then) measures and draws in the new look.
TEST_F(LabelTest, ANewTextAfterAChangeOfLookTakesTheNewLook) {
    struct Change {
        const char* name;
        std::function<void(UILabel&)> apply;
    };
    const Change changes[] = {
        {"font", [](UILabel& l) { l.setFont(UIFont::boldSystemFontOfSize(22)); }},
        {"colour", [](UILabel& l) { l.setTextColor(UIColor::redColor()); }},
        {"alignment", [](UILabel& l) { l.setTextAlignment(NSTextAlignmentRight); }},
        {"break mode", [](UILabel& l) { l.setLineBreakMode(NSLineBreakByTruncatingHead); }},
    };
    const std::string longer = "A much longer text than fits the label";
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        auto label = std::make_shared<UILabel>(CGRectMake(0, 0, 120, 40));
        label->setText("Hi there");
        drawn(*label);
        change.apply(*label);
        label->setText(longer);

        auto fresh = std::make_shared<UILabel>(CGRectMake(0, 0, 120, 40));
        change.apply(*fresh);
        fresh->setText(longer);
        EXPECT_EQ(label->intrinsicContentSize(), fresh->intrinsicContentSize());
        EXPECT_EQ(drawn(*label), drawn(*fresh));
        const auto& attributes = label->attributedText()->attributeRuns().front().attributes;
        EXPECT_EQ(*attributes, *fresh->attributedText()->attributeRuns().front().attributes);
    }
}

// The intrinsic size is kept between reads: every change that moves it must be
// seen, and the kept size must be what a label that never measured answers.
TEST_F(LabelTest, AKeptIntrinsicSizeFollowsEveryChangeThatMovesIt) {
    struct Change {
        const char* name;
        std::function<void(UILabel&)> apply;
    };
    const Change changes[] = {
        {"text", [](UILabel& l) { l.setText("A much longer text than the first one"); }},
        {"no text", [](UILabel& l) { l.setText(std::nullopt); }},
        {"attributed text",
         [](UILabel& l) {
             l.setAttributedText(std::make_shared<NSAttributedString>(
                 "Bold", NSAttributeDictionary{{NSFontAttributeName, UIFont::boldSystemFontOfSize(40)}}));
         }},
        {"font", [](UILabel& l) { l.setFont(UIFont::systemFontOfSize(30)); }},
        {"line limit", [](UILabel& l) { l.setNumberOfLines(1); }},
        {"preferred width", [](UILabel& l) { l.setPreferredMaxLayoutWidth(60); }},
        {"break mode", [](UILabel& l) { l.setLineBreakMode(NSLineBreakByCharWrapping); }},
    };
    const auto prepare = [](UILabel& l) {
        l.setNumberOfLines(0);
        l.setLineBreakMode(NSLineBreakByWordWrapping);
        l.setPreferredMaxLayoutWidth(120);
        l.setText("Some words that wrap over more than one line at this width");
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        auto label = std::make_shared<UILabel>();
        prepare(*label);
        const CGSize before = label->intrinsicContentSize();
        change.apply(*label);

        auto fresh = std::make_shared<UILabel>();
        prepare(*fresh);
        change.apply(*fresh);
        EXPECT_EQ(label->intrinsicContentSize(), fresh->intrinsicContentSize());
        EXPECT_NE(fresh->intrinsicContentSize(), before);  // the change does move the size
    }
}

}  // namespace
