// Images: JPEG encoding of a 12-megapixel photo through the platform
// (UIImageJPEGRepresentation's codec) against libjpeg-turbo called directly
// on the same pixels, also with the photo marked as having alpha (every
// alpha 255, as images taken from transparent contexts often are); PNG
// encoding of a screen-sized picture, with alpha and opaque, against libpng
// called directly; and a memory hit of the image cache. Rendering view
// trees into pictures is timed in bench_platform_drawing, beside cairo. Goals: each encoder within 1.2× of its library,
// read from the *Versus* cases, which time both in each iteration.
#include <benchmark/benchmark.h>
#include <jpeglib.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>

#include "BenchSandbox.h"
#include "BenchSmoke.h"
#include "Platform/ImageIO/PlatformImageCodec.h"
#include "Platform/UIKit/UIImage.h"
#include "Support/ImageCache/ZUNImageCache.h"

namespace {

// 4000 × 3000 opaque pixels with smooth gradients and some texture, like a photo.
const CGImageRef& photo12MP() {
    static const CGImageRef image = [] {
        const std::size_t w = 4000, h = 3000;
        std::vector<std::uint8_t> rgba(w * h * 4);
        std::mt19937 random(7);
        for (std::size_t y = 0; y < h; ++y)
            for (std::size_t x = 0; x < w; ++x) {
                std::uint8_t* p = &rgba[(y * w + x) * 4];
                int noise = int(random() % 9) - 4;
                p[0] = std::uint8_t(std::clamp<int>(int(x * 255 / w) + noise, 0, 255));
                p[1] = std::uint8_t(std::clamp<int>(int(y * 255 / h) + noise, 0, 255));
                p[2] = std::uint8_t(std::clamp<int>(int((x + y) % 256) / 2 + 64 + noise, 0, 255));
                p[3] = 255;
            }
        return CGImage::create(w, h, std::move(rgba), false);
    }();
    return image;
}

// The same pixels, marked as having alpha.
const CGImageRef& photo12MPMarkedAlpha() {
    static const CGImageRef image =
        CGImage::create(photo12MP()->width(), photo12MP()->height(), photo12MP()->sharedRGBA(), true);
    return image;
}

void jpegEncodeThroughPlatform(benchmark::State& state, const CGImageRef& image) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto jpeg = PlatformImageCodec::encodeJPEG(image.get(), 0.8);
        bytes = jpeg ? jpeg->size() : 0;
        benchmark::DoNotOptimize(jpeg);
    }
    state.counters["bytes"] = double(bytes);
    if (bytes == 0) state.SkipWithError("no JPEG file was written");
}

void BM_JPEGEncode12MP_Platform(benchmark::State& state) {
    jpegEncodeThroughPlatform(state, photo12MP());
}
BENCHMARK(BM_JPEGEncode12MP_Platform)->Unit(benchmark::kMillisecond);

void BM_JPEGEncode12MP_PlatformMarkedAlpha(benchmark::State& state) {
    jpegEncodeThroughPlatform(state, photo12MPMarkedAlpha());
}
BENCHMARK(BM_JPEGEncode12MP_PlatformMarkedAlpha)->Unit(benchmark::kMillisecond);

// libjpeg-turbo's own API, the same pixels, quality and defaults; answers
// the size of the file.
std::size_t jpegEncodeLibjpegOnce(const CGImageRef& image) {
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = JDIMENSION(image->width());
    info.image_height = JDIMENSION(image->height());
    info.input_components = 4;
    info.in_color_space = JCS_EXT_RGBX;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 80, TRUE);
    jpeg_start_compress(&info, TRUE);
    const std::uint8_t* pixels = image->rgba().data();
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(pixels + std::size_t(info.next_scanline) * image->width() * 4);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    benchmark::DoNotOptimize(out);
    std::free(out);
    return size;
}

