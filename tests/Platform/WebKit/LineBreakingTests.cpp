// Lines of web pages, labels and text views break by one set of rules, those
// of the platform's text layout (UAX #14): no line starts with a closing
// mark, a comma or a stop, and none holds such a mark alone. One table of
// texts goes through all three; each picture of a text must be the picture
// of its expected lines set with hard breaks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LoadedWebView.h"
#include "PictureInk.h"
#include "Platform/CoreText/PlatformTextUnicode.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITextView.h"
#include "Platform/WebKit/UIWebView.h"
#include "PlatformTest.h"

namespace {

using Lines = std::vector<std::string>;

// At 20 points: CJK characters and full-width marks 20 wide, the lower-case
// letters used 11 ("m" 17), a space 5. Each line leaves room to spare, so no
// rounding decides. A line breaker that breaks between any two CJK
// characters and marks (the HTML renderer on its own) fails every row but
// the last four.
struct LineCase {
    const char* label;
    const char* text;
    CGFloat width;
    Lines lines;       // as web pages show it
    Lines labelLines;  // as labels and text views show it, when not the same
};

const LineCase kLineCases[] = {
    {"a comma where a line is full goes with the character before it",
     "一二三四五，六七八九十。",
     105,
     {"一二三四", "五，六七八", "九十。"},
     {}},
    {"a final stop never stands alone", "一二三四五。", 105, {"一二三四", "五。"}, {}},
    {"the enumeration comma", "一二三四五、六七", 105, {"一二三四", "五、六七"}, {}},
    {"a closing parenthesis", "一二三四五）六七", 105, {"一二三四", "五）六七"}, {}},
    {"an opening parenthesis never ends a line", "一二三四（五六）", 105, {"一二三四", "（五六）"}, {}},
    {"a closing corner bracket", "他说「一二」三四", 105, {"他说「一", "二」三四"}, {}},
    {"closing title and lenticular brackets", "一二三四五》一二三四】", 105, {"一二三四", "五》一二三", "四】"}, {}},
    {"a closing quotation mark", "一二三四五”六七", 105, {"一二三四", "五”六七"}, {}},
    {"exclamation and question marks", "一二三四五！一二三四五？", 105, {"一二三四", "五！一二三", "四五？"}, {}},
    {"full-width colon and semicolon", "一二三四五：一二三四五；", 105, {"一二三四", "五：一二三", "四五；"}, {}},
    {"a Latin word is never split and keeps the mark after it",
     "我们去玩game，好吗？",
     105,
     {"我们去玩", "game，好", "吗？"},
     {}},
    {"a space before a closing mark holds to it", "rank team hero ）", 105, {"rank team", "hero ）"}, {}},
    {"mixed text with spaces", "我们 team 很强，rank 第一。", 105, {"我们 team", "很强，rank", "第一。"}, {}},
    // A web page lets the word stick out of its line; a label breaks it
    // inside, by characters.
    {"a closing mark after a word too long for any line stays with the word",
     "abracadabra，好。",
     100,
     {"abracadabra，", "好。"},
     {"abracadab", "ra，好。"}},
};

bool startsWithClosingMark(const std::string& line) {
    for (const char* mark : {"，", "。", "、", "）", "」", "』", "》", "】", "”", "！", "？", "：", "；"}) {
        if (line.rfind(mark, 0) == 0) return true;
    }
    return false;
}

std::string joined(const Lines& lines, const std::string& separator) {
    std::string out;
    for (const auto& line : lines) out += (out.empty() ? "" : separator) + line;
    return out;
}

class LineBreakingTest : public PlatformTest {
protected:
    static constexpr CGFloat kHeight = 140;

    // The view drawn over white at scale 2.
    static std::vector<std::uint8_t> pixels(const std::shared_ptr<UIView>& view) {
        const auto picture = PictureInk::ofView(view);
        return picture.valid() ? picture.image()->pixelData() : std::vector<std::uint8_t>{};
    }
    static std::vector<std::uint8_t> webPage(const std::string& body, CGFloat width) {
        return pixels(loadedWebView(
            CGSizeMake(width, kHeight),
            "<html><body style='margin:0;font-family:sans-serif;font-size:20px'>" + body + "</body></html>"));
    }
    static std::vector<std::uint8_t> label(const std::string& text, CGFloat width) {
        auto view = std::make_shared<UILabel>(CGRectMake(0, 0, width, kHeight));
        view->setNumberOfLines(0);
        view->setFont(UIFont::systemFontOfSize(20));
        view->setText(text);
        return pixels(view);
    }
    static std::vector<std::uint8_t> textView(const std::string& text, CGFloat width) {
        auto view = std::make_shared<UITextView>(CGRectMake(0, 0, width, kHeight));
        view->setEditable(false);
        view->setLineFragmentPadding(0);
        view->setFont(UIFont::systemFontOfSize(20));
        view->setText(text);
        return pixels(view);
    }
};

TEST_F(LineBreakingTest, WebPagesLabelsAndTextViewsBreakLinesByTheSameRules) {
    for (const auto& c : kLineCases) {
        SCOPED_TRACE(c.label);
        const Lines& labelLines = c.labelLines.empty() ? c.lines : c.labelLines;
        for (const Lines* lines : {&c.lines, &labelLines}) {
            for (const auto& line : *lines) EXPECT_FALSE(startsWithClosingMark(line)) << line;
        }
        const auto web = webPage(c.text, c.width);
        ASSERT_FALSE(web.empty());
        EXPECT_TRUE(web == webPage(joined(c.lines, "<br>"), c.width)) << "web page";
        EXPECT_TRUE(label(c.text, c.width) == label(joined(labelLines, "\n"), c.width)) << "label";
        EXPECT_TRUE(textView(c.text, c.width) == textView(joined(labelLines, "\n"), c.width)) << "text view";
    }
}

TEST(PlatformLineBreaksOfUTF8Test, AnswersByteOffsetsOfTheLayoutsOpportunities) {
    struct Case {
        std::string text;
        std::vector<std::size_t> breaks;
    };
    const Case cases[] = {
        {"", {}},
        {"ab", {2}},
        {"ab cd", {3, 5}},
        {"一二", {3, 6}},
        {"一，二", {6, 9}},       // no break before the comma
        {"a😀b", {1, 5, 6}},       // a four-byte character, two UTF-16 units
        {"a\xFF\xFE b", {4, 5}},  // ill-formed bytes read as replacement characters
        {"ab\ncd", {3, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(PlatformLineBreaksOfUTF8(c.text), c.breaks);
    }
}

}  // namespace
