#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "FakeChatServer.h"
#include "Platform/Foundation/NSError.h"
#include "Platform/UIKit/UIApplication.h"
#include "PlatformTest.h"
#include "Wrenlet/Account/WrenletAccount.h"
#include "Wrenlet/Extensions/MessageVersioning/XMPPMessageVersioning.h"
#include "Wrenlet/Messages/WrenletMessage.h"
#include "Wrenlet/Messages/WrenletMessageManager.h"
#include "Wrenlet/Messages/WrenletMessageViewer.h"
#include "Wrenlet/SDK/WrenletLoginManager.h"
#include "Wrenlet/SDK/WrenletSDK.h"
#include "Wrenlet/Storage/XMPPMessageVersioningReadContext.h"
#include "Wrenlet/Storage/XMPPMessageVersioningStorage.h"
#include "WrenletSDKTestSupport.h"
#include "XMPPLogCapture.h"

namespace {

constexpr const char* kSyncUser = "u1001@chat.test";
constexpr const char* kSyncPeer = "peer@chat.test";

// Records the message manager's events (main queue).
class WrenletSyncManagerEvents : public WrenletMessageManagerDelegate {
public:
    void messageManagerDidReceiveMessage(WrenletMessageManager&, const std::shared_ptr<WrenletMessage>& m) override {
        received.push_back(m->messageID().value_or(""));
    }
    void messageManagerDidSendMessage(WrenletMessageManager&, const std::shared_ptr<WrenletMessage>& m) override {
        sent.push_back(m->messageID().value_or(""));
    }
    std::vector<std::string> received, sent;
};

// The shared SDK with its synchronisation module against the scripted chat
// server, which answers the version query as the test says and acknowledges
// what the test says.
class WrenletMessageSync : public WrenletFakeChatTest {
protected:
    enum class Ack { none, all, prefixed };

    void SetUp() override {
        WrenletFakeChatTest::SetUp();
        if (!server_) return;
        server_->setStanzaHandler(
            [this](FakeChatServerSession& session, const XMPPElement::Ptr& stanza) { return handle(session, stanza); });
    }

    bool handle(FakeChatServerSession& session, const XMPPElement::Ptr& stanza) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stanza->localName() == "iq" && stanza->elementForName("query", "urn:qwds:msgver")) {
            queries_.push_back(stanza);
            if (answerAtOnce_) session.send(FakeChatServer::versionAnswer(stanza->elementID(), 1, {}));
            return true;
        }
        const auto body = stanza->elementForName("body");
        if (stanza->localName() == "message" && body) {
            const bool ack = ack_ == Ack::all || (ack_ == Ack::prefixed && body->stringValue().rfind("ack", 0) == 0);
            if (ack) session.send(FakeChatServer::acknowledgement(stanza->elementID(), std::nullopt));
        }
        return false;
    }

    void login() {
        ASSERT_FALSE(manager_->autoLogin(WrenletAccount::accountWithUser("u1001", "chat.test"), "good-token"));
        ASSERT_TRUE(runUntil([&] { return events_->connects == 1; }, 20));
    }
    std::vector<XMPPElement::Ptr> queries() {
        std::lock_guard<std::mutex> lock(mutex_);
        return queries_;
    }
    // The login's synchronisation has ended. The module begins it on its own
    // queue after the login is reported, so "not synchronising" alone may
    // still mean "not begun yet".
    bool synchronized() {
        return runUntil([&] { return !queries().empty() && !sdk_->xmppMessageVersioning()->isSynchronizing(); }, 10);
    }
    // The conversation with the peer in storing order.
    std::vector<XMPPMessageVersioningMessageRecord> rows() {
        if (auto storage = sdk_->messageStorage()) storage->flush();
        runUntilIdle();
        auto records = sdk_->readContext()->messages(kSyncUser, kSyncPeer, true);
        std::sort(records.begin(), records.end(), [](const auto& a, const auto& b) { return a.seq < b.seq; });
        return records;
    }
    std::optional<XMPPMessageVersioningMessageRecord> row(const std::string& body) {
        for (const auto& record : rows()) {
            if (record.body == body) return record;
        }
        return std::nullopt;
    }
    bool hasStatus(const std::string& body, unsigned status) {
        const auto record = row(body);
        return record && record->status == status;
    }
    int serverReceived(const std::string& text) {
        int count = 0;
        for (const auto& s : server_->receivedStanzas()) {
            const auto body = s->elementForName("body");
            count += s->localName() == "message" && body && body->stringValue() == text;
        }
        return count;
    }
    static XMPPElement::Ptr fromPeer(const std::string& body, std::optional<int64_t> version = std::nullopt) {
        auto message = FakeChatServer::chatMessage(kSyncUser, body);
        message->addAttribute("from", std::string(kSyncPeer) + "/desk");
        if (version) message->addChild(FakeChatServer::versionElement(*version));
        return message;
    }
    std::shared_ptr<WrenletAccount> peer() { return WrenletAccount::accountWithString(kSyncPeer); }

    std::mutex mutex_;
    std::vector<XMPPElement::Ptr> queries_;
    bool answerAtOnce_ = true;
    Ack ack_ = Ack::all;
};

}  // namespace

