#pragma once
#include <memory>
#include <optional>
#include <string>

#include "General/Base/Push/ZUNNotificationHandler.h"

// The handler of payloads no other handler declares: it opens the payload's
// "entry". The entry came from outside the app, so the router builds it as
// an outside entry (web pages only on the local templates or on hosts the
// web container trusts); the screen is presented in a navigation controller
// with a "关闭" button over the frontmost screen. While the app is active the
// user is asked first ("新消息提醒" / the alert's text, "取消" / "去看看", the
// payload's "aps"/"alert" dictionary may set title and button), except for
// "open_app" entries, which show nothing; otherwise the entry opens at once.
// The fetch completion always gets "no data", at once. Main thread only.
class ZUNDefaultNotificationHandler : public ZUNNotificationHandler {
public:
    // The texts of the alert that asks first.
    struct Alert {
        std::string title = "新消息提醒";
        std::optional<std::string> message;  // none when "alert" is neither text nor dictionary
        std::string actionTitle = "去看看";
    };

    static std::shared_ptr<ZUNDefaultNotificationHandler> handler();
    ~ZUNDefaultNotificationHandler() override;

    bool respondsToNotificationCategory() const override { return true; }
    // A category without identifier and without actions.
    std::shared_ptr<UIUserNotificationCategory> notificationCategory() const override;
    bool respondsToHandleNotification() const override { return true; }
    void handleNotification(const Json& payload, FetchCompletion completion) override;

    // "aps"/"alert" as a text (the message) or a dictionary ("title" and
    // "action-loc-key" when non-empty, "body" as the message).
    static Alert alertForPayload(const Json& payload);
    // Builds the entry's screen and presents it; false when nothing opened.
    static bool openEntry(const Json& entry);
};
