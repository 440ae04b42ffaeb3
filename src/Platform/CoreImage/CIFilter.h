#pragma once
#include <map>
#include <memory>
#include <string>

#include "Platform/Foundation/NSObject.h"

class CIImage;

// Numeric inputs of the colour-controls filter.
inline constexpr const char* kCIInputSaturationKey = "inputSaturation";
inline constexpr const char* kCIInputBrightnessKey = "inputBrightness";
inline constexpr const char* kCIInputContrastKey = "inputContrast";

// An image filter chosen by name. Known names:
// - "CIColorInvert": each colour component c of the unpremultiplied pixel
//   becomes 1 − c; alpha stays.
// - "CIColorControls": per unpremultiplied pixel, saturation s (default 1)
//   mixes the grey of the pixel's luma (0.2125 R + 0.7154 G + 0.0721 B) with
//   its colour (0: grey, 1: unchanged, above 1: more colourful), then
//   brightness b (default 0) is added and contrast k (default 1) scales
//   around the middle: (c − 0.5) × k + 0.5, clamped to 0…1; alpha stays.
// Unknown names give no filter, as on the device.
class CIFilter : public NSObject {
public:
    static std::shared_ptr<CIFilter> filterWithName(const std::string& name);

    const std::string& name() const { return name_; }
    // kCIInputImageKey.
    void setInputImage(std::shared_ptr<CIImage> image) { inputImage_ = std::move(image); }
    const std::shared_ptr<CIImage>& inputImage() const { return inputImage_; }
    // Numeric inputs (kCIInput…Key); unknown keys read 0.
    void setValue(double value, const std::string& key) { numbers_[key] = value; }
    double valueForKey(const std::string& key) const;
    // The filtered image; null without an input image.
    std::shared_ptr<CIImage> outputImage() const;

    explicit CIFilter(std::string name) : name_(std::move(name)) {}

private:
    std::string name_;
    std::shared_ptr<CIImage> inputImage_;
    std::map<std::string, double> numbers_;
};
