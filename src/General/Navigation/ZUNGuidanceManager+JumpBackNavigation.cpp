#include "General/Navigation/ZUNGuidanceManager+JumpBackNavigation.h"

#include <cmath>

#include "General/Controls/ZUNGuidanceManager.h"
#include "Platform/Foundation/NSUserDefaults.h"
#include "Platform/UIKit/UIImage.h"

void showJumpBackNavigationGuidanceIfNeeded(ZUNGuidanceManager& manager) {
    auto defaults = NSUserDefaults::standardUserDefaults();
    if (!defaults->objectForKey(kZUNJumpBackGuidanceKey).is_null()) return;
    manager.pointToRect(CGRectMake(0, 20, 40, 44), M_PI / 4, "长按选择返回哪一页", UIImage::imageNamed("pop_back"));
    manager.animate();
    markJumpBackNavigationGuidanceHasAppeared(manager);
}

void markJumpBackNavigationGuidanceHasAppeared(ZUNGuidanceManager&) {
    auto defaults = NSUserDefaults::standardUserDefaults();
    defaults->setBool(true, kZUNJumpBackGuidanceKey);
    defaults->synchronize();
}
