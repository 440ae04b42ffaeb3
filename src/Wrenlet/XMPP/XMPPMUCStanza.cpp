/*
 * Answers each question about a group-chat stanza by searching the held element anew on every
 * call; nothing is cached. Most lookups start at the muc#user "x" child, and a null from there
 * travels on as false or nullopt. The presence details (new nickname, kick actor, destroy
 * operator) are gated by mucAction, so an "item" in an ordinary presence is not taken for a rename
 * or a kick.
 */
#include "Wrenlet/XMPP/XMPPMUCStanza.h"

#include <algorithm>
#include <cctype>

#include "Wrenlet/XMPP/XMPPMUC.h"

namespace {

constexpr const char* kMUCStanzaConferenceNamespace = "jabber:x:conference";

XMPPElement::Ptr mucStanzaUserX(const XMPPElement::Ptr& stanza) {
    return stanza ? stanza->elementForName("x", XMPPMUC::kUserNamespace) : nullptr;
}

// One "x" may carry several status children, so the search goes on until a code matches. Codes are
// compared as text, not as numbers.
bool mucStanzaHasStatus(const XMPPElement::Ptr& stanza, std::string_view code) {
    const auto x = mucStanzaUserX(stanza);
    if (!x) return false;
    for (const auto& status : x->elementsForName("status")) {
        if (status->attributeStringValue("code") == code) return true;
    }
    return false;
}

// A missing child, a missing attribute and a value that jidWithString rejects all end as nullopt,
// so callers cannot tell them apart.
std::optional<XMPPJID> mucStanzaChildJID(const XMPPElement::Ptr& stanza, std::string_view child,
                                         std::string_view attribute) {
    const auto x = mucStanzaUserX(stanza);
    const auto element = x ? x->elementForName(child) : nullptr;
    if (!element) return std::nullopt;
    const auto value = element->attribute(attribute);
    if (!value) return std::nullopt;
    return XMPPJID::jidWithString(*value);
}

std::string mucStanzaLowerType(const XMPPElement& stanza) {
    std::string type = stanza.type();
    // std::tolower is undefined for negative values other than EOF, so each byte passes through
    // unsigned char first.
    std::transform(type.begin(), type.end(), type.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return type;
}

}  // namespace

bool XMPPMessage::isGroupNotAnonymousNotification() const {
    return element_ && element_->type() == "groupchat" && mucStanzaHasStatus(element_, "100");
}

bool XMPPMessage::isGroupInvitaion() const {
    // The direct form below dereferences element_, so null must be ruled out here; mucStanzaUserX
    // copes with null by itself.
    if (!element_) return false;
    const auto x = mucStanzaUserX(element_);
    if (x && x->elementForName("invite")) return true;
    return element_->elementForName("x", kMUCStanzaConferenceNamespace) != nullptr;
}

bool XMPPMessage::isGroupDeclination() const {
    const auto x = mucStanzaUserX(element_);
    return x && x->elementForName("decline");
}

std::optional<XMPPJID> XMPPMessage::inviteFromJID() const {
    return mucStanzaChildJID(element_, "invite", "from");
}
std::optional<XMPPJID> XMPPMessage::inviteToJID() const {
    return mucStanzaChildJID(element_, "invite", "to");
}
std::optional<XMPPJID> XMPPMessage::declineFromJID() const {
    return mucStanzaChildJID(element_, "decline", "from");
}
std::optional<XMPPJID> XMPPMessage::declineToJID() const {
    return mucStanzaChildJID(element_, "decline", "to");
}

bool XMPPMessage::isMyMessage() const {
    return mucStanzaHasStatus(element_, "110");
}

bool XMPPPresence::isMyPresence() const {
    return mucStanzaHasStatus(element_, "110");
}

unsigned XMPPPresence::mucAction() const {
    if (!element_) return XMPPPresenceMUCActionOther;
    // An absent type attribute has to become "available" here, or an ordinary join would end up as
    // Other.
    const std::string type = element_->hasAttribute("type") ? mucStanzaLowerType(*element_) : "available";
    if (type == "available") return XMPPPresenceMUCActionAvailable;
    if (type != "unavailable") return XMPPPresenceMUCActionOther;
    const auto x = mucStanzaUserX(element_);
    if (!x) return XMPPPresenceMUCActionUnavailable;
    if (x->elementForName("destroy")) return XMPPPresenceMUCActionDestroy;
    // Codes other than the two below are passed over: 110 followed by 307 gives Kick, while 110
    // alone falls through to Unavailable.
    for (const auto& status : x->elementsForName("status")) {
        const std::string code = status->attributeStringValue("code");
        if (code == "303") return XMPPPresenceMUCActionNickChange;
        if (code == "307") return XMPPPresenceMUCActionKick;
    }
    return XMPPPresenceMUCActionUnavailable;
}

std::string XMPPPresence::nickname() const {
    if (!element_) return {};
    const auto from = XMPPJID::jidWithString(element_->attributeStringValue("from"));
    return from ? from->resource() : std::string();
}

// Stricter than an empty nickname(), which also results from a "from" that does not parse; here
// such an address gives false.
bool XMPPPresence::isFromRoomItself() const {
    if (!element_) return false;
    const auto from = XMPPJID::jidWithString(element_->attributeStringValue("from"));
    return from && from->resource().empty();
}

std::optional<std::string> XMPPPresence::newNickname() const {
    if (mucAction() != XMPPPresenceMUCActionNickChange) return std::nullopt;
    // The "x" child needs no null test: mucAction reports NickChange only after finding it.
    const auto item = mucStanzaUserX(element_)->elementForName("item");
    return item ? item->attribute("nick") : std::nullopt;
}

std::optional<std::string> XMPPPresence::kickActor() const {
    if (mucAction() != XMPPPresenceMUCActionKick) return std::nullopt;
    const auto item = mucStanzaUserX(element_)->elementForName("item");
    const auto actor = item ? item->elementForName("actor") : nullptr;
    return actor ? actor->attribute("nick") : std::nullopt;
}

std::optional<std::string> XMPPPresence::destroyOperator() const {
    if (mucAction() != XMPPPresenceMUCActionDestroy) return std::nullopt;
    // Destroy is reported only when both "x" and its "destroy" child exist, so this chain relies
    // on mucAction keeping that order of checks.
    return mucStanzaUserX(element_)->elementForName("destroy")->attribute("operator");
}
