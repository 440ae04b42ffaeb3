#include "Sections/GameTools/PRXE/Model/NSUserDefaults+PRXE.h"

#include "Platform/Foundation/NSUserDefaults.h"

bool NSUserDefaultsPRXE::isFirstTimeLaunchWithKey(const std::string& key) {
    return !NSUserDefaults::standardUserDefaults()->boolForKey(key);
}

void NSUserDefaultsPRXE::setFirstTimeLaunchWithKey(const std::string& key) {
    auto defaults = NSUserDefaults::standardUserDefaults();
    defaults->setBool(true, key);
    defaults->synchronize();
}
