#include "Platform/UIKit/UITouch.h"

#include <algorithm>

#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/UIKit/UIWindow.h"

UITouch::UITouch(const std::shared_ptr<UIWindow>& window, const std::shared_ptr<UIView>& view, CGPoint windowPoint,
                 double timestamp, long tapCount)
    : window_(window),
      view_(view),
      location_(windowPoint),
      previous_(windowPoint),
      timestamp_(timestamp),
      tapCount_(tapCount) {
    if (PlatformDevice::supportsForceTouch()) {
        maximumPossibleForce_ = kMaximumPossibleForce;
        force_ = 1;
    }
}

void UITouch::setForce(double force) {
    if (maximumPossibleForce_ <= 0) return;
    force_ = std::clamp(force, 0.0, maximumPossibleForce_);
}

CGPoint UITouch::convert(CGPoint windowPoint, const std::shared_ptr<const UIView>& view) const {
    auto window = window_.lock();
    if (!view || !window) return windowPoint;
    return view->convertPointFrom(windowPoint, window);
}

CGPoint UITouch::locationInView(const std::shared_ptr<const UIView>& view) const {
    return convert(location_, view);
}

CGPoint UITouch::previousLocationInView(const std::shared_ptr<const UIView>& view) const {
    return convert(previous_, view);
}

void UITouch::update(UITouchPhase phase, CGPoint windowPoint, double timestamp) {
    previous_ = location_;
    location_ = windowPoint;
    phase_ = phase;
    timestamp_ = timestamp;
}
