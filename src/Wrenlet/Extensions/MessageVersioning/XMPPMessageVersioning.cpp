#include "Wrenlet/Extensions/MessageVersioning/XMPPMessageVersioning.h"

#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/PlatformNumberText.h"
#include "Wrenlet/Storage/XMPPMessageImage.h"
#include "Wrenlet/XMPP/XMPPLogging.h"
#include "Wrenlet/XMPP/XMPPMUC.h"
#include "Wrenlet/XMPP/XMPPMUCStanza.h"
#include "Wrenlet/XMPP/XMPPMessageCarbons.h"

#include <utility>

namespace {

bool versioningAttributeIsTrue(const std::string& value) {
    return value == "true" || value == "1";
}

// The bare form of an address attribute; none when it is not an address.
std::optional<XMPPJID> versioningJID(const XMPPElement& stanza, const char* attribute) {
    const std::string text = stanza.attributeStringValue(attribute);
    if (text.empty()) return std::nullopt;
    return XMPPJID::jidWithString(text);
}

// A copy that keeps the thumbnail bytes kept with the original object.
XMPPElement::Ptr versioningCopyWithThumbnail(const XMPPElement::Ptr& stanza) {
    auto copy = stanza->copy();
    if (stanza->localName() == "message") {
        if (auto data = XMPPMessageThumbnailData(stanza)) XMPPMessageSetThumbnailData(copy, std::move(data));
    }
    return copy;
}

// What every own message carries when it leaves: an id, the acknowledgement
// request, and no version of its own (versions are the server's to give).
void versioningPrepareOutgoing(XMPPElement& message) {
    if (message.elementID().empty()) message.addAttribute("id", XMPPStream::generateUUID());
    if (!versioningAttributeIsTrue(message.attributeStringValue("ack"))) message.addAttribute("ack", "1");
    message.removeChildren("version", XMPPMessageVersioning::kNamespace);
}

}  // namespace

XMPPMessageVersioning::XMPPMessageVersioning(PassKey<XMPPMessageVersioning>, dispatch_queue_t queue)
    : XMPPModule("XMPPMessageVersioning"), iqTracker_(moduleQueue()), messageReceiptTracker_(moduleQueue()) {
    (void)queue;  // the module base always makes its own serial queue
}

std::shared_ptr<XMPPMessageVersioning> XMPPMessageVersioning::initWithStorage(
    const std::shared_ptr<XMPPMessageVersioningStorage>& storage, dispatch_queue_t queue) {
    auto module = std::make_shared<XMPPMessageVersioning>(PassKey<XMPPMessageVersioning>(), std::move(queue));
    if (storage && storage->configureWithParent(std::static_pointer_cast<XMPPMessageVersioningStorageParent>(module),
                                                module->moduleQueue())) {
        module->storage_ = storage;
    } else {
        XMPPLog(XMPPLogFlagError, "XMPPMessageVersioning.cpp: initWithStorage - Unable to configure storage!");
    }
    module->setSendMessageTimeout(10.0);
    module->enableConversationType(XMPPConversationTypeChat);
    return module;
}

XMPPMessageVersioning::~XMPPMessageVersioning() = default;

bool XMPPMessageVersioning::activate(const std::shared_ptr<XMPPStream>& stream) {
    if (!XMPPModule::activate(stream)) return false;
    if (filteredStream_.lock() != stream) {
        filteredStream_ = stream;
        std::weak_ptr<XMPPMessageVersioning> weak = self<XMPPMessageVersioning>();
        std::weak_ptr<XMPPStream> weakStream = stream;
        stream->addReceiveFilter([weak, weakStream](XMPPElement::Ptr element) -> XMPPElement::Ptr {
            auto module = weak.lock();
            return module ? module->filterIncoming(weakStream, std::move(element)) : element;
        });
    }
    if (storage_) {
        storage_->extraMigration();
        // Nothing left pending by an earlier run can still complete.
        storage_->setAllPendingMessageToFailed();
    }
    return true;
}

void XMPPMessageVersioning::deactivate() {
    onModuleQueue([this] { cleanup(); });
    XMPPModule::deactivate();
}

void XMPPMessageVersioning::enableConversationType(unsigned type) {
    std::lock_guard<std::mutex> lock(typesMutex_);
    enabledConversationTypes_.insert(type);
}

