#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>

#include "ChatStoreTestSupport.h"
#include "Platform/Foundation/NSThread.h"
#include "Support/Database/Database.h"
#include "Support/Database/DatabaseResultSet.h"
#include "Wrenlet/Extensions/MessageVersioning/XMPPMessageVersioning.h"
#include "Wrenlet/Storage/XMPPMessageVersioningSchema.h"

namespace {

class ChatStoreRecorder : public XMPPMessageVersioningChangeObserver {
public:
    void storageDidChange(const XMPPMessageVersioningChanges& changes) override {
        EXPECT_TRUE(NSThread::isMainThread());
        all.merge(changes);
        ++events;
    }
    XMPPMessageVersioningChanges all;
    int events = 0;
};

}  // namespace

TEST_F(ChatStoreTest, IncomingMessageMakesUnreadRowAndConversation) {
    storage->storeStanza(
        stanza(chatStoreIncoming("m1", "hello", chatStoreDelay("2026-03-01T10:00:00.5Z") + chatStoreVersion(41))),
        false, false, me);
    const auto row = message("m1");
    EXPECT_EQ(row.body, "hello");
    EXPECT_EQ(row.chatJID, "peer@chat.test");
    EXPECT_EQ(row.userJID, "me@chat.test");
    EXPECT_EQ(row.type, XMPPMessageTypeText);
    EXPECT_EQ(row.conversationType, XMPPConversationTypeChat);
    EXPECT_EQ(row.status, XMPPMessageStatusDone);
    EXPECT_FALSE(row.outgoing);
    EXPECT_TRUE(row.unread);
    EXPECT_EQ(row.version, 41);
    EXPECT_EQ(row.seq, 1);
    ASSERT_TRUE(row.timestamp);
    EXPECT_DOUBLE_EQ(row.timestamp->timeIntervalSince1970(), 1772359200.5);
    ASSERT_TRUE(row.stanza());
    EXPECT_EQ(row.stanza()->elementForName("body")->stringValue(), "hello");

    const auto chat = conversation("peer@chat.test");
    EXPECT_EQ(chat.type, XMPPConversationTypeChat);
    EXPECT_TRUE(chat.mucJoined);
    EXPECT_EQ(chat.unreadCount, 1u);
    ASSERT_TRUE(chat.lastMessage);
    EXPECT_EQ(chat.lastMessage->elementID, "m1");
    EXPECT_EQ(chat.timestamp, row.timestamp);
    EXPECT_EQ(storage->lastMessageVersion(me), 41);
    EXPECT_EQ(context()->totalUnreadCount("me@chat.test"), 1u);
    EXPECT_TRUE(runUntil([&] { return parent->stored().size() == 1; }));
    EXPECT_TRUE(parent->storedOnParentQueue());
}

TEST_F(ChatStoreTest, DelayStampsGiveTheRowsTimeAndBadOnesTheTimeOfStoring) {
    struct Case {
        const char* stamp;
        std::optional<double> seconds;  // none: not a stamp, the row gets the current time
    };
    const Case cases[] = {
        {"2026-03-01T10:00:00Z", 1772359200},
        {"2026-03-01T12:00:00+02:00", 1772359200},
        {"2026-03-01T04:30:00.25-05:30", 1772359200.25},
        {"2024-02-29T00:00:00Z", 1709164800},        // a leap day
        {"2023-02-31T00:00:00Z", 1677801600},        // runs on into March, as timegm does
        {"1969-12-31T23:59:59Z", -1},                // before 1970
        {"2026-03-01T10:00:60Z", 1772359260},        // a leap second
        {"2026-13-01T10:00:00Z", std::nullopt},      // no 13th month
        {"2026-03-01T10:00:00", std::nullopt},       // no zone
        {"2026-03-01 10:00:00Z", std::nullopt},      // no "T"
        {" 026-03-01T10:00:00Z", std::nullopt},      // not digits
        {"+026-03-01T10:00:00Z", std::nullopt},      // not digits
        {"2026-03-01T10:00:00+2:00", std::nullopt},  // a short offset
        {"2026-03-01T10:00:00.Z", std::nullopt},     // a point without digits
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stamp);
        const std::string id = "stamp" + std::to_string(n++);
        const double before = NSDate::date().timeIntervalSince1970();
        storage->storeStanza(stanza(chatStoreIncoming(id, "hello", chatStoreDelay(c.stamp))), false, false, me);
        const auto row = message(id);
        ASSERT_TRUE(row.timestamp);
        if (c.seconds) {
            EXPECT_DOUBLE_EQ(row.timestamp->timeIntervalSince1970(), *c.seconds);
        } else {
            EXPECT_GE(row.timestamp->timeIntervalSince1970(), before);
        }
    }
}

TEST_F(ChatStoreTest, OutgoingMessageIsPendingAndNeverUnread) {
    storage->storeStanza(stanza(chatStoreOutgoing("o1", "hi")), true, false, me);
    const auto row = message("o1");
    EXPECT_EQ(row.status, XMPPMessageStatusPending);
    EXPECT_TRUE(row.outgoing);
    EXPECT_FALSE(row.unread);
    EXPECT_EQ(row.chatJID, "peer@chat.test");
    EXPECT_EQ(conversation("peer@chat.test").unreadCount, 0u);
}

