/*
 * Runs the XMPP client against a real chat server started for each test, with alice and bob on
 * chat.test and carol on other.test. The fixture starts the server and registers the accounts; a
 * test then creates clients, logs them in, acts, and waits with a time limit for what the
 * recorders report. Recorders get their calls on the main queue, so a test checks results only
 * after runUntil has let them arrive. Teardown disconnects the clients and waits until their
 * streams are freed. The room test is run once per kind of server.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <atomic>
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "FakeChatServer.h"
#include "PlatformTest.h"
#include "Wrenlet/XMPP/XMPPLogging.h"
#include "Wrenlet/XMPP/XMPPMUC.h"
#include "Wrenlet/XMPP/XMPPMessageCarbons.h"
#include "Wrenlet/XMPP/XMPPReconnect.h"
#include "Wrenlet/XMPP/XMPPSocket.h"
#include "Wrenlet/XMPP/XMPPStream.h"
#include "XMPPLogCapture.h"
#include "XMPPPing.h"
#include "XMPPTestServer.h"
#include "XMPPTestSupport.h"

namespace {

// Both members are shared pointers, so copies of this struct refer to the same stream and
// recorder.
struct ProsodyClient {
    std::shared_ptr<XMPPStream> stream;
    std::shared_ptr<XMPPStreamRecorder> recorder;
};

// Keeps room events as strings in order of arrival. Access to the list goes through the mutex, so
// a test may poll it while events are being added.
class RoomRecorder : public XMPPRoomDelegate {
public:
    void xmppRoomDidJoin(XMPPRoom&) override { add("join"); }
    void xmppRoomDidLeave(XMPPRoom&) override { add("leave"); }
    void xmppRoomDidChangeNickname(XMPPRoom&, const std::string& nickname) override { add("nick:" + nickname); }
    void xmppRoomOccupantDidJoin(XMPPRoom&, const std::string& nickname, XMPPElement::Ptr) override {
        add("occupant-join:" + nickname);
    }
    void xmppRoomOccupantDidLeave(XMPPRoom&, const std::string& nickname, XMPPElement::Ptr) override {
        add("occupant-leave:" + nickname);
    }
    // A message without a body is recorded with empty text at the end; the nickname comes first,
    // as in "message:bobby:hi room".
    void xmppRoomDidReceiveMessage(XMPPRoom&, XMPPElement::Ptr message, const std::string& nickname) override {
        const auto body = message->elementForName("body");
        add("message:" + nickname + ":" + (body ? body->stringValue() : ""));
    }
    void xmppRoomWasKicked(XMPPRoom&, XMPPElement::Ptr) override { add("kicked"); }

    // Matches the whole string, not a part of it: "occupant-join:bob" is not found when only
    // "occupant-join:bobby" was recorded.
    bool has(const std::string& event) {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const auto& e : events_) {
            if (e == event) return true;
        }
        return false;
    }
    // Returns a copy, so the caller can loop over it without holding the lock.
    std::vector<std::string> events() {
        std::lock_guard<std::mutex> lock(mutex_);
        return events_;
    }

private:
    void add(const std::string& event) {
        std::lock_guard<std::mutex> lock(mutex_);
        events_.push_back(event);
    }
    std::mutex mutex_;
    std::vector<std::string> events_;
};

// Against prosody; the room tests (XMPPRoomServers) against ejabberd too.
class XMPPProsody : public PlatformTest {
protected:
    // Virtual so that the parameterised suite can choose the server while sharing the setup. It is
    // called from SetUp, not from a constructor, where the override would not yet be in effect.
    virtual XMPPTestServer::Kind serverKind() const { return XMPPTestServer::Kind::Prosody; }

    void SetUp() override {
        PlatformTest::SetUp();
        // On this early return server_ stays null and there are no clients. TearDown still runs
        // and copes with both: its loops do nothing and its wait is over at once.
        if (!XMPPTestServer::require(serverKind())) return;
        server_ = XMPPTestServer::make(serverKind(), sandboxRoot() / XMPPTestServer::name(serverKind()), "chat.test",
                                       std::vector<std::string>{"other.test"});
        // The accounts are registered on a running server, so the start comes first. A fatal
        // failure in SetUp keeps gtest from running the test body.
        ASSERT_TRUE(server_->start()) << server_->log();
        ASSERT_TRUE(server_->registerAccount("alice", "alice-secret"));
        ASSERT_TRUE(server_->registerAccount("bob", "bob-secret"));
        ASSERT_TRUE(server_->registerAccount("carol", "carol-secret", "other.test"));
    }
    void TearDown() override {
        // All streams are asked to close before any is waited for, so the closings overlap instead
        // of adding up.
        for (auto& client : clients_) client.stream->disconnect();
        // Each stream closes on its own queue; let that finish before the
        // process may exit and the XML library free its locks under it.
        for (auto& client : clients_) {
            // A client that never connected is not waited for. One that has already disconnected
            // has its event recorded, so its wait ends immediately.
            if (client.recorder->has("connect")) {
                runUntil([&] { return client.recorder->count("disconnect") > 0; }, 10);
            }
        }
        // A stream's last reference can sit in its socket's callbacks, which
        // run on the stream's queues after the server is gone: wait until every
        // stream and its parsers are freed, so that none is freed while the
        // process exits.
        std::vector<std::weak_ptr<XMPPStream>> streams;
        // Weak references must be taken before the clients are cleared; afterwards nothing would
        // be left to watch the streams through. Shared ones would keep the streams alive and the
        // wait below could not succeed.
        for (auto& client : clients_) streams.push_back(client.stream);
        clients_.clear();
        server_.reset();
        EXPECT_TRUE(runUntil(
            [&] {
                return std::all_of(streams.begin(), streams.end(), [](const auto& stream) { return stream.expired(); });
            },
            20))
            << "a stream outlived its test";
        PlatformTest::TearDown();
    }

    // Prepares a client without connecting it. The returned reference stays valid while more
    // clients are added, because clients_ is a deque and appending to one does not move its
    // elements; with a vector, creating bob could leave a test's alice dangling.
    ProsodyClient& client(const std::string& jid) {
        ProsodyClient c{XMPPStream::stream(), std::make_shared<XMPPStreamRecorder>()};
        c.stream->setMyJID(*XMPPJID::jidWithString(jid));
        // The connection goes to the local machine by address, while the account's domain comes
        // from the JID. So chat.test need not resolve, and the certificate is still checked
        // against the domain.
        c.stream->setHostName("127.0.0.1");
        c.stream->setHostPort(server_->port());
        c.stream->setTLSExtraCAFile(server_->certificateFile());
        c.stream->addDelegate(c.recorder, dispatch_get_main_queue());
        clients_.push_back(c);
        return clients_.back();
    }

    // Connects and authenticates; false with the reason recorded by gtest.
    ::testing::AssertionResult logIn(ProsodyClient& c, const std::string& password) {
        // Meant for a client's first login. The recorder keeps old events, so a second call on the
        // same client would take the earlier "connect" for a new one and go on too soon.
        NSErrorPtr error;
        if (!c.stream->connectWithTimeout(10, &error)) return ::testing::AssertionFailure() << "connect did not start";
        // Waiting for either outcome lets a refused connection fail at once with its reason,
        // instead of using up the whole time limit.
        if (!runUntil([&] { return c.recorder->has("connect") || c.recorder->has("disconnect"); }, 20)) {
            return ::testing::AssertionFailure() << "no connection\n" << server_->log();
        }
        if (!c.recorder->has("connect")) {
            return ::testing::AssertionFailure()
                   << "disconnected: " << c.recorder->disconnectError()->localizedDescription();
        }
        if (!c.stream->authenticateWithPassword(password, &error)) {
            return ::testing::AssertionFailure() << "authentication did not start";
        }
        // Only the two answers end this wait. If the connection drops during authentication, the
        // limit runs out and the result is "no authentication answer".
        if (!runUntil([&] { return c.recorder->has("authenticate") || c.recorder->has("not-authenticate"); }, 20)) {
            return ::testing::AssertionFailure() << "no authentication answer";
        }
        if (!c.recorder->has("authenticate")) return ::testing::AssertionFailure() << "not authenticated";
        return ::testing::AssertionSuccess();
    }

    // A presence without a type means available; it tells the server that this resource is online.
    static void sendAvailable(ProsodyClient& c) { c.stream->sendElement(XMPPElement::elementWithName("presence")); }

    std::unique_ptr<XMPPTestServer> server_;
    // A deque for the sake of the references handed out by client().
    std::deque<ProsodyClient> clients_;
};

// The same fixture under another suite name, so that the test with several sending threads can be
// selected or left out by a filter.
class XMPPProsodyThreads : public XMPPProsody {};

// The parameter only replaces the kind of server; setup, accounts and teardown are those of the
// base fixture.
class XMPPRoomServers : public XMPPProsody, public ::testing::WithParamInterface<XMPPTestServer::Kind> {
protected:
    XMPPTestServer::Kind serverKind() const override { return GetParam(); }
};

}  // namespace

TEST_F(XMPPProsody, TwoAccountsLogInWithSCRAMOverTLSAndChatBothWays) {
    // Must exist before the logins, since the SCRAM exchange that the loop below looks for takes
    // place there.
    XMPPLogCapture log(XMPPLogFlagSend | XMPPLogFlagRecvPost | XMPPLogFlagError | XMPPLogFlagWarning);
    auto& alice = client("alice@chat.test/phone");
    auto& bob = client("bob@chat.test/desk");
    ASSERT_TRUE(logIn(alice, "alice-secret"));
    ASSERT_TRUE(logIn(bob, "bob-secret"));
    EXPECT_TRUE(alice.stream->isSecure());
    EXPECT_EQ(alice.stream->myJID()->full(), "alice@chat.test/phone");
    sendAvailable(alice);
    sendAvailable(bob);
    // The characters <, & and > have to be escaped on the way out and restored on arrival; the
    // wait below compares the body with the original text.
    alice.stream->sendElement(FakeChatServer::chatMessage("bob@chat.test/desk", "hello bob <&>"));
    bob.stream->sendElement(FakeChatServer::chatMessage("alice@chat.test/phone", "hello alice"));
    ASSERT_TRUE(runUntil([&] { return bob.recorder->messagesWithBody("hello bob <&>") == 1; }, 20));
    ASSERT_TRUE(runUntil([&] { return alice.recorder->messagesWithBody("hello alice") == 1; }, 20));
    EXPECT_EQ(bob.recorder->messages().back()->attributeStringValue("from"), "alice@chat.test/phone");

    // The traffic log shows SCRAM was used and never a password, a SASL payload or a body.
    bool sawScram = false;
    bool sawEmptyToken = false;
    // The flags need one matching line in the whole log, while the absences must hold on each
    // line. "secret" is part of both passwords and "hello" of both bodies, so one search covers
    // both accounts.
    for (const auto& line : log.lines()) {
        sawScram |= line.find("mechanism=\"SCRAM-SHA-1\"") != std::string::npos;
        sawEmptyToken |= line.find("resume_token='[redacted]'") != std::string::npos;
        EXPECT_EQ(line.find("secret"), std::string::npos) << line;
        EXPECT_EQ(line.find("hello"), std::string::npos) << line;
        EXPECT_EQ(line.find("bj1hbGljZ"), std::string::npos) << line;  // "n=alice" in Base64
    }
    EXPECT_TRUE(sawScram);
    EXPECT_TRUE(sawEmptyToken);
}

TEST_F(XMPPProsody, WrongPasswordFailsLogin) {
    auto& alice = client("alice@chat.test/phone");
    // logIn is also false when the connection itself fails, so the next check makes sure that the
    // server really refused the password.
    EXPECT_FALSE(logIn(alice, "not-the-password"));
    EXPECT_TRUE(alice.recorder->has("not-authenticate"));
    EXPECT_FALSE(alice.stream->isAuthenticated());
}

TEST_F(XMPPProsody, CertificateMustNameTheAccountsDomain) {
    // other.test is served with chat.test's certificate: TLS must fail.
    auto& carol = client("carol@other.test/phone");
    NSErrorPtr error;
    // Connects directly rather than through logIn, because the test needs the disconnection error
    // itself.
    ASSERT_TRUE(carol.stream->connectWithTimeout(10, &error));
    ASSERT_TRUE(runUntil([&] { return carol.recorder->has("disconnect"); }, 20));
    // The stream must not have reported a connection at any point, and the error must carry the
    // socket's domain: the failure belongs to the transport, before any login.
    EXPECT_FALSE(carol.recorder->has("connect"));
    ASSERT_TRUE(carol.recorder->disconnectError());
    EXPECT_EQ(carol.recorder->disconnectError()->domain(), std::string(XMPPSocketErrorDomain));
}

TEST_F(XMPPProsody, CarbonsReachTheOtherResource) {
    auto& phone = client("alice@chat.test/phone");
    auto& desk = client("alice@chat.test/desk");
    auto& bob = client("bob@chat.test/desk");
    auto carbons = std::make_shared<XMPPMessageCarbons>();
    auto carbonsRecorder = std::make_shared<XMPPCarbonsRecorder>();
    carbons->addDelegate(carbonsRecorder, dispatch_get_main_queue());
    // Activated before the login, so the module is already attached when the stream authenticates.
    // Only desk has it; phone and bob are ordinary clients.
    ASSERT_TRUE(carbons->activate(desk.stream));
    ASSERT_TRUE(logIn(phone, "alice-secret"));
    ASSERT_TRUE(logIn(desk, "alice-secret"));
    ASSERT_TRUE(logIn(bob, "bob-secret"));
    // Copies are made only once the server has enabled them for this resource, so nothing may be
    // sent before this.
    ASSERT_TRUE(runUntil([&] { return carbonsRecorder->enabled.load(); }, 20));
    for (auto* c : {&phone, &desk, &bob}) sendAvailable(*c);
    // Covers both directions. Bob's message goes to the phone's full address, and desk must get a
    // "received" copy; the phone's own message to bob must reach desk as a "sent" copy.
    bob.stream->sendElement(FakeChatServer::chatMessage("alice@chat.test/phone", "to the phone"));
    phone.stream->sendElement(FakeChatServer::chatMessage("bob@chat.test/desk", "from the phone"));
    ASSERT_TRUE(runUntil([&] { return carbonsRecorder->hasCopy("received:to the phone"); }, 20));
    ASSERT_TRUE(runUntil([&] { return carbonsRecorder->hasCopy("sent:from the phone"); }, 20));
    // The copy to the desk and the message to the phone travel separately.
    ASSERT_TRUE(runUntil([&] { return phone.recorder->messagesWithBody("to the phone") > 0; }, 20));
    // Having waited for at least one, this makes sure that the phone got the message just once.
    EXPECT_EQ(phone.recorder->messagesWithBody("to the phone"), 1);
    carbons->deactivate();
}

TEST_P(XMPPRoomServers, RoomJoinNicknameChangeMessagesAndKick) {
    auto& alice = client("alice@chat.test/phone");
    auto& bob = client("bob@chat.test/desk");
    ASSERT_TRUE(logIn(alice, "alice-secret"));
    ASSERT_TRUE(logIn(bob, "bob-secret"));
    auto muc = std::make_shared<XMPPMUC>();
    ASSERT_TRUE(muc->activate(alice.stream));
    EXPECT_EQ(muc->mucServiceName(), "conference.chat.test");
    const auto roomJID = *XMPPJID::jidWithString("lobby@conference.chat.test");
    EXPECT_TRUE(muc->isGroupJID(roomJID));
    EXPECT_FALSE(muc->isGroupJID(*XMPPJID::jidWithString("bob@chat.test")));

    // Two separate room objects for the same address, one on each stream, so the test sees the
    // room from both sides.
    auto aliceRoom = std::make_shared<XMPPRoom>(roomJID);
    auto bobRoom = std::make_shared<XMPPRoom>(roomJID);
    auto aliceEvents = std::make_shared<RoomRecorder>();
    auto bobEvents = std::make_shared<RoomRecorder>();
    aliceRoom->addDelegate(aliceEvents, dispatch_get_main_queue());
    bobRoom->addDelegate(bobEvents, dispatch_get_main_queue());
    aliceRoom->activate(alice.stream);
    bobRoom->activate(bob.stream);

    // Alice enters first and so creates the room, which makes her its owner; the kick further down
    // depends on that right.
    aliceRoom->joinRoomUsingNickname("alice");
    ASSERT_TRUE(runUntil([&] { return aliceEvents->has("join"); }, 20)) << server_->log();
    bobRoom->joinRoomUsingNickname("bob");
    ASSERT_TRUE(runUntil([&] { return bobEvents->has("join"); }, 20));
    // Bob's own join and alice's news of it reach different streams, so neither implies that the
    // other has arrived.
    ASSERT_TRUE(runUntil([&] { return aliceEvents->has("occupant-join:bob"); }, 20));

    bobRoom->changeNickname("bobby");
    ASSERT_TRUE(runUntil([&] { return bobEvents->has("nick:bobby"); }, 20));
    EXPECT_EQ(bobRoom->myNickname(), "bobby");
    // Other occupants see a nickname change as someone joining under the new name, so this is the
    // event to wait for at alice's side.
    ASSERT_TRUE(runUntil([&] { return aliceEvents->has("occupant-join:bobby"); }, 20));

    bobRoom->sendMessageWithBody("hi room");
    ASSERT_TRUE(runUntil([&] { return aliceEvents->has("message:bobby:hi room"); }, 20));

    // -1 means no answer yet, 1 accepted and 0 refused. The callback holds a reference to this
    // local, so the test waits for the answer before going on.
    std::atomic<int> kicked{-1};
    aliceRoom->kickOccupant("bobby", "enough", [&](bool ok) { kicked = ok ? 1 : 0; });
    ASSERT_TRUE(runUntil([&] { return bobEvents->has("kicked"); }, 20));
    EXPECT_TRUE(runUntil([&] { return kicked.load() == 1; }, 20));
    EXPECT_FALSE(bobRoom->isJoined());

    aliceRoom->leaveRoom();
    ASSERT_TRUE(runUntil([&] { return aliceEvents->has("leave"); }, 20));
    // Sent after the leave: once it is answered, everything before it is here too.
    alice.stream->sendElement(XMPPElement::elementWithName("presence"));
    ASSERT_TRUE(runUntilServerAnswersPing(*alice.stream));
    // The room's own presences (from the bare room address) reached alice's
    // stream only where the server sends them (ejabberd does, on entry and
    // leave); they are never occupants.
    int ownAvailable = 0, ownUnavailable = 0;
    // Only presences whose sender is exactly the bare room address are counted; those of occupants
    // carry a nickname after a slash and are skipped.
    for (const auto& p : alice.recorder->presences()) {
        if (p->attributeStringValue("from") != roomJID.full()) continue;
        (p->type() == "unavailable" ? ownUnavailable : ownAvailable) += 1;
    }
    RecordProperty("room_own_presences_available", ownAvailable);
    RecordProperty("room_own_presences_unavailable", ownUnavailable);
    std::printf("%s: the room's own presences at alice: %d available, %d unavailable\n",
                XMPPTestServer::name(GetParam()), ownAvailable, ownUnavailable);
    // Only ejabberd is required to send such presences. For the other server the counts are merely
    // recorded and printed.
    if (GetParam() == XMPPTestServer::Kind::Ejabberd) {
        EXPECT_GT(ownAvailable, 0);
    }
    // An occupant event with nothing after the colon is what the room's own presence would produce
    // if it were taken for an occupant with an empty nickname.
    for (auto* recorder : {aliceEvents.get(), bobEvents.get()}) {
        for (const auto& event : recorder->events()) {
            EXPECT_NE(event, "occupant-join:");
            EXPECT_NE(event, "occupant-leave:");
        }
    }
}

// gtest appends the server's name to the test name, so each name must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Servers, XMPPRoomServers,
                         ::testing::Values(XMPPTestServer::Kind::Prosody, XMPPTestServer::Kind::Ejabberd),
                         [](const auto& info) { return std::string(XMPPTestServer::name(info.param)); });

TEST_F(XMPPProsody, ConflictStopsReconnection) {
    auto& first = client("alice@chat.test/phone");
    auto reconnect = std::make_shared<XMPPReconnect>();
    // Attached before the login, because it arms itself as the stream logs in; the wait for
    // isArmed makes sure that this has happened before the conflict is provoked.
    ASSERT_TRUE(reconnect->activate(first.stream));
    ASSERT_TRUE(logIn(first, "alice-secret"));
    ASSERT_TRUE(runUntil([&] { return reconnect->isArmed(); }, 5));
    // The same resource logs in elsewhere: the server ends the first stream with "conflict".
    auto& second = client("alice@chat.test/phone");
    ASSERT_TRUE(logIn(second, "alice-secret"));
    ASSERT_TRUE(runUntil([&] { return first.recorder->has("disconnect"); }, 20));
    EXPECT_EQ(XMPPStreamErrorCondition(first.recorder->disconnectError()), "conflict");
    ASSERT_TRUE(runUntil([&] { return !reconnect->isArmed(); }, 5));
    // Moves the test's clock far beyond the 2.5 seconds that bring about a retry in the next test.
    // Any retry still planned would fire now and show up as a second "connect".
    advance(60);
    runUntilIdle();
    EXPECT_TRUE(first.stream->isDisconnected());
    EXPECT_EQ(first.recorder->count("connect"), 1);
    reconnect->deactivate();
}

TEST_F(XMPPProsody, ReconnectsAfterAnAccidentalDisconnection) {
    auto& alice = client("alice@chat.test/phone");
    auto reconnect = std::make_shared<XMPPReconnect>();
    ASSERT_TRUE(reconnect->activate(alice.stream));
    ASSERT_TRUE(logIn(alice, "alice-secret"));
    // The server may be stopped only once the module is armed; otherwise the loss of the
    // connection would not lead to a retry.
    ASSERT_TRUE(runUntil([&] { return reconnect->isArmed(); }, 5));
    server_->stop();
    ASSERT_TRUE(runUntil([&] { return alice.recorder->has("disconnect"); }, 20));
    ASSERT_TRUE(alice.recorder->disconnectError());
    ASSERT_TRUE(server_->start());  // a new port: point the stream at it
    // The port has to be changed before the clock is advanced, since the retry that follows uses
    // the stream's current settings.
    alice.stream->setHostPort(server_->port());
    advance(2.5);
    // The first "connect" came from logIn; the second can only be the automatic one, as the test
    // does not connect again.
    ASSERT_TRUE(runUntil([&] { return alice.recorder->count("connect") == 2; }, 20));
    reconnect->deactivate();
}

// A stanza that reaches the writer after the disconnection was asked for
// (before the socket has closed) cannot leave: it is reported unsent, never
// as sent.
TEST_F(XMPPProsody, AStanzaSentAfterTheDisconnectionWasAskedForIsReportedUnsent) {
    auto& alice = client("alice@chat.test/phone");
    ASSERT_TRUE(logIn(alice, "alice-secret"));
    alice.stream->sendElement(FakeChatServer::chatMessage("bob@chat.test/desk", "before"));
    // The order of these three calls is the point of the test: one stanza before the request to
    // disconnect and one after it, while the socket may still be open.
    alice.stream->disconnect();
    alice.stream->sendElement(FakeChatServer::chatMessage("bob@chat.test/desk", "after"));
    ASSERT_TRUE(runUntil([&] { return alice.recorder->has("unsent:after"); }, 20));
    // Checked without a wait of its own: by the time the later stanza is reported unsent, the
    // earlier one must have been reported sent.
    EXPECT_TRUE(alice.recorder->has("sent:before"));
    EXPECT_FALSE(alice.recorder->has("sent:after"));
    EXPECT_TRUE(runUntil([&] { return alice.recorder->has("disconnect"); }, 20));
}

namespace {

// Rewrites the body of outgoing messages and drops those whose body is "drop me".
class PrepareHook : public XMPPStreamDelegate {
public:
    bool respondsToPrepareSendStanza() const override { return true; }
    // The returned stanza is what gets sent: the same one to leave it alone, a changed copy to
    // replace it, or null to drop it.
    XMPPElement::Ptr xmppStreamPrepareSendStanza(XMPPStream&, XMPPElement::Ptr stanza) override {
        // Counted before any decision, so dropped stanzas and those that are not messages use up a
        // number too.
        ++calls;
        if (stanza->localName() != "message") return stanza;
        const auto body = stanza->elementForName("body");
        if (body && body->stringValue() == "drop me") return nullptr;
        // Works on a copy, so the sender's own element stays as it was. The body is kept; the
        // added attribute holds the number of this call.
        auto copy = stanza->copy();
        copy->addAttribute("prepared", std::to_string(calls.load()));
        return copy;
    }
    std::atomic<int> calls{0};
};

}  // namespace

TEST_F(XMPPProsody, PrepareHookAndFiltersSeeEveryStanza) {
    auto& alice = client("alice@chat.test/phone");
    auto& bob = client("bob@chat.test/desk");
    auto hook = std::make_shared<PrepareHook>();
    // Added before the logins, so that the check for zero calls after them shows that the hook is
    // not asked about login traffic.
    alice.stream->addDelegate(hook, dispatch_get_main_queue());
    std::atomic<int> sentThroughFilter{0};
    // The filter returns the stanza unchanged; it only counts messages and checks that the hook
    // has already marked them.
    alice.stream->addSendFilter([&](XMPPElement::Ptr stanza) {
        if (stanza->localName() == "message") {
            ++sentThroughFilter;
            EXPECT_TRUE(stanza->hasAttribute("prepared"));  // the hook ran first
        }
        return stanza;
    });
    // Bob's receive filter hides messages marked secret from every listener.
    bob.stream->addReceiveFilter([](XMPPElement::Ptr stanza) -> XMPPElement::Ptr {
        const auto body = stanza->elementForName("body");
        return body && body->stringValue() == "secret" ? nullptr : stanza;
    });
    ASSERT_TRUE(logIn(alice, "alice-secret"));
    ASSERT_TRUE(logIn(bob, "bob-secret"));
    // Negotiation traffic bypasses the hook.
    EXPECT_EQ(hook->calls.load(), 0);
    // The hook numbers these 1 to 4. "drop me" takes number 2 and goes no further, so the filter
    // counts three messages. Bob's filter then hides "secret", number 3, and his recorder is left
    // with "first" marked 1 and "last" marked 4.
    for (const char* text : {"first", "drop me", "secret", "last"})
        alice.stream->sendElement(FakeChatServer::chatMessage("bob@chat.test/desk", text));
    // Messages arrive in the order sent, so once the last one is here the counts for the others
    // are final.
    ASSERT_TRUE(runUntil([&] { return bob.recorder->messagesWithBody("last") == 1; }, 20));
    EXPECT_EQ(bob.recorder->messagesWithBody("first"), 1);
    EXPECT_EQ(bob.recorder->messagesWithBody("drop me"), 0);
    EXPECT_EQ(bob.recorder->messagesWithBody("secret"), 0);
    const auto messages = bob.recorder->messages();
    EXPECT_EQ(messages.front()->attributeStringValue("prepared"), "1");  // in order
    EXPECT_EQ(messages.back()->attributeStringValue("prepared"), "4");
    EXPECT_EQ(hook->calls.load(), 4);
    EXPECT_EQ(sentThroughFilter.load(), 3);
}

TEST_F(XMPPProsodyThreads, ConcurrentSendersKeepEachSendersOrder) {
    auto& alice = client("alice@chat.test/phone");
    auto& bob = client("bob@chat.test/desk");
    ASSERT_TRUE(logIn(alice, "alice-secret"));
    ASSERT_TRUE(logIn(bob, "bob-secret"));
    constexpr int kThreads = 4;
    constexpr int kEach = 25;
    std::vector<std::thread> senders;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value, because the loop changes it while the threads run. The rest is
        // captured by reference, which holds because the threads are joined before the test ends.
        senders.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                alice.stream->sendElement(
                    FakeChatServer::chatMessage("bob@chat.test/desk", std::to_string(t) + ":" + std::to_string(i)));
            }
        });
    }
    for (auto& s : senders) s.join();
    // Waits for all 4 * 25 = 100 messages; the loop below would not notice missing ones at the end
    // of a sender's sequence.
    ASSERT_TRUE(runUntil([&] { return bob.recorder->messages().size() == kThreads * kEach; }, 30));
    // Holds the number expected next from each sender. Senders may interleave freely: 2:0, 0:0,
    // 2:1 passes, whereas 2:1 before 2:0 fails, as would a gap or a repeat.
    std::vector<int> next(kThreads, 0);
    for (const auto& message : bob.recorder->messages()) {
        const std::string body = message->elementForName("body")->stringValue();
        // The body is split at its colon: "2:17" means message 17 of thread 2.
        const int t = std::stoi(body.substr(0, body.find(':')));
        EXPECT_EQ(std::stoi(body.substr(body.find(':') + 1)), next[t]++) << body;
    }
}
