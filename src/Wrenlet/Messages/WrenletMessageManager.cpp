#include "Wrenlet/Messages/WrenletMessageManager.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIApplication.h"
#include "Wrenlet/Account/WrenletAccount.h"
#include "Wrenlet/Extensions/MultimediaMessage/XMPPMultimediaMessage.h"
#include "Wrenlet/Messages/WrenletMessage.h"
#include "Wrenlet/Messages/WrenletMessageViewer.h"
#include "Wrenlet/Storage/XMPPMessageVersioningReadContext.h"
#include "Wrenlet/XMPP/XMPPLogging.h"

namespace {

constexpr const char* kWrenletMessageLoginErrorDomain = "WrenletLoginErrorDomain";
constexpr long kWrenletMessageConnectFailedCode = 2;
constexpr const char* kWrenletMessageConnectFailedText = "连接服务器失败";

XMPPElement::Ptr wrenletMessageStanza(const std::string& type, const XMPPJID& to, const std::string& text) {
    auto message = XMPPElement::elementWithName("message", "jabber:client");
    message->addAttribute("type", type);
    message->addAttribute("to", to.full());
    message->addChild(XMPPElement::elementWithName("body", "", text));
    return message;
}

}  // namespace

// ---- WrenletMessageManager

std::shared_ptr<WrenletMessageManager> WrenletMessageManager::managerWithClient(
    std::weak_ptr<WrenletChatStoreClient> client) {
    auto manager = std::make_shared<WrenletMessageManager>(std::move(client));
    if (auto strong = manager->client_.lock()) {
        if (auto module = strong->xmppMessageVersioning()) {
            module->addDelegate(std::static_pointer_cast<XMPPMessageVersioningDelegate>(manager),
                                dispatch_get_main_queue());
            manager->module_ = module;
        }
        manager->multimediaModule_ = strong->xmppMultimediaMessage();
    }
    manager->setSendMessageTimeout(10.0);
    return manager;
}

WrenletMessageManager::~WrenletMessageManager() {
    if (auto module = module_.lock()) module->removeDelegate(this);
}

void WrenletMessageManager::setSendMessageTimeout(double seconds) {
    sendMessageTimeout_ = seconds;
    if (auto module = module_.lock()) module->setSendMessageTimeout(seconds);
}

void WrenletMessageManager::setThumbnailSizer(ThumbnailSizer sizer) {
    thumbnailSizer_ = std::move(sizer);
    if (auto module = multimediaModule_.lock()) module->setThumbnailSizer(thumbnailSizer_);
}

std::string WrenletMessageManager::getMessageTypeByAccount(const std::shared_ptr<WrenletAccount>& account) const {
    auto client = client_.lock();
    if (client && account && account->xmppJID() && client->isGroupJID(*account->xmppJID())) return "groupchat";
    return "chat";
}

bool WrenletMessageManager::sendMessage(const std::string& text, const std::shared_ptr<WrenletAccount>& account) {
    ZUN_ASSERT_MAIN_THREAD();
    auto client = client_.lock();
    auto stream = client ? client->xmppStream() : nullptr;
    if (!stream || !account || !account->xmppJID()) {
        XMPPLog(XMPPLogFlagError, "WrenletMessageManager: message not sent (no stream or no address)");
        return false;
    }
    // The synchronisation module gives it its id and stores it as pending.
    stream->sendElement(wrenletMessageStanza(getMessageTypeByAccount(account), *account->xmppJID(), text));
    return true;
}

std::string WrenletMessageManager::keepMessage(const std::string& text, const std::shared_ptr<WrenletAccount>& account,
                                               const std::shared_ptr<WrenletAccount>& from) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto module = module_.lock();
    const auto me = from ? from->xmppJID() : std::nullopt;
    std::string id;
    if (module && me && account && account->xmppJID())
        id = module->keepUnsentMessage(
            wrenletMessageStanza(getMessageTypeByAccount(account), *account->xmppJID(), text), *me);
    if (id.empty()) XMPPLog(XMPPLogFlagError, "WrenletMessageManager: message not kept (no store or no address)");
    return id;
}

