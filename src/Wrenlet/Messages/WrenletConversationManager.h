#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "Platform/Foundation/NSObject.h"
#include "Wrenlet/Messages/WrenletChatStoreClient.h"
#include "Wrenlet/Storage/XMPPMessageVersioningReadContext.h"
#include "Wrenlet/XMPP/XMPPMulticastDelegate.h"

class WrenletAccount;
class WrenletConversation;
class WrenletConversationViewer;

// Receives a conversation list's changes on the main thread; every call is
// optional. Updates carry only the new object.
class WrenletConversationViewerDelegate {
public:
    virtual ~WrenletConversationViewerDelegate() = default;
    virtual void conversationViewerWillChangeContent(WrenletConversationViewer&) {}
    virtual void conversationViewerDidChangeContent(WrenletConversationViewer&) {}
    virtual void conversationViewerDidAddConversation(WrenletConversationViewer&,
                                                      const std::shared_ptr<WrenletConversation>&, std::uint64_t) {}
    virtual void conversationViewerDidUpdateConversation(WrenletConversationViewer&,
                                                         const std::shared_ptr<WrenletConversation>&, std::uint64_t) {}
    virtual void conversationViewerDidDeleteConversation(WrenletConversationViewer&,
                                                         const std::shared_ptr<WrenletConversation>&, std::uint64_t) {}
};

// The live list of the logged-in account's conversations, newest first.
// Main thread only.
class WrenletConversationViewer : public NSObject, public XMPPMessageVersioningChangeObserver {
public:
    static constexpr std::uint64_t NSNotFound = static_cast<std::uint64_t>(INT64_MAX);

    static std::shared_ptr<WrenletConversationViewer> viewerWithClient(
        const std::shared_ptr<WrenletChatStoreClient>& client);
    ~WrenletConversationViewer() override;

    void setDelegate(const std::shared_ptr<WrenletConversationViewerDelegate>& delegate) { delegate_ = delegate; }
    std::uint64_t count() const { return rows_.size(); }
    std::shared_ptr<WrenletConversation> objectAtIndex(std::uint64_t index) const;
    std::uint64_t indexOfObject(const std::shared_ptr<WrenletConversation>& conversation) const;

    void storageDidChange(const XMPPMessageVersioningChanges& changes) override;

private:
    WrenletConversationViewer() = default;

    std::shared_ptr<XMPPMessageVersioningReadContext> context_;
    std::string userJID_;
    std::weak_ptr<WrenletConversationViewerDelegate> delegate_;
    std::vector<std::int64_t> rows_;
    std::map<std::int64_t, std::shared_ptr<WrenletConversation>> conversationCache_;
};

class WrenletConversationManager;

class WrenletConversationManagerDelegate {
public:
    virtual ~WrenletConversationManagerDelegate() = default;
    virtual void conversationManagerDidChangeTotalUnreadCount(WrenletConversationManager&, std::uint64_t) {}
};

// The total of unread messages of the logged-in account with its change
// event, and the conversation operations of the chat screens. Main thread
// only; delegates are called on the main queue.
class WrenletConversationManager : public NSObject, public XMPPMessageVersioningChangeObserver {
public:
    static std::shared_ptr<WrenletConversationManager> managerWithClient(std::weak_ptr<WrenletChatStoreClient> client);
    ~WrenletConversationManager() override;

    std::uint64_t totalUnreadCount() const { return totalUnreadCount_; }
    // Follows the account's total (a new account replaces the old one);
    // none drops the monitor and sets the total to 0.
    void createUnreadCountMonitor(const std::shared_ptr<WrenletAccount>& account);
    // Tells the delegates only when the value changes.
    void setTotalUnreadCount(std::uint64_t total);

    std::shared_ptr<WrenletConversationViewer> createConversationViewer();
    // Queued on the store; the effects arrive through the monitor and lists.
    void markMessagesRead(const std::shared_ptr<WrenletAccount>& peer);
    void deleteConversation(const std::shared_ptr<WrenletAccount>& peer);
    // The logged-in account's conversation with the peer, or none.
    std::shared_ptr<WrenletConversation> getConversation(const std::shared_ptr<WrenletAccount>& peer);

    void addDelegate(const std::shared_ptr<WrenletConversationManagerDelegate>& delegate);
    void removeDelegate(const WrenletConversationManagerDelegate* delegate);

    void storageDidChange(const XMPPMessageVersioningChanges& changes) override;

private:
    explicit WrenletConversationManager(std::weak_ptr<WrenletChatStoreClient> client) : client_(std::move(client)) {}
    void recomputeTotal();

    std::weak_ptr<WrenletChatStoreClient> client_;
    std::shared_ptr<XMPPMessageVersioningReadContext> monitorContext_;
    std::string monitorUserJID_;
    std::uint64_t totalUnreadCount_ = 0;
    XMPPMulticastDelegate<WrenletConversationManagerDelegate> multicastDelegate_;
};
