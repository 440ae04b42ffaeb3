#include "General/Keyboard/ZUNAttachToKeyboardController.h"

#include <nlohmann/json.hpp>

#include "General/Keyboard/ZUNKeyboardAnimation.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/UIKit/PlatformKeyboard.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIView.h"

ZUNAttachToKeyboardController::ZUNAttachToKeyboardController(PassKey<ZUNAttachToKeyboardController>,
                                                             const std::shared_ptr<UIView>& view)
    : targetView_(view), lastNotificationUserInfo_(std::make_shared<Json>()) {
    CGRect screen = UIScreen::mainScreen()->bounds();
    keyboardFrame_ = CGRectMake(0, screen.size.height, screen.size.width, 0);
}

std::shared_ptr<ZUNAttachToKeyboardController> ZUNAttachToKeyboardController::initWithTargetView(
    const std::shared_ptr<UIView>& view) {
    if (!view) return nullptr;
    auto controller = std::make_shared<ZUNAttachToKeyboardController>(PassKey<ZUNAttachToKeyboardController>(), view);
    auto center = NSNotificationCenter::defaultCenter();
    using Self = ZUNAttachToKeyboardController;
    center->addObserver(controller, &Self::keyboardFrameWillChange, UIKeyboardWillChangeFrameNotification);
    center->addObserver(controller, &Self::keyboardDidShow, UIKeyboardDidShowNotification);
    center->addObserver(controller, &Self::keyboardDidHide, UIKeyboardDidHideNotification);
    center->addObserver(controller, &Self::keyboardWillShow, UIKeyboardWillShowNotification);
    center->addObserver(controller, &Self::keyboardWillHide, UIKeyboardWillHideNotification);
    return controller;
}

ZUNAttachToKeyboardController::~ZUNAttachToKeyboardController() {
    detach();
    NSNotificationCenter::defaultCenter()->removeObserver(this);
}

const Json& ZUNAttachToKeyboardController::lastNotificationUserInfo() const {
    return *lastNotificationUserInfo_;
}

void ZUNAttachToKeyboardController::keyboardFrameWillChange(const NSNotification& notification) {
    const Json& info = notification.userInfo();
    if (info.is_object() && info.contains(UIKeyboardFrameEndUserInfoKey))
        keyboardFrame_ = PlatformKeyboard::rectFromValue(info.at(UIKeyboardFrameEndUserInfoKey));
    showingKeyboard_ = CGRectGetMidY(keyboardFrame_) <= CGRectGetMaxY(UIScreen::mainScreen()->bounds());
    *lastNotificationUserInfo_ = info;
    if (attaching_) updateAnimated();
}

void ZUNAttachToKeyboardController::keyboardDidShow(const NSNotification&) {
    showingKeyboard_ = true;
}

void ZUNAttachToKeyboardController::keyboardWillShow(const NSNotification&) {
    showingKeyboard_ = true;
}

void ZUNAttachToKeyboardController::keyboardDidHide(const NSNotification&) {
    showingKeyboard_ = false;
}

void ZUNAttachToKeyboardController::keyboardWillHide(const NSNotification&) {
    showingKeyboard_ = false;
}

void ZUNAttachToKeyboardController::update() {
    place();
}

void ZUNAttachToKeyboardController::updateAnimated() {
    std::weak_ptr<ZUNAttachToKeyboardController> weak = self<ZUNAttachToKeyboardController>();
    ZUNAnimateAlongsideKeyboard(*lastNotificationUserInfo_, bindWeak(weak, &ZUNAttachToKeyboardController::place));
}

void ZUNAttachToKeyboardController::setHideAutomatically(bool hide) {
    hideAutomatically_ = hide;
    if (auto view = targetView()) view->setAlpha(!hideAutomatically_ || showingKeyboard_ ? 1 : 0);
}

void ZUNAttachToKeyboardController::place() {
    auto view = targetView();
    if (!view) return;
    auto superview = view->superview();
    if (!superview) return;
    CGRect keyboard = superview->convertRectFrom(keyboardFrame_, nullptr);
    CGRect frame = view->frame();
    frame.origin.y = CGRectGetMinY(keyboard) - frame.size.height;
    view->setFrame(frame);
    view->setAlpha(!hideAutomatically_ || showingKeyboard_ ? 1 : 0);
}
