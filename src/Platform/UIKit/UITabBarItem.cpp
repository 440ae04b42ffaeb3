#include "Platform/UIKit/UITabBarItem.h"

std::shared_ptr<UIBarItemAppearance> UITabBarItem::appearance() {
    return appearanceWhenContainedIn({});
}

std::shared_ptr<UIBarItemAppearance> UITabBarItem::appearanceWhenContainedIn(
    std::vector<PlatformAppearanceContainer> containers) {
    return addAppearanceRule(rulesOf<UITabBarItem>(), std::move(containers));
}
