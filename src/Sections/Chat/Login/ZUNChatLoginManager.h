#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSError.h"
#include "Platform/Foundation/NSObject.h"
#include "Wrenlet/Messages/WrenletConversationManager.h"
#include "Wrenlet/Messages/WrenletMessageManager.h"
#include "Wrenlet/SDK/WrenletLoginManager.h"

class WrenletAccount;
class WrenletSDK;

inline constexpr const char* ZUNChatLoginManagerAccountChangedNotification =
    "ZUNChatLoginManagerAccountChangedNotification";
inline constexpr const char* ZUNChatLoginManagerConnectionChangedNotificationName =
    "ZUNChatLoginManagerConnectionChangedNotificationName";

// What the chat login needs of the chat library: its login, message and
// conversation managers as far as the login uses them. The default goes to
// WrenletSDK::sharedSDK(); tests install their own stand-in.
class ZUNChatLoginLibrary {
public:
    virtual ~ZUNChatLoginLibrary() = default;
    virtual std::shared_ptr<WrenletAccount> userAccount() = 0;
    virtual bool isConnected() = 0;
    // Starts connecting the account (reconnecting by itself from then on):
    // null when started, else the refusal (code 4 while another login or
    // logout runs).
    virtual NSErrorPtr autoLogin(const std::shared_ptr<WrenletAccount>& account, const std::string& token) = 0;
    virtual void logout(std::function<void(NSErrorPtr)> completion) = 0;
    // The message manager's sendMessage, keepMessage and retryMessage.
    virtual bool sendMessage(const std::string& body, const std::shared_ptr<WrenletAccount>& to) = 0;
    virtual std::string keepMessage(const std::string& body, const std::shared_ptr<WrenletAccount>& to,
                                    const std::shared_ptr<WrenletAccount>& from) = 0;
    virtual void retryMessage(const std::string& messageID) = 0;
    virtual std::uint64_t totalUnreadCount() = 0;
    virtual void setThumbnailSizer(WrenletMessageManager::ThumbnailSizer sizer) = 0;
    virtual void addLoginDelegate(const std::shared_ptr<WrenletLoginManagerDelegate>& delegate) = 0;
    virtual void addMessageDelegate(const std::shared_ptr<WrenletMessageManagerDelegate>& delegate) = 0;
    virtual void removeMessageDelegate(const WrenletMessageManagerDelegate* delegate) = 0;
    virtual void addConversationDelegate(const std::shared_ptr<WrenletConversationManagerDelegate>& delegate) = 0;
    virtual void removeConversationDelegate(const WrenletConversationManagerDelegate* delegate) = 0;

    // The chat library's shared instance.
    static std::shared_ptr<ZUNChatLoginLibrary> sharedSDKLibrary();
};

// What the chat login reaches above or beside it; the launch installs them.
// While one is missing the login does without it and records "not available"
// in the app event log once.
struct ZUNChatLoginServices {
    // setChatBadge: of the mine tab's badge manager.
    std::function<void(unsigned long count)> setChatBadge;
    // The display size (points) that a chat image message shows an image of
    // this size at.
    std::function<CGSize(CGSize imageSize)> thumbnailSizeForImageSize;

    static ZUNChatLoginServices& shared();
};

