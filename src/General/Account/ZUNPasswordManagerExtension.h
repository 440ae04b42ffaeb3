#pragma once

#include <memory>

#include "Platform/ThirdParty/PasswordManager/PlatformPasswordManagerExtension.h"

// The app's access to the user's password manager (the device's extension
// bridge). Main thread only.
class ZUNPasswordManagerExtension : public PlatformPasswordManagerExtension {
public:
    // Whether the password manager's app extension is available.
    static bool isZUNAppAvailable();
    // The bridge's light navigation-bar icon.
    static constexpr const char* kNavigationBarLightImageName = "password-manager-navbar-light";
};
