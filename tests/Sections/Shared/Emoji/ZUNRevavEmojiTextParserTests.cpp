#include "Sections/Shared/Emoji/Parser/ZUNRevavEmojiTextParser.h"

#include <gtest/gtest.h>

#include "Platform/CoreText/NSMutableAttributedString.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/NSRegularExpression.h"
#include "Platform/Foundation/NSStringUnicode.h"
#include "Platform/Foundation/PlatformClock.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"
#include "Sections/Shared/Emoji/Model/ZUNEmojiDataManager.h"
#include "Sections/Shared/Emoji/Model/ZUNSpriteSheetFrameEmojiPack.h"
#include "Sections/Shared/Emoji/Parser/NSString+ZUNRevavEmojiTextParser.h"
#include "Sections/Shared/Emoji/View/ZUNRevavEmojiImageView.h"
#include "Sections/Shared/Emoji/View/ZUNRevavEmojiImageViewManager.h"
#include "Support/AnimatedImage/AnimatedImageView.h"
#include "Support/AnimatedImage/SpriteSheetImage.h"
#include "Support/RichText/TextAttribute.h"

namespace {

const std::string kParserZWSP = "\xE2\x80\x8B";
const std::string kFFFC = "\xEF\xBF\xBC";

std::string repeatText(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

// Expects a to lay out as b: the same characters and stretches, attribute
// names, fonts, attachment boxes and insets, run delegates and backing
// texts. aMeasuredOnly: a was parsed for measuring only and b to be shown, so
// only b's attachments show something; else both show alike.
void expectTextsAlike(const NSAttributedString& a, const NSAttributedString& b, bool aMeasuredOnly) {
    ASSERT_EQ(a.utf16String(), b.utf16String());
    ASSERT_EQ(a.attributeRuns().size(), b.attributeRuns().size());
    for (std::size_t r = 0; r < b.attributeRuns().size(); ++r) {
        SCOPED_TRACE("run " + std::to_string(r));
        const auto& runA = a.attributeRuns()[r];
        const auto& runB = b.attributeRuns()[r];
        EXPECT_EQ(runA.location, runB.location);
        ASSERT_EQ(runA.attributes->size(), runB.attributes->size());
        for (auto ia = runA.attributes->begin(), ib = runB.attributes->begin(); ib != runB.attributes->end();
             ++ia, ++ib) {
            EXPECT_EQ(ia->first, ib->first);
        }
        EXPECT_EQ(NSAttributeValueForName(*runA.attributes, NSFontAttributeName),
                  NSAttributeValueForName(*runB.attributes, NSFontAttributeName));
        const auto* attachmentB =
            NSAttributeValueForName(*runB.attributes, NSAttachmentAttributeName).objectPointer<TextAttachment>();
        const auto* attachmentA =
            NSAttributeValueForName(*runA.attributes, NSAttachmentAttributeName).objectPointer<TextAttachment>();
        ASSERT_EQ(attachmentA != nullptr, attachmentB != nullptr);
        if (!attachmentB) continue;
        EXPECT_EQ(attachmentA->bounds, attachmentB->bounds);
        EXPECT_EQ(attachmentA->contentMode, attachmentB->contentMode);
        EXPECT_EQ(attachmentA->contentInsets.top, attachmentB->contentInsets.top);
        EXPECT_EQ(attachmentA->contentInsets.bottom, attachmentB->contentInsets.bottom);
        const bool showsA = attachmentA->contentView || attachmentA->contentImage;
        const bool showsB = attachmentB->contentView || attachmentB->contentImage;
        if (aMeasuredOnly) {
            EXPECT_TRUE(showsB);
            EXPECT_FALSE(showsA);
        } else {
            EXPECT_EQ(showsA, showsB);
        }
        const auto* delegateA =
            NSAttributeValueForName(*runA.attributes, TextRunDelegateAttributeName).objectPointer<TextRunDelegate>();
        const auto* delegateB =
            NSAttributeValueForName(*runB.attributes, TextRunDelegateAttributeName).objectPointer<TextRunDelegate>();
        ASSERT_TRUE(delegateA && delegateB);
        EXPECT_EQ(delegateA->ascent, delegateB->ascent);
        EXPECT_EQ(delegateA->descent, delegateB->descent);
        EXPECT_EQ(delegateA->width, delegateB->width);
        EXPECT_EQ(
            NSAttributeValueForName(*runA.attributes, TextBackedStringAttributeName).object<TextBackedString>()->string,
            NSAttributeValueForName(*runB.attributes, TextBackedStringAttributeName)
                .object<TextBackedString>()
                ->string);
    }
}

using ZUNRevavEmojiTextParserTest = PlatformTest;

TEST_F(ZUNRevavEmojiTextParserTest, TagMatchesFollowThePattern) {
    struct Case {
        std::u16string text;
        std::vector<NSRange> expected;
    };
    const Case cases[] = {
        {u"#12", {{0, 3}}},
        {u"a#12\u200Bb", {{1, 4}}},
        {u"#1234", {{0, 4}}},
        {u"##1", {{1, 2}}},
        {u"#", {}},
        {u"#\u200B", {}},
        {u"#x12", {}},
        {u"#1\u200B\u200B", {{0, 3}}},
        {u"#1#2", {{0, 2}, {2, 2}}},
        {u"#\uFF11\uFF12", {{0, 3}}},                   // full-width digits
        {u"#\u0661\u0662\u0663\u0664", {{0, 4}}},       // Arabic-Indic digits, three taken
        {u"#\U0001D7CE7", {{0, 4}}},                    // an astral decimal digit (two units) and 7
        {std::u16string(u"#") + char16_t(0xD835), {}},  // a lone surrogate is no digit
        {u"#\u00B2", {}},                               // superscript two is not a decimal digit
        {u"\u2301\u0123\u2323#9", {{3, 2}}},            // units with a '#' byte that are no '#'
    };
    const auto expression = ZUNRevavEmojiTextParser::sharedParseRegularExpression();
    ASSERT_NE(expression, nullptr);
    EXPECT_EQ(expression->pattern(), "#(\\d{1,3})\\u200b?");
    for (const auto& c : cases) {
        const auto found = ZUNRevavEmojiTextParser::tagRangesInText(c.text, 1000);
        EXPECT_EQ(found, c.expected) << utf8FromUTF16(c.text);
        if (utf8FromUTF16(c.text).find("\xEF\xBF\xBD") != std::string::npos) continue;  // lone surrogates
        std::vector<NSRange> byExpression;
        for (const auto& match : expression->matchesInString(utf8FromUTF16(c.text)))
            byExpression.push_back(match.range());
        EXPECT_EQ(found, byExpression) << utf8FromUTF16(c.text);
    }
    EXPECT_EQ(ZUNRevavEmojiTextParser::tagRangesInText(u"#1#2#3", 2).size(), 2u);
}

// The search looks for the byte of '#' and checks the unit it falls in: a tag
// at every place of texts of many lengths, among units whose low or high byte
// is a '#', is found once, where the pattern finds it.
TEST_F(ZUNRevavEmojiTextParserTest, TagsAreFoundAtEveryPlaceOfTextsAroundTheBlockLengths) {
    const char16_t fillers[] = {u'a', 0x2323, 0x0123, 0x2301, 0x4E2D};
    const auto expression = ZUNRevavEmojiTextParser::sharedParseRegularExpression();
    for (const std::size_t length : {2, 7, 8, 9, 10, 15, 16, 17, 23, 24, 25, 31, 32, 33, 40, 63, 64, 65, 72, 97}) {
        for (std::size_t at = 0; at + 2 <= length; ++at) {
            std::u16string text;
            for (std::size_t i = 0; i < length; ++i) text.push_back(fillers[(i + at) % std::size(fillers)]);
            text[at] = u'#';
            text[at + 1] = u'5';
            SCOPED_TRACE("length " + std::to_string(length) + " tag at " + std::to_string(at));
            const auto found = ZUNRevavEmojiTextParser::tagRangesInText(text, 1000);
            ASSERT_EQ(found.size(), 1u);
            EXPECT_EQ(found.front().location, at);
            std::vector<NSRange> byExpression;
            for (const auto& match : expression->matchesInString(utf8FromUTF16(text)))
                byExpression.push_back(match.range());
            EXPECT_EQ(found, byExpression);
            // A second tag in the last unit's place is found too; a '#' there alone is none.
            if (at + 3 < length) {
                text[length - 2] = u'#';
                text[length - 1] = u'7';
                EXPECT_EQ(ZUNRevavEmojiTextParser::tagRangesInText(text, 1000).size(), 2u);
                text[length - 2] = u'a';
                text[length - 1] = u'#';
                EXPECT_EQ(ZUNRevavEmojiTextParser::tagRangesInText(text, 1000).size(), 1u);
            }
        }
    }
}

TEST_F(ZUNRevavEmojiTextParserTest, LabelTextsConvertKnownTagsAndKeepTheRest) {
    struct Case {
        std::string text;
        bool result;
        std::string shown;  // U+FFFC for each converted tag
    };
    const Case cases[] = {
        {"a#12b", true, "a" + kFFFC + "b"},
        {"a#12" + kParserZWSP + "b", true, "a" + kFFFC + "b"},
        {"#1234", true, kFFFC + "4"},
        {"#1#2", true, kFFFC + kFFFC},
        {"#999 and #65 and #100", true, "#999 and #65 and #100"},
        {"#012", true, "#012"},
        {"#\xEF\xBC\x91\xEF\xBC\x92", true, "#\xEF\xBC\x91\xEF\xBC\x92"},  // full-width digits name no emoji
        {"no tags", false, "no tags"},
        {"", false, ""},
    };
    ZUNRevavEmojiTextParser parser;
    for (const auto& c : cases) {
        NSMutableAttributedString text(c.text);
        EXPECT_EQ(parser.parseText(&text, nullptr), c.result) << c.text;
        EXPECT_EQ(text.string(), c.shown) << c.text;
        EXPECT_EQ(TextPlainTextInRange(text, NSRange{0, text.length()}), c.text) << c.text;  // copying gives the tags
    }
    ZUNRevavEmojiTextParser disabled;
    disabled.setEnabled(false);
    NSMutableAttributedString text("#12");
    EXPECT_FALSE(disabled.parseText(&text, nullptr));
    EXPECT_EQ(text.string(), "#12");
}

TEST_F(ZUNRevavEmojiTextParserTest, ConvertedCharacterKeepsTheTagsLookAndCarriesTheEmoji) {
    const auto font = UIFont::systemFontOfSize(15);
    const auto colour = UIColor::redColor();
    NSMutableAttributedString text("x#10" + kParserZWSP + "y",
                                   {{NSFontAttributeName, font}, {NSForegroundColorAttributeName, colour}});
    ZUNRevavEmojiTextParser parser;
    ASSERT_TRUE(parser.parseText(&text, nullptr));
    ASSERT_EQ(text.length(), 3u);
    const auto attributes = text.attributesAtIndex(1);
    EXPECT_EQ(NSAttributeValueForName(attributes, NSFontAttributeName), NSAttributeValue(font));
    EXPECT_EQ(NSAttributeValueForName(attributes, NSForegroundColorAttributeName), NSAttributeValue(colour));
    EXPECT_EQ(NSAttributeValueForName(attributes, TextBackedStringAttributeName).object<TextBackedString>()->string,
              "#10" + kParserZWSP);
    EXPECT_TRUE(text.attribute(TextBackedStringAttributeName, 0).isNull());
    EXPECT_TRUE(text.attribute(NSAttachmentAttributeName, 2).isNull());

    // Tag 10's frames are 40 pixels high: 20 points against a base of 17.
    const auto delegate = NSAttributeValueForName(attributes, TextRunDelegateAttributeName).object<TextRunDelegate>();
    ASSERT_NE(delegate, nullptr);
    EXPECT_DOUBLE_EQ(delegate->ascent, 22);
    EXPECT_DOUBLE_EQ(delegate->descent, 6.875);
    EXPECT_DOUBLE_EQ(delegate->width, 23.5);
    const auto attachment = NSAttributeValueForName(attributes, NSAttachmentAttributeName).object<TextAttachment>();
    ASSERT_NE(attachment, nullptr);
    EXPECT_EQ(attachment->contentMode, UIViewContentModeScaleAspectFit);
    EXPECT_NEAR(attachment->contentInsets.top, 3.55, 1e-9);
    EXPECT_DOUBLE_EQ(attachment->contentInsets.left, 0.75);
    EXPECT_NEAR(attachment->contentInsets.bottom, 3.325, 1e-9);
    EXPECT_DOUBLE_EQ(attachment->contentInsets.right, 0.75);
    EXPECT_EQ(attachment->bounds, CGRectMake(0, -6.875, 23.5, 28.875));
    const auto view = std::dynamic_pointer_cast<AnimatedImageView>(attachment->contentView);
    ASSERT_NE(view, nullptr);  // several frames: an animated view
    EXPECT_NEAR(view->frame().origin.y, -3.55, 1e-9);
    EXPECT_EQ(view->frame().size, CGSizeMake(22, 22));
    EXPECT_EQ(view->animatedFrameCount(), 6u);

    // Without a font: 12-point text, and tag 0 (11.5 points high) takes the base of 12.
    NSMutableAttributedString plain("#0");
    ASSERT_TRUE(parser.parseText(&plain, nullptr));
    const auto small = plain.attribute(TextRunDelegateAttributeName, 0).object<TextRunDelegate>();
    ASSERT_NE(small, nullptr);
    EXPECT_DOUBLE_EQ(small->ascent, 15);
    EXPECT_DOUBLE_EQ(small->descent, 4.6875);
    EXPECT_DOUBLE_EQ(small->width, 16.5);
    const auto smallView = plain.attribute(NSAttachmentAttributeName, 0).object<TextAttachment>()->contentView;
    EXPECT_NEAR(smallView->frame().origin.y, -3.03, 1e-9);
}

TEST_F(ZUNRevavEmojiTextParserTest, AttachmentMetricsAndContentKinds) {
    ZUNRevavEmojiTextParser parser;
    struct Case {
        CGFloat size, ascent, descent, y;
    };
    for (const auto& c : {Case{10, 12.5, 3.90625, -2.525}, Case{16, 20, 6.25, -4.04}, Case{24, 24, 7.5, -3.06},
                          Case{30, 30, 9.375, -3.825}}) {
        const auto string =
            parser.attachmentStringWithEmojiImage(std::make_shared<UIImage>(CGSizeMake(4, 4), 1), c.size);
        ASSERT_NE(string, nullptr);
        const auto delegate = string->attribute(TextRunDelegateAttributeName, 0).object<TextRunDelegate>();
        EXPECT_NEAR(delegate->ascent, c.ascent, 1e-9) << c.size;
        EXPECT_NEAR(delegate->descent, c.descent, 1e-9) << c.size;
        const auto attachment = string->attribute(NSAttachmentAttributeName, 0).object<TextAttachment>();
        EXPECT_NEAR(attachment->contentInsets.top, -c.y, 1e-9) << c.size;
        EXPECT_NE(attachment->contentImage, nullptr);  // a still image is shown as it is
        EXPECT_EQ(attachment->contentView, nullptr);
    }
    EXPECT_EQ(parser.attachmentStringWithEmojiImage(nullptr, 12), nullptr);
    EXPECT_EQ(parser.attachmentStringWithEmojiImage(std::make_shared<UIImage>(CGSizeMake(4, 4), 1), 0), nullptr);

    // A one-frame sprite image: a plain image view showing only that frame of the sheet.
    const auto pack = std::dynamic_pointer_cast<ZUNSpriteSheetFrameEmojiPack>(
        ZUNEmojiDataManager::manager()->emojiPackForName("revav_emoji"));
    const auto cover = std::dynamic_pointer_cast<SpriteSheetImage>(pack->emoticonCover(0));
    const auto string = parser.attachmentStringWithEmojiImage(cover, 20);
    const auto view = string->attribute(NSAttachmentAttributeName, 0).object<TextAttachment>()->contentView;
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<AnimatedImageView>(view), nullptr);
    EXPECT_EQ(view->layer()->contentsRect(), *cover->animatedImageContentsRectAtIndex(0));
}

// A text parsed for measuring only is the shown text but for what its
// attachments show: the same characters, stretches, attribute names, run
// delegates, bounds, insets and backing texts. Measured texts of one shared
// style share their attachments' attributes; a tag repeated in one text still
// makes a stretch of its own, as on a shown text.
TEST_F(ZUNRevavEmojiTextParserTest, MeasuringOnlyLeavesOutOnlyWhatAttachmentsShow) {
    const auto font = UIFont::systemFontOfSize(15);
    const auto shared = std::make_shared<const NSAttributeDictionary>(
        NSAttributeDictionary{{NSFontAttributeName, font}, {NSForegroundColorAttributeName, UIColor::redColor()}});
    const auto big = std::make_shared<const NSAttributeDictionary>(
        NSAttributeDictionary{{NSFontAttributeName, UIFont::systemFontOfSize(30)}});
    struct Case {
        std::string text;
        std::shared_ptr<const NSAttributeDictionary> attributes;  // null: a dictionary of its own
    };
    const Case cases[] = {
        {"x#10" + kParserZWSP + "y", nullptr},
        {"#0", nullptr},
        {"a #1#2#3 b", nullptr},
        {"#999 #12 #0" + kParserZWSP, nullptr},
        {"no tags", nullptr},
        {"#5 中文 #6", nullptr},
        {"#1#1#1 b", shared},
        {"#1 a #1", shared},
        {"a #1#2#3 b", shared},
        {"#1" + kParserZWSP + "#1", shared},
        {"#1#1 x", big},
        {"#1 #2", shared},
    };
    ZUNRevavEmojiTextParser shownParser, measuringParser;
    measuringParser.setMeasuringOnly(true);
    // Twice over: the second round finds the attachments kept by the first.
    // Then on a screen of another scale, where the emoji have other sizes
    // and none of those kept may serve.
    for (int round = 0; round < 3; ++round) {
        if (round == 2) PlatformDevice::setScreen(CGSizeMake(375, 667), 3);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.text + (c.attributes ? " (shared)" : "") + " round " + std::to_string(round));
            const auto attributes =
                c.attributes
                    ? c.attributes
                    : std::make_shared<const NSAttributeDictionary>(NSAttributeDictionary{{NSFontAttributeName, font}});
            NSMutableAttributedString shown(c.text, *attributes);
            auto measuredText = NSMutableAttributedString::stringWithSharedAttributes(c.text, attributes);
            NSMutableAttributedString& measured = *measuredText;
            EXPECT_EQ(measuringParser.parseText(&measured, nullptr), shownParser.parseText(&shown, nullptr));
            expectTextsAlike(measured, shown, true);
            // And it lays out as the shown one.
            const CGSize size = CGSizeMake(40, 1e6);
            EXPECT_EQ(measured.boundingRectWithSize(size, NSStringDrawingUsesLineFragmentOrigin),
                      shown.boundingRectWithSize(size, NSStringDrawingUsesLineFragmentOrigin));
        }
    }
    PlatformDevice::setScreen(CGSizeMake(375, 667), 2);
}