TEST_F(ChatStoreTest, StoringAgainUpdatesOneRow) {
    // An image received without its thumbnail waits; once the thumbnail is
    // there the same stanza is stored again.
    const std::string image = "<image xmlns='urn:qwds:wrenlet' width='10' height='20'>https://f.test/a.png</image>";
    storage->storeStanza(stanza(chatStoreIncoming("i1", "[image]", image)), false, false, me);
    const auto first = message("i1");
    EXPECT_EQ(first.type, XMPPMessageTypeImage);
    EXPECT_EQ(first.status, XMPPMessageStatusPending);
    EXPECT_FALSE(first.thumbnailData);

    advance(5);
    auto again = stanza(chatStoreIncoming("i1", "[image]", image));
    XMPPMessageSetThumbnailData(again, NSData{1, 2, 3});
    storage->storeStanza(again, false, false, me);
    const auto second = message("i1");
    EXPECT_EQ(second.objectID, first.objectID);
    EXPECT_EQ(second.timestamp, first.timestamp);
    EXPECT_GT(second.seq, first.seq);
    EXPECT_EQ(second.status, XMPPMessageStatusDone);
    EXPECT_EQ(second.thumbnailData, (NSData{1, 2, 3}));
    EXPECT_EQ(context()->messages("me@chat.test", "peer@chat.test", true).size(), 1u);

    // A stanza without thumbnail clears it.
    storage->storeStanza(stanza(chatStoreIncoming("i1", "[image]", image)), false, false, me);
    EXPECT_FALSE(message("i1").thumbnailData);
    EXPECT_EQ(message("i1").status, XMPPMessageStatusPending);
}

TEST_F(ChatStoreTest, AStanzaStoredAgainIsOneRowOnlyForTheSameUserAndElementID) {
    auto recorder = std::make_shared<ChatStoreRecorder>();
    storage->mainThreadContext()->addObserver(recorder);
    const XMPPJID other = *XMPPJID::jidWithString("other@chat.test/x");
    struct Case {
        const char* what;
        std::string id;
        const XMPPJID* secondUser;
        std::size_t rows;  // the first user's rows after both stores
    };
    const Case cases[] = {
        {"the same id", "again", &me, 1},
        {"no id", "", &me, 2},
        {"another user", "theirs", &other, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string peer = std::string("peer-") + (c.id.empty() ? "none" : c.id) + "@chat.test";
        storage->storeStanza(stanza(chatStoreIncoming(c.id, "first", chatStoreDelay("2026-03-01T10:00:00Z"), peer)),
                             false, false, me);
        const auto firstRows = context()->messages("me@chat.test", peer, true);
        ASSERT_EQ(firstRows.size(), 1u);
        ASSERT_TRUE(runUntil([&] { return recorder->all.insertedMessages.count(firstRows[0].objectID) > 0; }));
        recorder->all = {};
        storage->storeStanza(stanza(chatStoreIncoming(c.id, "second", chatStoreDelay("2026-03-02T10:00:00Z"), peer)),
                             false, false, *c.secondUser);
        const auto rows = context()->messages("me@chat.test", peer, true);
        ASSERT_EQ(rows.size(), c.rows);
        ASSERT_TRUE(runUntil([&] { return !recorder->all.empty(); }));
        if (c.rows == 1 && c.secondUser == &me) {
            // The row is updated in place and keeps the time it was first stored with.
            EXPECT_EQ(rows[0].objectID, firstRows[0].objectID);
            EXPECT_EQ(rows[0].body, "second");
            EXPECT_EQ(rows[0].timestamp, firstRows[0].timestamp);
            EXPECT_TRUE(recorder->all.insertedMessages.empty());
            EXPECT_TRUE(recorder->all.updatedMessages.count(rows[0].objectID));
        } else {
            EXPECT_EQ(recorder->all.insertedMessages.size(), 1u);
            EXPECT_TRUE(recorder->all.updatedMessages.empty());
        }
    }
    EXPECT_EQ(message("theirs", "other@chat.test").body, "second");
}

TEST_F(ChatStoreTest, SentCarbonsAndAcknowledgements) {
    // A copy of an own message sent from another client: outgoing, forwarded, done.
    storage->storeStanza(stanza(chatStoreOutgoing("c1", "from desk")), true, true, me);
    EXPECT_EQ(message("c1").status, XMPPMessageStatusDone);
    EXPECT_TRUE(message("c1").forwarded);

    // A stored own message: its reflection counts as the acknowledgement.
    storage->storeStanza(stanza(chatStoreOutgoing("o1", "mine")), true, false, me);
    EXPECT_EQ(message("o1").status, XMPPMessageStatusPending);
    storage->storeStanza(stanza(chatStoreOutgoing("o1", "mine", chatStoreVersion(7))), true, true, me);
    EXPECT_EQ(message("o1").status, XMPPMessageStatusDone);
    EXPECT_EQ(message("o1").version, 7);
    EXPECT_FALSE(message("o1").forwarded);

    // A failed row acknowledged late becomes done; a late failure leaves it done.
    storage->storeStanza(stanza(chatStoreOutgoing("o2", "late")), true, false, me);
    storage->setMessageFailed("o2", me);
    EXPECT_EQ(message("o2").status, XMPPMessageStatusFailed);
    storage->updateMessageAck(stanza("<message type='ack' id='o2'>" + chatStoreVersion(9) + "</message>"), me);
    EXPECT_EQ(message("o2").status, XMPPMessageStatusDone);
    storage->setMessageFailed("o2", me);
    EXPECT_EQ(message("o2").status, XMPPMessageStatusDone);
    EXPECT_EQ(storage->lastMessageVersion(me), 9);

    // An acknowledgement of an unknown id records only its version.
    storage->updateMessageAck(stanza("<message type='ack' id='nobody'>" + chatStoreVersion(12) + "</message>"), me);
    EXPECT_EQ(storage->lastMessageVersion(me), 12);
    EXPECT_FALSE(context()->messageWithID("me@chat.test", "nobody"));
}

TEST_F(ChatStoreTest, AStanzasVersionIsDecimalDigitsOnlyForStoreAndModuleAlike) {
    struct Case {
        const char* text;
        std::optional<std::int64_t> version;
    };
    const Case cases[] = {
        {"41", 41},
        {"007", 7},
        {"9223372036854775807", INT64_MAX},
        {"-5", std::nullopt},
        {"+5", std::nullopt},
        {" 5", std::nullopt},
        {"5 ", std::nullopt},
        {"5.0", std::nullopt},
        {"", std::nullopt},
        {"9223372036854775808", std::nullopt},
    };
    storage->storeStanza(stanza(chatStoreIncoming("base", "b", chatStoreVersion(3))), false, false, me);
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string id = "v" + std::to_string(n++);
        const auto element = stanza(
            chatStoreIncoming(id, "x", std::string("<version xmlns='urn:qwds:msgver'>") + c.text + "</version>"));
        EXPECT_EQ(XMPPMessageVersioning::messageVersion(*element), c.version);
        storage->storeStanza(element, false, false, me);
        EXPECT_EQ(message(id).version, c.version);
        // A stanza without a readable version leaves the last version (3) as it was.
        EXPECT_EQ(storage->lastMessageVersion(me), c.version.value_or(3));
        storage->storeStanza(stanza(chatStoreIncoming(id + "r", "r", chatStoreVersion(3))), false, false, me);
    }
}