TEST_F(WrenletMessageSync, MissedMessagesAreStoredBeforeTheTrafficHeldDuringTheQuery) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        answerAtOnce_ = false;
    }
    login();
    ASSERT_TRUE(runUntil([&] { return queries().size() == 1; }, 10));
    const auto query = queries().front()->elementForName("query", "urn:qwds:msgver");
    ASSERT_TRUE(query->hasAttribute("ver"));  // an empty store sends an empty version
    EXPECT_EQ(query->attributeStringValue("ver"), "");
    EXPECT_TRUE(sdk_->xmppMessageVersioning()->isSynchronizing());

    // Live traffic both ways while the query is open: held.
    server_->sendTo(kSyncUser, fromPeer("live"));
    ASSERT_TRUE(sdk_->messageManager()->sendMessage("held", peer()));
    ASSERT_TRUE(runUntil([&] { return hasStatus("held", XMPPMessageStatusPending); }, 10));  // shows at once
    EXPECT_EQ(serverReceived("held"), 0);

    auto missedOut = FakeChatServer::chatMessage(kSyncPeer, "missed out");
    missedOut->addAttribute("from", std::string(kSyncUser) + "/tablet");
    missedOut->addChild(FakeChatServer::versionElement(6));
    server_->sendTo(kSyncUser, FakeChatServer::versionAnswer(queries().front()->elementID(), 7,
                                                             {fromPeer("missed in", 5), missedOut}));

    ASSERT_TRUE(runUntil(
        [&] {
            const auto all = rows();
            return all.size() == 4 && std::all_of(all.begin(), all.end(), [](const auto& r) { return r.status == 1; });
        },
        20));
    const auto all = rows();
    std::vector<std::string> bodies;
    for (const auto& r : all) bodies.push_back(r.body.value_or(""));
    // The missed messages come first; the held ones follow in the order they
    // reached the module, and which of "live" and "held" came first depends
    // on when the client read the server's message.
    ASSERT_EQ(bodies.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(bodies.begin(), bodies.begin() + 2),
              (std::vector<std::string>{"missed in", "missed out"}));
    EXPECT_EQ(std::multiset<std::string>(bodies.begin() + 2, bodies.end()),
              (std::multiset<std::string>{"live", "held"}));
    EXPECT_FALSE(all[0].outgoing);
    EXPECT_TRUE(all[1].outgoing);  // sent from another client of the user
    EXPECT_TRUE(all[1].forwarded);
    const auto& held = bodies[2] == "held" ? all[2] : all[3];
    const auto& live = bodies[2] == "held" ? all[3] : all[2];
    EXPECT_TRUE(held.outgoing);
    EXPECT_FALSE(held.forwarded);
    EXPECT_FALSE(live.outgoing);
    EXPECT_EQ(serverReceived("held"), 1);
    EXPECT_FALSE(sdk_->xmppMessageVersioning()->isSynchronizing());
    // The newest stored stanza with a version sets the last version.
    EXPECT_EQ(sdk_->messageStorage()->lastMessageVersion(*stream_->myJID()), 6);
    EXPECT_EQ(sdk_->messageManager()->createMessageViewer(peer(), 0)->count(), 4u);
}

