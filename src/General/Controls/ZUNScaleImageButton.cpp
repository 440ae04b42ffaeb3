#include "General/Controls/ZUNScaleImageButton.h"

#include "Platform/CoreText/UIColor.h"
#include "Platform/UIKit/UIImageView.h"

ZUNScaleImageButton::ZUNScaleImageButton() {
    setup();
}

ZUNScaleImageButton::ZUNScaleImageButton(CGRect frame) : UIButton(frame) {
    setup();
}

void ZUNScaleImageButton::setup() {
    setBackgroundColor(UIColor::clearColor());
    imageView()->setContentMode(UIViewContentModeScaleAspectFit);
}

void ZUNScaleImageButton::layoutSubviews() {
    UIButton::layoutSubviews();
    const double s = imageEdgeSpace_;
    imageView()->setFrame(UIEdgeInsetsInsetRect(bounds(), UIEdgeInsetsMake(s, s, s, s)));
}
