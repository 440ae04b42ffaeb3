#include <gtest/gtest.h>

#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/ImageIO/PlatformImageCodec.h"
#include "Platform/QuartzCore/CABasicAnimation.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/QuartzCore/CAShapeLayer.h"
#include "Platform/UIKit/UIBezierPath.h"
#include "Platform/UIKit/UIGraphics.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UIView+Snapshotting.h"
#include "Platform/UIKit/UIView.h"
#include "PlatformTest.h"

namespace {

using Pixel = std::vector<std::uint8_t>;

Pixel pixelOf(const UIImage& image, std::size_t x, std::size_t y) {
    const auto& rgba = image.pixelData();
    std::size_t width = std::size_t(image.pixelSize().width);
    auto at = rgba.begin() + long((y * width + x) * 4);
    return Pixel(at, at + 4);
}

const Pixel kRed = {255, 0, 0, 255}, kGreen = {0, 255, 0, 255}, kBlue = {0, 0, 255, 255}, kNone = {0, 0, 0, 0};

// 2 × 1: red, then blue.
std::shared_ptr<UIImage> redBlue() {
    return UIImage::imageWithRGBAData(2, 1, {255, 0, 0, 255, 0, 0, 255, 255});
}

// Renders the view's layer tree into a new image at scale 1.
std::shared_ptr<UIImage> render(const std::shared_ptr<UIView>& view) {
    UIGraphicsBeginImageContextWithOptions(view->bounds().size, false, 1);
    view->layer()->renderInContext(UIGraphicsGetCurrentContext());
    auto image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return image;
}

class Graphics : public PlatformTest {};

TEST_F(Graphics, ImageContextsGiveImagesAtTheirScale) {
    PlatformDevice::setScreen(CGSizeMake(375, 667), 3);
    EXPECT_FALSE(UIGraphicsGetCurrentContext());
    UIGraphicsBeginImageContextWithOptions(CGSizeMake(3, 2), false, 0);  // the screen's scale
    ASSERT_TRUE(UIGraphicsGetCurrentContext());
    UIColor::redColor()->setFill();
    UIRectFill(CGRectMake(0, 0, 1, 2));
    auto image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    EXPECT_FALSE(UIGraphicsGetCurrentContext());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), CGSizeMake(3, 2));
    EXPECT_EQ(image->scale(), 3);
    EXPECT_EQ(image->pixelSize(), CGSizeMake(9, 6));
    EXPECT_EQ(pixelOf(*image, 2, 5), kRed);
    EXPECT_EQ(pixelOf(*image, 3, 0), kNone);

    // Nested contexts; an empty size pushes an empty entry that still balances.
    UIGraphicsBeginImageContext(CGSizeMake(1, 1));
    auto outer = UIGraphicsGetCurrentContext();
    UIGraphicsBeginImageContextWithOptions(CGSizeMake(0, 5), false, 1);
    EXPECT_FALSE(UIGraphicsGetCurrentContext());
    EXPECT_FALSE(UIGraphicsGetImageFromCurrentImageContext());
    UIRectFill(CGRectMake(0, 0, 1, 1));  // nothing to draw into: harmless
    UIGraphicsEndImageContext();
    EXPECT_EQ(UIGraphicsGetCurrentContext(), outer);
    UIGraphicsEndImageContext();
    UIGraphicsEndImageContext();  // one too many: harmless
    EXPECT_FALSE(UIGraphicsGetImageFromCurrentImageContext());

    // An opaque context starts black.
    UIGraphicsBeginImageContextWithOptions(CGSizeMake(1, 1), true, 1);
    auto opaque = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    EXPECT_EQ(pixelOf(*opaque, 0, 0), (Pixel{0, 0, 0, 255}));
}

