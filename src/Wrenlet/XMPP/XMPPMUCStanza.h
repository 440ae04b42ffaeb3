#pragma once
#include <optional>
#include <string>

#include "Wrenlet/XMPP/XMPPElement.h"
#include "Wrenlet/XMPP/XMPPJID.h"

// What the chat library reads from group-chat traffic (XEP-0045): the
// muc#user "x" child of messages and presences, and the attributes the chat
// server adds to room presences. Both classes are read-only views of one
// stanza; they hold the element, never change it, and answer false / none
// for a stanza without the parts asked about.

class XMPPMessage {
public:
    explicit XMPPMessage(XMPPElement::Ptr element) : element_(std::move(element)) {}
    const XMPPElement::Ptr& element() const { return element_; }

    // A "groupchat" message with status 100: the room shows real addresses.
    bool isGroupNotAnonymousNotification() const;
    // A mediated invitation (muc#user "invite") or a direct one (jabber:x:conference).
    bool isGroupInvitaion() const;
    bool isGroupDeclination() const;
    // The "from" / "to" of the muc#user "invite" or "decline" child.
    std::optional<XMPPJID> inviteFromJID() const;
    std::optional<XMPPJID> inviteToJID() const;
    std::optional<XMPPJID> declineFromJID() const;
    std::optional<XMPPJID> declineToJID() const;
    // Status 110: the room reflects the user's own message.
    bool isMyMessage() const;

private:
    XMPPElement::Ptr element_;
};

// What a room presence says happened.
enum XMPPPresenceMUCAction : unsigned {
    XMPPPresenceMUCActionOther = 0,        // neither available nor unavailable
    XMPPPresenceMUCActionAvailable = 1,    // joined (or still there)
    XMPPPresenceMUCActionUnavailable = 2,  // left
    XMPPPresenceMUCActionNickChange = 3,   // status 303
    XMPPPresenceMUCActionDestroy = 4,      // the room was destroyed
    XMPPPresenceMUCActionKick = 5,         // status 307
};

class XMPPPresence {
public:
    explicit XMPPPresence(XMPPElement::Ptr element) : element_(std::move(element)) {}
    const XMPPElement::Ptr& element() const { return element_; }

    // Status 110: the user's own presence in the room.
    bool isMyPresence() const;
    // The type compared in lower case, no type meaning available; for an
    // unavailable presence a "destroy" child wins, then the first of the
    // statuses 303 and 307 in document order.
    unsigned mucAction() const;
    // The occupant's room nickname: the resource of "from" ("" when none).
    std::string nickname() const;
    // True when "from" is an address without a resource: for a presence from
    // a room, the room's own presence (XEP-0045: the room itself, e.g. its
    // entity capabilities on entry and leave), never an occupant's.
    bool isFromRoomItself() const;
    // The new nickname of a nickname change.
    std::optional<std::string> newNickname() const;
    // The moderator's nickname of a kick ("actor" "nick").
    std::optional<std::string> kickActor() const;
    // Who destroyed the room (the server's "operator" on "destroy").
    std::optional<std::string> destroyOperator() const;

private:
    XMPPElement::Ptr element_;
};
