/*
 * Turns stored message and conversation records into the objects a chat view reads, and checks
 * what those objects report. Tests that need real rows store a stanza through the fixture, read
 * the row back by id with object() and inspect the result; the factory and account tests fill
 * records by hand instead. An object keeps the state of the record it was built from, so one taken
 * before a storage change can be compared with one taken after it. The file picker deployment is
 * set through static calls, so the tests with remote image addresses set it before they ask for an
 * address.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "ChatMessagesTestSupport.h"
#include "FakeHTTPServer.h"
#include "General/Base/FilePicker/QWDSFilePicker.h"
#include "Platform/Foundation/NSFileManager.h"
#include "Platform/Foundation/NSPathUtilities.h"
#include "Platform/UIKit/UIImage.h"
#include "Wrenlet/Messages/WrenletConversation.h"
#include "Wrenlet/Messages/WrenletGroupAction.h"
#include "Wrenlet/Messages/WrenletMessage.h"

namespace {

// Four bytes for each pixel: 2 * 2 * 4 = 16, the length of the vector. The result is encoded image
// data, so it can serve as a thumbnail, a file's contents or an HTTP body.
NSData chatObjectsPNG() {
    auto image = UIImage::imageWithRGBAData(2, 2, std::vector<uint8_t>(16, 200));
    return XMPPMessageDataFromImage(image);
}

}  // namespace

class ChatMessageObjectTest : public ChatMessagesTest {
protected:
    // Runs the factory again on every call, so comparing two results for one id tests equality by
    // value.
    std::shared_ptr<WrenletMessage> object(const std::string& id) {
        return WrenletMessage::messageWithCoreDataObject(message(id));
    }
};

// Type 2 expects both text and image because dynamic_cast also succeeds for a base class: an image
// message is a text message too, so code that branches on the class has to ask for the image
// first. Types 0 and 7 still give an object, but one of none of the three classes.
TEST_F(ChatMessageObjectTest, FactoryPicksTheClassByType) {
    auto record = XMPPMessageVersioningMessageRecord{};
    record.stanzaXML = "<message id='x'/>";
    struct Case {
        unsigned type;
        bool text, image, group;
    };
    for (const Case c : {Case{1, true, false, false}, Case{2, true, true, false}, Case{10, false, false, true},
                         Case{0, false, false, false}, Case{7, false, false, false}}) {
        record.type = c.type;
        const auto m = WrenletMessage::messageWithCoreDataObject(record);
        ASSERT_TRUE(m);
        EXPECT_EQ(dynamic_cast<WrenletTextMessage*>(m.get()) != nullptr, c.text) << c.type;
        EXPECT_EQ(dynamic_cast<WrenletImageMessage*>(m.get()) != nullptr, c.image) << c.type;
        EXPECT_EQ(dynamic_cast<WrenletGroupAction*>(m.get()) != nullptr, c.group) << c.type;
    }
    EXPECT_FALSE(WrenletMessage::messageWithCoreDataObject(std::nullopt));
    // 0 and 1 pass through, and the higher values tried all end at 2: 3 becomes 2, and so does 99.
    // A stored status with no meaning of its own here is thus shown like 2.
    for (const auto& [stored, shown] : {std::pair{0u, 0u}, {1u, 1u}, {2u, 2u}, {3u, 2u}, {99u, 2u}}) {
        EXPECT_EQ(WrenletMessage::translateMessageStatus(stored), shown);
    }
}

TEST_F(ChatMessageObjectTest, FieldsAndSender) {
    store(chatStoreIncoming("in", "hello"));
    store(chatStoreOutgoing("out", "hi"), true);
    store("<message from='room@conference.chat.test/u1' type='groupchat' id='grp'><body>all</body></message>");

    // The cast gives null for an object of another class, so the assertion has to stand before the
    // first use of the pointer.
    const auto in = std::dynamic_pointer_cast<WrenletTextMessage>(object("in"));
    ASSERT_TRUE(in);
    EXPECT_EQ(in->messageID(), "in");
    EXPECT_EQ(in->content(), "hello");
    EXPECT_EQ(in->userAccount()->full(), "me@chat.test");
    EXPECT_EQ(in->chatAccount()->full(), "peer@chat.test");
    EXPECT_TRUE(in->fromAccount()->isEqualToAccount(in->chatAccount()));
    EXPECT_TRUE(in->unread());
    EXPECT_EQ(in->status(), 1u);
    EXPECT_EQ(in->stanza()->elementID(), "in");

    const auto out = object("out");
    EXPECT_TRUE(out->outgoing());
    EXPECT_TRUE(out->fromAccount()->isEqualToAccount(out->userAccount()));
    // An own message starts at 0 and waits for its acknowledgement, while the received one above
    // is at 1 from the start.
    EXPECT_EQ(out->status(), 0u);

    // A member of a group: the nickname on the user's own domain.
    const auto group = object("grp");
    EXPECT_EQ(group->fromAccount()->full(), "u1@chat.test");
    EXPECT_EQ(group->chatAccount()->full(), "room@conference.chat.test");
}

TEST_F(ChatMessageObjectTest, AccountsFollowEachRecordsAddresses) {
    // Many records in turn, addresses coming back after others and more of
    // them than a reader keeps: each message reads its own.
    struct Case {
        const char* user;
        const char* chat;
        const char* userFull;  // "" for an address that makes no account address
        const char* chatFull;
    };
    const Case cases[] = {
        {"me@chat.test", "peer@chat.test", "me@chat.test", "peer@chat.test"},
        {"me@chat.test", "peer@chat.test", "me@chat.test", "peer@chat.test"},
        {"me@chat.test", "Bob@chat.test", "me@chat.test", "bob@chat.test"},
        {"me@chat.test/phone", "room@conference.chat.test", "me@chat.test", "room@conference.chat.test"},
        {"other@chat.test", "@chat.test", "other@chat.test", ""},
        {"me@chat.test", "ann@chat.test", "me@chat.test", "ann@chat.test"},
        {"", "peer@chat.test", "", "peer@chat.test"},
        {"me@chat.test", "bob@chat.test", "me@chat.test", "bob@chat.test"},
        {"me@chat.test", "peer@chat.test", "me@chat.test", "peer@chat.test"},
    };
    // Holds the earlier messages until the end. If they were released, a new account could be
    // allocated at the address of a freed one, and the pointer comparisons below would fail by
    // chance.
    std::vector<std::shared_ptr<WrenletMessage>> made;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.user) + " / " + c.chat);
        XMPPMessageVersioningMessageRecord record;
        record.type = 1;
        record.stanzaXML = "<message id='x'/>";
        record.userJID = c.user;
        record.chatJID = c.chat;
        const auto m = WrenletMessage::messageWithCoreDataObject(record);
        // An address that cannot be used still gives an account object, never null: for
        // "@chat.test" only full() is empty.
        ASSERT_TRUE(m && m->userAccount() && m->chatAccount());
        EXPECT_EQ(m->userAccount()->full(), c.userFull);
        EXPECT_EQ(m->chatAccount()->full(), c.chatFull);
        EXPECT_EQ(m->userAccount()->xmppJID(), XMPPJID::jidWithString(c.user));
        // Accounts are objects of their own: changing one changes no other message.
        for (const auto& other : made) {
            EXPECT_NE(other->userAccount(), m->userAccount());
            EXPECT_NE(other->chatAccount(), m->chatAccount());
        }
        made.push_back(m);
    }
}

TEST_F(ChatMessageObjectTest, Equality) {
    store(chatStoreOutgoing("e1", "hi"), true);
    const auto a = object("e1");
    EXPECT_TRUE(a->isEqualToMessage(object("e1")));
    EXPECT_FALSE(a->isEqualToMessage(nullptr));
    // The acknowledgement changes the stored status, while the object in a keeps the old one. The
    // same id with a different status is no longer equal, which lets a list notice that the row
    // must be drawn again.
    storage->updateMessageAck(stanza("<message type='ack' id='e1'/>"), me);
    settle();
    EXPECT_FALSE(a->isEqualToMessage(object("e1")));

    // Without content two text messages are never equal.
    store("<message from='peer@chat.test/x' id='nobody' type='chat'/>");
    const auto empty = object("nobody");
    // The same object stands on both sides, so equality is not reflexive here. Code that compares
    // such a message with itself must expect "changed".
    EXPECT_FALSE(empty->isEqualToMessage(empty));
}

TEST_F(ChatMessageObjectTest, ImageMessageFields) {
    // Set before imageURL() is asked, since image hosts are judged against this deployment:
    // img.files.chat.test passes as a subdomain of files.chat.test.
    QWDSFilePickerConfig::setDeployment({"https://files.chat.test", ""});
    auto sent = stanza(chatStoreIncoming(
        "img", "[image]",
        "<image xmlns='urn:qwds:wrenlet' width='30' height='40'>https://img.files.chat.test/a.png</image>"));
    const NSData png = chatObjectsPNG();
    // The thumbnail hangs on the stanza object and is not written into its XML. The stanza is
    // therefore parsed here and handed to the storage as an object; storing its text would lose
    // the thumbnail.
    XMPPMessageSetThumbnailData(sent, png);
    storage->storeStanza(sent, false, false, me);
    settle();
    const auto image = std::dynamic_pointer_cast<WrenletImageMessage>(object("img"));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->content(), "[image]");
    EXPECT_EQ(image->thumbnailData(), png);
    ASSERT_TRUE(image->thumbnail());
    EXPECT_EQ(image->imageSize().width, 30);
    EXPECT_EQ(image->imageSize().height, 40);
    ASSERT_TRUE(image->imageURL());
    EXPECT_EQ(image->imageURL()->absoluteString(), "https://img.files.chat.test/a.png");
    EXPECT_TRUE(image->isEqualToMessage(object("img")));
    EXPECT_EQ(image->message(), image->stanza());
}

TEST_F(ChatMessageObjectTest, ImageAddressesThatAreNotLoaded) {
    QWDSFilePickerConfig::setDeployment({"https://files.chat.test", ""});
    struct Case {
        std::string url;
        bool allowed;
    };
    // An address needs both HTTPS and a host that ends in the configured one. The last row begins
    // with the full service host but ends in another domain, so a check that only searched for the
    // name would accept it.
    const std::vector<Case> cases = {
        {"https://img.files.chat.test/a.png", true},
        {"http://img.files.chat.test/a.png", false},  // plain HTTP
        {"https://evil.example.com/a.png", false},    // not the file service
        {"file:///etc/passwd", false},
        {"https://img.files.chat.test.evil.example/a", false},
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string id = "u" + std::to_string(n++);
        store(chatStoreIncoming(id, "x", "<image xmlns='urn:qwds:wrenlet' width='1' height='1'>" + c.url + "</image>"));
        const auto image = std::dynamic_pointer_cast<WrenletImageMessage>(object(id));
        // A refused address does not change the class of the message. Only imageURL() is empty, so
        // callers have to test it before they load anything.
        ASSERT_TRUE(image);
        EXPECT_EQ(image->imageURL().has_value(), c.allowed) << c.url;
    }
}

TEST_F(ChatMessageObjectTest, OnlyTheOwnCopyNamesALocalFile) {
    const std::string local = "XMPPImage_test";
    ASSERT_TRUE(NSFileManager::defaultManager()->createFileAtPath(NSTemporaryDirectory() + local, chatObjectsPNG()));
    // The local attribute holds a bare file name that belongs to the temporary folder. The element
    // has no address text, so this name is the only thing an image URL can come from.
    const std::string element = "<image xmlns='urn:qwds:wrenlet' width='2' height='2' local='" + local + "'/>";
    store(chatStoreOutgoing("own", "x", element), true);
    const auto own = std::dynamic_pointer_cast<WrenletImageMessage>(object("own"));
    ASSERT_TRUE(own->imageURL());
    EXPECT_TRUE(own->imageURL()->isFileURL());
    ASSERT_TRUE(own->image());
    // Asked after image(), which has loaded the file by then.
    EXPECT_TRUE(own->cachedImage());

    // A sent carbon from another client: its "local" is not ours.
    store(chatStoreOutgoing("carbon", "x", element), true, true);
    // The file still exists on disk, so the missing URL shows that the name was ignored and not
    // that the file was gone.
    const auto carbon = std::dynamic_pointer_cast<WrenletImageMessage>(object("carbon"));
    EXPECT_FALSE(carbon->imageURL());
    EXPECT_FALSE(carbon->image());
}

TEST_F(ChatMessageObjectTest, FetchImage) {
    // Declared before the message objects and therefore destroyed after them, so the server is
    // still there while they fetch.
    FakeHTTPServer server;
    QWDSFilePickerConfig::setDeployment({"", server.baseURL()});
    QWDSFilePicker::setEnvironmentType(0);
    const NSData png = chatObjectsPNG();
    FakeHTTPAnswer ok;
    ok.body = png;
    server.route("GET", "/ok.png", ok);
    FakeHTTPAnswer missing;
    missing.status = 404;
    // The body is a valid image on purpose: only the status can make this fetch fail. With a
    // broken body, the test would also pass if the status were never looked at.
    missing.body = png;
    server.route("GET", "/gone.png", missing);
    // Each path serves as the message id as well, which is why the rows are fetched below by
    // "/ok.png" and "/gone.png".
    for (const char* path : {"/ok.png", "/gone.png"}) {
        store(chatStoreIncoming(
            path, "x", "<image xmlns='urn:qwds:wrenlet' width='2' height='2'>" + server.URL(path) + "</image>"));
    }

    const auto ok1 = std::dynamic_pointer_cast<WrenletImageMessage>(object("/ok.png"));
    ASSERT_TRUE(ok1->imageURL());
    std::atomic<int> calls{0};
    std::shared_ptr<UIImage> got;
    ok1->fetchImage([&](std::shared_ptr<UIImage> image, NSErrorPtr error) {
        EXPECT_FALSE(error);
        got = image;
        // Counted last: once the waiting loop sees 1, got has already been assigned.
        ++calls;
    });
    ASSERT_TRUE(runUntil([&] { return calls == 1; }, 10));
    EXPECT_TRUE(got);
    // The task may still be listed when the callback runs, so its removal is waited for and not
    // checked at once.
    EXPECT_TRUE(runUntil([&] { return ok1->fetchTasks().empty(); }));
    // Cached: answered before returning.
    bool now = false;
    ok1->fetchImage([&](std::shared_ptr<UIImage> image, NSErrorPtr) { now = image != nullptr; });
    // Nothing is run between the call and this check, so an answer delivered later would leave now
    // false.
    EXPECT_TRUE(now);

    // An error status with an image body is a failure, and nothing is cached.
    const auto gone = std::dynamic_pointer_cast<WrenletImageMessage>(object("/gone.png"));
    std::atomic<int> goneCalls{0};
    NSErrorPtr goneError;
    std::shared_ptr<UIImage> goneImage;
    gone->fetchImage([&](std::shared_ptr<UIImage> image, NSErrorPtr error) {
        goneImage = image;
        goneError = error;
        ++goneCalls;
    });
    ASSERT_TRUE(runUntil([&] { return goneCalls == 1; }, 10));
    EXPECT_TRUE(goneError);
    EXPECT_FALSE(goneImage);
    EXPECT_FALSE(gone->cachedImage());
}

TEST_F(ChatMessageObjectTest, GroupActions) {
    const std::string room = "room@conference.chat.test";
    const std::string muc = "http://jabber.org/protocol/muc#user";
    struct Case {
        std::string xml;
        // A presence without a type gives 1 and an unavailable one gives 2. Content in the
        // muc#user namespace refines the second: status 307 gives 3, a destroy element gives 4,
        // and status 303, a change of nickname, gives 0.
        std::uint64_t action;
        std::string target;
        std::string operatorJID;  // "-": none
    };
    const std::vector<Case> cases = {
        {"<presence from='" + room + "/u1' inviter='boss@chat.test' id='g1'/>", 1, "u1@chat.test", "boss@chat.test"},
        {"<presence from='" + room + "/u2' id='g2'/>", 1, "u2@chat.test", "u2@chat.test"},
        {"<presence from='" + room + "/u3' type='unavailable' id='g3'/>", 2, "u3@chat.test", "u3@chat.test"},
        {"<presence from='" + room + "/u4' type='unavailable' id='g4'><x xmlns='" + muc +
             "'><item><actor nick='mod'/></item><status code='307'/></x></presence>",
         3, "u4@chat.test", "mod@chat.test"},
        {"<presence from='" + room + "/u5' type='unavailable' id='g5'><x xmlns='" + muc +
             "'><item/><status code='307'/></x></presence>",
         3, "u5@chat.test", "chat.test"},
        {"<presence from='" + room + "/u6' type='unavailable' id='g6'><x xmlns='" + muc +
             "'><destroy operator='owner@chat.test'/></x></presence>",
         4, "u6@chat.test", "owner@chat.test"},
        {"<presence from='" + room + "/u7' type='unavailable' id='g7'><x xmlns='" + muc +
             "'><item nick='u7b'/><status code='303'/></x></presence>",
         0, "u7@chat.test", "-"},
    };
    for (const auto& c : cases) {
        // Parsed only to learn the id under which the row is fetched again.
        auto parsed = stanza(c.xml);
        store(c.xml);
        const auto action = std::dynamic_pointer_cast<WrenletGroupAction>(object(parsed->elementID()));
        ASSERT_TRUE(action) << c.xml;
        EXPECT_EQ(action->actionType(), c.action) << c.xml;
        EXPECT_EQ(action->targetAccount()->full(), c.target) << c.xml;
        if (c.operatorJID == "-") {
            EXPECT_FALSE(action->operatorAccount()) << c.xml;
            // With no operator the action is unequal even to itself, as a text message without
            // content is.
            EXPECT_FALSE(action->isEqualToMessage(action));
        } else {
            ASSERT_TRUE(action->operatorAccount()) << c.xml;
            EXPECT_EQ(action->operatorAccount()->full(), c.operatorJID) << c.xml;
            EXPECT_TRUE(action->isEqualToMessage(object(parsed->elementID()))) << c.xml;
        }
    }
}

TEST_F(ChatMessageObjectTest, Conversations) {
    store(chatStoreIncoming("c1", "a"));
    // Gives c2 a later time than c1, so it is the last message by its timestamp and not merely by
    // the order of storing.
    advance(1);
    store(chatStoreIncoming("c2", "b"));
    auto record = conversation("peer@chat.test");
    const auto chat = WrenletConversation::conversationWithCoreDataObject(record);
    EXPECT_EQ(chat->unreadCount(), 2u);
    EXPECT_EQ(chat->type(), WrenletConversationTypeChat);
    // A chat with one person counts as joined, so callers can test this flag without looking at
    // the type first.
    EXPECT_TRUE(chat->groupJoined());
    ASSERT_TRUE(chat->lastMessage());
    EXPECT_EQ(chat->lastMessage()->messageID(), "c2");
    EXPECT_EQ(chat->chatAccount()->full(), "peer@chat.test");
    EXPECT_TRUE(chat->isEqualToConversation(WrenletConversation::conversationWithCoreDataObject(record)));

    // Without last message on both sides: equal; on one side only: not.
    auto bare = record;
    bare.lastMessage.reset();
    const auto noLast = WrenletConversation::conversationWithCoreDataObject(bare);
    EXPECT_TRUE(noLast->isEqualToConversation(WrenletConversation::conversationWithCoreDataObject(bare)));
    EXPECT_FALSE(noLast->isEqualToConversation(chat));
    EXPECT_FALSE(chat->isEqualToConversation(noLast));

    // An unknown type falls back to 0, as 5 does here, whereas an unknown message status falls to
    // 2.
    for (const auto& [stored, shown] : {std::pair{1u, 1u}, {2u, 2u}, {0u, 0u}, {5u, 0u}}) {
        EXPECT_EQ(WrenletConversation::translateConversationType(stored), shown);
    }
}
