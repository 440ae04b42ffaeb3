/*
 * Builds the chat client: one XMPP stream, the extension modules attached to it, the message store
 * and, on first use, the login, message and conversation managers. sharedSDK makes the
 * process-wide instance once and runs a set-up left by setUpWhenMade before handing the instance
 * out. Conversation state goes to the versioning module, while questions about the account and
 * connection go through the login manager and so need the main thread.
 */
#include "Wrenlet/SDK/WrenletSDK.h"

#include <filesystem>
#include <system_error>

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSBundle.h"
#include "Platform/Foundation/NSPathUtilities.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Wrenlet/Account/WrenletAccount.h"
#include "Wrenlet/Extensions/MessageVersioning/XMPPMessageVersioning.h"
#include "Wrenlet/Extensions/MultimediaMessage/XMPPMultimediaMessage.h"
#include "Wrenlet/Messages/WrenletConversationManager.h"
#include "Wrenlet/Messages/WrenletMessageManager.h"
#include "Wrenlet/SDK/WrenletLoginManager.h"
#include "Wrenlet/Storage/XMPPMessageVersioningStorage.h"
#include "Wrenlet/XMPP/XMPPLogging.h"
#include "Wrenlet/XMPP/XMPPMUC.h"
#include "Wrenlet/XMPP/XMPPMessageCarbons.h"
#include "Wrenlet/XMPP/XMPPReconnect.h"
#include "Wrenlet/XMPP/XMPPStream.h"

namespace {
// Gives an empty string for a missing bundle, a missing key or a value that is not a string, so
// the caller needs only one test before its next fallback.
std::string wrenletSDKBundleString(const std::shared_ptr<NSBundle>& bundle, const char* key) {
    if (!bundle) return {};
    const Json value = bundle->objectForInfoDictionaryKey(key);
    return value.is_string() ? value.get<std::string>() : std::string();
}
}  // namespace

namespace {
// The set-up the one instance gets when it is made (setUpWhenMade), and
// whether it is made. Never destroyed: sharedSDK may run while statics go.
struct WrenletSDKPendingSetUp {
    // Guards made and setUp together, so a set-up is either stored before the instance takes it or
    // sees made as true and runs directly.
    std::mutex mutex;
    bool made = false;
    std::function<void(WrenletSDK&)> setUp;
};

// The function-local static is initialised on first use, even when that happens during the
// start-up of other statics.
WrenletSDKPendingSetUp& wrenletSDKPendingSetUp() {
    static auto* pending = new WrenletSDKPendingSetUp;
    return *pending;
}
}  // namespace

// The set-up runs inside the once block, so other threads wait until it has finished. It must use
// the WrenletSDK it is handed: calling sharedSDK from within it would wait on itself.
std::shared_ptr<WrenletSDK> WrenletSDK::sharedSDK() {
    static dispatch_once_t once;
    // Never released: it lives, connected or not, until the process ends.
    static std::shared_ptr<WrenletSDK>* shared = nullptr;
    dispatch_once(&once, [] {
        shared = new std::shared_ptr<WrenletSDK>(std::make_shared<WrenletSDK>());
        // Every stanza sent and received is written (redacted); errors and
        // warnings stay on as well.
        XMPPSetLogLevel(XMPPLogLevel() | XMPPLogFlagSend | XMPPLogFlagRecvPost);
        auto& pending = wrenletSDKPendingSetUp();
        std::function<void(WrenletSDK&)> setUp;
        {
            // The set-up is moved out under the lock but run after it is released, so its code
            // does not hold the mutex.
            std::lock_guard lock(pending.mutex);
            pending.made = true;
            setUp = std::move(pending.setUp);
        }
        if (setUp) setUp(**shared);
    });
    return *shared;
}

// Before the instance exists only the latest set-up is kept; a second call replaces the first.
// Afterwards the set-up runs at once on the calling thread.
void WrenletSDK::setUpWhenMade(std::function<void(WrenletSDK&)> setUp) {
    auto& pending = wrenletSDKPendingSetUp();
    {
        std::lock_guard lock(pending.mutex);
        if (!pending.made) {
            pending.setUp = std::move(setUp);
            return;
        }
    }
    // Outside the lock because sharedSDK may take the same mutex. If another thread is still in
    // the once block, this waits for the stored set-up to finish first.
    if (setUp) setUp(*sharedSDK());
}

