#pragma once
#include <memory>

#include "Platform/UIKit/UIImageView.h"

// A round image view (aspect fill, clipped) for the user's own avatar, with
// an optional border applied at the next layout: only a positive width
// replaces the layer's, and only a set colour.
class ZUNAvatarImageView : public UIImageView {
public:
    ZUNAvatarImageView();
    explicit ZUNAvatarImageView(CGRect frame);
    explicit ZUNAvatarImageView(std::shared_ptr<UIImage> image, std::shared_ptr<UIImage> highlightedImage = nullptr);

    double borderWidth() const { return borderWidth_; }
    void setBorderWidth(double width) { borderWidth_ = width; }
    const std::shared_ptr<UIColor>& borderColor() const { return borderColor_; }
    void setBorderColor(std::shared_ptr<UIColor> color) { borderColor_ = std::move(color); }

    void layoutSubviews() override;

private:
    void setupForAvatar();
    double borderWidth_ = 0;
    std::shared_ptr<UIColor> borderColor_;
};