bool XMPPMessageVersioning::isConversationTypeEnabled(unsigned type) const {
    std::lock_guard<std::mutex> lock(typesMutex_);
    return enabledConversationTypes_.count(type) > 0;
}

bool XMPPMessageVersioning::isSynchronizing() const {
    std::lock_guard<std::mutex> lock(suspendMutex_);
    return suspendedStanzaHandlers_.has_value();
}

// ---- classification

bool XMPPMessageVersioning::isGroupJID(const XMPPJID& jid) const {
    auto stream = xmppStream();
    if (!stream) return false;
    // The group-chat modules on the stream now, also those registered later.
    for (const auto& module : stream->modules()) {
        if (auto muc = std::dynamic_pointer_cast<XMPPMUC>(module); muc && muc->isGroupJID(jid)) return true;
    }
    return false;
}

unsigned XMPPMessageVersioning::conversationTypeOf(const XMPPElement& stanza) const {
    if (stanza.localName() == "message" && stanza.type() == "groupchat") return XMPPConversationTypeGroupChat;
    for (const char* attribute : {"from", "to"}) {
        if (auto jid = versioningJID(stanza, attribute); jid && isGroupJID(*jid)) return XMPPConversationTypeGroupChat;
    }
    return XMPPConversationTypeChat;
}

unsigned XMPPMessageVersioning::messageTypeOf(const XMPPElement& stanza) const {
    if (stanza.localName() == "message") {
        return XMPPMessageIsMediaImage(stanza) ? XMPPMessageTypeImage : XMPPMessageTypeText;
    }
    if (stanza.localName() == "presence") {
        for (const char* attribute : {"from", "to"}) {
            if (auto jid = versioningJID(stanza, attribute); jid && isGroupJID(*jid)) return XMPPMessageTypeGroupAction;
        }
    }
    return XMPPMessageTypeOther;
}

std::optional<std::int64_t> XMPPMessageVersioning::messageVersion(const XMPPElement& stanza) {
    return XMPPMessageVersioningStanzaVersion(stanza);
}

bool XMPPMessageVersioning::isFromServer(const XMPPElement& stanza, const std::optional<XMPPJID>& myJID) const {
    const std::string from = stanza.attributeStringValue("from");
    if (from.empty()) return true;
    if (!myJID) return false;
    const auto jid = XMPPJID::jidWithString(from);
    if (!jid) return false;
    return (jid->isServer() && jid->domain() == myJID->domain()) || jid->isEqualToJID(myJID->bareJID());
}

// ---- operations for the managers

void XMPPMessageVersioning::setMessagesReadForUser(const XMPPJID& peer) {
    auto stream = xmppStream();
    const auto me = stream ? stream->myJID() : std::nullopt;
    if (storage_ && me) storage_->setMessagesRead(*me, peer);
}

void XMPPMessageVersioning::setMessageRead(const std::string& messageID) {
    auto stream = xmppStream();
    const auto me = stream ? stream->myJID() : std::nullopt;
    if (storage_ && me) storage_->setMessageRead(messageID, *me);
}

void XMPPMessageVersioning::removeConversationForUser(const XMPPJID& peer) {
    auto stream = xmppStream();
    const auto me = stream ? stream->myJID() : std::nullopt;
    if (storage_ && me) storage_->removeConversation(*me, peer);
}

void XMPPMessageVersioning::removeMessage(const std::string& messageID) {
    auto stream = xmppStream();
    const auto me = stream ? stream->myJID() : std::nullopt;
    if (storage_ && me) storage_->removeMessage(messageID, *me, false);
}

void XMPPMessageVersioning::setViewingModeForUser(const XMPPJID& peer, bool viewing) {
    auto stream = xmppStream();
    const auto me = stream ? stream->myJID() : std::nullopt;
    if (storage_ && me) storage_->setViewingMode(*me, peer, viewing);
}

