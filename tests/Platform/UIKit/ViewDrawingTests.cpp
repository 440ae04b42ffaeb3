#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Platform/CoreGraphics/CGFont.h"
#include "Platform/CoreGraphics/PlatformGraphicsStack.h"
#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/CoreText/NSMutableAttributedString.h"
#include "Platform/CoreText/PlatformTextDrawing.h"
#include "Platform/CoreText/PlatformTextLayout.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/CoreText/UIStringDrawing.h"
#include "Platform/QuartzCore/CAGradientLayer.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/QuartzCore/CAShapeLayer.h"
#include "Platform/UIKit/UIGraphics.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationBar.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UIView+Snapshotting.h"
#include "Platform/UIKit/UIView.h"
#include "PlatformTest.h"

namespace {

// Two pictures' bytes are the same, and the first holds more than minDark
// dark bytes (neither is blank).
template <class Pixels>
void expectSamePixels(const Pixels& a, const Pixels& b, size_t minDark) {
    ASSERT_EQ(a.size(), b.size());
    EXPECT_GT(static_cast<size_t>(std::count_if(a.begin(), a.end(), [](std::uint8_t v) { return v < 128; })), minDark);
    size_t differing = 0;
    for (size_t i = 0; i < a.size(); ++i) differing += a[i] != b[i];
    EXPECT_EQ(differing, 0U);
}

// A picture at scale 2 and where its ink is: pixels that differ from the
// white page behind the views.
struct Picture {
    std::shared_ptr<UIImage> image;
    size_t width = 0, height = 0;

