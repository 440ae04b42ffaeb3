#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "General/Base/Push/ZUNNotificationHandler.h"

class ZUNInAppNotificationDefaultItem;
class ZUNUserInfoModel;

// Pushes of type "friend-request" ("params"."user_id": the requester).
//
// Opened by the user (app not active): the friend-request screen, after a
// login check. In front with a user: the count check when the request screen
// is in front (it refreshes the badge and the screen's head), else a banner
// with "接受" once the server confirms the request still stands. In front
// without a user: nothing. The category "friend-request" (system 8.0 on)
// offers "accept", which accepts in the background; its completion runs once
// every server call it started has ended.
//
// The banner goes through the screenshot services' in-app banner. Main thread
// only; the banner's blocks hold the handler weakly.
class ZUNFriendRequestNotificationHandler : public ZUNNotificationHandler {
public:
    static constexpr const char* acceptActionIdentifier = "accept";
    static constexpr double kBannerDuration = 3.5;

    static std::shared_ptr<ZUNFriendRequestNotificationHandler> handler();

    std::optional<std::string> notificationType() const override { return std::string("friend-request"); }
    bool respondsToNotificationCategory() const override { return true; }
    std::shared_ptr<UIUserNotificationCategory> notificationCategory() const override;
    bool respondsToHandleNotification() const override { return true; }
    void handleNotification(const Json& payload, FetchCompletion completion) override;
    bool respondsToHandleActionWithIdentifier() const override { return true; }
    void handleActionWithIdentifier(const std::string& identifier, const Json& payload, const Json& responseInfo,
                                    ActionCompletion completion) override;

    void handleFriendRequestRemoteNotification(const Json& payload);
    void showInAppNotificationWithNotification(const Json& payload);
    void acceptFriendRequestWithUser(const std::string& userId, std::function<void()> completion);
    void popupFriendRequestListIfNeeded();
    std::shared_ptr<ZUNInAppNotificationDefaultItem> inAppNotificationItemForUser(const ZUNUserInfoModel& user);

    // "params"."user_id" when "params" is a non-empty object and the id a
    // non-empty text.
    static std::optional<std::string> requesterOfPayload(const Json& payload);
};
