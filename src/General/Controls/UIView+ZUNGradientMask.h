#pragma once
#include <memory>
#include <vector>

#include "Platform/CoreGraphics/CGColor.h"
#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/Foundation/NSObject.h"
#include "Platform/Foundation/PlatformObservable.h"

class CAGradientLayer;
class CALayer;
class UIColor;
class UIView;

// A gradient band along the top or bottom edge of a view that follows the
// view's size. The view's layer keeps the observer below as an associated
// object; the band's layer sits on top of the layer's sublayers. A second
// band replaces the observer: the earlier band stays where it is and no
// longer follows. Main thread only.
class ZUNUIViewGradientMaskObservor : public NSObject {
public:
    // The layer whose bounds are followed (not held).
    std::shared_ptr<CALayer> targetLayer() const { return targetLayer_.lock(); }
    // The band (its superlayer holds it).
    std::shared_ptr<CAGradientLayer> gradientLayer() const { return gradientLayer_.lock(); }
    bool atTop() const { return atTop_; }
    double height() const { return height_; }

    ~ZUNUIViewGradientMaskObservor() override;

    // Places the band at its edge of the target layer, without implicit
    // animation.
    void updateGradientFrame();

private:
    friend void zun_addHorizontalGradientWithHeight(const std::shared_ptr<UIView>&, double, bool, CGPoint, CGPoint,
                                                    const std::vector<CGColor>&, const std::vector<double>&);
    std::weak_ptr<CALayer> targetLayer_;
    std::weak_ptr<CAGradientLayer> gradientLayer_;
    bool atTop_ = false;
    double height_ = 0;
    PlatformObservation observation_;
};

// The band of the given height: colours listed from the view's edge inwards
// (reversed for a bottom band, so the first colour always lies at the edge),
// with the gradient's start and end points and locations.
void zun_addHorizontalGradientWithHeight(const std::shared_ptr<UIView>& view, double height, bool atTop,
                                         CGPoint startPoint, CGPoint endPoint, const std::vector<CGColor>& colors,
                                         const std::vector<double>& locations);
// c1 at the edge, the mean of c1 and c2 a tenth of the band in, c2 inside.
void zun_addHorizontalGradientLayerAtTop(const std::shared_ptr<UIView>& view, bool atTop, double height,
                                         const UIColor& color1, const UIColor& color2);
// The top-level navigation background at alpha 0.4 at the edge to alpha 0.
void zun_addBlackHorizontalGradientLayerAtTop(const std::shared_ptr<UIView>& view, bool atTop, double height);
// Hides or shows the band that follows the view; nothing without one.
void zun_setGradientLayerHidden(const std::shared_ptr<UIView>& view, bool hidden);
// The observer attached to the view's layer, or null.
std::shared_ptr<ZUNUIViewGradientMaskObservor> zun_gradientMaskObservor(const UIView& view);
