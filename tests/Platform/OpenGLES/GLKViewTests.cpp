/*
 * Draws Core Image pictures into a GLKView and checks the pixels three ways: read back from the
 * buffer, in a snapshot, and in a UIKit image context. The view test ends early where
 * requireCapability finds no OpenGL ES. The colour filter test needs no GL context, as it compares
 * the filter's output bitmap with values worked out by hand.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Platform/CoreImage/CIContext.h"
#include "Platform/CoreImage/CIFilter.h"
#include "Platform/CoreImage/CIImage.h"
#include "Platform/GLKit/GLKView.h"
#include "Platform/OpenGLES/EAGLContext.h"
#include "Platform/UIKit/UIGraphics.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIView+Snapshotting.h"
#include "PlatformTest.h"
#include "TestRequirements.h"

namespace {

using GLKViewTest = PlatformTest;

// Draws a part of an image with a GL Core Image context.
class ImageView : public GLKView {
public:
    using GLKView::GLKView;
    // The base class draws first, so the picture lands on top. Without an image the frame stays as
    // it was cleared, which the first display relies on.
    void drawRect(CGRect rect) override {
        GLKView::drawRect(rect);
        if (image) ciContext->drawImage(image, inRect, fromRect);
    }
    std::shared_ptr<CIContext> ciContext;
    std::shared_ptr<CIImage> image;
    CGRect inRect{}, fromRect{};
};

TEST_F(GLKViewTest, FramesAreDrawnWithGLReadBackAndShownInPictures) {
    std::string error;
    auto context = EAGLContext::initWithAPI(kEAGLRenderingAPIOpenGLES2, &error);
    if (!requireCapability(context != nullptr, "OpenGL ES (" + error + ")")) return;
    EXPECT_FALSE(EAGLContext::initWithAPI(kEAGLRenderingAPIOpenGLES3, &error));

    auto view = std::make_shared<ImageView>(CGRectMake(0, 0, 4, 2), context);
    // 4 × 2 points at scale 2 make a buffer of 8 × 4 pixels.
    view->setContentScaleFactor(2);
    EXPECT_EQ(view->drawableWidth(), 8);
    EXPECT_EQ(view->drawableHeight(), 4);
    // Before the first display there is no frame to read.
    EXPECT_TRUE(view->readPixels().empty());
    ASSERT_TRUE(view->display());
    EXPECT_EQ(view->readPixels(), std::vector<std::uint8_t>(8 * 4 * 4, 0));  // cleared

    // 2 × 2: red, green over blue, white (top row first). Core Image counts y up.
    view->ciContext = CIContext::contextWithEAGLContext(context);
    view->image = CIImage::imageWithCGImage(
        UIImage::imageWithRGBAData(2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255})
            ->CGImage());
    // The image is 2 high and y counts up, so the upper row starts at y = 1.
    view->fromRect = CGRectMake(0, 1, 1, 1);  // the top-left pixel: red
    view->inRect = CGRectMake(0, 0, 4, 4);    // the buffer's left half
    ASSERT_TRUE(view->display());
    auto px = [&](int x, int y) {
        auto at = view->readPixels().begin() + (y * 8 + x) * 4;
        return std::vector<std::uint8_t>(at, at + 4);
    };
    EXPECT_EQ(px(0, 0), (std::vector<std::uint8_t>{255, 0, 0, 255}));
    // (3, 3) is the far corner of the 4 × 4 target and (4, 0) the first pixel beside it, so one
    // source pixel fills exactly the left half.
    EXPECT_EQ(px(3, 3), (std::vector<std::uint8_t>{255, 0, 0, 255}));
    EXPECT_EQ(px(4, 0), (std::vector<std::uint8_t>{0, 0, 0, 0}));

    view->fromRect = CGRectMake(0, 0, 2, 2);  // all of it, over all of the buffer
    view->inRect = CGRectMake(0, 0, 8, 4);
    // No display call follows the new rectangles, so snapshot has to draw a fresh frame itself.
    // Its size is in points, its data in pixels.
    auto snapshot = view->snapshot();
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->size(), CGSizeMake(4, 2));
    const auto& rgba = snapshot->pixelData();
    EXPECT_EQ(std::vector<std::uint8_t>(rgba.begin(), rgba.begin() + 4), (std::vector<std::uint8_t>{255, 0, 0, 255}));
    // Row 3, column 7 of an 8-pixel row is pixel 31, at byte 124 of 128.
    const size_t last = (3 * 8 + 7) * 4;  // bottom right: white
    EXPECT_EQ(std::vector<std::uint8_t>(rgba.begin() + last, rgba.begin() + last + 4),
              (std::vector<std::uint8_t>{255, 255, 255, 255}));

    // renderInContext shows the frame.
    UIGraphicsBeginImageContextWithOptions(CGSizeMake(4, 2), true, 2);
    drawViewHierarchyInRect(view, CGRectMake(0, 0, 4, 2), false);
    auto picture = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    ASSERT_TRUE(picture);
    EXPECT_EQ(std::vector<std::uint8_t>(picture->pixelData().begin(), picture->pixelData().begin() + 4),
              (std::vector<std::uint8_t>{255, 0, 0, 255}));

    // Without a context there is no buffer, so drawing fails and the width is 0.
    auto none = std::make_shared<GLKView>(CGRectMake(0, 0, 4, 2), nullptr);
    EXPECT_FALSE(none->display());
    EXPECT_EQ(none->drawableWidth(), 0);
}

TEST_F(GLKViewTest, ColorControlsMixGreyAndColourThenBrightnessAndContrast) {
    auto image = CIImage::imageWithCGImage(UIImage::imageWithRGBAData(1, 1, {200, 100, 0, 128})->CGImage());
    // Saturation 0.5 moves halfway to the luma: 114.04 + 0.5 × 85.96 = 157. Brightness 0.2 adds
    // 51. Contrast 1.5 stretches around 127.5: 200 becomes 236.25 and 100 becomes 86.25, while 0
    // would fall to -63.75 and is held at 0. Alpha stays 128.
    struct Case {
        double saturation, brightness, contrast;
        std::vector<std::uint8_t> expected;
    };
    // Luma 0.2125 × 200 + 0.7154 × 100 = 114.04 (of 255).
    const std::vector<Case> cases{
        {1, 0, 1, {200, 100, 0, 128}},    {0, 0, 1, {114, 114, 114, 128}}, {0.5, 0, 1, {157, 107, 57, 128}},
        {1, 0.2, 1, {251, 151, 51, 128}}, {1, 0, 1.5, {236, 86, 0, 128}},
    };
    for (const auto& c : cases) {
        auto filter = CIFilter::filterWithName("CIColorControls");
        ASSERT_TRUE(filter);
        // A new filter starts with saturation 1, which leaves colours as they are.
        EXPECT_EQ(filter->valueForKey(kCIInputSaturationKey), 1);
        filter->setInputImage(image);
        filter->setValue(c.saturation, kCIInputSaturationKey);
        filter->setValue(c.brightness, kCIInputBrightnessKey);
        filter->setValue(c.contrast, kCIInputContrastKey);
        auto out = filter->outputImage();
        ASSERT_TRUE(out);
        EXPECT_EQ(out->bitmap()->rgba(), c.expected) << c.saturation << " " << c.brightness << " " << c.contrast;
    }
}

}  // namespace