void BM_JPEGEncode12MP_LibjpegDirect(benchmark::State& state) {
    const auto& image = photo12MP();
    for (auto _ : state) jpegEncodeLibjpegOnce(image);
}
BENCHMARK(BM_JPEGEncode12MP_LibjpegDirect)->Unit(benchmark::kMillisecond);

// A 750 × 1334 picture of a screen: flat panels, gradients, some noisy
// photo areas; with alpha (a translucent band) or opaque.
CGImageRef screenPicture(bool alpha) {
    const std::size_t w = 750, h = 1334;
    std::vector<std::uint8_t> rgba(w * h * 4);
    std::mt19937 random(11);
    for (std::size_t y = 0; y < h; ++y)
        for (std::size_t x = 0; x < w; ++x) {
            std::uint8_t* p = &rgba[(y * w + x) * 4];
            const bool photoArea = (y / 120) % 3 == 1 && x > 30 && x < 720;
            int noise = photoArea ? int(random() % 17) - 8 : 0;
            p[0] = std::uint8_t(std::clamp<int>(photoArea ? int(x * 255 / w) + noise : 246, 0, 255));
            p[1] = std::uint8_t(std::clamp<int>(photoArea ? int(y * 255 / h) + noise : 246, 0, 255));
            p[2] = std::uint8_t(std::clamp<int>(photoArea ? int((x + y) % 256) + noise : 250, 0, 255));
            p[3] = alpha && y > 1200 ? std::uint8_t(128 + y % 100) : 255;
        }
    return CGImage::create(w, h, std::move(rgba), alpha);
}

void pngEncodeThroughPlatform(benchmark::State& state, bool alpha) {
    const auto image = screenPicture(alpha);
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto png = PlatformImageCodec::encodePNG(image.get());
        bytes = png ? png->size() : 0;
        benchmark::DoNotOptimize(png);
    }
    state.counters["bytes"] = double(bytes);
    if (bytes == 0) state.SkipWithError("no PNG file was written");
}

// libpng's own writer, default settings, into a growing buffer; opaque
// pixels go in as RGBX rows with the filler stripped. Answers the size of the
// file.
std::size_t pngEncodeLibpngOnce(const CGImageRef& image, bool alpha) {
    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) std::abort();
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t size) {
            auto* o = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(p));
            o->insert(o->end(), data, data + size);
        },
        nullptr);
    png_set_IHDR(png, info, png_uint_32(image->width()), png_uint_32(image->height()), 8,
                 alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    if (!alpha) png_set_filler(png, 0, PNG_FILLER_AFTER);
    const std::uint8_t* pixels = image->rgba().data();
    for (std::size_t y = 0; y < image->height(); ++y)
        png_write_row(png, const_cast<png_bytep>(pixels + y * image->width() * 4));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    benchmark::DoNotOptimize(out.data());
    return out.size();
}

void pngEncodeLibpngDirect(benchmark::State& state, bool alpha) {
    const auto image = screenPicture(alpha);
    std::size_t bytes = 0;
    for (auto _ : state) bytes = pngEncodeLibpngOnce(image, alpha);
    state.counters["bytes"] = double(bytes);
}

void BM_PNGEncodeScreen_Platform(benchmark::State& state) {
    pngEncodeThroughPlatform(state, true);
}
BENCHMARK(BM_PNGEncodeScreen_Platform)->Unit(benchmark::kMillisecond);

void BM_PNGEncodeScreen_LibpngDirect(benchmark::State& state) {
    pngEncodeLibpngDirect(state, true);
}
BENCHMARK(BM_PNGEncodeScreen_LibpngDirect)->Unit(benchmark::kMillisecond);

void BM_PNGEncodeOpaqueScreen_Platform(benchmark::State& state) {
    pngEncodeThroughPlatform(state, false);
}
BENCHMARK(BM_PNGEncodeOpaqueScreen_Platform)->Unit(benchmark::kMillisecond);

