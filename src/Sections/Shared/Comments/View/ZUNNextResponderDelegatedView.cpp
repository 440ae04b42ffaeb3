#include "Sections/Shared/Comments/View/ZUNNextResponderDelegatedView.h"

#include "Platform/Foundation/PlatformThreadCheck.h"

std::shared_ptr<ZUNNextResponderDelegateEligible> ZUNNextResponderDelegatedView::eligibleNextResponder() const {
    return std::dynamic_pointer_cast<ZUNNextResponderDelegateEligible>(nextResponder());
}

bool ZUNNextResponderDelegatedView::pointInside(CGPoint point, const std::shared_ptr<UIEvent>& event) {
    ZUN_ASSERT_MAIN_THREAD();
    if (auto eligible = eligibleNextResponder())
        if (auto answer = eligible->pointInside(point, event)) return *answer;
    return UIView::pointInside(point, event);
}

std::shared_ptr<UIView> ZUNNextResponderDelegatedView::hitTest(CGPoint point, const std::shared_ptr<UIEvent>& event) {
    ZUN_ASSERT_MAIN_THREAD();
    if (auto eligible = eligibleNextResponder())
        if (auto answer = eligible->hitTest(point, event)) return *answer;
    return UIView::hitTest(point, event);
}