void XMPPMessageVersioning::retryMessage(const std::string& messageID) {
    auto stream = xmppStream();
    const auto me = stream ? stream->myJID() : std::nullopt;
    if (!storage_ || !me) return;
    const auto stored = storage_->getStanza(messageID, *me);
    if (!stored.stanza || stored.status != XMPPMessageStatusFailed || stored.stanza->localName() != "message") return;
    if (stored.outgoing && !stored.forwarded) {
        std::weak_ptr<XMPPMessageVersioning> weak = self<XMPPMessageVersioning>();
        dispatch_async(moduleQueue(), [weak, stanza = stored.stanza, me = *me, messageID] {
            auto module = weak.lock();
            auto stream = module ? module->xmppStream() : nullptr;
            if (!stream) return;
            module->storage_->removeMessage(messageID, me, true);
            stream->sendElement(stanza);
        });
    } else if (XMPPMessageIsMediaImage(*stored.stanza)) {
        // A received image whose thumbnail failed: fetched again. A sent
        // carbon keeps its direction by going round as the carbon it was.
        XMPPElement::Ptr delivered = stored.stanza;
        if (stored.outgoing) {
            delivered = XMPPElement::elementWithName("message", "jabber:client");
            delivered->addAttribute("type", stored.stanza->type());
            delivered->addAttribute("to", me->full());
            auto sent = XMPPElement::elementWithName("sent", XMPPMessageCarbons::kNamespace);
            auto forwarded = XMPPElement::elementWithName("forwarded", XMPPMessageCarbons::kForwardNamespace);
            forwarded->addChild(stored.stanza);
            sent->addChild(forwarded);
            delivered->addChild(sent);
        }
        makeStanzaHandler(stream, delivered)();
    }
}

// ---- holding and replaying

XMPPMessageVersioning::StanzaHandler XMPPMessageVersioning::makeStanzaHandler(const std::shared_ptr<XMPPStream>& stream,
                                                                              XMPPElement::Ptr stanza) const {
    std::weak_ptr<XMPPStream> weak = stream;
    const bool isMessage = stanza->localName() == "message";
    return [weak, stanza = std::move(stanza), isMessage] {
        auto stream = weak.lock();
        if (!stream) return;
        stream->multicastDelegate().invoke([weak, stanza, isMessage](XMPPStreamDelegate& delegate) {
            auto stream = weak.lock();
            if (!stream) return;
            if (isMessage) {
                delegate.xmppStreamDidReceiveMessage(*stream, stanza);
            } else {
                delegate.xmppStreamDidReceivePresence(*stream, stanza);
            }
        });
    };
}

XMPPElement::Ptr XMPPMessageVersioning::filterIncoming(const std::weak_ptr<XMPPStream>& from,
                                                       XMPPElement::Ptr element) {
    const auto name = element->localName();
    if (name != "message" && name != "presence") return element;
    auto stream = xmppStream();
    if (!stream || stream != from.lock()) return element;  // not active on this stream
    if (!isConversationTypeEnabled(conversationTypeOf(*element))) return nullptr;
    // A peer never names a file on this device.
    if (name == "message") XMPPMessageStripLocalImage(*element);
    std::lock_guard<std::mutex> lock(suspendMutex_);
    if (!suspendedStanzaHandlers_) return element;
    suspendedStanzaHandlers_->push_back(makeStanzaHandler(stream, element));
    return nullptr;
}

std::string XMPPMessageVersioning::keepUnsentMessage(XMPPElement::Ptr message, const XMPPJID& me) {
    if (!storage_ || !message || message->localName() != "message" || !message->elementForName("body")) return {};
    if (!isConversationTypeEnabled(conversationTypeOf(*message))) return {};
    versioningPrepareOutgoing(*message);
    storage_->storeStanza(versioningCopyWithThumbnail(message), true, false, me);
    storage_->setMessageFailed(message->elementID(), me);
    return message->elementID();
}

XMPPElement::Ptr XMPPMessageVersioning::xmppStreamPrepareSendStanza(XMPPStream& stream, XMPPElement::Ptr stanza) {
    if (!stanza || stanza->localName() != "message") return stanza;
    if (!isConversationTypeEnabled(conversationTypeOf(*stanza))) return nullptr;
    versioningPrepareOutgoing(*stanza);
    const XMPPMessage message(stanza);
    const auto me = stream.myJID();
    if (storage_ && me &&
        (message.isGroupInvitaion() || message.isGroupDeclination() || stanza->elementForName("body"))) {
        storage_->storeStanza(versioningCopyWithThumbnail(stanza), true, false, *me);
    }
    std::lock_guard<std::mutex> lock(suspendMutex_);
    if (!suspendedStanzaHandlers_) return stanza;
    std::weak_ptr<XMPPStream> weak = stream.shared_from_this();
    suspendedStanzaHandlers_->push_back(bindWeak(weak, &XMPPStream::sendElement, stanza));
    heldOutgoingMessages_.push_back(stanza);
    return nullptr;
}

