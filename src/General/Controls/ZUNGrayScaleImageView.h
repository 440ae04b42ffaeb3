#pragma once
#include <memory>

#include "Platform/GLKit/GLKView.h"

class CIContext;
class CIImage;
class UIImage;

// A GL view that shows an image stretched over its bounds with its colours
// desaturated: grayScale is the saturation given to the colour-controls
// filter (1 keeps the colours, 0 shows pure grey; 0 until set). The filtered
// image is drawn by a Core Image context on the view's own OpenGL ES 2.0
// context, colour management off. Nothing in the app shows one.
//
// Without GL on the machine the view has no context and draws nothing.
// Main thread only.
class ZUNGrayScaleImageView : public GLKView {
public:
    // A new OpenGL ES 2.0 context for the view and a Core Image context on it.
    explicit ZUNGrayScaleImageView(CGRect frame);
    static std::shared_ptr<ZUNGrayScaleImageView> initWithFrame(CGRect frame);

    const std::shared_ptr<UIImage>& image() const { return image_; }
    // Keeps the image, makes ciImage from its bitmap and filters it again.
    void setImage(std::shared_ptr<UIImage> image);
    double grayScale() const { return grayScale_; }
    // A new value filters again and redraws.
    void setGrayScale(double grayScale);
    // grayCIImage = the colour-controls filter over ciImage (none without an
    // image); then redraws.
    void updateGrayCIImage();

    // After the GL view's own drawing (a clear), the filtered image from its
    // whole extent into (0, 0, bounds × contentScaleFactor).
    void drawRect(CGRect rect) override;

    const std::shared_ptr<CIImage>& ciImage() const { return ciImage_; }
    const std::shared_ptr<CIImage>& grayCIImage() const { return grayCIImage_; }
    const std::shared_ptr<CIContext>& ciContext() const { return ciContext_; }

private:
    std::shared_ptr<UIImage> image_;
    double grayScale_ = 0;
    std::shared_ptr<CIImage> ciImage_;
    std::shared_ptr<CIImage> grayCIImage_;
    std::shared_ptr<CIContext> ciContext_;
};