bool WrenletMessageManager::sendImage(const std::shared_ptr<UIImage>& image,
                                      const std::shared_ptr<WrenletAccount>& account,
                                      const std::string& compatibleContent) {
    ZUN_ASSERT_MAIN_THREAD();
    auto module = multimediaModule_.lock();
    if (!module || !account || !account->xmppJID()) {
        XMPPLog(XMPPLogFlagError, "WrenletMessageManager: image not sent (no image module or no address)");
        return false;
    }
    return module->sendImage(image, getMessageTypeByAccount(account), *account->xmppJID(), compatibleContent);
}

void WrenletMessageManager::quickSendMessage(const std::string& text, const std::shared_ptr<WrenletAccount>& account,
                                             Completion completion) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!quickSendHelper_)
        quickSendHelper_ = WrenletQuickSendMessageHelper::initWithManager(self<WrenletMessageManager>());
    // The helper may finish (and be dropped) inside the call.
    auto helper = quickSendHelper_;
    helper->sendMessage(text, account, std::move(completion));
}

std::shared_ptr<WrenletMessageViewer> WrenletMessageManager::createMessageViewer(
    const std::shared_ptr<WrenletAccount>& account, std::uint64_t capacity,
    std::shared_ptr<WrenletAccount> userAccount) {
    return WrenletMessageViewer::viewerWithClient(client_.lock(), account, capacity, std::move(userAccount));
}

void WrenletMessageManager::retryMessage(const std::string& messageID) {
    if (auto module = module_.lock()) module->retryMessage(messageID);
}

void WrenletMessageManager::deleteMessage(const std::string& messageID) {
    if (auto module = module_.lock()) module->removeMessage(messageID);
}

void WrenletMessageManager::markMessageRead(const std::string& messageID) {
    if (auto module = module_.lock()) module->setMessageRead(messageID);
}

void WrenletMessageManager::addDelegate(const std::shared_ptr<WrenletMessageManagerDelegate>& delegate) {
    multicastDelegate_.addDelegate(delegate, dispatch_get_main_queue());
}

void WrenletMessageManager::removeDelegate(const WrenletMessageManagerDelegate* delegate) {
    multicastDelegate_.removeDelegate(delegate);
}

void WrenletMessageManager::xmppMessageVersioningDidStoreStanza(XMPPMessageVersioning&, XMPPElement::Ptr stanza) {
    ZUN_ASSERT_MAIN_THREAD();
    auto client = client_.lock();
    if (!client || !stanza || stanza->elementID().empty()) return;
    const auto account = client->userAccount();
    const auto context = client->readContext();
    if (!account || !context) return;
    const auto record = context->messageWithID(account->full(), stanza->elementID());
    if (!record || record->status != 1) return;
    const auto message = WrenletMessage::messageWithCoreDataObject(record);
    if (!message) return;
    auto me = self<WrenletMessageManager>();
    if (record->outgoing) {
        if (record->forwarded) return;  // the user's own message sent from another client
        if (auto helper = quickSendHelper_) helper->messageAcknowledged(stanza->elementID());
        multicastDelegate_.invoke(
            [me, message](WrenletMessageManagerDelegate& d) { d.messageManagerDidSendMessage(*me, message); });
    } else {
        multicastDelegate_.invoke(
            [me, message](WrenletMessageManagerDelegate& d) { d.messageManagerDidReceiveMessage(*me, message); });
    }
}

// ---- WrenletQuickSendMessageHelper

std::shared_ptr<WrenletQuickSendMessageHelper> WrenletQuickSendMessageHelper::initWithManager(
    const std::shared_ptr<WrenletMessageManager>& manager) {
    auto helper = std::make_shared<WrenletQuickSendMessageHelper>(PassKey<WrenletQuickSendMessageHelper>(), manager);
    if (auto client = helper->client()) {
        if (auto stream = client->xmppStream()) {
            stream->addDelegate(std::static_pointer_cast<XMPPStreamDelegate>(helper), dispatch_get_main_queue());
            helper->stream_ = stream;
        }
    }
    return helper;
}

