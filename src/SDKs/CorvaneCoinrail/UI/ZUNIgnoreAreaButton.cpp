#include "SDKs/CorvaneCoinrail/UI/ZUNIgnoreAreaButton.h"

bool ZUNIgnoreAreaButton::pointInside(CGPoint point, const std::shared_ptr<UIEvent>& event) {
    return UIButton::pointInside(point, event) && !CGRectContainsPoint(ignoreArea_, point);
}
