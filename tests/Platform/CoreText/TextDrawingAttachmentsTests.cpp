// Where drawn text leaves its attachments' room: the boxes
// PlatformTextDrawing::attachmentBoxes answers against the picture drawLayout
// makes of the same layout.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Platform/CoreGraphics/CGContext.h"
#include "Platform/CoreGraphics/CGImage.h"
#include "Platform/CoreText/NSMutableAttributedString.h"
#include "Platform/CoreText/NSTextAttachment.h"
#include "Platform/CoreText/PlatformTextDrawing.h"
#include "Platform/CoreText/PlatformTextLayout.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"

namespace {

constexpr CGFloat kScale = 2;
constexpr CGSize kPage = {200, 60};

// The drawn layout's columns (points) with ink between two heights.
std::vector<bool> textDrawingInkColumns(const std::vector<std::uint8_t>& rgba, CGFloat top, CGFloat bottom) {
    const auto width = static_cast<std::size_t>(kPage.width * kScale);
    std::vector<bool> columns(width, false);
    for (auto y = static_cast<std::size_t>(top * kScale); y < static_cast<std::size_t>(bottom * kScale); ++y)
        for (std::size_t x = 0; x < width; ++x) columns[x] = columns[x] || rgba[(y * width + x) * 4 + 3] > 0;
    return columns;
}

std::size_t textDrawingInkIn(const std::vector<bool>& columns, CGFloat from, CGFloat to) {
    std::size_t count = 0;
    for (auto x = static_cast<std::size_t>(std::ceil(from * kScale)); x < static_cast<std::size_t>(to * kScale); ++x)
        count += columns[x];
    return count;
}

// A text whose second line holds an attachment between two letters on each
// side, left to right and right to left: the box stands where the drawing
// leaves a gap in the line's ink, as wide as the attachment, from its ascent
// above the line's baseline to its descent below.
TEST(TextDrawingAttachments, BoxesStandInTheGapsTheDrawingLeaves) {
    struct Case {
        const char* name;
        std::string before, after;
    };
    const Case cases[] = {
        {"left to right", "ab", "cd"},
        {"right to left", "\u05D0\u05D1", "\u05D2\u05D3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto text = std::make_shared<NSMutableAttributedString>(
            "first\n" + c.before + "\uFFFC" + c.after,
            NSAttributeDictionary{{NSFontAttributeName, UIFont::systemFontOfSize(15)},
                                  {NSForegroundColorAttributeName, UIColor::blackColor()}});
        const NSUInteger index = 8;  // "first\n" and two letters before it
        auto attachment = std::make_shared<NSTextAttachment>(CGRectMake(0, -4, 24, 22));
        text->addAttribute(NSAttachmentAttributeName, attachment, NSRange{index, 1});
        PlatformTextContainer container;
        container.size = CGSizeMake(kPage.width, kPage.height);
        const PlatformTextLayout layout(*text, container);
        ASSERT_EQ(layout.lines().size(), 2u);
        const PlatformTextLine& line = layout.lines()[1];

        const auto boxes = PlatformTextDrawing::attachmentBoxes(layout, *text);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].index, index);
        const CGRect box = boxes[0].box;
        EXPECT_EQ(box.size, CGSizeMake(24, 22));
        EXPECT_DOUBLE_EQ(CGRectGetMinY(box), line.baseline - 18);
        EXPECT_DOUBLE_EQ(CGRectGetMaxY(box), line.baseline + 4);

        auto context = CGContext::createImageContext(kPage, kScale, false);
        PlatformTextDrawing::drawLayout(context, layout, *text, CGPointZero);
        const auto columns =
            textDrawingInkColumns(context->makeImage()->rgba(), line.rect.origin.y, CGRectGetMaxY(line.rect));
        EXPECT_EQ(textDrawingInkIn(columns, CGRectGetMinX(box), CGRectGetMaxX(box)), 0u);
        EXPECT_GT(textDrawingInkIn(columns, CGRectGetMinX(box) - 8, CGRectGetMinX(box)), 0u);
        EXPECT_GT(textDrawingInkIn(columns, CGRectGetMaxX(box), CGRectGetMaxX(box) + 8), 0u);
    }
}

// Only characters that are an attachment's count: a bare U+FFFC and an
// attachment on another character have no box; a text without attachments
// has none.
TEST(TextDrawingAttachments, OnlyAttachmentCharactersHaveBoxes) {
    auto text = std::make_shared<NSMutableAttributedString>(
        "a\uFFFCb\uFFFC", NSAttributeDictionary{{NSFontAttributeName, UIFont::systemFontOfSize(15)}});
    PlatformTextContainer container;
    container.size = CGSizeMake(kPage.width, kPage.height);
    EXPECT_TRUE(PlatformTextDrawing::attachmentBoxes(PlatformTextLayout(*text, container), *text).empty());
    text->addAttribute(NSAttachmentAttributeName, std::make_shared<NSTextAttachment>(CGRectMake(0, 0, 10, 10)),
                       NSRange{2, 2});
    const auto boxes = PlatformTextDrawing::attachmentBoxes(PlatformTextLayout(*text, container), *text);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].index, 3u);
}

}  // namespace
