#pragma once
// The chat library as the managers and live lists see it, over a store the
// caller drives directly (no stream: the sending side answers "not
// available"). Free of the test framework, so the benchmarks use it too.
#include <memory>
#include <vector>

#include "Wrenlet/Account/WrenletAccount.h"
#include "Wrenlet/Messages/WrenletChatStoreClient.h"
#include "Wrenlet/Storage/XMPPMessageVersioningStorage.h"
#include "Wrenlet/XMPP/XMPPJID.h"

class ChatMessagesTestClient : public WrenletChatStoreClient {
public:
    ChatMessagesTestClient(std::shared_ptr<XMPPMessageVersioningSQLiteStorage> storage, XMPPJID me)
        : storage_(std::move(storage)), me_(std::move(me)) {}
    std::shared_ptr<XMPPMessageVersioningReadContext> readContext() override { return storage_->mainThreadContext(); }
    std::shared_ptr<WrenletAccount> userAccount() override { return account; }
    void setViewingMode(const XMPPJID& peer, bool viewing) override {
        viewingCalls.push_back(viewing);
        storage_->setViewingMode(me_, peer, viewing);
    }
    void setMessagesRead(const XMPPJID& peer) override { storage_->setMessagesRead(me_, peer); }
    void removeConversation(const XMPPJID& peer) override { storage_->removeConversation(me_, peer); }

    std::shared_ptr<WrenletAccount> account = WrenletAccount::accountWithString("me@chat.test");
    std::vector<bool> viewingCalls;

private:
    std::shared_ptr<XMPPMessageVersioningSQLiteStorage> storage_;
    XMPPJID me_;
};
