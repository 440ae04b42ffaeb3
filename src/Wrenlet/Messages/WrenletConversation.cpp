/*
 * Turns a stored conversation record into the snapshot object that the lists show. The constructor
 * keeps the record and derives the accounts, unread count, type and joined flag from it through
 * updateData; the last message is attached separately by the factory, so an object built directly
 * from a record has none. The equality test compares these derived fields, not the record.
 */
#include "Wrenlet/Messages/WrenletConversation.h"

#include "Wrenlet/Account/WrenletAccount.h"
#include "Wrenlet/Messages/WrenletMessage.h"
#include "Wrenlet/XMPP/XMPPLogging.h"

std::shared_ptr<WrenletConversation> WrenletConversation::conversationWithCoreDataObject(
    const XMPPMessageVersioningConversationRecord& record) {
    auto conversation = std::make_shared<WrenletConversation>(record);
    if (record.lastMessage) conversation->setLastMessage(WrenletMessage::messageWithCoreDataObject(record.lastMessage));
    return conversation;
}

std::uint64_t WrenletConversation::translateConversationType(unsigned type) {
    if (type == XMPPConversationTypeChat || type == XMPPConversationTypeGroupChat) return type;
    XMPPLog(XMPPLogFlagInfo, "Unknown XMPP Conversation Type: " + std::to_string(type));
    return WrenletConversationTypeUnknown;
}

WrenletConversation::WrenletConversation(XMPPMessageVersioningConversationRecord record) : record_(std::move(record)) {
    updateData();
}

WrenletConversation::~WrenletConversation() = default;

// Runs on construction only. After setCoreDataObject the derived fields keep their old values
// until this is called again, and lastMessage_ is not refreshed here at all.
void WrenletConversation::updateData() {
    userAccount_ = WrenletAccount::accountWithString(record_.userJID);
    chatAccount_ = WrenletAccount::accountWithString(record_.chatJID);
    unreadCount_ = record_.unreadCount;
    type_ = translateConversationType(record_.type);
    groupJoined_ = record_.mucJoined;
}

bool WrenletConversation::isEqualToConversation(const WrenletConversation* other) const {
    if (!other) return false;
    if (!userAccount_ || !userAccount_->isEqualToAccount(other->userAccount_)) return false;
    if (!chatAccount_ || !chatAccount_->isEqualToAccount(other->chatAccount_)) return false;
    if (unreadCount_ != other->unreadCount_) return false;
    // Two conversations without a last message pass this step.
    if (lastMessage_ || other->lastMessage_) {
        if (!lastMessage_ || !lastMessage_->isEqualToMessage(other->lastMessage_)) return false;
    }
    return type_ == other->type_ && groupJoined_ == other->groupJoined_;
}
