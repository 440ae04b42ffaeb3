#include "General/Controls/UIDevice+ZUNEnhance.h"

#include <string>

#include "Platform/Foundation/PlatformDevice.h"

bool isIPhone4Or4S() {
    static const std::string machine = PlatformDevice::machineIdentifier();
    return machine == "iPhone3,1" || machine == "iPhone3,2" || machine == "iPhone3,3" || machine == "iPhone4,1";
}
