/*
 * Draws an image into a view's own layer, placed by content mode, and answers size and extent
 * questions about it. The drawing path goes from the image displayedImage picks, through the crop
 * by the layer's contents rectangle, to a rectangle from PlatformRectForContentMode.
 * drawingExtentOfLayer repeats that path with sizes alone, so the two have to change together.
 * Sizing reads only the normal image, never the highlighted one.
 */
#include "Platform/UIKit/UIImageView.h"

#include "Platform/CoreGraphics/PlatformGraphicsStack.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/QuartzCore/PlatformContentsRect.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIViewContentModeRect.h"

// Starts from a centred rectangle and then moves it to the edges the mode names. The result may
// reach outside bounds, since nothing is clipped here. An empty size gives bounds back, which also
// keeps the divisions below from dividing by zero.
CGRect PlatformRectForContentMode(UIViewContentMode mode, CGRect bounds, CGSize size) {
    if (mode == UIViewContentModeScaleToFill || mode == UIViewContentModeRedraw || size.width <= 0 || size.height <= 0)
        return bounds;
    if (mode == UIViewContentModeScaleAspectFit || mode == UIViewContentModeScaleAspectFill) {
        // For a 200 x 200 image in 100 x 50 bounds the ratios are 0.5 and 0.25: fit takes 0.25 and
        // gives 50 x 50 at x = 25, fill takes 0.5 and gives 100 x 100 at y = -25.
        CGFloat sx = bounds.size.width / size.width, sy = bounds.size.height / size.height;
        CGFloat s = mode == UIViewContentModeScaleAspectFit ? std::min(sx, sy) : std::max(sx, sy);
        size = CGSizeMake(size.width * s, size.height * s);
    }
    CGFloat x = CGRectGetMidX(bounds) - size.width / 2, y = CGRectGetMidY(bounds) - size.height / 2;
    // Corner modes match one horizontal and one vertical test; a mode that names one edge stays
    // centred on the other axis.
    if (mode == UIViewContentModeLeft || mode == UIViewContentModeTopLeft || mode == UIViewContentModeBottomLeft)
        x = CGRectGetMinX(bounds);
    if (mode == UIViewContentModeRight || mode == UIViewContentModeTopRight || mode == UIViewContentModeBottomRight)
        x = CGRectGetMaxX(bounds) - size.width;
    if (mode == UIViewContentModeTop || mode == UIViewContentModeTopLeft || mode == UIViewContentModeTopRight)
        y = CGRectGetMinY(bounds);
    if (mode == UIViewContentModeBottom || mode == UIViewContentModeBottomLeft || mode == UIViewContentModeBottomRight)
        y = CGRectGetMaxY(bounds) - size.height;
    return CGRectMake(x, y, size.width, size.height);
}

namespace {

// The image a view shows of image: the part its layer's contents rectangle
// picks (PlatformContentsRect.h), in the image's scale, orientation and
// rendering mode; null for an empty part.
std::shared_ptr<UIImage> imageViewShownPart(const std::shared_ptr<UIImage>& image, CGRect unit) {
    if (PlatformContentsRectIsWhole(unit)) return image;
    auto part = UIImage::imageWithCGImage(PlatformContentsRectPart(image->CGImage(), unit), image->scale(),
                                          image->imageOrientation());
    // The new image is built without a rendering mode, so the source's is put back for template
    // tinting to still apply.
    return part ? part->imageWithRenderingMode(image->renderingMode()) : nullptr;
}

}  // namespace

UIImageView::UIImageView() : UIImageView(CGRectZero) {}

UIImageView::UIImageView(CGRect frame) : UIView(frame) {
    setUserInteractionEnabled(false);
}

UIImageView::UIImageView(std::shared_ptr<UIImage> image, std::shared_ptr<UIImage> highlightedImage)
    : UIImageView(CGRectZero) {
    // The size has to be read before the move below empties the pointer.
    if (image) setFrame(CGRect{CGPointZero, image->size()});
    image_ = std::move(image);
    highlightedImage_ = std::move(highlightedImage);
}

void UIImageView::setImage(std::shared_ptr<UIImage> image) {
    if (image == image_) return;
    // Compared before image_ is overwritten. Going to or from null counts as a change, because the
    // intrinsic size then appears or disappears.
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
    // No image means no intrinsic size, whereas sizeThatFits answers zero.
    if (!image_) return CGSizeMake(UIViewNoIntrinsicMetric, UIViewNoIntrinsicMetric);
    return image_->size();
}

std::string UIImageView::descriptionDetails() const {
    if (image_ && image_->name()) return "image = \"" + *image_->name() + "\"";
    return {};
}

void UIImageView::drawLayerInContext(const CALayer& layer, const CGContextRef& context) {
    if (&layer != this->layer().get()) return;
    auto image = displayedImage();
    if (!image) return;
    image = imageViewShownPart(image, layer.contentsRect());
    if (!image) return;
    // Every early return comes before the push, so the stack stays balanced.
    PlatformGraphicsStack::push(context);
    PlatformDrawImageInRect(*image, PlatformRectForContentMode(contentMode(), bounds(), image->size()), tintColor(),
                            automaticIsTemplate_);
    PlatformGraphicsStack::pop();
}

std::optional<CGRect> UIImageView::drawingExtentOfLayer(const CALayer& layer) const {
    if (&layer != this->layer().get()) return CGRectNull;
    auto image = displayedImage();
    if (!image) return CGRectNull;
    const CGRect unit = layer.contentsRect();
    // Written as a negated test so that a NaN width or height counts as empty too.
    if (!PlatformContentsRectIsWhole(unit) && !(unit.size.width > 0 && unit.size.height > 0)) return CGRectNull;
    return PlatformRectForContentMode(contentMode(), bounds(), PlatformContentsRectPartSize(image->size(), unit));
}
