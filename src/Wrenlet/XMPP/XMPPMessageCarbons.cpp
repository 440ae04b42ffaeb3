/*
 * Switches message copies on or off at the server and screens the copies that come in. Incoming
 * stanzas pass through a receive filter, which checks the sender of a wrapped copy, hands the
 * inner message to the listeners and lets the wrapper continue down the stream. Toggle requests go
 * out from the module queue, and their answers return through the IQ callback and the tracker,
 * which update the enabled flag.
 */
#include "Wrenlet/XMPP/XMPPMessageCarbons.h"

#include "Wrenlet/XMPP/XMPPLogging.h"

XMPPMessageCarbons::XMPPMessageCarbons() : XMPPModule("xmpp.messageCarbons"), tracker_(moduleQueue()) {}

bool XMPPMessageCarbons::activate(const std::shared_ptr<XMPPStream>& stream) {
    if (!XMPPModule::activate(stream)) return false;
    std::weak_ptr<XMPPMessageCarbons> weak = self<XMPPMessageCarbons>();
    // The filter holds the module weakly, so the stream does not keep it alive; once the module is
    // gone, stanzas pass through unchanged.
    stream->addReceiveFilter([weak](XMPPElement::Ptr element) -> XMPPElement::Ptr {
        auto me = weak.lock();
        return me ? me->filterIncoming(std::move(element)) : element;
    });
    return true;
}

// "received" is tried before "sent", and the first wrapper found decides: if it holds no forwarded
// message the result is null, without a look at the other kind. The outgoing flag is written only
// on success, so callers must initialise it.
XMPPElement::Ptr XMPPMessageCarbons::forwardedMessage(const XMPPElement& message, bool* outgoing) {
    if (message.localName() != "message") return nullptr;
    for (const char* kind : {"received", "sent"}) {
        const auto wrapper = message.elementForName(kind, kNamespace);
        if (!wrapper) continue;
        const auto forwarded = wrapper->elementForName("forwarded", kForwardNamespace);
        const auto inner = forwarded ? forwarded->elementForName("message") : nullptr;
        if (!inner) return nullptr;
        if (outgoing) *outgoing = std::string(kind) == "sent";
        return inner;
    }
    return nullptr;
}

std::string XMPPMessageCarbons::messageID(const XMPPElement& message) {
    const auto inner = forwardedMessage(message);
    return (inner ? *inner : message).elementID();
}

XMPPElement::Ptr XMPPMessageCarbons::filterIncoming(XMPPElement::Ptr element) {
    if (!element || element->localName() != "message") return element;
    // Only the wrapper is tested here, so that a copy with a broken inside is still held to the
    // sender check and then dropped, rather than passed on as a plain message.
    const bool wrapped = element->elementForName("received", kNamespace) || element->elementForName("sent", kNamespace);
    if (!wrapped) return element;
    auto stream = xmppStream();
    const auto myJID = stream ? stream->myJID() : std::nullopt;
    const auto from = XMPPJID::jidWithString(element->attributeStringValue("from"));
    // Only the account's own server sends copies, from the account's bare JID.
    if (!myJID || !from || !from->isBare() || !from->isEqualToBareJID(*myJID)) {
        XMPPLog(XMPPLogFlagWarning, "dropped a message copy that did not come from the own account");
        return nullptr;
    }
    bool outgoing = false;
    auto inner = forwardedMessage(*element, &outgoing);
    if (!inner) return nullptr;
    delegates_.invoke([inner, outgoing, weak = std::weak_ptr<XMPPMessageCarbons>(self<XMPPMessageCarbons>())](
                          XMPPMessageCarbonsDelegate& d) {
        if (auto me = weak.lock()) d.xmppMessageCarbonsWillReceiveMessage(*me, inner, outgoing);
    });
    return element;
}

void XMPPMessageCarbons::enableMessageCarbons() {
    sendToggle(true);
}
void XMPPMessageCarbons::disableMessageCarbons() {
    sendToggle(false);
}

void XMPPMessageCarbons::sendToggle(bool enable) {
    auto weak = std::weak_ptr<XMPPMessageCarbons>(self<XMPPMessageCarbons>());
    // tracker_ belongs to the module queue, so the request is built and registered there,
    // whichever thread asked.
    dispatch_async(moduleQueue(), [weak, enable] {
        auto me = weak.lock();
        auto stream = me ? me->xmppStream() : nullptr;
        if (!stream) return;
        auto iq = XMPPElement::elementWithName("iq");
        iq->addAttribute("type", "set");
        iq->addAttribute("id", XMPPStream::generateUUID());
        iq->addChild(XMPPElement::elementWithName(enable ? "enable" : "disable", kNamespace));
        me->tracker_.addElement(
            *iq,
            [weak, enable](XMPPElement::Ptr answer) {
                auto self = weak.lock();
                if (!self) return;
                const bool ok = answer && answer->type() == "result";
                // A refusal or a null answer leaves the flag as it was. Listeners hear only about
                // enabling; a disable ends silently.
                if (ok) self->enabled_ = enable;
                if (!enable) return;
                self->delegates_.invoke([weak, ok, answer](XMPPMessageCarbonsDelegate& d) {
                    auto s = weak.lock();
                    if (!s) return;
                    if (ok)
                        d.xmppMessageCarbonsDidEnable(*s);
                    else
                        d.xmppMessageCarbonsDidFailToEnable(*s, answer);
                });
            },
            30.0);
        stream->sendElement(iq);
    });
}

void XMPPMessageCarbons::xmppStreamDidAuthenticate(XMPPStream& stream) {
    // A resumed stream continues its earlier session, where the setting still holds, so only a
    // fresh session asks again.
    if (autoEnable_ && !stream.isResumed()) sendToggle(true);
}

void XMPPMessageCarbons::xmppStreamDidReceiveIQ(XMPPStream& stream, XMPPElement::Ptr iq) {
    // The own JID goes along so that the tracker can judge the sender of the answer as well as its
    // id.
    tracker_.invokeForElement(iq, stream.myJID());
}

void XMPPMessageCarbons::xmppStreamDidDisconnect(XMPPStream&, NSErrorPtr) {
    tracker_.removeAllIDs();
}
