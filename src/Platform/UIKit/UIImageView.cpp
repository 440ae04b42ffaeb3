#include "Platform/UIKit/UIImageView.h"

#include "Platform/UIKit/UIImage.h"

UIImageView::UIImageView() : UIImageView(CGRectZero) {}

UIImageView::UIImageView(CGRect frame) : UIView(frame) {
    setUserInteractionEnabled(false);
}

UIImageView::UIImageView(std::shared_ptr<UIImage> image, std::shared_ptr<UIImage> highlightedImage)
    : UIImageView(CGRectZero) {
    if (image) setFrame(CGRect{CGPointZero, image->size()});
    image_ = std::move(image);
    highlightedImage_ = std::move(highlightedImage);
}

void UIImageView::setImage(std::shared_ptr<UIImage> image) {
    if (image == image_) return;
    bool sizeChanged = !image || !image_ || !CGSizeEqualToSize(image->size(), image_->size());
    image_ = std::move(image);
    if (sizeChanged) invalidateIntrinsicContentSize();
    setNeedsDisplay();
}

void UIImageView::setHighlightedImage(std::shared_ptr<UIImage> image) {
    highlightedImage_ = std::move(image);
    setNeedsDisplay();
}

std::shared_ptr<UIImage> UIImageView::displayedImage() const {
    if (highlighted_ && highlightedImage_) return highlightedImage_;
    return image_;
}

void UIImageView::setAnimationImages(std::vector<std::shared_ptr<UIImage>> images) {
    animationImages_ = std::move(images);
    if (animationImages_.empty()) animating_ = false;
}

void UIImageView::startAnimating() {
    animating_ = !animationImages_.empty();
}

void UIImageView::stopAnimating() {
    animating_ = false;
}

CGSize UIImageView::sizeThatFits(CGSize) const {
    return image_ ? image_->size() : CGSizeZero;
}

CGSize UIImageView::intrinsicContentSize() const {
    if (!image_) return CGSizeMake(UIViewNoIntrinsicMetric, UIViewNoIntrinsicMetric);
    return image_->size();
}

std::string UIImageView::descriptionDetails() const {
    if (image_ && image_->name()) return "image = \"" + *image_->name() + "\"";
    return {};
}