// Keeps the chat library's account in step with the app's logged-in user.
//
// The chat server takes the app user's id with a password issued by the
// application server ("/chat/login"); the manager keeps issued passwords in
// the keychain item "ZUNChatLoginManagerStoredPasswordsKey" (JSON of user id
// to password, DES-enciphered, at most three users), logs the chat account in
// with automatic reconnection, retries a failed try after retryInterval up to
// maximumRetryCount tries (the last try always with a fresh password), logs
// the old account out before a new user's goes in, and starts over when the
// chat server refuses the stored password.
//
// Posts, object the manager and no user info:
// - "ZUNChatLoginManagerAccountChangedNotification" when a chat login has
//   started, a logout finished without error, or every try of a series failed;
// - "ZUNChatLoginManagerConnectionChangedNotificationName" when the library
//   reports the account connected or disconnected.
// From the first account notification on, every change of the library's
// unread total goes to the chat badge (ZUNChatLoginServices::setChatBadge).
//
// The chat logs in at launch (loginIfNeeded) and at every app login change,
// whatever screen is open. A login change may come before the new user's
// profile (the login's profile request answers later), and the chat account
// is the profile's user id: the manager also follows the profile, and logs
// the chat in as soon as the logged-in user's id is known and is not the chat
// account's (unless a series for that user already runs).
//
// Messages the chat screens send go through sendMessage: while the chat is
// connected they leave at once; otherwise they are kept in the chat store
// for the own account (the logged-in user's) as not sent, with their resend
// control, and sent when that account connects.
//
// One shared instance for the process. Main thread only: the library's
// delegate calls, the HTTP blocks and every wait arrive on the main queue.
class ZUNChatLoginManager : public NSObject,
                            public WrenletLoginManagerDelegate,
                            public WrenletMessageManagerDelegate,
                            public WrenletConversationManagerDelegate {
public:
    // The keychain account of the stored passwords.
    static constexpr const char* kStoredPasswordsKey = "ZUNChatLoginManagerStoredPasswordsKey";
    static constexpr std::size_t kMaximumStoredPasswords = 3;

    // Created on the first call: registers itself with the chat library
    // (login delegate, thumbnail sizer) and listens to app login changes.
    static std::shared_ptr<ZUNChatLoginManager> manager();
    // The chat library the shared instance uses; set before the first
    // manager() call (tests), else the chat library's shared instance.
    static void setLibraryForSharedManager(std::shared_ptr<ZUNChatLoginLibrary> library);

    explicit ZUNChatLoginManager(std::shared_ptr<ZUNChatLoginLibrary> library);
    ~ZUNChatLoginManager() override;

    long maximumRetryCount = 10;
    double retryInterval = 3.5;

    // The chat library is connected and has an account.
    bool connected() const;
    // "WrenletDomainName" of the bundle configuration ("" when missing).
    static std::string domainName();
    const std::shared_ptr<ZUNChatLoginLibrary>& library() const { return library_; }
    std::shared_ptr<WrenletSDK> sharedWrenletSDK() const;

    // Logs the app user's chat account in unless it is already; logs another
    // chat user out first.
    void loginIfNeeded();
    // Logs the chat account out (nothing to do without one), then runs
    // completion whether or not that worked.
    void logoutWithCompletion(std::function<void()> completion);
    // One try of a series (see the class comment).
    void loginWithUserId(const std::string& userId, long retryCount);
    void chatLoginWithUserId(const std::string& userId, const std::string& password, long retryCount);
    // Re-registers the message and conversation delegates, sets the chat
    // badge and posts the account notification.
    void postChatAccountChangedNotification();
    // The app login changed: logs the old user's chat account out (when
    // there was an old user), then the new one's in (when there is one and
    // its id is known; else userInfoDidChange does once it is).
    void loginUserDidChange(bool hadOldUser, bool hasNewUser);
    // The app user's profile changed: loginIfNeeded, unless a series for the
    // profile's user runs.
    void userInfoDidChange();

    // The logged-in app user's chat account, whose messages the chat screens
    // write (none while logged out or while the user's id is not known).
    std::shared_ptr<WrenletAccount> ownAccount() const;
    // Sends a message body to the peer now when connected, else keeps it (see
    // the class comment). False when it was neither sent nor kept (no own
    // account, no store, no address): the caller still has it.
    bool sendMessage(const std::string& body, const std::shared_ptr<WrenletAccount>& to);
    // The ids of the messages kept for user, in order, not sent yet.
    std::vector<std::string> keptMessageIds(const std::string& user) const;

    // The password store.
    Json storedPasswords() const;
    void saveStoredPasswords(const Json& passwords);
    void savePassword(const std::string& password, const std::string& userId);
    void removePasswordForUserId(const std::string& userId);
    std::optional<std::string> storedPasswordForUserId(const std::string& userId) const;

    // The thumbnail size in pixels the library asks for an image of this size.
    static CGSize thumbnailSizeForImageSize(CGSize imageSize);

    // WrenletLoginManagerDelegate.
    void loginManagerDidConnect(WrenletLoginManager&) override;
    void loginManagerDidDisconnect(WrenletLoginManager&) override;
    void loginManagerTokenExpired(WrenletLoginManager&) override;
    // WrenletConversationManagerDelegate.
    void conversationManagerDidChangeTotalUnreadCount(WrenletConversationManager&, std::uint64_t count) override;

private:
    void registerWithLibrary();
    void setChatBadge(unsigned long count);
    void retryLater(const std::string& userId, long retryCount);
    static std::optional<std::string> appUserId();
    static bool appUserLoggedIn();
    void endSeries(const std::string& userId);
    void sendKeptMessages();

    std::shared_ptr<ZUNChatLoginLibrary> library_;
    // The user of the login series under way (the last one started).
    std::optional<std::string> seriesUserId_;
    struct KeptMessage {
        std::string user;
        std::string messageId;
    };
    std::vector<KeptMessage> keptMessages_;
};
