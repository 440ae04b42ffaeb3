#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "../../../Support/PlatformTest.h"
#include "Platform/CoreGraphics/CGImage.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/QuartzCore/CAShapeLayer.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIBezierPath.h"
#include "Platform/UIKit/UIGraphics.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/Shared/PhotoPicking/ViewController/ZUNCutImageViewController.h"
#include "Sections/Shared/PhotoPicking/ViewController/ZUNPhotoPickerPostProcessNavigationController.h"

namespace {

// A bitmap whose every pixel names where it lies: red and green the low
// bytes of x and y, blue their high bits, so a cut can be traced back.
std::shared_ptr<UIImage> tracedPhoto(std::size_t width, std::size_t height, CGFloat scale,
                                     UIImageOrientation orientation = UIImageOrientation::Up) {
    std::vector<uint8_t> rgba(width * height * 4);
    for (std::size_t y = 0; y < height; ++y) {
        for (std::size_t x = 0; x < width; ++x) {
            uint8_t* p = &rgba[(y * width + x) * 4];
            p[0] = static_cast<uint8_t>(x & 0xFF);
            p[1] = static_cast<uint8_t>(y & 0xFF);
            p[2] = static_cast<uint8_t>(((x >> 8) & 0xF) | (((y >> 8) & 0xF) << 4));
            p[3] = 255;
        }
    }
    auto plain = UIImage::imageWithRGBAData(width, height, std::move(rgba), 1);
    return UIImage::imageWithCGImage(plain->CGImage(), scale, orientation);
}

// Where a pixel of a traced bitmap came from.
CGPoint tracedOrigin(const UIImage& image, std::size_t x, std::size_t y) {
    const auto bitmap = image.CGImage();
    const auto& bytes = bitmap->rgba();
    const uint8_t* p = &bytes[(y * CGImageGetWidth(bitmap) + x) * 4];
    return CGPointMake(p[0] | ((p[2] & 0xF) << 8), p[1] | ((p[2] >> 4) << 8));
}

class ShapeCut : public PlatformTest {
protected:
    // A 288 × 180 window (by default) on a 320 × 568 screen, the screen's view
    // laid out as large as the screen.
    void makeScreen(CGSize window = CGSizeMake(288, 180)) {
        PlatformDevice::setScreen(CGSizeMake(320, 568), 2);
        cut = ZUNCutImageViewController::rectangleCutImageViewControllerWithSize(window);
    }
    void load() {
        cut->view()->setFrame(UIScreen::mainScreen()->bounds());
        cut->view()->layoutIfNeeded();
        runUntilIdle();
    }
    void give(std::shared_ptr<UIImage> image) {
        cut->setImage(
            std::move(image), [this](const std::shared_ptr<UIImage>& output) { outputs.push_back(output); },
            [this] { ++cancels; });
        runUntilIdle();
    }

