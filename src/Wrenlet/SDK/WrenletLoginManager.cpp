/*
 * Runs login, logout and reconnection over one XMPP stream by giving each job to a helper object
 * that listens to the stream and reports back to the manager. A login or logout keeps its helper
 * in loginHelper_ or logoutHelper_ until there is a result, and a set pointer there doubles as the
 * busy flag. A successful login stores the account and installs a reconnect helper, which answers
 * later connections with the same token; autoLogin installs it as soon as the connect has started.
 * Helpers hold the manager and the stream weakly, so the manager's ownership of them makes no
 * cycle. login, autoLogin and logout must be called on the main thread.
 */
#include "Wrenlet/SDK/WrenletLoginManager.h"

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIApplication.h"
#include "Wrenlet/Account/WrenletAccount.h"
#include "Wrenlet/Messages/WrenletConversationManager.h"
#include "Wrenlet/SDK/WrenletSDK.h"
#include "Wrenlet/XMPP/XMPPLogging.h"
#include "Wrenlet/XMPP/XMPPReconnect.h"

namespace {
constexpr const char* kWrenletLoginBusyText = "上一次登陆还没有完成";

// Null once the SDK is gone, because the manager holds it weakly; callers test the result before
// arming or disarming the module.
std::shared_ptr<XMPPReconnect> wrenletLoginReconnectModule(const WrenletLoginManager& manager) {
    const auto sdk = manager.sdk();
    return sdk ? sdk->xmppReconnect() : nullptr;
}
}  // namespace

// ---- manager

WrenletLoginManager::WrenletLoginManager(const std::shared_ptr<WrenletSDK>& sdk) : sdk_(sdk) {}

WrenletLoginManager::~WrenletLoginManager() = default;

std::shared_ptr<WrenletLoginManager> WrenletLoginManager::initWithSDK(const std::shared_ptr<WrenletSDK>& sdk) {
    // The stream verifies the server's certificate against its JID's domain
    // itself, so the manager needs no say in the TLS settings.
    return std::make_shared<WrenletLoginManager>(sdk);
}

// Null when the SDK is gone. A helper built then has no stream: a login fails with
// XMPPStreamInvalidState, while a logout counts as done.
std::shared_ptr<XMPPStream> WrenletLoginManager::xmppStream() const {
    const auto sdk = sdk_.lock();
    return sdk ? sdk->xmppStream() : nullptr;
}

void WrenletLoginManager::addDelegate(const std::shared_ptr<WrenletLoginManagerDelegate>& delegate) {
    multicastDelegate_.addDelegate(delegate, dispatch_get_main_queue());
}

void WrenletLoginManager::removeDelegate(const WrenletLoginManagerDelegate* delegate) {
    multicastDelegate_.removeDelegate(delegate);
}

// The queued call holds the manager weakly, so a pending notification does not keep it alive and
// is dropped if the manager goes first.
void WrenletLoginManager::tell(void (WrenletLoginManagerDelegate::*call)(WrenletLoginManager&)) {
    std::weak_ptr<WrenletLoginManager> weak = self<WrenletLoginManager>();
    multicastDelegate_.invoke([weak, call](WrenletLoginManagerDelegate& delegate) {
        if (auto me = weak.lock()) (delegate.*call)(*me);
    });
}

// Writes *refusal only when it returns true, so the pointer must not be null. autoLogin drops its
// helper before returning, so a set loginHelper_ here comes from login.
bool WrenletLoginManager::refuseWhenBusy(NSErrorPtr* refusal) const {
    if (!loginHelper_ && !logoutHelper_) return false;
    *refusal = BaseHelper::errorWithCode(WrenletLoginErrorBusy, kWrenletLoginBusyText);
    return true;
}

// Also called with null at logout, which passes the null on to the conversation manager. Reaching
// that manager creates it if this is its first use.
void WrenletLoginManager::setUserAccount(std::shared_ptr<WrenletAccount> account) {
    userAccount_ = std::move(account);
    // The conversation manager follows the account's unread count.
    if (auto sdk = sdk_.lock()) sdk->conversationManager()->createUnreadCountMonitor(userAccount_);
}

