#pragma once
#include <memory>

class WrenletAccount;
class XMPPJID;
class XMPPMessageVersioningReadContext;

// What the conversation manager and the live lists need of the library:
// the store's main-thread read context, the logged-in account and the
// store operations that go through the synchronisation module. The library
// object implements it; tests drive the store directly.
class WrenletChatStoreClient {
public:
    virtual ~WrenletChatStoreClient() = default;
    // Main thread only; none before the store exists.
    virtual std::shared_ptr<XMPPMessageVersioningReadContext> readContext() = 0;
    // The logged-in account; none with nobody logged in.
    virtual std::shared_ptr<WrenletAccount> userAccount() = 0;
    // Queued on the store; each returns at once.
    virtual void setViewingMode(const XMPPJID& peer, bool viewing) = 0;
    virtual void setMessagesRead(const XMPPJID& peer) = 0;
    virtual void removeConversation(const XMPPJID& peer) = 0;
};