TEST_F(WrenletMessageSync, AcknowledgementsMarkSentAndSilenceMarksFailed) {
    ack_ = Ack::prefixed;
    auto listener = std::make_shared<WrenletSyncManagerEvents>();
    sdk_->messageManager()->addDelegate(listener);
    login();
    ASSERT_TRUE(synchronized());
    EXPECT_EQ(sdk_->messageManager()->getMessageTypeByAccount(WrenletAccount::accountWithGroup("room", "chat.test")),
              "groupchat");
    EXPECT_EQ(sdk_->messageManager()->getMessageTypeByAccount(peer()), "chat");

    ASSERT_TRUE(sdk_->messageManager()->sendMessage("ack me", peer()));
    ASSERT_TRUE(sdk_->messageManager()->sendMessage("silent", peer()));
    ASSERT_TRUE(runUntil([&] { return hasStatus("ack me", XMPPMessageStatusDone); }, 10));
    // Told when the row reads as sent (the relay repeats for each store event
    // that finds it sent).
    ASSERT_TRUE(runUntil([&] { return !listener->sent.empty(); }, 10));
    // A copy: row() runs the main queue, where a repeat may grow the list.
    const std::string firstSent = listener->sent.front();
    EXPECT_EQ(firstSent, row("ack me")->elementID.value_or("?"));
    // The second text is stored once the store's queue reaches it, which on a
    // loaded machine may be after the first one's acknowledgement; without an
    // acknowledgement of its own it stays pending.
    ASSERT_TRUE(runUntil([&] { return row("silent").has_value(); }, 10));
    EXPECT_TRUE(hasStatus("silent", XMPPMessageStatusPending));

    // Ten seconds without an acknowledgement: failed.
    ASSERT_TRUE(wrenletAdvanceUntil([&] { return hasStatus("silent", XMPPMessageStatusFailed); }));
    // A late acknowledgement still makes it sent, with its version.
    const std::string silentID = *row("silent")->elementID;
    server_->sendTo(kSyncUser, FakeChatServer::acknowledgement(silentID, 9));
    ASSERT_TRUE(runUntil([&] { return hasStatus("silent", XMPPMessageStatusDone); }, 10));
    EXPECT_EQ(sdk_->messageStorage()->lastMessageVersion(*stream_->myJID()), 9);

    // A received text is announced once it is stored.
    server_->sendTo(kSyncUser, fromPeer("hello"));
    ASSERT_TRUE(runUntil([&] { return !listener->received.empty(); }, 10));
    const std::string firstReceived = listener->received.front();
    EXPECT_EQ(firstReceived, row("hello")->elementID.value_or("?"));
}

TEST_F(WrenletMessageSync, OnlyTheServerAcknowledgesAndOnlyTheServerOrRecipientBounces) {
    ack_ = Ack::none;
    login();
    ASSERT_TRUE(synchronized());
    ASSERT_TRUE(sdk_->messageManager()->sendMessage("watched", peer()));
    ASSERT_TRUE(runUntil([&] { return serverReceived("watched") == 1 && row("watched"); }, 10));
    const std::string id = *row("watched")->elementID;

    const auto forged = [&](const std::string& type, const std::string& from) {
        auto message = XMPPElement::elementWithName("message");
        message->addAttribute("type", type);
        message->addAttribute("id", id);
        message->addAttribute("from", from);
        return message;
    };
    server_->sendTo(kSyncUser, forged("ack", "peer@chat.test/desk"));     // a peer cannot acknowledge
    server_->sendTo(kSyncUser, forged("error", "stranger@chat.test/x"));  // nor a stranger bounce
    server_->sendTo(kSyncUser, forged("error", "peer@chat.test"));        // the recipient's bounce counts
    ASSERT_TRUE(runUntil([&] { return hasStatus("watched", XMPPMessageStatusFailed); }, 10));
}

