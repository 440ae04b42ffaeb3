#include "General/Controls/UIDevice+ZUNEnhance.h"

#include <algorithm>

#include "Platform/Foundation/PlatformDevice.h"

const std::string& machineName() {
    static const std::string machine = PlatformDevice::machineIdentifier();
    return machine;
}

bool machineNameInList(const std::vector<std::string>& names) {
    const std::string& machine = machineName();
    return std::find(names.begin(), names.end(), machine) != names.end();
}

bool isSimulator() {
    return machineNameInList({"i386", "x86_64"});
}
bool isIPhone4() {
    return machineNameInList({"iPhone3,1", "iPhone3,2", "iPhone3,3"});
}
bool isIPhone4S() {
    return machineNameInList({"iPhone4,1"});
}
bool isIPhone4Or4S() {
    return isIPhone4() || isIPhone4S();
}
bool isIPhone5() {
    return machineNameInList({"iPhone5,1", "iPhone5,2"});
}
bool isIPhone5C() {
    return machineNameInList({"iPhone5,3", "iPhone5,4"});
}
bool isIPhone5S() {
    return machineNameInList({"iPhone6,1", "iPhone6,2"});
}
bool isIPhone5Or5COr5S() {
    return isIPhone5() || isIPhone5C() || isIPhone5S();
}
bool isIPhone6() {
    return machineNameInList({"iPhone7,2"});
}
bool isIPhone6Plus() {
    return machineNameInList({"iPhone7,1"});
}
bool isIPhone6S() {
    return machineNameInList({"iPhone8,1"});
}
bool isIPhone6SPlus() {
    return machineNameInList({"iPhone8,2"});
}

void debugDevice() {
    (void)isSimulator();
    (void)isIPhone4();
    (void)isIPhone4S();
    (void)isIPhone4Or4S();
    (void)isIPhone5();
    (void)isIPhone5C();
    (void)isIPhone5S();
    (void)isIPhone5Or5COr5S();
    (void)isIPhone6();
    (void)isIPhone6Plus();
}
