#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/Foundation/NSObject.h"
#include "Wrenlet/XMPP/XMPPJID.h"

// A chat party: the logged-in user, another user or a group room, as one
// chat address. Accounts are plain value holders; they do not define == or a
// hash, so containers of accounts compare by identity: code that compares
// accounts calls isEqualToAccount, which looks at the bare address only.
//
// When the parts given to a factory do not make an address (no domain, a
// part refused by its profile), the factory still returns an account; its
// xmppJID is empty and user, domain and full are "".
class WrenletAccount : public NSObject {
public:
    WrenletAccount() = default;
    explicit WrenletAccount(std::optional<XMPPJID> jid) : xmppJID_(std::move(jid)) {}

    static std::shared_ptr<WrenletAccount> accountWithUser(std::string_view user, std::string_view domain);
    // A group room on the group-chat service of domain: "<group>@conference.<domain>".
    static std::shared_ptr<WrenletAccount> accountWithGroup(std::string_view group, std::string_view domain);
    // Parsed from "user@domain[/resource]"; the resource stays in xmppJID.
    static std::shared_ptr<WrenletAccount> accountWithString(std::string_view jid);
    static std::shared_ptr<WrenletAccount> accountWithXMPPJID(const std::optional<XMPPJID>& jid);

    const std::optional<XMPPJID>& xmppJID() const { return xmppJID_; }
    void setXmppJID(std::optional<XMPPJID> jid) { xmppJID_ = std::move(jid); }

    std::string user() const;
    std::string domain() const;
    // The bare address "user@domain", never with the resource.
    std::string full() const;

    // True when both have an address and their bare forms are equal; an
    // account without an address equals nothing, not even itself.
    bool isEqualToAccount(const WrenletAccount* other) const;
    bool isEqualToAccount(const std::shared_ptr<const WrenletAccount>& other) const {
        return isEqualToAccount(other.get());
    }

private:
    std::optional<XMPPJID> xmppJID_;
};
