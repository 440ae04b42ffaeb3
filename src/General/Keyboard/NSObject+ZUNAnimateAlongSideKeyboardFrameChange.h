#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/Foundation/NSObject.h"

class NSNotification;

// Keyed callbacks that follow the keyboard: each is called with the
// keyboard's end frame (screen coordinates, as delivered) inside the
// keyboard's own animation whenever the keyboard's frame is about to change.
// Main thread.

using ZUNKeyboardFrameAnimation = std::function<void(CGRect keyboardFrame)>;

// Stores the callback under the key on the object (replacing one under the
// same key); with changeImmediately it is called at once, without animation,
// with the last known keyboard frame (before any change: x 0, y the screen's
// height, the screen's width, height 0). The object keeps a companion that
// observes the keyboard for as long as the object lives.
void zun_addKeyboardFrameChangeAlongSideAnimation(NSObject& object, ZUNKeyboardFrameAnimation animation,
                                                  const std::string& key, bool changeImmediately = true);
// Nothing when the object has no callbacks.
void zun_removeKeyboardFrameChangeAlongSideAnimationForKey(NSObject& object, const std::string& key);

// One stored callback.
class ZUNObjectAnimateAlongSideKeyboardFrameChangeAnimation : public NSObject {
public:
    ZUNKeyboardFrameAnimation animation;
    std::weak_ptr<NSObject> owner;
};

// The companion of one registering object.
class ZUNObjectAnimateAlongSideKeyboardFrameChangeHelper : public NSObject {
public:
    // Observing from creation until release.
    static std::shared_ptr<ZUNObjectAnimateAlongSideKeyboardFrameChangeHelper> helper();
    ~ZUNObjectAnimateAlongSideKeyboardFrameChangeHelper() override;

    std::map<std::string, std::shared_ptr<ZUNObjectAnimateAlongSideKeyboardFrameChangeAnimation>>& animations() {
        return animations_;
    }
    CGRect keyboardFrame() const { return keyboardFrame_; }

    ZUNObjectAnimateAlongSideKeyboardFrameChangeHelper();

private:
    void keyboardWillChangeFrame(const NSNotification& notification);

    std::map<std::string, std::shared_ptr<ZUNObjectAnimateAlongSideKeyboardFrameChangeAnimation>> animations_;
    CGRect keyboardFrame_;
};
