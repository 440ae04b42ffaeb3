#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailAttachToKeyboardController.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "Platform/CoreGraphics/UIGeometry.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/PlatformKeyboard.h"
#include "Platform/UIKit/UIView.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailLog.h"

std::shared_ptr<CorvaneCoinrailAttachToKeyboardController>
CorvaneCoinrailAttachToKeyboardController::initWithTargetView(const std::shared_ptr<UIView>& view) {
    if (!view) return nullptr;
    return std::make_shared<CorvaneCoinrailAttachToKeyboardController>(view);
}

CorvaneCoinrailAttachToKeyboardController::CorvaneCoinrailAttachToKeyboardController(
    const std::shared_ptr<UIView>& view)
    : targetView_(view), originFrame_(view ? view->frame() : CGRectZero) {}

CorvaneCoinrailAttachToKeyboardController::~CorvaneCoinrailAttachToKeyboardController() {
    detach();
}

void CorvaneCoinrailAttachToKeyboardController::attach() {
    ZUN_ASSERT_MAIN_THREAD();
    detach();
    NSNotificationCenter::defaultCenter()->addObserver(
        self<CorvaneCoinrailAttachToKeyboardController>(),
        &CorvaneCoinrailAttachToKeyboardController::keyboardWillChangeFrame, UIKeyboardWillChangeFrameNotification);
}

void CorvaneCoinrailAttachToKeyboardController::detach() {
    ZUN_ASSERT_MAIN_THREAD();
    NSNotificationCenter::defaultCenter()->removeObserver(this);
}

void CorvaneCoinrailAttachToKeyboardController::keyboardWillChangeFrame(const NSNotification& notification) {
    const Json& info = notification.userInfo();
    CGRect end = CGRectZero;
    double duration = 0;
    long curve = 0;
    if (info.is_object()) {
        if (const auto it = info.find(UIKeyboardFrameEndUserInfoKey); it != info.end())
            end = PlatformKeyboard::rectFromValue(*it);
        if (const auto it = info.find(UIKeyboardAnimationDurationUserInfoKey); it != info.end() && it->is_number())
            duration = JsonNumber::doubleValue(*it);
        if (const auto it = info.find(UIKeyboardAnimationCurveUserInfoKey); it != info.end() && it->is_number())
            curve = JsonNumber::integerValue(*it);
    }
    if (duration == 0) {
        moveTargetAboveKeyboard(end);
        return;
    }
    std::weak_ptr<CorvaneCoinrailAttachToKeyboardController> weak = self<CorvaneCoinrailAttachToKeyboardController>();
    UIView::animateWithDuration(
        duration, 0, static_cast<UIViewAnimationOptions>(curve) << 16,
        bindWeak(weak, &CorvaneCoinrailAttachToKeyboardController::moveTargetAboveKeyboard, end), nullptr);
}

void CorvaneCoinrailAttachToKeyboardController::moveTargetAboveKeyboard(CGRect keyboardFrame) {
    const auto target = targetView_.lock();
    if (!target) return;
    const auto superview = target->superview();
    if (!superview) return;
    const CGRect keyboard = superview->convertRectFrom(keyboardFrame, nullptr);
    CGRect frame = target->frame();
    frame.origin.y = std::min(keyboard.origin.y - frame.size.height, originFrame_.origin.y);
    CorvaneCoinrailLog::debug("keybordframe is " + NSStringFromCGRect(keyboard));
    CorvaneCoinrailLog::debug("current " + std::to_string(frame.origin.y) + " - origin " +
                              std::to_string(originFrame_.origin.y));
    target->setFrame(frame);
}
