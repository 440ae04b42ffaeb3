/*
 * Runs an object's keyed callbacks alongside the keyboard's frame changes. A helper, attached to
 * the object as an associated value on the first add, observes the notification, remembers the
 * last frame and holds the callbacks.
 */
#include "General/Keyboard/NSObject+ZUNAnimateAlongSideKeyboardFrameChange.h"

#include <nlohmann/json.hpp>

#include "General/Keyboard/ZUNKeyboardAnimation.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/UIKit/PlatformKeyboard.h"
#include "Platform/UIKit/UIScreen.h"

namespace {

// Only the address matters, as the key of the associated value.
const char kKeyboardFrameChangeHelperKey = 0;

using KeyboardHelperRef = std::shared_ptr<ZUNObjectAnimateAlongSideKeyboardFrameChangeHelper>;

// Removal passes create as false, so it doesn't attach a helper and observer just to erase
// nothing.
KeyboardHelperRef keyboardHelperOf(NSObject& object, bool create) {
    if (auto* existing = object.associatedValue<KeyboardHelperRef>(&kKeyboardFrameChangeHelperKey)) return *existing;
    if (!create) return nullptr;
    auto helper = ZUNObjectAnimateAlongSideKeyboardFrameChangeHelper::helper();
    object.setAssociatedObject(&kKeyboardFrameChangeHelperKey, helper);
    return helper;
}

}  // namespace

ZUNObjectAnimateAlongSideKeyboardFrameChangeHelper::ZUNObjectAnimateAlongSideKeyboardFrameChangeHelper() {
    CGRect screen = UIScreen::mainScreen()->bounds();
    // Stands for no keyboard: a zero-height frame at the screen's bottom edge, (0, 844, 390, 0) on
    // a 390 by 844 screen.
    keyboardFrame_ = CGRectMake(0, screen.size.height, screen.size.width, 0);
}

std::shared_ptr<ZUNObjectAnimateAlongSideKeyboardFrameChangeHelper>
ZUNObjectAnimateAlongSideKeyboardFrameChangeHelper::helper() {
    auto helper = std::make_shared<ZUNObjectAnimateAlongSideKeyboardFrameChangeHelper>();
    // Registered here rather than in the constructor, because the centre is given the helper's
    // shared pointer.
    NSNotificationCenter::defaultCenter()->addObserver(
        helper, &ZUNObjectAnimateAlongSideKeyboardFrameChangeHelper::keyboardWillChangeFrame,
        UIKeyboardWillChangeFrameNotification);
    return helper;
}

ZUNObjectAnimateAlongSideKeyboardFrameChangeHelper::~ZUNObjectAnimateAlongSideKeyboardFrameChangeHelper() {
    NSNotificationCenter::defaultCenter()->removeObserver(this);
}

void ZUNObjectAnimateAlongSideKeyboardFrameChangeHelper::keyboardWillChangeFrame(const NSNotification& notification) {
    const Json& info = notification.userInfo();
    // A notification without an end frame leaves the last known one in place.
    if (info.is_object() && info.contains(UIKeyboardFrameEndUserInfoKey))
        keyboardFrame_ = PlatformKeyboard::rectFromValue(info.at(UIKeyboardFrameEndUserInfoKey));
    // The callbacks as they are now; one may add or remove others.
    auto records = animations_;
    CGRect frame = keyboardFrame_;
    // The block owns copies of the records and the frame, so it doesn't depend on the helper still
    // existing when it runs. A callback removed during the pass is still called in that pass.
    ZUNAnimateAlongsideKeyboard(info, [records, frame] {
        for (const auto& [key, record] : records) {
            if (record->animation) record->animation(frame);
        }
    });
}

void zun_addKeyboardFrameChangeAlongSideAnimation(NSObject& object, ZUNKeyboardFrameAnimation animation,
                                                  const std::string& key, bool changeImmediately) {
    auto helper = keyboardHelperOf(object, true);
    auto record = std::make_shared<ZUNObjectAnimateAlongSideKeyboardFrameChangeAnimation>();
    record->animation = std::move(animation);
    // Weak, because the object already owns this record through its helper; a strong pointer would
    // be a cycle.
    record->owner = object.weak_from_this();
    // Adding under a key in use replaces the earlier callback.
    helper->animations()[key] = record;
    // Called directly, outside any keyboard animation, with the helper's last known frame.
    if (changeImmediately && record->animation) record->animation(helper->keyboardFrame());
}

void zun_removeKeyboardFrameChangeAlongSideAnimationForKey(NSObject& object, const std::string& key) {
    if (auto helper = keyboardHelperOf(object, false)) helper->animations().erase(key);
}