// A text of one look filled and parsed in one pass is the text filled and
// then parsed, with the same answer, whatever the text held before: shown or
// measured, with tags or none, over the limit or disabled, with a shared
// dictionary or none.
TEST_F(ZUNRevavEmojiTextParserTest, FillingAndParsingInOnePassGivesWhatParsingTheFilledTextGives) {
    const auto shared = std::make_shared<const NSAttributeDictionary>(NSAttributeDictionary{
        {NSFontAttributeName, UIFont::systemFontOfSize(15)}, {NSForegroundColorAttributeName, UIColor::redColor()}});
    const std::string texts[] = {
        "", "no tags", "a#12b", "#1#1#1 b", "#999 #12 #0" + kParserZWSP, "中文#5中文 #6", repeatText("#1 ", 201),
    };
    enum Kind { shown, measured, disabled };
    for (const Kind kind : {shown, measured, disabled}) {
        ZUNRevavEmojiTextParser parser;
        parser.setMeasuringOnly(kind == measured);
        parser.setEnabled(kind != disabled);
        for (const auto& attributes : {shared, std::shared_ptr<const NSAttributeDictionary>()}) {
            for (const std::string& text : texts) {
                SCOPED_TRACE(text.substr(0, 20) + " kind " + std::to_string(kind) + (attributes ? " shared" : ""));
                auto expected = NSMutableAttributedString::stringWithSharedAttributes(text, attributes);
                const bool answer = parser.parseText(expected.get(), nullptr);
                // Filled over a longer text with tags and stretches of its own.
                NSMutableAttributedString filled("#3 stale " + repeatText("text ", 40), {{"Stale", "x"}});
                filled.addAttribute("Other", NSAttributeValue("y"), NSRange{4, 6});
                EXPECT_EQ(parser.setCharactersAndParse(filled, utf16FromUTF8(text), attributes), answer);
                expectTextsAlike(filled, *expected, false);
                if (attributes && filled.length() > 0) {
                    EXPECT_EQ(filled.attributeRuns().front().attributes.get() == attributes.get(),
                              expected->attributeRuns().front().attributes.get() == attributes.get());
                }
            }
        }
        // One kept text filled again and again, as measured rows are: each
        // fill is what its own parse gives, whatever the fills before left,
        // its stretches of the given look that very dictionary.
        NSMutableAttributedString kept;
        for (const std::size_t t : {2, 2, 3, 2, 0, 5, 5, 1, 4, 2, 6, 3}) {
            SCOPED_TRACE("kept, " + texts[t].substr(0, 20) + " kind " + std::to_string(kind));
            auto expected = NSMutableAttributedString::stringWithSharedAttributes(texts[t], shared);
            const bool answer = parser.parseText(expected.get(), nullptr);
            EXPECT_EQ(parser.setCharactersAndParse(kept, utf16FromUTF8(texts[t]), shared), answer);
            expectTextsAlike(kept, *expected, false);
            for (std::size_t r = 0; r < kept.attributeRuns().size(); ++r) {
                EXPECT_EQ(kept.attributeRuns()[r].attributes == shared,
                          expected->attributeRuns()[r].attributes == shared)
                    << r;
            }
        }
    }
}

