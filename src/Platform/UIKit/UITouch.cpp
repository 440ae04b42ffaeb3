#include "Platform/UIKit/UITouch.h"

#include "Platform/UIKit/UIWindow.h"

UITouch::UITouch(const std::shared_ptr<UIWindow>& window, const std::shared_ptr<UIView>& view, CGPoint windowPoint,
                 double timestamp, long tapCount)
    : window_(window),
      view_(view),
      location_(windowPoint),
      previous_(windowPoint),
      timestamp_(timestamp),
      tapCount_(tapCount) {}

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