void WrenletLoginManager::login(const std::shared_ptr<WrenletAccount>& account, const std::string& token,
                                Completion completion) {
    ZUN_ASSERT_MAIN_THREAD();
    NSErrorPtr refusal;
    if (refuseWhenBusy(&refusal)) {
        if (completion) completion(refusal);
        return;
    }
    // Must come before the connect it applies to: a first connection that fails is reported to the
    // caller, not retried behind its back.
    if (auto reconnect = wrenletLoginReconnectModule(*this)) reconnect->setReconnectForConnect(false);
    auto helper =
        WrenletLoginHelper::initWithAccount(account, token, std::move(completion), self<WrenletLoginManager>());
    // Stored before process, since from here on the pointer both marks the manager as busy and
    // identifies the helper allowed to end this login.
    loginHelper_ = helper;
    if (NSErrorPtr error = helper->process(loginTimeout_)) {
        // Clears loginHelper_ first, so the helper's own doneLogin no longer matches it and does
        // not end the login a second time. The completion then runs with the manager no longer
        // busy.
        doneLogin(false);
        helper->doneLogin(BaseHelper::translateError(error));
    }
}

// There is no completion, so the login helper serves only to check the account and start the
// connect. It is released on return, and the reconnect helper installed by doneLogin does the
// authentication when the stream connects.
NSErrorPtr WrenletLoginManager::autoLogin(const std::shared_ptr<WrenletAccount>& account, const std::string& token) {
    ZUN_ASSERT_MAIN_THREAD();
    NSErrorPtr refusal;
    if (refuseWhenBusy(&refusal)) return refusal;
    if (auto reconnect = wrenletLoginReconnectModule(*this)) reconnect->setReconnectForConnect(true);
    auto helper = WrenletLoginHelper::initWithAccount(account, token, nullptr, self<WrenletLoginManager>());
    loginHelper_ = helper;
    NSErrorPtr error = helper->process(loginTimeout_);
    // Success here means only that the connect started, not that the token was accepted.
    // userAccount() is therefore set before the server has answered, and isConnected() stays false
    // until authentication.
    doneLogin(!error);
    return error;
}

void WrenletLoginManager::logout(Completion completion) {
    ZUN_ASSERT_MAIN_THREAD();
    NSErrorPtr refusal;
    if (refuseWhenBusy(&refusal)) {
        if (completion) completion(refusal);
        return;
    }
    auto helper = WrenletLogoutHelper::initWithCompletion(std::move(completion), self<WrenletLoginManager>());
    // Stored before process, which can finish at once when the stream is down. doneLogout compares
    // against this pointer; set afterwards, it would keep a finished helper and every later login
    // or logout would be refused as busy.
    logoutHelper_ = helper;
    helper->process(loginTimeout_);
}

// On failure only the login helper is dropped; the account and reconnect helper are left as they
// were. On success the account and token are read from the helper, which the local pointer keeps
// alive until the end.
void WrenletLoginManager::doneLogin(bool success) {
    auto helper = std::move(loginHelper_);  // released in every case
    if (success && helper) {
        setUserAccount(helper->userAccount());
        reconnectHelper_ = WrenletReconnectHelper::initWithToken(helper->token(), self<WrenletLoginManager>());
    }
}

void WrenletLoginManager::doneLogout(bool success) {
    logoutHelper_.reset();
    if (success) {
        setUserAccount(nullptr);
        reconnectHelper_.reset();
    }
}

// Taking the reconnect helper out means nothing offers the refused token again, and
// WrenletSDK::reconnect returns false until another login succeeds. userAccount_ is left in place,
// so listeners can still see whose token was refused.
void WrenletLoginManager::tokenExpired() {
    auto helper = std::move(reconnectHelper_);
    if (auto stream = xmppStream()) stream->disconnect();
    tell(&WrenletLoginManagerDelegate::loginManagerTokenExpired);
}

