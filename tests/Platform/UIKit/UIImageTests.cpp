#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "Platform/Foundation/PlatformSandbox.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "PlatformTest.h"

namespace {

// 3 × 2 RGBA: a red row, then a half-transparent blue row.
const NSData kPNG = {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52,
                     0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x9d, 0x74, 0x66,
                     0x1a, 0x00, 0x00, 0x00, 0x13, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0,
                     0x1f, 0x86, 0x19, 0x80, 0xb8, 0x01, 0x86, 0x01, 0x8e, 0x13, 0x0a, 0x78, 0x02, 0xa2, 0x43, 0xdd,
                     0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

class ImageTest : public PlatformTest {
protected:
    void write(const std::filesystem::path& path, const NSData& bytes) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
};

TEST_F(ImageTest, HeadersGiveFormatAndSize) {
    NSData gif = {'G', 'I', 'F', '8', '9', 'a', 0x40, 0x01, 0x20, 0x00};
    // SOI, an APP0 segment of 4 bytes, then SOF0 with height 480 and width 640.
    NSData jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 0x00, 0x00, 0xFF,
                   0xC0, 0x00, 0x11, 0x08, 0x01, 0xE0, 0x02, 0x80};
    struct Case {
        const char* name;
        NSData bytes;
        UIImage::Format format;
        CGSize size;
    } cases[] = {
        {"png", kPNG, UIImage::Format::PNG, CGSizeMake(3, 2)},
        {"gif", gif, UIImage::Format::GIF, CGSizeMake(320, 32)},
        {"jpeg", jpeg, UIImage::Format::JPEG, CGSizeMake(640, 480)},
        {"truncated png", NSData(kPNG.begin(), kPNG.begin() + 20), UIImage::Format::None, CGSizeZero},
        {"text", NSData{'h', 'e', 'l', 'l', 'o'}, UIImage::Format::None, CGSizeZero},
    };
    for (const auto& c : cases) {
        auto header = PlatformReadImageHeader(c.bytes);
        EXPECT_EQ(header.has_value(), c.format != UIImage::Format::None) << c.name;
        if (!header) continue;
        EXPECT_EQ(header->format, c.format) << c.name;
        EXPECT_EQ(header->pixelSize, c.size) << c.name;
    }
}

TEST_F(ImageTest, DecodesPixelsOnRequest) {
    auto image = UIImage::imageWithData(kPNG, 1);
    ASSERT_TRUE(image);
    const auto& pixels = image->pixelData();
    ASSERT_EQ(pixels.size(), 3u * 2 * 4);
    EXPECT_EQ((std::vector<uint8_t>(pixels.begin(), pixels.begin() + 4)), (std::vector<uint8_t>{255, 0, 0, 255}));
    EXPECT_EQ((std::vector<uint8_t>(pixels.end() - 4, pixels.end())), (std::vector<uint8_t>{0, 0, 255, 128}));
    EXPECT_EQ(UIImage::imageWithData(NSData{1, 2, 3}), nullptr);
}

// A one-off rendering decodes without keeping the pixels; what the image holds
// already is answered as it is.
TEST_F(ImageTest, BitmapWithoutKeepingLeavesAnUndecodedImageUndecoded) {
    auto image = UIImage::imageWithData(kPNG, 1);
    ASSERT_TRUE(image);
    auto first = image->platformBitmapWithoutKeeping();
    auto second = image->platformBitmapWithoutKeeping();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second) << "decoded anew: nothing was kept";
    EXPECT_EQ(first->rgba(), second->rgba());
    EXPECT_EQ(first->rgba(), image->pixelData());
    // Once decoded (pixelData above), that bitmap is the answer.
    EXPECT_EQ(image->platformBitmapWithoutKeeping(), image->CGImage());