// ---- synchronisation

void XMPPMessageVersioning::xmppStreamDidAuthenticate(XMPPStream& stream) {
    {
        std::lock_guard<std::mutex> lock(suspendMutex_);
        suspendedStanzaHandlers_.emplace();
        heldOutgoingMessages_.clear();  // in step with the handlers
    }
    auto shared = stream.shared_from_this();
    shared->sendElement(XMPPElement::elementWithName("presence"));
    fetchMissingMessages(shared);
}

void XMPPMessageVersioning::fetchMissingMessages(const std::shared_ptr<XMPPStream>& stream) {
    const auto me = stream->myJID();
    const auto lastVersion = storage_ && me ? storage_->lastMessageVersion(*me) : std::nullopt;
    auto iq = XMPPElement::elementWithName("iq");
    iq->addAttribute("type", "get");
    iq->addAttribute("id", XMPPStream::generateUUID());
    auto query = XMPPElement::elementWithName("query", kNamespace);
    query->addAttribute("ver", lastVersion ? std::to_string(*lastVersion) : std::string());
    iq->addChild(query);
    std::weak_ptr<XMPPMessageVersioning> weak = self<XMPPMessageVersioning>();
    std::weak_ptr<XMPPStream> weakStream = stream;
    const double timeout = versionQueryTimeout_;
    iqTracker_.addElement(
        *iq,
        [weak, weakStream](XMPPElement::Ptr answer) {
            auto module = weak.lock();
            auto stream = weakStream.lock();
            if (module && stream) module->processMissingMessages(stream, std::move(answer));
        },
        timeout > 0 ? timeout : -1);
    stream->sendElement(iq);
}

void XMPPMessageVersioning::processMissingMessages(const std::shared_ptr<XMPPStream>& stream, XMPPElement::Ptr answer) {
    if (!answer) XMPPLog(XMPPLogFlagWarning, "XMPPMessageVersioning: the version query timed out");
    const auto query = answer && answer->type() == "result" ? answer->elementForName("query", kNamespace) : nullptr;
    const auto children = query ? query->elements() : std::vector<XMPPElement::Ptr>{};
    XMPPLog(XMPPLogFlagInfo, "Processing " + std::to_string(children.size()) + " missing messages");
    const auto me = stream->myJID();
    std::vector<StanzaHandler> missed;
    for (const auto& child : children) {
        const auto name = child->localName();
        if (name == "message") {
            auto message = child->copy();
            if (message->type() != "groupchat" && !XMPPMessageCarbons::forwardedMessage(*message)) {
                auto carbon = XMPPElement::elementWithName("message", "jabber:client");
                if (message->hasAttribute("type")) carbon->addAttribute("type", message->type());
                if (me) carbon->addAttribute("to", me->full());
                const auto sender = versioningJID(*message, "from");
                const bool sentByMe = !message->hasAttribute("from") || (me && sender && sender->isEqualToBareJID(*me));
                auto wrapper =
                    XMPPElement::elementWithName(sentByMe ? "sent" : "received", XMPPMessageCarbons::kNamespace);
                auto forwarded = XMPPElement::elementWithName("forwarded", XMPPMessageCarbons::kForwardNamespace);
                forwarded->addChild(message);
                wrapper->addChild(forwarded);
                carbon->addChild(wrapper);
                message = carbon;
            }
            missed.push_back(makeStanzaHandler(stream, message));
        } else if (name == "presence") {
            missed.push_back(makeStanzaHandler(stream, child->copy()));
        } else {
            XMPPLog(XMPPLogFlagWarning, "Unknown missage message type: " + XMPPRedactedString(*child));
        }
    }
    // Kept locked until every call is queued, so no live stanza passes the
    // filter ahead of the missed and the held ones.
    std::lock_guard<std::mutex> lock(suspendMutex_);
    for (const auto& handler : missed) handler();
    if (storage_ && me) {
        if (query) {
            const auto version = PlatformNumberText::integerFromText(query->attributeStringValue("version"));
            storage_->updateLastVersion(version.value_or(0), *me);
        }
        storage_->setAllPendingMessageToFailedExceptPendingMedia(*me);
    }
    auto held = suspendedStanzaHandlers_.value_or(std::vector<StanzaHandler>{});
    XMPPLog(XMPPLogFlagInfo, "Processing " + std::to_string(held.size()) + " suspend messages");
    suspendedStanzaHandlers_.reset();
    heldOutgoingMessages_.clear();
    for (const auto& handler : held) handler();
}