// The login helper and the reconnect helper both report here, and the flag lets only a change of
// state through. Listeners are called later from the main queue, so they already find
// isConnected() true although it is set after tell.
void WrenletLoginManager::markConnected() {
    if (isConnected_) return;
    tell(&WrenletLoginManagerDelegate::loginManagerDidConnect);
    isConnected_ = true;
}

// During a logout both the logout helper and the reconnect helper can hear the same disconnection;
// the second report finds the flag false and is ignored, so listeners get one call.
void WrenletLoginManager::markDisconnected() {
    if (!isConnected_) return;
    tell(&WrenletLoginManagerDelegate::loginManagerDidDisconnect);
    isConnected_ = false;
}

// ---- helpers

BaseHelper::BaseHelper(Completion completion, const std::shared_ptr<WrenletLoginManager>& manager)
    : completion_(std::move(completion)), manager_(manager), stream_(manager ? manager->xmppStream() : nullptr) {}

// Passes the raw pointer because a shared one can no longer be made during destruction. The cast
// picks the XMPPStreamDelegate base, whose address can differ from that of the object.
BaseHelper::~BaseHelper() {
    if (auto stream = stream_.lock()) stream->removeDelegate(static_cast<const XMPPStreamDelegate*>(this));
}

// Separate from the constructor because self() needs a shared_ptr that already owns the object;
// the init functions call it right after make_shared.
void BaseHelper::start() {
    if (auto stream = stream_.lock()) stream->addDelegate(self<BaseHelper>(), dispatch_get_main_queue());
}

std::shared_ptr<XMPPStream> BaseHelper::stream() const {
    return stream_.lock();
}

// Moves the completion out before running it, so a call back into this helper finds none and
// cannot run it twice. The explicit null is needed because a moved-from std::function has an
// unspecified state.
void BaseHelper::complete(NSErrorPtr error) {
    if (!completion_) return;
    auto completion = std::move(completion_);
    completion_ = nullptr;
    completion(std::move(error));
}

// Code 0 is a real error here (wrong token), so success has to be tested by a null pointer and not
// by the code.
NSErrorPtr BaseHelper::errorWithCode(long code, const std::string& message) {
    return NSError::errorWithDomain(WrenletLoginErrorDomain, code, Json{{NSLocalizedDescriptionKey, message}});
}

// Only the code is looked at, not the domain. A null error counts as code 0 and gives code 5 with
// the text "未知错误 0".
NSErrorPtr BaseHelper::translateError(const NSErrorPtr& streamError) {
    const long code = streamError ? streamError->code() : 0;
    switch (code) {
        case XMPPStreamInvalidProperty:
        case XMPPStreamInvalidParameter:
            return errorWithCode(WrenletLoginErrorParameter, "参数错误");
        case XMPPStreamInvalidState:
            return errorWithCode(WrenletLoginErrorBusy, "用户已经登陆");
        default:
            return errorWithCode(WrenletLoginErrorUnknown, "未知错误 " + std::to_string(code));
    }
}

// login

WrenletLoginHelper::WrenletLoginHelper(PassKey<WrenletLoginHelper>, std::shared_ptr<WrenletAccount> account,
                                       std::string token, Completion completion,
                                       const std::shared_ptr<WrenletLoginManager>& manager)
    : BaseHelper(std::move(completion), manager), userAccount_(std::move(account)), token_(std::move(token)) {}

std::shared_ptr<WrenletLoginHelper> WrenletLoginHelper::initWithAccount(
    const std::shared_ptr<WrenletAccount>& account, const std::string& token, Completion completion,
    const std::shared_ptr<WrenletLoginManager>& manager) {
    auto helper = std::make_shared<WrenletLoginHelper>(PassKey<WrenletLoginHelper>(), account, token,
                                                       std::move(completion), manager);
    helper->start();
    return helper;
}

