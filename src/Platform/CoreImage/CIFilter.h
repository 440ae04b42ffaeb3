#pragma once
#include <memory>
#include <string>

#include "Platform/Foundation/NSObject.h"

class CIImage;

// An image filter chosen by name. Known names: "CIColorInvert" (each colour
// component c of the unpremultiplied pixel becomes 1 − c; alpha stays).
// Unknown names give no filter, as on the device.
class CIFilter : public NSObject {
public:
    static std::shared_ptr<CIFilter> filterWithName(const std::string& name);

    const std::string& name() const { return name_; }
    // kCIInputImageKey.
    void setInputImage(std::shared_ptr<CIImage> image) { inputImage_ = std::move(image); }
    const std::shared_ptr<CIImage>& inputImage() const { return inputImage_; }
    // The filtered image; null without an input image.
    std::shared_ptr<CIImage> outputImage() const;

    explicit CIFilter(std::string name) : name_(std::move(name)) {}

private:
    std::string name_;
    std::shared_ptr<CIImage> inputImage_;
};
