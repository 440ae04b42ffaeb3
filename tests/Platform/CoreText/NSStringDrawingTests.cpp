#include <gtest/gtest.h>

#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/CoreText/NSParagraphStyle.h"
#include "Platform/CoreText/NSStringDrawing.h"
#include "Platform/CoreText/UIFont.h"

namespace {

const auto kLines = NSStringDrawingUsesLineFragmentOrigin;
const auto kLinesAndLeading = NSStringDrawingUsesLineFragmentOrigin | NSStringDrawingUsesFontLeading;

struct SizeCase {
    const char* label;
    const char* text;
    std::shared_ptr<UIFont> font;
    CGSize size;
};

TEST(NSStringDrawingTest, SizeWithAttributes) {
    // The fractional row expects 528 / 64 = 8.25 for one letter at 15 points, so a width rounded
    // to whole points fails.
    const SizeCase cases[] = {
        {"one line", "ab", UIFont::systemFontOfSize(20), {22, 24}},
        {"leading included", "ab", UIFont::fontWithName("Helvetica", 20), {22, 25}},
        {"lines of the text's own breaks", "a\nbc", UIFont::systemFontOfSize(20), {22, 48}},
        {"fractional, not rounded", "a", UIFont::systemFontOfSize(15), {528.0 / 64, 18}},
        {"empty", "", UIFont::systemFontOfSize(20), {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(sizeWithAttributes(c.text, {{NSFontAttributeName, c.font}}), c.size);
    }
}

struct RectCase {
    const char* label;
    const char* text;
    CGSize size;
    NSStringDrawingOptions options;
    std::shared_ptr<UIFont> font;
    CGRect rect;
};

TEST(NSStringDrawingTest, BoundingRectWithSize) {
    const auto system = UIFont::systemFontOfSize(20);
    const auto helvetica = UIFont::fontWithName("Helvetica", 20);
    // "ab ab" needs 22 + 5 + 22 = 49, so a width of 30 puts each "ab" on its own line: 3 × 24 =
    // 72. Without line fragments y is measured from the baseline, and the top lies the ascender's
    // 19 above it.
    const RectCase cases[] = {
        {"wraps within the width", "ab ab ab", {30, 1000}, kLines, system, {{0, 0}, {22, 72}}},
        {"font leading on request", "ab", {100, 100}, kLinesAndLeading, helvetica, {{0, 0}, {22, 25}}},
        {"no font leading", "ab", {100, 100}, kLines, helvetica, {{0, 0}, {22, 24}}},
        {"without line fragments: one line from the baseline",
         "ab ab ab",
         {30, 1000},
         NSStringDrawingOptionsNone,
         system,
         {{0, -19}, {76, 24}}},
        {"zero size means no limit", "ab ab ab", {0, 0}, kLines, system, {{0, 0}, {76, 24}}},
        {"height limits the lines", "ab\ncd\nef", {100, 50}, kLines, system, {{0, 0}, {22, 48}}},
        {"empty text", "", {100, 100}, kLines, system, {{0, 0}, {0, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const NSAttributeDictionary attributes{{NSFontAttributeName, c.font}};
        EXPECT_EQ(boundingRectWithSize(c.text, c.size, c.options, attributes), c.rect);
        EXPECT_EQ(NSAttributedString(c.text, attributes).boundingRectWithSize(c.size, c.options), c.rect);
    }
}

TEST(NSStringDrawingTest, TruncatingParagraphsMeasureOneLineEach) {
    // A label's text size: its line-break mode in the paragraph style.
    auto style = std::make_shared<NSMutableParagraphStyle>();
    style->setLineBreakMode(NSLineBreakByTruncatingTail);
    const NSAttributeDictionary attributes{{NSFontAttributeName, UIFont::systemFontOfSize(20)},
                                           {NSParagraphStyleAttributeName, style}};
    // Two paragraphs of one line make 48. The first is cut to "a…", 11 + 11 = 22, as "ab…" would
    // need 33.
    EXPECT_EQ(boundingRectWithSize("ab ab ab\nab", {30, 1000}, kLines, attributes), CGRectMake(0, 0, 22, 48));
    // The dictionary shares this style object, so the change reaches the next measurement: 3 + 1
    // lines of 24 make 96.
    style->setLineBreakMode(NSLineBreakByWordWrapping);
    EXPECT_EQ(boundingRectWithSize("ab ab ab\nab", {30, 1000}, kLines, attributes), CGRectMake(0, 0, 22, 96));
}

}  // namespace