// Errors leave here in the stream's own domain: login translates them, autoLogin returns them as
// they are. For example, an account without a JID gives XMPPStreamInvalidProperty, which login
// reports as code 3 "参数错误".
NSErrorPtr WrenletLoginHelper::process(double timeoutSeconds) {
    const auto stream = this->stream();
    if (!stream) return NSError::errorWithDomain(XMPPStreamErrorDomain, XMPPStreamInvalidState);
    // An account without an address must not leave the previous account's JID
    // in place (the stream would log that one in).
    if (!userAccount_ || !userAccount_->xmppJID()) {
        return NSError::errorWithDomain(XMPPStreamErrorDomain, XMPPStreamInvalidProperty,
                                        Json{{NSLocalizedDescriptionKey, "the account has no chat address"}});
    }
    // A stream that is connected or connecting refuses the connect; it must
    // not take the new JID either, or its next reconnection would log that
    // account in with the running session's token.
    if (!stream->isDisconnected()) {
        return NSError::errorWithDomain(XMPPStreamErrorDomain, XMPPStreamInvalidState,
                                        Json{{NSLocalizedDescriptionKey, "already connected or connecting"}});
    }
    stream->setMyJID(*userAccount_->xmppJID());
    NSErrorPtr error;
    if (!stream->connectWithTimeout(timeoutSeconds, &error)) return error;
    return nullptr;
}

// Ends the login in the manager before running the completion, so the completion already sees the
// new account and no busy state. The comparison keeps a helper that the manager has already
// dropped from ending a login that belongs to another helper.
void WrenletLoginHelper::doneLogin(NSErrorPtr error) {
    auto keep = self<WrenletLoginHelper>();  // the manager may release us
    if (auto manager = this->manager(); manager && manager->loginHelper() == keep) manager->doneLogin(!error);
    complete(std::move(error));
}

// A connected stream is not yet logged in; the token goes out as the password, and the result
// arrives in one of the two authenticate callbacks.
void WrenletLoginHelper::xmppStreamDidConnect(XMPPStream& stream) {
    NSErrorPtr error;
    if (!stream.authenticateWithPassword(token_, &error)) {
        // Reports before disconnecting, so the disconnection that follows finds the completion
        // used up and cannot replace this error with code 2 "连接服务器失败".
        doneLogin(translateError(error));
        stream.disconnect();
    }
}

// Marks the connection itself because the reconnect helper, which does so for later connections,
// is created only by the doneLogin below.
void WrenletLoginHelper::xmppStreamDidAuthenticate(XMPPStream&) {
    if (auto manager = this->manager()) manager->markConnected();
    doneLogin(nullptr);
}

void WrenletLoginHelper::xmppStreamDidNotAuthenticate(XMPPStream& stream, XMPPElement::Ptr) {
    doneLogin(errorWithCode(WrenletLoginErrorWrongToken, "Token不正确"));
    stream.disconnect();
}

// Whichever callback ends the login first decides the error; a disconnection reported after the
// time-out changes nothing.
void WrenletLoginHelper::xmppStreamConnectDidTimeout(XMPPStream&) {
    doneLogin(errorWithCode(WrenletLoginErrorTimeout, "登陆超时"));
}

void WrenletLoginHelper::xmppStreamDidDisconnect(XMPPStream&, NSErrorPtr) {
    doneLogin(errorWithCode(WrenletLoginErrorConnectFailed, "连接服务器失败"));
}

// logout

WrenletLogoutHelper::WrenletLogoutHelper(PassKey<WrenletLogoutHelper>, Completion completion,
                                         const std::shared_ptr<WrenletLoginManager>& manager)
    : BaseHelper(std::move(completion), manager) {}

std::shared_ptr<WrenletLogoutHelper> WrenletLogoutHelper::initWithCompletion(
    Completion completion, const std::shared_ptr<WrenletLoginManager>& manager) {
    auto helper = std::make_shared<WrenletLogoutHelper>(PassKey<WrenletLogoutHelper>(), std::move(completion), manager);
    helper->start();
    return helper;
}