// Converted tags keep the stretches of the characters around them: each
// character keeps its font, the emoji takes the font of its tag's "#", and
// no two neighbouring stretches are alike.
TEST_F(ZUNRevavEmojiTextParserTest, ConvertedTagsKeepTheStretchesAroundThem) {
    const auto plain = UIFont::systemFontOfSize(15);
    const auto bold = UIFont::boldSystemFontOfSize(20);
    struct Case {
        std::string text;  // ASCII: one unit per byte
        NSRange boldRange;
        std::string shown;  // "@" for each emoji
    };
    const Case cases[] = {
        {"ab#12cd", {1, 3}, "ab@cd"},  // bold from before the tag into it
        {"ab#12cd", {3, 3}, "ab@cd"},  // bold from inside the tag on
        {"ab#12cd", {2, 3}, "ab@cd"},  // exactly the tag
        {"#1#2", {1, 2}, "@@"},        // across two tags
        {"x#1y#999z#3", {0, 11}, "x@y#999z@"},
        {"#1", {0, 0}, "@"},
        {"a#1b#2c", {5, 2}, "a@b@c"},  // the last stretch only
        {"a b c #5 d", {0, 2}, "a b c @ d"},
    };
    for (const bool measuringOnly : {false, true}) {
        ZUNRevavEmojiTextParser parser;
        parser.setMeasuringOnly(measuringOnly);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.text + " bold " + std::to_string(c.boldRange.location) + "+" +
                         std::to_string(c.boldRange.length) + (measuringOnly ? " measured" : ""));
            NSMutableAttributedString text(c.text, {{NSFontAttributeName, plain}});
            if (c.boldRange.length > 0) text.addAttribute(NSFontAttributeName, NSAttributeValue(bold), c.boldRange);
            NSMutableAttributedString source(text);
            ASSERT_TRUE(parser.parseText(&text, nullptr));
            std::string shown;
            for (const char16_t unit : text.utf16String()) shown += unit == 0xFFFC ? '@' : static_cast<char>(unit);
            ASSERT_EQ(shown, c.shown);
            // Walk both: an emoji stands for its tag, whose length the backing text gives.
            NSUInteger from = 0;
            for (NSUInteger at = 0; at < text.length(); ++at) {
                const auto font = text.attribute(NSFontAttributeName, at);
                EXPECT_EQ(font, source.attribute(NSFontAttributeName, from)) << at;
                const auto backed = text.attribute(TextBackedStringAttributeName, at).object<TextBackedString>();
                from += backed ? backed->string.size() : 1;
            }
            EXPECT_EQ(from, source.length());
            const auto& runs = text.attributeRuns();
            for (std::size_t r = 1; r < runs.size(); ++r)
                EXPECT_FALSE(*runs[r - 1].attributes == *runs[r].attributes) << r;
        }
    }
}

