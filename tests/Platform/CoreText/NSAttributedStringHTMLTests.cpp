/*
 * Checks how HTML turns into an attributed string: first the text left once tags, entities and
 * white space are dealt with, then the fonts the characters carry. Both tests go through import,
 * which turns the UTF-8 literal into UTF-16 before parsing, and boldPicture flattens the fonts
 * into a string that can be compared in one line.
 */
#include <gtest/gtest.h>

#include "Platform/CoreText/NSAttributeValue.h"
#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/CoreText/NSAttributedStringHTML.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/NSStringUnicode.h"

namespace {

std::shared_ptr<NSAttributedString> import(std::string_view html, std::shared_ptr<UIFont> font) {
    return NSAttributedStringFromHTML(utf16FromUTF8(html), font);
}

// "B" per bold character, "-" per other character.
std::string boldPicture(const NSAttributedString& text) {
    std::string picture;
    for (NSUInteger i = 0; i < text.length(); ++i) {
        const auto font = text.attribute(NSFontAttributeName, i).object<UIFont>();
        // A character without a font counts as not bold.
        picture += font && font->isBold() ? 'B' : '-';
    }
    return picture;
}

TEST(NSAttributedStringHTML, TextOfTheDocumentAsTheDeviceReadsIt) {
    struct Case {
        const char* html;
        const char* text;
    };
    // Block elements put one line break between pieces of text and none at the ends:
    // x<div>y</div>z gives three lines, and white space between two p elements adds nothing.
    const Case cases[] = {
        {"", ""},
        {"plain text", "plain text"},
        {"  a \n\t  b  ", "a b"},
        {"a<br>b<br/>c", "a\nb\nc"},
        {"<p>one</p><p>two</p>", "one\ntwo"},
        {"x<div>y</div>z", "x\ny\nz"},
        {"<ul><li>e</li><li>f</li></ul>", "e\nf"},
        {"&amp; &lt;b&gt; &#20013;&#x6587; &nbsp;", "& <b> 中文 \u00a0"},
        {"<html><head><title>T</title><style>p{}</style></head><body><script>x()</script>seen</body></html>", "seen"},
        {"<p>a</p>\n\n<p>\n  b\n</p>\n", "a\nb"},
        {"<!-- note -->c", "c"},
        {"<p><b>open <div>mixed</b> </p></p>", "open\nmixed"},
    };
    const auto font = UIFont::systemFontOfSize(14);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.html);
        const auto text = import(c.html, font);
        ASSERT_TRUE(text);
        EXPECT_EQ(text->string(), c.text);
    }
}

TEST(NSAttributedStringHTML, FontsFollowTheBoldElements) {
    const auto font = UIFont::systemFontOfSize(14);
    const auto text = import("您的<b>简历</b>已<strong>通过</strong><h3>面试</h3>", font);
    EXPECT_EQ(text->string(), "您的简历已通过\n面试");
    // Ten units: the line break at index 7 comes before the h3 text and is not bold, while the two
    // characters after it are.
    EXPECT_EQ(boldPicture(*text), "--BB-BB-BB");
    const auto plain = text->attribute(NSFontAttributeName, 0).object<UIFont>();
    ASSERT_TRUE(plain);
    EXPECT_EQ(*plain, *font);
    const auto bold = text->attribute(NSFontAttributeName, 2).object<UIFont>();
    ASSERT_TRUE(bold);
    EXPECT_EQ(bold->pointSize(), 14);

    const auto fallback = import("x", nullptr)->attribute(NSFontAttributeName, 0).object<UIFont>();
    ASSERT_TRUE(fallback);
    EXPECT_EQ(*fallback, *UIFont::defaultFont()) << "no font given";
}

}  // namespace