TEST_F(ChatStoreTest, ViewingModeKeepsIncomingRowsRead) {
    const XMPPJID peer = *XMPPJID::jidWithString("peer@chat.test");
    storage->setViewingMode(me, peer, true);
    storage->storeStanza(stanza(chatStoreIncoming("v1", "seen")), false, false, me);
    EXPECT_FALSE(message("v1").unread);
    // Another resource of the same user has its own set.
    storage->storeStanza(stanza(chatStoreIncoming("v2", "other")), false, false,
                         *XMPPJID::jidWithString("me@chat.test/desk"));
    EXPECT_TRUE(message("v2").unread);

    storage->setViewingMode(me, peer, false);
    storage->storeStanza(stanza(chatStoreIncoming("v1", "seen")), false, false, me);
    EXPECT_TRUE(message("v1").unread);
    EXPECT_EQ(conversation("peer@chat.test").unreadCount, 2u);

    storage->setMessageRead("v1", me);
    EXPECT_FALSE(message("v1").unread);
    storage->setMessagesRead(me, *XMPPJID::jidWithString("peer@chat.test/any"));
    EXPECT_EQ(conversation("peer@chat.test").unreadCount, 0u);
    EXPECT_EQ(context()->totalUnreadCount("me@chat.test"), 0u);
}

TEST_F(ChatStoreTest, LastMessageFollowsTimestamps) {
    storage->storeStanza(stanza(chatStoreIncoming("a", "1", chatStoreDelay("2026-01-01T00:00:10Z"))), false, false, me);
    storage->storeStanza(stanza(chatStoreIncoming("b", "2", chatStoreDelay("2026-01-01T00:00:30Z"))), false, false, me);
    storage->storeStanza(stanza(chatStoreIncoming("c", "3", chatStoreDelay("2026-01-01T00:00:30Z"))), false, false, me);
    storage->storeStanza(stanza(chatStoreIncoming("d", "4", chatStoreDelay("2026-01-01T00:00:20Z"))), false, false, me);
    // An earlier time leaves the last message; of two with the same time the
    // one stored later is the last.
    EXPECT_EQ(conversation("peer@chat.test").lastMessage->elementID, "c");

    // Deleting it: the newest other row by time, then by storing order.
    storage->removeMessage("c", me, true);
    auto chat = conversation("peer@chat.test");
    EXPECT_EQ(chat.lastMessage->elementID, "b");
    storage->removeMessage("b", me, false);
    chat = conversation("peer@chat.test");
    EXPECT_EQ(chat.lastMessage->elementID, "d");
    EXPECT_EQ(chat.timestamp, chat.lastMessage->timestamp);
    storage->removeMessage("nobody", me, false);
    storage->removeMessage("a", me, false);
    storage->removeMessage("d", me, false);
    chat = conversation("peer@chat.test");
    EXPECT_FALSE(chat.lastMessage);
    EXPECT_TRUE(chat.timestamp);  // keeps its time
    EXPECT_TRUE(runUntil([&] { return parent->removed().size() == 4; }));
    EXPECT_EQ(parent->removed(), (std::vector<std::string>{"c", "b", "a", "d"}));

    // A burst of stored rows keeps its conversation's newest row in hand until
    // the save; a removal queued behind them still finds the conversation
    // pointing at the row it removes, and moves it to the next one.
    storage->storeStanza(stanza(chatStoreIncoming("e", "5", chatStoreDelay("2026-01-01T00:01:00Z"))), false, false, me);
    storage->storeStanza(stanza(chatStoreIncoming("f", "6", chatStoreDelay("2026-01-01T00:02:00Z"))), false, false, me);
    storage->removeMessage("f", me, false);
    chat = conversation("peer@chat.test");
    ASSERT_TRUE(chat.lastMessage);
    EXPECT_EQ(chat.lastMessage->elementID, "e");
}

// The user's message and the answer that came after it in the same second:
// the conversation shows the answer, whether the two are saved apart or in
// one save.
TEST_F(ChatStoreTest, OfTwoMessagesWithOneTimeTheLaterStoredIsTheLast) {
    const std::string stamp = chatStoreDelay("2026-01-01T00:00:10Z");
    storage->storeStanza(stanza(chatStoreOutgoing("mine", "hi", stamp)), true, false, me);
    storage->flush();
    storage->storeStanza(stanza(chatStoreIncoming("answer", "hello", stamp)), false, false, me);
    EXPECT_EQ(conversation("peer@chat.test").lastMessage->elementID, "answer");

    const std::string other = "friend@chat.test";
    storage->storeStanza(stanza(chatStoreOutgoing("mine2", "hi", stamp, other)), true, false, me);
    storage->storeStanza(stanza(chatStoreIncoming("answer2", "hello", stamp, other + "/desk")), false, false, me);
    EXPECT_EQ(conversation(other).lastMessage->elementID, "answer2");
}

