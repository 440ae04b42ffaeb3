#include "Sections/Chat/Model/WrenletConversation+ZUN.h"

#include "Wrenlet/Account/WrenletAccount.h"
#include "Wrenlet/Messages/WrenletConversation.h"

std::string WrenletConversation_zun_identifier(const WrenletConversation& conversation) {
    return WrenletConversation_zun_identifierWithChatAcount(conversation.chatAccount(), conversation.userAccount());
}

std::string WrenletConversation_zun_identifierWithChatAcount(const std::shared_ptr<WrenletAccount>& chatAccount,
                                                             const std::shared_ptr<WrenletAccount>& userAccount) {
    return (userAccount ? userAccount->full() : std::string()) + (chatAccount ? chatAccount->full() : std::string());
}