TEST_F(Graphics, ImagesDrawIntoRectanglesUprightWithBlendModes) {
    UIGraphicsBeginImageContextWithOptions(CGSizeMake(4, 2), false, 1);
    redBlue()->drawInRect(CGRectMake(0, 0, 4, 1));
    redBlue()->drawAtPoint(CGPointMake(2, 1));
    auto image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    // Stretched smoothly: the ends keep their colours, the middle blends.
    EXPECT_EQ(pixelOf(*image, 0, 0), kRed);
    EXPECT_EQ(pixelOf(*image, 3, 0), kBlue);
    EXPECT_GT(pixelOf(*image, 1, 0)[0], pixelOf(*image, 2, 0)[0]);
    EXPECT_EQ(pixelOf(*image, 2, 1), kRed);
    EXPECT_EQ(pixelOf(*image, 0, 1), kNone);

    // A highlighted copy: darken at 0.6 on an empty context shows the image at 60 %;
    // a tint in source-atop keeps the image's shape.
    auto shape = UIImage::imageWithRGBAData(2, 1, {255, 255, 255, 255, 0, 0, 0, 0});
    UIGraphicsBeginImageContextWithOptions(CGSizeMake(2, 1), false, 1);
    shape->drawInRect(CGRectMake(0, 0, 2, 1), kCGBlendModeDarken, 0.6);
    auto highlighted = UIGraphicsGetImageFromCurrentImageContext();
    UIColor::greenColor()->setFill();
    UIRectFillUsingBlendMode(CGRectMake(0, 0, 2, 1), kCGBlendModeSourceAtop);
    auto tinted = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    EXPECT_NEAR(pixelOf(*highlighted, 0, 0)[3], 153, 1);
    EXPECT_EQ(pixelOf(*highlighted, 1, 0), kNone);
    EXPECT_EQ(pixelOf(*tinted, 0, 0)[1], 255);
    EXPECT_NEAR(pixelOf(*tinted, 0, 0)[3], 153, 1);
    EXPECT_EQ(pixelOf(*tinted, 1, 0), kNone);
}

TEST_F(Graphics, PatternColoursTileTheirImageFromTheOrigin) {
    auto image = redBlue();
    auto pattern = UIColor::colorWithPatternImage(image);
    ASSERT_TRUE(pattern);
    EXPECT_FALSE(UIColor::colorWithPatternImage(nullptr));
    EXPECT_EQ(pattern->space(), UIColor::Space::Pattern);
    EXPECT_EQ(pattern->patternImage(), image);
    CGFloat r = -1, g = -1, b = -1, a = -1;
    EXPECT_FALSE(pattern->getRed(&r, &g, &b, &a)) << "no components";
    EXPECT_EQ(a, 1);
    EXPECT_FALSE(pattern->getWhite(nullptr, nullptr));
    EXPECT_EQ(*pattern, *UIColor::colorWithPatternImage(image)) << "the same image";
    EXPECT_FALSE(*pattern == *UIColor::colorWithPatternImage(redBlue())) << "another image";
    EXPECT_FALSE(*pattern == *UIColor::redColor());
    const auto half = pattern->colorWithAlphaComponent(0.5);
    EXPECT_EQ(half->patternImage(), image);
    EXPECT_FALSE(*half == *pattern);

    // Filled: red, blue, red, … counted from the context's origin, not the
    // rectangle's.
    UIGraphicsBeginImageContextWithOptions(CGSizeMake(5, 2), false, 1);
    pattern->setFill();
    UIRectFill(CGRectMake(1, 0, 4, 2));
    auto filled = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    EXPECT_EQ(pixelOf(*filled, 0, 0), kNone);
    EXPECT_EQ(pixelOf(*filled, 1, 0), kBlue);
    EXPECT_EQ(pixelOf(*filled, 2, 1), kRed);
    EXPECT_EQ(pixelOf(*filled, 4, 1), kRed);

    // An image of scale 2 tiles one pixel per half point.
    auto sharp = UIImage::imageWithCGImage(image->CGImage(), 2);
    UIGraphicsBeginImageContextWithOptions(CGSizeMake(2, 1), false, 2);
    UIColor::colorWithPatternImage(sharp)->setFill();
    UIRectFill(CGRectMake(0, 0, 2, 1));
    auto fine = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    EXPECT_EQ(pixelOf(*fine, 0, 0), kRed);
    EXPECT_EQ(pixelOf(*fine, 1, 0), kBlue);
    EXPECT_EQ(pixelOf(*fine, 2, 1), kRed);

    // A view's background, at its alpha, from the view's own origin.
    auto view = std::make_shared<UIView>(CGRectMake(7, 3, 3, 1));
    view->setBackgroundColor(half);
    auto rendered = render(view);
    const auto first = pixelOf(*rendered, 0, 0), second = pixelOf(*rendered, 1, 0);
    EXPECT_NEAR(first[3], 128, 1);
    EXPECT_GT(first[0], 250);
    EXPECT_EQ(first[2], 0);
    EXPECT_GT(second[2], 250);
    EXPECT_EQ(second[0], 0);
}

