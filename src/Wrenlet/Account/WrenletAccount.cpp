#include "Wrenlet/Account/WrenletAccount.h"

namespace {
// The label of the group-chat service in front of the chat domain. The
// library's group-chat module is set to the same prefix.
constexpr std::string_view kWrenletAccountGroupServicePrefix = "conference";
}  // namespace

std::shared_ptr<WrenletAccount> WrenletAccount::accountWithUser(std::string_view user, std::string_view domain) {
    return std::make_shared<WrenletAccount>(XMPPJID::jidWithUser(user, domain));
}

std::shared_ptr<WrenletAccount> WrenletAccount::accountWithGroup(std::string_view group, std::string_view domain) {
    if (domain.empty()) return std::make_shared<WrenletAccount>();  // "conference." alone names no service
    std::string service(kWrenletAccountGroupServicePrefix);
    service += '.';
    service += domain;
    return std::make_shared<WrenletAccount>(XMPPJID::jidWithUser(group, service));
}

std::shared_ptr<WrenletAccount> WrenletAccount::accountWithString(std::string_view jid) {
    return std::make_shared<WrenletAccount>(XMPPJID::jidWithString(jid));
}

std::shared_ptr<WrenletAccount> WrenletAccount::accountWithXMPPJID(const std::optional<XMPPJID>& jid) {
    return std::make_shared<WrenletAccount>(jid);
}

std::string WrenletAccount::user() const {
    return xmppJID_ ? xmppJID_->user() : std::string();
}

std::string WrenletAccount::domain() const {
    return xmppJID_ ? xmppJID_->domain() : std::string();
}

std::string WrenletAccount::full() const {
    return xmppJID_ ? xmppJID_->bare() : std::string();
}

bool WrenletAccount::isEqualToAccount(const WrenletAccount* other) const {
    if (!other || !xmppJID_ || !other->xmppJID_) return false;
    return full() == other->full();
}
