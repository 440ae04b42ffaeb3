/*
 * Runs several clients in one process against a real XMPP server and checks logins, chat, carbons,
 * rooms and the end of reconnection after a conflict. The set-up starts the server and registers
 * two accounts; each client then gets its own stream, stanza recorder and login events before it
 * logs in. A test acts through one client and waits with runUntil for the effect at another, since
 * results arrive asynchronously. The tear-down disconnects the streams first and lets go of the
 * server last.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <deque>

#include "FakeChatServer.h"
#include "PlatformTest.h"
#include "Wrenlet/Account/WrenletAccount.h"
#include "Wrenlet/SDK/WrenletLoginManager.h"
#include "Wrenlet/SDK/WrenletSDK.h"
#include "Wrenlet/Storage/XMPPMessageVersioningReadContext.h"
#include "Wrenlet/Storage/XMPPMessageVersioningStorage.h"
#include "Wrenlet/XMPP/XMPPMUC.h"
#include "Wrenlet/XMPP/XMPPMUCStanza.h"
#include "Wrenlet/XMPP/XMPPMessageCarbons.h"
#include "Wrenlet/XMPP/XMPPReconnect.h"
#include "WrenletSDKTestSupport.h"
#include "XMPPLogCapture.h"
#include "XMPPPing.h"
#include "XMPPTestServer.h"

namespace {

// Turns room callbacks into values a test can poll. The flags are atomic and the nickname sits
// behind a mutex, so a runUntil predicate can read them whichever thread delivers the callback.
// Flags are set and never cleared, so one object serves one stay in a room.
class WrenletRoomEvents : public XMPPRoomDelegate {
public:
    void xmppRoomDidJoin(XMPPRoom&) override { joined = true; }
    void xmppRoomDidLeave(XMPPRoom&) override { left = true; }
    void xmppRoomDidChangeNickname(XMPPRoom&, const std::string& nickname) override {
        std::lock_guard<std::mutex> lock(mutex);
        nick = nickname;
    }
    void xmppRoomWasKicked(XMPPRoom&, XMPPElement::Ptr) override { kicked = true; }
    std::string nickname() {
        std::lock_guard<std::mutex> lock(mutex);
        return nick;
    }
    std::atomic<bool> joined{false};
    std::atomic<bool> left{false};
    std::atomic<bool> kicked{false};
    std::mutex mutex;
    std::string nick;
};

// One chat library per client: the shared SDK for the first, further SDK
// objects for the others (each with its own stream), against prosody (the
// room test, WrenletSDKRoomServers, against ejabberd too).
class WrenletSDKProsody : public PlatformTest {
protected:
    // Copies share the same SDK, events and recorder through the shared pointers, which lets
    // client() fill a local object and store a copy of it.
    struct Client {
        std::shared_ptr<WrenletSDK> sdk;
        std::shared_ptr<WrenletLoginEvents> events = std::make_shared<WrenletLoginEvents>();
        std::shared_ptr<WrenletStanzaRecorder> stanzas = std::make_shared<WrenletStanzaRecorder>();
        std::shared_ptr<WrenletLoginManager> manager() const { return sdk->loginManager(); }
        std::shared_ptr<XMPPStream> stream() const { return sdk->xmppStream(); }
    };

    // The set-up asks for the server through this virtual method, so a derived fixture can switch
    // servers without a set-up of its own.
    virtual XMPPTestServer::Kind serverKind() const { return XMPPTestServer::Kind::Prosody; }

    void SetUp() override {
        PlatformTest::SetUp();
        // After this return there is no server and no client. The tear-down copes with that: its
        // loop has nothing to visit, and resetting an empty pointer does nothing.
        if (!XMPPTestServer::require(serverKind())) return;
        server_ = XMPPTestServer::make(serverKind(), sandboxRoot() / XMPPTestServer::name(serverKind()));
        ASSERT_TRUE(server_->start()) << server_->log();
        // The tests log in with these pairs; another token, such as "stale-token" further down, is
        // refused.
        ASSERT_TRUE(server_->registerAccount("alice", "alice-token"));
        ASSERT_TRUE(server_->registerAccount("bob", "bob-token"));
    }
    void TearDown() override {
        // The order matters: the streams are told to disconnect, the work this queues runs while
        // the clients still exist, and only then are the clients and the server released.
        for (auto& c : clients_) c.stream()->disconnect();
        runUntilIdle();
        clients_.clear();
        server_.reset();
        PlatformTest::TearDown();
    }

    Client& client() {
        Client c;
        c.sdk = clients_.empty() ? WrenletSDK::sharedSDK() : std::make_shared<WrenletSDK>();
        // The JIDs say chat.test, but the server runs on this machine, so host and port are set by
        // hand. Its certificate file is added as an extra CA so that the TLS check can accept it.
        c.stream()->setHostName("127.0.0.1");
        c.stream()->setHostPort(server_->port());
        c.stream()->setTLSExtraCAFile(server_->certificateFile());
        // Recorder and events are attached before the client is handed out, so they are in place
        // for the whole login.
        c.stream()->addDelegate(c.stanzas, dispatch_get_main_queue());
        c.manager()->addDelegate(c.events);
        clients_.push_back(c);
        return clients_.back();
    }

    // A login with completion; true when it succeeded.
    ::testing::AssertionResult logIn(Client& c, const std::string& jid, const std::string& token) {
        WrenletCompletionRecord record;
        c.manager()->login(WrenletAccount::accountWithString(jid), token, record.completion());
        if (!runUntil([&] { return record.calls == 1; }, 20)) return ::testing::AssertionFailure() << "no outcome";
        if (record.error) return ::testing::AssertionFailure() << record.error->localizedDescription();
        // The completion and the delegates are told separately, so success waits for both. The
        // count is compared with 1, which makes this helper fit for a client's first login only.
        if (!runUntil([&] { return c.events->connects == 1; }, 10)) {
            return ::testing::AssertionFailure() << "delegates not told";
        }
        return ::testing::AssertionSuccess();
    }

    // A presence without a type means "available". The chat and carbons tests send it after the
    // login and before their messages, so that the server treats the resource as ready to receive.
    static void sendAvailable(Client& c) { c.stream()->sendElement(XMPPElement::elementWithName("presence")); }

    std::unique_ptr<XMPPTestServer> server_;
    // A deque, because push_back leaves references to its existing elements valid: a test keeps
    // "alice" while client() adds "bob". A vector could move its elements and leave the first
    // reference dangling.
    std::deque<Client> clients_;
};

class WrenletSDKRoomServers : public WrenletSDKProsody, public ::testing::WithParamInterface<XMPPTestServer::Kind> {
protected:
    // The parameter can already be read during the set-up, so the inherited SetUp starts the right
    // server for each instance.
    XMPPTestServer::Kind serverKind() const override { return GetParam(); }
};

}  // namespace

TEST_F(WrenletSDKProsody, TwoAccountsLogInAndChatBothWays) {
    XMPPLogCapture log;
    auto& alice = client();
    auto& bob = client();
    ASSERT_TRUE(logIn(alice, "alice@chat.test/phone", "alice-token"));
    // Bob takes the app's path: the automatic login.
    ASSERT_FALSE(bob.manager()->autoLogin(WrenletAccount::accountWithUser("bob", "chat.test"), "bob-token"));
    ASSERT_TRUE(runUntil([&] { return bob.events->connects == 1; }, 20));
    EXPECT_TRUE(alice.manager()->isConnected());
    EXPECT_TRUE(bob.manager()->isConnected());
    EXPECT_TRUE(alice.stream()->isSecure());
    const std::string bobJID = bob.stream()->myJID()->full();  // the server chose the resource
    sendAvailable(alice);
    sendAvailable(bob);
    alice.stream()->sendElement(FakeChatServer::chatMessage(bobJID, "hello bob"));
    bob.stream()->sendElement(FakeChatServer::chatMessage("alice@chat.test/phone", "hello alice"));
    ASSERT_TRUE(runUntil([&] { return bob.stanzas->messagesWithBody("hello bob") == 1; }, 20));
    ASSERT_TRUE(runUntil([&] { return alice.stanzas->messagesWithBody("hello alice") == 1; }, 20));

    // The log is read after both messages have arrived, so it covers the logins as well as the
    // chat. "-token" is part of both tokens and "hello" of both bodies, so two searches cover both
    // clients.
    const auto lines = log.lines();
    EXPECT_FALSE(lines.empty());      // the traffic is logged ...
    for (const auto& line : lines) {  // ... without tokens, SASL payloads or bodies
        EXPECT_EQ(line.find("-token"), std::string::npos) << line;
        EXPECT_EQ(line.find("hello"), std::string::npos) << line;
    }
}

TEST_F(WrenletSDKProsody, WrongTokenFailsTheLogin) {
    auto& alice = client();
    WrenletCompletionRecord record;
    alice.manager()->login(WrenletAccount::accountWithUser("alice", "chat.test"), "stale-token", record.completion());
    ASSERT_TRUE(runUntil([&] { return record.calls == 1; }, 20));
    ASSERT_TRUE(record.error);
    EXPECT_EQ(record.error->code(), 0);
    EXPECT_EQ(record.error->localizedDescription(), "Token不正确");
    // The completion can run while the stream is still closing, so the disconnection gets a wait
    // of its own.
    ASSERT_TRUE(runUntil([&] { return alice.stream()->isDisconnected(); }, 10));
    EXPECT_FALSE(alice.manager()->userAccount());
    EXPECT_FALSE(alice.manager()->isConnected());
    advance(60);  // a login with completion is not retried
    runUntilIdle();
    EXPECT_TRUE(alice.stream()->isDisconnected());
    EXPECT_EQ(alice.events->connects, 0);
}

TEST_F(WrenletSDKProsody, CarbonsReachTheOtherResource) {
    auto& phone = client();
    auto& desk = client();
    auto& bob = client();
    // The copies the desk's stream hears, unwrapped.
    auto hasCopy = [&](const std::string& text, bool sent) {
        for (const auto& m : desk.stanzas->stanzas("message")) {
            bool outgoing = false;
            // A message that is not a carbon copy gives null here, hence the test on the next
            // line. The flag tells the direction: false for a copy of a message alice received,
            // true for one she sent from her other resource.
            const auto copy = XMPPMessageCarbons::forwardedMessage(*m, &outgoing);
            const auto body = copy ? copy->elementForName("body") : nullptr;
            if (body && body->stringValue() == text && outgoing == sent) return true;
        }
        return false;
    };
    ASSERT_TRUE(logIn(phone, "alice@chat.test/phone", "alice-token"));
    ASSERT_TRUE(logIn(desk, "alice@chat.test/desk", "alice-token"));
    ASSERT_TRUE(logIn(bob, "bob@chat.test/pad", "bob-token"));
    // The SDK's module enabled them.
    ASSERT_TRUE(runUntil([&] { return desk.sdk->xmppMessageCarbons()->isMessageCarbonsEnabled(); }, 20));
    for (auto* c : {&phone, &desk, &bob}) sendAvailable(*c);
    bob.stream()->sendElement(FakeChatServer::chatMessage("alice@chat.test/phone", "to the phone"));
    phone.stream()->sendElement(FakeChatServer::chatMessage("bob@chat.test/pad", "from the phone"));
    ASSERT_TRUE(runUntil([&] { return hasCopy("to the phone", false); }, 20));
    ASSERT_TRUE(runUntil([&] { return hasCopy("from the phone", true); }, 20));
    // The copy at the desk comes in addition: the message itself must still reach the phone it was
    // addressed to.
    ASSERT_TRUE(runUntil([&] { return phone.stanzas->messagesWithBody("to the phone") == 1; }, 20));
}

TEST_P(WrenletSDKRoomServers, RoomJoinNicknameChangeAndKickAsTheLibraryReadsThem) {
    auto& alice = client();
    auto& bob = client();
    ASSERT_TRUE(logIn(alice, "alice@chat.test/phone", "alice-token"));
    ASSERT_TRUE(logIn(bob, "bob@chat.test/pad", "bob-token"));
    const auto room = WrenletAccount::accountWithGroup("lobby", "chat.test");
    // The library works out the service name on its own, so it is compared with the domain the
    // server really uses before a room address is relied on.
    EXPECT_EQ(alice.sdk->xmppMUC()->mucServiceName(), server_->mucDomain());
    EXPECT_TRUE(alice.sdk->xmppMUC()->isGroupJID(*room->xmppJID()));
    EXPECT_FALSE(alice.sdk->xmppMUC()->isGroupJID(*WrenletAccount::accountWithUser("bob", "chat.test")->xmppJID()));

    auto aliceRoom = std::make_shared<XMPPRoom>(*room->xmppJID());
    auto bobRoom = std::make_shared<XMPPRoom>(*room->xmppJID());
    auto aliceEvents = std::make_shared<WrenletRoomEvents>();
    auto bobEvents = std::make_shared<WrenletRoomEvents>();
    aliceRoom->addDelegate(aliceEvents, dispatch_get_main_queue());
    bobRoom->addDelegate(bobEvents, dispatch_get_main_queue());
    ASSERT_TRUE(aliceRoom->activate(alice.stream()));
    ASSERT_TRUE(bobRoom->activate(bob.stream()));
    // Alice goes in first because whoever enters a new room becomes its owner, and she needs that
    // right for the kick. Being inside already, she also sees bob arrive.
    aliceRoom->joinRoomUsingNickname("alice");
    ASSERT_TRUE(runUntil([&] { return aliceEvents->joined.load(); }, 20)) << server_->log();
    bobRoom->joinRoomUsingNickname("bob");
    ASSERT_TRUE(runUntil([&] { return bobEvents->joined.load(); }, 20));
    bobRoom->changeNickname("bobby");
    // The kick goes by nickname, so it has to wait until "bobby" is in force.
    ASSERT_TRUE(runUntil([&] { return bobEvents->nickname() == "bobby"; }, 20));
    aliceRoom->kickOccupant("bobby", "enough");
    ASSERT_TRUE(runUntil([&] { return bobEvents->kicked.load(); }, 20));

    // What the room presences at alice's side say, as the library reads them.
    auto find = [&](unsigned action) -> XMPPElement::Ptr {
        for (const auto& p : alice.stanzas->stanzas("presence")) {
            // The nickname test is a prefix match: "bob" covers both "bob" and "bobby", so
            // presences from before and after the change are found, while alice's own are passed
            // over.
            const XMPPPresence presence(p);
            if (presence.mucAction() == action && presence.nickname().rfind("bob", 0) == 0) return p;
        }
        return nullptr;
    };
    // The kick is the last of the three actions, so once its presence (5) is here, those for the
    // entry (1) and the change of nickname (3) have come as well and find() returns an element for
    // each.
    ASSERT_TRUE(runUntil([&] { return find(5) != nullptr; }, 20));
    const XMPPPresence joined(find(1));
    EXPECT_FALSE(joined.isMyPresence());
    const XMPPPresence renamed(find(3));
    // A change of nickname is announced under the old name, with the new one alongside; the later
    // kick then names "bobby".
    EXPECT_EQ(renamed.nickname(), "bob");
    EXPECT_EQ(renamed.newNickname(), "bobby");
    const XMPPPresence kicked(find(5));
    EXPECT_EQ(kicked.nickname(), "bobby");
    EXPECT_EQ(kicked.kickActor(), "alice");
    bool ownPresenceSeen = false;
    for (const auto& p : alice.stanzas->stanzas("presence")) ownPresenceSeen |= XMPPPresence(p).isMyPresence();
    EXPECT_TRUE(ownPresenceSeen);

    // The room's own presences (from the bare room address; ejabberd sends
    // them on entry and leave) are no occupant's: the library stores no
    // "joined" or "left" row for them, only the occupants' actions.
    aliceRoom->leaveRoom();
    sendAvailable(alice);
    ASSERT_TRUE(runUntil([&] { return aliceEvents->left.load(); }, 20));
    // Once a ping sent after the leave is answered, what the room sent before is here.
    ASSERT_TRUE(runUntilServerAnswersPing(*alice.stream()));
    const std::string roomAddress = room->xmppJID()->bare();
    int ownPresences = 0;
    for (const auto& p : alice.stanzas->stanzas("presence")) {
        // An occupant's presence comes from the room address followed by a nickname, so equality
        // with the bare address picks out the room's own.
        if (p->attributeStringValue("from") == roomAddress) {
            ++ownPresences;
            EXPECT_TRUE(XMPPPresence(p).isFromRoomItself());
        }
    }
    std::printf("%s: the room's own presences at alice: %d\n", XMPPTestServer::name(GetParam()), ownPresences);
    // Without this check the loop above could pass without having met a single such presence. For
    // prosody the number is only printed.
    if (GetParam() == XMPPTestServer::Kind::Ejabberd) {
        EXPECT_GT(ownPresences, 0);
    }
    // Rows still waiting to be written would be missing from the query, so the storage is flushed
    // first.
    alice.sdk->messageStorage()->flush();
    runUntilIdle();
    const auto rows = alice.sdk->readContext()->messages("alice@chat.test", roomAddress, true);
    // An empty result would let the loop below pass without checking anything.
    EXPECT_FALSE(rows.empty());
    for (const auto& row : rows) {
        const auto stanza = row.stanza();
        ASSERT_TRUE(stanza);
        EXPECT_FALSE(XMPPPresence(stanza).isFromRoomItself()) << row.stanzaXML;
    }
    // The rooms are locals and go away before the tear-down runs, so they are detached while the
    // streams are still in use.
    aliceRoom->deactivate();
    bobRoom->deactivate();
}

INSTANTIATE_TEST_SUITE_P(Servers, WrenletSDKRoomServers,
                         ::testing::Values(XMPPTestServer::Kind::Prosody, XMPPTestServer::Kind::Ejabberd),
                         [](const auto& info) { return std::string(XMPPTestServer::name(info.param)); });

TEST_F(WrenletSDKProsody, ConflictStopsReconnection) {
    auto& first = client();
    auto& second = client();
    const auto account = WrenletAccount::accountWithString("alice@chat.test/phone");
    ASSERT_FALSE(first.manager()->autoLogin(account, "alice-token"));
    ASSERT_TRUE(runUntil([&] { return first.events->connects == 1; }, 20));
    // Checked while connected, so that the later disarmed state is known to be a change caused by
    // the conflict.
    ASSERT_TRUE(first.sdk->xmppReconnect()->isArmed());
    // The same resource logs in on another device: the server ends the first stream with "conflict".
    ASSERT_FALSE(second.manager()->autoLogin(account, "alice-token"));
    ASSERT_TRUE(runUntil([&] { return second.events->connects == 1; }, 20));
    ASSERT_TRUE(runUntil([&] { return first.events->disconnects == 1; }, 20));
    // The delegates may hear of the disconnection before the reconnect module has disarmed itself,
    // hence a second, shorter wait.
    ASSERT_TRUE(runUntil([&] { return !first.sdk->xmppReconnect()->isArmed(); }, 5));
    // Leaves time for a reconnection to show itself. If the first client came back, its connects
    // would rise to 2, and it would claim the resource from the second client in turn.
    advance(60);
    runUntilIdle();
    EXPECT_TRUE(first.stream()->isDisconnected());
    EXPECT_EQ(first.events->connects, 1);
    EXPECT_TRUE(first.manager()->userAccount());  // still logged in as far as the app knows
    EXPECT_TRUE(second.manager()->isConnected());
}
