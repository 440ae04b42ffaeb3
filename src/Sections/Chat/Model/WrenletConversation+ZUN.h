#pragma once
#include <memory>
#include <string>

class WrenletAccount;
class WrenletConversation;

// The name a conversation is filed under in the drafts store: the user's
// bare chat address immediately followed by the peer's, no separator
// ("me@chat.testpeer@chat.test"). A missing account adds nothing.
std::string WrenletConversation_zun_identifier(const WrenletConversation& conversation);
// The same before a conversation object exists.
std::string WrenletConversation_zun_identifierWithChatAcount(const std::shared_ptr<WrenletAccount>& chatAccount,
                                                             const std::shared_ptr<WrenletAccount>& userAccount);
