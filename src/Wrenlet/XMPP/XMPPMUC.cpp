/*
 * Names the group chat service of the account's server and runs the membership of a room over the
 * stream. Joining, renaming and leaving only send a presence; the state changes when the room's
 * answer reaches xmppStreamDidReceivePresence, which updates nickname_ and joined_ and tells the
 * delegates. Requests that need an answer go through tracker_, which xmppStreamDidReceiveIQ feeds,
 * so both belong on the module queue. The room's mutex_ guards the nicknames and is released
 * before the stream or a delegate is called.
 */
#include "Wrenlet/XMPP/XMPPMUC.h"

#include "Wrenlet/XMPP/XMPPLogging.h"
#include "Wrenlet/XMPP/XMPPMUCStanza.h"

XMPPMUC::XMPPMUC() : XMPPModule("xmpp.muc") {}

std::string XMPPMUC::mucServicePrefix() const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (prefix_.empty()) prefix_ = kDefaultServicePrefix;  // unset reads as the default, which then stays
    return prefix_;
}

void XMPPMUC::setMucServicePrefix(const std::string& prefix) {
    std::lock_guard<std::mutex> lock(mutex_);
    prefix_ = prefix;
}

// Empty while there is no stream or no own JID. With the prefix set to "rooms" and an account at
// example.org the result is "rooms.example.org".
std::string XMPPMUC::mucServiceName() const {
    auto stream = xmppStream();
    const auto jid = stream ? stream->myJID() : std::nullopt;
    if (!jid) return {};
    return mucServicePrefix() + "." + jid->domain();
}

bool XMPPMUC::isGroupJID(const XMPPJID& jid) const {
    const std::string service = mucServiceName();
    return !service.empty() && jid.domain() == service;
}

// ---- room

namespace {
// A presence can carry several codes at once, such as 110 and 201 on entering a newly created
// room, so the status children are searched until one matches.
bool xmppRoomHasStatus(const XMPPElement& presence, const char* code) {
    const auto x = presence.elementForName("x", XMPPMUC::kUserNamespace);
    if (!x) return false;
    for (const auto& status : x->elementsForName("status")) {
        if (status->attributeStringValue("code") == code) return true;
    }
    return false;
}
}  // namespace

XMPPRoom::XMPPRoom(const XMPPJID& roomJID)
    : XMPPModule("xmpp.room"), roomJID_(roomJID.bareJID()), tracker_(moduleQueue()) {}

std::string XMPPRoom::myNickname() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return nickname_;
}

// The delegate call holds the room weakly: it does not keep the room alive, and it does nothing
// once the room is gone.
template <typename F>
void XMPPRoom::tell(F call) {
    std::weak_ptr<XMPPRoom> weak = self<XMPPRoom>();
    delegates_.invoke([weak, call](XMPPRoomDelegate& d) {
        if (auto me = weak.lock()) call(d, *me);
    });
}

void XMPPRoom::joinRoomUsingNickname(const std::string& nickname, int maxHistoryStanzas) {
    auto stream = xmppStream();
    if (!stream) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        pendingNickname_ = nickname;
    }
    auto presence = XMPPElement::elementWithName("presence");
    presence->addAttribute("to", roomJID_.jidWithNewResource(nickname).full());
    // The x element marks the presence as a join; changeNickname sends its presence without it. A
    // negative maxHistoryStanzas leaves the amount of history to the room, while 0 asks for none.
    auto x = XMPPElement::elementWithName("x", XMPPMUC::kNamespace);
    if (maxHistoryStanzas >= 0) {
        auto history = XMPPElement::elementWithName("history");
        history->addAttribute("maxstanzas", std::to_string(maxHistoryStanzas));
        x->addChild(history);
    }
    presence->addChild(x);
    stream->sendElement(presence);
}

void XMPPRoom::changeNickname(const std::string& nickname) {
    auto stream = xmppStream();
    if (!stream) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        pendingNickname_ = nickname;
    }
    auto presence = XMPPElement::elementWithName("presence");
    presence->addAttribute("to", roomJID_.jidWithNewResource(nickname).full());
    stream->sendElement(presence);
}