TEST_F(WrenletMessageSync, AnUnansweredQueryReleasesTheHeldTrafficAfterItsTimeOut) {
    XMPPLogCapture log(XMPPLogLevel() | XMPPLogFlagInfo);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        answerAtOnce_ = false;
    }
    login();
    ASSERT_TRUE(runUntil([&] { return queries().size() == 1; }, 10));
    ASSERT_TRUE(sdk_->messageManager()->sendMessage("waiting", peer()));
    ASSERT_TRUE(runUntil([&] { return hasStatus("waiting", XMPPMessageStatusPending); }, 10));
    EXPECT_EQ(serverReceived("waiting"), 0);
    ASSERT_TRUE(wrenletAdvanceUntil([&] { return serverReceived("waiting") == 1; }, 5.0, 10));
    ASSERT_TRUE(runUntil([&] { return hasStatus("waiting", XMPPMessageStatusDone); }, 10));
    const auto lines = log.lines();
    EXPECT_TRUE(std::count(lines.begin(), lines.end(), "Processing 1 suspend messages") == 1);
}

TEST_F(WrenletMessageSync, QuickSendWaitsForTheLoginAndCompletesEveryCallerOnce) {
    std::vector<NSErrorPtr> results;
    const auto record = [&](NSErrorPtr error) { results.push_back(std::move(error)); };
    // Nobody logged in: the messages wait for the next authentication.
    sdk_->messageManager()->quickSendMessage("quick one", peer(), record);
    sdk_->messageManager()->quickSendMessage("quick two", peer(), record);
    runUntilIdle();
    EXPECT_TRUE(results.empty());
    login();
    ASSERT_TRUE(runUntil([&] { return results.size() == 2; }, 20));
    EXPECT_FALSE(results[0]);
    EXPECT_FALSE(results[1]);
    EXPECT_FALSE(sdk_->messageManager()->quickSendMessageHelper());
    // Completed once written, before the server has read them.
    ASSERT_TRUE(runUntil([&] { return serverReceived("quick one") == 1 && serverReceived("quick two") == 1; }, 10));

    // Connected: sent at once, completed when written.
    sdk_->messageManager()->quickSendMessage("quick three", peer(), record);
    ASSERT_TRUE(runUntil([&] { return results.size() == 3; }, 20));
    EXPECT_FALSE(results[2]);
    runUntilIdle();
    EXPECT_EQ(results.size(), 3u);
}

TEST_F(WrenletMessageSync, QuickSendReportsAFailedConnectionAndLeavesTheMessageFailed) {
    login();
    ASSERT_TRUE(synchronized());
    server_->dropConnections();
    ASSERT_TRUE(runUntil([&] { return events_->disconnects == 1; }, 10));
    server_.reset();  // the reconnection is refused
    std::vector<NSErrorPtr> results;
    sdk_->messageManager()->quickSendMessage("unsent", peer(), [&](NSErrorPtr error) { results.push_back(error); });
    ASSERT_TRUE(wrenletAdvanceUntil([&] { return !results.empty(); }));
    ASSERT_EQ(results.size(), 1u);
    ASSERT_TRUE(results[0]);
    EXPECT_EQ(results[0]->domain(), "WrenletLoginErrorDomain");
    EXPECT_EQ(results[0]->code(), 2);
    EXPECT_EQ(results[0]->localizedDescription(), "连接服务器失败");
    ASSERT_TRUE(runUntil([&] { return hasStatus("unsent", XMPPMessageStatusFailed); }, 10));
}

TEST_F(WrenletMessageSync, RetryingAFailedTextSendsItAgainUnderTheSameID) {
    ack_ = Ack::none;
    login();
    ASSERT_TRUE(synchronized());
    ASSERT_TRUE(sdk_->messageManager()->sendMessage("again", peer()));
    ASSERT_TRUE(runUntil([&] { return serverReceived("again") == 1; }, 10));
    ASSERT_TRUE(wrenletAdvanceUntil([&] { return hasStatus("again", XMPPMessageStatusFailed); }));
    const auto failed = *row("again");

    {
        std::lock_guard<std::mutex> lock(mutex_);
        ack_ = Ack::all;
    }
    sdk_->messageManager()->retryMessage(*failed.elementID);
    ASSERT_TRUE(
        runUntil([&] { return serverReceived("again") == 2 && hasStatus("again", XMPPMessageStatusDone); }, 10));
    const auto resent = *row("again");
    EXPECT_EQ(resent.elementID, failed.elementID);
    EXPECT_GT(resent.seq, failed.seq);  // stored anew, at the end of the conversation
    EXPECT_EQ(rows().size(), 1u);

    // A message that did not fail is left alone.
    sdk_->messageManager()->retryMessage(*failed.elementID);
    runUntilIdle();
    EXPECT_EQ(serverReceived("again"), 2);
}

