#pragma once

// Registers the homepage section's screens by class name at launch:
// "ZUNOthersHomepageViewController" ({"user_id", "priorAlbum"}) and
// "ZUNPrivacyViewController" ({"style"}).
class ZUNHomepageScreens {
public:
    ZUNHomepageScreens() = delete;
    static void registerScreens();
};
