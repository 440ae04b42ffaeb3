// Text drawing past the face's own characters: the fallback fonts, shaping,
// visual order of right-to-left runs, and shadows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Platform/CoreGraphics/CGFont.h"
#include "Platform/CoreText/NSMutableAttributedString.h"
#include "Platform/CoreText/NSShadow.h"
#include "Platform/CoreText/PlatformTextDrawing.h"
#include "Platform/CoreText/PlatformTextShaping.h"
#include "Platform/CoreText/PlatformTextUnicode.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/CoreText/UIStringDrawing.h"
#include "Platform/Foundation/NSStringUnicode.h"
#include "Platform/UIKit/UIGraphics.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIView+Snapshotting.h"
#include "Platform/UIKit/UIView.h"
#include "PlatformTest.h"

namespace textdrawingbeyondcjk {

// A page of views drawn at scale 2 over white.
struct Page {
    std::shared_ptr<UIImage> image;
    std::size_t width = 0, height = 0;

    explicit Page(const std::shared_ptr<UIView>& view) {
        UIGraphicsBeginImageContextWithOptions(view->bounds().size, true, 2);
        UIColor::whiteColor()->setFill();
        UIRectFill(view->bounds());
        drawViewHierarchyInRect(view, view->bounds(), true);
        image = UIGraphicsGetImageFromCurrentImageContext();
        UIGraphicsEndImageContext();
        width = std::size_t(image->pixelSize().width);
        height = std::size_t(image->pixelSize().height);
    }
    const std::uint8_t* at(std::size_t x, std::size_t y) const {
        return image->pixelData().data() + (y * width + x) * 4;
    }
    bool ink(std::size_t x, std::size_t y) const {
        const auto* p = at(x, y);
        return p[0] < 200 || p[1] < 200 || p[2] < 200;
    }
    // Pixels whose channels are within 60 of the colour's.
    bool like(std::size_t x, std::size_t y, const CGColor& c) const {
        const auto* p = at(x, y);
        const auto near = [](std::uint8_t v, CGFloat want) {
            return std::abs(int(v) - int(std::lround(want * 255))) <= 60;
        };
        return near(p[0], c.red) && near(p[1], c.green) && near(p[2], c.blue);
    }
    // The mean x (points) of the pixels like the colour; NaN when none.
    double centreOf(const CGColor& c) const {
        double sum = 0;
        std::size_t n = 0;
        for (std::size_t y = 0; y < height; ++y)
            for (std::size_t x = 0; x < width; ++x)
                if (like(x, y, c)) sum += double(x), ++n;
        return n ? sum / double(n) / 2 : NAN;
    }
    // The smallest rectangle (points) holding every ink pixel; null without ink.
    CGRect inkBounds() const {
        std::size_t minX = width, minY = height, maxX = 0, maxY = 0;
        for (std::size_t y = 0; y < height; ++y)
            for (std::size_t x = 0; x < width; ++x)
                if (ink(x, y)) {
                    minX = std::min(minX, x), maxX = std::max(maxX, x);
                    minY = std::min(minY, y), maxY = std::max(maxY, y);
                }
        if (minX > maxX) return CGRectNull;
        return CGRectMake(minX / 2.0, minY / 2.0, (maxX + 1 - minX) / 2.0, (maxY + 1 - minY) / 2.0);
    }
};

std::shared_ptr<UIView> pageWith(const std::shared_ptr<UIView>& view, CGSize size) {
    auto page = std::make_shared<UIView>(CGRectMake(0, 0, size.width, size.height));
    page->addSubview(view);
    return page;
}

const CGColor kRed = CGColorMake(1, 0, 0, 1);
const CGColor kGreen = CGColorMake(0, 0.8, 0, 1);
const CGColor kBlue = CGColorMake(0, 0, 1, 1);
const CGColor kMagenta = CGColorMake(1, 0, 1, 1);

TEST(TextDrawingFonts, TheFallbackFontsAreTheIntendedOnes) {
    const auto& scripts = PlatformTextDrawing::scriptsFace();
    ASSERT_TRUE(scripts.font) << scripts.description;
    EXPECT_EQ(scripts.font->familyName(), PlatformTextDrawing::kScriptsFontFamily);
    for (char32_t c : {U'\u0628', U'\u05D0', U'\u2603'})
        EXPECT_NE(scripts.font->glyphForCharacter(c), 0) << std::uint32_t(c);
    EXPECT_FALSE(scripts.font->hasColorBitmaps());

    const auto& emoji = PlatformTextDrawing::emojiFace();
    ASSERT_TRUE(emoji.font) << emoji.description;
    EXPECT_EQ(emoji.font->familyName(), PlatformTextDrawing::kEmojiFontFamily);
    EXPECT_TRUE(emoji.font->hasColorBitmaps());
    // A colour strike's metrics in ems: a square-ish glyph standing on the baseline's level.
    CGFont::GlyphMetrics metrics;
    ASSERT_NE(emoji.font->glyphForCharacter(U'\U0001F600', &metrics), 0);
    EXPECT_GT(metrics.advance, 1.0);
    EXPECT_LT(metrics.advance, 1.5);
    EXPECT_GT(metrics.inkTop, 0.7);
    EXPECT_LT(metrics.inkBottom, 0);
    EXPECT_EQ(emoji.boldFont, emoji.font);  // colour bitmaps are not emboldened
}

// Shaping joins letters, orders glyphs visually and makes one glyph of an
// emoji sequence.
TEST(TextDrawingShaping, JoinsLettersOrdersThemVisuallyAndMakesEmojiSequencesOneGlyph) {
    const auto& scripts = *PlatformTextDrawing::scriptsFace().font;
    const auto& emoji = *PlatformTextDrawing::emojiFace().font;
    struct Case {
        const char* name;
        const CGFont& font;
        std::u16string text;
        bool rightToLeft;
        std::vector<std::uint32_t> clusters;  // of the glyphs, left to right
        bool joined;                          // no glyph is the character's own (isolated) glyph
    };
    const std::vector<Case> cases{
        {"Arabic: initial, medial and final forms, right to left",
         scripts,
         u"\u0628\u0628\u0628",
         true,
         {2, 1, 0},
         true},
        {"Hebrew: right to left, letters as they are", scripts, u"\u05E9\u05DC\u05D5\u05DD", true, {3, 2, 1, 0}, false},
        {"Latin: left to right", scripts, u"abc", false, {0, 1, 2}, false},
        {"a family joined by ZWJ", emoji, u"\U0001F468\u200D\U0001F469\u200D\U0001F467", false, {0}, true},
        {"a keycap", emoji, u"1\uFE0F\u20E3", false, {0}, true},
    };
    std::vector<PlatformShapedGlyph> glyphs;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlatformTextShaping::shape(c.font, c.text, 0, c.text.size(), c.rightToLeft, nullptr, glyphs);
        std::vector<std::uint32_t> clusters;
        for (const auto& g : glyphs) clusters.push_back(g.cluster);
        EXPECT_EQ(clusters, c.clusters);
        for (const auto& g : glyphs) {
            EXPECT_NE(g.glyph, 0);
            EXPECT_GT(g.advance, 0);
            std::size_t units = 1;
            const CGGlyph own = c.font.glyphForCharacter(PlatformCodePointAt(c.text, g.cluster, &units));
            if (c.joined)
                EXPECT_NE(g.glyph, own) << "cluster " << g.cluster;
            else
                EXPECT_EQ(g.glyph, own) << "cluster " << g.cluster;
        }
    }
    // Letters join across the run's ends: the middle letter of three, shaped
    // alone, takes its medial form.
    PlatformTextShaping::shape(scripts, u"\u0628\u0628\u0628", 1, 1, true, "Arab", glyphs);
    ASSERT_EQ(glyphs.size(), 1U);
    std::vector<PlatformShapedGlyph> whole;
    PlatformTextShaping::shape(scripts, u"\u0628\u0628\u0628", 0, 3, true, "Arab", whole);
    ASSERT_EQ(whole.size(), 3U);
    EXPECT_EQ(glyphs[0].glyph, whole[1].glyph);
}