// ---- received and sent stanzas

void XMPPMessageVersioning::xmppStreamDidReceiveIQ(XMPPStream& stream, XMPPElement::Ptr iq) {
    const std::string type = iq->type();
    if (type != "result" && type != "error") return;
    iqTracker_.invokeForElement(iq, stream.myJID());
}

void XMPPMessageVersioning::xmppStreamDidReceiveMessage(XMPPStream& stream, XMPPElement::Ptr message) {
    if (!isConversationTypeEnabled(conversationTypeOf(*message))) return;
    handleReceivedMessage(stream, std::move(message));
}

void XMPPMessageVersioning::handleReceivedMessage(XMPPStream& stream, XMPPElement::Ptr message) {
    const auto me = stream.myJID();
    const std::string type = message->type();
    const std::string messageID = message->elementID();
    if (type == "ack") {
        if (!isFromServer(*message, me)) return;
        if (storage_ && me) storage_->updateMessageAck(message, *me);
        if (!messageID.empty()) messageReceiptTracker_.invokeForID(messageID, message);
        return;
    }
    if (type == "error") {
        if (messageID.empty()) return;
        // A bounce counts from the server or from the address the message went to.
        bool trusted = isFromServer(*message, me);
        if (!trusted) {
            const auto destination = messageReceiptTracker_.destinationForID(messageID);
            const auto sender = versioningJID(*message, "from");
            const auto recipient = destination ? XMPPJID::jidWithString(*destination) : std::nullopt;
            trusted = sender && recipient && sender->isEqualToBareJID(*recipient);
        }
        if (!trusted) return;
        if (storage_ && me) storage_->setMessageFailed(messageID, *me);
        messageReceiptTracker_.invokeForID(messageID, message);
        return;
    }
    bool outgoing = false;
    bool forwarded = false;
    XMPPElement::Ptr stanza = message;
    bool carbonOutgoing = false;
    if (auto inner = XMPPMessageCarbons::forwardedMessage(*message, &carbonOutgoing)) {
        const auto sender = versioningJID(*message, "from");
        if (message->hasAttribute("from") && !(me && sender && sender->isEqualToJID(me->bareJID()))) return;
        stanza = inner->copy();
        if (auto data = XMPPMessageThumbnailData(message)) XMPPMessageSetThumbnailData(stanza, std::move(data));
        outgoing = carbonOutgoing;
        forwarded = true;
    }
    const XMPPMessage view(stanza);
    if (view.isGroupNotAnonymousNotification()) return;
    if (stanza->type() == "groupchat" && view.isMyMessage()) {
        stanza = versioningCopyWithThumbnail(stanza);
        if (const auto room = versioningJID(*stanza, "from")) stanza->addAttribute("to", room->bare());
        stanza->removeAttribute("from");
        outgoing = true;
        forwarded = true;
    }
    if (!view.isGroupInvitaion() && !view.isGroupDeclination() && !stanza->elementForName("body")) return;
    if (!outgoing || forwarded) XMPPMessageStripLocalImage(*stanza);
    if (storage_ && me) storage_->storeStanza(stanza, outgoing, forwarded, *me);
    if (!stanza->elementID().empty()) messageReceiptTracker_.invokeForID(stanza->elementID(), stanza);
}

void XMPPMessageVersioning::xmppStreamDidReceivePresence(XMPPStream& stream, XMPPElement::Ptr presence) {
    if (!isConversationTypeEnabled(conversationTypeOf(*presence))) return;
    const auto sender = versioningJID(*presence, "from");
    if (!sender || !isGroupJID(*sender)) return;
    const XMPPPresence view(presence);
    // The room's own presence (the bare room address) is no occupant's
    // action: nothing to store.
    if (view.isFromRoomItself()) return;
    const auto me = stream.myJID();
    const unsigned action = view.mucAction();
    if (view.isMyPresence() && action == XMPPPresenceMUCActionAvailable && storage_ && me) {
        storage_->saveConversation(*me, sender->bareJID(), sender->resource());
    }
    if (action == XMPPPresenceMUCActionAvailable && shouldDropMUCPresences_.erase(sender->full()) > 0) return;
    if (action == XMPPPresenceMUCActionNickChange) {
        if (const auto nickname = view.newNickname()) {
            if (auto next = XMPPJID::jidWithUser(sender->user(), sender->domain(), *nickname)) {
                shouldDropMUCPresences_.insert(next->full());
            }
        }
    }
    if (storage_ && me) storage_->storeStanza(presence->copy(), false, false, *me);
}