TEST_F(ChatStoreTest, PendingMarkings) {
    const std::string uploading = "<image xmlns='urn:qwds:wrenlet' width='1' height='1'/>";
    const std::string uploaded = "<image xmlns='urn:qwds:wrenlet' width='1' height='1'>https://f.test/x.png</image>";
    struct Case {
        const char* id;
        std::string xml;
        bool outgoing;
        bool forwarded;
        unsigned afterSync;
    };
    const std::vector<Case> cases = {
        {"text", chatStoreOutgoing("text", "t"), true, false, XMPPMessageStatusFailed},
        {"uploading", chatStoreOutgoing("uploading", "[image]", uploading), true, false, XMPPMessageStatusPending},
        {"uploaded", chatStoreOutgoing("uploaded", "[image]", uploaded), true, false, XMPPMessageStatusFailed},
        {"fetching", chatStoreIncoming("fetching", "[image]", uploaded), false, false, XMPPMessageStatusPending},
    };
    for (const auto& c : cases) storage->storeStanza(stanza(c.xml), c.outgoing, c.forwarded, me);
    const XMPPJID other = *XMPPJID::jidWithString("other@chat.test/x");
    storage->storeStanza(stanza(chatStoreOutgoing("theirs", "t")), true, false, other);

    storage->setAllPendingMessageToFailedExceptPendingMedia(me);
    for (const auto& c : cases) EXPECT_EQ(message(c.id).status, c.afterSync) << c.id;
    EXPECT_EQ(message("theirs", "other@chat.test").status, XMPPMessageStatusPending);

    storage->setAllPendingMessageToFailed();
    for (const auto& c : cases) EXPECT_EQ(message(c.id).status, XMPPMessageStatusFailed) << c.id;
    EXPECT_EQ(message("theirs", "other@chat.test").status, XMPPMessageStatusFailed);
}

TEST_F(ChatStoreTest, UsersAreKeptApart) {
    const XMPPJID other = *XMPPJID::jidWithString("other@chat.test/x");
    storage->storeStanza(stanza(chatStoreIncoming("same", "for me")), false, false, me);
    storage->storeStanza(stanza(chatStoreIncoming("same", "for other")), false, false, other);
    EXPECT_EQ(message("same").body, "for me");
    EXPECT_EQ(message("same", "other@chat.test").body, "for other");
    EXPECT_EQ(message("same", "other@chat.test").seq, 1);
    storage->updateLastVersion(5, other);
    EXPECT_EQ(storage->lastMessageVersion(other), 5);
    EXPECT_FALSE(storage->lastMessageVersion(me));
    EXPECT_EQ(context()->conversations("me@chat.test").size(), 1u);
}

TEST_F(ChatStoreTest, GetStanzaPutsTheThumbnailBack) {
    auto sent = stanza(chatStoreOutgoing("g1", "[image]", "<image xmlns='urn:qwds:wrenlet' width='1' height='1'/>"));
    XMPPMessageSetThumbnailData(sent, NSData{9, 9});
    storage->storeStanza(sent, true, false, me);
    storage->setMessageFailed("g1", me);
    const auto got = storage->getStanza("g1", me);
    ASSERT_TRUE(got.stanza);
    EXPECT_EQ(got.status, XMPPMessageStatusFailed);
    EXPECT_TRUE(got.outgoing);
    EXPECT_FALSE(got.forwarded);
    EXPECT_EQ(XMPPMessageThumbnailData(got.stanza), (NSData{9, 9}));
    const auto none = storage->getStanza("missing", me);
    EXPECT_FALSE(none.stanza);
    EXPECT_EQ(none.status, 0u);
}

TEST_F(ChatStoreTest, ReceivedStanzasLoseTheLocalAttribute) {
    // A peer naming a file of ours: the name must never be stored.
    const std::string image =
        "<image xmlns='urn:qwds:wrenlet' width='1' height='1' local='../Library/secret.db'>https://f.test/a</image>";
    storage->storeStanza(stanza(chatStoreIncoming("evil", "x", image)), false, false, me);
    const auto row = message("evil");
    EXPECT_EQ(row.stanzaXML.find("local="), std::string::npos) << row.stanzaXML;
    // The user's own pending copy keeps it.
    storage->storeStanza(stanza(chatStoreOutgoing(
                             "own", "x", "<image xmlns='urn:qwds:wrenlet' width='1' height='1' local='XMPPImage_1'/>")),
                         true, false, me);
    EXPECT_NE(message("own").stanzaXML.find("XMPPImage_1"), std::string::npos);
}

TEST_F(ChatStoreTest, GroupRowsAndRooms) {
    storage->saveConversation(me, *XMPPJID::jidWithString("room@conference.chat.test"), "nick");
    auto room = conversation("room@conference.chat.test");
    EXPECT_EQ(room.type, XMPPConversationTypeGroupChat);
    EXPECT_TRUE(room.mucJoined);
    EXPECT_EQ(room.mucNickname, "nick");

    storage->storeStanza(stanza("<presence from='room@conference.chat.test/u1' id='p1'/>"), false, false, me);
    const auto row = message("p1");
    EXPECT_EQ(row.type, XMPPMessageTypeGroupAction);
    EXPECT_TRUE(row.unread);
    EXPECT_FALSE(row.body);
    room = conversation("room@conference.chat.test");
    EXPECT_EQ(room.lastMessage->elementID, "p1");
    storage->saveConversation(me, *XMPPJID::jidWithString("room@conference.chat.test"), "nick2");
    EXPECT_EQ(conversation("room@conference.chat.test").mucNickname, "nick2");
}

