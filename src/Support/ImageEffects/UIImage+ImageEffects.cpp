/*
 * Blurs an image, changes its saturation, lays a tint over it and can limit the effect by a mask.
 * The work is done on premultiplied float pixels: box passes along the rows, a transpose, the same
 * passes for the columns and a transpose back, with two buffers taking turns as source and target.
 * The last loop returns to straight 8-bit RGBA and mixes in the original where the mask asks for
 * it.
 */
#include "Support/ImageEffects/UIImage+ImageEffects.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Platform/CoreText/UIColor.h"
#include "Platform/UIKit/UIImage.h"

namespace {

// One horizontal box pass over premultiplied float pixels (4 per pixel), from
// src into dst, window 2 r + 1 clamped at the edges.
void imageEffectsBoxRows(const std::vector<float>& src, std::vector<float>& dst, size_t width, size_t height,
                         size_t r) {
    const float scale = 1.0f / static_cast<float>(2 * r + 1);
    for (size_t y = 0; y < height; ++y) {
        const float* row = &src[y * width * 4];
        float* out = &dst[y * width * 4];
        for (int c = 0; c < 4; ++c) {
            float sum = 0;
            // The window around x = 0: positions left of the row repeat its first pixel, so with r
            // = 2 in a row of three or more, pixel 0 counts three times.
            for (long k = -static_cast<long>(r); k <= static_cast<long>(r); ++k) {
                const size_t x = static_cast<size_t>(std::clamp<long>(k, 0, static_cast<long>(width) - 1));
                sum += row[x * 4 + c];
            }
            for (size_t x = 0; x < width; ++x) {
                out[x * 4 + c] = sum * scale;
                // Slides the window by one, so the cost per pixel does not grow with r. Both ends
                // are clamped like the first sum, or the total would drift. With r = 1 in a row of
                // 3, the step from x = 0 to 1 takes off pixel 0 and adds pixel 2.
                const size_t leaving =
                    static_cast<size_t>(std::max<long>(static_cast<long>(x) - static_cast<long>(r), 0));
                const size_t entering = std::min(x + r + 1, width - 1);
                sum += row[entering * 4 + c] - row[leaving * 4 + c];
            }
        }
    }
}

// Pixel (x, y) goes to column y of row x, so dst has rows of height pixels. The two buffers must
// be different.
void imageEffectsTranspose(const std::vector<float>& src, std::vector<float>& dst, size_t width, size_t height) {
    for (size_t y = 0; y < height; ++y) {
        for (size_t x = 0; x < width; ++x) {
            for (int c = 0; c < 4; ++c) dst[(x * height + y) * 4 + c] = src[(y * width + x) * 4 + c];
        }
    }
}

}  // namespace

std::shared_ptr<UIImage> applyBlurWithRadius(const UIImage& image, CGFloat blurRadius,
                                             const std::shared_ptr<UIColor>& tintColor, CGFloat saturationDeltaFactor,
                                             const std::shared_ptr<UIImage>& maskImage) {
    const auto& pixels = image.pixelData();
    const CGSize pixelSize = image.pixelSize();
    const size_t width = static_cast<size_t>(pixelSize.width);
    const size_t height = static_cast<size_t>(pixelSize.height);
    if (pixels.empty() || width == 0 || height == 0 || pixels.size() < width * height * 4) return nullptr;

    std::vector<float> a(width * height * 4), b(width * height * 4);
    for (size_t i = 0; i < width * height; ++i) {
        const float alpha = pixels[i * 4 + 3] / 255.0f;
        // Premultiplied, so that transparent pixels add no colour to their neighbours in the blur.
        for (int c = 0; c < 3; ++c) a[i * 4 + c] = pixels[i * 4 + c] / 255.0f * alpha;
        a[i * 4 + 3] = alpha;
    }
    const double inputRadius = blurRadius * image.scale();
    if (inputRadius > 2.0) {
        // Box size for three passes that approximate a Gaussian, halved below to r. Radius 20 at
        // scale 1 gives 37.6 + 0.5, cut to 38, so r = 19 and the window is 39 pixels.
        size_t r = static_cast<size_t>(std::floor(inputRadius * 3.0 * std::sqrt(2 * M_PI) / 4 + 0.5));
        r = std::max<size_t>(r / 2, 1);
        for (int pass = 0; pass < 3; ++pass) {
            imageEffectsBoxRows(a, b, width, height, r);
            std::swap(a, b);
        }
        imageEffectsTranspose(a, b, width, height);
        for (int pass = 0; pass < 3; ++pass) {
            // Width and height change places because b is transposed. After the last swap the
            // result is in b, and the transpose below brings it back to a.
            imageEffectsBoxRows(b, a, height, width, r);
            std::swap(a, b);
        }
        imageEffectsTranspose(b, a, height, width);
    }
    if (std::fabs(saturationDeltaFactor - 1.0) > 1e-3) {
        const float s = static_cast<float>(saturationDeltaFactor);
        for (size_t i = 0; i < width * height; ++i) {
            float* p = &a[i * 4];
            const float luma = 0.2126f * p[0] + 0.7152f * p[1] + 0.0722f * p[2];
            // The upper bound is alpha, which a premultiplied channel may not exceed. With alpha
            // 1, luma 0.5 and s = 1.8, a channel of 0.6 becomes 0.68.
            for (int c = 0; c < 3; ++c) p[c] = std::clamp(luma + (p[c] - luma) * s, 0.0f, p[3]);
        }
    }
    if (tintColor) {
        CGFloat tr = 0, tg = 0, tb = 0, ta = 0;
        tintColor->getRed(&tr, &tg, &tb, &ta);
        const float tint[3] = {static_cast<float>(tr), static_cast<float>(tg), static_cast<float>(tb)};
        const float alpha = static_cast<float>(ta);
        for (size_t i = 0; i < width * height; ++i) {
            float* p = &a[i * 4];
            for (int c = 0; c < 3; ++c) p[c] = tint[c] * alpha + p[c] * (1 - alpha);
            p[3] = alpha + p[3] * (1 - alpha);
        }
    }
    const std::vector<uint8_t>* mask = nullptr;
    // A mask of another size is ignored, and the effect then covers the whole image.
    if (maskImage && maskImage->pixelSize() == pixelSize && !maskImage->pixelData().empty()) {
        mask = &maskImage->pixelData();
    }
    std::vector<uint8_t> out(width * height * 4);
    for (size_t i = 0; i < width * height; ++i) {
        const float* p = &a[i * 4];
        // The mask's alpha counts, not its colour: 255 gives keep 0, the full effect, and 0 gives
        // keep 1, the original pixel.
        const float keep = mask ? 1.0f - (*mask)[i * 4 + 3] / 255.0f : 0.0f;
        const float alpha = p[3];
        for (int c = 0; c < 3; ++c) {
            const float straight = alpha > 0 ? p[c] / alpha : 0;
            const float value = straight * (1 - keep) + pixels[i * 4 + c] / 255.0f * keep;
            out[i * 4 + c] = static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255));
        }
        const float outAlpha = alpha * (1 - keep) + pixels[i * 4 + 3] / 255.0f * keep;
        out[i * 4 + 3] = static_cast<uint8_t>(std::lround(std::clamp(outAlpha, 0.0f, 1.0f) * 255));
    }
    return UIImage::imageWithRGBAData(width, height, std::move(out), image.scale());
}

std::shared_ptr<UIImage> applyDarkEffect(const UIImage& image) {
    return applyBlurWithRadius(image, 20, UIColor::colorWithWhite(0.11, 0.73), 1.8, nullptr);
}
