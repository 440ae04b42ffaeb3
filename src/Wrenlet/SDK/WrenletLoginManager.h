#pragma once
#include <functional>
#include <memory>
#include <string>

#include "Platform/Foundation/NSError.h"
#include "Platform/Foundation/NSObject.h"
#include "Platform/Foundation/PassKey.h"
#include "Wrenlet/XMPP/XMPPMulticastDelegate.h"
#include "Wrenlet/XMPP/XMPPStream.h"

class NSNotification;
class NSNotificationCenter;
class WrenletAccount;
class WrenletSDK;
class WrenletLoginManager;
class WrenletLoginHelper;
class WrenletLogoutHelper;
class WrenletReconnectHelper;

// The login manager's listeners; every method optional, each called
// asynchronously on the main queue.
class WrenletLoginManagerDelegate {
public:
    virtual ~WrenletLoginManagerDelegate() = default;
    virtual void loginManagerDidConnect(WrenletLoginManager&) {}
    virtual void loginManagerDidDisconnect(WrenletLoginManager&) {}
    // The server refused the token on a reconnection: log in again with a new one.
    virtual void loginManagerTokenExpired(WrenletLoginManager&) {}
};

// Errors of logging in and out ("WrenletLoginErrorDomain").
inline constexpr const char* WrenletLoginErrorDomain = "WrenletLoginErrorDomain";
enum : long {
    WrenletLoginErrorWrongToken = 0,     // "Token不正确"
    WrenletLoginErrorTimeout = 1,        // "登陆超时"
    WrenletLoginErrorConnectFailed = 2,  // "连接服务器失败"
    WrenletLoginErrorParameter = 3,      // "参数错误"
    WrenletLoginErrorBusy = 4,           // "用户已经登陆", "上一次登陆还没有完成"
    WrenletLoginErrorUnknown = 5,        // "未知错误 %ld"
};

// Logs the one chat account of the process in on the SDK's stream with a
// token from the application server, keeps it connected (after network
// losses, and across the app going to the background and back), and logs it
// out. One short-lived helper does each job: a login helper per login, a
// logout helper per logout, a reconnect helper while an account is logged in.
//
// A login or logout asked for while another runs is refused with code 4
// "上一次登陆还没有完成" and changes nothing.
//
// Threads: main thread only. The helpers hear the stream on the main queue;
// delegates are called asynchronously on the main queue, so a login's
// completion runs before loginManagerDidConnect reaches them.
class WrenletLoginManager : public NSObject {
public:
    using Completion = std::function<void(NSErrorPtr)>;

    static std::shared_ptr<WrenletLoginManager> initWithSDK(const std::shared_ptr<WrenletSDK>& sdk);
    ~WrenletLoginManager() override;

    // Logs in and reports the outcome once to completion (nil on success):
    // code 0 wrong token, 1 time-out, 2 connection failed, 3/4/5 a connect
    // that could not start. A failed first connection is not retried.
    void login(const std::shared_ptr<WrenletAccount>& account, const std::string& token, Completion completion);
    // Starts connecting and returns at once: the stream's own error (not
    // translated) when the connect cannot start, else null. Success shows in
    // loginManagerDidConnect; failed connections are retried; a refused token
    // gives loginManagerTokenExpired.
    NSErrorPtr autoLogin(const std::shared_ptr<WrenletAccount>& account, const std::string& token);
    // Disconnects and forgets the account; completion gets null (at once when
    // the stream was already down) or the busy refusal.
    void logout(Completion completion);

    void addDelegate(const std::shared_ptr<WrenletLoginManagerDelegate>& delegate);
    void removeDelegate(const WrenletLoginManagerDelegate* delegate);

    bool isConnected() const { return isConnected_; }
    const std::shared_ptr<WrenletAccount>& userAccount() const { return userAccount_; }
    double loginTimeout() const { return loginTimeout_; }
    void setLoginTimeout(double seconds) { loginTimeout_ = seconds; }
    std::shared_ptr<XMPPStream> xmppStream() const;
    std::shared_ptr<WrenletSDK> sdk() const { return sdk_.lock(); }
    const std::shared_ptr<WrenletLoginHelper>& loginHelper() const { return loginHelper_; }
    const std::shared_ptr<WrenletLogoutHelper>& logoutHelper() const { return logoutHelper_; }
    const std::shared_ptr<WrenletReconnectHelper>& reconnectHelper() const { return reconnectHelper_; }

    // Steps the helpers call.
    void doneLogin(bool success);
    void doneLogout(bool success);
    void tokenExpired();
    // The first report of authentication while not connected, and the first of
    // disconnection while connected: each flips isConnected with one delegate call.
    void markConnected();
    void markDisconnected();

    explicit WrenletLoginManager(const std::shared_ptr<WrenletSDK>& sdk);

private:
    bool refuseWhenBusy(NSErrorPtr* refusal) const;
    void setUserAccount(std::shared_ptr<WrenletAccount> account);
    void tell(void (WrenletLoginManagerDelegate::*call)(WrenletLoginManager&));

