#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/CoreText/NSMutableAttributedString.h"
#include "Platform/CoreText/NSParagraphStyle.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/UIKit/NSLayoutConstraint.h"
#include "Platform/UIKit/UIView.h"
#include "PlatformTest.h"
#include "Support/RichText/RichTextLabel.h"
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

// A label whose layout answers its size only from what setTextLayout set
// (so a layout reads it again only after the invalidation that comes with a
// new one), and a subclass that answers from anything, which every
// layoutIfNeeded reads again.
class RichTextLabelWithInset : public RichTextLabel {
public:
    CGSize intrinsicContentSize() const override {
        const CGSize size = RichTextLabel::intrinsicContentSize();
        return {size.width + inset, size.height + inset};
    }
    CGFloat inset = 0;
};

using RichTextLabelLayout = PlatformTest;

TEST_F(RichTextLabelLayout, TheNextLayoutSizesALabelByItsLatestLayout) {
    const auto layout = [](const std::string& text) {
        return RichTextLayout::layoutWithText(sampleText(text, false), {120, 1000}, 0);
    };
    const auto shortText = layout("ab"), longText = layout("a longer text that wraps onto more rows than one");
    ASSERT_NE(shortText->textBoundingSize(), longText->textBoundingSize());
    auto root = std::make_shared<UIView>(CGRect{{0, 0}, {300, 400}});
    auto label = std::make_shared<RichTextLabel>();
    auto inset = std::make_shared<RichTextLabelWithInset>();
    for (const auto& view : {std::static_pointer_cast<UIView>(label), std::static_pointer_cast<UIView>(inset)}) {
        root->addSubview(view);
        view->setTranslatesAutoresizingMaskIntoConstraints(false);
        NSLayoutConstraint::constraintWithItem(view.get(), NSLayoutAttributeLeft, NSLayoutRelationEqual, root.get(),
                                               NSLayoutAttributeLeft, 1, 10)
            ->setActive(true);
        NSLayoutConstraint::constraintWithItem(view.get(), NSLayoutAttributeTop, NSLayoutRelationEqual, root.get(),
                                               NSLayoutAttributeTop, 1, view == label ? 10 : 200)
            ->setActive(true);
    }
    struct Step {
        const char* name;
        std::shared_ptr<const RichTextLayout> layout;
        CGFloat inset;
    };
    const std::vector<Step> steps = {
        {"first layout", shortText, 0},
        {"a longer one", longText, 0},
        {"the same again, the subclass's inset changed quietly", longText, 6},
        {"back to the short one", shortText, 6},
        {"none", nullptr, 0},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        label->setTextLayout(step.layout);
        inset->setTextLayout(step.layout);
        inset->inset = step.inset;
        root->layoutIfNeeded();
        const CGSize size = step.layout ? step.layout->textBoundingSize() : CGSizeZero;
        EXPECT_EQ(label->frame(), (CGRect{{10, 10}, size}));
        EXPECT_EQ(inset->frame(), (CGRect{{10, 200}, {size.width + step.inset, size.height + step.inset}}));
    }
}

}  // namespace