TEST_F(ZUNRevavEmojiTextParserTest, ComposerKeepsATagBeingTypedAndMovesTheCaret) {
    struct Case {
        std::string text;
        NSRange selection;
        bool passSelection;
        std::string shown;
        NSRange expectedSelection;
    };
    const Case cases[] = {
        {"ab #12", {6, 0}, true, "ab #12", {6, 0}},                     // caret right after the 2
        {"ab #12 ", {7, 0}, true, "ab " + kFFFC + " ", {5, 0}},         // a space typed after it
        {"#12 ab", {0, 0}, true, "#12 ab", {0, 0}},                     // caret right before the #
        {"#12 ab", {1, 3}, true, "#12 ab", {1, 3}},                     // a selection over it
        {"ab #12" + kParserZWSP, {7, 0}, true, "ab " + kFFFC, {4, 0}},  // inserted by the panel
        {"#12" + kParserZWSP + "ab", {0, 0}, true, kFFFC + "ab", {0, 0}},
        {"ab #12", {6, 0}, false, "ab " + kFFFC, {6, 0}},  // no selection given
    };
    ZUNRevavEmojiTextParser parser;
    parser.setInputting(true);
    for (const auto& c : cases) {
        NSMutableAttributedString text(c.text);
        NSRange selection = c.selection;
        EXPECT_TRUE(parser.parseText(&text, c.passSelection ? &selection : nullptr)) << c.text;
        EXPECT_EQ(text.string(), c.shown) << c.text;
        EXPECT_EQ(selection, c.expectedSelection) << c.text;
    }
}

