#include "General/Controls/ZUNTouchableImageView.h"

#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/QuartzCore/CALayer.h"

void ZUNTouchableImageView::touchesBegan(const Touches&, const std::shared_ptr<UIEvent>&) {
    removeMask();
    maskLayer_ = CALayer::layer();
    maskLayer_->setFrame(CGRect{CGPointZero, bounds().size});
    maskLayer_->setBackgroundColor(
        ZUNStyleSheet::currentStyleSheet()->colorOfHighlightedMaskOnDarkBackground()->CGColor());
    layer()->insertSublayer(maskLayer_, 100);
}

void ZUNTouchableImageView::touchesEnded(const Touches&, const std::shared_ptr<UIEvent>&) {
    removeMask();
}

void ZUNTouchableImageView::touchesCancelled(const Touches&, const std::shared_ptr<UIEvent>&) {
    removeMask();
}

void ZUNTouchableImageView::removeMask() {
    if (maskLayer_) maskLayer_->removeFromSuperlayer();
    maskLayer_.reset();
}
