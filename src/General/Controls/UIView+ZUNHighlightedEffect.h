#pragma once
#include <memory>

#include "Platform/Foundation/NSObject.h"
#include "Platform/Foundation/PlatformObservable.h"

class CALayer;
class UIView;

// A mask over a view while its observable "highlighted" flag (controls) is
// true: a plain layer of the style sheet's colorOfHighlightedMaskOnDarkBackground
// that covers the bounds and lies above every other sublayer. The view keeps
// the observer and the mask layer as associated objects. Main thread only.
class ZUNUIViewHighlightedEffectObservor : public NSObject {
public:
    ~ZUNUIViewHighlightedEffectObservor() override;
    // Not held.
    std::shared_ptr<UIView> targetView() const { return targetView_.lock(); }
    // Brings the mask up to date with the view's flag and bounds.
    void update();

private:
    friend void zun_addHighlightedEffect(const std::shared_ptr<UIView>&);
    std::weak_ptr<UIView> targetView_;
    PlatformObservation observation_;
};

void zun_addHighlightedEffect(const std::shared_ptr<UIView>& view);
// The mask layer, made on the first update; null before.
std::shared_ptr<CALayer> zun_highlightedMaskLayer(const UIView& view);
