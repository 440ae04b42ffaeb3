#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

class NSObject;

inline constexpr const char* ZUNNewSystemNotificationNotificationName = "ZUNNewSystemNotificationNotificationName";

// The class side of the system-notification list: the check for new
// notifications and the version of the list the user has read (per user,
// "ZUNSystemNotificationVersion" followed by the user id).
//
// The check raises the mine tab's "systemNotification" badge (a flag, 1 or
// 0) when the server's version is non-empty, differs from the read one and
// comes with items; it then posts "ZUNNewSystemNotificationNotificationName"
// with notificationSender() as sender. Every other outcome, a failed request
// included, clears the badge. Main thread only; the completion runs on the
// main thread, once, and receives whether the badge was raised.
class ZUNSystemNotificationViewController {
public:
    using CheckCompletion = std::function<void(bool hasNew)>;

    static void checkNewSystemNotificationWithCompletion(CheckCompletion completion);

    // Stands for the class as the sender of the notification.
    static std::shared_ptr<NSObject> notificationSender();

    static std::string localVersionKey();
    static std::optional<std::string> getLocalVersion();
    static void setLocalVersion(const std::string& version);
    // False for an empty version.
    static bool isSameVersion(const std::string& version);
};