TEST_F(Graphics, OrientationTurnsSizeAndDrawing) {
    // Stored 2 × 1 (red, blue); each orientation shown.
    struct Case {
        UIImageOrientation orientation;
        CGSize size;
        Pixel topLeft, bottomRight;
    } cases[] = {
        {UIImageOrientation::Up, CGSizeMake(2, 1), kRed, kBlue},
        {UIImageOrientation::UpMirrored, CGSizeMake(2, 1), kBlue, kRed},
        {UIImageOrientation::Down, CGSizeMake(2, 1), kBlue, kRed},
        {UIImageOrientation::DownMirrored, CGSizeMake(2, 1), kRed, kBlue},
        {UIImageOrientation::Right, CGSizeMake(1, 2), kRed, kBlue},
        {UIImageOrientation::Left, CGSizeMake(1, 2), kBlue, kRed},
        {UIImageOrientation::LeftMirrored, CGSizeMake(1, 2), kRed, kBlue},
        {UIImageOrientation::RightMirrored, CGSizeMake(1, 2), kBlue, kRed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.orientation));
        auto image = UIImage::imageWithCGImage(redBlue()->CGImage(), 1, c.orientation);
        EXPECT_EQ(image->size(), c.size);
        UIGraphicsBeginImageContextWithOptions(c.size, false, 1);
        image->drawAtPoint(CGPointZero);
        auto shown = UIGraphicsGetImageFromCurrentImageContext();
        UIGraphicsEndImageContext();
        EXPECT_EQ(pixelOf(*shown, 0, 0), c.topLeft);
        EXPECT_EQ(pixelOf(*shown, std::size_t(c.size.width) - 1, std::size_t(c.size.height) - 1), c.bottomRight);
    }
}

TEST_F(Graphics, RepresentationsRoundTrip) {
    auto image = UIImage::imageWithCGImage(redBlue()->CGImage(), 2, UIImageOrientation::Right);
    auto jpeg = UIImageJPEGRepresentation(image, 0.9);
    ASSERT_TRUE(jpeg);
    auto decoded = UIImage::imageWithData(*jpeg, 2);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->imageOrientation(), UIImageOrientation::Right);  // read back from EXIF
    EXPECT_EQ(decoded->size(), CGSizeMake(0.5, 1));
    EXPECT_EQ(decoded->pixelSize(), CGSizeMake(2, 1));

    auto png = UIImagePNGRepresentation(image);
    ASSERT_TRUE(png);
    auto fromPNG = UIImage::imageWithData(*png);
    EXPECT_EQ(fromPNG->imageOrientation(), UIImageOrientation::Up);  // PNG keeps the stored bitmap only
    EXPECT_EQ(fromPNG->pixelData(), redBlue()->pixelData());

    EXPECT_FALSE(UIImageJPEGRepresentation(nullptr, 1));
    EXPECT_FALSE(UIImagePNGRepresentation(nullptr));
    EXPECT_FALSE(UIImage::imageWithRGBAData(2, 2, {1, 2, 3}));
    // A header that does not decode gives no representation.
    NSData broken = {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x11, 0x08, 0x00, 0x02, 0x00, 0x02};
    EXPECT_FALSE(UIImageJPEGRepresentation(UIImage::imageWithData(broken), 1));
}

class PaintedView : public UIView {
public:
    using UIView::UIView;
    int draws = 0;
    void drawRect(CGRect rect) override {
        ++draws;
        UIColor::blueColor()->setFill();
        auto path = UIBezierPath::bezierPathWithRect(CGRectMake(rect.origin.x, rect.origin.y, 1, rect.size.height));
        path->fill();
    }
};

TEST_F(Graphics, DrawRectHasACurrentContextDuringDisplay) {
    PlatformDevice::setScreen(CGSizeMake(375, 667), 2);
    auto view = std::make_shared<PaintedView>(CGRectMake(0, 0, 3, 2));
    view->setNeedsDisplay();
    view->layer()->displayIfNeeded();
    EXPECT_EQ(view->draws, 1);
    auto contents = view->layer()->contentsImage();
    ASSERT_TRUE(contents);
    EXPECT_EQ(contents->width(), 6u);
    EXPECT_EQ(contents->height(), 4u);
    EXPECT_EQ(contents->rgba()[2], 255);  // blue at the left edge
    EXPECT_FALSE(UIGraphicsGetCurrentContext());

    // A view that draws nothing gets no bitmap.
    auto plain = std::make_shared<UIView>(CGRectMake(0, 0, 3, 2));
    plain->setNeedsDisplay();
    plain->layer()->displayIfNeeded();
    EXPECT_FALSE(plain->layer()->contentsImage());
}

