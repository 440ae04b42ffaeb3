#include "General/Lists/Cells/ZUNHollowView.h"

#include "Platform/Foundation/PlatformThreadCheck.h"

bool ZUNHollowView::pointInside(CGPoint point, const std::shared_ptr<UIEvent>& event) {
    ZUN_ASSERT_MAIN_THREAD();
    if (hollow_ && !CGRectContainsPoint(solidRect_, point)) return false;
    return UIView::pointInside(point, event);
}
