#include "General/Account/ZUNPasswordManagerExtension.h"

bool ZUNPasswordManagerExtension::isZUNAppAvailable() {
    return PlatformPasswordManagerExtension::sharedExtension()->isAppExtensionAvailable();
}
