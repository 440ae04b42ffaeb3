/*
 * Checks the face detector on a photograph, on plain pictures, on turned bitmaps and on bitmaps
 * with declared faces, and checks when its plugin enters the process. Found rectangles lie in the
 * stored bitmap with a bottom-left origin, so the tests turn them into shown, top-left coordinates
 * before comparing them with the hand-marked face. That conversion paints a mask and turns it like
 * a picture, which spares the tests a second set of rotation formulas. The plugin test needs a
 * process in which nothing has loaded the plugin yet.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Platform/CoreGraphics/CGImage.h"
#include "Platform/CoreImage/CIContext.h"
#include "Platform/CoreImage/CIDetector.h"
#include "Platform/CoreImage/CIImage.h"
#include "Platform/Foundation/PlatformPlugin.h"
#include "Platform/UIKit/UIImage.h"
#include "PlatformTest.h"

namespace {

// A photograph with one frontal face (see fixtures/README.md).
std::shared_ptr<UIImage> detectorTestPhoto() {
    return UIImage::imageWithContentsOfFile(ZUN_TEST_RESOURCES_DIR
                                            "/../tests/Platform/CoreImage/fixtures/astronaut.jpg");
}

// Where the face is, top-left origin, as a person marks it on the picture.
constexpr double kFaceCentreX = 224.5, kFaceCentreY = 113.5, kFaceSide = 95;

std::shared_ptr<CIDetector> detectorTestFaceDetector(const char* accuracy = CIDetectorAccuracyLow) {
    return CIDetector::detectorOfType(CIDetectorTypeFace, CIContext::contextWithOptions(),
                                      Json{{CIDetectorAccuracy, accuracy}});
}

// The stored-bitmap rectangle (bottom-left origin) turned into the picture as
// shown with the orientation, top-left origin, measured by painting it and
// turning the paint with the platform's own pixel orientation.
CGRect detectorTestShownRect(CGRect bounds, std::size_t width, std::size_t height, UIImageOrientation orientation) {
    // Four bytes a pixel, all zero; only the first channel is painted and read back, so the other
    // three do not matter.
    std::vector<uint8_t> mask(width * height * 4, 0);
    // Flips the y axis: in a bitmap 200 high, a rectangle at y 120 with height 60 has its top edge
    // at 200 - 120 - 60 = 20.
    const double top = static_cast<double>(height) - bounds.origin.y - bounds.size.height;
    // A pixel counts as covered when its centre lies inside, so fractional bounds are rounded to
    // whole pixels.
    for (std::size_t y = 0; y < height; ++y)
        for (std::size_t x = 0; x < width; ++x)
            if (x + 0.5 > bounds.origin.x && x + 0.5 < CGRectGetMaxX(bounds) && y + 0.5 > top &&
                y + 0.5 < top + bounds.size.height)
                mask[(y * width + x) * 4] = 255;
    // Left and Right orientations swap the sides, so from here on the size must be read from the
    // turned image, not from the parameters.
    auto shown = PlatformImageApplyingOrientation(CGImage::create(width, height, std::move(mask)), orientation);
    // Starting values for the search. If nothing was painted they stay as they are and give a
    // hugely negative size, which fails the later comparison instead of passing by accident.
    double minX = 1e9, minY = 1e9, maxX = -1, maxY = -1;
    for (std::size_t y = 0; y < shown->height(); ++y)
        for (std::size_t x = 0; x < shown->width(); ++x)
            if (shown->rgba()[(y * shown->width() + x) * 4] == 255) {
                minX = std::min<double>(minX, x), minY = std::min<double>(minY, y);
                // The far edges are one past the last painted pixel: columns 10 to 59 give 10 and
                // 60, so a width of 50.
                maxX = std::max<double>(maxX, x + 1), maxY = std::max<double>(maxY, y + 1);
            }
    return CGRectMake(minX, minY, maxX - minX, maxY - minY);
}

// The tolerances leave room for the detector's own framing: the centre may be 12 pixels off and a
// side may measure from 70 to 120. Both accuracies and all orientations have to fit them.
void detectorTestExpectFaceAt(CGRect shownTopLeft) {
    EXPECT_NEAR(CGRectGetMidX(shownTopLeft), kFaceCentreX, 12);
    EXPECT_NEAR(CGRectGetMidY(shownTopLeft), kFaceCentreY, 12);
    EXPECT_NEAR(shownTopLeft.size.width, kFaceSide, 25);
    EXPECT_NEAR(shownTopLeft.size.height, kFaceSide, 25);
}

TEST(CIDetector, APhotoWithOneFaceFindsItInBottomLeftCoordinates) {
    auto photo = detectorTestPhoto();
    ASSERT_NE(photo, nullptr);
    auto image = CIImage::initWithImage(photo);
    ASSERT_NE(image, nullptr);
    for (const char* accuracy : {CIDetectorAccuracyLow, CIDetectorAccuracyHigh}) {
        auto detector = detectorTestFaceDetector(accuracy);
        ASSERT_NE(detector, nullptr) << "is opencv-data installed?";
        auto features = detector->featuresInImage(image);
        ASSERT_EQ(features.size(), 1u) << accuracy;
        EXPECT_EQ(features[0]->type(), CIFeatureTypeFace);
        ASSERT_NE(std::dynamic_pointer_cast<CIFaceFeature>(features[0]), nullptr);
        const CGRect bounds = features[0]->bounds();
        // y counts from the bottom row.
        EXPECT_NEAR(CGRectGetMidY(bounds), 512 - kFaceCentreY, 12);
        // With Up the mask is not turned, so this checks the vertical flip alone.
        detectorTestExpectFaceAt(detectorTestShownRect(bounds, 512, 512, UIImageOrientation::Up));
    }
    // A face smaller than the asked minimum is not looked for.
    auto picky = CIDetector::detectorOfType(CIDetectorTypeFace, nullptr, Json{{CIDetectorMinFeatureSize, 0.5}});
    // Taken as a share of the picture's 512-pixel side, 0.5 asks for 256 pixels, far more than the
    // marked face of 95.
    EXPECT_TRUE(picky->featuresInImage(image).empty());
}

TEST(CIDetector, PlainPicturesHaveNoFace) {
    std::vector<uint8_t> grey(256 * 256 * 4, 128), gradient(256 * 256 * 4, 255);
    // Red and green follow the column while blue and alpha stay 255: a smooth ramp from blue at
    // column 0 to white at column 255.
    for (std::size_t i = 0; i < 256 * 256; ++i) gradient[i * 4] = gradient[i * 4 + 1] = static_cast<uint8_t>(i % 256);
    auto detector = detectorTestFaceDetector(CIDetectorAccuracyHigh);
    ASSERT_NE(detector, nullptr);
    for (auto* pixels : {&grey, &gradient})
        EXPECT_TRUE(detector->featuresInImage(CIImage::imageWithCGImage(CGImage::create(256, 256, *pixels))).empty());
    // No image gives an empty list, while an unsupported detector type gives no detector at all.
    EXPECT_TRUE(detector->featuresInImage(nullptr).empty());
    EXPECT_EQ(CIDetector::detectorOfType("CIDetectorTypeRectangle", nullptr, Json::object()), nullptr);
}

TEST(CIDetector, ATurnedPhotosFaceComesBackInTheStoredBitmapForTheOrientationAsked) {
    auto upright = detectorTestPhoto()->CGImage();
    ASSERT_NE(upright, nullptr);
    auto detector = detectorTestFaceDetector();
    ASSERT_NE(detector, nullptr);
    // For each orientation, a bitmap stored so that the orientation shows the
    // photo upright (Left and Right undo each other; the others themselves).
    struct Case {
        // The orientation told to the photo and to the detector.
        UIImageOrientation shown;
        // The orientation applied to the upright pixels beforehand, so that applying the shown one
        // afterwards restores them.
        UIImageOrientation storing;
    };
    // Up is missing because the first test already covers it.
    const Case cases[] = {
        {UIImageOrientation::Down, UIImageOrientation::Down},
        {UIImageOrientation::Left, UIImageOrientation::Right},
        {UIImageOrientation::Right, UIImageOrientation::Left},
        {UIImageOrientation::UpMirrored, UIImageOrientation::UpMirrored},
        {UIImageOrientation::DownMirrored, UIImageOrientation::DownMirrored},
        {UIImageOrientation::LeftMirrored, UIImageOrientation::LeftMirrored},
        {UIImageOrientation::RightMirrored, UIImageOrientation::RightMirrored},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.shown));
        auto stored = PlatformImageApplyingOrientation(upright, c.storing);
        auto photo = UIImage::imageWithCGImage(stored, 1, c.shown);
        auto image = CIImage::initWithImage(photo);
        // A quarter turn swaps the sides, but the photo is square, so 512 by 512 holds for each
        // case here and in the conversion below.
        ASSERT_EQ(image->extent(), CGRectMake(0, 0, 512, 512));
        auto features =
            detector->featuresInImage(image, Json{{CIDetectorImageOrientation, UIImageOrientationToEXIF(c.shown)}});
        // The option takes the EXIF number, not the UIImageOrientation value, hence the conversion
        // in the call.
        ASSERT_EQ(features.size(), 1u);
        // The bounds refer to the stored, turned bitmap; applying the shown orientation brings
        // them back to where the face was marked.
        detectorTestExpectFaceAt(detectorTestShownRect(features[0]->bounds(), 512, 512, c.shown));
        // The same pixels taken as upright: a face on its side or upside down is none.
        if (c.shown != UIImageOrientation::UpMirrored) {
            // The photo's own orientation does not reach the detector through the CIImage; without
            // the option the pixels count as upright. UpMirrored is excepted because a face
            // mirrored left to right still stands upright.
            EXPECT_TRUE(detector->featuresInImage(image).empty());
        }
    }
    // The orientation may also be given to the detector itself.
    auto stored = PlatformImageApplyingOrientation(upright, UIImageOrientation::Left);
    // EXIF 6 corresponds to Right, which undoes the Left used for storing.
    auto turned = CIDetector::detectorOfType(CIDetectorTypeFace, nullptr, Json{{CIDetectorImageOrientation, 6}});
    EXPECT_EQ(turned->featuresInImage(CIImage::imageWithCGImage(stored)).size(), 1u);
}

TEST(CIDetector, DeclaredFacesStandForFacesOnSyntheticPictures) {
    auto bitmap = CGImage::create(300, 200, std::vector<uint8_t>(300 * 200 * 4, 90));
    auto twin = CGImage::create(300, 200, std::vector<uint8_t>(300 * 200 * 4, 90));
    // Each face is a rectangle with a top-left origin in the stored bitmap, plus the EXIF
    // orientation under which it is to be found.
    CIDetector::platformDeclareFaces(bitmap, {{CGRectMake(10, 20, 50, 60), 1}, {CGRectMake(200, 100, 40, 40), 6}});
    auto detector = detectorTestFaceDetector();
    ASSERT_NE(detector, nullptr);
    auto upright = detector->featuresInImage(CIImage::imageWithCGImage(bitmap));
    ASSERT_EQ(upright.size(), 1u);
    // The y axis is flipped on the way out: 200 - 20 - 60 = 120. The face declared for orientation
    // 6 is not reported here.
    EXPECT_EQ(upright[0]->bounds(), CGRectMake(10, 120, 50, 60));
    auto turned = detector->featuresInImage(CIImage::imageWithCGImage(bitmap), Json{{CIDetectorImageOrientation, 6}});
    ASSERT_EQ(turned.size(), 1u);
    // Again only the flip, 200 - 100 - 40 = 60; the rectangle is not turned, since results stay in
    // stored-bitmap coordinates.
    EXPECT_EQ(turned[0]->bounds(), CGRectMake(200, 60, 40, 40));
    // The declaration belongs to that bitmap, not to its pixels.
    EXPECT_TRUE(detector->featuresInImage(CIImage::imageWithCGImage(twin)).empty());
}

// Whether the face search's plugin is in the process now (without loading it).
bool detectorTestPluginLoaded() {
    // RTLD_NOLOAD yields a handle only when the library is already loaded. Such a handle still
    // adds a reference, which the dlclose below gives back so that asking does not keep the plugin
    // in memory.
    void* handle = dlopen((PlatformPlugin::folder() + "/PlatformFacesPlugin.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle) dlclose(handle);
    return handle != nullptr;
}

using CIDetectorPreparation = PlatformTest;

TEST_F(CIDetectorPreparation, PreparingFacesLoadsTheSearchInTheBackgroundOnce) {
    // Fails if anything earlier in this process has already loaded the plugin.
    EXPECT_FALSE(detectorTestPluginLoaded());
    CIDetector::prepareType("CIDetectorTypeRectangle");
    ASSERT_TRUE(settle([] { return true; }));
    EXPECT_FALSE(detectorTestPluginLoaded()) << "a type without a search here loads nothing";
    CIDetector::prepareType(CIDetectorTypeFace);
    // A second request straight after the first must do no harm; the detector still has to work
    // afterwards.
    CIDetector::prepareType(CIDetectorTypeFace);
    ASSERT_TRUE(settle([] { return detectorTestPluginLoaded(); }));
    const auto detector = detectorTestFaceDetector();
    ASSERT_NE(detector, nullptr);
    const auto found = detector->featuresInImage(CIImage::initWithImage(detectorTestPhoto()));
    EXPECT_EQ(found.size(), 1u);
}

}  // namespace
