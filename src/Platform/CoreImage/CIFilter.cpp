#include "Platform/CoreImage/CIFilter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "Platform/CoreImage/CIImage.h"

namespace {

CGImageRef ciFilterInvertColours(const CGImage& source) {
    std::vector<std::uint8_t> out = source.rgba();
    for (std::size_t i = 0; i < out.size(); i += 4) {
        out[i] = std::uint8_t(255 - out[i]);
        out[i + 1] = std::uint8_t(255 - out[i + 1]);
        out[i + 2] = std::uint8_t(255 - out[i + 2]);
    }
    return CGImage::create(source.width(), source.height(), std::move(out), source.hasAlpha());
}

CGImageRef ciFilterColorControls(const CGImage& source, double saturation, double brightness, double contrast) {
    std::vector<std::uint8_t> out = source.rgba();
    for (std::size_t i = 0; i < out.size(); i += 4) {
        const double r = out[i] / 255.0, g = out[i + 1] / 255.0, b = out[i + 2] / 255.0;
        const double luma = 0.2125 * r + 0.7154 * g + 0.0721 * b;
        for (int k = 0; k < 3; ++k) {
            const double c = luma + (out[i + k] / 255.0 - luma) * saturation + brightness;
            const double v = std::clamp((c - 0.5) * contrast + 0.5, 0.0, 1.0);
            out[i + k] = static_cast<std::uint8_t>(std::lround(v * 255));
        }
    }
    return CGImage::create(source.width(), source.height(), std::move(out), source.hasAlpha());
}

}  // namespace

std::shared_ptr<CIFilter> CIFilter::filterWithName(const std::string& name) {
    if (name == "CIColorInvert") return std::make_shared<CIFilter>(name);
    if (name == "CIColorControls") {
        auto filter = std::make_shared<CIFilter>(name);
        filter->setValue(1, kCIInputSaturationKey);
        filter->setValue(0, kCIInputBrightnessKey);
        filter->setValue(1, kCIInputContrastKey);
        return filter;
    }
    return nullptr;
}

double CIFilter::valueForKey(const std::string& key) const {
    auto it = numbers_.find(key);
    return it == numbers_.end() ? 0 : it->second;
}

std::shared_ptr<CIImage> CIFilter::outputImage() const {
    if (!inputImage_ || !inputImage_->bitmap()) return nullptr;
    if (name_ == "CIColorControls")
        return CIImage::imageWithCGImage(
            ciFilterColorControls(*inputImage_->bitmap(), valueForKey(kCIInputSaturationKey),
                                  valueForKey(kCIInputBrightnessKey), valueForKey(kCIInputContrastKey)));
    return CIImage::imageWithCGImage(ciFilterInvertColours(*inputImage_->bitmap()));
}
