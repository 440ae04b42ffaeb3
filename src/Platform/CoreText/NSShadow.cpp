#include "Platform/CoreText/NSShadow.h"

#include <cmath>

#include "Platform/CoreText/UIColor.h"

void NSShadow::setShadowBlurRadius(CGFloat radius) {
    blur_ = std::isfinite(radius) && radius > 0 ? radius : 0;
}

CGColor NSShadow::drawnColor() const {
    return color_ ? color_->CGColor() : CGColorMake(0, 0, 0, 1.0 / 3);
}

bool NSShadow::isEqual(const NSShadow& other) const {
    if (offset_.width != other.offset_.width || offset_.height != other.offset_.height || blur_ != other.blur_)
        return false;
    if (!color_ || !other.color_) return !color_ && !other.color_;
    return color_->isEqual(*other.color_);
}
