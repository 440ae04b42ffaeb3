#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// A chat address (RFC 7622): local part, domain part and optional resource,
// each normalised with its stringprep profile (nodeprep, nameprep,
// resourceprep). A JID value is immutable and safe to share between threads.
class XMPPJID {
public:
    // nullopt when a part fails its profile, is longer than 1023 bytes, or
    // the domain is missing or empty after normalisation. An empty user or
    // resource means "none".
    static std::optional<XMPPJID> jidWithUser(std::string_view user, std::string_view domain,
                                              std::string_view resource = {});
    // "user@domain/resource" in any of its forms ("domain", "user@domain",
    // "domain/resource"); the resource is everything after the first "/".
    static std::optional<XMPPJID> jidWithString(std::string_view text);

    const std::string& user() const { return user_; }
    const std::string& domain() const { return domain_; }
    const std::string& resource() const { return resource_; }

    XMPPJID bareJID() const;
    std::string bare() const;  // user@domain (or domain)
    std::string full() const;  // bare, "/" and the resource when there is one
    bool isBare() const { return resource_.empty(); }
    bool isServer() const { return user_.empty() && resource_.empty(); }
    XMPPJID jidWithNewResource(std::string_view resource) const;  // the same JID when the resource is refused

    bool isEqualToJID(const XMPPJID& other) const { return full() == other.full(); }
    bool isEqualToBareJID(const XMPPJID& other) const { return user_ == other.user_ && domain_ == other.domain_; }
    friend bool operator==(const XMPPJID& a, const XMPPJID& b) = default;

    // The profiles on their own; nullopt when the text fails the profile.
    static std::optional<std::string> nodeprep(std::string_view text);
    static std::optional<std::string> nameprep(std::string_view text);
    static std::optional<std::string> resourceprep(std::string_view text);

private:
    XMPPJID() = default;
    std::string user_;
    std::string domain_;
    std::string resource_;
};