// With the stream missing or already down it reports success itself instead of waiting for
// xmppStreamDidDisconnect. Otherwise that callback finishes the logout. The extra reference keeps
// the helper alive after doneLogout makes the manager drop it.
void WrenletLogoutHelper::process(double) {
    auto keep = self<WrenletLogoutHelper>();
    const auto stream = this->stream();
    if (!stream || stream->isDisconnected()) doneLogout(nullptr);
    if (stream) stream->disconnect();
}

void WrenletLogoutHelper::doneLogout(NSErrorPtr error) {
    auto keep = self<WrenletLogoutHelper>();
    if (auto manager = this->manager(); manager && manager->logoutHelper() == keep) manager->doneLogout(!error);
    complete(std::move(error));
}

// The error is ignored: however the connection ended, the stream is down, and the logout counts as
// successful.
void WrenletLogoutHelper::xmppStreamDidDisconnect(XMPPStream&, NSErrorPtr) {
    if (auto manager = this->manager()) manager->markDisconnected();
    doneLogout(nullptr);
}

// reconnect

WrenletReconnectHelper::WrenletReconnectHelper(PassKey<WrenletReconnectHelper>, std::string token,
                                               const std::shared_ptr<WrenletLoginManager>& manager)
    : BaseHelper(nullptr, manager), token_(std::move(token)) {}

// Runs before the base destructor, so the app notifications stop first and the stream's callbacks
// after them.
WrenletReconnectHelper::~WrenletReconnectHelper() {
    NSNotificationCenter::defaultCenter()->removeObserver(this);
}

std::shared_ptr<WrenletReconnectHelper> WrenletReconnectHelper::initWithToken(
    const std::string& token, const std::shared_ptr<WrenletLoginManager>& manager) {
    auto helper = std::make_shared<WrenletReconnectHelper>(PassKey<WrenletReconnectHelper>(), token, manager);
    helper->start();
    helper->observeApplication();
    return helper;
}

// Kept out of the constructor for the same reason as start(): the center is given a shared pointer
// to this object.
void WrenletReconnectHelper::observeApplication() {
    const auto center = NSNotificationCenter::defaultCenter();
    center_ = center;
    const auto me = self<WrenletReconnectHelper>();
    center->addObserver(me, &WrenletReconnectHelper::applicationDidEnterBackground,
                        UIApplicationDidEnterBackgroundNotification);
    center->addObserver(me, &WrenletReconnectHelper::applicationWillEnterForeground,
                        UIApplicationWillEnterForegroundNotification);
}

// A login made through login() turned the module off for its first connection, so it is armed
// again here, before the connect that it should cover.
void WrenletReconnectHelper::reconnect() {
    if (auto manager = this->manager()) {
        if (auto module = wrenletLoginReconnectModule(*manager)) module->setReconnectForConnect(true);
    }
    if (auto stream = this->stream()) stream->connectWithTimeout(-1);  // already connected or connecting: fine
}

void WrenletReconnectHelper::disconnect() {
    if (auto stream = this->stream()) stream->disconnect();
}

void WrenletReconnectHelper::applicationDidEnterBackground(const NSNotification&) {
    disconnect();
}

void WrenletReconnectHelper::applicationWillEnterForeground(const NSNotification&) {
    reconnect();
}

// The result is not checked here; a token the server refuses comes back through
// xmppStreamDidNotAuthenticate.
void WrenletReconnectHelper::xmppStreamDidConnect(XMPPStream& stream) {
    stream.authenticateWithPassword(token_);
}

void WrenletReconnectHelper::xmppStreamDidAuthenticate(XMPPStream&) {
    if (auto manager = this->manager()) manager->markConnected();
}

void WrenletReconnectHelper::xmppStreamDidNotAuthenticate(XMPPStream&, XMPPElement::Ptr) {
    // tokenExpired releases the manager's reference to this helper while this method is still
    // running.
    auto keep = self<WrenletReconnectHelper>();
    if (auto manager = this->manager()) manager->tokenExpired();
}

void WrenletReconnectHelper::xmppStreamDidDisconnect(XMPPStream&, NSErrorPtr) {
    if (auto manager = this->manager()) manager->markDisconnected();
}
