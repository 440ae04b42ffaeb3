#pragma once
#include <functional>
#include <memory>
#include <string>

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSError.h"
#include "Platform/Foundation/NSObject.h"
#include "Platform/UIKit/UIAlertView.h"

class WrenletAccount;

// What a quick reply needs of the chat library. The default goes to
// WrenletSDK::sharedSDK(); tests install their own stand-in.
class ZUNChatTaskLibrary {
public:
    virtual ~ZUNChatTaskLibrary() = default;
    // Connects when needed, sends, and reports (null or the error) on the
    // main queue.
    virtual void quickSendMessage(const std::string& body, const std::shared_ptr<WrenletAccount>& account,
                                  std::function<void(NSErrorPtr)> completion) = 0;
    virtual void markMessageRead(const std::string& messageId) = 0;

    static std::shared_ptr<ZUNChatTaskLibrary> sharedSDKLibrary();
};

// What the app does with a chat push beyond receiving it: opening the chat
// with the sender of a tapped push, sending a reply typed into the push, and
// the one-time prompt to switch notifications on.
//
// Main thread only. One shared instance for the process.
class ZUNChatTaskManager : public NSObject, public UIAlertViewDelegate {
public:
    // The user defaults key set once the prompt has been shown.
    static constexpr const char* kPermissionAskedKey = "ZUNChatTaskManagerUserNotificationPermissionAskedKey";
    static constexpr const char* kPermissionMessageFormat = "你现在无法收到新消息通知。请到系统“设置-通知-%@”中开启。";

    static std::shared_ptr<ZUNChatTaskManager> manager();

    const std::shared_ptr<ZUNChatTaskLibrary>& library() const { return library_; }
    void setLibrary(std::shared_ptr<ZUNChatTaskLibrary> library) { library_ = std::move(library); }

    // The "params" of a tapped chat push: opens the chat with "user_id_from"
    // after a login check, unless the app is active (a push that arrives
    // while the app is in use opens nothing).
    void handleChatRemoteNotification(const Json& params);
    // Opens the chat with the user from wherever the app is: nothing when
    // that chat is in front; the message centre switches when it is in front
    // (or just below a chat with someone else); otherwise the task
    // navigation controller is presented with the chat on top. Only while
    // the app user is logged in.
    void chatWithUserId(const std::string& userId);
    // Sends the typed text of the response info to "user_id_from" outside
    // the normal chat connection and marks "message_id" read once the send
    // succeeded (a failed send leaves the pushed message unread). completion
    // runs once, when the library reported back or at once when there is
    // nothing to send.
    void handleChatRemoteNotification(const Json& params, const Json& responseInfo, std::function<void()> completion);

    // Once per install, while notifications are off: stores the flag and
    // shows the alert (with "设置" from system 8.0 on, opening the app's
    // settings page).
    void askForUserNotificationPermission();

    // UIAlertViewDelegate: the "设置" button.
    void alertViewClickedButtonAtIndex(const std::shared_ptr<UIAlertView>& alert, long buttonIndex) override;

private:
    static bool notificationsEnabled();

    std::shared_ptr<ZUNChatTaskLibrary> library_ = ZUNChatTaskLibrary::sharedSDKLibrary();
};