TEST_F(ZUNRevavEmojiTextParserTest, SelectionCorrectionAfterAReplacement) {
    struct Case {
        NSRange replaced;
        NSUInteger length;
        NSRange selection, expected;
    };
    const Case cases[] = {
        {{0, 4}, 4, {2, 0}, {2, 0}},   // same length
        {{5, 4}, 1, {1, 2}, {1, 2}},   // after the selection
        {{0, 4}, 1, {0, 0}, {0, 0}},   // caret right before the tag
        {{0, 4}, 1, {10, 2}, {7, 2}},  // selection after the tag
        {{0, 4}, 1, {0, 4}, {0, 1}},   // selection of exactly the tag
        {{0, 4}, 1, {0, 10}, {0, 7}},  // starting with the tag
        {{6, 4}, 1, {0, 10}, {0, 7}},  // ending with the tag
        {{0, 4}, 1, {2, 0}, {1, 0}},   // caret inside the tag
        {{2, 4}, 1, {0, 3}, {3, 0}},   // overlapping its start
        {{2, 4}, 1, {3, 6}, {3, 0}},   // overlapping its end
    };
    ZUNRevavEmojiTextParser parser;
    for (const auto& c : cases) {
        EXPECT_EQ(parser.replaceTextInRange(c.replaced, c.length, c.selection), c.expected)
            << c.replaced.location << "," << c.replaced.length << " sel " << c.selection.location << ","
            << c.selection.length;
    }
}

