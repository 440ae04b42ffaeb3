#include "General/Keyboard/ZUNKeyboardAnimation.h"

#include <nlohmann/json.hpp>

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/NSComparisonResult.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/UIKit/PlatformKeyboard.h"
#include "Platform/UIKit/UIView.h"

void ZUNAnimateAlongsideKeyboard(const Json& userInfo, std::function<void()> action) {
    long curve = 0;
    double duration = 0;
    if (userInfo.is_object()) {
        auto c = userInfo.find(UIKeyboardAnimationCurveUserInfoKey);
        if (c != userInfo.end() && c->is_number()) curve = JsonNumber::integerValue(*c);
        auto d = userInfo.find(UIKeyboardAnimationDurationUserInfoKey);
        if (d != userInfo.end() && d->is_number()) duration = JsonNumber::doubleValue(*d);
    }
    auto unit = [curve, duration, action = std::move(action)] {
        if (duration == 0) {
            action();
            return;
        }
        UIView::beginAnimations(std::string("attach_to_keyboard"));
        UIView::setAnimationDuration(duration);
        UIView::setAnimationCurve(curve);
        UIView::setAnimationBeginsFromCurrentState(true);
        action();
        UIView::commitAnimations();
    };
    if (PlatformDevice::compareSystemVersion("8.0") == NSOrderedAscending) {
        dispatch_async(dispatch_get_main_queue(), unit);
    } else {
        unit();
    }
}
