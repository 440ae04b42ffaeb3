#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Platform/Foundation/PassKey.h"
#include "Wrenlet/Extensions/MessageVersioning/XMPPMultimediaMessageDelegate.h"
#include "Wrenlet/Storage/XMPPMessageVersioningStorage.h"
#include "Wrenlet/XMPP/XMPPIDTracker.h"
#include "Wrenlet/XMPP/XMPPModule.h"
#include "Wrenlet/XMPP/XMPPMulticastDelegate.h"

class XMPPMessageVersioning;

// The synchronisation module's listeners; every call optional, each on the
// listener's own queue.
class XMPPMessageVersioningDelegate {
public:
    virtual ~XMPPMessageVersioningDelegate() = default;
    // A stanza was stored, or an own message's row was acknowledged.
    virtual void xmppMessageVersioningDidStoreStanza(XMPPMessageVersioning&, XMPPElement::Ptr /*stanza*/) {}
    // A message row was deleted.
    virtual void xmppMessageVersioningDidRemoveMessage(XMPPMessageVersioning&, const std::string& /*messageID*/) {}
};

// Keeps the chat store complete, in order and honest about delivery; the
// store's only writer.
//
// After each authentication it sends an available presence and asks the
// chat server ("urn:qwds:msgver") for everything newer than the store's last
// version, holding all live message and presence traffic (incoming and
// outgoing) until the answer has been stored; then it marks the messages still
// pending as failed (except images whose transfer runs) and replays what it
// held, in arrival order. The query waits versionQueryTimeout seconds (30 by
// default); a time-out counts as an empty answer, so held traffic is never
// stuck behind a silent server.
//
// Every outgoing message gets an id and an acknowledgement request and is
// stored as pending before it leaves; the server's "ack" makes it sent,
// a bounce, a send failure or no acknowledgement within sendMessageTimeout
// (10 s) makes it failed.
//
// Trust: acknowledgements count only from the server (no "from", the own
// domain or the own bare JID); a bounce only from the server or from the
// address the message went to; a message carbon only from the own bare JID.
// The "local" attribute of received image elements is stripped on arrival,
// and outgoing messages never carry a version element of their own.
//
// Threads: stream events run on the module queue. The manager operations
// (read, delete, viewing, retry) may be called from any thread and only
// queue work on the store, except retryMessage, which reads the store
// synchronously (never call it from the store queue).
class XMPPMessageVersioning : public XMPPModule,
                              public XMPPMessageVersioningStorageParent,
                              public XMPPMultimediaMessageDelegate {
public:
    static constexpr const char* kNamespace = "urn:qwds:msgver";

    // The module over the store; queue none: its own serial queue. A store
    // that refuses the module is logged and not used (nothing is stored).
    static std::shared_ptr<XMPPMessageVersioning> initWithStorage(
        const std::shared_ptr<XMPPMessageVersioningStorage>& storage, dispatch_queue_t queue = nullptr);
    ~XMPPMessageVersioning() override;

    bool activate(const std::shared_ptr<XMPPStream>& stream) override;
    void deactivate() override;

    const std::shared_ptr<XMPPMessageVersioningStorage>& xmppMessageVersioningStorage() const { return storage_; }

    void addDelegate(const std::shared_ptr<XMPPMessageVersioningDelegate>& delegate, dispatch_queue_t queue) {
        delegates_.addDelegate(delegate, std::move(queue));
    }
    void removeDelegate(const XMPPMessageVersioningDelegate* delegate) { delegates_.removeDelegate(delegate); }

    void enableConversationType(unsigned type);
    bool isConversationTypeEnabled(unsigned type) const;

    double sendMessageTimeout() const { return sendMessageTimeout_; }
    // <= 0: no acknowledgement timer.
    void setSendMessageTimeout(double seconds) { sendMessageTimeout_ = seconds; }
    double versionQueryTimeout() const { return versionQueryTimeout_; }
    void setVersionQueryTimeout(double seconds) { versionQueryTimeout_ = seconds; }

    // True while a synchronisation holds live traffic.
    bool isSynchronizing() const;

    // Classification (any thread).
    bool isGroupJID(const XMPPJID& jid) const;
    unsigned conversationTypeOf(const XMPPElement& stanza) const override;
    unsigned messageTypeOf(const XMPPElement& stanza) const override;
    // The stanza's version element as a number, read by the store's reader
    // (XMPPMessageVersioningStanzaVersion: decimal digits only); none when it
    // has none or its text is anything else.
    static std::optional<std::int64_t> messageVersion(const XMPPElement& stanza);

    // Operations for the managers; each does nothing without a store or JID.
    void setMessagesReadForUser(const XMPPJID& peer);
    void setMessageRead(const std::string& messageID);
    void removeConversationForUser(const XMPPJID& peer);
    void removeMessage(const std::string& messageID);
    void setViewingModeForUser(const XMPPJID& peer, bool viewing);
    // A failed own message is deleted and sent again (stored anew, pending,
    // with the same id); a failed received image is delivered again so its
    // thumbnail is fetched again; anything else is left alone.
    void retryMessage(const std::string& messageID);
    // An own message written while nothing can leave (no connection, or no
    // account logged in yet), for the own address me: given its id and
    // acknowledgement request as a sent one is, stored as the user's outgoing
    // message and marked failed, so it shows and retryMessage sends it.
    // Nothing is sent. Returns the id, empty (nothing stored) without a store,
    // for a message without a body or of a conversation type not kept.
    std::string keepUnsentMessage(XMPPElement::Ptr message, const XMPPJID& me);

    // Stream events (module queue).
    bool respondsToPrepareSendStanza() const override { return true; }
    XMPPElement::Ptr xmppStreamPrepareSendStanza(XMPPStream&, XMPPElement::Ptr stanza) override;
    void xmppStreamDidAuthenticate(XMPPStream&) override;
    void xmppStreamDidReceiveMessage(XMPPStream&, XMPPElement::Ptr message) override;
    void xmppStreamDidReceivePresence(XMPPStream&, XMPPElement::Ptr presence) override;
    void xmppStreamDidReceiveIQ(XMPPStream&, XMPPElement::Ptr iq) override;
    void xmppStreamDidSendElement(XMPPStream&, XMPPElement::Ptr element) override;
    void xmppStreamDidFailToSendElement(XMPPStream&, XMPPElement::Ptr element, NSErrorPtr) override;
    void xmppStreamDidDisconnect(XMPPStream&, NSErrorPtr) override;

    // Store events.
    void xmppMessageVersioningDidStoreStanza(XMPPElement::Ptr stanza) override;
    void xmppMessageVersioningDidRemoveMessage(const std::string& messageID) override;

    // Image-module events.
    void xmppMultimediaMessageDidFailToReceiveMessage(XMPPMultimediaMessage&, XMPPElement::Ptr message,
                                                      NSErrorPtr error) override;

    XMPPMessageVersioning(PassKey<XMPPMessageVersioning>, dispatch_queue_t queue);

private:
    using StanzaHandler = std::function<void()>;

    // The stream's receive filter (stream queue): holds or passes.
    XMPPElement::Ptr filterIncoming(const std::weak_ptr<XMPPStream>& from, XMPPElement::Ptr element);
    StanzaHandler makeStanzaHandler(const std::shared_ptr<XMPPStream>& stream, XMPPElement::Ptr stanza) const;
    void fetchMissingMessages(const std::shared_ptr<XMPPStream>& stream);
    void processMissingMessages(const std::shared_ptr<XMPPStream>& stream, XMPPElement::Ptr answer);
    void handleReceivedMessage(XMPPStream& stream, XMPPElement::Ptr message);
    bool isFromServer(const XMPPElement& stanza, const std::optional<XMPPJID>& myJID) const;
    // Forgets the open query, the acknowledgements waited for and the held
    // stanzas; answers the user's own messages that were held.
    std::vector<XMPPElement::Ptr> cleanup();

    std::shared_ptr<XMPPMessageVersioningStorage> storage_;
    XMPPMulticastDelegate<XMPPMessageVersioningDelegate> delegates_;

    // Guards suspendedStanzaHandlers_ and heldOutgoingMessages_ (begun,
    // cleared and taken together): the receive filter runs on the stream
    // queue, and a replay keeps it so no live stanza overtakes the held ones.
    mutable std::mutex suspendMutex_;
    std::optional<std::vector<StanzaHandler>> suspendedStanzaHandlers_;
    // The user's own messages among the held ones, in the order they came:
    // a disconnection hands them back to the closed stream, which reports
    // each as not sent.
    std::vector<XMPPElement::Ptr> heldOutgoingMessages_;

    mutable std::mutex typesMutex_;
    std::set<unsigned> enabledConversationTypes_;

    std::set<std::string> shouldDropMUCPresences_;  // module queue
    XMPPIDTracker iqTracker_;                       // module queue
    XMPPIDTracker messageReceiptTracker_;           // module queue
    std::atomic<double> sendMessageTimeout_{10.0};
    std::atomic<double> versionQueryTimeout_{30.0};
    std::weak_ptr<XMPPStream> filteredStream_;  // the stream the receive filter was added to
};
