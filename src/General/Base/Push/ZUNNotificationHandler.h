#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSObject.h"
#include "Platform/UIKit/UIApplication.h"

class UIUserNotificationCategory;

// One kind of remote notification and what the app does with it. The
// notification manager picks the handler whose type equals the payload's
// "type" (the default handler when none does) and hands the payload or the
// chosen action over. Every operation is optional: a handler says which ones
// it answers, and the manager completes on its behalf for the others.
// Handlers are one shared instance per class (`handler()`). Main thread only.
class ZUNNotificationHandler : public NSObject {
public:
    ~ZUNNotificationHandler() override;

    using FetchCompletion = std::function<void(UIBackgroundFetchResult)>;
    using ActionCompletion = std::function<void()>;

    // The payload "type" this handler serves; none for a handler chosen by
    // default only.
    virtual std::optional<std::string> notificationType() const { return std::nullopt; }

    // The interactive category the handler declares for push registration,
    // or null.
    virtual bool respondsToNotificationCategory() const { return false; }
    virtual std::shared_ptr<UIUserNotificationCategory> notificationCategory() const { return nullptr; }

    // Takes a delivered payload; the handler must call `completion` (with
    // UIBackgroundFetchResultNoData unless it fetched something).
    virtual bool respondsToHandleNotification() const { return false; }
    virtual void handleNotification(const Json& payload, FetchCompletion completion);

    // Takes an action chosen on a delivered payload; `responseInfo` holds the
    // typed text of a text-input action (null when none). The handler must
    // call `completion`.
    virtual bool respondsToHandleActionWithIdentifier() const { return false; }
    virtual void handleActionWithIdentifier(const std::string& identifier, const Json& payload,
                                            const Json& responseInfo, ActionCompletion completion);
};
