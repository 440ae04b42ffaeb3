#pragma once
#include <atomic>
#include <mutex>
#include <optional>
#include <string>

#include "Wrenlet/XMPP/XMPPIDTracker.h"
#include "Wrenlet/XMPP/XMPPModule.h"
#include "Wrenlet/XMPP/XMPPMulticastDelegate.h"

// Group chat (XEP-0045): the group-chat service of the account's domain
// ("<prefix>.<domain>") and which addresses are rooms.
class XMPPMUC : public XMPPModule {
public:
    static constexpr const char* kNamespace = "http://jabber.org/protocol/muc";
    static constexpr const char* kUserNamespace = "http://jabber.org/protocol/muc#user";
    static constexpr const char* kAdminNamespace = "http://jabber.org/protocol/muc#admin";
    static constexpr const char* kOwnerNamespace = "http://jabber.org/protocol/muc#owner";

    static constexpr const char* kDefaultServicePrefix = "conference";

    XMPPMUC();

    // The host label of the group-chat service; "" sets it back to the default.
    std::string mucServicePrefix() const;
    void setMucServicePrefix(const std::string& prefix);
    // "<prefix>.<domain of the stream's JID>"; "" without a JID.
    std::string mucServiceName() const;
    // True when the JID's domain is the group-chat service.
    bool isGroupJID(const XMPPJID& jid) const;

private:
    mutable std::mutex mutex_;
    mutable std::string prefix_ = kDefaultServicePrefix;
};

class XMPPRoom;

class XMPPRoomDelegate {
public:
    virtual ~XMPPRoomDelegate() = default;
    virtual void xmppRoomDidJoin(XMPPRoom&) {}
    virtual void xmppRoomDidLeave(XMPPRoom&) {}
    // The room refused the join (nick taken, not allowed, ...).
    virtual void xmppRoomDidFailToJoin(XMPPRoom&, XMPPElement::Ptr /*presence error*/) {}
    virtual void xmppRoomDidChangeNickname(XMPPRoom&, const std::string& /*nickname*/) {}
    virtual void xmppRoomOccupantDidJoin(XMPPRoom&, const std::string& /*nickname*/, XMPPElement::Ptr) {}
    virtual void xmppRoomOccupantDidLeave(XMPPRoom&, const std::string& /*nickname*/, XMPPElement::Ptr) {}
    // Messages of type "groupchat" from the room, the own echoes included.
    virtual void xmppRoomDidReceiveMessage(XMPPRoom&, XMPPElement::Ptr, const std::string& /*fromNickname*/) {}
    // This client was removed by a moderator (status 307).
    virtual void xmppRoomWasKicked(XMPPRoom&, XMPPElement::Ptr /*presence*/) {}
};

// One group-chat room on the stream: join (a new room is created with its
// default configuration), change nickname, send, kick, leave. A room
// module listens on its own queue; its listeners on theirs.
class XMPPRoom : public XMPPModule {
public:
    explicit XMPPRoom(const XMPPJID& roomJID);

    const XMPPJID& roomJID() const { return roomJID_; }
    std::string myNickname() const;
    bool isJoined() const { return joined_; }

    void addDelegate(const std::shared_ptr<XMPPRoomDelegate>& delegate, dispatch_queue_t queue) {
        delegates_.addDelegate(delegate, std::move(queue));
    }
    void removeDelegate(const XMPPRoomDelegate* delegate) { delegates_.removeDelegate(delegate); }

    // maxHistoryStanzas < 0: the room's default history.
    void joinRoomUsingNickname(const std::string& nickname, int maxHistoryStanzas = 0);
    void changeNickname(const std::string& nickname);
    void sendMessageWithBody(const std::string& body);
    void sendMessage(XMPPElement::Ptr message);  // addressed to the room, type groupchat
    // Asks the room to remove the occupant (role "none"); result: the answer or null on time-out.
    void kickOccupant(const std::string& nickname, const std::string& reason,
                      std::function<void(bool ok)> completion = nullptr);
    void leaveRoom();

    void xmppStreamDidReceivePresence(XMPPStream&, XMPPElement::Ptr presence) override;
    void xmppStreamDidReceiveMessage(XMPPStream&, XMPPElement::Ptr message) override;
    void xmppStreamDidReceiveIQ(XMPPStream&, XMPPElement::Ptr iq) override;
    void xmppStreamDidDisconnect(XMPPStream&, NSErrorPtr) override;

private:
    template <typename F>
    void tell(F call);
    // Module queue.
    void acceptDefaultConfiguration();

    XMPPJID roomJID_;
    XMPPMulticastDelegate<XMPPRoomDelegate> delegates_;
    mutable std::mutex mutex_;
    std::string nickname_;
    std::string pendingNickname_;
    std::atomic<bool> joined_{false};
    XMPPIDTracker tracker_;  // module queue
};