TEST_F(ZUNRevavEmojiTextParserTest, TextsOverTheLimitStayWhole) {
    ZUNRevavEmojiTextParser parser;
    NSMutableAttributedString limit(repeatText("#1 ", 200));
    EXPECT_TRUE(parser.parseText(&limit, nullptr));
    EXPECT_EQ(limit.length(), 400u);

    const std::string over = repeatText("#1 ", 199) + "#999 #2";
    NSMutableAttributedString text(over);
    NSRange selection{3, 1};
    EXPECT_FALSE(parser.parseText(&text, &selection));
    EXPECT_EQ(text.string(), over);
    EXPECT_EQ(selection, (NSRange{3, 1}));
    EXPECT_FALSE(parser.emojiCountExceedLimit(200));
    EXPECT_TRUE(parser.emojiCountExceedLimit(201));
    EXPECT_FALSE(parser.emojiCountExceedLimit(51));  // not an iPhone 4
}

TEST_F(ZUNRevavEmojiTextParserTest, IPhone4And4SHaveTheLowerLimit) {
    PlatformDevice::setMachineIdentifier("iPhone4,1");
    ZUNRevavEmojiTextParser parser;
    EXPECT_FALSE(parser.emojiCountExceedLimit(50));
    EXPECT_TRUE(parser.emojiCountExceedLimit(51));
    NSMutableAttributedString text(repeatText("#1", 51));
    EXPECT_FALSE(parser.parseText(&text, nullptr));
    NSMutableAttributedString fifty(repeatText("#1", 50));
    EXPECT_TRUE(parser.parseText(&fifty, nullptr));
    EXPECT_EQ(fifty.length(), 50u);
}