    std::shared_ptr<ZUNCutImageViewController> cut;
    std::vector<std::shared_ptr<UIImage>> outputs;
    int cancels = 0;
};

TEST_F(ShapeCut, TheWindowSitsInTheMiddleAndTheCallersPathMovesWithIt) {
    makeScreen();
    auto shape = cut->cutShape();
    EXPECT_EQ(shape->bounds().origin.x, 0);
    load();
    EXPECT_EQ(cut->title(), "移动和缩放");
    // The very path object the caller holds is moved.
    EXPECT_EQ(cut->cutShape(), shape);
    const CGRect box = shape->bounds();
    EXPECT_NEAR(box.origin.x, 16, 1e-9);
    EXPECT_NEAR(box.origin.y, 194, 1e-9);
    EXPECT_NEAR(box.size.width, 288, 1e-9);
    EXPECT_NEAR(box.size.height, 180, 1e-9);
    const UIEdgeInsets inset = cut->scrollView()->contentInset();
    EXPECT_NEAR(inset.top, 194, 1e-9);
    EXPECT_NEAR(inset.bottom, 194, 1e-9);
    EXPECT_NEAR(inset.left, 16, 1e-9);
    EXPECT_NEAR(inset.right, 16, 1e-9);
    // A second layout of the same size moves nothing.
    cut->view()->setNeedsLayout();
    cut->view()->layoutIfNeeded();
    EXPECT_NEAR(shape->bounds().origin.y, 194, 1e-9);

    // The overlay is the view's rectangle with the window as a hole: the view's
    // box followed by the window run backwards.
    auto layer = cut->shapeLayer();
    ASSERT_TRUE(layer->path().has_value());
    const CGRect overlay = layer->path()->boundingBox();
    EXPECT_NEAR(overlay.size.width, 320, 1e-9);
    EXPECT_NEAR(overlay.size.height, 568, 1e-9);
    EXPECT_NEAR(layer->opacity(), 0.75, 1e-9);
    EXPECT_EQ(layer->lineWidth(), 7);  // round(320 × 16 / 720)
    // Drawn, it dims outside the window and leaves the window clear.
    UIGraphicsBeginImageContextWithOptions(CGSizeMake(320, 568), false, 1);
    layer->renderInContext(UIGraphicsGetCurrentContext());
    auto drawn = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    ASSERT_NE(drawn, nullptr);
    const auto& pixels = drawn->pixelData();
    auto alphaAt = [&](int x, int y) { return pixels[(static_cast<std::size_t>(y) * 320 + x) * 4 + 3]; };
    EXPECT_EQ(alphaAt(160, 284), 0);    // the window's middle
    EXPECT_GT(alphaAt(160, 100), 150);  // above it
    EXPECT_GT(alphaAt(160, 500), 150);  // below it
    EXPECT_GT(alphaAt(5, 284), 150);    // beside it
    // The window's corners are the base sheet's rounded-label radius.
    auto unrounded = UIBezierPath::bezierPathWithRect(CGRectMake(16, 194, 288, 180));
    EXPECT_NE(shape->CGPath(), unrounded->CGPath());
}

// Zoom limits and the start position, by image and window.
TEST_F(ShapeCut, ZoomLimitsAndStartByImageAndWindow) {
    struct Case {
        const char* name;
        CGSize window;
        std::size_t width, height;
        CGFloat scale;
        double minimum, maximum, zoom;
    };
    const Case cases[] = {
        // Larger than the screen: fitted to the screen.
        {"large", {288, 180}, 1600, 1200, 1, 0.18, 1.5, 0.2},
        // The fit would leave the window uncovered: the minimum wins.
        {"panorama", {288, 180}, 3200, 400, 1, 0.45, 1.5, 0.45},
        // Smaller than the window: starts at the minimum, which covers it.
        {"small", {288, 180}, 100, 90, 1, 2.88, 2.88, 2.88},
        // Points, not pixels: 600 × 600 pixels at scale 2 are 300 points.
        {"scale 2", {288, 180}, 600, 600, 2, 0.96, 1.5, 1.0666666666666667},
        // A square window on a tall image.
        {"tall", {200, 200}, 400, 1600, 1, 0.5, 1.5, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        makeScreen(c.window);
        load();
        give(tracedPhoto(c.width, c.height, c.scale));
        auto scroll = cut->scrollView();
        EXPECT_NEAR(scroll->minimumZoomScale(), c.minimum, 1e-9);
        EXPECT_NEAR(scroll->maximumZoomScale(), c.maximum, 1e-9);
        EXPECT_NEAR(scroll->zoomScale(), c.zoom, 1e-9);
        // The image is centred in the view (the offset is set as it is).
        const CGSize points = CGSizeMake(c.width / c.scale, c.height / c.scale);
        EXPECT_NEAR(scroll->contentOffset().x, -(320 - points.width * c.zoom) / 2, 1e-6);
        EXPECT_NEAR(scroll->contentOffset().y, -(568 - points.height * c.zoom) / 2, 1e-6);
        EXPECT_TRUE(cut->navigationItem()->rightBarButtonItem()->isEnabled());
    }
}

// The start is applied a turn later, after the pending layout.
TEST_F(ShapeCut, TheStartFollowsOneTurnOfTheMainQueue) {
    makeScreen();
    load();
    cut->setImage(tracedPhoto(1600, 1200, 1), nullptr, nullptr);
    EXPECT_NEAR(cut->scrollView()->zoomScale(), 1, 1e-9);
    runUntilIdle();
    EXPECT_NEAR(cut->scrollView()->zoomScale(), 0.2, 1e-9);
}

// Done cuts the rectangle bounding the window from the bitmap: full
// resolution, corners of the rounded window included, the source's scale
// and orientation kept.
TEST_F(ShapeCut, DoneCutsTheWindowsRectangleFromTheBitmap) {
    struct Case {
        const char* name;
        std::size_t width, height;
        CGFloat scale;
        UIImageOrientation orientation;
        std::size_t outWidth, outHeight;  // stored pixels of the cut
        CGPoint firstPixelFrom;           // where the cut's stored (0, 0) came from
    };
    // At zoom 0.2 a 1600 × 1200 image is 320 × 240 on screen, centred: the
    // window (16, 194, 288, 180) shows (80, 150) … (1520, 1050) of it.
    const Case cases[] = {
        {"upright", 1600, 1200, 1, UIImageOrientation::Up, 1440, 900, CGPointMake(80, 150)},
        // Same points at scale 2: twice the pixels, the scale kept.
        {"scale 2", 3200, 2400, 2, UIImageOrientation::Up, 2880, 1800, CGPointMake(160, 300)},
        // Stored 1200 × 1600 and shown turned right (1600 × 1200): the cut is
        // made in the stored bitmap and keeps the orientation.
        {"turned", 1200, 1600, 1, UIImageOrientation::Right, 900, 1440, CGPointMake(150, 80)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        outputs.clear();
        makeScreen();
        load();
        give(tracedPhoto(c.width, c.height, c.scale, c.orientation));
        cut->finish();
        ASSERT_EQ(outputs.size(), 1u);
        auto output = outputs[0];
        ASSERT_NE(output, nullptr);
        EXPECT_EQ(output->scale(), c.scale);
        EXPECT_EQ(output->imageOrientation(), c.orientation);
        const auto bitmap = output->CGImage();
        ASSERT_NE(bitmap, nullptr);
        EXPECT_NEAR(static_cast<double>(CGImageGetWidth(bitmap)), c.outWidth, 1);
        EXPECT_NEAR(static_cast<double>(CGImageGetHeight(bitmap)), c.outHeight, 1);
        const CGPoint from = tracedOrigin(*output, 0, 0);
        EXPECT_NEAR(from.x, c.firstPixelFrom.x, 1);
        EXPECT_NEAR(from.y, c.firstPixelFrom.y, 1);
        // Not redrawn: the last pixel is the source's own, one cut-width on.
        const CGPoint last = tracedOrigin(*output, CGImageGetWidth(bitmap) - 1, CGImageGetHeight(bitmap) - 1);
        EXPECT_NEAR(last.x - from.x, static_cast<double>(CGImageGetWidth(bitmap)) - 1, 0.5);
        EXPECT_NEAR(last.y - from.y, static_cast<double>(CGImageGetHeight(bitmap)) - 1, 0.5);
    }
}

TEST_F(ShapeCut, AMovedImageIsCutWhereItLiesUnderTheWindow) {
    makeScreen();
    load();
    give(tracedPhoto(1600, 1200, 1));
    auto scroll = cut->scrollView();
    // Zoomed to 1 and moved so that (400, 300) of the image lies at the
    // window's top left corner.
    scroll->setZoomScale(1);
    scroll->setContentOffset(CGPointMake(400 - 16, 300 - 194));
    cut->finish();
    ASSERT_EQ(outputs.size(), 1u);
    ASSERT_NE(outputs[0], nullptr);
    EXPECT_EQ(CGImageGetWidth(outputs[0]->CGImage()), 288u);
    EXPECT_EQ(CGImageGetHeight(outputs[0]->CGImage()), 180u);
    const CGPoint from = tracedOrigin(*outputs[0], 0, 0);
    EXPECT_NEAR(from.x, 400, 0.5);
    EXPECT_NEAR(from.y, 300, 0.5);
}

TEST_F(ShapeCut, WithoutAnImageDoneIsOffAndAnEarlyImageShowsWhenTheViewLoads) {
    makeScreen();
    load();
    auto done = cut->navigationItem()->rightBarButtonItem();
    auto cancel = cut->navigationItem()->leftBarButtonItem();
    ASSERT_NE(done, nullptr);
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(done->title(), "确定");
    EXPECT_EQ(cancel->title(), "取消");
    EXPECT_FALSE(done->isEnabled());
    // Cancel works without an image, and again when pressed again.
    give(nullptr);
    EXPECT_FALSE(done->isEnabled());
    cancel->simulateTap();
    cancel->simulateTap();
    EXPECT_EQ(cancels, 2);
    EXPECT_TRUE(outputs.empty());

    // An image given before the view exists is applied when it loads.
    makeScreen();
    auto image = tracedPhoto(800, 600, 1);
    give(image);
    EXPECT_FALSE(cut->isViewLoaded());
    load();
    EXPECT_EQ(cut->imageView()->image(), image);
    EXPECT_NEAR(cut->scrollView()->zoomScale(), 0.4, 1e-9);
    EXPECT_TRUE(cut->navigationItem()->rightBarButtonItem()->isEnabled());
    cut->navigationItem()->rightBarButtonItem()->simulateTap();
    EXPECT_EQ(outputs.size(), 1u);
}

// Inside the post-processing wrapper, as the picker presents it.
TEST_F(ShapeCut, TheWrapperPassesTheImageOn) {
    makeScreen();
    auto window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
    auto wrapper = ZUNPhotoPickerPostProcessNavigationController::initWithRootViewController(cut);
    window->setRootViewController(wrapper);
    window->makeKeyAndVisible();
    runUntilIdle();
    auto image = tracedPhoto(800, 600, 1);
    wrapper->setImage(
        image, [this](const std::shared_ptr<UIImage>& output) { outputs.push_back(output); }, nullptr);
    window->layoutIfNeeded();
    runUntilIdle();
    EXPECT_EQ(cut->image(), image);
    // The view lies under the bar; the window is centred in what is left.
    const CGSize viewSize = cut->view()->bounds().size;
    EXPECT_NEAR(CGRectGetMidY(cut->cutShape()->bounds()), viewSize.height / 2, 1e-9);
    cut->finish();
    ASSERT_EQ(outputs.size(), 1u);
    ASSERT_NE(outputs[0], nullptr);
    EXPECT_NEAR(outputs[0]->size().width, 288 / cut->scrollView()->zoomScale(), 1);
}

}  // namespace