void XMPPRoom::sendMessageWithBody(const std::string& body) {
    auto message = XMPPElement::elementWithName("message");
    message->addChild(XMPPElement::elementWithName("body", "", body));
    sendMessage(message);
}

// Changes the caller's element: address and type are overwritten, but an id already present is
// kept, so the caller can recognise the message when the room sends it back.
void XMPPRoom::sendMessage(XMPPElement::Ptr message) {
    auto stream = xmppStream();
    if (!stream || !message) return;
    message->addAttribute("to", roomJID_.full());
    message->addAttribute("type", "groupchat");
    if (!message->hasAttribute("id")) message->addAttribute("id", XMPPStream::generateUUID());
    stream->sendElement(message);
}

void XMPPRoom::kickOccupant(const std::string& nickname, const std::string& reason,
                            std::function<void(bool ok)> completion) {
    auto weak = std::weak_ptr<XMPPRoom>(self<XMPPRoom>());
    // The tracker may only be used on the module queue, so the whole request moves there. The
    // completion runs there too, also when it gets false for want of a stream.
    dispatch_async(moduleQueue(), [weak, nickname, reason, completion] {
        auto me = weak.lock();
        auto stream = me ? me->xmppStream() : nullptr;
        if (!stream) {
            if (completion) completion(false);
            return;
        }
        auto iq = XMPPElement::elementWithName("iq");
        iq->addAttribute("type", "set");
        iq->addAttribute("to", me->roomJID_.full());
        iq->addAttribute("id", XMPPStream::generateUUID());
        auto query = XMPPElement::elementWithName("query", XMPPMUC::kAdminNamespace);
        auto item = XMPPElement::elementWithName("item");
        item->addAttribute("nick", nickname);
        item->addAttribute("role", "none");
        if (!reason.empty()) item->addChild(XMPPElement::elementWithName("reason", "", reason));
        query->addChild(item);
        iq->addChild(query);
        // Tracked before it is sent, so the entry exists when the answer arrives. A time-out
        // passes nullptr, which reads as false just like an error answer.
        me->tracker_.addElement(
            *iq,
            [completion](XMPPElement::Ptr answer) {
                if (completion) completion(answer && answer->type() == "result");
            },
            30.0);
        stream->sendElement(iq);
    });
}

void XMPPRoom::leaveRoom() {
    auto stream = xmppStream();
    if (!stream) return;
    auto presence = XMPPElement::elementWithName("presence");
    presence->addAttribute("to", roomJID_.jidWithNewResource(myNickname()).full());
    presence->addAttribute("type", "unavailable");
    stream->sendElement(presence);
}

// Submits a form without fields to take the room's defaults. It touches tracker_ directly and so
// must be called on the module queue. After a time-out the failure is reported with a null answer.
void XMPPRoom::acceptDefaultConfiguration() {
    auto stream = xmppStream();
    if (!stream) return;
    auto iq = XMPPElement::elementWithName("iq");
    iq->addAttribute("type", "set");
    iq->addAttribute("to", roomJID_.full());
    iq->addAttribute("id", XMPPStream::generateUUID());
    auto query = XMPPElement::elementWithName("query", XMPPMUC::kOwnerNamespace);
    auto form = XMPPElement::elementWithName("x", "jabber:x:data");
    form->addAttribute("type", "submit");
    query->addChild(form);
    iq->addChild(query);
    std::weak_ptr<XMPPRoom> weak = self<XMPPRoom>();
    tracker_.addElement(
        *iq,
        [weak](XMPPElement::Ptr answer) {
            auto me = weak.lock();
            if (!me) return;
            if (answer && answer->type() == "result") {
                if (!me->joined_.exchange(true))
                    me->tell([](XMPPRoomDelegate& d, XMPPRoom& r) { d.xmppRoomDidJoin(r); });
            } else {
                me->tell([answer](XMPPRoomDelegate& d, XMPPRoom& r) { d.xmppRoomDidFailToJoin(r, answer); });
            }
        },
        30.0);
    stream->sendElement(iq);
}

