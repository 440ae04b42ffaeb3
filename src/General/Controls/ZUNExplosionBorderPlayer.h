#pragma once
#include <functional>
#include <memory>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/Foundation/NSObject.h"

class UIColor;
class UIView;

// Places and plays one spark burst around a target view.
//
// The burst is drawn by the OpenGL border view, which this build does not
// have yet: play() answers false ("not available"), changes nothing and runs
// no completion. The settings are kept so callers are written against the
// whole interface.
class ZUNExplosionBorderPlayer : public NSObject {
public:
    // Null for a null view. targetRect zero (the target's bounds grown by 50
    // points on each side), disableViewWhenPlaying true, no colours, no container.
    static std::shared_ptr<ZUNExplosionBorderPlayer> initWithView(const std::shared_ptr<UIView>& view);

    // Whether the effect can be played in this build.
    static bool isAvailable() { return false; }
    // Plays the effect once; false when it is not available or the target is gone.
    bool play();

    std::shared_ptr<UIView> targetView() const { return targetView_.lock(); }
    void setTargetView(const std::shared_ptr<UIView>& view) { targetView_ = view; }
    std::shared_ptr<UIView> containerView() const { return containerView_.lock(); }
    void setContainerView(const std::shared_ptr<UIView>& view) { containerView_ = view; }
    CGRect targetRect = CGRectZero;
    bool disableViewWhenPlaying = true;
    std::shared_ptr<UIColor> tintColor;
    std::shared_ptr<UIColor> decoratorColor;
    std::function<void()> completionBlock;

private:
    std::weak_ptr<UIView> targetView_;
    std::weak_ptr<UIView> containerView_;
};