// Each module is created and configured before it is activated on the stream. The managers are not
// made here, since they need self(), which works only once a shared_ptr owns this object.
WrenletSDK::WrenletSDK() {
    xmppStream_ = XMPPStream::stream();
    xmppReconnect_ = std::make_shared<XMPPReconnect>();
    xmppMessageCarbons_ = std::make_shared<XMPPMessageCarbons>();
    NSErrorPtr error;
    storage_ = XMPPMessageVersioningSQLiteStorage::storageWithPath(
        (std::filesystem::path(databaseDirectory()) / kStoreFileName).string(), &error);
    xmppMessageVersioning_ = XMPPMessageVersioning::initWithStorage(storage_);
    xmppMultimediaMessage_ = XMPPMultimediaMessage::multimediaMessage();
    xmppMUC_ = std::make_shared<XMPPMUC>();
    xmppMUC_->setMucServicePrefix("conference");
    xmppMessageVersioning_->enableConversationType(1);
    xmppMessageVersioning_->enableConversationType(2);
    xmppReconnect_->activate(xmppStream_);
    xmppMessageCarbons_->activate(xmppStream_);
    xmppMessageVersioning_->activate(xmppStream_);
    xmppMultimediaMessage_->activate(xmppStream_);
    xmppMUC_->activate(xmppStream_);
}

// Detaches the modules in the reverse order of their activation. The shared instance is never
// released, so this does not run for it.
WrenletSDK::~WrenletSDK() {
    xmppMUC_->deactivate();
    xmppMultimediaMessage_->deactivate();
    xmppMessageVersioning_->deactivate();
    xmppMessageCarbons_->deactivate();
    xmppReconnect_->deactivate();
}

// Created on first use with no lock; the main-thread rule is what prevents two threads from each
// making one. The login manager refers back to the SDK weakly, so owning it here makes no cycle.
std::shared_ptr<WrenletLoginManager> WrenletSDK::loginManager() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!loginManager_) loginManager_ = WrenletLoginManager::initWithSDK(self<WrenletSDK>());
    return loginManager_;
}

std::shared_ptr<WrenletMessageManager> WrenletSDK::messageManager() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!messageManager_) messageManager_ = WrenletMessageManager::managerWithClient(self<WrenletSDK>());
    return messageManager_;
}

std::shared_ptr<WrenletConversationManager> WrenletSDK::conversationManager() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!conversationManager_) conversationManager_ = WrenletConversationManager::managerWithClient(self<WrenletSDK>());
    return conversationManager_;
}

// Null when there is no store, so callers must check before reading.
std::shared_ptr<XMPPMessageVersioningReadContext> WrenletSDK::readContext() {
    return storage_ ? storage_->mainThreadContext() : nullptr;
}

// May be null, for instance before the first login or after a logout.
std::shared_ptr<WrenletAccount> WrenletSDK::userAccount() {
    return loginManager()->userAccount();
}

void WrenletSDK::setViewingMode(const XMPPJID& peer, bool viewing) {
    xmppMessageVersioning_->setViewingModeForUser(peer, viewing);
}

void WrenletSDK::setMessagesRead(const XMPPJID& peer) {
    xmppMessageVersioning_->setMessagesReadForUser(peer);
}

void WrenletSDK::removeConversation(const XMPPJID& peer) {
    xmppMessageVersioning_->removeConversationForUser(peer);
}

bool WrenletSDK::isGroupJID(const XMPPJID& jid) {
    return xmppMUC_->isGroupJID(jid);
}

bool WrenletSDK::isConnected() {
    return loginManager()->isConnected();
}

// True means only that a reconnect helper exists and was asked; the connect may still fail to
// start. False means there is no login to resume, as before a login, after a logout or once the
// token was refused.
bool WrenletSDK::reconnect() {
    const auto helper = loginManager()->reconnectHelper();
    if (!helper) return false;
    helper->reconnect();
    return true;
}

// Unlike a logout, this keeps the account, the token and the reconnect helper, so a later
// reconnect() can bring the session back without a new login.
bool WrenletSDK::disconnect() {
    const auto helper = loginManager()->reconnectHelper();
    if (!helper) return false;
    helper->disconnect();
    return true;
}

// Builds base folder / app name / kDatabaseSubDir. The base is the first Application Support
// folder, or the temporary folder if none is found. With no display name and a CFBundleName of
// "Demo", the middle part is "Demo".
std::string WrenletSDK::databaseDirectory() {
    const auto places = NSSearchPathForDirectoriesInDomains(NSApplicationSupportDirectory, NSUserDomainMask, true);
    std::filesystem::path folder = places.empty() ? NSTemporaryDirectory() : places.front();
    const auto bundle = NSBundle::mainBundle();
    std::string name = wrenletSDKBundleString(bundle, "CFBundleDisplayName");
    if (name.empty()) name = wrenletSDKBundleString(bundle, "CFBundleName");
    if (name.empty()) name = kFallbackAppFolderName;
    folder /= name;
    folder /= kDatabaseSubDir;
    // The error_code overloads keep a file system failure from throwing out of the constructor.
    // The path is returned even if the folder could not be made.
    std::error_code error;
    if (!std::filesystem::exists(folder, error)) std::filesystem::create_directories(folder, error);
    return folder.string();
}
