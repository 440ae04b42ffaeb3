#pragma once
#include <memory>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/Foundation/NSObject.h"

class NSNotification;
class UIView;

// Keeps a view resting on top of the keyboard while attached: on each
// keyboard frame change the view's y becomes the keyboard's top (in the
// superview's coordinates) minus the view's height, never lower than where
// the view stood when the controller was made; x and size stay. Moves along
// with the keyboard's own duration and curve (at once for duration 0).
// A view without a superview is left alone. Main thread only.
class CorvaneCoinrailAttachToKeyboardController : public NSObject {
public:
    // No controller for a missing view.
    static std::shared_ptr<CorvaneCoinrailAttachToKeyboardController> initWithTargetView(
        const std::shared_ptr<UIView>& view);
    explicit CorvaneCoinrailAttachToKeyboardController(const std::shared_ptr<UIView>& view);
    ~CorvaneCoinrailAttachToKeyboardController() override;

    std::shared_ptr<UIView> targetView() const { return targetView_.lock(); }
    CGRect originFrame() const { return originFrame_; }

    // Starts (again) following the keyboard's frame changes; detach stops.
    void attach();
    void detach();

private:
    void keyboardWillChangeFrame(const NSNotification& notification);
    void moveTargetAboveKeyboard(CGRect keyboardFrame);
    std::weak_ptr<UIView> targetView_;
    CGRect originFrame_{};
};