    bool isConnected_ = false;
    std::shared_ptr<WrenletAccount> userAccount_;
    double loginTimeout_ = 30.0;
    std::weak_ptr<WrenletSDK> sdk_;
    XMPPMulticastDelegate<WrenletLoginManagerDelegate> multicastDelegate_;
    std::shared_ptr<WrenletLoginHelper> loginHelper_;
    std::shared_ptr<WrenletLogoutHelper> logoutHelper_;
    std::shared_ptr<WrenletReconnectHelper> reconnectHelper_;
};

// The common base of the login helpers: a completion (run at most once) and
// the manager; it listens to the manager's stream on the main queue from
// start() until it is released. It also makes the library's login errors.
class BaseHelper : public NSObject, public XMPPStreamDelegate {
public:
    using Completion = WrenletLoginManager::Completion;

    BaseHelper(Completion completion, const std::shared_ptr<WrenletLoginManager>& manager);
    ~BaseHelper() override;

    static NSErrorPtr errorWithCode(long code, const std::string& message);
    // The stream's codes: 2 and 3 give 3 "参数错误", 1 gives 4 "用户已经登陆",
    // any other gives 5 "未知错误 <code>".
    static NSErrorPtr translateError(const NSErrorPtr& streamError);

    std::shared_ptr<WrenletLoginManager> manager() const { return manager_.lock(); }

protected:
    // Registers with the stream (needs the helper's shared owner).
    void start();
    // Runs the completion once, then forgets it.
    void complete(NSErrorPtr error);
    std::shared_ptr<XMPPStream> stream() const;

private:
    Completion completion_;
    std::weak_ptr<WrenletLoginManager> manager_;
    std::weak_ptr<XMPPStream> stream_;
};

class WrenletLoginHelper : public BaseHelper {
public:
    static std::shared_ptr<WrenletLoginHelper> initWithAccount(const std::shared_ptr<WrenletAccount>& account,
                                                               const std::string& token, Completion completion,
                                                               const std::shared_ptr<WrenletLoginManager>& manager);
    WrenletLoginHelper(PassKey<WrenletLoginHelper>, std::shared_ptr<WrenletAccount> account, std::string token,
                       Completion completion, const std::shared_ptr<WrenletLoginManager>& manager);

    const std::shared_ptr<WrenletAccount>& userAccount() const { return userAccount_; }
    const std::string& token() const { return token_; }

    // Sets the stream's JID (which drops any resumption token) and starts
    // connecting; the stream's error when that cannot start.
    NSErrorPtr process(double timeoutSeconds);
    void doneLogin(NSErrorPtr error);

    void xmppStreamDidConnect(XMPPStream&) override;
    void xmppStreamDidAuthenticate(XMPPStream&) override;
    void xmppStreamDidNotAuthenticate(XMPPStream&, XMPPElement::Ptr) override;
    void xmppStreamConnectDidTimeout(XMPPStream&) override;
    void xmppStreamDidDisconnect(XMPPStream&, NSErrorPtr) override;

private:
    std::shared_ptr<WrenletAccount> userAccount_;
    std::string token_;
};

class WrenletLogoutHelper : public BaseHelper {
public:
    static std::shared_ptr<WrenletLogoutHelper> initWithCompletion(Completion completion,
                                                                   const std::shared_ptr<WrenletLoginManager>& manager);
    WrenletLogoutHelper(PassKey<WrenletLogoutHelper>, Completion completion,
                        const std::shared_ptr<WrenletLoginManager>& manager);

    // Disconnects the stream (reports at once when it is already down).
    void process(double timeoutSeconds);
    void doneLogout(NSErrorPtr error);

    void xmppStreamDidDisconnect(XMPPStream&, NSErrorPtr) override;
};

// Alive while an account is logged in: authenticates each new connection with
// the token, follows the connection state, disconnects when the app goes to
// the background and reconnects when it comes back.
class WrenletReconnectHelper : public BaseHelper {
public:
    static std::shared_ptr<WrenletReconnectHelper> initWithToken(const std::string& token,
                                                                 const std::shared_ptr<WrenletLoginManager>& manager);
    WrenletReconnectHelper(PassKey<WrenletReconnectHelper>, std::string token,
                           const std::shared_ptr<WrenletLoginManager>& manager);
    ~WrenletReconnectHelper() override;

    // Arms the reconnect module for the connect and connects with no time-out
    // (the stream offers a held resumption token); a refusal to start is ignored.
    void reconnect();
    void disconnect();
    void applicationDidEnterBackground(const NSNotification&);
    void applicationWillEnterForeground(const NSNotification&);

    void xmppStreamDidConnect(XMPPStream&) override;
    void xmppStreamDidAuthenticate(XMPPStream&) override;
    void xmppStreamDidNotAuthenticate(XMPPStream&, XMPPElement::Ptr) override;
    void xmppStreamDidDisconnect(XMPPStream&, NSErrorPtr) override;

private:
    void observeApplication();
    std::string token_;
    std::weak_ptr<NSNotificationCenter> center_;
};