WrenletQuickSendMessageHelper::WrenletQuickSendMessageHelper(PassKey<WrenletQuickSendMessageHelper>,
                                                             const std::shared_ptr<WrenletMessageManager>& manager)
    : manager_(manager) {}

WrenletQuickSendMessageHelper::~WrenletQuickSendMessageHelper() {
    if (auto stream = stream_.lock()) stream->removeDelegate(this);
}

std::shared_ptr<WrenletChatStoreClient> WrenletQuickSendMessageHelper::client() const {
    auto manager = manager_.lock();
    return manager ? manager->client() : nullptr;
}

void WrenletQuickSendMessageHelper::sendMessage(const std::string& text, const std::shared_ptr<WrenletAccount>& account,
                                                WrenletMessageManager::Completion completion) {
    ZUN_ASSERT_MAIN_THREAD();
    auto manager = manager_.lock();
    auto client = this->client();
    completionQueue_.push_back(std::move(completion));
    if (!manager || !client || !client->xmppStream() || !account || !account->xmppJID()) {
        // Nothing can carry it: a failure, never a silent success.
        XMPPLog(XMPPLogFlagError, "WrenletQuickSendMessageHelper: message not sent (no stream or no address)");
        finish(NSError::errorWithDomain(kWrenletMessageLoginErrorDomain, kWrenletMessageConnectFailedCode,
                                        Json{{NSLocalizedDescriptionKey, kWrenletMessageConnectFailedText}}));
        return;
    }
    auto message = wrenletMessageStanza(manager->getMessageTypeByAccount(account), *account->xmppJID(), text);
    message->addAttribute("id", XMPPStream::generateUUID());
    pendingMessageQueue_.push_back(message);
    if (client->isConnected()) {
        process();
    } else {
        client->reconnect();  // without a login, the next authentication sends them
    }
}

void WrenletQuickSendMessageHelper::process() {
    if (isProcessing_) return;
    isProcessing_ = true;
    auto client = this->client();
    auto stream = client ? client->xmppStream() : nullptr;
    if (stream) {
        for (const auto& message : pendingMessageQueue_) {
            sendingMessageQueue_.push_back(message);
            stream->sendElement(message);
        }
        pendingMessageQueue_.clear();
    }
    isProcessing_ = false;
}

void WrenletQuickSendMessageHelper::finish(NSErrorPtr error) {
    auto self = this->self<WrenletQuickSendMessageHelper>();  // alive until the end of the call
    auto manager = manager_.lock();
    if (manager) {
        for (auto& completion : completionQueue_) {
            if (!completion) continue;
            dispatch_async(dispatch_get_main_queue(),
                           [completion = std::move(completion), error] { completion(error); });
        }
        if (manager->quickSendMessageHelper().get() == this) manager->setQuickSendMessageHelper(nullptr);
    }
    completionQueue_.clear();
    manager_.reset();
    if (auto stream = stream_.lock()) stream->removeDelegate(this);
    stream_.reset();
}

void WrenletQuickSendMessageHelper::xmppStreamDidAuthenticate(XMPPStream&) {
    if (!manager_.lock()) return;
    process();
}

std::vector<XMPPElement::Ptr>::iterator WrenletQuickSendMessageHelper::findSending(const XMPPElement& element) {
    // Only the helper's own messages count: a message someone else sends
    // must not end a quick send whose messages still wait.
    if (element.localName() != "message") return sendingMessageQueue_.end();
    const std::string id = element.elementID();
    return std::find_if(sendingMessageQueue_.begin(), sendingMessageQueue_.end(),
                        [&](const XMPPElement::Ptr& message) { return message->elementID() == id; });
}