TEST_F(Graphics, RenderInContextDrawsTheLayerTree) {
    auto root = std::make_shared<UIView>(CGRectMake(0, 0, 10, 10));
    root->setBackgroundColor(UIColor::whiteColor());
    auto bottom = std::make_shared<UIView>(CGRectMake(1, 1, 4, 4));
    bottom->setBackgroundColor(UIColor::redColor());
    auto top = std::make_shared<UIView>(CGRectMake(3, 3, 4, 4));
    top->setBackgroundColor(UIColor::greenColor());
    top->layer()->setBorderWidth(1);
    top->layer()->setBorderColor(CGColorMake(0, 0, 1, 1));
    auto hidden = std::make_shared<UIView>(CGRectMake(0, 0, 10, 10));
    hidden->setBackgroundColor(UIColor::blackColor());
    hidden->setHidden(true);
    auto imageView = std::make_shared<UIImageView>(CGRectMake(6, 0, 4, 2));
    imageView->setImage(redBlue());
    auto rounded = std::make_shared<UIView>(CGRectMake(0, 6, 4, 4));
    rounded->setBackgroundColor(UIColor::blueColor());
    rounded->layer()->setCornerRadius(2);
    auto painted = std::make_shared<PaintedView>(CGRectMake(8, 8, 2, 2));
    for (auto& v : std::vector<std::shared_ptr<UIView>>{bottom, top, hidden, imageView, rounded, painted})
        root->addSubview(v);

    auto image = render(root);
    ASSERT_TRUE(image);
    EXPECT_EQ(pixelOf(*image, 0, 0), (Pixel{255, 255, 255, 255}));
    EXPECT_EQ(pixelOf(*image, 2, 2), kRed);
    EXPECT_EQ(pixelOf(*image, 3, 3), kBlue);   // top's border, above bottom
    EXPECT_EQ(pixelOf(*image, 4, 4), kGreen);  // top's inside covers bottom
    EXPECT_EQ(pixelOf(*image, 6, 0), kRed);    // the image, stretched to 4 × 2
    EXPECT_EQ(pixelOf(*image, 9, 1), kBlue);
    EXPECT_GT(pixelOf(*image, 0, 9)[0], 150);  // the corner pixel is mostly outside the rounded corner
    EXPECT_EQ(pixelOf(*image, 2, 8), kBlue);
    EXPECT_EQ(pixelOf(*image, 8, 9), kBlue);  // drawRect of a view never displayed

    // zPosition comes before order among siblings.
    bottom->layer()->setZPosition(1);
    EXPECT_EQ(pixelOf(*render(root), 4, 4), kRed);

    // Transparency composites the subtree once; masksToBounds clips sublayers.
    bottom->setAlpha(0.5);
    EXPECT_NEAR(pixelOf(*render(root), 2, 2)[1], 128, 2);
    auto clipper = std::make_shared<UIView>(CGRectMake(0, 0, 2, 2));
    auto child = std::make_shared<UIView>(CGRectMake(0, 0, 10, 10));
    child->setBackgroundColor(UIColor::redColor());
    clipper->addSubview(child);
    auto holder = std::make_shared<UIView>(CGRectMake(0, 0, 4, 4));
    holder->addSubview(clipper);
    EXPECT_EQ(pixelOf(*render(holder), 3, 3), kRed);
    clipper->setClipsToBounds(true);
    EXPECT_EQ(pixelOf(*render(holder), 3, 3), kNone);
}

}  // namespace

// A view that paints beyond its bounds and leaves the context moved and
// recoloured, beside views that draw nothing: what each view draws stays in
// its bounds, nothing it leaves behind reaches the views drawn after it, and
// the context comes back as it was.
class SpillingView : public UIView {
public:
    using UIView::UIView;
    void drawRect(CGRect) override {
        auto context = UIGraphicsGetCurrentContext();
        CGContextTranslateCTM(context, 1, 1);
        CGContextSetFillColorWithColor(context, CGColorMake(1, 0, 0, 1));
        CGContextFillRect(context, CGRectMake(-20, -20, 40, 40));
    }
};

