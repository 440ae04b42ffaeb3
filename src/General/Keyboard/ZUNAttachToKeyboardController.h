#pragma once

#include <memory>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSObject.h"
#include "Platform/Foundation/PassKey.h"

class NSNotification;
class UIView;

// Keeps one view sitting on top of the on-screen keyboard (an input bar).
// It tracks the keyboard from creation to release; while attached, keyboard
// frame changes move the view inside the keyboard's animation. Main thread.
class ZUNAttachToKeyboardController : public NSObject {
public:
    // None for no view. Starts detached.
    static std::shared_ptr<ZUNAttachToKeyboardController> initWithTargetView(const std::shared_ptr<UIView>& view);
    ~ZUNAttachToKeyboardController() override;

    // Attaching does not move the view at once: call update or updateAnimated.
    void attach() { attaching_ = true; }
    void detach() { attaching_ = false; }
    // Places the view now (y = the keyboard's top in its superview minus its
    // height; x, width and height kept), or with the last keyboard change's
    // duration and curve. Nothing when the view has no superview.
    void update();
    void updateAnimated();
    // With it, the view shows (alpha 1) only while the keyboard shows (alpha 0
    // otherwise); applied at once.
    void setHideAutomatically(bool hide);

    std::shared_ptr<UIView> targetView() const { return targetView_.lock(); }
    bool attaching() const { return attaching_; }
    bool hideAutomatically() const { return hideAutomatically_; }
    bool showingKeyboard() const { return showingKeyboard_; }
    // The last end frame, screen coordinates.
    CGRect keyboardFrame() const { return keyboardFrame_; }
    const Json& lastNotificationUserInfo() const;

    ZUNAttachToKeyboardController(PassKey<ZUNAttachToKeyboardController>, const std::shared_ptr<UIView>& view);

private:
    void keyboardFrameWillChange(const NSNotification& notification);
    void keyboardDidShow(const NSNotification& notification);
    void keyboardDidHide(const NSNotification& notification);
    void keyboardWillShow(const NSNotification& notification);
    void keyboardWillHide(const NSNotification& notification);
    void place();

    std::weak_ptr<UIView> targetView_;
    bool attaching_ = false;
    bool hideAutomatically_ = false;
    bool showingKeyboard_ = false;
    CGRect keyboardFrame_;
    std::shared_ptr<Json> lastNotificationUserInfo_;
};