TEST_F(ZUNRevavEmojiTextParserTest, TruncationCutsAtUTF16Units) {
    EXPECT_EQ(zun_truncatedStringWithMinimumLengthForRevavEmojiTextParser(std::string("abc"), 3), "abc");
    EXPECT_EQ(zun_truncatedStringWithMinimumLengthForRevavEmojiTextParser(std::string("abcd"), 3), "abc");
    EXPECT_EQ(zun_truncatedStringWithMinimumLengthForRevavEmojiTextParser(std::string("\xE5\x93\xAD\xE5\x93\xAD"), 1),
              "\xE5\x93\xAD");
    EXPECT_EQ(zun_truncatedStringWithMinimumLengthForRevavEmojiTextParser(std::u16string(u"a\U0001F600"), 2),
              (std::u16string{u'a', char16_t(0xD83D)}));
    EXPECT_EQ(zun_truncatedStringWithMinimumLengthForRevavEmojiTextParser(std::string("abc"), -1), "");
}

TEST_F(ZUNRevavEmojiTextParserTest, ImageViewPoolTakesBackViewsThatLeaveTheirSuperview) {
    const auto pool = ZUNRevavEmojiImageViewManager::manager();
    EXPECT_EQ(pool, ZUNRevavEmojiImageViewManager::manager());
    const auto view = pool->dequeue();
    EXPECT_EQ(view->manager(), pool);
    EXPECT_EQ(view->contentMode(), UIViewContentModeScaleAspectFit);
    EXPECT_EQ(pool->pooledCount(), 0u);
    auto superview = std::make_shared<UIView>(CGRectMake(0, 0, 100, 100));
    superview->addSubview(view);
    EXPECT_EQ(pool->pooledCount(), 0u);
    view->removeFromSuperview();
    EXPECT_EQ(pool->pooledCount(), 1u);
    EXPECT_EQ(pool->dequeue(), view);
    EXPECT_EQ(pool->pooledCount(), 0u);
}

