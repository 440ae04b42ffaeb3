#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "../../../Support/PlatformTest.h"
#include "General/Additions/UIImage+QelEnhanced.h"
#include "Platform/CoreImage/CIDetector.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/Shared/PhotoPicking/ViewController/ZUNAPCAdaptorAvatarCutterViewController.h"
#include "Sections/Shared/PhotoPicking/ViewController/ZUNPhotoPickerPostProcessNavigationController.h"

namespace {

// A cutter on a screen of the width (a phone of 16:9), its view the screen's
// size, given the image.
struct CutterRun {
    std::shared_ptr<ZUNAPCAdaptorAvatarCutterViewController> cutter;
    std::shared_ptr<UIImage> output;
    int finished = 0;
    int cancelled = 0;
};

std::shared_ptr<UIImage> avatarPhoto(CGSize pixels, CGFloat scale, UIImageOrientation orientation,
                                     std::optional<CGRect> face) {
    auto plain = std::make_shared<UIImage>(pixels, 1);
    auto bitmap = plain->CGImage();
    if (face) {
        // Upright as the photo is shown.
        const int upright = orientation == UIImageOrientation::Right ? 6 : 1;
        CIDetector::platformDeclareFaces(bitmap, {{*face, upright}});
    }
    return UIImage::imageWithCGImage(bitmap, scale, orientation);
}

class AvatarCutter : public PlatformTest {
protected:
    void runCutter(CutterRun& run, CGFloat screenWidth, std::shared_ptr<UIImage> image) {
        PlatformDevice::setScreen(CGSizeMake(screenWidth, std::round(screenWidth * 16 / 9)), 2);
        run.cutter = ZUNAPCAdaptorAvatarCutterViewController::create();
        run.cutter->view()->setFrame(UIScreen::mainScreen()->bounds());
        run.cutter->setImage(
            std::move(image),
            [&run](const std::shared_ptr<UIImage>& output) {
                run.output = output;
                ++run.finished;
            },
            [&run] { ++run.cancelled; });
    }
};

// Zoom limits, starting zoom and output, by image, face and screen.
TEST_F(AvatarCutter, NumbersByImageFaceAndScreen) {
    struct Case {
        const char* name;
        CGFloat screenWidth;
        CGSize pixels;
        CGFloat scale;
        std::optional<CGRect> face;  // stored bitmap pixels, top-left origin
        double minimum, maximum, zoom;
        double outputPixels, outputScale;
    };
    const double w320 = 320.0 * 680 / 720;  // 302.2
    const double w375 = 375.0 * 680 / 720;  // 354.2
    const Case cases[] = {
        // The face's larger side fills the square inscribed in the circle.
        {"face",
         320,
         {3000, 4000},
         1,
         CGRectMake(1200, 1000, 600, 600),
         w320 / 3000,
         1,
         w320 / 600 / std::sqrt(2.0),
         std::floor(w320 / (w320 / 600 / std::sqrt(2.0))),
         std::floor(w320 / (w320 / 600 / std::sqrt(2.0))) / 640},
        // The face rectangle comes in pixels: at scale 2 the same face is
        // 300 points, and the zoom is that of a 300-point face.
        {"face at scale 2",
         320,
         {3000, 4000},
         2,
         CGRectMake(1200, 1000, 600, 600),
         w320 / 1500,
         1,
         w320 / 300 / std::sqrt(2.0),
         2 * std::floor(w320 / (w320 / 300 / std::sqrt(2.0))),
         std::floor(w320 / (w320 / 300 / std::sqrt(2.0))) / 640},
        // No face: the whole photo fitted, clamped to the limits.
        {"no face", 375, {4000, 3000}, 1, std::nullopt, w375 / 3000, 1, w375 / 3000, 3000, 3000.0 / 640},
        // Shorter than the window: no zoom, only moving.
        {"small", 320, {200, 300}, 1, std::nullopt, w320 / 200, w320 / 200, w320 / 200, 200, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CutterRun run;
        runCutter(run, c.screenWidth, avatarPhoto(c.pixels, c.scale, UIImageOrientation::Up, c.face));
        auto scroll = run.cutter->scrollView();
        EXPECT_NEAR(scroll->minimumZoomScale(), c.minimum, 1e-6);
        EXPECT_NEAR(scroll->maximumZoomScale(), c.maximum, 1e-6);
        EXPECT_NEAR(scroll->zoomScale(), c.zoom, 1e-6);
        run.cutter->finish();
        ASSERT_EQ(run.finished, 1);
        ASSERT_NE(run.output, nullptr);
        const auto bitmap = run.output->CGImage();
        EXPECT_NEAR(static_cast<double>(CGImageGetWidth(bitmap)), c.outputPixels, 2);
        EXPECT_EQ(CGImageGetWidth(bitmap), CGImageGetHeight(bitmap));
        EXPECT_NEAR(run.output->scale(), std::max(1.0, c.outputScale), 0.01);
        if (c.face) {
            // The window starts centred on the face (points as displayed).
            const CGRect face = run.cutter->faceRect();
            EXPECT_NEAR(CGRectGetMidX(face), 1500 / c.scale, 1);
            EXPECT_NEAR(CGRectGetMidY(face), 1300 / c.scale, 1);
        }
    }
}

TEST_F(AvatarCutter, ARotatedPhotoIsSearchedAsShownAndKeepsItsOrientation) {
    // Stored 4000 × 3000, shown turned right (3000 × 4000), the face upright
    // as shown.
    const CGRect stored = CGRectMake(2000, 900, 600, 600);
    auto photo = avatarPhoto(CGSizeMake(4000, 3000), 1, UIImageOrientation::Right, stored);
    CutterRun run;
    runCutter(run, 320, photo);
    const CGRect face = run.cutter->faceRect();
    ASSERT_FALSE(CGRectIsEmpty(face));
    // Back in the stored bitmap it is the declared rectangle.
    const CGRect back = zun_bitmapRectFromImageRect(*photo, face);
    EXPECT_NEAR(back.origin.x, stored.origin.x, 1);
    EXPECT_NEAR(back.origin.y, stored.origin.y, 1);
    EXPECT_NEAR(back.size.width, 600, 1);
    EXPECT_NEAR(run.cutter->scrollView()->minimumZoomScale(), 320.0 * 680 / 720 / 3000, 1e-6);
    run.cutter->finish();
    ASSERT_NE(run.output, nullptr);
    EXPECT_EQ(run.output->imageOrientation(), UIImageOrientation::Right);
}

TEST_F(AvatarCutter, ARealFaceThroughThePlatformsDetector) {
    auto upright =
        UIImage::imageWithContentsOfFile(ZUN_TEST_RESOURCES_DIR "/../tests/Platform/CoreImage/fixtures/astronaut.jpg");
    ASSERT_NE(upright, nullptr);
    // The same photograph stored on its side and shown turned back.
    auto turned = UIImage::imageWithCGImage(
        PlatformImageApplyingOrientation(upright->CGImage(), UIImageOrientation::Left), 1, UIImageOrientation::Right);
    for (const auto& photo : {upright, turned}) {
        CutterRun run;
        runCutter(run, 375, photo);
        const CGRect face = run.cutter->faceRect();
        EXPECT_NEAR(CGRectGetMidX(face), 224.5, 15);
        EXPECT_NEAR(CGRectGetMidY(face), 113.5, 15);
        EXPECT_NEAR(face.size.width, 95, 25);
        // A 95-point face would zoom past 1: the maximum holds it.
        EXPECT_NEAR(run.cutter->scrollView()->zoomScale(), 1, 1e-9);
    }
}

TEST_F(AvatarCutter, ButtonsCallTheBlocksAndTheWrapperPassesTheImageOn) {
    CutterRun run;
    runCutter(run, 375, nullptr);
    // No image: Done hands back none; the window keeps its side.
    run.cutter->finish();
    EXPECT_EQ(run.finished, 1);
    EXPECT_EQ(run.output, nullptr);
    run.cutter->cancel();
    EXPECT_EQ(run.cancelled, 1);
    EXPECT_EQ(run.cutter->title(), "移动和缩放");

    auto wrapper = ZUNPhotoPickerPostProcessNavigationController::initWithRootViewController(run.cutter);
    auto image = avatarPhoto(CGSizeMake(800, 600), 1, UIImageOrientation::Up, std::nullopt);
    int wrapped = 0;
    wrapper->setImage(
        image, [&](const std::shared_ptr<UIImage>&) { ++wrapped; }, nullptr);
    EXPECT_EQ(run.cutter->image(), image);
    run.cutter->finish();
    EXPECT_EQ(wrapped, 1);
    // A root that is no post-processor drops the message.
    auto plain =
        ZUNPhotoPickerPostProcessNavigationController::initWithRootViewController(std::make_shared<UIViewController>());
    plain->setImage(
        image, [&](const std::shared_ptr<UIImage>&) { ++wrapped; }, nullptr);
    EXPECT_EQ(wrapped, 1);
}

}  // namespace
