#include "General/Lists/Cells/ZUNHollowView.h"

bool ZUNHollowView::pointInside(CGPoint point, const std::shared_ptr<UIEvent>& event) {
    if (hollow_ && !CGRectContainsPoint(solidRect_, point)) return false;
    return UIView::pointInside(point, event);
}