// A layer of its own kind, with nothing below it, that leaves the context
// moved, clipped and recoloured after its drawing.
class MovingLayer : public CALayer {
public:
    void drawInContext(const CGContextRef& context) const override {
        CGContextTranslateCTM(context, 1, 1);
        CGContextClipToRect(context, CGRectMake(0, 0, 1, 1));
        CGContextSetFillColorWithColor(context, CGColorMake(0, 1, 0, 1));
        CGContextFillRect(context, CGRectMake(0, 0, 1, 1));
    }
};

// Rounded layers of the same and of other shapes each draw their own outline,
// whatever was drawn before them (a shape is made once and drawn again).
TEST_F(Graphics, RoundedLayersDrawTheirOwnOutlineWhateverWasDrawnBefore) {
    struct Shape {
        CGRect frame;
        CGFloat radius;
    };
    auto tree = [](const std::vector<Shape>& shapes) {
        auto root = std::make_shared<UIView>(CGRectMake(0, 0, 60, 40));
        for (const auto& shape : shapes) {
            auto view = std::make_shared<UIView>(shape.frame);
            view->setBackgroundColor(UIColor::blueColor());
            view->layer()->setCornerRadius(shape.radius);
            root->addSubview(view);
        }
        return root;
    };
    // The same bounds with other radii, the same radius with other bounds.
    const auto shown = tree({{CGRectMake(0, 0, 16, 16), 8},
                             {CGRectMake(20, 0, 16, 16), 3},
                             {CGRectMake(40, 0, 16, 16), 8},
                             {CGRectMake(0, 20, 20, 16), 8},
                             {CGRectMake(24, 20, 16, 16), 0.5}});
    const auto first = render(shown)->pixelData();
    std::vector<Shape> others;
    for (int i = 1; i <= 12; ++i) others.push_back({CGRectMake(i % 4 * 15, i / 4 * 10, 5 + i, 8), CGFloat(i) / 2});
    (void)render(tree(others));
    EXPECT_EQ(render(shown)->pixelData(), first);
    // The wide one is not the square one: its right end is blue at mid-height.
    EXPECT_EQ(pixelOf(*render(shown), 18, 28), kBlue);
    EXPECT_NE(pixelOf(*render(shown), 0, 20), kBlue);  // the corner is round
}

TEST_F(Graphics, RenderInContextKeepsEachViewsDrawingInItsBoundsAndState) {
    auto root = std::make_shared<UIView>(CGRectMake(0, 0, 10, 10));
    auto spilling = std::make_shared<SpillingView>(CGRectMake(2, 2, 3, 3));
    auto empty = std::make_shared<UIView>(CGRectMake(0, 0, 10, 10));  // draws nothing, no background
    auto after = std::make_shared<PaintedView>(CGRectMake(6, 6, 2, 2));
    auto bordered = std::make_shared<UIView>(CGRectMake(0, 6, 3, 3));
    bordered->layer()->setBorderWidth(1);
    bordered->layer()->setBorderColor(CGColorMake(0, 1, 0, 1));
    bordered->setClipsToBounds(true);
    auto last = std::make_shared<UIView>(CGRectMake(8, 0, 2, 2));
    last->setBackgroundColor(UIColor::blueColor());
    for (auto& v : std::vector<std::shared_ptr<UIView>>{spilling, empty, after, bordered, last}) root->addSubview(v);
    auto moving = std::make_shared<MovingLayer>();
    moving->setFrame(CGRectMake(0, 0, 2, 2));
    root->layer()->insertSublayer(moving, 0);  // drawn first, under every view

    UIGraphicsBeginImageContextWithOptions(root->bounds().size, false, 1);
    auto context = UIGraphicsGetCurrentContext();
    const CGRect clip = CGContextGetClipBoundingBox(context);
    const CGAffineTransform ctm = CGContextGetCTM(context);
    root->layer()->renderInContext(context);
    EXPECT_TRUE(CGRectEqualToRect(CGContextGetClipBoundingBox(context), clip));
    EXPECT_TRUE(CGAffineTransformEqualToTransform(CGContextGetCTM(context), ctm));
    auto image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    ASSERT_TRUE(image);

    const struct {
        int x, y;
        Pixel pixel;
    } expected[] = {
        {1, 1, kGreen}, {0, 0, kNone}, {2, 1, kNone},                 // the layer's own pixel
        {2, 2, kRed},   {4, 4, kRed},  {5, 5, kNone}, {5, 2, kNone},  // the spill stays inside
        {6, 6, kBlue},  {7, 6, kNone},                                // after it: blue left column only
        {0, 6, kGreen}, {1, 7, kNone},                                // the border, inside the bounds
        {8, 0, kBlue},  {9, 1, kBlue}, {7, 0, kNone},                 // the last one where it belongs
    };
    for (const auto& e : expected) EXPECT_EQ(pixelOf(*image, e.x, e.y), e.pixel) << e.x << "," << e.y;
}

