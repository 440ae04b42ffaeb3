#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/Json.h"
#include "Platform/UIKit/UIApplication.h"

class UIViewController;

// What the application shell calls of the feature subsystems at launch and
// for events from outside, one operation each. The composition root installs
// the subsystems' operations at start-up, before the launch; while one is not
// installed the shell records "not available" in the app event log where it
// would have called it, and does nothing in its place. Main thread only.
struct ZUNShellServices {
    // The photo picker's class-wide settings.
    std::function<void()> configurePhotoPicker;
    // The progress HUD's look.
    std::function<void()> setupProgressHUD;
    // Notifications: the categories to register, clearing delivered ones,
    // handing a payload or an action over (the handler calls the completion).
    std::function<std::vector<std::shared_ptr<UIUserNotificationCategory>>()> notificationCategories;
    std::function<void()> clearAllNotifications;
    std::function<void(const Json& payload, std::function<void(UIBackgroundFetchResult)> completion)>
        handleNotification;
    std::function<void(const std::string& identifier, const Json& payload, const Json& responseInfo,
                       std::function<void()> completion)>
        handleNotificationAction;
    // My space: the five checks of what is new (messages, system
    // notifications, information posts, friend requests, received flowers),
    // clearing every badge, and the upload badge.
    std::function<void()> checkMySpaceNews;
    std::function<void()> clearMySpaceBadges;
    std::function<void(long)> setUploadBadge;
    // The chat login and the chat database's synchronisation.
    std::function<void()> chatLogin;
    // The number of failed display-wall uploads stored for a user (called on
    // a background queue).
    std::function<long(const std::string& userId)> displayWallUploadCount;
    // The daily login reward: its update on a login change.
    std::function<void()> presentUpdateWhenUserChange;
    // The game scanner: codes of the publisher's games installed on the
    // device.
    std::function<std::vector<std::string>()> installedAppsGameCode;

    // The web container's white list: entry types that another app's URL may
    // open ("open_app_with_common_entry_types"); none or empty allows nothing.
    // The launch installs the current white list's when nothing else is.
    std::function<std::vector<std::string>()> openAppWithCommonEntryTypes;

    static ZUNShellServices& shared();
};
