#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ChatStoreTestSupport.h"
#include "Wrenlet/Account/WrenletAccount.h"
#include "Wrenlet/Messages/WrenletChatStoreClient.h"

// The library as the managers and lists see it, over the test's store.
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

class ChatMessagesTest : public ChatStoreTest {
protected:
    void SetUp() override {
        ChatStoreTest::SetUp();
        client = std::make_shared<ChatMessagesTestClient>(storage, me);
    }
    // Stores and waits until the main thread heard the save.
    void store(const std::string& xml, bool outgoing = false, bool forwarded = false) {
        storage->storeStanza(stanza(xml), outgoing, forwarded, me);
        settle();
    }
    void settle() {
        storage->flush();
        runUntilIdle();
    }
    std::shared_ptr<ChatMessagesTestClient> client;
};