TEST_F(Graphics, SnapshotViewsKeepTheLookOfTheMoment) {
    auto view = std::make_shared<UIView>(CGRectMake(40, 50, 4, 3));
    view->setBackgroundColor(UIColor::redColor());
    auto inner = std::make_shared<UIView>(CGRectMake(2, 0, 2, 3));
    inner->setBackgroundColor(UIColor::blueColor());
    view->addSubview(inner);

    auto snapshot = snapshotViewAfterScreenUpdates(view, false);
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->frame(), CGRectMake(0, 0, 4, 3)) << "the bounds' size at the origin";
    EXPECT_TRUE(snapshot->subviews().empty());
    auto picture = UIImage::imageWithCGImage(snapshot->layer()->contentsImage(), snapshot->layer()->contentsScale());
    ASSERT_TRUE(picture);
    const auto scale = std::size_t(PlatformDevice::screenScale());
    EXPECT_EQ(picture->pixelSize(), CGSizeMake(4.0 * double(scale), 3.0 * double(scale)));
    EXPECT_EQ(pixelOf(*picture, 0, 0), kRed);
    EXPECT_EQ(pixelOf(*picture, 3 * scale, 2 * scale), kBlue);

    // Later changes stay with the view; its rendering still shows the snapshot's moment.
    inner->setBackgroundColor(UIColor::greenColor());
    EXPECT_EQ(pixelOf(*render(snapshot), 3, 2), kBlue);

    EXPECT_FALSE(snapshotViewAfterScreenUpdates(std::make_shared<UIView>(CGRectZero), true)->layer()->contentsImage())
        << "nothing to picture";
}

namespace {

std::shared_ptr<CABasicAnimation> kept(const std::string& keyPath, PlatformAnimationValue from,
                                       PlatformAnimationValue to, double duration) {
    auto animation = CABasicAnimation::animationWithKeyPath(keyPath);
    animation->fromValue = std::move(from);
    animation->toValue = std::move(to);
    animation->duration = duration;
    animation->removedOnCompletion = false;
    animation->fillMode = kCAFillModeForwards;
    return animation;
}

// The view's tree as the screen shows it, at scale 1.
std::shared_ptr<UIImage> onScreen(const std::shared_ptr<UIView>& view) {
    UIGraphicsBeginImageContextWithOptions(view->bounds().size, false, 1);
    EXPECT_TRUE(drawViewHierarchyInRect(view, view->bounds(), false));
    auto image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return image;
}

}  // namespace

