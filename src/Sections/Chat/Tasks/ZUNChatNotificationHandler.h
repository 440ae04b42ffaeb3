#pragma once
#include <memory>
#include <optional>
#include <string>

#include "General/Base/Push/ZUNNotificationHandler.h"

// The handler of pushes whose "type" is "chat": it declares the category
// "chat" with the typed-text quick reply "chat-quick-reply" (from system 9.0
// on; none before), hands a tapped push's "entry" → "params" to the chat
// task manager, and sends a quick reply inside a background task that ends
// exactly once (when the send reports back or when background time runs
// out, whichever comes first). Main thread only.
class ZUNChatNotificationHandler : public ZUNNotificationHandler {
public:
    static constexpr const char* kNotificationType = "chat";
    static constexpr const char* kCategoryIdentifier = "chat";
    static constexpr const char* kQuickReplyIdentifier = "chat-quick-reply";
    static constexpr const char* kQuickReplyTitle = "回复";

    static std::shared_ptr<ZUNChatNotificationHandler> handler();

    std::string quickReplyIdentifier() const { return kQuickReplyIdentifier; }

    // A push's "entry" → "params" when both are non-empty objects; null
    // otherwise (the push is then ignored).
    static Json paramsOfPayload(const Json& payload);

    std::optional<std::string> notificationType() const override { return std::string(kNotificationType); }
    bool respondsToNotificationCategory() const override { return true; }
    std::shared_ptr<UIUserNotificationCategory> notificationCategory() const override;
    bool respondsToHandleNotification() const override { return true; }
    // Always completes with UIBackgroundFetchResultNoData.
    void handleNotification(const Json& payload, FetchCompletion completion) override;
    bool respondsToHandleActionWithIdentifier() const override { return true; }
    // The action's completion runs once, when the reply has been handed over.
    void handleActionWithIdentifier(const std::string& identifier, const Json& payload, const Json& responseInfo,
                                    ActionCompletion completion) override;
};
