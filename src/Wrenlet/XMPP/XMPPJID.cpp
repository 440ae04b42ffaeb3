/*
 * Builds addresses by splitting text into parts, normalising each with its libidn profile and
 * refusing the whole address when one part fails. jidWithString only cuts the text and hands the
 * pieces to jidWithUser, which does the normalising, so later comparisons can work on plain
 * strings.
 */
#include "Wrenlet/XMPP/XMPPJID.h"

#include <stringprep.h>

#include <cstring>
#include <vector>

namespace {

constexpr std::size_t kXMPPJIDMaxPart = 1023;

std::optional<std::string> xmppJIDPrepare(std::string_view text, const Stringprep_profile* profile) {
    if (text.size() > kXMPPJIDMaxPart) return std::nullopt;
    // The profile call reads a C string and would stop at an embedded NUL, accepting just the text
    // before it.
    if (text.find('\0') != std::string_view::npos) return std::nullopt;
    // stringprep works in place; NFKC can grow the text, so leave room.
    std::vector<char> buffer(text.size() * 4 + 16, '\0');
    std::memcpy(buffer.data(), text.data(), text.size());
    if (stringprep(buffer.data(), buffer.size(), static_cast<Stringprep_profile_flags>(0), profile) != STRINGPREP_OK) {
        return std::nullopt;
    }
    std::string out(buffer.data());
    // Checked again because normalisation can lengthen a part that was within the limit before.
    if (out.size() > kXMPPJIDMaxPart) return std::nullopt;
    return out;
}

}  // namespace

std::optional<std::string> XMPPJID::nodeprep(std::string_view text) {
    return xmppJIDPrepare(text, stringprep_xmpp_nodeprep);
}

std::optional<std::string> XMPPJID::nameprep(std::string_view text) {
    return xmppJIDPrepare(text, stringprep_nameprep);
}

std::optional<std::string> XMPPJID::resourceprep(std::string_view text) {
    return xmppJIDPrepare(text, stringprep_xmpp_resourceprep);
}

std::optional<XMPPJID> XMPPJID::jidWithUser(std::string_view user, std::string_view domain, std::string_view resource) {
    XMPPJID jid;
    if (!user.empty()) {
        auto prepared = nodeprep(user);
        if (!prepared) return std::nullopt;
        jid.user_ = std::move(*prepared);
    }
    if (!domain.empty() && domain.back() == '.') domain.remove_suffix(1);  // a fully qualified name's root dot
    // The tests below look at the normalised form, since NFKC can produce the refused characters:
    // a full-width U+FF20 becomes "@".
    auto preparedDomain = nameprep(domain);
    if (!preparedDomain || preparedDomain->empty()) return std::nullopt;
    // Characters that end a part or cannot be in a host name never belong to a domain.
    if (preparedDomain->find_first_of("@/ \t\r\n") != std::string::npos) return std::nullopt;
    jid.domain_ = std::move(*preparedDomain);
    if (!resource.empty()) {
        auto prepared = resourceprep(resource);
        if (!prepared) return std::nullopt;
        jid.resource_ = std::move(*prepared);
    }
    return jid;
}

std::optional<XMPPJID> XMPPJID::jidWithString(std::string_view text) {
    std::string_view rest = text;
    std::string_view resource;
    bool hasResource = false;
    if (const auto slash = rest.find('/'); slash != std::string_view::npos) {
        resource = rest.substr(slash + 1);
        rest = rest.substr(0, slash);
        hasResource = true;
    }
    std::string_view user;
    bool hasUser = false;
    if (const auto at = rest.find('@'); at != std::string_view::npos) {
        user = rest.substr(0, at);
        rest = rest.substr(at + 1);
        hasUser = true;
    }
    // "@domain" and "domain/" name no valid address.
    if ((hasUser && user.empty()) || (hasResource && resource.empty())) return std::nullopt;
    return jidWithUser(user, rest, resource);
}

XMPPJID XMPPJID::bareJID() const {
    XMPPJID jid = *this;
    jid.resource_.clear();
    return jid;
}

std::string XMPPJID::bare() const {
    return user_.empty() ? domain_ : user_ + "@" + domain_;
}

std::string XMPPJID::full() const {
    return resource_.empty() ? bare() : bare() + "/" + resource_;
}

// Prepares all three parts again. A refused resource keeps the current one, whereas an empty one
// gives the bare address.
XMPPJID XMPPJID::jidWithNewResource(std::string_view resource) const {
    auto jid = jidWithUser(user_, domain_, resource);
    return jid ? *jid : *this;
}