class TextDrawingPictures : public PlatformTest {};

// Each coloured character's centre tells where it was drawn: left to right,
// the colours are the visual order. The paragraph's direction is its first
// strong character's; a left-aligned label keeps the line where the layout
// put it.
TEST_F(TextDrawingPictures, RightToLeftRunsAreDrawnInVisualOrder) {
    struct Coloured {
        NSUInteger index;
        CGColor colour;
    };
    struct Case {
        const char* name;
        std::string text;
        std::vector<Coloured> colours;
        std::vector<int> leftToRight;  // indices into colours
    };
    const std::vector<Case> cases{
        {"Hebrew inside a left-to-right paragraph",
         "ab \u05D0\u05D1",
         {{0, kRed}, {1, kGreen}, {3, kBlue}, {4, kMagenta}},
         {0, 1, 3, 2}},
        {"Latin inside a right-to-left paragraph",
         "\u05D0\u05D1 cd",
         {{0, kRed}, {1, kGreen}, {3, kBlue}, {4, kMagenta}},
         {2, 3, 1, 0}},
        {"a number keeps its order in Arabic text",
         "\u0645\u0631 12",
         {{0, kRed}, {1, kGreen}, {3, kBlue}, {4, kMagenta}},
         {2, 3, 1, 0}},
        {"left to right without right-to-left characters", "abcd", {{0, kRed}, {3, kBlue}}, {0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto text = std::make_shared<NSMutableAttributedString>(
            c.text, NSAttributeDictionary{{NSFontAttributeName, UIFont::systemFontOfSize(30)},
                                          {NSForegroundColorAttributeName, UIColor::blackColor()}});
        for (const auto& coloured : c.colours) {
            const CGColor& k = coloured.colour;
            text->addAttribute(NSForegroundColorAttributeName, UIColor::colorWithRed(k.red, k.green, k.blue, 1),
                               NSRange{coloured.index, 1});
        }
        auto label = std::make_shared<UILabel>(CGRectMake(0, 0, 300, 50));
        label->setAttributedText(text);
        const Page page(pageWith(label, CGSizeMake(300, 50)));
        std::vector<double> centres;
        for (int i : c.leftToRight) {
            centres.push_back(page.centreOf(c.colours[std::size_t(i)].colour));
            EXPECT_FALSE(std::isnan(centres.back())) << "colour " << i << " not drawn";
        }
        EXPECT_TRUE(std::is_sorted(centres.begin(), centres.end()))
            << ::testing::PrintToString(centres) << " for " << ::testing::PrintToString(c.leftToRight);
    }
}

// Shaped, fallback and reordered text stays in the room the layout gave it,
// whose metrics are the platform's own (the fonts drawn with do not change
// them), and draws the same pixels every time.
TEST_F(TextDrawingPictures, TextBeyondTheFaceStaysInItsLaidOutBoxAndDrawsTheSameEveryTime) {
    struct Case {
        const char* name;
        std::string text;
        CGFloat width;  // the layout's: 0.55 em a letter, 1.2 em an emoji cluster, 0.25 em a space, at 20 points
    };
    const std::vector<Case> cases{
        {"Arabic", "\u0645\u0631\u062D\u0628\u0627", 5 * 11},
        {"Hebrew with points", "\u05E9\u05B8\u05C1\u05DC\u05D5\u05B9\u05DD", 4 * 11},
        {"emoji sequences", "\U0001F468\u200D\U0001F469\u200D\U0001F467 1\uFE0F\u20E3", 24 + 5 + 24},
        {"mixed", "ab \u05D0\u05D1 \U0001F600", 11 + 11 + 5 + 11 + 11 + 5 + 24},
        {"a script no font has (Devanagari): missing glyphs", "\u0928\u092E", 2 * 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto label = std::make_shared<UILabel>(CGRectMake(10, 10, 280, 40));
        label->setFont(UIFont::systemFontOfSize(20));
        label->setText(c.text);
        EXPECT_EQ(label->intrinsicContentSize(), CGSizeMake(std::ceil(c.width), 24));
        auto page = pageWith(label, CGSizeMake(300, 60));
        const Page first(page);
        const CGRect ink = first.inkBounds();
        ASSERT_FALSE(CGRectIsNull(ink));
        // The line: 24 points high, centred in the label; the text from its left edge.
        const CGRect box = CGRectMake(10, 10 + 8, c.width, 24);
        EXPECT_TRUE(CGRectContainsRect(CGRectInset(box, -0.5, -0.5), ink))
            << NSStringFromCGRect(ink) << " outside " << NSStringFromCGRect(box);
        const Page again(page);
        EXPECT_EQ(first.image->pixelData(), again.image->pixelData());
    }
}

// Runs grouped into fewer calls leave the picture as drawing each on its own,
// in order, leaves it: with colour glyphs, shaped right-to-left runs, runs
// with shadows and a label's shadow.
TEST_F(TextDrawingPictures, GroupingRunsLeavesShadowsEmojiAndShapedTextUnchanged) {
    auto shadow = std::make_shared<NSShadow>();
    shadow->setShadowColor(UIColor::redColor());
    shadow->setShadowOffset(CGSizeMake(1.5, 2));
    shadow->setShadowBlurRadius(2);
    auto text = std::make_shared<NSMutableAttributedString>(
        "\u8868\u60C5\U0001F600 \u0645\u0631\u062D\u0628\u0627 Wim \u05D0\u05D1",
        NSAttributeDictionary{{NSFontAttributeName, UIFont::systemFontOfSize(17)},
                              {NSForegroundColorAttributeName, UIColor::blackColor()}});
    text->addAttribute(NSShadowAttributeName, shadow, NSRange{5, 5});
    text->addAttribute(NSFontAttributeName, UIFont::boldSystemFontOfSize(17), NSRange{11, 3});
    auto page = std::make_shared<UIView>(CGRectMake(0, 0, 300, 80));
    auto label = std::make_shared<UILabel>(CGRectMake(0.25, 0, 300, 40));
    label->setAttributedText(text);
    page->addSubview(label);
    auto shadowed = std::make_shared<UILabel>(CGRectMake(0, 40, 300, 40));
    shadowed->setAttributedText(text);
    shadowed->setShadowColor(UIColor::blueColor());
    shadowed->setShadowOffset(CGSizeMake(1, 1));
    page->addSubview(shadowed);
    const Page grouped(page);
    PlatformTextDrawing::setDrawsRunsOneByOne(true);
    label->setNeedsDisplay();
    shadowed->setNeedsDisplay();
    const Page oneByOne(page);
    PlatformTextDrawing::setDrawsRunsOneByOne(false);
    EXPECT_EQ(grouped.image->pixelData(), oneByOne.image->pixelData());
}

TEST_F(TextDrawingPictures, ShadowsFollowTheirOffsetAndStayInTheirLabel) {
    // A shadow of zero offset (the navigation bars' titles): white letters on
    // white show only the shadow, faintly, at their antialiased edges.
    auto title = std::make_shared<UILabel>(CGRectMake(0, 0, 100, 40));
    const auto shaded = [&] {
        const Page page(pageWith(title, CGSizeMake(100, 40)));
        std::size_t count = 0;
        for (std::size_t y = 0; y < page.height; ++y)
            for (std::size_t x = 0; x < page.width; ++x) count += page.at(x, y)[0] < 250;
        return count;
    };
    title->setFont(UIFont::boldSystemFontOfSize(18));
    title->setTextColor(UIColor::whiteColor());
    title->setText("Title");
    EXPECT_EQ(shaded(), 0U);
    auto zero = std::make_shared<NSShadow>();
    zero->setShadowOffset(CGSizeZero);
    title->setAttributedText(std::make_shared<NSAttributedString>(
        "Title", NSAttributeDictionary{{NSFontAttributeName, UIFont::boldSystemFontOfSize(18)},
                                       {NSForegroundColorAttributeName, UIColor::whiteColor()},
                                       {NSShadowAttributeName, zero}}));
    EXPECT_GT(shaded(), 20U);

    // A label's shadow beyond its bounds is cut by them, as its drawing is.
    auto label = std::make_shared<UILabel>(CGRectMake(20, 20, 80, 30));
    label->setFont(UIFont::boldSystemFontOfSize(24));
    label->setText("HHH");
    label->setShadowColor(UIColor::redColor());
    label->setShadowOffset(CGSizeMake(0, 20));
    const Page page(pageWith(label, CGSizeMake(120, 90)));
    std::size_t inside = 0, outside = 0;
    for (std::size_t y = 0; y < page.height; ++y)
        for (std::size_t x = 0; x < page.width; ++x)
            if (page.like(x, y, kRed))
                (CGRectContainsPoint(label->frame(), CGPointMake(x / 2.0, y / 2.0)) ? inside : outside)++;
    EXPECT_GT(inside, 20U);
    EXPECT_EQ(outside, 0U);

    // A shadow the caller sets on the context is cast by text drawn into it.
    UIGraphicsBeginImageContextWithOptions(CGSizeMake(100, 50), true, 2);
    UIColor::whiteColor()->setFill();
    UIRectFill(CGRectMake(0, 0, 100, 50));
    CGContextSetShadowWithColor(UIGraphicsGetCurrentContext(), CGSizeMake(10, 0), 0, kRed);
    drawAtPoint("II", CGPointMake(5, 5),
                {{NSFontAttributeName, UIFont::boldSystemFontOfSize(30)},
                 {NSForegroundColorAttributeName, UIColor::blackColor()}});
    auto image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    std::size_t red = 0;
    for (std::size_t i = 0; i + 3 < image->pixelData().size(); i += 4) {
        const auto* p = image->pixelData().data() + i;
        red += p[0] > 200 && p[1] < 60 && p[2] < 60;
    }
    EXPECT_GT(red, 50U);
}

TEST(TextDrawingShadows, ShadowsCompareByValue) {
    auto a = std::make_shared<NSShadow>();
    auto b = std::make_shared<NSShadow>();
    EXPECT_EQ(NSAttributeValue(a), NSAttributeValue(b));
    EXPECT_EQ(a->shadowOffset(), CGSizeMake(0, -3));
    EXPECT_EQ(a->drawnColor().alpha, 1.0 / 3);
    b->setShadowColor(UIColor::redColor());
    EXPECT_NE(NSAttributeValue(a), NSAttributeValue(b));
    a->setShadowColor(UIColor::colorWithRed(1, 0, 0, 1));
    EXPECT_EQ(NSAttributeValue(a), NSAttributeValue(b));
    a->setShadowBlurRadius(-2);
    EXPECT_EQ(a->shadowBlurRadius(), 0);
    a->setShadowOffset(CGSizeMake(0, 1));
    EXPECT_NE(NSAttributeValue(a), NSAttributeValue(b));
}

}  // namespace textdrawingbeyondcjk
