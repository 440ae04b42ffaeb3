#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "General/Base/Push/ZUNNotificationHandler.h"

class UIUserNotificationCategory;

// The one dispatcher of remote notifications and their actions: the payload's
// "type" picks the handler that declares it (exact text equality); a payload
// that is not a non-empty dictionary, or whose "type" is missing, empty or
// declared by no handler, goes to the default handler. It starts with its own
// three handlers (default, "my-msg", "system-msg"); the launch adds the
// others (chat, friend requests, friends) with registerNotificationHandler.
// Main thread only.
class ZUNNotificationManager : public NSObject {
public:
    static std::shared_ptr<ZUNNotificationManager> manager();
    ZUNNotificationManager();
    ~ZUNNotificationManager() override;

    // Adds a handler (once; a handler already held is not added again).
    void registerNotificationHandler(const std::shared_ptr<ZUNNotificationHandler>& handler);

    const std::vector<std::shared_ptr<ZUNNotificationHandler>>& notificationHandlers() const { return handlers_; }
    const std::shared_ptr<ZUNNotificationHandler>& defaultNotificationHandler() const { return defaultHandler_; }

    // The categories the handlers declare, for push registration.
    std::vector<std::shared_ptr<UIUserNotificationCategory>> notificationCategorys() const;
    // True when the chosen handler took the payload; otherwise the completion
    // has been called with "no data".
    bool handleNotification(const Json& payload, ZUNNotificationHandler::FetchCompletion completion);
    // True when the chosen handler took the action; otherwise the completion
    // has been called.
    bool handleActionWithIdentifier(const std::string& identifier, const Json& payload, const Json& responseInfo,
                                    ZUNNotificationHandler::ActionCompletion completion);
    std::shared_ptr<ZUNNotificationHandler> handlerForNotification(const Json& payload) const;
    static std::optional<std::string> typeForNotification(const Json& payload);
    // Clears delivered notifications: the application badge to 1, then 0.
    void clearAllNotifications();

private:
    std::vector<std::shared_ptr<ZUNNotificationHandler>> handlers_;
    std::shared_ptr<ZUNNotificationHandler> defaultHandler_;
};
