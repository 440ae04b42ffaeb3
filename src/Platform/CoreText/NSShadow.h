#pragma once
// The shadow text casts (NSShadowAttributeName): an offset in UIKit's
// coordinates (a positive height moves it down), a blur radius and a colour.
// Compares by value.

#include <memory>

#include "Platform/CoreGraphics/CGColor.h"
#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/Foundation/NSObject.h"

class UIColor;

class NSShadow : public NSObject {
public:
    NSShadow() = default;

    // (0, -3) by default.
    CGSize shadowOffset() const { return offset_; }
    void setShadowOffset(CGSize offset) { offset_ = offset; }
    // 0 by default; negative or not finite counts as 0.
    CGFloat shadowBlurRadius() const { return blur_; }
    void setShadowBlurRadius(CGFloat radius);
    // Null by default: the shadow is drawn black at a third of full alpha.
    const std::shared_ptr<UIColor>& shadowColor() const { return color_; }
    void setShadowColor(std::shared_ptr<UIColor> color) { color_ = std::move(color); }

    // The colour the shadow is drawn in.
    CGColor drawnColor() const;

    bool isEqual(const NSShadow& other) const;
    friend bool operator==(const NSShadow& a, const NSShadow& b) { return a.isEqual(b); }

private:
    CGSize offset_ = CGSizeMake(0, -3);
    CGFloat blur_ = 0;
    std::shared_ptr<UIColor> color_;
};