// A text written before its account has logged in (or while it is not
// connected) is kept for the own account: it shows, as not sent, in that
// account's live list, nothing leaves, and once connected a retry sends it
// under its id.
TEST_F(WrenletMessageSync, AMessageKeptBeforeTheLoginShowsUnsentAndLeavesWhenRetriedOnceConnected) {
    const auto own = WrenletAccount::accountWithString(kSyncUser);
    const auto manager = sdk_->messageManager();
    const std::string id = manager->keepMessage("before", peer(), own);
    ASSERT_FALSE(id.empty());
    ASSERT_TRUE(runUntil([&] { return hasStatus("before", XMPPMessageStatusFailed); }, 10));
    EXPECT_EQ(row("before")->elementID, id);
    EXPECT_EQ(manager->createMessageViewer(peer(), 20, own)->count(), 1u);
    EXPECT_EQ(manager->createMessageViewer(peer(), 20)->count(), 0u) << "nobody is logged in";
    EXPECT_TRUE(manager->keepMessage("x", peer(), nullptr).empty());
    EXPECT_TRUE(manager->keepMessage("x", nullptr, own).empty());

    login();
    EXPECT_EQ(serverReceived("before"), 0);
    manager->retryMessage(id);
    ASSERT_TRUE(
        runUntil([&] { return serverReceived("before") == 1 && hasStatus("before", XMPPMessageStatusDone); }, 10));
    EXPECT_EQ(row("before")->elementID, id);
    EXPECT_EQ(rows().size(), 1u);
}

TEST_F(WrenletMessageSync, RoomPresencesKeepMembershipAndANicknameChangeIsStoredOnce) {
    login();
    ASSERT_TRUE(synchronized());
    const std::string room = "room@conference.chat.test";
    const auto presence = [&](const std::string& nick, const std::string& type, std::vector<int> codes,
                              const std::string& newNick = {}) {
        auto element = XMPPElement::elementWithName("presence");
        element->addAttribute("from", room + "/" + nick);
        if (!type.empty()) element->addAttribute("type", type);
        auto x = XMPPElement::elementWithName("x", "http://jabber.org/protocol/muc#user");
        auto item = XMPPElement::elementWithName("item");
        item->addAttribute("role", "participant");
        if (!newNick.empty()) item->addAttribute("nick", newNick);
        x->addChild(item);
        for (int code : codes) {
            auto status = XMPPElement::elementWithName("status");
            status->addAttribute("code", std::to_string(code));
            x->addChild(status);
        }
        element->addChild(x);
        return element;
    };
    server_->sendTo(kSyncUser, presence("me", "", {110}));
    server_->sendTo(kSyncUser, presence("bob", "", {}));
    server_->sendTo(kSyncUser, presence("bob", "unavailable", {303}, "rob"));
    server_->sendTo(kSyncUser, presence("rob", "", {}));  // the return under the new name: not stored
    // The room's own presence (from the bare room address, with its
    // capabilities), available and unavailable: no occupant, not stored.
    for (const std::string type : {"", "unavailable"}) {
        auto own = XMPPElement::elementWithName("presence");
        own->addAttribute("from", room);
        if (!type.empty()) own->addAttribute("type", type);
        auto caps = XMPPElement::elementWithName("c", "http://jabber.org/protocol/caps");
        caps->addAttribute("hash", "sha-1");
        caps->addAttribute("node", "http://www.process-one.net/en/ejabberd/");
        caps->addAttribute("ver", "abc=");
        own->addChild(caps);
        server_->sendTo(kSyncUser, own);
    }
    server_->sendTo(kSyncUser, presence("carol", "", {}));  // marks the end of the sequence
    const auto stored = [&] {
        sdk_->messageStorage()->flush();
        runUntilIdle();
        return sdk_->readContext()->messages(kSyncUser, room, true);
    };
    ASSERT_TRUE(runUntil(
        [&] {
            const auto rows = stored();
            return !rows.empty() && rows.back().stanzaXML.find("/carol") != std::string::npos;
        },
        10));
    const auto rows = stored();
    ASSERT_EQ(rows.size(), 4u);
    for (const auto& r : rows) {
        EXPECT_EQ(r.type, XMPPMessageTypeGroupAction);
        EXPECT_EQ(r.stanzaXML.find("from=\"" + room + "\""), std::string::npos) << r.stanzaXML;
    }
    const auto conversation = sdk_->readContext()->conversation(kSyncUser, room);
    ASSERT_TRUE(conversation);
    EXPECT_EQ(conversation->mucNickname, "me");
    EXPECT_TRUE(conversation->mucJoined);
    EXPECT_EQ(conversation->type, XMPPConversationTypeGroupChat);
}

