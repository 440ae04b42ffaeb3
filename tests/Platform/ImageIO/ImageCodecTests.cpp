/*
 * Pictures computed in memory go through PlatformImageCodec's JPEG and PNG encoders and back
 * through its decoder, and sizes, alpha, pixels and Exif orientation are compared with the input.
 * JPEG loses detail, so its tests allow tolerances or compare two encoded files, while PNG has to
 * return identical bytes. The GIF tests take their files from makeTestGIF, where palette index 1
 * is red, 2 green and 3 blue, and read composed frames and delays through CGImageSource. Oversized
 * headers and data of no known format have to give an empty result, but a GIF cut after a complete
 * frame still opens.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "Platform/ImageIO/CGImageSource.h"
#include "Platform/ImageIO/PlatformImageCodec.h"
#include "PlatformTest.h"
#include "TestGIF.h"

namespace {

// A smooth but busy picture (so quality matters): gradients with a pattern.
CGImageRef makePhoto(std::size_t width, std::size_t height) {
    std::vector<std::uint8_t> rgba(width * height * 4);
    for (std::size_t y = 0; y < height; ++y)
        for (std::size_t x = 0; x < width; ++x) {
            std::uint8_t* p = &rgba[(y * width + x) * 4];
            // Integer division by the size starts the gradient at 0 and stops it short of 255: at
            // width 64 the last column is 63 * 255 / 64 = 251.
            p[0] = static_cast<std::uint8_t>(x * 255 / width);
            p[1] = static_cast<std::uint8_t>(y * 255 / height);
            // Blocks 3 pixels wide and 5 tall give hard edges that a lossy coder must spend bytes
            // on. The cast keeps the low eight bits, so a block value of 7 gives 259 and is stored
            // as 3.
            p[2] = static_cast<std::uint8_t>(((x / 3) ^ (y / 5)) * 37);
            p[3] = 255;
        }
    return CGImage::create(width, height, std::move(rgba), false);
}

// Averages over all four channels. Two opaque pictures add nothing for alpha, so an error of 4 in
// each colour channel counts as 3. The loop runs over the bytes of a, so b must hold at least as
// many, and an empty a would divide zero by zero.
double meanAbsoluteError(const CGImage& a, const CGImage& b) {
    double sum = 0;
    for (std::size_t i = 0; i < a.rgba().size(); ++i) sum += std::abs(int(a.rgba()[i]) - int(b.rgba()[i]));
    return sum / double(a.rgba().size());
}

using ImageCodec = PlatformTest;

TEST_F(ImageCodec, JPEGRoundTripKeepsSizeAndBytesFallWithQuality) {
    // The sizes include a single pixel and sides that are not multiples of JPEG's 8-pixel blocks,
    // so padded edge blocks have to be cropped again on decoding.
    struct Case {
        std::size_t width, height;
    } sizes[] = {{1, 1}, {17, 9}, {64, 64}, {300, 200}, {1023, 7}};
    // Must stay in falling order, because each result is compared with that of the quality before
    // it.
    const double qualities[] = {1.0, 0.9, 0.75, 0.5, 0.1, 0.0};
    for (const auto& size : sizes) {
        auto photo = makePhoto(size.width, size.height);
        // These starting values let the first quality pass both comparisons: no file reaches
        // SIZE_MAX bytes, and no error is below -1.5.
        std::size_t previousBytes = SIZE_MAX;
        double previousError = -1;
        for (double quality : qualities) {
            SCOPED_TRACE(testing::Message() << size.width << "x" << size.height << " q" << quality);
            auto jpeg = PlatformImageCodec::encodeJPEG(photo.get(), quality);
            ASSERT_TRUE(jpeg);
            EXPECT_EQ(PlatformImageCodec::formatOfData(*jpeg), PlatformImageCodec::Format::JPEG);
            auto decoded = PlatformImageCodec::decode(*jpeg);
            ASSERT_TRUE(decoded);
            EXPECT_EQ(decoded->width(), size.width);
            EXPECT_EQ(decoded->height(), size.height);
            EXPECT_FALSE(decoded->hasAlpha());
            // In tiny files the fixed headers and tables outweigh the picture data, so size and
            // error need not follow quality. 1023 × 7 is 7161 pixels and still counts as large
            // enough.
            if (size.width * size.height >= 64 * 64) {
                EXPECT_LT(jpeg->size(), previousBytes);
                double error = meanAbsoluteError(*photo, *decoded);
                // The error should grow as quality falls; the 0.5 allows for neighbouring
                // qualities whose rounding happens to favour the lower one.
                EXPECT_GE(error, previousError - 0.5);
                previousError = error;
            }
            if (quality >= 0.9) {
                EXPECT_LT(meanAbsoluteError(*photo, *decoded), 8);
            }
            previousBytes = jpeg->size();
        }
    }
}

TEST_F(ImageCodec, JPEGDropsAlphaOverBlack) {
    auto image = CGImage::create(8, 8, std::vector<std::uint8_t>(8 * 8 * 4, 0), true);
    std::vector<std::uint8_t> half(8 * 8 * 4);
    // Green and blue stay 0. Over black the red becomes 255 * 128 / 255 = 128, and the check below
    // allows 4 either way for JPEG's loss.
    for (std::size_t i = 0; i < half.size(); i += 4) half[i] = 255, half[i + 3] = 128;  // red at 50 %
    auto decoded = PlatformImageCodec::decode(*PlatformImageCodec::encodeJPEG(CGImage::create(8, 8, half).get(), 1));
    ASSERT_TRUE(decoded);
    EXPECT_NEAR(decoded->rgba()[0], 128, 4);
    EXPECT_NEAR(decoded->rgba()[3], 255, 0);
    EXPECT_FALSE(PlatformImageCodec::encodeJPEG(nullptr, 1));
}

// An image marked as having alpha is composited over black; where every alpha
// is 255 that is the opaque image's file, byte for byte.
TEST_F(ImageCodec, JPEGOfAlphaImagesIsTheOpaqueFileOfTheCompositedPixels) {
    auto photo = makePhoto(40, 24);
    // The lambdas capture nothing, so they convert to plain function pointers. In the last case x
    // * 24 + y runs through 0 to 959, so modulo 256 each possible alpha occurs at least once.
    struct Case {
        const char* name;
        std::uint8_t (*alpha)(std::size_t x, std::size_t y);
    } cases[] = {
        {"every alpha 255", [](std::size_t, std::size_t) { return std::uint8_t(255); }},
        {"one pixel transparent",
         [](std::size_t x, std::size_t y) { return std::uint8_t(x == 39 && y == 5 ? 0 : 255); }},
        {"one row at half", [](std::size_t, std::size_t y) { return std::uint8_t(y == 7 ? 128 : 255); }},
        {"every alpha", [](std::size_t x, std::size_t y) { return std::uint8_t((x * 24 + y) % 256); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both start as the photo: marked keeps the colours and takes the new alpha, composited
        // takes the darkened colours and keeps alpha 255.
        std::vector<std::uint8_t> marked = photo->rgba(), composited = photo->rgba();
        for (std::size_t y = 0; y < 24; ++y)
            for (std::size_t x = 0; x < 40; ++x) {
                const std::size_t i = (y * 40 + x) * 4;
                const unsigned a = c.alpha(x, y);
                marked[i + 3] = std::uint8_t(a);
                // Adding 127 before dividing rounds to the nearest value: 200 at alpha 128 is
                // 25727 / 255 = 100. Alpha 255 returns the colour unchanged and alpha 0 gives 0.
                // The files are compared byte for byte, so the encoder's rounding has to agree
                // with this one.
                for (std::size_t k = 0; k < 3; ++k) composited[i + k] = std::uint8_t((marked[i + k] * a + 127) / 255);
            }
        auto jpeg = PlatformImageCodec::encodeJPEG(CGImage::create(40, 24, marked, true).get(), 0.9);
        auto expected = PlatformImageCodec::encodeJPEG(CGImage::create(40, 24, composited, false).get(), 0.9);
        ASSERT_TRUE(jpeg && expected);
        // Comparing inside EXPECT_TRUE keeps a failure from printing both files byte by byte.
        EXPECT_TRUE(*jpeg == *expected);
    }
}

TEST_F(ImageCodec, PNGRoundTripIsExact) {
    std::vector<std::uint8_t> rgba;
    // Alpha runs from 0 to 224 in steps of 16. The first pixel has alpha 0 but colour (0, 3, 255),
    // which would be lost if the codec multiplied colour by alpha on the way.
    for (int i = 0; i < 5 * 3; ++i)
        rgba.insert(rgba.end(), {std::uint8_t(i * 17), 3, std::uint8_t(255 - i), std::uint8_t(i * 16)});
    auto image = CGImage::create(5, 3, rgba, true);
    auto png = PlatformImageCodec::encodePNG(image.get());
    ASSERT_TRUE(png);
    auto decoded = PlatformImageCodec::decode(*png);
    ASSERT_TRUE(decoded);
    EXPECT_TRUE(decoded->hasAlpha());
    EXPECT_EQ(decoded->rgba(), rgba);
    // makePhoto gives the same pixels for the same size, so a second call serves as the expected
    // value.
    auto opaque = PlatformImageCodec::decode(*PlatformImageCodec::encodePNG(makePhoto(4, 4).get()));
    ASSERT_TRUE(opaque);
    EXPECT_FALSE(opaque->hasAlpha());
    EXPECT_EQ(opaque->rgba(), makePhoto(4, 4)->rgba());
    // Noise does not compress: the file is larger than the pixels.
    std::vector<std::uint8_t> noise(301 * 97 * 4);
    std::uint32_t state = 12345;
    // A fixed seed makes the same noise on each run. The unsigned state wraps at 32 bits, and the
    // shift with the cast keeps bits 23 to 30, since the low bits of such a generator repeat after
    // short cycles.
    for (auto& byte : noise) byte = std::uint8_t((state = state * 1103515245u + 12345u) >> 23);
    for (bool alpha : {true, false}) {
        SCOPED_TRACE(alpha ? "noise with alpha" : "opaque noise");
        auto pixels = noise;
        // The opaque file is expected to come back with alpha 255, so the noise in that channel
        // has to go before the comparison.
        if (!alpha)
            for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
        auto file = PlatformImageCodec::encodePNG(CGImage::create(301, 97, pixels, alpha).get());
        ASSERT_TRUE(file);
        // 301 × 97 pixels are 116788 bytes with alpha and 87591 without, so the encoder's output
        // has to be able to outgrow its input.
        EXPECT_GT(file->size(), 301u * 97u * (alpha ? 4u : 3u));
        auto back = PlatformImageCodec::decode(*file);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->rgba(), pixels);
    }
}

TEST_F(ImageCodec, EXIFOrientationIsWrittenAndRead) {
    auto photo = makePhoto(6, 4);
    for (int orientation = 1; orientation <= 8; ++orientation) {
        auto jpeg = PlatformImageCodec::encodeJPEG(photo.get(), 0.8, orientation);
        ASSERT_TRUE(jpeg);
        // 1 is also the answer when no orientation is found, so it is the values 2 to 8 that prove
        // the tag is really stored.
        EXPECT_EQ(PlatformImageCodec::jpegOrientation(*jpeg), orientation);
    }
    // Out of range, other formats, and an Exif block cut short.
    EXPECT_EQ(PlatformImageCodec::jpegOrientation(*PlatformImageCodec::encodeJPEG(photo.get(), 0.8, 9)), 1);
    EXPECT_EQ(PlatformImageCodec::jpegOrientation(*PlatformImageCodec::encodePNG(photo.get())), 1);
    auto cut = *PlatformImageCodec::encodeJPEG(photo.get(), 0.8, 6);
    cut.resize(30);
    EXPECT_EQ(PlatformImageCodec::jpegOrientation(cut), 1);
}

TEST_F(ImageCodec, DecodersRefuseImagesAboveTheCap) {
    // Headers claiming 10000 × 10000 pixels (more than 64 M) are refused before any pixel is allocated.
    NSData png = {0x89, 'P',  'N',  'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0,
                  0,    0x27, 0x10, 0,   0,    0x27, 0x10, 8,    6, 0, 0, 0,  0,   0,   0,   0};
    EXPECT_FALSE(PlatformImageCodec::decode(png));
    auto jpeg = *PlatformImageCodec::encodeJPEG(makePhoto(8, 8).get(), 0.5);
    // Patch the frame header's height and width to 10000.
    for (std::size_t i = 2; i + 9 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
            jpeg[i + 5] = 0x27, jpeg[i + 6] = 0x10, jpeg[i + 7] = 0x27, jpeg[i + 8] = 0x10;
            break;
        }
    }
    EXPECT_FALSE(PlatformImageCodec::decode(jpeg));
    // The one frame is a single pixel, so here it is the screen size that exceeds the cap. The two
    // inputs after it stop inside their headers.
    EXPECT_FALSE(PlatformImageCodec::decode(makeTestGIF(10000, 10000, {{0, 0, 1, 1, {1}}})));
    EXPECT_FALSE(PlatformImageCodec::decode(NSData{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0}));
    EXPECT_FALSE(PlatformImageCodec::decode(NSData{0xFF, 0xD8, 0xFF, 0xE0}));
}

TEST_F(ImageCodec, GIFFramesDelaysAndComposition) {
    // 4 × 2 screen. Frame 0: all red, 0.05 s. Frame 1: a green pixel at (1, 1) over it
    // (transparent elsewhere), delay 0 (played as 0.1 s), disposed to background. Frame 2:
    // blue at (3, 0), 1.5 s.
    std::vector<TestGIFFrame> frames = {
        {0, 0, 4, 2, std::vector<std::uint8_t>(8, 1), 5, 1, -1},
        {1, 1, 1, 1, {2}, 0, 2, -1},
        {3, 0, 1, 1, {3}, 150, 1, -1},
    };
    auto source = CGImageSource::createWithData(makeTestGIF(4, 2, frames, 3));
    ASSERT_TRUE(source);
    EXPECT_EQ(source->type(), "com.compuserve.gif");
    ASSERT_EQ(source->count(), 3u);
    EXPECT_EQ(source->loopCount(), 3);
    // Pixel (1, 1) tells the frames apart: red from frame 0, green from frame 1, then transparent,
    // because disposal to background clears frame 1's rectangle and does not bring the red back.
    // The rest of the screen stays red.
    struct Case {
        std::size_t index;
        double delay, unclamped;
        std::vector<std::uint8_t> pixel00, pixel11, pixel30;
    } cases[] = {
        {0, 0.05, 0.05, {255, 0, 0, 255}, {255, 0, 0, 255}, {255, 0, 0, 255}},
        {1, 0.1, 0.0, {255, 0, 0, 255}, {0, 255, 0, 255}, {255, 0, 0, 255}},
        {2, 1.5, 1.5, {255, 0, 0, 255}, {0, 0, 0, 0}, {0, 0, 255, 255}},
    };
    auto pixel = [](const CGImage& image, std::size_t x, std::size_t y) {
        auto at = image.rgba().begin() + long((y * image.width() + x) * 4);
        return std::vector<std::uint8_t>(at, at + 4);
    };
    // Out of order on purpose: composition restarts when going back.
    for (std::size_t order : {2, 0, 1, 2}) {
        const auto& c = cases[order];
        SCOPED_TRACE(c.index);
        EXPECT_DOUBLE_EQ(source->delayTimeAtIndex(c.index), c.delay);
        EXPECT_DOUBLE_EQ(source->unclampedDelayTimeAtIndex(c.index), c.unclamped);
        auto image = source->createImageAtIndex(c.index);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width(), 4u);
        EXPECT_EQ(pixel(*image, 0, 0), c.pixel00);
        EXPECT_EQ(pixel(*image, 1, 1), c.pixel11);
        EXPECT_EQ(pixel(*image, 3, 0), c.pixel30);
    }
    EXPECT_FALSE(source->createImageAtIndex(3));
    auto properties = source->propertiesAtIndex(1);
    // The width is that of the screen, not of frame 1, which is one pixel wide.
    EXPECT_EQ(properties["PixelWidth"], 4);
    EXPECT_DOUBLE_EQ(properties["{GIF}"]["DelayTime"].get<double>(), 0.1);
    EXPECT_TRUE(source->propertiesAtIndex(3).is_null());
}

TEST_F(ImageCodec, GIFTransparencyAndFramesOutsideTheScreen) {
    std::vector<TestGIFFrame> frames = {
        {0, 0, 2, 2, {1, 0, 0, 1}, 10, 1, 0},                      // index 0 transparent
        {1, 1, 3, 3, std::vector<std::uint8_t>(9, 3), 10, 1, -1},  // reaches past the 2 × 2 screen
    };
    auto source = CGImageSource::createWithData(makeTestGIF(2, 2, frames));
    ASSERT_TRUE(source);
    // The indices 1, 0, 0, 1 put transparent pixels at (1, 0) and (0, 1). Bytes 3 and 7 are the
    // alphas of the first two pixels.
    auto first = source->createImageAtIndex(0);
    EXPECT_EQ(first->rgba()[3], 255);  // (0, 0) red
    EXPECT_EQ(first->rgba()[7], 0);    // (1, 0) transparent
    auto second = source->createImageAtIndex(1);
    // The second frame covers x and y from 1 to 3, so just its top-left pixel lands on the screen,
    // at (1, 1), which is the last four bytes.
    EXPECT_EQ(std::vector<std::uint8_t>(second->rgba().end() - 4, second->rgba().end()),
              (std::vector<std::uint8_t>{0, 0, 255, 255}));
}

TEST_F(ImageCodec, TruncatedGIFKeepsTheFramesThatArrived) {
    std::vector<TestGIFFrame> frames = {{0, 0, 2, 2, {1, 1, 1, 1}, 10, 1, -1}, {0, 0, 2, 2, {2, 2, 2, 2}, 10, 1, -1}};
    auto gif = makeTestGIF(2, 2, frames);
    auto whole = CGImageSource::createWithData(gif);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->count(), 2u);
    // The cut falls behind the first frame. Whether the damaged second frame still counts is left
    // open, hence the lower bound of one.
    gif.resize(gif.size() - 12);
    auto cut = CGImageSource::createWithData(gif);
    ASSERT_TRUE(cut);
    EXPECT_GE(cut->count(), 1u);
    EXPECT_TRUE(cut->createImageAtIndex(0));
    // Header and screen descriptor take 13 bytes and the palette 12, so 20 bytes end inside the
    // palette, before any frame.
    gif.resize(20);
    EXPECT_FALSE(CGImageSource::createWithData(gif));
}

TEST_F(ImageCodec, StillImagesAreSourcesOfOneImage) {
    auto png = *PlatformImageCodec::encodePNG(makePhoto(3, 2).get());
    auto source = CGImageSource::createWithData(png);
    ASSERT_TRUE(source);
    EXPECT_EQ(source->type(), "public.png");
    EXPECT_EQ(source->count(), 1u);
    EXPECT_EQ(source->createImageAtIndex(0)->width(), 3u);
    EXPECT_DOUBLE_EQ(source->delayTimeAtIndex(0), 0);
    EXPECT_FALSE(CGImageSource::createWithData(NSData{'n', 'o', 'p', 'e'}));
}

}  // namespace
