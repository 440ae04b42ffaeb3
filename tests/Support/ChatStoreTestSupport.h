#pragma once
// Shared by the chat store and chat message tests (Storage/, Messages/).
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/Foundation/Dispatch.h"
#include "PlatformTest.h"
#include "Wrenlet/Storage/XMPPMessageImage.h"
#include "Wrenlet/Storage/XMPPMessageVersioningReadContext.h"
#include "Wrenlet/Storage/XMPPMessageVersioningStorage.h"

// Stands in for the synchronisation module: classifies stanzas like it (group
// JIDs are those on "conference." domains) and records what the store tells.
class ChatStoreTestParent : public XMPPMessageVersioningStorageParent {
public:
    unsigned messageTypeOf(const XMPPElement& stanza) const override {
        if (stanza.localName() == "message") {
            return XMPPMessageIsMediaImage(stanza) ? XMPPMessageTypeImage : XMPPMessageTypeText;
        }
        if (stanza.localName() == "presence" &&
            (isGroup(stanza.attributeStringValue("from")) || isGroup(stanza.attributeStringValue("to")))) {
            return XMPPMessageTypeGroupAction;
        }
        return XMPPMessageTypeOther;
    }
    unsigned conversationTypeOf(const XMPPElement& stanza) const override {
        if (stanza.type() == "groupchat" || isGroup(stanza.attributeStringValue("from")) ||
            isGroup(stanza.attributeStringValue("to"))) {
            return XMPPConversationTypeGroupChat;
        }
        return XMPPConversationTypeChat;
    }
    void xmppMessageVersioningDidStoreStanza(XMPPElement::Ptr stanza) override {
        std::lock_guard<std::mutex> lock(mutex_);
        stored_.push_back(stanza->elementID());
        storedOnParentQueue_ =
            storedOnParentQueue_ && dispatch_queue_get_label(DISPATCH_CURRENT_QUEUE_LABEL) == "test.parent";
    }
    void xmppMessageVersioningDidRemoveMessage(const std::string& messageID) override {
        std::lock_guard<std::mutex> lock(mutex_);
        removed_.push_back(messageID);
    }
    std::vector<std::string> stored() {
        std::lock_guard<std::mutex> lock(mutex_);
        return stored_;
    }
    std::vector<std::string> removed() {
        std::lock_guard<std::mutex> lock(mutex_);
        return removed_;
    }
    bool storedOnParentQueue() {
        std::lock_guard<std::mutex> lock(mutex_);
        return storedOnParentQueue_;
    }

    static bool isGroup(const std::string& jid) { return jid.find("@conference.") != std::string::npos; }

private:
    std::mutex mutex_;
    std::vector<std::string> stored_;
    std::vector<std::string> removed_;
    bool storedOnParentQueue_ = true;
};

// A store in the test's sandbox with the recording parent.
class ChatStoreTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        path = (sandboxRoot() / "chat.sqlite").string();
        storage = XMPPMessageVersioningSQLiteStorage::storageWithPath(path);
        ASSERT_TRUE(storage);
        parentQueue = dispatch_queue_create("test.parent", DISPATCH_QUEUE_SERIAL);
        parent = std::make_shared<ChatStoreTestParent>();
        ASSERT_TRUE(storage->configureWithParent(parent, parentQueue));
    }
    void TearDown() override {
        if (storage) storage->flush();
        runUntilIdle();
        storage.reset();
        PlatformTest::TearDown();
    }

    static XMPPElement::Ptr stanza(const std::string& xml) {
        auto element = XMPPMessageVersioningStanzaFromStoredString(xml);
        EXPECT_TRUE(element) << xml;
        return element;
    }
    // Waits for the store queue; the read context reads the committed state.
    std::shared_ptr<XMPPMessageVersioningReadContext> context() {
        storage->flush();
        return storage->mainThreadContext();
    }
    XMPPMessageVersioningMessageRecord message(const std::string& id, const std::string& user = "me@chat.test") {
        auto record = context()->messageWithID(user, id);
        EXPECT_TRUE(record) << id;
        return record.value_or(XMPPMessageVersioningMessageRecord{});
    }
    XMPPMessageVersioningConversationRecord conversation(const std::string& chat,
                                                         const std::string& user = "me@chat.test") {
        auto record = context()->conversation(user, chat);
        EXPECT_TRUE(record) << chat;
        return record.value_or(XMPPMessageVersioningConversationRecord{});
    }

    const XMPPJID me = *XMPPJID::jidWithString("me@chat.test/phone");
    std::string path;
    std::shared_ptr<XMPPMessageVersioningSQLiteStorage> storage;
    dispatch_queue_t parentQueue;
    std::shared_ptr<ChatStoreTestParent> parent;
};

inline std::string chatStoreIncoming(const std::string& id, const std::string& body, const std::string& extra = {},
                                     const std::string& from = "peer@chat.test/desk") {
    return "<message xmlns='jabber:client' from='" + from + "' to='me@chat.test/phone' type='chat' id='" + id +
           "'><body>" + body + "</body>" + extra + "</message>";
}
inline std::string chatStoreOutgoing(const std::string& id, const std::string& body, const std::string& extra = {},
                                     const std::string& to = "peer@chat.test") {
    return "<message xmlns='jabber:client' to='" + to + "' type='chat' id='" + id + "'><body>" + body + "</body>" +
           extra + "</message>";
}
inline std::string chatStoreDelay(const std::string& stamp) {
    return "<delay xmlns='urn:xmpp:delay' stamp='" + stamp + "'/>";
}
inline std::string chatStoreVersion(long long version) {
    return "<version xmlns='urn:qwds:msgver'>" + std::to_string(version) + "</version>";
}
