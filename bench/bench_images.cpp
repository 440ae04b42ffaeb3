// Images: JPEG encoding of a 12-megapixel photo through the platform
// (UIImageJPEGRepresentation's codec) against libjpeg-turbo called directly
// on the same pixels; rendering a 100-view tree into an image context; and
// a memory hit of the image cache.
#include <benchmark/benchmark.h>
#include <jpeglib.h>

#include <cstdio>
#include <cstdlib>
#include <random>

#include "BenchSandbox.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/ImageIO/PlatformImageCodec.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIGraphics.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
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

void BM_JPEGEncode12MP_Platform(benchmark::State& state) {
    const auto& image = photo12MP();
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto jpeg = PlatformImageCodec::encodeJPEG(image.get(), 0.8);
        bytes = jpeg->size();
        benchmark::DoNotOptimize(jpeg);
    }
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_JPEGEncode12MP_Platform)->Unit(benchmark::kMillisecond);

// libjpeg-turbo's own API, the same pixels, quality and defaults.
void BM_JPEGEncode12MP_LibjpegDirect(benchmark::State& state) {
    const auto& image = photo12MP();
    for (auto _ : state) {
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
    }
}
BENCHMARK(BM_JPEGEncode12MP_LibjpegDirect)->Unit(benchmark::kMillisecond);

// A screen-sized tree of 100 views: coloured cards with borders and rounded
// corners, every tenth an image view, at scale 2.
void BM_RenderInContext100Views(benchmark::State& state) {
    benchSandbox();
    auto root = std::make_shared<UIView>(CGRectMake(0, 0, 375, 667));
    root->setBackgroundColor(UIColor::whiteColor());
    std::vector<std::uint8_t> rgba(64 * 64 * 4, 180);
    auto picture = UIImage::imageWithRGBAData(64, 64, rgba, 2);
    for (int i = 0; i < 100; ++i) {
        CGRect frame = CGRectMake(CGFloat((i % 5) * 75), CGFloat((i / 5) * 33), 70, 30);
        std::shared_ptr<UIView> view;
        if (i % 10 == 0) {
            auto imageView = std::make_shared<UIImageView>(frame);
            imageView->setImage(picture);
            view = imageView;
        } else {
            view = std::make_shared<UIView>(frame);
            view->setBackgroundColor(UIColor::colorWithRed(CGFloat(i % 7) / 7, 0.5, CGFloat(i % 3) / 3, 1));
            view->layer()->setBorderWidth(1);
            view->layer()->setCornerRadius(i % 2 ? 6 : 0);
        }
        root->addSubview(view);
    }
    for (auto _ : state) {
        UIGraphicsBeginImageContextWithOptions(root->bounds().size, true, 2);
        root->layer()->renderInContext(UIGraphicsGetCurrentContext());
        auto image = UIGraphicsGetImageFromCurrentImageContext();
        UIGraphicsEndImageContext();
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(BM_RenderInContext100Views)->Unit(benchmark::kMillisecond);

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