void WrenletQuickSendMessageHelper::xmppStreamDidSendElement(XMPPStream&, XMPPElement::Ptr element) {
    if (!manager_.lock()) return;
    const auto found = findSending(*element);
    if (found == sendingMessageQueue_.end()) return;
    unacknowledgedMessageIDs_.insert(element->elementID());
    sendingMessageQueue_.erase(found);
    if (!allWritten()) return;
    if (!inBackground()) {
        finish(nullptr);
        return;
    }
    // In the background the connection closes again, but not before the
    // server has acknowledged what was written: an acknowledgement that came
    // after the close would leave the message pending, to be marked failed at
    // the next login although it went out. Without one within the send
    // time-out the message fails as any other would.
    if (unacknowledgedMessageIDs_.empty()) {
        disconnectInBackground();
        return;
    }
    const auto manager = manager_.lock();
    const double timeout = manager ? manager->sendMessageTimeout() : 0;
    const auto attempt = ++acknowledgementWait_;
    dispatch_after(
        dispatch_time(DISPATCH_TIME_NOW, static_cast<int64_t>(std::max(0.0, timeout) * NSEC_PER_SEC)),
        dispatch_get_main_queue(),
        [weak = std::weak_ptr<WrenletQuickSendMessageHelper>(self<WrenletQuickSendMessageHelper>()), attempt] {
            auto helper = weak.lock();
            if (!helper || helper->acknowledgementWait_ != attempt || !helper->manager_.lock()) return;
            if (helper->allWritten()) helper->disconnectInBackground();
        });
}

void WrenletQuickSendMessageHelper::messageAcknowledged(const std::string& messageID) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!manager_.lock() || unacknowledgedMessageIDs_.erase(messageID) == 0) return;
    if (allWritten() && unacknowledgedMessageIDs_.empty() && acknowledgementWait_ > 0) disconnectInBackground();
}

bool WrenletQuickSendMessageHelper::allWritten() const {
    return pendingMessageQueue_.empty() && sendingMessageQueue_.empty();
}

bool WrenletQuickSendMessageHelper::inBackground() {
    const auto application = UIApplication::sharedApplication();
    return application && application->applicationState() == UIApplicationStateBackground;
}

void WrenletQuickSendMessageHelper::disconnectInBackground() {
    ++acknowledgementWait_;  // no timer of this wait runs again
    auto client = this->client();
    // Back in the foreground meanwhile: the connection stays.
    if (inBackground() && client && client->disconnect()) return;  // finished by the disconnection
    finish(nullptr);
}

void WrenletQuickSendMessageHelper::xmppStreamDidFailToSendElement(XMPPStream&, XMPPElement::Ptr element, NSErrorPtr) {
    if (!manager_.lock()) return;
    const auto found = findSending(*element);
    if (found == sendingMessageQueue_.end()) return;
    // It reached a stream that was closing or closed (the login had not
    // heard of the disconnection yet): kept for the next connection.
    pendingMessageQueue_.push_back(*found);
    sendingMessageQueue_.erase(found);
    if (auto client = this->client()) client->reconnect();
}

void WrenletQuickSendMessageHelper::xmppStreamDidDisconnect(XMPPStream&, NSErrorPtr error) {
    if (!manager_.lock()) return;
    auto client = this->client();
    if (allWritten()) {
        // Everything was written before the connection ended.
        finish(nullptr);
        return;
    }
    if (!error) {
        if (!pendingMessageQueue_.empty() && client) client->reconnect();
        // Messages still on their way to the stream report how they fared.
        return;
    }
    // Stored as failed by the synchronisation module, so they can be retried.
    if (auto stream = client ? client->xmppStream() : nullptr) {
        for (const auto& message : pendingMessageQueue_) stream->sendElement(message);
    }
    pendingMessageQueue_.clear();
    finish(NSError::errorWithDomain(kWrenletMessageLoginErrorDomain, kWrenletMessageConnectFailedCode,
                                    Json{{NSLocalizedDescriptionKey, kWrenletMessageConnectFailedText}}));
}
