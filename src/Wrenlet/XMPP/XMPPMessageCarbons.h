#pragma once
#include <atomic>
#include <string>

#include "Wrenlet/XMPP/XMPPIDTracker.h"
#include "Wrenlet/XMPP/XMPPModule.h"
#include "Wrenlet/XMPP/XMPPMulticastDelegate.h"

class XMPPMessageCarbons;

class XMPPMessageCarbonsDelegate {
public:
    virtual ~XMPPMessageCarbonsDelegate() = default;
    // message: the forwarded message; outgoing: it was sent by another client
    // of this account ("sent"), else received by it ("received").
    virtual void xmppMessageCarbonsWillReceiveMessage(XMPPMessageCarbons&, XMPPElement::Ptr /*message*/,
                                                      bool /*outgoing*/) {}
    virtual void xmppMessageCarbonsDidEnable(XMPPMessageCarbons&) {}
    virtual void xmppMessageCarbonsDidFailToEnable(XMPPMessageCarbons&, XMPPElement::Ptr /*answer or null*/) {}
};

// Message copies between the clients of one account (XEP-0280). Enables
// them after each authentication (autoEnableMessageCarbons, default on).
// A copy counts only when it comes from the account's own bare JID: a
// wrapped copy from anyone else is dropped before any listener sees it, so
// no peer can make a message look as if the user had sent it.
class XMPPMessageCarbons : public XMPPModule {
public:
    static constexpr const char* kNamespace = "urn:xmpp:carbons:2";
    static constexpr const char* kForwardNamespace = "urn:xmpp:forward:0";

    XMPPMessageCarbons();
    bool activate(const std::shared_ptr<XMPPStream>& stream) override;

    void addDelegate(const std::shared_ptr<XMPPMessageCarbonsDelegate>& delegate, dispatch_queue_t queue) {
        delegates_.addDelegate(delegate, std::move(queue));
    }
    void removeDelegate(const XMPPMessageCarbonsDelegate* delegate) { delegates_.removeDelegate(delegate); }

    bool autoEnableMessageCarbons() const { return autoEnable_; }
    void setAutoEnableMessageCarbons(bool value) { autoEnable_ = value; }
    bool isMessageCarbonsEnabled() const { return enabled_; }
    void enableMessageCarbons();
    void disableMessageCarbons();

    // The forwarded message inside a carbon wrapper, with whether it is a
    // "sent" copy; null for anything else. Does not check the sender.
    static XMPPElement::Ptr forwardedMessage(const XMPPElement& message, bool* outgoing = nullptr);
    // The id of the message a stanza carries: the forwarded message's for a
    // carbon (the id it is stored under), else the stanza's own.
    static std::string messageID(const XMPPElement& message);

    void xmppStreamDidAuthenticate(XMPPStream&) override;
    void xmppStreamDidReceiveIQ(XMPPStream&, XMPPElement::Ptr iq) override;
    void xmppStreamDidDisconnect(XMPPStream&, NSErrorPtr) override;

private:
    void sendToggle(bool enable);
    // The stream's receive filter (stream queue).
    XMPPElement::Ptr filterIncoming(XMPPElement::Ptr element);

    XMPPMulticastDelegate<XMPPMessageCarbonsDelegate> delegates_;
    std::atomic<bool> autoEnable_{true};
    std::atomic<bool> enabled_{false};
    XMPPIDTracker tracker_;  // module queue
};
