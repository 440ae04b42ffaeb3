// Pictures of text beyond plain Latin and CJK: a row per kind of drawing, each
// naming the colours that must appear where (colour present in a region, not
// a golden picture).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Platform/CoreText/NSMutableAttributedString.h"
#include "Platform/CoreText/NSShadow.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/UIKit/UIGraphics.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIView+Snapshotting.h"
#include "Platform/UIKit/UIView.h"
#include "PlatformTest.h"

namespace textpicturerows {

// A colour that must be present in a region of the picture (points): at least
// kPresentPixels pixels whose channels are each within tolerance of it.
struct ExpectedInk {
    CGRect region;
    CGColor colour;
    int tolerance;
};
constexpr std::size_t kPresentPixels = 4;

struct PictureRow {
    std::string name;
    std::function<std::pair<std::shared_ptr<UIView>, CGSize>()> build;
    std::vector<ExpectedInk> expected;
};

// The view drawn at scale 2 over a white page.
struct RowPicture {
    std::shared_ptr<UIImage> image;
    std::size_t width = 0, height = 0;

    RowPicture(const std::shared_ptr<UIView>& view, CGSize size) {
        UIGraphicsBeginImageContextWithOptions(size, true, 2);
        UIColor::whiteColor()->setFill();
        UIRectFill(CGRectMake(0, 0, size.width, size.height));
        drawViewHierarchyInRect(view, CGRectMake(0, 0, size.width, size.height), true);
        image = UIGraphicsGetImageFromCurrentImageContext();
        UIGraphicsEndImageContext();
        width = std::size_t(image->pixelSize().width);
        height = std::size_t(image->pixelSize().height);
    }
    std::size_t pixelsLike(const ExpectedInk& ink) const {
        const auto channel = [](CGFloat v) { return int(std::lround(v * 255)); };
        const int want[3] = {channel(ink.colour.red), channel(ink.colour.green), channel(ink.colour.blue)};
        const std::size_t x0 = std::size_t(std::max(0.0, std::floor(ink.region.origin.x * 2)));
        const std::size_t y0 = std::size_t(std::max(0.0, std::floor(ink.region.origin.y * 2)));
        const std::size_t x1 = std::min(width, std::size_t(std::ceil(CGRectGetMaxX(ink.region) * 2)));
        const std::size_t y1 = std::min(height, std::size_t(std::ceil(CGRectGetMaxY(ink.region) * 2)));
        std::size_t count = 0;
        for (std::size_t y = y0; y < y1; ++y)
            for (std::size_t x = x0; x < x1; ++x) {
                const std::uint8_t* p = image->pixelData().data() + (y * width + x) * 4;
                bool like = true;
                for (int c = 0; c < 3; ++c) like = like && std::abs(int(p[c]) - want[c]) <= ink.tolerance;
                count += like;
            }
        return count;
    }
};

std::shared_ptr<UILabel> rowLabel(CGRect frame, std::shared_ptr<UIFont> font) {
    auto label = std::make_shared<UILabel>(frame);
    label->setFont(std::move(font));
    label->setBackgroundColor(UIColor::whiteColor());
    return label;
}

const CGColor kRed = CGColorMake(1, 0, 0, 1);
const CGColor kBlue = CGColorMake(0, 0, 1, 1);

// The layout's own metrics place these: the system font's advances (emoji
// 1.2 em, CJK 1 em, other letters 0.55 em) from the label's left edge, the
// line centred vertically in the label.
const std::vector<PictureRow>& textPictureRows() {
    static const std::vector<PictureRow> rows{
        {"emoji",
         [] {
             // "表情" takes 2 em, the grinning face the next 1.2 em (28.8 points).
             auto label = rowLabel(CGRectMake(0, 0, 120, 40), UIFont::systemFontOfSize(24));
             label->setText("表情\U0001F600");
             return std::make_pair(std::shared_ptr<UIView>(label), CGSizeMake(120, 40));
         },
         // The face's yellow (no grey: a colour glyph, not a missing-glyph box).
         {{CGRectMake(48, 0, 28.8, 40), CGColorMake(1, 0.8, 0.2, 1), 60}}},
        {"Arabic",
         [] {
             // Five letters (0.55 em each: 66 points); the first one red.
             auto text = std::make_shared<NSMutableAttributedString>(
                 "\u0645\u0631\u062D\u0628\u0627",
                 NSAttributeDictionary{{NSFontAttributeName, UIFont::systemFontOfSize(24)},
                                       {NSForegroundColorAttributeName, UIColor::blueColor()}});
             text->addAttribute(NSForegroundColorAttributeName, UIColor::redColor(), NSRange{0, 1});
             auto label = rowLabel(CGRectMake(0, 0, 200, 40), UIFont::systemFontOfSize(24));
             label->setAttributedText(text);
             return std::make_pair(std::shared_ptr<UIView>(label), CGSizeMake(200, 40));
         },
         // Right to left: the first letter at the right end, the others to its left.
         {{CGRectMake(49.5, 0, 16.5, 40), kRed, 40}, {CGRectMake(0, 0, 16.5, 40), kBlue, 40}}},
        {"a shadowed label",
         [] {
             // "HH": 2 × 0.7 em of the bold font (42 points), its shadow 4 points right and down.
             auto label = rowLabel(CGRectMake(0, 0, 80, 40), UIFont::boldSystemFontOfSize(30));
             label->setTextColor(UIColor::blueColor());
             label->setShadowColor(UIColor::redColor());
             label->setShadowOffset(CGSizeMake(4, 4));
             label->setText("HH");
             return std::make_pair(std::shared_ptr<UIView>(label), CGSizeMake(80, 40));
         },
         {{CGRectMake(0, 0, 42, 40), kBlue, 40}, {CGRectMake(42.5, 0, 6, 40), kRed, 40}}},
        {"attributed text with a blurred shadow",
         [] {
             auto shadow = std::make_shared<NSShadow>();
             shadow->setShadowColor(UIColor::redColor());
             shadow->setShadowOffset(CGSizeMake(0, 8));
             shadow->setShadowBlurRadius(1);
             auto text = std::make_shared<NSAttributedString>(
                 "HH", NSAttributeDictionary{{NSFontAttributeName, UIFont::boldSystemFontOfSize(30)},
                                             {NSForegroundColorAttributeName, UIColor::blueColor()},
                                             {NSShadowAttributeName, shadow}});
             auto label = rowLabel(CGRectMake(0, 0, 80, 60), UIFont::systemFontOfSize(17));
             label->setAttributedText(text);
             return std::make_pair(std::shared_ptr<UIView>(label), CGSizeMake(80, 60));
         },
         // The line box is 36 points high from y 12; the letters' feet stand on
         // its baseline (y 40.5), the shadow's 8 points lower.
         {{CGRectMake(0, 12, 42, 30), kBlue, 40}, {CGRectMake(0, 42, 42, 7), kRed, 60}}},
    };
    return rows;
}

class TextPictureTest : public PlatformTest {};

TEST_F(TextPictureTest, EachRowInksTheColoursWhereTheyMustBe) {
    for (const PictureRow& row : textPictureRows()) {
        SCOPED_TRACE(row.name);
        const auto [view, size] = row.build();
        const RowPicture picture(view, size);
        for (const ExpectedInk& ink : row.expected) {
            EXPECT_GE(picture.pixelsLike(ink), kPresentPixels)
                << "colour " << ink.colour.red << "," << ink.colour.green << "," << ink.colour.blue << " in "
                << NSStringFromCGRect(ink.region);
        }
    }
}

}  // namespace textpicturerows
