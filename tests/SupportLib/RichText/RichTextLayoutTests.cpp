#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/CoreText/NSMutableAttributedString.h"
#include "Platform/CoreText/NSParagraphStyle.h"
#include "Platform/CoreText/UIFont.h"
#include "Support/RichText/RichTextLayout.h"
#include "Support/RichText/TextAttribute.h"

namespace {

std::shared_ptr<const NSAttributedString> sampleText(const std::string& text, bool withAttachment) {
    auto paragraph = std::make_shared<NSMutableParagraphStyle>();
    paragraph->setAlignment(NSTextAlignmentJustified);
    paragraph->setLineSpacing(3);
    auto s = std::make_shared<NSMutableAttributedString>(
        text, NSAttributeDictionary{{NSFontAttributeName, UIFont::systemFontOfSize(16)},
                                    {NSParagraphStyleAttributeName, std::shared_ptr<NSParagraphStyle>(paragraph)}});
    if (withAttachment && s->length() > 4) {
        // An inline picture as the emoji parser makes them.
        auto attachment = std::make_shared<TextAttachment>();
        attachment->setBoundsFromRunDelegate(TextRunDelegate(20, 6.25, 21.5));
        s->replaceCharactersInRange({3, 1}, "\uFFFC");
        s->addAttribute(NSAttachmentAttributeName, attachment, {3, 1});
    }
    return s;
}

// A layout with a row limit made from the one without equals the one laid
// out with the limit: rows, their places, sizes, truncation.
TEST(RichTextLayoutTest, RowLimitedLayoutFromTheFullOneIsTheLaidOutOne) {
    const std::string sentence = "这一局打得真不错，下次再一起开黑吧！Good game, well played. ";
    std::vector<std::string> texts = {"", "一行", "first line\nsecond\n\nfourth\n", "ab\n"};
    for (int n : {1, 3, 7, 12}) {
        std::string text;
        for (int i = 0; i < n; ++i) text += sentence;
        texts.push_back(text);
    }
    for (const auto& text : texts) {
        for (const bool attachment : {false, true}) {
            const auto source = sampleText(text, attachment);
            for (const CGFloat width : {0.0, 40.0, 150.0, 290.5, 1e6}) {
                const CGSize size = CGSizeMake(width, 1e6);
                const auto full = RichTextLayout::layoutWithText(source, size);
                for (const std::size_t rows : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{8}}) {
                    SCOPED_TRACE(text + " width " + std::to_string(width) + " rows " + std::to_string(rows) +
                                 (attachment ? " with a picture" : ""));
                    const auto derived = full->layoutWithMaximumRows(rows);
                    const auto laidOut = RichTextLayout::layoutWithText(source, size, rows);
                    EXPECT_EQ(derived->text(), full->text()) << "the text is shared, not copied again";
                    EXPECT_EQ(derived->maximumRows(), rows);
                    EXPECT_EQ(derived->containerSize(), laidOut->containerSize());
                    EXPECT_EQ(derived->textBoundingSize(), laidOut->textBoundingSize());
                    EXPECT_EQ(derived->lines().usedSize(), laidOut->lines().usedSize());
                    EXPECT_EQ(derived->lines().isTruncated(), laidOut->lines().isTruncated());
                    ASSERT_EQ(derived->rowCount(), laidOut->rowCount());
                    for (std::size_t i = 0; i < laidOut->rowCount(); ++i) {
                        EXPECT_EQ(derived->rowRect(i), laidOut->rowRect(i)) << i;
                        EXPECT_EQ(derived->lines().lines()[i].range, laidOut->lines().lines()[i].range) << i;
                        EXPECT_EQ(derived->lines().lines()[i].baseline, laidOut->lines().lines()[i].baseline) << i;
                    }
                }
            }
        }
    }
}

}  // namespace