// The screen shows each layer as its animations present it: a cover kept
// shrunk to nothing after its animation is gone from the picture, a fade in
// flight is half there, a shape layer draws with its animated colour. The
// layer tree's own rendering (renderInContext) stays with the model values.
TEST_F(Graphics, PicturesOfTheScreenShowWhatTheAnimationsPresent) {
    auto root = std::make_shared<UIView>(CGRectMake(0, 0, 12, 4));
    root->setBackgroundColor(UIColor::whiteColor());
    auto cover = std::make_shared<UIView>(CGRectMake(0, 0, 4, 4));
    cover->setBackgroundColor(UIColor::redColor());
    auto fading = std::make_shared<UIView>(CGRectMake(4, 0, 4, 4));
    fading->setBackgroundColor(UIColor::blueColor());
    auto shape = CAShapeLayer::layer();
    shape->setFrame(CGRectMake(8, 0, 4, 4));
    shape->setPath(UIBezierPath::bezierPathWithRect(CGRectMake(0, 0, 4, 4))->CGPath());
    shape->setFillColor(CGColorMake(1, 0, 0, 1));
    root->addSubview(cover);
    root->addSubview(fading);
    root->layer()->addSublayer(shape);

    cover->layer()->addAnimation(kept("transform.scale", 1.0, 0.0, 0.2));
    auto fade = CABasicAnimation::animationWithKeyPath("opacity");
    fade->fromValue = 0.0;
    fade->toValue = 1.0;
    fade->duration = 2;
    fading->layer()->addAnimation(fade);
    shape->addAnimation(kept("fillColor", CGColorMake(1, 0, 0, 1), CGColorMake(0, 1, 0, 1), 0.2));
    advance(1);

    auto screen = onScreen(root);
    ASSERT_TRUE(screen);
    EXPECT_EQ(pixelOf(*screen, 1, 1), (Pixel{255, 255, 255, 255})) << "the cover shrank away";
    const Pixel half = pixelOf(*screen, 5, 1);
    EXPECT_NEAR(half[0], 128, 3) << "half of the fade";
    EXPECT_EQ(half[2], 255);
    EXPECT_EQ(pixelOf(*screen, 10, 1), kGreen) << "the shape's kept colour";

    auto model = render(root);
    EXPECT_EQ(pixelOf(*model, 1, 1), kRed);
    EXPECT_EQ(pixelOf(*model, 5, 1), kBlue);
    EXPECT_EQ(pixelOf(*model, 10, 1), kRed);

    // Once the animations are gone the screen shows the model again.
    cover->layer()->removeAllAnimations();
    shape->removeAllAnimations();
    advance(1.5);
    screen = onScreen(root);
    EXPECT_EQ(pixelOf(*screen, 1, 1), kRed);
    EXPECT_EQ(pixelOf(*screen, 5, 1), kBlue);
    EXPECT_EQ(pixelOf(*screen, 10, 1), kRed);

    // A model transform that flattens a layer leaves nothing of it either.
    cover->layer()->setAffineTransform(CGAffineTransformMakeScale(0, 1));
    EXPECT_EQ(pixelOf(*render(root), 1, 1), (Pixel{255, 255, 255, 255}));
}

// The layer's contents rectangle picks the part of its contents shown, which
// is placed as the whole would be: an image view's image by its content mode,
// bitmap contents by the gravity; an empty part shows nothing.
TEST_F(Graphics, TheContentsRectShowsItsPartPlacedAsTheWholeWouldBe) {
    auto root = std::make_shared<UIView>(CGRectMake(0, 0, 12, 4));
    auto filled = std::make_shared<UIImageView>(CGRectMake(0, 0, 4, 4));
    filled->setImage(redBlue());
    filled->layer()->setContentsRect(CGRectMake(0.5, 0, 0.5, 1));
    auto fitted = std::make_shared<UIImageView>(CGRectMake(4, 0, 4, 2));
    fitted->setContentMode(UIViewContentModeScaleAspectFit);
    fitted->setImage(redBlue());
    fitted->layer()->setContentsRect(CGRectMake(0, 0, 0.5, 1));
    auto bitmap = std::make_shared<UIView>(CGRectMake(8, 0, 4, 4));
    bitmap->layer()->setContentsImage(redBlue()->CGImage());
    bitmap->layer()->setContentsRect(CGRectMake(0.5, 0, 0.5, 1));
    for (const auto& view : {filled, fitted}) root->addSubview(view);
    root->addSubview(bitmap);

    auto image = render(root);
    ASSERT_TRUE(image);
    EXPECT_EQ(pixelOf(*image, 0, 0), kBlue) << "the right half fills the view";
    EXPECT_EQ(pixelOf(*image, 3, 3), kBlue);
    EXPECT_EQ(pixelOf(*image, 4, 0), kNone) << "the left half, a square, fitted in the middle";
    EXPECT_EQ(pixelOf(*image, 5, 1), kRed);
    EXPECT_EQ(pixelOf(*image, 6, 0), kRed);
    EXPECT_EQ(pixelOf(*image, 7, 1), kNone);
    EXPECT_EQ(pixelOf(*image, 8, 0), kBlue) << "bitmap contents: their right half";
    EXPECT_EQ(pixelOf(*image, 11, 3), kBlue);

    filled->layer()->setContentsRect(CGRectMake(0.5, 0, 0, 1));
    bitmap->layer()->setContentsRect(CGRectMake(0, 0, 1, 0));
    image = render(root);
    EXPECT_EQ(pixelOf(*image, 1, 1), kNone) << "an empty part";
    EXPECT_EQ(pixelOf(*image, 9, 1), kNone);
}
