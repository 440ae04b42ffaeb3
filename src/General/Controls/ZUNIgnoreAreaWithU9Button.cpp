/*
 * Refuses points in the ignored rectangle, even those inside the button's bounds.
 */
#include "General/Controls/ZUNIgnoreAreaWithU9Button.h"

bool ZUNIgnoreAreaWithU9Button::pointInside(CGPoint point, const std::shared_ptr<UIEvent>& event) {
    return UIButton::pointInside(point, event) && !CGRectContainsPoint(ignoreArea_, point);
}
