#pragma once
#include "Platform/UIKit/UIImageView.h"

// An image view that can cross-fade to each new image. The fade lasts the
// view's animationDuration, 0.6 s from creation. Main thread only.
class ZUNTransitonAnimationImageView : public UIImageView {
public:
    ZUNTransitonAnimationImageView();
    explicit ZUNTransitonAnimationImageView(CGRect frame);

    bool transitonAnimation() const { return transitonAnimation_; }
    void setTransitonAnimation(bool animated) { transitonAnimation_ = animated; }

    // With transitonAnimation on, a cross-dissolve transition of the view
    // whose change sets the image; otherwise the image at once.
    void setImage(std::shared_ptr<UIImage> image);

private:
    bool transitonAnimation_ = false;
};
