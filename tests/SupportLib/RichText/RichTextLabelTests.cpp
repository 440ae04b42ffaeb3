#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "PictureInk.h"
#include "Platform/CoreText/NSMutableAttributedString.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/UIKit/UIGraphics.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIView.h"
#include "PlatformTest.h"
#include "Support/RichText/RichTextLabel.h"
#include "Support/RichText/RichTextLayout.h"
#include "Support/RichText/TextAttribute.h"

namespace {

std::shared_ptr<UIImage> richTextRedImage() {
    UIGraphicsBeginImageContextWithOptions(CGSizeMake(4, 4), true, 1);
    UIColor::redColor()->setFill();
    UIRectFill(CGRectMake(0, 0, 4, 4));
    auto image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return image;
}

// "￼￼x": a view attachment (30 wide, 20 above the baseline and 5 below,
// inset by 2, 3, 1, 3, a square view fitted in), then a red image
// attachment (20 wide, the same height, stretched to its box).
struct RichTextAttachmentsFixture {
    std::shared_ptr<UIView> view = std::make_shared<UIView>(CGRectMake(0, 0, 10, 10));
    std::shared_ptr<NSMutableAttributedString> text = std::make_shared<NSMutableAttributedString>(
        "\uFFFC\uFFFCx", NSAttributeDictionary{{NSFontAttributeName, UIFont::systemFontOfSize(15)},
                                               {NSForegroundColorAttributeName, UIColor::blackColor()}});

    RichTextAttachmentsFixture() {
        auto shown = std::make_shared<TextAttachment>();
        shown->setBoundsFromRunDelegate(TextRunDelegate(20, 5, 30));
        shown->contentView = view;
        shown->contentMode = UIViewContentModeScaleAspectFit;
        shown->contentInsets = UIEdgeInsets{2, 3, 1, 3};
        text->addAttribute(NSAttachmentAttributeName, shown, NSRange{0, 1});
        auto drawn = std::make_shared<TextAttachment>();
        drawn->setBoundsFromRunDelegate(TextRunDelegate(20, 5, 20));
        drawn->contentImage = richTextRedImage();
        text->addAttribute(NSAttachmentAttributeName, drawn, NSRange{1, 1});
    }
    std::shared_ptr<const RichTextLayout> layout(CGFloat width) const {
        return RichTextLayout::layoutWithText(text, CGSizeMake(width, 1000));
    }
};

using RichTextLabelTest = PlatformTest;

// The view stands in its box less the insets, fitted by the content mode
// (a 24 × 22 room: a 22-point square in its middle); the image is drawn in
// its own box, right of the first, and nowhere else.
TEST_F(RichTextLabelTest, AttachmentsShowInTheRoomTheTextLeavesThem) {
    RichTextAttachmentsFixture fixture;
    const auto layout = fixture.layout(200);
    ASSERT_EQ(layout->rowCount(), 1u);
    const CGFloat baseline = layout->lines().lines()[0].baseline;
    auto label = std::make_shared<RichTextLabel>(CGRectMake(0, 0, 120, 40));
    label->setTextLayout(layout);

    ASSERT_EQ(label->subviews().size(), 1u);
    EXPECT_EQ(label->subviews()[0], fixture.view);
    EXPECT_EQ(fixture.view->frame(), CGRectMake(4, baseline - 18, 22, 22));

    const auto picture = PictureInk::ofView(label);
    ASSERT_TRUE(picture.valid());
    const auto red = PictureInk::near(*UIColor::redColor(), 40);
    const CGRect imageBox = CGRectMake(30, baseline - 20, 20, 25);
    EXPECT_EQ(picture.countIn(CGRectInset(imageBox, 0.5, 0.5), red), picture.pixelsIn(CGRectInset(imageBox, 0.5, 0.5)));
    EXPECT_EQ(picture.countIn(CGRectMake(0, 0, 30, 40), red), 0u);
    EXPECT_EQ(picture.countIn(CGRectMake(51, 0, 69, 40), red), 0u);
}

// A new layout places the views again (one each, however often shown); one
// without attachments takes them out of the label and draws no image.
TEST_F(RichTextLabelTest, ANewLayoutPlacesOrRemovesTheAttachmentViews) {
    RichTextAttachmentsFixture fixture;
    auto label = std::make_shared<RichTextLabel>(CGRectMake(0, 0, 120, 80));
    label->setTextLayout(fixture.layout(200));
    const CGRect first = fixture.view->frame();
    // Narrower than the two attachments: the image wraps, the view stays.
    label->setTextLayout(fixture.layout(40));
    ASSERT_EQ(label->subviews().size(), 1u);
    EXPECT_EQ(fixture.view->superview(), label);
    EXPECT_EQ(fixture.view->frame(), first);
    label->setTextLayout(fixture.layout(200));
    EXPECT_EQ(label->subviews().size(), 1u);

    label->setTextLayout(
        RichTextLayout::layoutWithText(std::make_shared<NSAttributedString>("plain"), CGSizeMake(200, 1000)));
    EXPECT_TRUE(label->subviews().empty());
    EXPECT_FALSE(fixture.view->superview());
    EXPECT_EQ(PictureInk::ofView(label).countIn(label->bounds(), PictureInk::near(*UIColor::redColor(), 40)), 0u);
    label->setTextLayout(nullptr);
    EXPECT_TRUE(label->subviews().empty());
}

}  // namespace
