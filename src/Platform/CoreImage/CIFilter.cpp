#include "Platform/CoreImage/CIFilter.h"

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

}  // namespace

std::shared_ptr<CIFilter> CIFilter::filterWithName(const std::string& name) {
    if (name == "CIColorInvert") return std::make_shared<CIFilter>(name);
    return nullptr;
}

std::shared_ptr<CIImage> CIFilter::outputImage() const {
    if (!inputImage_ || !inputImage_->bitmap()) return nullptr;
    return CIImage::imageWithCGImage(ciFilterInvertColours(*inputImage_->bitmap()));
}
