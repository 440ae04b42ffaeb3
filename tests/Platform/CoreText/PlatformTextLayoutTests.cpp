/*
 * Checks PlatformTextLayout in two ways. The first tests lay out short strings, mostly in a
 * 20-point font of round widths, and compare lines, ranges, segments and heights with numbers
 * worked out by hand. Later ones print a whole layout or measurement as text and require the
 * shortcuts to give exactly what the long way gives, over many texts, fonts, widths and limits.
 * Those tests flip static switches for the long way and for wide vectors, which have to be put
 * back before ordinary layouts are made again. Measuring without keeping the lines is held to the
 * same answers.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "Platform/CoreText/NSMutableAttributedString.h"
#include "Platform/CoreText/NSParagraphStyle.h"
#include "Platform/CoreText/NSTextAttachment.h"
#include "Platform/CoreText/PlatformTextLayout.h"
#include "Platform/CoreText/PlatformTextUnicode.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"

namespace {

// The system font of 20 points: line height 24 (ascender 19, descender 5),
// lower-case letters 11, spaces 5, CJK 20, emoji 24, "…" 11.
NSAttributeDictionary body(std::shared_ptr<NSParagraphStyle> style = nullptr) {
    NSAttributeDictionary attributes{{NSFontAttributeName, UIFont::systemFontOfSize(20)}};
    // Without a style the key is left out altogether, so the layout uses its own paragraph
    // defaults and never meets a null value.
    if (style) attributes[NSParagraphStyleAttributeName] = style;
    return attributes;
}

// Makes a fresh style for each call and lets the caller set only what its case is about, so the
// settings of one case cannot reach another.
std::shared_ptr<NSMutableParagraphStyle> paragraph(const std::function<void(NSMutableParagraphStyle&)>& set) {
    auto style = std::make_shared<NSMutableParagraphStyle>();
    set(*style);
    return style;
}

// Zero lines means no limit. The height keeps the container's default, so a test that limits it
// sets it afterwards. A mode given here decides, for instance, how the last line shown under a
// limit ends; without one the paragraph's own mode does, which the height test relies on.
PlatformTextContainer width(CGFloat w, NSInteger lines = 0, std::optional<NSLineBreakMode> mode = std::nullopt) {
    PlatformTextContainer c;
    c.size.width = w;
    c.maximumNumberOfLines = lines;
    c.lineBreakMode = mode;
    return c;
}

// Gives what each line shows. Spaces that hang at a wrap and line breaks are absent from it, and a
// truncated line has its "…", whereas the entries of ranges() do count the hanging spaces and the
// breaks. The string passed has to be the one the layout was made from.
std::vector<std::string> texts(const PlatformTextLayout& layout, const NSAttributedString& s) {
    std::vector<std::string> out;
    for (size_t i = 0; i < layout.lines().size(); ++i) out.push_back(layout.lineText(i, s));
    return out;
}

std::vector<NSRange> ranges(const PlatformTextLayout& layout) {
    std::vector<NSRange> out;
    for (const auto& line : layout.lines()) out.push_back(line.range);
    return out;
}

using Lines = std::vector<std::string>;

// One text at one width. usedWidth is that of the widest line, not of the container, and spaces
// hanging at a wrap add nothing to it.
struct BreakCase {
    const char* label;
    const char* text;
    CGFloat width;
    Lines lines;
    CGFloat usedWidth;
};

TEST(PlatformTextLayoutTest, LineBreaking) {
    // Three CJK characters take 60 of 70, and a fourth would need 80. "good dog" takes 44 + 5 + 33
    // = 82 of 90, and the space after it hangs. In "一二三。" the full stop may not start a line, so 三
    // moves down with it and leaves a line of 40. Six spaces after "ab" would reach 22 + 30 = 52
    // but are held to the width, 40.
    const BreakCase cases[] = {
        {"CJK breaks between any characters", "一二三四五六七八九十", 70, {"一二三", "四五六", "七八九", "十"}, 60},
        {"Latin breaks at words; spaces hang", "good dog runs far", 90, {"good dog", "runs far"}, 82},
        {"a word that fits on no line breaks by characters",
         "ab abcdefghabcdefgh",
         50,
         {"ab", "abcd", "efgh", "abcd", "efgh"},
         44},
        {"mixed CJK and Latin keeps Latin words", "中文abc中文", 90, {"中文abc", "中文"}, 73},
        {"no line starts with closing punctuation", "一二三。", 60, {"一二", "三。"}, 40},
        {"an emoji sequence is never split",
         "👨‍👩‍👧👍🏽🇨🇳",
         50,
         {"👨‍👩‍👧👍🏽", "🇨🇳"},
         48},
        {"every cluster takes a line when none fits",
         "👨‍👩‍👧🇨🇳",
         10,
         {"👨‍👩‍👧", "🇨🇳"},
         24},
        {"combining marks stay with their base", "e\u0301e\u0301", 11, {"e\u0301", "e\u0301"}, 11},
        {"space at the paragraph's end counts", "ab  ", 1000, {"ab  "}, 32},
        {"but not past the line's width", "ab      ", 40, {"ab      "}, 40},
        {"zero width still places one cluster per line", "abc", 0, {"a", "b", "c"}, 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const NSAttributedString s(c.text, body());
        const PlatformTextLayout layout(s, width(c.width));
        EXPECT_EQ(texts(layout, s), c.lines);
        EXPECT_EQ(layout.usedSize().width, c.usedWidth);
        EXPECT_EQ(layout.usedSize().height, 24.0 * c.lines.size());
        // Wrapping alone is no truncation, not even at width 0, where each cluster is wider than
        // its line.
        EXPECT_FALSE(layout.isTruncated());
    }
}

TEST(PlatformTextLayoutTest, LineRangesCoverTheTextInUTF16) {
    const NSAttributedString s("👨‍👩‍👧👍🏽 ab\ncd", body());
    // Family and thumb are 24 wide each, 48 of the 50. The space after them hangs but stays in the
    // first range, so that is 8 + 4 + 1 = 13 units. The ranges join without gaps up to 16 + 2 =
    // 18, the length of the text.
    const PlatformTextLayout layout(s, width(50));
    // family (8 units) + thumb (4) | space, ab, line feed | cd
    EXPECT_EQ(ranges(layout), (std::vector<NSRange>{{0, 13}, {13, 3}, {16, 2}}));
    EXPECT_EQ(texts(layout, s), (Lines{"👨‍👩‍👧👍🏽", "ab", "cd"}));
}

TEST(PlatformTextLayoutTest, CharacterWrappingIgnoresWords) {
    const NSAttributedString s("good dog",
                               body(paragraph([](auto& p) { p.setLineBreakMode(NSLineBreakByCharWrapping); })));
    // "good" and the space take 49 of 50, so the break falls after the space, which is not shown.
    EXPECT_EQ(texts(PlatformTextLayout(s, width(50)), s), (Lines{"good", "dog"}));
    // "goo" takes 33 and a fourth letter would need 44. The second line holds 11 + 5 + 22 = 38, so
    // the word is cut after "do".
    EXPECT_EQ(texts(PlatformTextLayout(s, width(40)), s), (Lines{"goo", "d do", "g"}));
}

// extraLine is set for text that ends in a break. The empty line after it adds 24 to the height
// but has no entry in lines(), so "\n\n" gives two ranges and a height of 3 × 24 = 72.
struct HardBreakCase {
    const char* text;
    std::vector<NSRange> ranges;
    bool extraLine;
    CGFloat height;
};

TEST(PlatformTextLayoutTest, HardBreaks) {
    const HardBreakCase cases[] = {
        {"ab\ncd", {{0, 3}, {3, 2}}, false, 48},
        {"ab\r\ncd", {{0, 4}, {4, 2}}, false, 48},
        {"ab\rcd", {{0, 3}, {3, 2}}, false, 48},
        {"ab\u2028cd", {{0, 3}, {3, 2}}, false, 48},
        {"ab\u2029cd", {{0, 3}, {3, 2}}, false, 48},
        {"ab\u0085cd", {{0, 3}, {3, 2}}, false, 48},
        {"ab\n", {{0, 3}}, true, 48},
        {"\n\n", {{0, 1}, {1, 1}}, true, 72},
        {"ab\n\ncd", {{0, 3}, {3, 1}, {4, 2}}, false, 72},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const NSAttributedString s(c.text, body());
        const PlatformTextLayout layout(s, width(1000));
        EXPECT_EQ(ranges(layout), c.ranges);
        EXPECT_EQ(layout.extraLineFragmentRect().size.height, c.extraLine ? 24 : 0);
        EXPECT_EQ(layout.usedSize().height, c.height);
    }
}

// A segment lists its range, x, width, whether it is the ellipsis, and the index its attributes
// are taken from. The ellipsis has the range of the letters it hides, so the ranges of a row still
// cover all eight letters without a gap.
struct TruncationCase {
    const char* label;
    NSLineBreakMode mode;
    std::string shown;
    CGFloat width;
    std::vector<PlatformTextSegment> segments;
};

TEST(PlatformTextLayoutTest, OneLineParagraphsTruncateOrClip) {
    // "abcdefgh" is 88 wide in a line of 60; "…" is 11.
    const TruncationCase cases[] = {
        {"tail", NSLineBreakByTruncatingTail, "abcd…", 55, {{{0, 4}, 0, 44, false, 0}, {{4, 4}, 44, 11, true, 4}}},
        {"head", NSLineBreakByTruncatingHead, "…efgh", 55, {{{0, 4}, 0, 11, true, 0}, {{4, 4}, 11, 44, false, 4}}},
        {"middle",
         NSLineBreakByTruncatingMiddle,
         "ab…gh",
         55,
         {{{0, 2}, 0, 22, false, 0}, {{2, 4}, 22, 11, true, 2}, {{6, 2}, 33, 22, false, 6}}},
        {"clip", NSLineBreakByClipping, "abcdefgh", 60, {{{0, 8}, 0, 88, false, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const NSAttributedString s("abcdefgh\nab cd", body(paragraph([&](auto& p) { p.setLineBreakMode(c.mode); })));
        const PlatformTextLayout layout(s, width(60));
        ASSERT_EQ(layout.lines().size(), 2u);  // no wrapping in these modes
        const auto& line = layout.lines()[0];
        // The ellipsis leaves 60 − 11 = 49 for text. That is four letters, 44, at one end, or two
        // letters, 22, at each end in the middle mode, where half the room is 24.5.
        EXPECT_EQ(layout.lineText(0, s), c.shown);
        // A clipped line reports the container's 60 although its one segment is 88 wide: the text
        // runs on past the line's rectangle.
        EXPECT_EQ(line.rect.size.width, c.width);
        // Clipping makes no ellipsis, so the line itself is not marked as truncated. The layout as
        // a whole still is, because text is cut off.
        EXPECT_EQ(line.isTruncated, c.mode != NSLineBreakByClipping);
        const auto segments = layout.segments(line);
        // This has to stop the test on a mismatch: the loop below indexes the actual segments by
        // the expected count and would read past the end of a shorter list.
        ASSERT_EQ(segments.size(), c.segments.size());
        for (size_t i = 0; i < c.segments.size(); ++i) {
            EXPECT_EQ(segments[i].range, c.segments[i].range) << i;
            EXPECT_EQ(segments[i].x, c.segments[i].x) << i;
            EXPECT_EQ(segments[i].width, c.segments[i].width) << i;
            EXPECT_EQ(segments[i].isEllipsis, c.segments[i].isEllipsis) << i;
            EXPECT_EQ(segments[i].attributesIndex, c.segments[i].attributesIndex) << i;
        }
        EXPECT_EQ(layout.lineText(1, s), "ab cd");  // fits: left alone
        EXPECT_TRUE(layout.isTruncated());
    }
}

// Here the mode goes to the container and not to a paragraph style. Lines therefore wrap by words
// up to the limit, and the truncating modes change only the last line shown.
struct LimitCase {
    const char* label;
    const char* text;
    NSInteger lines;
    NSLineBreakMode mode;
    Lines shown;
    bool truncated;
};

TEST(PlatformTextLayoutTest, LineLimits) {
    // Below "good dog", the text "runs far away" competes for 90 − 11 = 79. The tail mode keeps
    // "runs fa" and the head mode "ar away", 71 each. The middle mode keeps three letters on each
    // side, 33 of the 39.5 that half the room gives, although "runs…way" would still fit with 88.
    // A final line break hides no text, so "ab\n" in one line is not truncated.
    const LimitCase cases[] = {
        {"tail: the rest of the paragraph competes for the last line",
         "good dog runs far away",
         2,
         NSLineBreakByTruncatingTail,
         {"good dog", "runs fa…"},
         true},
        {"head", "good dog runs far away", 2, NSLineBreakByTruncatingHead, {"good dog", "…ar away"}, true},
        {"middle", "good dog runs far away", 2, NSLineBreakByTruncatingMiddle, {"good dog", "run…way"}, true},
        {"word wrapping just stops",
         "good dog runs far away",
         2,
         NSLineBreakByWordWrapping,
         {"good dog", "runs far"},
         true},
        {"clipping just stops", "good dog runs far away", 1, NSLineBreakByClipping, {"good dog"}, true},
        {"no limit shows all",
         "good dog runs far away",
         0,
         NSLineBreakByTruncatingTail,
         {"good dog", "runs far", "away"},
         false},
        {"the limit not reached", "good dog", 2, NSLineBreakByTruncatingTail, {"good dog"}, false},
        {"a hidden paragraph shows as an ellipsis", "ab\ncd", 1, NSLineBreakByTruncatingTail, {"ab…"}, true},
        {"a hidden final line break hides nothing", "ab\n", 1, NSLineBreakByTruncatingTail, {"ab"}, false},
        {"no room for text: only the ellipsis", "dddddddd\ncd", 1, NSLineBreakByTruncatingTail, {"dddddddd…"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const NSAttributedString s(c.text, body());
        // A text that starts with d gets a width of 99. Its eight letters take 88 and the ellipsis
        // 11, an exact fit, so the whole paragraph stays and the "…" stands for the hidden one
        // after it.
        const PlatformTextLayout layout(s, width(c.text[0] == 'd' ? 99 : 90, c.lines, c.mode));
        EXPECT_EQ(texts(layout, s), c.shown);
        EXPECT_EQ(layout.isTruncated(), c.truncated);
        // Under a line limit the empty line after a final break is not counted either: "ab\n"
        // limited to one line is 24 high and not 48.
        EXPECT_EQ(layout.usedSize().height, 24.0 * c.shown.size());
    }
}

TEST(PlatformTextLayoutTest, TruncatedLastLineStandsForTheHiddenText) {
    const NSAttributedString s("good dog runs far away\nmore", body());
    const PlatformTextLayout layout(s, width(90, 2, NSLineBreakByTruncatingTail));
    ASSERT_EQ(layout.lines().size(), 2u);
    const auto& last = layout.lines()[1];
    EXPECT_EQ(last.range, NSMakeRange(9, 14));  // to its paragraph's end, line feed included
    const auto segments = layout.segments(last);
    ASSERT_EQ(segments.size(), 2u);
    // Seven units, "runs fa", stay in front, so the hidden text starts at 9 + 7 = 16. It runs to
    // 27, the end of the whole text, and so reaches past the line's own range, which ends at 23.
    // The ellipsis starts at 44 + 5 + 22 = 71.
    EXPECT_EQ(segments[1].range, NSMakeRange(16, 11));  // "r away\nmore"
    EXPECT_EQ(segments[1].x, 71);
    EXPECT_TRUE(last.isTruncated);
}

TEST(PlatformTextLayoutTest, EllipsisTakesTheAttributesOfWhatItHides) {
    auto s = std::make_shared<NSMutableAttributedString>("abcd  efgh", body());
    s->addAttribute(NSFontAttributeName, UIFont::boldSystemFontOfSize(20), {4, 6});
    const PlatformTextLayout layout(*s, width(70, 1, NSLineBreakByTruncatingTail));
    ASSERT_EQ(layout.lines().size(), 1u);
    EXPECT_EQ(layout.lineText(0, *s), "abcd…");
    const auto segments = layout.segments(layout.lines()[0]);
    ASSERT_EQ(segments.size(), 2u);
    // It hides the (bold) spaces and what follows: bold "…" is 12 wide.
    EXPECT_EQ(segments[1].range, NSMakeRange(4, 6));
    EXPECT_EQ(segments[1].attributesIndex, 4u);
    EXPECT_EQ(segments[1].width, 12);
    EXPECT_EQ(layout.lines()[0].rect.size.width, 56);
}

TEST(PlatformTextLayoutTest, HeightLimitDropsLinesThatDoNotFit) {
    const NSAttributedString s("ab\ncd\nef",
                               body(paragraph([](auto& p) { p.setLineBreakMode(NSLineBreakByTruncatingTail); })));
    PlatformTextContainer c = width(1000);
    // Two lines take 48 of the 50, and a third would need 72. The container has no mode, so the
    // "…" after "cd" comes from the paragraph style.
    c.size.height = 50;
    PlatformTextLayout layout(s, c);
    EXPECT_EQ(texts(layout, s), (Lines{"ab", "cd…"}));
    EXPECT_TRUE(layout.isTruncated());
    EXPECT_EQ(layout.usedSize().height, 48);
    c.size.height = 5;  // the first line always shows
    layout = PlatformTextLayout(s, c);
    // No line fits in a height of 5. The first is kept all the same, and it carries an ellipsis
    // for the two paragraphs hidden after it.
    EXPECT_EQ(texts(layout, s), (Lines{"ab…"}));
    EXPECT_EQ(layout.usedSize().height, 24);
}

// tops holds the y of each entry in lines(). The empty line after a final break has no entry, so
// it shows only in the height.
struct SpacingCase {
    const char* label;
    const char* text;
    std::function<void(NSMutableParagraphStyle&)> style;
    std::vector<CGFloat> tops;
    CGFloat height;
};

TEST(PlatformTextLayoutTest, SpacingAndLineHeights) {
    // Once there are several lines each takes the line spacing: 2 × (24 + 6) = 60. Paragraph
    // spacing puts the second top at 24 + 10 = 34 and is not added after the last paragraph: 34 +
    // 24 = 58. With both, the second top is 24 + 6 + 10 = 40 and the height 40 + 24 + 6 = 70.
    const SpacingCase cases[] = {
        {"one line has no line spacing", "ab", [](auto& p) { p.setLineSpacing(6); }, {0}, 24},
        {"several lines each take it, the last one too", "ab ab", [](auto& p) { p.setLineSpacing(6); }, {0, 30}, 60},
        {"paragraph spacing between paragraphs only",
         "ab\ncd",
         [](auto& p) { p.setParagraphSpacing(10); },
         {0, 34},
         58},
        {"both",
         "ab\ncd",
         [](auto& p) {
             p.setLineSpacing(6);
             p.setParagraphSpacing(10);
         },
         {0, 40},
         70},
        {"the extra line after a final break counts", "ab\n", [](auto& p) { p.setLineSpacing(6); }, {0}, 60},
        {"line height multiple", "ab ab", [](auto& p) { p.setLineHeightMultiple(1.5); }, {0, 36}, 72},
        {"minimum line height", "ab", [](auto& p) { p.setMinimumLineHeight(30); }, {0}, 30},
        {"maximum line height", "ab ab", [](auto& p) { p.setMaximumLineHeight(20); }, {0, 20}, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const NSAttributedString s(c.text, body(paragraph(c.style)));
        // A width of 30 holds one "ab", 22, but not "ab ab", 49, so the rows with a space wrap
        // into two lines.
        const PlatformTextLayout layout(s, width(30));
        std::vector<CGFloat> tops;
        for (const auto& line : layout.lines()) tops.push_back(line.rect.origin.y);
        EXPECT_EQ(tops, c.tops);
        EXPECT_EQ(layout.usedSize().height, c.height);
    }
}

TEST(PlatformTextLayoutTest, BaselineSitsOnTheDescentAtTheLineBottom) {
    const NSAttributedString s("ab", body(paragraph([](auto& p) { p.setLineHeightMultiple(1.5); })));
    const PlatformTextLayout layout(s, width(100));
    const auto& line = layout.lines().at(0);
    EXPECT_EQ(line.rect.size.height, 36);
    // The multiple turns 24 into 36, and the 12 points gained all go above the text: the baseline
    // lies at 36 − 5 = 31, while ascent and descent stay those of the font.
    EXPECT_EQ(line.baseline, 31);
    EXPECT_EQ(line.ascent, 19);
    EXPECT_EQ(line.descent, 5);
}

TEST(PlatformTextLayoutTest, IndentsAndAlignment) {
    const NSAttributedString s("ab ab ab", body(paragraph([](auto& p) {
                                   p.setFirstLineHeadIndent(10);
                                   p.setHeadIndent(5);
                                   // A negative tail indent counts back from the container's far
                                   // edge, so lines end at 60 − 20 = 40 whatever indent they start
                                   // with.
                                   p.setTailIndent(-20);
                               })));
    // Room: 60 − 20 − 10 = 30 on the first line, 35 on the others.
    const PlatformTextLayout layout(s, width(60));
    ASSERT_EQ(layout.lines().size(), 3u);
    EXPECT_EQ(layout.lines()[0].rect.origin.x, 10);
    EXPECT_EQ(layout.lines()[1].rect.origin.x, 5);
    // The used width includes the indent: the first line reaches 10 + 22 = 32, the others only 5 +
    // 22 = 27.
    EXPECT_EQ(layout.usedSize().width, 32);

    const std::pair<NSTextAlignment, CGFloat> alignments[] = {{NSTextAlignmentLeft, 0},
                                                              {NSTextAlignmentNatural, 0},
                                                              {NSTextAlignmentJustified, 0},
                                                              {NSTextAlignmentCenter, 39},
                                                              {NSTextAlignmentRight, 78}};
    for (const auto& [alignment, x] : alignments) {
        // The init capture makes a copy because C++17 does not let a lambda capture a structured
        // binding. "ab" leaves 100 − 22 = 78 points free, all of them before right-aligned text
        // and half, 39, before centred text.
        const NSAttributedString t("ab", body(paragraph([a = alignment](auto& p) { p.setAlignment(a); })));
        EXPECT_EQ(PlatformTextLayout(t, width(100)).lines().at(0).rect.origin.x, x);
        // Without a width there is nothing to align in.
        EXPECT_EQ(PlatformTextLayout(t, PlatformTextContainer{}).lines().at(0).rect.origin.x, 0);
    }
}

TEST(PlatformTextLayoutTest, KernAndBaselineOffset) {
    auto s = std::make_shared<NSMutableAttributedString>("abc", body());
    s->addAttribute(NSKernAttributeName, 2, {0, 3});
    // The kern follows each letter, the last one included: 3 × 11 + 3 × 2 = 39.
    EXPECT_EQ(PlatformTextLayout(*s, PlatformTextContainer{}).usedSize().width, 39);
    s->addAttribute(NSBaselineOffsetAttributeName, 3, {1, 1});
    const PlatformTextLayout layout(*s, PlatformTextContainer{});
    const auto& line = layout.lines().at(0);
    // Raising "b" by 3 lifts its top to 19 + 3 = 22. Its own descent shrinks to 2, but "a" and "c"
    // still reach 5 below the baseline, so the line grows to 22 + 5 = 27.
    EXPECT_EQ(line.ascent, 22);
    EXPECT_EQ(line.descent, 5);
    EXPECT_EQ(line.rect.size.height, 27);
}

TEST(PlatformTextLayoutTest, AttachmentsTakeTheirBounds) {
    auto s = std::make_shared<NSMutableAttributedString>("ab\uFFFCcd", body());
    s->addAttribute(NSAttachmentAttributeName, std::make_shared<NSTextAttachment>(CGRectMake(0, -4, 30, 30)), {2, 1});
    PlatformTextLayout layout(*s, PlatformTextContainer{});
    // This reference points into the layout's lines, so every check on it has to come before the
    // layout is assigned anew below.
    const auto& line = layout.lines().at(0);
    EXPECT_EQ(line.rect.size.width, 74);
    // The bounds start 4 below the baseline, which leaves 30 − 4 = 26 above it, more than the
    // font's 19. Below, the font's 5 is still deeper than the attachment's 4, so the height is 26
    // + 5 = 31.
    EXPECT_EQ(line.ascent, 26);
    EXPECT_EQ(line.descent, 5);
    EXPECT_EQ(line.rect.size.height, 31);
    EXPECT_EQ(line.baseline, 26);
    // An attachment wraps like a character.
    layout = PlatformTextLayout(*s, width(60));
    // "ab" and the attachment take 22 + 30 = 52 of the 60, and "c" would make it 63.
    EXPECT_EQ(ranges(layout), (std::vector<NSRange>{{0, 3}, {3, 2}}));
    // U+FFFC without an attachment shows nothing.
    const NSAttributedString bare("ab\uFFFC", body());
    EXPECT_EQ(PlatformTextLayout(bare, PlatformTextContainer{}).usedSize().width, 22);
}

TEST(PlatformTextLayoutTest, MixedFontsTakeTheTallestMetrics) {
    auto s = std::make_shared<NSMutableAttributedString>("ab", body());
    s->addAttribute(NSFontAttributeName, UIFont::fontWithName("Helvetica", 40), {1, 1});
    const PlatformTextLayout layout(*s, PlatformTextContainer{});
    const auto& line = layout.lines().at(0);
    // Ascent, descent and leading are each the largest on the line, here those of the 40-point
    // font: 38 + 10 + 2 = 50. Without font leading the same line is 48 high.
    EXPECT_EQ(line.ascent, 38);
    EXPECT_EQ(line.descent, 10);
    EXPECT_EQ(line.leading, 2);
    EXPECT_EQ(line.rect.size.height, 50);
    EXPECT_EQ(line.rect.size.width, 33);
    PlatformTextContainer noLeading;
    noLeading.usesFontLeading = false;
    EXPECT_EQ(PlatformTextLayout(*s, noLeading).usedSize().height, 48);
}

TEST(PlatformTextLayoutTest, TextWithoutFontUsesTheDefaultFont) {
    const NSAttributedString s("ab");
    // Helvetica 12: letters 6.59375, line 12 × 1.25.
    EXPECT_EQ(PlatformTextLayout(s, PlatformTextContainer{}).usedSize(), CGSizeMake(2 * 422.0 / 64, 15));
}

// Every field of a layout, exactly (hexadecimal floats), line by line.
std::string describe(const PlatformTextLayout& layout) {
    // Comparing strings makes a failure readable and is stricter than comparing numbers: %a also
    // prints the sign of a zero, so 0 and −0 differ.
    std::string out;
    // What one call prints has to fit in 256 bytes. snprintf cuts off the rest, and a difference
    // in the part cut off would go unnoticed. Bools are promoted to int, as %d needs.
    const auto add = [&](const char* format, auto... values) {
        char buffer[256];
        std::snprintf(buffer, sizeof buffer, format, values...);
        out += buffer;
    };
    const auto rect = [&](const CGRect& r) {
        add("(%a %a %a %a)", r.origin.x, r.origin.y, r.size.width, r.size.height);
    };
    add("used %a × %a, truncated %d, extra ", layout.usedSize().width, layout.usedSize().height, layout.isTruncated());
    rect(layout.extraLineFragmentRect());
    for (const auto& line : layout.lines()) {
        add("\nline %lu+%lu ", line.range.location, line.range.length);
        rect(line.rect);
        add(" baseline %a ascent %a descent %a leading %a truncated %d", line.baseline, line.ascent, line.descent,
            line.leading, line.isTruncated);
        for (const auto& segment : layout.segments(line)) {
            add("\n  segment %lu+%lu x %a width %a ellipsis %d attributes %lu", segment.range.location,
                segment.range.length, segment.x, segment.width, segment.isEllipsis, segment.attributesIndex);
        }
    }
    return out;
}

// Uses the same number format as the layout's description, so a measurement made without lines and
// one read from a kept layout can be compared as strings.
std::string describe(const PlatformTextMeasurement& m) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, "lines %zu used %a × %a truncated %d first baseline %a limited %a × %a",
                  m.lineCount, m.usedSize.width, m.usedSize.height, m.isTruncated, m.firstBaseline,
                  m.limitedUsedSize.width, m.limitedUsedSize.height);
    return buffer;
}

// What PlatformTextLayout::measure must give, read from the kept layout.
std::string measuredFromLayout(const PlatformTextLayout& layout, const NSAttributedString& text, NSInteger lineLimit) {
    PlatformTextMeasurement m;
    m.lineCount = layout.lines().size();
    m.usedSize = layout.usedSize();
    m.isTruncated = layout.isTruncated();
    // The baseline is stored relative to the layout, so the line's top is taken off to get the
    // distance within the line. Empty text has no first line, and the field keeps its default.
    if (!layout.lines().empty()) m.firstBaseline = layout.lines()[0].baseline - layout.lines()[0].rect.origin.y;
    // A limit of 0 means none, and the limited size is then the full one.
    m.limitedUsedSize = lineLimit > 0 ? layout.withLineLimit(text, lineLimit).usedSize() : layout.usedSize();
    return describe(m);
}

// Lays text out the short way and the long way (every break opportunity
// found ahead, every cluster of a truncated line made, no layout reused).
std::pair<std::string, std::string> bothWays(const NSAttributedString& text, const PlatformTextContainer& container) {
    const std::string shortWay = describe(PlatformTextLayout(text, container));
    // The switch is static and outlives this call. It has to be off again before returning, or the
    // callers' later checks would compare the long way with itself. The description is made while
    // it is still on, since describe asks the layout for its segments as well.
    PlatformTextLayout::setTakesTheLongWay(true);
    const std::string longWay = describe(PlatformTextLayout(text, container));
    PlatformTextLayout::setTakesTheLongWay(false);
    return {shortWay, longWay};
}

TEST(PlatformTextLayoutTest, ShortcutsLayOutAsTheLongWayDoes) {
    // Texts whose break opportunities, clusters and widths go each way the
    // rules allow: words, CJK with its punctuation, no-break spaces, hyphens,
    // URLs, Thai (dictionary breaks), emoji and marks (opportunities inside
    // clusters), long words, several paragraphs, tabs, surrogate halves.
    const char* const texts[] = {
        "good dog runs far away, and then some more words follow it home.",
        "这一局打得真不错，下次再一起开黑吧！Good game, well played. 这一局打得真不错。",
        "「引用」（括号）一二三。四五六、七八九——十……好",
        "价格 ,5 或 3.14，好！中\uFFFC文 a,b:c;d? 12,345. 又一段文字。Good game! 再来",
        "no\u00A0break\u00A0spaces\u00A0here and well-known hyphen-ated words-in-a-row",
        "see https://lantingmail.com/path/to/some/page?query=1&b=2 for more",
        "ภาษาไทยไม่มีช่องว่างระหว่างคำ และตัดคำด้วยพจนานุกรม",
        "emoji 👨‍👩‍👧👍🏽🇨🇳 and e\u0301\u0301 marks a\u200Db\u200Bc ‍ ✌️ 1️⃣ #️⃣",
        "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz short",
        "first paragraph here\nsecond one\r\nthird\u2029\n\nlast words  ",
        "\ttabs\tand  double  spaces   everywhere\t",
        "12345678901234567890 1,234.56 -42 +7 (x) [y] {z} 100% a/b",
        "\xED\xA0\x80 lone \xF0\x9F\x98 broken bytes 😀",
        "   leading spaces and trailing ones   ",
        "x",
    };
    // These run from no room at all to one line for a whole paragraph. With 15 texts, 3 fonts, 4
    // variants, 5 limits and 6 modes, each further width adds 5,400 cases.
    const CGFloat widths[] = {0, 15, 37, 60, 100.5, 220, 375, 1e7};
    const std::shared_ptr<UIFont> fonts[] = {UIFont::systemFontOfSize(15), UIFont::boldSystemFontOfSize(20),
                                             UIFont::fontWithName("Menlo", 11)};
    // Line limits, and a height that holds one line of the larger fonts.
    const std::pair<NSInteger, CGFloat> limits[] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 40}};
    const std::optional<NSLineBreakMode> modes[] = {std::nullopt,
                                                    NSLineBreakByTruncatingTail,
                                                    NSLineBreakByTruncatingHead,
                                                    NSLineBreakByTruncatingMiddle,
                                                    NSLineBreakByCharWrapping,
                                                    NSLineBreakByClipping};
    // Styled variants: a second font and kerning over part of the text, an
    // attachment, a paragraph that truncates on its own, indented and centred
    // paragraphs with spacing.
    const auto variants = [](const char* text, const std::shared_ptr<UIFont>& font) {
        std::vector<std::shared_ptr<NSAttributedString>> out;
        out.push_back(std::make_shared<NSAttributedString>(text, NSAttributeDictionary{{NSFontAttributeName, font}}));
        auto styled =
            std::make_shared<NSMutableAttributedString>(text, NSAttributeDictionary{{NSFontAttributeName, font}});
        const NSUInteger n = styled->length();
        // From 6 units on, each range below holds at least one unit. With n = 12 the larger font
        // covers units 4 to 7, the kerns cover 0 to 5 and 9 to 11, and the attachment goes in at
        // 6, in the middle of the larger font. The text "x" is too short and stays plain.
        if (n >= 6) {
            styled->addAttribute(NSFontAttributeName, UIFont::systemFontOfSize(font->pointSize() * 1.5),
                                 {n / 3, n / 3});
            styled->addAttribute(NSKernAttributeName, 1.5, {0, n / 2});
            styled->addAttribute(NSKernAttributeName, -0.75, {n - n / 4, n / 4});
            // Replacing an empty range inserts the mark. This comes after the font and kern ranges
            // because it moves everything from n / 2 on by one, while n still holds the old
            // length.
            styled->replaceCharactersInRange({n / 2, 0}, "\uFFFC");
            styled->addAttribute(NSAttachmentAttributeName,
                                 std::make_shared<NSTextAttachment>(CGRectMake(0, -3, 17, 21)), {n / 2, 1});
        }
        out.push_back(styled);
        auto truncating = std::make_shared<NSMutableParagraphStyle>();
        // Here the paragraph itself truncates, and the loops below still vary the container's
        // mode, so the two settings are also tried against each other.
        truncating->setLineBreakMode(NSLineBreakByTruncatingTail);
        truncating->setLineSpacing(3);
        out.push_back(std::make_shared<NSAttributedString>(
            text, NSAttributeDictionary{{NSFontAttributeName, font}, {NSParagraphStyleAttributeName, truncating}}));
        auto indented = std::make_shared<NSMutableParagraphStyle>();
        indented->setAlignment(NSTextAlignmentCenter);
        indented->setFirstLineHeadIndent(7);
        indented->setHeadIndent(3);
        indented->setTailIndent(-5);
        indented->setLineSpacing(2);
        indented->setParagraphSpacing(4);
        out.push_back(std::make_shared<NSAttributedString>(
            text, NSAttributeDictionary{{NSFontAttributeName, font}, {NSParagraphStyleAttributeName, indented}}));
        return out;
    };
    for (const char* text : texts) {
        for (const auto& font : fonts) {
            ASSERT_TRUE(font);
            for (const auto& attributed : variants(text, font)) {
                for (const CGFloat w : widths) {
                    for (const auto& [lines, height] : limits) {
                        for (const auto& mode : modes) {
                            // Made anew for each mode, because the checks at the end of this loop
                            // overwrite its line limit.
                            PlatformTextContainer container = width(w, lines, mode);
                            if (height > 0) container.size.height = height;
                            // Names everything that selects the case, with −1 for no mode, so that
                            // one failing combination can be rebuilt on its own.
                            const std::string where = "text \"" + attributed->string() + "\", font " +
                                                      font->fontName() + " " + std::to_string(font->pointSize()) +
                                                      ", width " + std::to_string(w) + ", lines " +
                                                      std::to_string(lines) + ", height " + std::to_string(height) +
                                                      ", mode " + std::to_string(mode ? static_cast<int>(*mode) : -1);
                            const auto [shortWay, longWay] = bothWays(*attributed, container);
                            ASSERT_EQ(shortWay, longWay) << where;
                            // Measured without keeping the lines, a limit put on
                            // the measured layout too.
                            const PlatformTextLayout layout(*attributed, container);
                            // Limit 0 asks for none. Limits 1 and 3 come on top of the container's
                            // own, so a measured limit may be looser or tighter than what the
                            // container already allows.
                            for (const NSInteger limit : {0, 1, 3}) {
                                ASSERT_EQ(describe(PlatformTextLayout::measure(*attributed, container, limit)),
                                          measuredFromLayout(layout, *attributed, limit))
                                    << where << ", measured with limit " << limit;
                            }
                            // Containers with a line limit stop here. Those with only a height
                            // limit go on, so a line limit is also put on a layout that its height
                            // has already cut.
                            if (lines != 0) continue;
                            // A line limit put on the layout without one.
                            const PlatformTextLayout unlimited(*attributed, container);
                            // Limiting a finished layout has to give the same as laying the text
                            // out under that limit from the start, also when the limit is more
                            // than the lines there are.
                            for (NSInteger limit = 1; limit <= 4; ++limit) {
                                container.maximumNumberOfLines = limit;
                                ASSERT_EQ(describe(unlimited.withLineLimit(*attributed, limit)),
                                          describe(PlatformTextLayout(*attributed, container)))
                                    << where << ", limited to " << limit;
                            }
                        }
                    }
                }
            }
        }
    }
}

// Lays text out both ways at every width that ends exactly at one of its
// characters, and 1/64 point less: where a sum taken another way would break
// differently. Wrapping by words and by characters, tail truncation, with and
// without a line limit, and in a height that holds one line of 20 points (or
// in each of the heights given).
void expectTheLongWayAtEveryFit(const NSAttributedString& text, const std::string& where,
                                const std::vector<CGFloat>& heights = {30}) {
    const std::optional<NSLineBreakMode> modes[] = {std::nullopt, NSLineBreakByCharWrapping,
                                                    NSLineBreakByTruncatingTail};
    // The widths of the text's prefixes, the long way.
    std::vector<CGFloat> fits;
    PlatformTextLayout::setTakesTheLongWay(true);
    // The prefixes start at one unit because empty text has no line for at(0) to return. Past the
    // first line break at(0) is still the first paragraph's line, so from there on its width
    // repeats.
    for (NSUInteger k = 1; k <= text.length(); ++k) {
        const auto prefix = text.attributedSubstringFromRange({0, k});
        fits.push_back(PlatformTextLayout(*prefix, PlatformTextContainer{}).lines().at(0).rect.size.width);
    }
    PlatformTextLayout::setTakesTheLongWay(false);
    for (const CGFloat fit : fits) {
        // At the exact width the character that ends there still fits, and with 1/64 less it has
        // to go to the next line. This tries both outcomes of the comparison that decides a break.
        for (const CGFloat w : {fit, fit - 1.0 / 64}) {
            for (const auto& mode : modes) {
                // Zero in either place means that limit is not set: {2, 0} limits the lines alone,
                // and each height is tried without a line limit.
                std::vector<std::pair<NSInteger, CGFloat>> limits{{0, 0}, {2, 0}};
                for (const CGFloat height : heights) limits.emplace_back(0, height);
                for (const auto& [lines, height] : limits) {
                    PlatformTextContainer container = width(w, lines, mode);
                    if (height > 0) container.size.height = height;
                    const auto [shortWay, longWay] = bothWays(text, container);
                    // ASSERT returns from this helper only, so the calling test goes on with its
                    // next text or font after a mismatch. The switch is already off here, since
                    // bothWays has put it back.
                    ASSERT_EQ(shortWay, longWay) << where << ", width " << w << ", lines " << lines << ", height "
                                                 << height << ", mode " << (mode ? static_cast<int>(*mode) : -1);
                    if (lines != 0) continue;
                    // Measured (a text of one paragraph keeps only sums of
                    // its lines), with and without a limit, as the layout
                    // made the long way reads.
                    PlatformTextLayout::setTakesTheLongWay(true);
                    const PlatformTextLayout layout(text, container);
                    // Limits 0 and 2 go to slots 0 and 1. Both strings are finished before the
                    // switch is turned off, and no ASSERT stands in between: its return would
                    // leave the long way on for whatever runs next.
                    std::string expected[2];
                    for (const NSInteger limit : {0, 2}) expected[limit / 2] = measuredFromLayout(layout, text, limit);
                    PlatformTextLayout::setTakesTheLongWay(false);
                    for (const NSInteger limit : {0, 2}) {
                        ASSERT_EQ(describe(PlatformTextLayout::measure(text, container, limit)), expected[limit / 2])
                            << where << ", width " << w << ", height " << height << ", mode "
                            << (mode ? static_cast<int>(*mode) : -1) << ", measured with limit " << limit;
                    }
                }
            }
        }
    }
}

TEST(PlatformTextLayoutTest, TextOfOneStyleLaysOutAsTheLongWayDoesAtEveryFit) {
    // Paragraphs of one style whose characters each make a cluster of their
    // own are broken without making clusters.
    const char* const texts[] = {
        "这一局打得真不错，下次再一起开黑吧！Good game, well played. 这一局打得真不错，下次再一起开黑吧！",
        "café naïve «quoted» ¿qué? ×÷ ÀÉÎÕÜ ñ ø ß þ 1° 2½ ¡olé!",
        // Lone Latin-1 letters among ASCII: the running sums look their
        // advances up only in blocks of 32 characters that hold some.
        "plain words of ASCII that run on past the first block é then more of them ä and on to the end ü",
        "good dog runs far away and then  some   more words",
        "wordwithoutanybreakopportunityatallinitwhatsoever then a short one",
        "一二三四五六七八九十一二三四五六七八九十。「引用」ａｂｃ１２３！",
        "ab\uFFFCcd ef\uFFFC\uFFFCgh",  // U+FFFC without an attachment shows nothing
        // Full-width runs with bare U+FFFC (no advance) among them.
        "一二三\uFFFC四五六七八九十一二三四五六七八\uFFFC九十ａｂ一二三四五六七八九十一二三四五六七八九十",
        "first line  \nsecond line ends with spaces   \n  third starts with them\n",
        "no\u00A0break\u00A0spaces\u00A0here and there",
        "   ",
    };
    const std::shared_ptr<UIFont> fonts[] = {UIFont::systemFontOfSize(15), UIFont::systemFontOfSize(13.3),
                                             UIFont::fontWithName("Courier", 17),
                                             UIFont::systemFontOfSize(16, UIFontWeightSemibold)};
    auto kernZero = std::make_shared<NSMutableParagraphStyle>();
    kernZero->setHeadIndent(4.5);
    kernZero->setFirstLineHeadIndent(1);
    kernZero->setAlignment(NSTextAlignmentRight);
    // Spacing moves where a height stops the lines (each line's top is
    // carried from the one before): 42 points hold two lines of 15 and 16
    // points only without it.
    kernZero->setLineSpacing(9);
    kernZero->setParagraphSpacing(3);
    for (const char* text : texts) {
        for (const auto& font : fonts) {
            ASSERT_TRUE(font);
            // Plain, and with a zero kern and an indented, spaced paragraph (still one style).
            const NSAttributedString plain(text, NSAttributeDictionary{{NSFontAttributeName, font}});
            const NSAttributedString styled(text, NSAttributeDictionary{{NSFontAttributeName, font},
                                                                        {NSKernAttributeName, 0},
                                                                        {NSParagraphStyleAttributeName, kernZero}});
            const std::string where = std::string("text \"") + text + "\", font " + font->fontName() + " " +
                                      std::to_string(font->pointSize());
            // With wide vectors a paragraph's lines end where running sums
            // of its advances pass the room; without, the advances are added
            // line by line.
            for (const bool wide : {true, false}) {
                // Where wide vectors are not available there is nothing to turn on, and only the
                // pass without them runs.
                if (wide && !PlatformTextHasWideVectors()) continue;
                PlatformSetTextUsesWideVectors(wide);
                const std::string how = wide ? ", wide vectors" : "";
                expectTheLongWayAtEveryFit(plain, where + how);
                // With the 15-point font a line is 18 high. Two lines would take 36 of the 42, but
                // the spacing puts the end of the second at 18 + 9 + 18 = 45, so only one stays.
                expectTheLongWayAtEveryFit(styled, where + ", styled" + how, {30, 42});
            }
            // The last pass leaves wide vectors off, and the setting outlives the loop. Without
            // this line the tests that run later would not use them.
            PlatformSetTextUsesWideVectors(true);
        }
    }
}

TEST(PlatformTextLayoutTest, LongParagraphsOfOneStyleLayOutAsTheLongWayDoes) {
    // Sums of advances are made some hundreds of characters at a time, and
    // only for paragraphs up to a few thousand: lines across those steps, and
    // paragraphs past them (spaces where a step ends, a line longer than a
    // step at an unlimited width).
    const auto sentences = [](int count) {
        std::string out;
        // One copy is 44 UTF-16 units long, so 20 copies make 880 and 100 copies 4,400. The three
        // spaces at its end hang wherever a line breaks after them.
        for (int i = 0; i < count; ++i) out += "这一局打得真不错，下次再一起开黑吧！Good game, well played.   ";
        return out;
    };
    // Each gap between the three words comes to 701 spaces, and the third text to 5 + 700 + 6 +
    // 700 + 3 = 1,414 units. At a narrow width a whole gap hangs at the end of one line and still
    // belongs to its range.
    const std::string spaces(700, ' ');
    // About 900 and 4,500 characters.
    const std::string texts[] = {sentences(20), sentences(100), "word " + spaces + "after " + spaces + "end"};
    for (const std::string& text : texts) {
        const NSAttributedString s(text, NSAttributeDictionary{{NSFontAttributeName, UIFont::systemFontOfSize(15)}});
        for (const bool wide : {true, false}) {
            if (wide && !PlatformTextHasWideVectors()) continue;
            PlatformSetTextUsesWideVectors(wide);
            for (const CGFloat w : {15.0, 37.0, 100.5, 301.0, 1e7}) {
                const PlatformTextContainer container = width(w);
                const auto [shortWay, longWay] = bothWays(s, container);
                ASSERT_EQ(shortWay, longWay) << "length " << s.length() << ", width " << w << ", wide " << wide;
                // The layout and its limited form are both made the long way and turned into a
                // string before the switch goes off. The measurement after it then takes the short
                // way, with the vector setting of this pass.
                PlatformTextLayout::setTakesTheLongWay(true);
                const PlatformTextLayout layout(s, container);
                const std::string expected = measuredFromLayout(layout, s, 3);
                PlatformTextLayout::setTakesTheLongWay(false);
                ASSERT_EQ(describe(PlatformTextLayout::measure(s, container, 3)), expected)
                    << "length " << s.length() << ", width " << w << ", wide " << wide;
            }
        }
        PlatformSetTextUsesWideVectors(true);
    }
}

TEST(PlatformTextLayoutTest, TextWithAttachmentsLaysOutAsTheLongWayDoesAtEveryFit) {
    // Paragraphs of one text style with attachments among their characters
    // (inline emoji) are broken without making clusters too. Each U+FFFC
    // takes the next of its case's bounds (an empty rectangle: none, a bare
    // U+FFFC); U+E000s in a row become U+FFFCs under one attachment.
    const CGRect emoji = CGRectMake(0, -6.5625, 22.5, 27.5625);  // an inline emoji of an 18-point size
    const CGRect wide = CGRectMake(0, -2, 400, 20);              // wider than every line
    const CGRect tall = CGRectMake(0, -20, 10, 60);              // raises the line it is on
    // Marks a U+FFFC that stays bare: build compares the bounds with this value and adds no
    // attachment when they are equal.
    const CGRect none = CGRectZero;
    struct Case {
        const char* text;
        // Handed out in the order of the marks and started over when used up, so one entry serves
        // every mark of a text. A row of U+E000 takes a single entry.
        std::vector<CGRect> bounds;
    };
    // The bounds of the "odd" row are out of the ordinary on purpose: 10.3 is no whole number of
    // 64ths, another width is negative, and the last height is infinite. The short way has to
    // match the long way for these too.
    const Case cases[] = {
        {"这一局的阵容到底该怎么搭配才好？\uFFFC 求大神指点一下，谢谢大家 Good game, well played.", {emoji}},
        {"\uFFFC开头和结尾\uFFFC", {emoji}},
        {"runs\uFFFC\uFFFC\uFFFCof them \uFFFC\uFFFC and \uE000\uE000\uE000 one attachment over three",
         {emoji, tall, emoji}},
        {"a \uFFFC wider than the line \uFFFC between words", {wide, emoji}},
        {"一二\uFFFC，三四\uFFFC。「\uFFFC」五六 \uFFFC 七八", {emoji}},
        {"spaces   \uFFFC   around\uFFFC  them  ", {emoji, tall}},
        {"bare\uFFFC and shown\uFFFC side\uFFFC by side", {none, emoji}},
        {"\uFFFC\uFFFC\uFFFC\uFFFC\uFFFC\uFFFC", {emoji, tall, none}},
        {"odd\uFFFCsizes\uFFFCfall\uFFFCback",
         {CGRectMake(0, 0, 10.3, 12), CGRectMake(0, -1, -5, 8),
          CGRectMake(0, 0, 17, std::numeric_limits<CGFloat>::infinity())}},
        {"paragraphs\uFFFC\n\uFFFCof them\n\n\uFFFC", {tall, emoji}},
    };
    const std::shared_ptr<UIFont> fonts[] = {UIFont::systemFontOfSize(16), UIFont::systemFontOfSize(13.3),
                                             UIFont::fontWithName("Courier", 17)};
    for (const Case& c : cases) {
        for (const auto& font : fonts) {
            ASSERT_TRUE(font);
            // Built with the attachments, then variants: the attachments
            // raised by a baseline offset, a colour over part of the text
            // (another dictionary of the same font), and a kerned attachment
            // with a second font, which take the cluster walk.
            const auto build = [&](int variant) {
                auto s = std::make_shared<NSMutableAttributedString>(
                    c.text, NSAttributeDictionary{{NSFontAttributeName, font}});
                // Counts the marks met so far, bare ones included, so a bare mark uses up its
                // place in the cycle of bounds.
                size_t next = 0;
                for (NSUInteger k = 0; k < s->length(); ++k) {
                    const char16_t unit = s->utf16String()[k];
                    if (unit != u'\uFFFC' && unit != u'\uE000') continue;
                    NSUInteger length = 1;
                    if (unit == u'\uE000') {
                        while (k + length < s->length() && s->utf16String()[k + length] == u'\uE000') ++length;
                        std::string marks;
                        for (NSUInteger m = 0; m < length; ++m) marks += "\uFFFC";
                        // The new marks are as many units as the run they replace, so the length
                        // of the string and all later positions stay as they were.
                        s->replaceCharactersInRange({k, length}, marks);
                    }
                    const CGRect bounds = c.bounds[next++ % c.bounds.size()];
                    if (!CGRectEqualToRect(bounds, CGRectZero)) {
                        s->addAttribute(NSAttachmentAttributeName, std::make_shared<NSTextAttachment>(bounds),
                                        {k, length});
                        if (variant == 1) s->addAttribute(NSBaselineOffsetAttributeName, 4, {k, length});
                        // next has already moved on, so 1 means the first mark of the text. If
                        // that mark is bare, as in the row that starts with none, this variant
                        // kerns nothing.
                        if (variant == 3 && next == 1) s->addAttribute(NSKernAttributeName, 1, {k, length});
                    }
                    // Steps over the rest of the run. Its units are U+FFFC by now, and without
                    // this the second would count as a mark of its own and take the next bounds.
                    // For a run of three, k moves by 2 here and by 1 in the loop.
                    k += length - 1;
                }
                const NSUInteger n = s->length();
                // The colour changes no width, but it cuts the text into stretches with different
                // attributes: with n = 40 they start at 0, 10 and 30, apart from the attachments.
                if (variant == 2) s->addAttribute(NSForegroundColorAttributeName, UIColor::redColor(), {n / 4, n / 2});
                if (variant == 3) {
                    s->addAttribute(NSFontAttributeName, UIFont::systemFontOfSize(font->pointSize() + 1), {0, n / 4});
                }
                return s;
            };
            for (int variant = 0; variant < 4; ++variant) {
                const auto s = build(variant);
                expectTheLongWayAtEveryFit(*s, "text \"" + s->string() + "\", font " + font->fontName() + " " +
                                                   std::to_string(font->pointSize()) + ", variant " +
                                                   std::to_string(variant));
            }
        }
    }
}

TEST(PlatformTextLayoutTest, EmptyTextHasNoLines) {
    const PlatformTextLayout layout(NSAttributedString(""), width(100));
    EXPECT_TRUE(layout.lines().empty());
    EXPECT_EQ(layout.usedSize(), CGSizeZero);
    EXPECT_FALSE(layout.isTruncated());
    // Even with a limit of 2, measuring no text has to give a default measurement, so the default
    // values of the struct are part of what is promised here.
    EXPECT_EQ(describe(PlatformTextLayout::measure(NSAttributedString(""), width(100), 2)),
              describe(PlatformTextMeasurement{}));
}

TEST(PlatformTextLayoutTest, MeasuringLeavesTheWorkingArraysToTheNextLayout) {
    // Measuring lends the thread's working arrays to its layout and takes
    // them back: layouts made after it, of shorter and longer texts (longer
    // than the arrays kept), and measures of texts taller than their line
    // limit (a layout made while the arrays are lent), are as if made first.
    const NSAttributedString shortText("ab cd", body());
    // At a width of 40 three letters make a line, so the long word alone fills 1,000 lines, while
    // the short text takes two at its width of 30.
    const NSAttributedString longText(std::string(3000, 'a') + " " + std::string(20, 'b'), body());
    // No two neighbouring words fit in 60, as even "one two" needs 71. The ten words therefore
    // take ten lines, and a limit of 2 always cuts some off.
    const NSAttributedString wrapped("one two three four five six seven eight nine ten", body());
    // These four descriptions are made before this test measures anything, and the rounds below
    // have to give them again.
    const std::string shortFirst = describe(PlatformTextLayout(shortText, width(30)));
    const std::string longFirst = describe(PlatformTextLayout(longText, width(40)));
    const std::string wrappedFirst = describe(PlatformTextLayout(wrapped, width(60)));
    const std::string limitedFirst = describe(PlatformTextLayout(wrapped, width(60)).withLineLimit(wrapped, 2));
    // From the second round on, the arrays have already served the long text when the wrapped one
    // is measured, an order that a single round would not reach.
    for (int round = 0; round < 3; ++round) {
        const PlatformTextMeasurement m = PlatformTextLayout::measure(wrapped, width(60), 2);
        // The limited size of a full measurement has to agree with a layout whose container had
        // the limit from the start.
        EXPECT_EQ(m.limitedUsedSize, PlatformTextLayout(wrapped, width(60, 2)).usedSize());
        EXPECT_GT(m.lineCount, 2u);
        EXPECT_EQ(describe(PlatformTextLayout(shortText, width(30))), shortFirst) << round;
        // Called only for what it does to the working arrays, so the result is dropped. The limit
        // of 1 is far below the text's line count, which makes the measurement lay out a limited
        // version while the arrays are lent.
        PlatformTextLayout::measure(longText, width(40), 1);
        EXPECT_EQ(describe(PlatformTextLayout(longText, width(40))), longFirst) << round;
        EXPECT_EQ(describe(PlatformTextLayout(wrapped, width(60))), wrappedFirst) << round;
        EXPECT_EQ(describe(PlatformTextLayout(wrapped, width(60)).withLineLimit(wrapped, 2)), limitedFirst) << round;
    }
}

}  // namespace