    auto bitmap = image->CGImage();
    auto held = UIImage::imageWithCGImage(bitmap);
    EXPECT_EQ(held->platformBitmapWithoutKeeping(), bitmap);
    auto blank = std::make_shared<UIImage>(CGSizeMake(4, 3), 1);
    ASSERT_TRUE(blank->platformBitmapWithoutKeeping());
    EXPECT_EQ(blank->platformBitmapWithoutKeeping()->rgba(), std::vector<uint8_t>(4 * 3 * 4));
}

TEST_F(ImageTest, ImageNamedPrefersTheScreenScaleAndCaches) {
    auto bundle = sandboxRoot() / "bundle";
    write(bundle / "icon@2x.png", kPNG);
    write(bundle / "plain.png", kPNG);
    write(bundle / "icons" / "star.png", kPNG);
    PlatformSandbox::setBundlePath(bundle);

    auto icon = UIImage::imageNamed("icon");
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->scale(), 2);
    EXPECT_EQ(icon->size(), CGSizeMake(1.5, 1));
    EXPECT_EQ(UIImage::imageNamed("icon"), icon);
    EXPECT_EQ(UIImage::imageNamed("plain.png")->scale(), 1);
    EXPECT_TRUE(UIImage::imageNamed("icons/star"));
    EXPECT_EQ(UIImage::imageNamed("missing"), nullptr);
    EXPECT_EQ(UIImage::imageNamed(""), nullptr);
}

TEST_F(ImageTest, AMemoryWarningLetsGoOfTheNamedImagesNobodyHolds) {
    auto bundle = sandboxRoot() / "bundle";
    write(bundle / "warned-kept.png", kPNG);
    write(bundle / "warned-dropped.png", kPNG);
    PlatformSandbox::setBundlePath(bundle);

    auto kept = UIImage::imageNamed("warned-kept");
    std::weak_ptr<UIImage> dropped = UIImage::imageNamed("warned-dropped");
    ASSERT_TRUE(kept);
    ASSERT_FALSE(dropped.expired());  // the cache holds it
    EXPECT_EQ(UIImage::imageNamed("warned-missing"), nullptr);

    UIApplication::sharedApplication()->simulateMemoryWarning();
    EXPECT_TRUE(dropped.expired());
    EXPECT_EQ(UIImage::imageNamed("warned-kept"), kept);  // still in use: still the answer
    auto again = UIImage::imageNamed("warned-dropped");   // read from its file again
    ASSERT_TRUE(again);
    EXPECT_EQ(again->size(), CGSizeMake(3, 2));
    EXPECT_EQ(UIImage::imageNamed("warned-missing"), nullptr);
}

TEST_F(ImageTest, VariantsAreNewImagesSharingTheBytes) {
    auto image = UIImage::imageWithData(kPNG, 1);
    auto resizable = image->resizableImageWithCapInsets(UIEdgeInsetsMake(1, 1, 0, 1));
    auto templated = image->imageWithRenderingMode(UIImageRenderingModeAlwaysTemplate);
    EXPECT_NE(resizable, image);
    EXPECT_EQ(resizable->capInsets(), UIEdgeInsetsMake(1, 1, 0, 1));
    EXPECT_EQ(templated->renderingMode(), UIImageRenderingModeAlwaysTemplate);
    EXPECT_EQ(image->renderingMode(), UIImageRenderingModeAutomatic);
    EXPECT_EQ(&templated->data(), &image->data());
}

TEST_F(ImageTest, ImageViewIntrinsicSizeIsTheImageSize) {
    auto view = std::make_shared<UIImageView>();
    EXPECT_EQ(view->intrinsicContentSize(), CGSizeMake(UIViewNoIntrinsicMetric, UIViewNoIntrinsicMetric));
    view->setImage(std::make_shared<UIImage>(CGSizeMake(40, 20), 2));
    EXPECT_EQ(view->intrinsicContentSize(), CGSizeMake(20, 10));
    view->startAnimating();
    EXPECT_FALSE(view->isAnimating());  // no animation images
}

}  // namespace
