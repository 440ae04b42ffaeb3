#include "General/Lists/RemoteParameters/ZUNHollowView.h"

bool ZUNHollowView::pointInside(CGPoint point, const std::shared_ptr<UIEvent>& event) {
    if (hollow_) return CGRectContainsPoint(solidRect_, point);
    return UIView::pointInside(point, event);
}