TEST_F(ChatStoreTest, RoomMembershipFollowsTheStanzas) {
    const std::string room = "room@conference.chat.test";
    const std::string muc = "http://jabber.org/protocol/muc#user";
    struct Step {
        std::string xml;
        bool outgoing;
        bool joined;
    };
    const std::vector<Step> steps = {
        {"<message from='" + room + "' id='s1'><x xmlns='" + muc + "'><invite from='boss@chat.test'/></x></message>",
         false, false},
        {"<presence from='" + room + "/me' id='s2'><x xmlns='" + muc + "'><status code='110'/></x></presence>", false,
         true},
        {"<presence from='" + room + "/u2' type='unavailable' id='s3'/>", false, true},
        {"<presence from='" + room + "/me' type='unavailable' id='s4'><x xmlns='" + muc +
             "'><status code='110'/><status code='307'/></x></presence>",
         false, false},
        {"<message to='" + room + "' type='groupchat' id='s5'><body>back</body></message>", true, true},
        {"<presence from='" + room + "/u2' type='unavailable' id='s6'><x xmlns='" + muc +
             "'><destroy operator='boss@chat.test'/></x></presence>",
         false, false},
    };
    for (const auto& step : steps) {
        storage->storeStanza(stanza(step.xml), step.outgoing, false, me);
        EXPECT_EQ(conversation(room).mucJoined, step.joined) << step.xml;
    }
}

TEST_F(ChatStoreTest, RemoveConversationDeletesItsMessages) {
    storage->storeStanza(stanza(chatStoreIncoming("r1", "a")), false, false, me);
    storage->storeStanza(stanza(chatStoreIncoming("r2", "b")), false, false, me);
    storage->storeStanza(stanza(chatStoreIncoming("k1", "c", {}, "keep@chat.test/x")), false, false, me);
    storage->removeConversation(me, *XMPPJID::jidWithString("peer@chat.test/whatever"));
    EXPECT_FALSE(context()->conversation("me@chat.test", "peer@chat.test"));
    EXPECT_TRUE(context()->messages("me@chat.test", "peer@chat.test", true).empty());
    EXPECT_EQ(context()->totalUnreadCount("me@chat.test"), 1u);
    EXPECT_TRUE(parent->removed().empty());
}

TEST_F(ChatStoreTest, ExtraMigrationRepairsConversationTimes) {
    storage->storeStanza(stanza(chatStoreIncoming("t1", "a", chatStoreDelay("2026-01-01T00:00:00Z"))), false, false,
                         me);
    storage->flush();
    {
        auto db = Database::databaseWithPath(path);
        ASSERT_TRUE(db->open());
        ASSERT_TRUE(db->executeUpdate("UPDATE conversation SET timestamp = NULL"));
    }
    EXPECT_FALSE(conversation("peer@chat.test").timestamp);
    storage->extraMigration();
    EXPECT_EQ(conversation("peer@chat.test").timestamp, message("t1").timestamp);
}

TEST_F(ChatStoreTest, ChangesReachTheMainThreadContext) {
    auto recorder = std::make_shared<ChatStoreRecorder>();
    storage->mainThreadContext()->addObserver(recorder);
    storage->storeStanza(stanza(chatStoreIncoming("e1", "a")), false, false, me);
    ASSERT_TRUE(runUntil([&] { return recorder->events > 0; }));
    const auto id = message("e1").objectID;
    EXPECT_TRUE(recorder->all.insertedMessages.count(id));
    EXPECT_EQ(recorder->all.insertedConversations.size(), 1u);

    recorder->all = {};
    storage->setMessageRead("e1", me);
    ASSERT_TRUE(runUntil([&] { return recorder->all.updatedMessages.count(id) > 0; }));
    EXPECT_EQ(recorder->all.updatedConversations.size(), 1u);

    recorder->all = {};
    storage->removeMessage("e1", me, false);
    ASSERT_TRUE(runUntil([&] { return recorder->all.deletedMessages.count(id) > 0; }));
}

// The main context answers the rows of the save it just heard from what that
// save committed; a read must still find what the file holds: the same row as
// a connection of its own reads, and a later commit's state as soon as it is
// committed, before its change event arrives.
TEST_F(ChatStoreTest, AReadFindsTheCommittedRowWithOrWithoutTheSavesOwnRows) {
    auto recorder = std::make_shared<ChatStoreRecorder>();
    auto main = storage->mainThreadContext();
    main->addObserver(recorder);
    XMPPMessageVersioningReadContext own(path);
    auto expectSameRow = [&](std::int64_t id, const char* when) {
        SCOPED_TRACE(when);
        const auto heard = main->messageWithObjectID(id);
        const auto read = own.messageWithObjectID(id);
        ASSERT_EQ(heard.has_value(), read.has_value());
        if (!read) return;
        EXPECT_EQ(heard->objectID, read->objectID);
        EXPECT_EQ(heard->body, read->body);
        EXPECT_EQ(heard->chatJID, read->chatJID);
        EXPECT_EQ(heard->conversationType, read->conversationType);
        EXPECT_EQ(heard->elementID, read->elementID);
        EXPECT_EQ(heard->forwarded, read->forwarded);
        EXPECT_EQ(heard->outgoing, read->outgoing);
        EXPECT_EQ(heard->seq, read->seq);
        EXPECT_EQ(heard->stanzaXML, read->stanzaXML);
        EXPECT_EQ(heard->status, read->status);
        EXPECT_EQ(heard->thumbnailData, read->thumbnailData);
        EXPECT_EQ(heard->timestamp, read->timestamp);
        EXPECT_EQ(heard->type, read->type);
        EXPECT_EQ(heard->userJID, read->userJID);
        EXPECT_EQ(heard->version, read->version);
        EXPECT_EQ(heard->conversationID, read->conversationID);
        EXPECT_EQ(heard->unread, read->unread);
    };
    auto heardEvents = [&](int events) { return runUntil([&] { return recorder->events >= events; }); };

    const std::string image = "<image xmlns='urn:qwds:wrenlet' width='10' height='20'>https://f.test/a.png</image>";
    auto incoming = stanza(chatStoreIncoming("e1", "[image]", image + chatStoreVersion(7)));
    XMPPMessageSetThumbnailData(incoming, NSData{1, 2, 3});
    storage->storeStanza(incoming, false, false, me);
    storage->flush();
    ASSERT_TRUE(heardEvents(1));
    const auto id = *recorder->all.insertedMessages.begin();
    expectSameRow(id, "its own save heard");
    EXPECT_TRUE(main->messageWithObjectID(id)->unread);

    // Committed, not heard yet.
    storage->setMessageRead("e1", me);
    storage->flush();
    ASSERT_FALSE(main->messageWithObjectID(id)->unread);
    expectSameRow(id, "a later save committed");
    ASSERT_TRUE(heardEvents(2));
    expectSameRow(id, "the later save heard");

    storage->removeMessage("e1", me, false);
    storage->flush();
    EXPECT_FALSE(main->messageWithObjectID(id));
    ASSERT_TRUE(heardEvents(3));
    EXPECT_FALSE(main->messageWithObjectID(id));
}