TEST_F(WrenletMessageSync, QuickSendInTheBackgroundConnectsSendsAndDisconnectsAgain) {
    login();
    ASSERT_TRUE(synchronized());
    UIApplication::sharedApplication()->simulateEnterBackground();
    ASSERT_TRUE(runUntil([&] { return events_->disconnects == 1; }, 10));

    std::vector<NSErrorPtr> results;
    sdk_->messageManager()->quickSendMessage("from the lock screen", peer(),
                                             [&](NSErrorPtr error) { results.push_back(error); });
    ASSERT_TRUE(runUntil([&] { return results.size() == 1; }, 20));
    EXPECT_FALSE(results[0]);
    EXPECT_EQ(events_->connects, 2);
    EXPECT_EQ(events_->disconnects, 2);  // completed only after the disconnection
    EXPECT_TRUE(stream_->isDisconnected());
    ASSERT_TRUE(runUntil([&] { return serverReceived("from the lock screen") == 1; }, 10));
    // The connection closed only after the server's acknowledgement: sent,
    // not left pending for the next login to mark failed.
    EXPECT_TRUE(hasStatus("from the lock screen", XMPPMessageStatusDone));
}

// Without an acknowledgement the background connection closes once the send
// time-out has passed, and the message is failed, as it would be in the
// foreground.
TEST_F(WrenletMessageSync, QuickSendInTheBackgroundWithoutAnAcknowledgementFailsAfterTheTimeOut) {
    ack_ = Ack::none;
    login();
    ASSERT_TRUE(synchronized());
    UIApplication::sharedApplication()->simulateEnterBackground();
    ASSERT_TRUE(runUntil([&] { return events_->disconnects == 1; }, 10));

    std::vector<NSErrorPtr> results;
    sdk_->messageManager()->quickSendMessage("never acknowledged", peer(),
                                             [&](NSErrorPtr error) { results.push_back(error); });
    ASSERT_TRUE(runUntil([&] { return serverReceived("never acknowledged") == 1; }, 20));
    runUntilIdle();
    EXPECT_TRUE(results.empty()) << "completed while the acknowledgement may still come";
    ASSERT_TRUE(wrenletAdvanceUntil([&] { return results.size() == 1; }));
    EXPECT_FALSE(results[0]);  // written
    EXPECT_TRUE(runUntil([&] { return stream_->isDisconnected(); }, 10));
    EXPECT_TRUE(runUntil([&] { return hasStatus("never acknowledged", XMPPMessageStatusFailed); }, 10));
}

// The reply comes while the background disconnection is still on its way:
// the login still counts as connected, but the stream closes before the
// message can leave. It is sent on the next connection and ends sent.
TEST_F(WrenletMessageSync, QuickSendDuringTheBackgroundDisconnectionGoesOutOnTheNextConnection) {
    login();
    ASSERT_TRUE(synchronized());
    UIApplication::sharedApplication()->simulateEnterBackground();
    ASSERT_TRUE(sdk_->isConnected());  // the disconnection is not reported yet

    std::vector<NSErrorPtr> results;
    sdk_->messageManager()->quickSendMessage("before the close", peer(),
                                             [&](NSErrorPtr error) { results.push_back(error); });
    ASSERT_TRUE(runUntil([&] { return results.size() == 1; }, 20));
    EXPECT_FALSE(results[0]);
    ASSERT_TRUE(runUntil([&] { return serverReceived("before the close") == 1; }, 10));
    ASSERT_TRUE(runUntil([&] { return hasStatus("before the close", XMPPMessageStatusDone); }, 10));
    EXPECT_EQ(rows().size(), 1u);
    EXPECT_TRUE(runUntil([&] { return stream_->isDisconnected(); }, 10));
    EXPECT_FALSE(sdk_->messageManager()->quickSendMessageHelper());
    // Nothing marks it failed later: no timer of the closed connection is left.
    ASSERT_FALSE(wrenletAdvanceUntil([&] { return !hasStatus("before the close", XMPPMessageStatusDone); }, 5, 3));
}