    explicit Picture(const std::shared_ptr<UIView>& view) {
        UIGraphicsBeginImageContextWithOptions(view->bounds().size, true, 2);
        UIColor::whiteColor()->setFill();
        UIRectFill(view->bounds());
        drawViewHierarchyInRect(view, view->bounds(), true);
        image = UIGraphicsGetImageFromCurrentImageContext();
        UIGraphicsEndImageContext();
        width = size_t(image->pixelSize().width);
        height = size_t(image->pixelSize().height);
    }
    const std::uint8_t* at(size_t x, size_t y) const { return image->pixelData().data() + (y * width + x) * 4; }
    bool ink(size_t x, size_t y) const {
        const auto* p = at(x, y);
        return p[0] < 200 || p[1] < 200 || p[2] < 200;
    }
    // Ink pixels inside a rectangle of points (all of them when null).
    size_t inkIn(CGRect points) const {
        size_t count = 0;
        const size_t x0 = size_t(std::max(0.0, std::floor(points.origin.x * 2)));
        const size_t y0 = size_t(std::max(0.0, std::floor(points.origin.y * 2)));
        const size_t x1 = std::min(width, size_t(std::ceil(CGRectGetMaxX(points) * 2)));
        const size_t y1 = std::min(height, size_t(std::ceil(CGRectGetMaxY(points) * 2)));
        for (size_t y = y0; y < y1; ++y)
            for (size_t x = x0; x < x1; ++x) count += ink(x, y);
        return count;
    }
    size_t inkTotal() const { return inkIn(CGRectMake(0, 0, width / 2.0, height / 2.0)); }
    // The smallest rectangle (points) holding every ink pixel inside a
    // rectangle of points (the whole picture when none is given); null when none.
    CGRect inkBounds(CGRect within = CGRectInfinite) const {
        size_t minX = width, minY = height, maxX = 0, maxY = 0;
        const CGRect clip = CGRectIntersection(within, CGRectMake(0, 0, width / 2.0, height / 2.0));
        const size_t x0 = size_t(std::floor(clip.origin.x * 2)), y0 = size_t(std::floor(clip.origin.y * 2));
        const size_t x1 = std::min(width, size_t(std::ceil(CGRectGetMaxX(clip) * 2)));
        const size_t y1 = std::min(height, size_t(std::ceil(CGRectGetMaxY(clip) * 2)));
        for (size_t y = y0; y < y1; ++y)
            for (size_t x = x0; x < x1; ++x)
                if (ink(x, y)) {
                    minX = std::min(minX, x), maxX = std::max(maxX, x);
                    minY = std::min(minY, y), maxY = std::max(maxY, y);
                }
        if (minX > maxX) return CGRectNull;
        return CGRectMake(minX / 2.0, minY / 2.0, (maxX + 1 - minX) / 2.0, (maxY + 1 - minY) / 2.0);
    }
};

class ViewDrawingTest : public PlatformTest {
protected:
    std::shared_ptr<UIView> page = std::make_shared<UIView>(CGRectMake(0, 0, 300, 120));
};

TEST_F(ViewDrawingTest, TheRealFontIsTheIntendedOne) {
    const auto& face = PlatformTextDrawing::face();
    ASSERT_TRUE(face.font) << face.description;
    EXPECT_FALSE(face.isFallback) << face.description;
    EXPECT_EQ(face.font->familyName(), PlatformTextDrawing::kFontFamily);
    EXPECT_NE(face.font->glyphForCharacter(U'中'), 0);
    EXPECT_NE(face.font->glyphForCharacter(U'a'), 0);
    // The glyph with its metrics is the two asked apart (a missing one too).
    for (char32_t c : {U'中', U'a', U'W', U'\U0010FFFD'}) {
        CGFont::GlyphMetrics metrics;
        const CGGlyph glyph = face.font->glyphForCharacter(c, &metrics);
        EXPECT_EQ(glyph, face.font->glyphForCharacter(c));
        const CGFont::GlyphMetrics apart = face.font->metricsOfGlyph(glyph);
        EXPECT_EQ(metrics.advance, apart.advance);
        EXPECT_EQ(metrics.inkLeft, apart.inkLeft);
        EXPECT_EQ(metrics.inkRight, apart.inkRight);
        EXPECT_EQ(metrics.inkBottom, apart.inkBottom);
        EXPECT_EQ(metrics.inkTop, apart.inkTop);
    }
    EXPECT_EQ(CGFont::createWithFontName("No Such Family Anywhere"), nullptr);
}

// The fonts text draws with are taken from the files their packages install,
// without fontconfig: each is the face fontconfig finds for its family (the
// same file and face), and a file that is not the family's, or missing,
// gives none.
TEST_F(ViewDrawingTest, TheFontsInTheirPackagesFilesAreTheOnesFontconfigFinds) {
    const struct {
        const char* family;
        const char* file;
    } fonts[] = {
        {PlatformTextDrawing::kFontFamily, PlatformTextDrawing::kFontFile},
        {PlatformTextDrawing::kScriptsFontFamily, PlatformTextDrawing::kScriptsFontFile},
        {PlatformTextDrawing::kEmojiFontFamily, PlatformTextDrawing::kEmojiFontFile},
    };
    for (const auto& font : fonts) {
        SCOPED_TRACE(font.family);
        const auto inFile = CGFont::createWithFontNameInFile(font.family, font.file);
        const auto matched = CGFont::createWithFontName(font.family);
        ASSERT_TRUE(inFile);
        ASSERT_TRUE(matched);
        EXPECT_EQ(inFile->path(), matched->path());
        EXPECT_EQ(inFile->faceIndex(), matched->faceIndex());
        EXPECT_EQ(inFile->familyName(), font.family);
    }
    EXPECT_EQ(CGFont::createWithFontNameInFile(PlatformTextDrawing::kFontFamily, PlatformTextDrawing::kScriptsFontFile),
              nullptr);
    EXPECT_EQ(CGFont::createWithFontNameInFile(PlatformTextDrawing::kFontFamily, "/nonexistent/font.ttf"), nullptr);
    // Drawing found its faces there.
    EXPECT_EQ(PlatformTextDrawing::face().font->path(), PlatformTextDrawing::kFontFile);
}

// A label's ink: present, within the text's laid-out box (so within its
// frame), each cluster's box inked, and nothing past what clips it.
TEST_F(ViewDrawingTest, ALabelInksWhereItsTextIsLaidOutAndNowhereElse) {
    struct Case {
        std::string name;
        std::string text;
        CGRect frame;
        NSTextAlignment alignment;
        bool fits;  // the whole text lies inside the frame
    };
    const std::vector<Case> cases{
        {"latin, left", "Hello, world", CGRectMake(20, 30, 200, 40), NSTextAlignmentLeft, true},
        {"cjk, centred", "中文标题", CGRectMake(10, 10, 280, 30), NSTextAlignmentCenter, true},
        {"mixed, right", "Lv.9 公会 Guild", CGRectMake(0, 60, 300, 24), NSTextAlignmentRight, true},
        {"too long: truncated in its frame", "一二三四五六七八九十一二三四五六七八九十", CGRectMake(40, 40, 120, 30),
         NSTextAlignmentLeft, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        page = std::make_shared<UIView>(CGRectMake(0, 0, 300, 120));
        auto label = std::make_shared<UILabel>(c.frame);
        label->setFont(UIFont::systemFontOfSize(17));
        label->setTextAlignment(c.alignment);
        label->setText(c.text);
        page->addSubview(label);
        Picture picture(page);

        // Where the layout puts the text inside the label.
        PlatformTextContainer container;
        container.size.width = c.frame.size.width;
        container.maximumNumberOfLines = 1;
        container.lineBreakMode = label->lineBreakMode();
        PlatformTextLayout layout(*label->attributedText(), container);
        ASSERT_EQ(layout.lines().size(), 1U);
        const PlatformTextLine& line = layout.lines()[0];
        const CGFloat top = c.frame.origin.y + std::floor((c.frame.size.height - layout.usedSize().height) / 2);
        const CGRect textBox =
            CGRectMake(c.frame.origin.x + line.rect.origin.x, top, line.rect.size.width, line.rect.size.height);

        const CGRect ink = picture.inkBounds();
        ASSERT_FALSE(CGRectIsNull(ink));
        EXPECT_GT(picture.inkTotal(), 100U);
        EXPECT_TRUE(CGRectContainsRect(c.frame, ink)) << NSStringFromCGRect(ink);
        EXPECT_TRUE(CGRectContainsRect(CGRectInset(textBox, -0.5, -0.5), ink))
            << NSStringFromCGRect(ink) << " outside " << NSStringFromCGRect(textBox);
        // The ink spans the box: it starts and ends within a quarter em of it.
        EXPECT_LT(CGRectGetMinX(ink) - CGRectGetMinX(textBox), 17 * 0.25);
        EXPECT_LT(CGRectGetMaxX(textBox) - CGRectGetMaxX(ink), 17 * 0.25);
        EXPECT_EQ(layout.isTruncated(), !c.fits);
        // Every drawn segment's box holds ink (the ellipsis included).
        for (const auto& segment : layout.segments(line)) {
            const CGRect box = CGRectMake(textBox.origin.x + segment.x, top, segment.width, line.rect.size.height);
            EXPECT_GT(picture.inkIn(box), 0U) << NSStringFromCGRect(box);
        }
    }
}

TEST_F(ViewDrawingTest, TextIsClippedByItsViewAndByClippingAncestors) {
    // A label narrower than its (clipped) text, inside a clipping box that cuts its bottom half.
    auto box = std::make_shared<UIView>(CGRectMake(50, 20, 200, 30));
    box->setClipsToBounds(true);
    page->addSubview(box);
    auto label = std::make_shared<UILabel>(CGRectMake(10, 10, 90, 40));
    label->setFont(UIFont::systemFontOfSize(20));
    label->setLineBreakMode(NSLineBreakByClipping);
    label->setText("WWWWWWWWWWWWWWWW");
    box->addSubview(label);
    Picture picture(page);
    const CGRect visible = CGRectIntersection(box->frame(), CGRectMake(60, 30, 90, 40));  // the label on the page
    const CGRect ink = picture.inkBounds();
    ASSERT_FALSE(CGRectIsNull(ink));
    EXPECT_TRUE(CGRectContainsRect(visible, ink)) << NSStringFromCGRect(ink);
    // Drawn up to the label's edge: the line holds the glyphs that fit whole, so
    // the ink ends within one "W" of it.
    EXPECT_GT(CGRectGetMaxX(ink), CGRectGetMaxX(visible) - 20);
    EXPECT_GT(CGRectGetMaxY(ink), CGRectGetMaxY(visible) - 2);  // and cut by the box
}

TEST_F(ViewDrawingTest, TextTakesItsColourAndStringsDrawInRectsAndAtPoints) {
    auto label = std::make_shared<UILabel>(CGRectMake(0, 0, 300, 60));
    label->setFont(UIFont::boldSystemFontOfSize(40));
    label->setTextColor(UIColor::colorWithRed(1, 0, 0, 1));
    label->setText("■■");
    page->addSubview(label);
    Picture picture(page);
    size_t red = 0, other = 0;
    for (size_t y = 0; y < picture.height; ++y)
        for (size_t x = 0; x < picture.width; ++x) {
            if (!picture.ink(x, y)) continue;
            const auto* p = picture.at(x, y);
            (p[0] > 200 && p[1] < 60 && p[2] < 60 ? red : other) += 1;
        }
    EXPECT_GT(red, 200U);
    EXPECT_GT(red, other * 4);  // edges blend with the page; the rest is the colour

    UIGraphicsBeginImageContextWithOptions(CGSizeMake(200, 100), true, 1);
    UIColor::whiteColor()->setFill();
    UIRectFill(CGRectMake(0, 0, 200, 100));
    const NSAttributeDictionary attributes{{NSFontAttributeName, UIFont::systemFontOfSize(20)},
                                           {NSForegroundColorAttributeName, UIColor::blackColor()}};
    drawInRect("一二三四五六七八九十一二三四五六七八九十", CGRectMake(10, 10, 100, 50),
               attributes);  // two lines of five
    drawAtPoint("ab", CGPointMake(150, 70), attributes);
    auto image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    auto inkAt = [&](size_t x0, size_t y0, size_t x1, size_t y1) {
        size_t n = 0;
        for (size_t y = y0; y < y1; ++y)
            for (size_t x = x0; x < x1; ++x) n += image->pixelData()[(y * 200 + x) * 4] < 200;
        return n;
    };
    EXPECT_GT(inkAt(10, 10, 110, 34), 50U);  // line 1
    EXPECT_GT(inkAt(10, 34, 110, 58), 50U);  // line 2 (24 points high)
    EXPECT_EQ(inkAt(0, 60, 140, 100), 0U);   // nothing past the rect
    EXPECT_EQ(inkAt(110, 0, 140, 100), 0U);
    EXPECT_GT(inkAt(150, 70, 172, 94), 20U);  // "ab" at its point
}

// Glyph runs drawn together where their glyphs keep to their own pixels give
// the very picture that drawing every run on its own, in order, gives: text
// whose glyphs are narrowed to different scales, touch, overhang or stack.
TEST_F(ViewDrawingTest, GroupingGlyphRunsLeavesThePictureUnchanged) {
    struct Case {
        const char* name;
        std::string text;
        std::shared_ptr<UIFont> font;
        CGFloat scale;
        CGRect rect;
        bool colours = false;  // every other character red
        CGFloat kern = 0;      // negative: glyphs run into each other
    };
    const std::vector<Case> cases = {
        {"narrowed Latin", "mmWWmwMW WWmm m0123456789 AVAWfjfiffl", UIFont::systemFontOfSize(17), 2,
         CGRectMake(0, 0, 400, 30)},
        {"CJK, Latin and digits", "公告 #12 版本更新说明 Guild war 战报 · 127 replies", UIFont::systemFontOfSize(17), 2,
         CGRectMake(0, 0, 400, 30)},
        {"small and tight", "mmmwwwWWWmmm illlli rnrnrn 00000 Wm", UIFont::systemFontOfSize(9), 1,
         CGRectMake(0, 0, 400, 30)},
        {"wrapped lines", "Guild war 战报 mmm WWW 版本更新说明 iiii 0987", UIFont::systemFontOfSize(15), 3,
         CGRectMake(0, 0, 90, 200)},
        {"bold", "mmWW 活动预告 #3 Patch notes", UIFont::boldSystemFontOfSize(20), 2, CGRectMake(0, 0, 400, 40)},
        {"fractional origin", "Q&A #6 版本 mmWW 0123", UIFont::systemFontOfSize(13), 2, CGRectMake(10.3, 7.7, 300, 30)},
        {"combining marks", "e\u0301a\u0308o\u0302 ñ Å mm", UIFont::systemFontOfSize(17), 2, CGRectMake(0, 0, 300, 30)},
        {"two colours", "mWmWmW 版本更新 0123456789", UIFont::systemFontOfSize(17), 2, CGRectMake(0, 0, 400, 30), true},
        {"two colours, small", "mWmWmWmW wmwmwm 0101 版本更新", UIFont::systemFontOfSize(8), 1,
         CGRectMake(0, 0, 400, 30), true},
        {"two colours run together", "mWmWmW 版本更新 0123456789 Wm", UIFont::systemFontOfSize(17), 2,
         CGRectMake(0, 0, 400, 30), true, -4},
        {"run together", "mmWWmwMW 公告 0123456789", UIFont::systemFontOfSize(17), 2, CGRectMake(0, 0, 400, 30), false,
         -3},
    };
    auto draw = [](const Case& test) {
        auto text = std::make_shared<NSMutableAttributedString>(
            test.text, NSAttributeDictionary{{NSFontAttributeName, test.font},
                                             {NSForegroundColorAttributeName, UIColor::blackColor()},
                                             {NSKernAttributeName, double(test.kern)}});
        if (test.colours)
            for (NSUInteger i = 0; i < text->length(); i += 2)
                text->addAttribute(NSForegroundColorAttributeName, UIColor::colorWithRed(1, 0, 0, 1),
                                   NSMakeRange(i, 1));
        UIGraphicsBeginImageContextWithOptions(CGSizeMake(420, 220), true, test.scale);
        UIColor::whiteColor()->setFill();
        UIRectFill(CGRectMake(0, 0, 420, 220));
        drawInRect(*text, test.rect);
        auto image = UIGraphicsGetImageFromCurrentImageContext();
        UIGraphicsEndImageContext();
        return image->pixelData();
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        PlatformTextDrawing::setDrawsRunsOneByOne(true);
        const auto oneByOne = draw(test);
        PlatformTextDrawing::setDrawsRunsOneByOne(false);
        const auto grouped = draw(test);
        expectSamePixels(grouped, oneByOne, 100);
    }
}

// A picture of part of a tree (a context smaller than the tree, or moved over
// it) leaves out what lies wholly outside it and shows, pixel for pixel, that
// part of the picture of the whole tree: ink that reaches in from outside
// (an image bigger than its view, a shape past its bounds, a rotated view, a
// border or text at the edge) is kept.
TEST_F(ViewDrawingTest, APictureOfPartOfATreeIsThatPartOfThePictureOfTheWhole) {
    auto tree = std::make_shared<UIView>(CGRectMake(0, 0, 200, 300));
    tree->setBackgroundColor(UIColor::colorWithRed(0.9, 0.95, 1, 1));
    const auto add = [&tree](const std::shared_ptr<UIView>& view, CGRect frame) {
        view->setFrame(frame);
        tree->addSubview(view);
        return view;
    };
    std::vector<std::uint8_t> rgba(40 * 40 * 4);
    for (size_t i = 0; i < rgba.size(); i += 4)
        rgba[i] = std::uint8_t(i % 160), rgba[i + 1] = 90, rgba[i + 2] = std::uint8_t(i / 64 % 256), rgba[i + 3] = 255;
    const auto picture = UIImage::imageWithRGBAData(40, 40, std::move(rgba));
    for (int row = 0; row < 12; ++row) {
        const CGFloat y = 3.3 + row * 24.7;
        auto label = std::make_shared<UILabel>(CGRectZero);
        label->setText(row % 2 ? "Guild war 战报 #12" : "mmWW 版本更新");
        label->setFont(row % 3 ? UIFont::systemFontOfSize(15) : UIFont::boldSystemFontOfSize(17));
        add(label, CGRectMake(row % 4 ? 4.5 : 0, y, 150, 21));
        auto card = add(std::make_shared<UIView>(CGRectZero), CGRectMake(150, y, 40, 20));
        card->setBackgroundColor(UIColor::colorWithRed(1, 0.5, 0.2, row % 2 ? 1 : 0.6));
        card->layer()->setCornerRadius(row % 3 * 4.0);
        card->layer()->setBorderWidth(row % 2 + 0.5);
        card->layer()->setBorderColor(CGColorMake(0.1, 0.2, 0.6, 1));
        card->setAlpha(row % 4 == 1 ? 0.5 : 1);
    }
    // Bigger than its view, centred: the image reaches 20 points past it
    // above and below.
    auto centred = std::static_pointer_cast<UIImageView>(
        add(std::make_shared<UIImageView>(CGRectZero), CGRectMake(60, 160, 40, 0.5)));
    centred->setImage(picture);
    centred->setContentMode(UIViewContentModeCenter);
    auto filled = std::static_pointer_cast<UIImageView>(
        add(std::make_shared<UIImageView>(CGRectZero), CGRectMake(110, 140.25, 30, 25)));
    filled->setImage(picture);
    filled->layer()->setCornerRadius(6);
    filled->setClipsToBounds(true);
    // A clipping view whose subview reaches past it, and a rotated one.
    auto clipping = add(std::make_shared<UIView>(CGRectZero), CGRectMake(20, 130, 30, 40));
    clipping->setClipsToBounds(true);
    auto inside = std::make_shared<UIView>(CGRectMake(-10, 15, 60, 60));
    inside->setBackgroundColor(UIColor::colorWithRed(0.2, 0.7, 0.3, 1));
    clipping->addSubview(inside);
    auto rotated = add(std::make_shared<UIView>(CGRectZero), CGRectMake(150, 135, 40, 40));
    rotated->setBackgroundColor(UIColor::colorWithRed(0.5, 0.1, 0.5, 1));
    rotated->setTransform(CGAffineTransformMakeRotation(0.6));
    // Layers of their own: a shape drawn past its bounds, a gradient.
    auto shape = CAShapeLayer::layer();
    shape->setFrame(CGRectMake(100, 120, 10, 10));
    CGPath path;
    path.addEllipseInRect(CGRectMake(-15, 15, 50, 30));
    shape->setPath(path);
    shape->setFillColor(CGColorMake(0.8, 0.1, 0.1, 0.8));
    shape->setStrokeColor(CGColorMake(0, 0, 0, 1));
    shape->setLineWidth(3);
    tree->layer()->addSublayer(shape);
    auto gradient = std::make_shared<CAGradientLayer>();
    gradient->setFrame(CGRectMake(0, 149.8, 200, 0.6));
    gradient->setColors({CGColorMake(1, 0, 0, 1), CGColorMake(0, 0, 1, 1)});
    tree->layer()->addSublayer(gradient);

    // The tree's picture at scale 2 into a context height points high,
    // clipped to rows from top on (none when top is 0), opaque on black.
    const auto pictureOf = [&tree](CGFloat height, CGFloat top) {
        UIGraphicsBeginImageContextWithOptions(CGSizeMake(200, height), true, 2);
        if (top > 0) CGContextClipToRect(UIGraphicsGetCurrentContext(), CGRectMake(0, top, 200, height - top));
        tree->layer()->renderInContext(UIGraphicsGetCurrentContext());
        auto image = UIGraphicsGetImageFromCurrentImageContext();
        UIGraphicsEndImageContext();
        return std::vector<std::uint8_t>(image->pixelData().begin(), image->pixelData().end());
    };
    const auto whole = pictureOf(300, 0);
    const size_t row = 200 * 2 * 4;  // bytes of a row of pixels
    // The rows from top to top + height of a picture.
    const auto rows = [row](const std::vector<std::uint8_t>& of, CGFloat top, CGFloat height) {
        const auto from = of.begin() + std::ptrdiff_t(size_t(top * 2) * row);
        return std::vector<std::uint8_t>(from, from + std::ptrdiff_t(size_t(height * 2) * row));
    };
    struct Band {
        const char* name;
        CGFloat height, top;  // the context's height, the clip's top
    };
    // Bands whose edges cut the images, the shape, the gradient, the rotated
    // and the clipping views.
    for (const Band band : {Band{"the bitmap's top half", 150, 0}, Band{"a bitmap to 137.5", 137.5, 0},
                            Band{"clipped from 150", 300, 150}, Band{"clipped from 100 to 162.5", 162.5, 100},
                            Band{"clipped from 141 to 150.5", 150.5, 141}}) {
        SCOPED_TRACE(band.name);
        const auto part = pictureOf(band.height, band.top);
        expectSamePixels(rows(part, band.top, band.height - band.top), rows(whole, band.top, band.height - band.top),
                         100);
    }
}

// A label whose text stays inside its bounds is drawn without the clip to
// them (it would change no pixel); one whose text reaches past them is
// clipped. Either way the picture is the one of the text drawn under the clip.
TEST_F(ViewDrawingTest, ALabelDrawsAsClippedToItsBoundsWhetherOrNotItSetsTheClip) {
    struct Case {
        const char* name;
        std::string text;
        std::shared_ptr<UIFont> font;
        CGRect frame;
        CGFloat scale;
        NSInteger lines = 1;
    };
    const std::vector<Case> cases = {
        {"inside", "公告 #12 版本更新说明 Guild war", UIFont::systemFontOfSize(15), CGRectMake(10, 10, 280, 30), 2},
        {"fractional frame", "Q&A #6 版本 mmWW 0123", UIFont::systemFontOfSize(13), CGRectMake(10.3, 7.7, 250.4, 25.1),
         2},
        {"third points", "mmWW 活动预告 #3 Patch notes", UIFont::systemFontOfSize(14), CGRectMake(5, 5, 290, 40), 3},
        {"bold at the edges", "#12 版本更新 WWmm", UIFont::boldSystemFontOfSize(17), CGRectMake(0, 0, 300, 21), 2},
        {"tight", "Wj 战报", UIFont::systemFontOfSize(20), CGRectMake(20, 20, 58, 18), 2},
        {"cut short", "mmWWmwMW 公告 0123456789 Guild war 战报", UIFont::systemFontOfSize(17),
         CGRectMake(10.5, 30.25, 120, 20), 2},
        {"two lines", "Guild war 战报 mmm WWW 版本更新说明 iiii 0987 Patch notes for the spring",
         UIFont::systemFontOfSize(15), CGRectMake(10, 10, 200, 60), 2, 2},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        auto label = std::make_shared<UILabel>(test.frame);
        label->setText(test.text);
        label->setFont(test.font);
        label->setNumberOfLines(test.lines);
        page->addSubview(label);
        const CGSize size = page->bounds().size;
        auto picture = [&](const std::function<void(const CGContextRef&)>& draw) {
            UIGraphicsBeginImageContextWithOptions(size, true, test.scale);
            UIColor::whiteColor()->setFill();
            UIRectFill(CGRectMake(0, 0, size.width, size.height));
            draw(UIGraphicsGetCurrentContext());
            auto image = UIGraphicsGetImageFromCurrentImageContext();
            UIGraphicsEndImageContext();
            return image->pixelData();
        };
        const auto rendered = picture([&](const CGContextRef& context) { page->layer()->renderInContext(context); });
        // The label's drawing under the clip to its bounds, placed as the
        // layer walk places it.
        const auto clipped = picture([&](const CGContextRef& context) {
            const CALayer& layer = *label->layer();
            const CGRect b = layer.bounds();
            CGContextSaveGState(context);
            CGContextTranslateCTM(context, layer.position().x - (b.origin.x + layer.anchorPoint().x * b.size.width),
                                  layer.position().y - (b.origin.y + layer.anchorPoint().y * b.size.height));
            CGContextClipToRect(context, b);
            PlatformGraphicsStack::push(context);
            label->drawRect(b);
            PlatformGraphicsStack::pop();
            CGContextRestoreGState(context);
        });
        label->removeFromSuperview();
        expectSamePixels(rendered, clipped, 50);
    }
}

// A label measured on one unbounded line and drawn at its bounds' width draws
// from the layout it measured when its text shows whole at that width; the
// picture is the one of a label laid out at its bounds' width only.
TEST_F(ViewDrawingTest, ALabelMeasuredBeforeItIsDrawnDrawsAsOneDrawnAtOnce) {
    struct Case {
        const char* name;
        std::string text;
        CGFloat width;  // of the frame; 0: the measured width, unrounded
        NSTextAlignment alignment = NSTextAlignmentNatural;
        NSInteger lines = 1;
    };
    const std::vector<Case> cases = {
        {"Latin, room to spare", "Guild war 127 replies", 280},
        {"CJK, the measured width", "版本更新说明 公告", 0},
        {"trailing spaces", "mm WW   ", 0},
        {"combining marks and emoji", "e\u0301a\u0308 Å 😀 ok", 200},
        {"too wide: cut", "Patch notes for the spring season 版本更新", 120},
        {"a hard break at the end", "战报 #3\n", 200},
        {"centred", "版本 mmWW", 200, NSTextAlignmentCenter},
        {"right", "版本 mmWW", 200, NSTextAlignmentRight},
        {"two lines allowed, one used", "活动预告 #3", 200, NSTextAlignmentNatural, 2},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        auto make = [&](bool measured) {
            auto label = std::make_shared<UILabel>(CGRectZero);
            label->setText(test.text);
            label->setFont(UIFont::boldSystemFontOfSize(15));
            label->setTextAlignment(test.alignment);
            label->setNumberOfLines(test.lines);
            CGFloat width = test.width;
            if (width == 0) {
                PlatformTextContainer container;
                container.maximumNumberOfLines = test.lines;
                container.lineBreakMode = label->lineBreakMode();
                width = PlatformTextLayout(*label->attributedText(), container).usedSize().width;
            }
            if (measured) (void)label->intrinsicContentSize();
            label->setFrame(CGRectMake(0, 0, width, 30));
            return label;
        };
        auto picture = [](const std::shared_ptr<UILabel>& label) {
            UIGraphicsBeginImageContextWithOptions(CGSizeMake(300, 30), true, 2);
            UIColor::whiteColor()->setFill();
            UIRectFill(CGRectMake(0, 0, 300, 30));
            label->drawRect(label->bounds());
            auto image = UIGraphicsGetImageFromCurrentImageContext();
            UIGraphicsEndImageContext();
            return image->pixelData();
        };
        const auto measured = picture(make(true));
        const auto atOnce = picture(make(false));
        expectSamePixels(measured, atOnce, 50);
    }
}

TEST_F(ViewDrawingTest, BarsAndFieldsDrawWhatTheyShow) {
    auto bar = std::make_shared<UINavigationBar>(CGRectMake(0, 0, 300, 44));
    auto item = std::make_shared<UINavigationItem>(std::optional<std::string>("设置"));
    bar->pushNavigationItem(item, false);
    auto field = std::make_shared<UITextField>(CGRectMake(20, 60, 200, 30));
    field->setPlaceholder("请输入昵称");
    page->addSubview(bar);
    page->addSubview(field);
    Picture picture(page);
    // The title, centred on the bar.
    const CGRect titleInk = picture.inkBounds(CGRectMake(0, 0, 300, 44));
    ASSERT_FALSE(CGRectIsNull(titleInk));
    EXPECT_NEAR(CGRectGetMidX(titleInk), 150, 2);
    EXPECT_GT(picture.inkIn(CGRectMake(20, 60, 200, 30)), 50U);  // the placeholder

    field->setText("abc");
    field->setSecureTextEntry(true);
    Picture secure(page);
    EXPECT_GT(secure.inkIn(CGRectMake(20, 60, 200, 30)), 20U);  // three dots
}

}  // namespace

// A label keeps its layouts between draws. Each change after it was measured
// and drawn must show as on a label given the final settings from the start:
// the same size and the same pixels.
TEST_F(ViewDrawingTest, ALabelChangedAfterDrawingDrawsAndMeasuresLikeAFreshOne) {
    const std::string text = "Stale layouts 布局 must not survive a change of look";
    struct Case {
        const char* name;
        std::function<void(UILabel&)> change;
    } cases[] = {
        {"text", [](UILabel& l) { l.setText(std::string("Another text, 另一段")); }},
        {"attributed text",
         [](UILabel& l) {
             l.setAttributedText(std::make_shared<NSAttributedString>(
                 "Rich 富", NSAttributeDictionary{{NSFontAttributeName, UIFont::boldSystemFontOfSize(22)}}));
         }},
        {"font", [](UILabel& l) { l.setFont(UIFont::systemFontOfSize(9)); }},
        {"colour", [](UILabel& l) { l.setTextColor(UIColor::redColor()); }},
        {"alignment", [](UILabel& l) { l.setTextAlignment(NSTextAlignmentRight); }},
        {"line limit", [](UILabel& l) { l.setNumberOfLines(1); }},
        {"break mode", [](UILabel& l) { l.setLineBreakMode(NSLineBreakByCharWrapping); }},
        {"taller bounds, the text centred lower", [](UILabel& l) { l.setFrame(CGRectMake(0, 10, 200, 110)); }},
        {"highlighted",
         [](UILabel& l) {
             l.setHighlightedTextColor(UIColor::blueColor());
             l.setHighlighted(true);
         }},
    };
    auto makeLabel = [&] {
        auto label = std::make_shared<UILabel>(CGRectMake(0, 0, 200, 100));
        label->setText(text);
        label->setNumberOfLines(0);
        return label;
    };
    for (const auto& c : cases) {
        auto shown = makeLabel();
        page->addSubview(shown);
        (void)shown->sizeThatFits(CGSizeMake(200, 1000));
        (void)Picture(page);  // laid out and drawn once before the change
        c.change(*shown);
        const CGSize shownSize = shown->sizeThatFits(CGSizeMake(200, 1000));
        const Picture after(page);
        shown->removeFromSuperview();

        auto fresh = makeLabel();
        c.change(*fresh);
        page->addSubview(fresh);
        EXPECT_EQ(shownSize, fresh->sizeThatFits(CGSizeMake(200, 1000))) << c.name;
        const Picture expected(page);
        fresh->removeFromSuperview();
        EXPECT_EQ(after.image->pixelData(), expected.image->pixelData()) << c.name;
    }
}
