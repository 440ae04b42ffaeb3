#include "General/Controls/ZUNGrayScaleImageView.h"

#include "Platform/CoreImage/CIContext.h"
#include "Platform/CoreImage/CIFilter.h"
#include "Platform/CoreImage/CIImage.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/OpenGLES/EAGLContext.h"
#include "Platform/UIKit/UIImage.h"

ZUNGrayScaleImageView::ZUNGrayScaleImageView(CGRect frame)
    : GLKView(frame, EAGLContext::initWithAPI(kEAGLRenderingAPIOpenGLES2)) {
    if (context()) ciContext_ = CIContext::contextWithEAGLContext(context(), CIContextOptions{true});
}

std::shared_ptr<ZUNGrayScaleImageView> ZUNGrayScaleImageView::initWithFrame(CGRect frame) {
    ZUN_ASSERT_MAIN_THREAD();
    return std::make_shared<ZUNGrayScaleImageView>(frame);
}

void ZUNGrayScaleImageView::setImage(std::shared_ptr<UIImage> image) {
    ZUN_ASSERT_MAIN_THREAD();
    image_ = std::move(image);
    ciImage_.reset();
    if (image_) ciImage_ = CIImage::imageWithCGImage(image_->CGImage());
    updateGrayCIImage();
}

void ZUNGrayScaleImageView::setGrayScale(double grayScale) {
    ZUN_ASSERT_MAIN_THREAD();
    if (grayScale == grayScale_) return;
    grayScale_ = grayScale;
    updateGrayCIImage();
    setNeedsDisplay();
}

void ZUNGrayScaleImageView::updateGrayCIImage() {
    grayCIImage_.reset();
    if (ciImage_) {
        auto filter = CIFilter::filterWithName("CIColorControls");
        filter->setInputImage(ciImage_);
        filter->setValue(grayScale_, kCIInputSaturationKey);
        grayCIImage_ = filter->outputImage();
    }
    setNeedsDisplay();
}

void ZUNGrayScaleImageView::drawRect(CGRect rect) {
    GLKView::drawRect(rect);
    if (!grayCIImage_ || !ciContext_) return;
    const CGRect b = bounds();
    ciContext_->drawImage(grayCIImage_,
                          CGRectMake(0, 0, b.size.width * contentScaleFactor(), b.size.height * contentScaleFactor()),
                          grayCIImage_->extent());
}