TEST_F(ChatStoreTest, ParentIsConfiguredOnce) {
    auto other = std::make_shared<ChatStoreTestParent>();
    EXPECT_FALSE(storage->configureWithParent(other, dispatch_queue_create("other", DISPATCH_QUEUE_SERIAL)));
    auto fresh = XMPPMessageVersioningSQLiteStorage::storageWithPath((sandboxRoot() / "second.sqlite").string());
    ASSERT_TRUE(fresh);
    EXPECT_FALSE(fresh->configureWithParent(other, fresh->storeQueue()));
    EXPECT_TRUE(fresh->configureWithParent(other, parentQueue));
}

TEST_F(ChatStoreTest, RowsOutliveTheStoreObject) {
    storage->storeStanza(stanza(chatStoreIncoming("p1", "kept", chatStoreVersion(3))), false, false, me);
    storage->flush();
    storage.reset();
    runUntilIdle();
    storage = XMPPMessageVersioningSQLiteStorage::storageWithPath(path);
    ASSERT_TRUE(storage);
    EXPECT_EQ(message("p1").body, "kept");
    EXPECT_EQ(storage->lastMessageVersion(me), 3);
    storage->storeStanza(stanza(chatStoreIncoming("p2", "next")), false, false, me);
    EXPECT_EQ(message("p2").seq, 2);
}

