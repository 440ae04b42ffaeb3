/*
 * Rounds an image view by giving its layer a corner radius at layout, after the constructors have
 * turned on the clipping that cuts the image to that shape.
 */
#include "General/Controls/ZUNAvatarImageView.h"

#include "Platform/CoreText/UIColor.h"
#include "Platform/QuartzCore/CALayer.h"

ZUNAvatarImageView::ZUNAvatarImageView() {
    setupForAvatar();
}

ZUNAvatarImageView::ZUNAvatarImageView(CGRect frame) : UIImageView(frame) {
    setupForAvatar();
}

ZUNAvatarImageView::ZUNAvatarImageView(std::shared_ptr<UIImage> image, std::shared_ptr<UIImage> highlightedImage)
    : UIImageView(std::move(image), std::move(highlightedImage)) {
    setupForAvatar();
}

void ZUNAvatarImageView::setupForAvatar() {
    setContentMode(UIViewContentModeScaleAspectFill);
    setBackgroundColor(UIColor::clearColor());
    setClipsToBounds(true);
}

void ZUNAvatarImageView::layoutSubviews() {
    // Recomputed at each layout because it follows the width: a 40 by 40 frame gets 20, a full
    // circle.
    layer()->setCornerRadius(frame().size.width / 2);
    if (borderWidth_ > 0) layer()->setBorderWidth(borderWidth_);
    if (borderColor_) layer()->setBorderColor(borderColor_->CGColor());
    UIImageView::layoutSubviews();
}
