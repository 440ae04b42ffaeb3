#pragma once
#include <memory>
#include <vector>

#include "Platform/UIKit/UIView.h"

class UIImage;

// Shows an image. Its intrinsic size is the image's size in points (no
// intrinsic size without an image). Animation images, duration and repeat
// count are kept as data; startAnimating only sets isAnimating (when there
// are animation images).
class UIImageView : public UIView {
public:
    UIImageView();
    explicit UIImageView(CGRect frame);
    // Sized to the image, at the origin.
    explicit UIImageView(std::shared_ptr<UIImage> image, std::shared_ptr<UIImage> highlightedImage = nullptr);

    const std::shared_ptr<UIImage>& image() const { return image_; }
    void setImage(std::shared_ptr<UIImage> image);
    const std::shared_ptr<UIImage>& highlightedImage() const { return highlightedImage_; }
    void setHighlightedImage(std::shared_ptr<UIImage> image);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted) { highlighted_ = highlighted; }
    // The image shown: the highlighted one while highlighted (when set).
    std::shared_ptr<UIImage> displayedImage() const;

    const std::vector<std::shared_ptr<UIImage>>& animationImages() const { return animationImages_; }
    void setAnimationImages(std::vector<std::shared_ptr<UIImage>> images);
    double animationDuration() const { return animationDuration_; }
    void setAnimationDuration(double duration) { animationDuration_ = duration; }
    NSInteger animationRepeatCount() const { return animationRepeatCount_; }
    void setAnimationRepeatCount(NSInteger count) { animationRepeatCount_ = count; }
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return animating_; }

    CGSize sizeThatFits(CGSize size) const override;
    CGSize intrinsicContentSize() const override;
    std::string descriptionDetails() const override;
    // Draws the shown image by the content mode (renderInContext); a
    // template image in the tint colour (PlatformDrawImageInRect).
    void drawLayerInContext(const CALayer& layer, const CGContextRef& context) override;
    // Where that image lands (null without one).
    std::optional<CGRect> drawingExtentOfLayer(const CALayer& layer) const override;
    // Whether an image of the Automatic rendering mode is drawn as a template
    // too, as a system button's image view does (false: only AlwaysTemplate).
    bool platformDrawsAutomaticImagesAsTemplates() const { return automaticIsTemplate_; }
    void platformSetDrawsAutomaticImagesAsTemplates(bool templates) { automaticIsTemplate_ = templates; }

private:
    std::shared_ptr<UIImage> image_;
    std::shared_ptr<UIImage> highlightedImage_;
    std::vector<std::shared_ptr<UIImage>> animationImages_;
    double animationDuration_ = 0;
    NSInteger animationRepeatCount_ = 0;
    bool highlighted_ = false;
    bool animating_ = false;
    bool automaticIsTemplate_ = false;
};