TEST_F(ChatStoreTest, FileThatIsNoStoreIsRefused) {
    const std::string bad = (sandboxRoot() / "bad.sqlite").string();
    std::ofstream(bad) << "this is not a database at all, not even close to one";
    NSErrorPtr error;
    EXPECT_FALSE(XMPPMessageVersioningSQLiteStorage::storageWithPath(bad, &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->domain(), DatabaseErrorDomain);
}

// Files whose making a crash or a power loss cut short: none, an empty file,
// one of zero bytes only (its size reached the disk, its pages not), a
// database without the store's tables (in WAL or rollback mode), an empty
// file beside the WAL of an earlier file of that name (SQLite drops it: read,
// its table would clash with the store's). Each opens as a whole store that
// keeps what it is given.
TEST_F(ChatStoreTest, AHalfMadeFileIsMadeWhole) {
    struct Case {
        const char* name;
        std::vector<const char*> statements;  // run on the file first
        std::size_t zeroBytes;                // or: the file is this many zero bytes
        bool earlierWAL;                      // an empty file beside an earlier file's WAL
    };
    const Case cases[] = {
        {"missing", {}, 0, false},
        {"empty", {}, 0, false},
        {"zeros", {}, 4096, false},
        {"wal-without-tables", {"PRAGMA journal_mode = WAL", "PRAGMA user_version = 0"}, 0, false},
        {"rollback-without-tables", {"PRAGMA user_version = 0"}, 0, false},
        {"rollback-with-another-table", {"CREATE TABLE other (x)"}, 0, false},
        {"empty-beside-an-earlier-wal", {}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = (sandboxRoot() / (std::string(c.name) + ".sqlite")).string();
        if (c.name == std::string("empty")) std::ofstream{file};
        if (c.zeroBytes) std::ofstream(file, std::ios::binary) << std::string(c.zeroBytes, '\0');
        if (!c.statements.empty()) {
            auto db = Database::databaseWithPath(file);
            ASSERT_TRUE(db->open());
            for (const char* statement : c.statements) ASSERT_TRUE(db->executeUpdate(statement)) << statement;
        }
        if (c.earlierWAL) {
            {
                auto db = Database::databaseWithPath(file);
                ASSERT_TRUE(db->open());
                ASSERT_TRUE(db->executeUpdate("PRAGMA journal_mode = WAL"));
                ASSERT_TRUE(db->executeUpdate("PRAGMA wal_autocheckpoint = 0"));
                ASSERT_TRUE(db->executeUpdate("CREATE TABLE message (x)"));
                std::filesystem::copy_file(file + "-wal", file + "-kept");
            }
            std::ofstream(file, std::ios::trunc).close();
            std::filesystem::rename(file + "-kept", file + "-wal");
        }
        auto store = XMPPMessageVersioningSQLiteStorage::storageWithPath(file);
        ASSERT_TRUE(store);
        store->storeStanza(stanza(chatStoreIncoming("h1", c.name, chatStoreVersion(7))), false, false, me);
        store->flush();
        store.reset();
        runUntilIdle();
        store = XMPPMessageVersioningSQLiteStorage::storageWithPath(file);
        ASSERT_TRUE(store);
        auto record = store->mainThreadContext()->messageWithID("me@chat.test", "h1");
        ASSERT_TRUE(record);
        EXPECT_EQ(record->body, c.name);
        EXPECT_EQ(store->lastMessageVersion(me), 7);
        store.reset();
        runUntilIdle();
    }
}

// A new file is made without syncs; the connection then syncs as one that
// opened a made store: WAL with synchronous NORMAL (1), never left at OFF,
// which would take the checkpoints' syncs too.
TEST_F(ChatStoreTest, ANewFileIsMadeWithoutSyncsAndThenSyncsAsAMadeOne) {
    const std::string file = (sandboxRoot() / "new.sqlite").string();
    for (const bool existing : {false, true}) {
        SCOPED_TRACE(existing ? "existing" : "new");
        auto db = Database::databaseWithPath(file);
        ASSERT_TRUE(db->open());
        bool madeUnsynced = existing;
        ASSERT_TRUE(XMPPMessageVersioningCreateSchema(*db, &madeUnsynced)) << db->lastErrorMessage();
        EXPECT_EQ(madeUnsynced, !existing);
        auto mode = db->executeQuery("PRAGMA journal_mode");
        ASSERT_TRUE(mode && mode->next());
        EXPECT_EQ(mode->stringForColumn(0), "wal");
        mode->close();
        auto synchronous = db->executeQuery("PRAGMA synchronous");
        ASSERT_TRUE(synchronous && synchronous->next());
        EXPECT_EQ(synchronous->intForColumn(0), 1);
        synchronous->close();
    }
}

// The store's own syncs beside the connection's: a new file's pages and the
// folder that names the files are synced with the first sync of the WAL, and
// count as synced only once a sync of them succeeded. A failed one (of the
// database file, the WAL or the folder) leaves them to the next sync, which
// tries again; once synced they are not synced again. Every row is kept.
TEST_F(ChatStoreTest, AFailedSyncOfTheStoresFilesIsTriedAgain) {
    using FileSync = XMPPMessageVersioningSQLiteStorage::FileSync;
    struct Case {
        const char* name;
        FileSync failing;
        int failures;  // the first syncs of that kind that fail
    };
    const Case cases[] = {
        {"none", FileSync::Folder, 0},         {"folder-once", FileSync::Folder, 1},
        {"folder-twice", FileSync::Folder, 2}, {"database-once", FileSync::DatabaseFile, 1},
        {"wal-once", FileSync::WAL, 1},
    };
    // Some 30 pages a stanza: the WAL is synced some four times per case.
    const std::string body(120 * 1024, 'x');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = (sandboxRoot() / (std::string(c.name) + ".sqlite")).string();
        auto store = XMPPMessageVersioningSQLiteStorage::storageWithPath(file);
        ASSERT_TRUE(store);
        std::mutex mutex;
        std::map<FileSync, int> attempts;
        int failuresLeft = c.failures;
        store->setFileSyncForTesting([&](int descriptor, FileSync what) {
            std::lock_guard<std::mutex> lock(mutex);
            ++attempts[what];
            if (what == c.failing && failuresLeft > 0) {
                --failuresLeft;
                return false;
            }
            return (what == FileSync::Folder ? ::fsync(descriptor) : ::fdatasync(descriptor)) == 0;
        });
        constexpr int kStanzas = 60;
        for (int i = 0; i < kStanzas; ++i) {
            const std::string id = "s" + std::to_string(i);
            store->storeStanza(stanza(chatStoreIncoming(id, body, chatStoreVersion(i + 1))), false, true, me);
            if (i % 10 == 9) store->flush();
        }
        store->flush();
        store.reset();
        runUntilIdle();
        std::lock_guard<std::mutex> lock(mutex);
        EXPECT_EQ(failuresLeft, 0);
        EXPECT_EQ(attempts[FileSync::DatabaseFile], 1 + (c.failing == FileSync::DatabaseFile ? c.failures : 0));
        EXPECT_EQ(attempts[FileSync::Folder], 1 + (c.failing == FileSync::Folder ? c.failures : 0));
        EXPECT_GE(attempts[FileSync::WAL], 2);
        store = XMPPMessageVersioningSQLiteStorage::storageWithPath(file);
        ASSERT_TRUE(store);
        EXPECT_EQ(store->mainThreadContext()->messages("me@chat.test", "peer@chat.test", true).size(),
                  static_cast<std::size_t>(kStanzas));
        EXPECT_EQ(store->lastMessageVersion(me), kStanzas);
        store.reset();
        runUntilIdle();
    }
}

TEST_F(ChatStoreTest, StoredStanzaReader) {
    EXPECT_TRUE(XMPPMessageVersioningStanzaFromStoredString("<message id='a'><body>x</body></message>"));
    for (const char* text : {"", "<message>", "<a/><b/>", "text", "<!DOCTYPE x><a/>", "<a/></stream:stream><b/>",
                             "<a/></stream:stream>", "<?pi x?><a/>"}) {
        EXPECT_FALSE(XMPPMessageVersioningStanzaFromStoredString(text)) << text;
    }
}

TEST_F(ChatStoreTest, DelayStampForms) {
    struct Case {
        const char* stamp;
        double expected;  // 0: not a stamp, the storing time is used
    };
    const Case cases[] = {
        {"2026-01-01T00:00:00Z", 1767225600},
        {"2026-01-01T01:30:00+01:30", 1767225600},
        {"2025-12-31T23:00:00-01:00", 1767225600},
        {"2026-01-01T00:00:00.250Z", 1767225600.25},
        {"2026-01-01 00:00:00Z", 0},
        {"2026-13-01T00:00:00Z", 0},
        {"2026-01-01T00:00:00", 0},
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string id = "d" + std::to_string(n++);
        storage->storeStanza(stanza(chatStoreIncoming(id, "x", chatStoreDelay(c.stamp))), false, false, me);
        const auto row = message(id);
        ASSERT_TRUE(row.timestamp);
        if (c.expected > 0) {
            EXPECT_DOUBLE_EQ(row.timestamp->timeIntervalSince1970(), c.expected) << c.stamp;
        } else {
            EXPECT_NEAR(row.timestamp->timeIntervalSince1970(), NSDate::date().timeIntervalSince1970(), 5) << c.stamp;
        }
    }
}

class ChatStoreThreads : public ChatStoreTest {};

// The store queue writes while the main thread reads and other threads
// queue more work: every row lands once, and the reader never sees a torn
// conversation (its last message always exists).
TEST_F(ChatStoreThreads, ConcurrentWritersKeepEveryRow) {
    constexpr int kThreads = 4;
    constexpr int kPerThread = 50;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) {
                const std::string id = "t" + std::to_string(t) + "-" + std::to_string(i);
                storage->storeStanza(stanza(chatStoreIncoming(id, id)), false, false, me);
                if (i % 10 == 0) storage->setMessagesRead(me, *XMPPJID::jidWithString("peer@chat.test"));
            }
        });
    }
    auto reader = storage->mainThreadContext();
    bool torn = false;
    for (int i = 0; i < 50; ++i) {
        for (const auto& c : reader->conversations("me@chat.test")) torn = torn || !c.lastMessage;
        runUntilIdle();
    }
    for (auto& thread : threads) thread.join();
    EXPECT_FALSE(torn);
    EXPECT_EQ(context()->messages("me@chat.test", "peer@chat.test", true).size(),
              static_cast<std::size_t>(kThreads * kPerThread));
    EXPECT_EQ(message("t0-0").seq > 0, true);
}

