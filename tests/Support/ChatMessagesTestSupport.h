#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ChatMessagesTestClient.h"
#include "ChatStoreTestSupport.h"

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
