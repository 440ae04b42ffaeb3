#include "Platform/UIKit/UIScreenEdgePanGestureRecognizer.h"

#include "Platform/UIKit/UIWindow.h"

bool UIScreenEdgePanGestureRecognizer::acceptsStart(CGPoint p) const {
    auto v = view();
    auto window = v ? v->window() : nullptr;
    if (!window) return false;
    CGRect b = window->bounds();
    return ((edges_ & UIRectEdgeLeft) && p.x - CGRectGetMinX(b) <= kEdgeWidth) ||
           ((edges_ & UIRectEdgeRight) && CGRectGetMaxX(b) - p.x <= kEdgeWidth) ||
           ((edges_ & UIRectEdgeTop) && p.y - CGRectGetMinY(b) <= kEdgeWidth) ||
           ((edges_ & UIRectEdgeBottom) && CGRectGetMaxY(b) - p.y <= kEdgeWidth);
}