void XMPPMessageVersioning::xmppStreamDidSendElement(XMPPStream& stream, XMPPElement::Ptr element) {
    if (element->localName() != "message") return;
    if (!isConversationTypeEnabled(conversationTypeOf(*element))) return;
    const std::string messageID = element->elementID();
    const double timeout = sendMessageTimeout_;
    if (!messageID.empty() && timeout > 0) {
        std::weak_ptr<XMPPMessageVersioning> weak = self<XMPPMessageVersioning>();
        std::weak_ptr<XMPPStream> weakStream = stream.shared_from_this();
        messageReceiptTracker_.addID(
            messageID, element->attributeStringValue("to"),
            [weak, weakStream, messageID](XMPPElement::Ptr answer) {
                if (answer) return;  // acknowledged, bounced, reflected or carbon-copied
                auto module = weak.lock();
                auto stream = weakStream.lock();
                const auto me = stream ? stream->myJID() : std::nullopt;
                if (module && module->storage_ && me) module->storage_->setMessageFailed(messageID, *me);
            },
            timeout);
    }
    const XMPPMessage view(element);
    if (view.isGroupDeclination()) {
        if (const auto room = versioningJID(*element, "to"); room && storage_) {
            if (const auto me = stream.myJID()) storage_->removeConversation(*me, room->bareJID());
        }
    }
}

void XMPPMessageVersioning::xmppStreamDidFailToSendElement(XMPPStream& stream, XMPPElement::Ptr element, NSErrorPtr) {
    if (element->localName() != "message" || element->elementID().empty()) return;
    const auto me = stream.myJID();
    if (storage_ && me) storage_->setMessageFailed(element->elementID(), *me);
}

void XMPPMessageVersioning::xmppMultimediaMessageDidFailToReceiveMessage(XMPPMultimediaMessage&,
                                                                         XMPPElement::Ptr message, NSErrorPtr) {
    auto stream = xmppStream();
    const auto me = stream ? stream->myJID() : std::nullopt;
    if (!message || !storage_ || !me) return;
    const std::string messageID = XMPPMessageCarbons::messageID(*message);
    if (!messageID.empty()) storage_->setMessageFailed(messageID, *me);
}

void XMPPMessageVersioning::xmppStreamDidDisconnect(XMPPStream& stream, NSErrorPtr) {
    // A message held while the query was open never left. Handed back to the
    // closed stream, it is reported as not sent: stored as failed, so it can
    // be retried, and its sender learns of it (a quick send keeps it for the
    // next connection). Dropped, it would stay pending without a word.
    for (const auto& message : cleanup()) stream.sendElement(message);
}

std::vector<XMPPElement::Ptr> XMPPMessageVersioning::cleanup() {
    iqTracker_.removeAllIDs();
    // A sent message still waiting for its acknowledgement fails now: the
    // acknowledgement comes over this stream or not at all (one that still
    // comes, after a resumption, marks it sent), and the next connection's
    // start fails nothing left pending in this run. Dropped here, it would
    // stay pending until the app started again.
    messageReceiptTracker_.timeOutAllIDs();
    std::lock_guard<std::mutex> lock(suspendMutex_);
    suspendedStanzaHandlers_.reset();
    return std::exchange(heldOutgoingMessages_, {});
}

// ---- store events

void XMPPMessageVersioning::xmppMessageVersioningDidStoreStanza(XMPPElement::Ptr stanza) {
    std::weak_ptr<XMPPMessageVersioning> weak = self<XMPPMessageVersioning>();
    delegates_.invoke([weak, stanza](XMPPMessageVersioningDelegate& delegate) {
        if (auto module = weak.lock()) delegate.xmppMessageVersioningDidStoreStanza(*module, stanza);
    });
}

void XMPPMessageVersioning::xmppMessageVersioningDidRemoveMessage(const std::string& messageID) {
    std::weak_ptr<XMPPMessageVersioning> weak = self<XMPPMessageVersioning>();
    delegates_.invoke([weak, messageID](XMPPMessageVersioningDelegate& delegate) {
        if (auto module = weak.lock()) delegate.xmppMessageVersioningDidRemoveMessage(*module, messageID);
    });
}
