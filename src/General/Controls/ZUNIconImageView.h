#pragma once
#include <memory>

#include "Platform/UIKit/UIView.h"

class CALayer;
class UIImage;
class UIImageView;

// A game icon inside a faint white ring: iconStyle 0 square, 1 rounded
// (defaultIconCornerRadius), 2 round (the default); the picture is inset by
// borderWidth (3 by default). The style is applied again on every frame
// change and layout, so the shape follows the size. Main thread only.
class ZUNIconImageView : public UIView {
public:
    ZUNIconImageView();
    explicit ZUNIconImageView(CGRect frame);
    ZUNIconImageView(CGRect frame, long iconStyle);

    const std::shared_ptr<CALayer>& borderLayer() const { return borderLayer_; }
    void setBorderLayer(std::shared_ptr<CALayer> layer);
    long iconStyle() const { return iconStyle_; }
    void setIconStyle(long style);
    long borderWidth() const { return borderWidth_; }
    void setBorderWidth(long width);
    const std::shared_ptr<UIColor>& borderColor() const { return borderColor_; }
    void setBorderColor(std::shared_ptr<UIColor> color) { borderColor_ = std::move(color); }
    std::shared_ptr<UIImage> currentImage() const;
    bool shouldTransitionAnimation() const { return shouldTransitionAnimation_; }
    void setShouldTransitionAnimation(bool animate) { shouldTransitionAnimation_ = animate; }
    // Shows the image (a 0.7 s fade with shouldTransitionAnimation).
    void setImage(std::shared_ptr<UIImage> image);
    const std::shared_ptr<UIImageView>& contentImageView() const { return contentImageView_; }
    void setContentImageView(std::shared_ptr<UIImageView> view);

    void layoutSubviews() override;
    // A new icon view with this one's look and a copy of its picture view.
    std::shared_ptr<ZUNIconImageView> copy() const;

private:
    void setup();
    void remakePictureConstraints();

    std::shared_ptr<CALayer> borderLayer_;
    long iconStyle_ = 2;
    long borderWidth_ = 3;
    std::shared_ptr<UIColor> borderColor_;
    bool shouldTransitionAnimation_ = false;
    std::shared_ptr<UIImageView> contentImageView_;
};
