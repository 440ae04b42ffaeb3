#include "General/Controls/UIView+ZUNFindFirstResponder.h"

#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIView.h"

std::shared_ptr<UIView> zun_findFirstResponder(const std::shared_ptr<UIView>& view) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!view) return nullptr;
    if (view->isFirstResponder()) return view;
    // A copy: a responder change while searching must not disturb the walk.
    const auto subviews = view->subviews();
    for (const auto& subview : subviews) {
        if (auto found = zun_findFirstResponder(subview)) return found;
    }
    return nullptr;
}
