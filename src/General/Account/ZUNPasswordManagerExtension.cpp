#include "General/Account/ZUNPasswordManagerExtension.h"

#include "Platform/Foundation/PlatformThreadCheck.h"

bool ZUNPasswordManagerExtension::isZUNAppAvailable() {
    ZUN_ASSERT_MAIN_THREAD();
    return PlatformPasswordManagerExtension::sharedExtension()->isAppExtensionAvailable();
}