// Messages held while the query is open never left when the stream closes
// before the answer: each is reported as not sent. A plain send shows failed
// at once (not pending until the next login); a quick send goes out on the
// next connection and reports success.
TEST_F(WrenletMessageSync, MessagesHeldByAnOpenQueryAreReportedUnsentWhenTheStreamCloses) {
    for (const bool quick : {false, true}) {
        SCOPED_TRACE(quick ? "quick send" : "plain send");
        const std::string text = quick ? "held quick" : "held plain";
        {
            std::lock_guard<std::mutex> lock(mutex_);
            answerAtOnce_ = false;
            queries_.clear();
        }
        if (!quick) login();
        if (quick) ASSERT_TRUE(sdk_->reconnect());
        ASSERT_TRUE(runUntil([&] { return queries().size() == 1; }, 10));
        std::vector<NSErrorPtr> results;
        if (quick) {
            sdk_->messageManager()->quickSendMessage(text, peer(), [&](NSErrorPtr e) { results.push_back(e); });
        } else {
            ASSERT_TRUE(sdk_->messageManager()->sendMessage(text, peer()));
        }
        ASSERT_TRUE(runUntil([&] { return hasStatus(text, XMPPMessageStatusPending); }, 10));
        EXPECT_EQ(serverReceived(text), 0);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            answerAtOnce_ = true;  // the next connection's query is answered
        }
        stream_->disconnect();
        if (!quick) {
            ASSERT_TRUE(runUntil([&] { return stream_->isDisconnected(); }, 10));
            EXPECT_TRUE(runUntil([&] { return hasStatus(text, XMPPMessageStatusFailed); }, 10));
            EXPECT_EQ(serverReceived(text), 0);
            continue;
        }
        ASSERT_TRUE(runUntil([&] { return results.size() == 1; }, 20));
        EXPECT_FALSE(results[0]);
        EXPECT_TRUE(runUntil([&] { return serverReceived(text) == 1; }, 10));
        EXPECT_TRUE(runUntil([&] { return hasStatus(text, XMPPMessageStatusDone); }, 10));
    }
}

TEST_F(WrenletMessageSync, OutgoingMessagesCarryNoVersionAndIncomingImagesNameNoLocalFile) {
    ack_ = Ack::none;
    login();
    ASSERT_TRUE(synchronized());
    auto out = FakeChatServer::chatMessage(kSyncPeer, "forged version");
    out->removeAttribute("id");
    out->addAttribute("ack", "0");
    out->addChild(FakeChatServer::versionElement(99));
    stream_->sendElement(out);
    ASSERT_TRUE(runUntil([&] { return serverReceived("forged version") == 1; }, 10));
    for (const auto& s : server_->receivedStanzas()) {
        const auto body = s->elementForName("body");
        if (!body || body->stringValue() != "forged version") continue;
        EXPECT_FALSE(s->elementForName("version", "urn:qwds:msgver"));
        EXPECT_EQ(s->attributeStringValue("ack"), "1");
        EXPECT_FALSE(s->elementID().empty());
    }
    EXPECT_NE(sdk_->messageStorage()->lastMessageVersion(*stream_->myJID()), 99);

    auto image = fromPeer("[image]");
    auto element = XMPPElement::elementWithName("image", "urn:qwds:wrenlet", "https://files.example/a.png");
    element->addAttribute("width", "10");
    element->addAttribute("height", "10");
    element->addAttribute("local", "XMPPImage_secret");
    image->addChild(element);
    server_->sendTo(kSyncUser, image);
    ASSERT_TRUE(runUntil([&] { return row("[image]").has_value(); }, 10));
    EXPECT_EQ(row("[image]")->stanzaXML.find("local="), std::string::npos);
    // No thumbnail sizer is set here, so its thumbnail cannot be fetched: failed.
    ASSERT_TRUE(runUntil([&] { return row("[image]")->status == XMPPMessageStatusFailed; }, 10));
}
