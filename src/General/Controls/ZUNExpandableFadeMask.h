#pragma once
#include <memory>

#include "Platform/CoreGraphics/CGGeometry.h"

class CAGradientLayer;
class CALayer;

// The mask of the expandable labels: the lines above the last visible one
// stay fully visible (a white layer); the last line fades out (a horizontal
// gradient from opaque to clear) between the stops at gradientFrame's left
// and right edges, so the text disappears before the expand button.
class ZUNExpandableFadeMask {
public:
    ZUNExpandableFadeMask();

    const std::shared_ptr<CALayer>& maskLayer() const { return maskLayer_; }
    const std::shared_ptr<CAGradientLayer>& lastlineLayer() const { return lastlineLayer_; }
    const std::shared_ptr<CALayer>& otherLayer() const { return otherLayer_; }

    // Lays the mask over bounds: white above gradientFrame.minY, the gradient
    // from there over gradientFrame's height with its stops at its left and
    // right edges. With implicitAnimations false the changes happen inside a
    // transaction without actions.
    void setGradientFrame(CGRect bounds, CGRect gradientFrame, bool implicitAnimations);

private:
    std::shared_ptr<CALayer> maskLayer_;
    std::shared_ptr<CAGradientLayer> lastlineLayer_;
    std::shared_ptr<CALayer> otherLayer_;
};