void XMPPRoom::xmppStreamDidReceivePresence(XMPPStream&, XMPPElement::Ptr presence) {
    const auto from = XMPPJID::jidWithString(presence->attributeStringValue("from"));
    if (!from || !from->isEqualToBareJID(roomJID_)) return;
    const std::string nickname = from->resource();
    const std::string type = presence->type();
    if (type == "error") {
        // An error counts as a failed join only while outside the room; later it changes neither
        // joined_ nor the nickname.
        if (!joined_) tell([presence](XMPPRoomDelegate& d, XMPPRoom& r) { d.xmppRoomDidFailToJoin(r, presence); });
        return;
    }
    // The room's own presence (from the bare room address): no occupant.
    if (XMPPPresence(presence).isFromRoomItself()) return;
    // Code 110 marks the presence as our own. The nickname is not compared, since the room may
    // have assigned another one than was asked for.
    const bool self = xmppRoomHasStatus(*presence, "110");
    if (type == "unavailable") {
        // A rename from ann to annie arrives as two presences: ann unavailable with 110 and 303,
        // then annie available with 110. Returning here keeps joined_ true, so the second is
        // reported as a nickname change and not as a new join.
        if (self && xmppRoomHasStatus(*presence, "303")) {  // our nick change: the new one follows
            return;
        }
        if (self) {
            // Cleared first, so a later own presence counts as a new join. A kick gives two
            // delegate calls, xmppRoomWasKicked and then xmppRoomDidLeave.
            joined_ = false;
            if (xmppRoomHasStatus(*presence, "307")) {
                tell([presence](XMPPRoomDelegate& d, XMPPRoom& r) { d.xmppRoomWasKicked(r, presence); });
            }
            tell([](XMPPRoomDelegate& d, XMPPRoom& r) { d.xmppRoomDidLeave(r); });
            return;
        }
        // Another occupant's rename carries no 110, so it shows as the old nickname leaving and
        // then the new one joining.
        tell([nickname, presence](XMPPRoomDelegate& d, XMPPRoom& r) {
            d.xmppRoomOccupantDidLeave(r, nickname, presence);
        });
        return;
    }
    if (self) {
        std::string previous;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            previous = nickname_;
            nickname_ = nickname;
            pendingNickname_.clear();
        }
        if (!joined_ && xmppRoomHasStatus(*presence, "201")) {
            // A new room stays locked until its owner configures it: the join
            // is complete once the default configuration is accepted.
            acceptDefaultConfiguration();
            return;
        }
        if (!joined_.exchange(true)) {
            tell([](XMPPRoomDelegate& d, XMPPRoom& r) { d.xmppRoomDidJoin(r); });
        } else if (previous != nickname) {
            tell([nickname](XMPPRoomDelegate& d, XMPPRoom& r) { d.xmppRoomDidChangeNickname(r, nickname); });
        }
        return;
    }
    // Whether the occupant was already present is not checked: a repeated available presence, such
    // as a changed status, arrives through this call again.
    tell([nickname, presence](XMPPRoomDelegate& d, XMPPRoom& r) { d.xmppRoomOccupantDidJoin(r, nickname, presence); });
}

void XMPPRoom::xmppStreamDidReceiveMessage(XMPPStream&, XMPPElement::Ptr message) {
    if (message->type() != "groupchat") return;
    const auto from = XMPPJID::jidWithString(message->attributeStringValue("from"));
    if (!from || !from->isEqualToBareJID(roomJID_)) return;
    // Empty when the room itself speaks from its bare address.
    const std::string nickname = from->resource();
    tell([message, nickname](XMPPRoomDelegate& d, XMPPRoom& r) { d.xmppRoomDidReceiveMessage(r, message, nickname); });
}

// The stream's IQs are all offered to the tracker, which takes only a result or error with a
// tracked id from the address asked, here the bare room address.
void XMPPRoom::xmppStreamDidReceiveIQ(XMPPStream& stream, XMPPElement::Ptr iq) {
    tracker_.invokeForElement(iq, stream.myJID());
}

void XMPPRoom::xmppStreamDidDisconnect(XMPPStream& stream, NSErrorPtr) {
    tracker_.removeAllIDs();
    if (!stream.isResumed()) joined_ = false;
}
