#include "General/Media/ZUNImageProgressView.h"

#include <algorithm>

#include "Platform/CoreGraphics/CGPath.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/QuartzCore/CAShapeLayer.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"

ZUNImageProgressView::ZUNImageProgressView(CGRect frame, std::shared_ptr<UIImage> backgroundImage,
                                           std::shared_ptr<UIImage> maskImage)
    : UIView(frame), bgImage_(std::move(backgroundImage)), maskImage_(std::move(maskImage)) {
    setupView();
}

ZUNImageProgressView::ZUNImageProgressView(CGRect frame) : UIView(frame) {
    setupView();
}

void ZUNImageProgressView::setupView() {
    setBackgroundColor(UIColor::clearColor());
    direction_ = 2;
    if (!bgImage_) bgImage_ = UIImage::imageNamed("aa");
    if (!maskImage_) maskImage_ = UIImage::imageNamed("bb");
    imageView_ = std::make_shared<UIImageView>(bounds());
    imageView_->setImage(bgImage_);
    maskView_ = std::make_shared<UIImageView>(bounds());
    maskView_->setImage(maskImage_);
    insertSubview(imageView_, 0);
    insertSubviewAboveSubview(maskView_, imageView_);
    updateMask();
}

void ZUNImageProgressView::setProgress(double progress) {
    progress_ = std::clamp(progress, 0.0, 1.0);
    setNeedsDisplay();
    updateMask();
}

void ZUNImageProgressView::setBgImage(std::shared_ptr<UIImage> image) {
    bgImage_ = std::move(image);
    imageView_->setImage(bgImage_);
}

void ZUNImageProgressView::setMaskImage(std::shared_ptr<UIImage> image) {
    maskImage_ = std::move(image);
    maskView_->setImage(maskImage_);
}

CGRect ZUNImageProgressView::revealedRect() const {
    const CGRect b = bounds();
    const double w = b.size.width, h = b.size.height, p = progress_;
    switch (direction_) {
        case 0:
            return CGRectMake(0, 0, w, h * p);
        case 1:
            return CGRectMake(0, h * (1 - p), w, h * p);
        case 2:
            return CGRectMake(0, 0, w * p, h);
        default:
            return CGRectMake(w * (1 - p), 0, w * p, h);
    }
}

void ZUNImageProgressView::drawRect(CGRect) {
    updateMask();
}

void ZUNImageProgressView::updateMask() {
    auto mask = CAShapeLayer::layer();
    CGPath path;
    path.addRect(revealedRect());
    mask->setPath(path);
    maskView_->layer()->setMask(mask);
}
