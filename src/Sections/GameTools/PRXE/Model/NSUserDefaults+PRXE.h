#pragma once
// The game tools' first-launch flags in the standard user defaults. An
// absent key counts as a tool never launched. A caller that is told "first
// time" sets the flag at once, so each tool hears it once per installation.

#include <string>

inline constexpr const char* ZUNFirstTimeToLaunchPRXEKey = "firstTimeToLaunchPRXEKey";
inline constexpr const char* ZUNFirstTimeToLaunchVMRTKey = "firstTimeToLaunchVMRTKey";

struct NSUserDefaultsPRXE {
    NSUserDefaultsPRXE() = delete;

    // True unless the standard user defaults hold a true boolean under the key.
    static bool isFirstTimeLaunchWithKey(const std::string& key);
    // Stores true under the key and synchronises at once.
    static void setFirstTimeLaunchWithKey(const std::string& key);

    static bool isFirstTimeLaunchPXRE() { return isFirstTimeLaunchWithKey(ZUNFirstTimeToLaunchPRXEKey); }
    static void setFirstTimeLaunchPXRE() { setFirstTimeLaunchWithKey(ZUNFirstTimeToLaunchPRXEKey); }
    static bool isFirstTimeLaunchVMRT() { return isFirstTimeLaunchWithKey(ZUNFirstTimeToLaunchVMRTKey); }
    static void setFirstTimeLaunchVMRT() { setFirstTimeLaunchWithKey(ZUNFirstTimeToLaunchVMRTKey); }
};