TEST_F(ZUNRevavEmojiTextParserTest, AnimatedEmojiViewsPlayTheirFramesInAWindow) {
    const auto sheet = std::make_shared<UIImage>(CGSizeMake(100, 10), 1);
    const auto once = SpriteSheetImage::imageWithSpriteSheet(
        sheet, {CGRectMake(0, 0, 10, 10), CGRectMake(20, 0, 10, 10), CGRectMake(40, 0, 10, 10)}, {0.1, 0.1, 0.1}, 1);
    ASSERT_NE(once, nullptr);
    auto view = std::make_shared<AnimatedImageView>(CGRectMake(0, 0, 10, 10));
    view->setImage(once);
    EXPECT_FALSE(view->isAnimating());  // not in a window yet
    EXPECT_EQ(view->layer()->contentsRect(), CGRectMake(0, 0, 0.1, 1));

    auto window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
    window->addSubview(view);
    EXPECT_TRUE(view->isAnimating());
    PlatformClock::advance(0.15);
    EXPECT_EQ(view->currentAnimatedImageIndex(), 1u);
    EXPECT_EQ(view->layer()->contentsRect(), CGRectMake(0.2, 0, 0.1, 1));
    PlatformClock::advance(1.0);
    EXPECT_FALSE(view->isAnimating());  // one loop, ending on the last frame
    EXPECT_EQ(view->currentAnimatedImageIndex(), 2u);

    const auto forever = SpriteSheetImage::imageWithSpriteSheet(
        sheet, {CGRectMake(0, 0, 10, 10), CGRectMake(20, 0, 10, 10)}, {0.1, 0.1}, 0);
    view->setImage(forever);
    PlatformClock::advance(10.05);
    EXPECT_TRUE(view->isAnimating());
    view->removeFromSuperview();
    EXPECT_FALSE(view->isAnimating());
    EXPECT_EQ(SpriteSheetImage::imageWithSpriteSheet(sheet, {CGRectMake(0, 0, 1, 1)}, {}, 0), nullptr);
}

}  // namespace
