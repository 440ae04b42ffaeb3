#pragma once
#include <cstdint>
#include <memory>
#include <optional>

#include "Platform/Foundation/NSObject.h"
#include "Wrenlet/Storage/XMPPMessageVersioningStorage.h"

class WrenletAccount;
class WrenletMessage;

enum WrenletConversationType : std::uint64_t {
    WrenletConversationTypeUnknown = 0,
    WrenletConversationTypeChat = 1,
    WrenletConversationTypeGroupChat = 2,
};

// The exchange between the logged-in account and one peer (a user or a
// group): a snapshot of one stored conversation with its last message.
// Not thread-safe; the manager and the live list deliver on the main thread.
class WrenletConversation : public NSObject {
public:
    // The object with its last message (when the record has one). Records
    // are plain values, so this may be called from any thread.
    static std::shared_ptr<WrenletConversation> conversationWithCoreDataObject(
        const XMPPMessageVersioningConversationRecord& record);
    // 1 and 2 stay; anything else is 0 (after a console line).
    static std::uint64_t translateConversationType(unsigned type);

    explicit WrenletConversation(XMPPMessageVersioningConversationRecord record);
    ~WrenletConversation() override;
    void updateData();
    bool isEqualToConversation(const WrenletConversation* other) const;
    bool isEqualToConversation(const std::shared_ptr<const WrenletConversation>& other) const {
        return isEqualToConversation(other.get());
    }

    const std::shared_ptr<WrenletAccount>& userAccount() const { return userAccount_; }
    const std::shared_ptr<WrenletAccount>& chatAccount() const { return chatAccount_; }
    std::uint64_t unreadCount() const { return unreadCount_; }
    std::uint64_t type() const { return type_; }
    bool groupJoined() const { return groupJoined_; }
    const std::shared_ptr<WrenletMessage>& lastMessage() const { return lastMessage_; }
    void setLastMessage(std::shared_ptr<WrenletMessage> message) { lastMessage_ = std::move(message); }
    const XMPPMessageVersioningConversationRecord& coreDataObject() const { return record_; }
    void setCoreDataObject(XMPPMessageVersioningConversationRecord record) { record_ = std::move(record); }

private:
    XMPPMessageVersioningConversationRecord record_;
    std::shared_ptr<WrenletAccount> userAccount_;
    std::shared_ptr<WrenletAccount> chatAccount_;
    std::uint64_t unreadCount_ = 0;
    std::uint64_t type_ = 0;
    bool groupJoined_ = false;
    std::shared_ptr<WrenletMessage> lastMessage_;
};