// The frames of a WAL not yet copied into the database file, from its index
// (the "-shm" file: the header's mxFrame at byte 16, the checkpoint's
// nBackfill at byte 96, in the writer's byte order). The WAL file itself can
// be longer: a complete checkpoint lets the next commit start it over only
// when no reader is on it, and otherwise the log grows on behind frames that
// are already in the database file.
namespace {
std::uint32_t framesNotCheckpointed(const std::string& databasePath) {
    std::ifstream index(databasePath + "-shm", std::ios::binary);
    char header[100] = {};
    if (!index.read(header, sizeof header)) return UINT32_MAX;
    std::uint32_t maxFrame = 0;
    std::uint32_t backfilled = 0;
    std::memcpy(&maxFrame, header + 16, sizeof maxFrame);
    std::memcpy(&backfilled, header + 96, sizeof backfilled);
    return maxFrame - backfilled;
}
}  // namespace

// A synchronisation burst far beyond the WAL's sync step (its saves go on
// while the WAL is synced beside them): every row lands, and once the queue
// has run dry and the checkpoint it began beside the queue has ended, the WAL
// holds less than one step that is not in the database file.
TEST_F(ChatStoreThreads, ABurstLeavesTheWALShortOnceTheQueueRunsDry) {
    constexpr int kMessages = 3000;
    for (int i = 0; i < kMessages; ++i) {
        const std::string id = "burst-" + std::to_string(i);
        storage->storeStanza(stanza(chatStoreIncoming(id, "text " + id, chatStoreVersion(100 + i),
                                                      "peer" + std::to_string(i % 20) + "@chat.test/desk")),
                             false, true, me);
    }
    storage->flush();
    storage->waitForFileWorkForTesting();
    EXPECT_EQ(context()->messages("me@chat.test", "peer7@chat.test", true).size(),
              static_cast<std::size_t>(kMessages / 20));
    EXPECT_LT(framesNotCheckpointed(path), 1000u);
}

// A checkpoint beside the queue copies the whole WAL, and the next commit
// starts the log over from its first frame. Its frames are then counted anew:
// the WAL is synced again once half the sync bound was committed in the new
// log, however long the earlier log was.
namespace {
std::string walHeaderSalts(const std::string& databasePath) {
    std::ifstream log(databasePath + "-wal", std::ios::binary);
    char header[24] = {};
    if (!log.read(header, sizeof header)) return {};
    return std::string(header + 12, 12);  // checkpoint sequence number and salts
}
std::uint32_t walFrames(const std::string& databasePath) {
    std::ifstream index(databasePath + "-shm", std::ios::binary);
    char header[20] = {};
    if (!index.read(header, sizeof header)) return 0;
    std::uint32_t maxFrame = 0;
    std::memcpy(&maxFrame, header + 16, sizeof maxFrame);
    return maxFrame;
}
}  // namespace

TEST_F(ChatStoreThreads, AWALStartedOverAfterACheckpointIsSyncedByItsOwnFrames) {
    using FileSync = XMPPMessageVersioningSQLiteStorage::FileSync;
    std::mutex mutex;
    int walSyncs = 0;
    storage->setFileSyncForTesting([&](int descriptor, FileSync what) {
        if (what == FileSync::WAL) {
            std::lock_guard<std::mutex> lock(mutex);
            ++walSyncs;
        }
        return (what == FileSync::Folder ? ::fsync(descriptor) : ::fdatasync(descriptor)) == 0;
    });
    // A burst whose log (some 2,000 frames) is copied whole when the queue
    // runs dry: queued behind a held block, so it runs dry only at its end.
    std::mutex gateMutex;
    gateMutex.lock();
    dispatch_async(storage->storeQueue(), [&] { std::lock_guard<std::mutex> held(gateMutex); });
    const std::string text(4096, 'y');
    for (int i = 0; i < 1000; ++i) {
        const std::string id = "long-" + std::to_string(i);
        storage->storeStanza(stanza(chatStoreIncoming(id, text, chatStoreVersion(100 + i))), false, true, me);
    }
    gateMutex.unlock();
    storage->flush();
    storage->waitForFileWorkForTesting();
    ASSERT_EQ(framesNotCheckpointed(path), 0u);
    const std::uint32_t earlierLog = walFrames(path);
    ASSERT_GT(earlierLog, 1500u);
    const std::string earlierSalts = walHeaderSalts(path);
    {
        std::lock_guard<std::mutex> lock(mutex);
        walSyncs = 0;
    }
    // Saves of some 30 frames each until the new log holds 700.
    const std::string body(120 * 1024, 'x');
    for (int i = 0; i < 100 && (walHeaderSalts(path) == earlierSalts || walFrames(path) < 700); ++i) {
        storage->storeStanza(stanza(chatStoreIncoming("new-" + std::to_string(i), body, chatStoreVersion(5000 + i))),
                             false, true, me);
        storage->flush();
    }
    storage->waitForFileWorkForTesting();
    EXPECT_NE(walHeaderSalts(path), earlierSalts);
    EXPECT_GE(walFrames(path), 700u);
    EXPECT_LT(walFrames(path), earlierLog);
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_GE(walSyncs, 1);
}