void BM_PNGEncodeOpaqueScreen_LibpngDirect(benchmark::State& state) {
    pngEncodeLibpngDirect(state, false);
}
BENCHMARK(BM_PNGEncodeOpaqueScreen_LibpngDirect)->Unit(benchmark::kMillisecond);

// The calling thread's CPU time: the pairs below compare work done on one
// thread, and on a loaded machine the thread's own clock does not count the
// time others held its core.
double threadCPUSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The goals' pairs in one run: each iteration encodes through the platform
// and through the library, in alternating order, so both meet the same load;
// "ratio" is the platform's CPU time over the library's (both on this thread).
template <typename Platform, typename Library>
void compareWithLibrary(benchmark::State& state, Platform platform, Library library) {
    double platformSeconds = 0, librarySeconds = 0;
    bool platformFirst = true;
    for (auto _ : state) {
        for (int turn = 0; turn < 2; ++turn) {
            const bool ours = (turn == 0) == platformFirst;
            const double start = threadCPUSeconds();
            if (ours) {
                platform();
            } else {
                library();
            }
            const double seconds = threadCPUSeconds() - start;
            (ours ? platformSeconds : librarySeconds) += seconds;
        }
        platformFirst = !platformFirst;
    }
    state.counters["platform_ms"] = platformSeconds * 1e3 / double(state.iterations());
    state.counters["library_ms"] = librarySeconds * 1e3 / double(state.iterations());
    state.counters["ratio"] = platformSeconds / librarySeconds;
}

void BM_JPEGEncode12MPMarkedAlphaVersusLibjpeg(benchmark::State& state) {
    compareWithLibrary(
        state, [] { benchmark::DoNotOptimize(PlatformImageCodec::encodeJPEG(photo12MPMarkedAlpha().get(), 0.8)); },
        [] { jpegEncodeLibjpegOnce(photo12MP()); });
}
BENCHMARK(BM_JPEGEncode12MPMarkedAlphaVersusLibjpeg)->Unit(benchmark::kMillisecond)->MinTime(benchMinTime(3));

void BM_PNGEncodeScreenVersusLibpng(benchmark::State& state) {
    const auto image = screenPicture(true);
    compareWithLibrary(
        state, [&] { benchmark::DoNotOptimize(PlatformImageCodec::encodePNG(image.get())); },
        [&] { pngEncodeLibpngOnce(image, true); });
}
BENCHMARK(BM_PNGEncodeScreenVersusLibpng)->Unit(benchmark::kMillisecond)->MinTime(benchMinTime(3));

void BM_PNGEncodeOpaqueScreenVersusLibpng(benchmark::State& state) {
    const auto image = screenPicture(false);
    compareWithLibrary(
        state, [&] { benchmark::DoNotOptimize(PlatformImageCodec::encodePNG(image.get())); },
        [&] { pngEncodeLibpngOnce(image, false); });
}
BENCHMARK(BM_PNGEncodeOpaqueScreenVersusLibpng)->Unit(benchmark::kMillisecond)->MinTime(benchMinTime(3));

void BM_ImageCacheMemoryHit(benchmark::State& state) {
    benchSandbox();
    static auto cache = ZUNImageCache::initWithNamespace("bench");
    static std::vector<std::string> keys;
    if (keys.empty()) {
        auto picture = UIImage::imageWithRGBAData(32, 32, std::vector<std::uint8_t>(32 * 32 * 4, 90));
        for (int i = 0; i < 1000; ++i) {
            keys.push_back("https://img.example.com/pictures/" + std::to_string(i) + ".jpg?fop=imageView/0/w/200");
            cache->storeImage(picture, false, std::nullopt, keys.back(), false);
        }
    }
    std::size_t i = 0;
    for (auto _ : state) {
        auto image = cache->imageFromMemoryCacheForKey(keys[i++ % keys.size()]);
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(BM_ImageCacheMemoryHit);

}  // namespace
