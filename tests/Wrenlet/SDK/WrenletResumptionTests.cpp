/*
 * Puts one client through lost, requested and refused connections against a scripted server, and
 * checks when the resume token is offered, replaced, kept or dropped. The resumption tests log in,
 * break the connection, wait on the delegate's connect and disconnect counters, and then compare
 * the stream's token with what the server saw. The server's counts add up over a test, so an
 * expected number includes the first login. The last test turns to a delegate that can rewrite or
 * drop outgoing stanzas.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "FakeChatServer.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/UIKit/UIApplication.h"
#include "PlatformTest.h"
#include "Wrenlet/Account/WrenletAccount.h"
#include "Wrenlet/SDK/WrenletLoginManager.h"
#include "Wrenlet/SDK/WrenletSDK.h"
#include "Wrenlet/XMPP/XMPPReconnect.h"
#include "WrenletSDKTestSupport.h"
#include "XMPPLogCapture.h"

namespace {

// Stream resumption through the login manager, against the scripted server.
class WrenletResumption : public WrenletFakeChatTest {
protected:
    void SetUp() override {
        WrenletFakeChatTest::SetUp();
        // Resumption has to be on before the first login, because the answer to that login carries
        // token-1. The guard covers a base set-up that ends without a server.
        if (server_) server_->setResumption(true);
    }

    // Makes the connection read and write after it got its token, so an
    // accidental loss keeps the token.
    void exchangeOneMessageEachWay(const std::string& text) {
        // Each call in a test needs a text of its own, hence "first" and "resumed": both waits
        // search what has been recorded so far, so an earlier match could end them before the new
        // message has travelled.
        server_->sendTo("u1001@chat.test", FakeChatServer::chatMessage("u1001@chat.test", "in:" + text));
        ASSERT_TRUE(runUntil([&] { return stanzas_->messagesWithBody("in:" + text) == 1; }, 10));
        stream_->sendElement(FakeChatServer::chatMessage("peer@chat.test", "out:" + text));
        ASSERT_TRUE(runUntil(
            [&] {
                for (const auto& s : server_->receivedStanzas()) {
                    // The server also receives stanzas without a body, such as the carbons IQ, so
                    // the pointer is tested before it is read.
                    const auto body = s->elementForName("body");
                    if (body && body->stringValue() == "out:" + text) return true;
                }
                return false;
            },
            10));
    }
};

}  // namespace

TEST_F(WrenletResumption, LostConnectionResumesWithoutNegotiation) {
    ASSERT_FALSE(manager_->autoLogin(WrenletAccount::accountWithUser("u1001", "chat.test"), "good-token"));
    ASSERT_TRUE(runUntil([&] { return events_->connects == 1; }, 20));
    EXPECT_EQ(stream_->resumeToken(), "token-1");  // from the session answer
    exchangeOneMessageEachWay("first");

    server_->dropConnections();
    ASSERT_TRUE(runUntil([&] { return events_->disconnects == 1; }, 10));
    EXPECT_EQ(stream_->resumeToken(), "token-1");  // it had read and written: kept
    ASSERT_TRUE(wrenletAdvanceUntil([&] { return events_->connects == 2; }));
    EXPECT_TRUE(stream_->isResumed());
    EXPECT_TRUE(stream_->isSecure());
    EXPECT_EQ(server_->authentications(), 1);  // no SASL, binding or session the second time
    EXPECT_EQ(server_->resumptions(), 1);
    // A resumption hands out a new token in place of the one it used: token-1 came from the login,
    // token-2 from the resumed connection.
    EXPECT_EQ(stream_->resumeToken(), "token-2");
    EXPECT_EQ(stream_->myJID()->full(), "u1001@chat.test/r1");
    exchangeOneMessageEachWay("resumed");

    // The token was offered only inside TLS, never in clear.
    EXPECT_EQ(server_->offeredTokensInClear(), (std::vector<std::string>{"", ""}));
    // The list runs in connection order: token-1, obtained by the first login, is offered on the
    // second connection.
    EXPECT_EQ(server_->offeredTokensInTLS(), (std::vector<std::string>{"", "token-1"}));
}

TEST_F(WrenletResumption, ResumedConnectionLostBeforeReadingAndWritingDropsTheToken) {
    XMPPLogCapture log;
    ASSERT_FALSE(manager_->autoLogin(WrenletAccount::accountWithUser("u1001", "chat.test"), "good-token"));
    ASSERT_TRUE(runUntil([&] { return events_->connects == 1; }, 20));
    exchangeOneMessageEachWay("first");
    // This must be set before the drop, since the reconnection follows the loss and the server has
    // to know by then that it should close the resumed stream.
    server_->closeNextResumedConnection();
    server_->dropConnections();
    ASSERT_TRUE(runUntil([&] { return events_->disconnects == 1; }, 10));
    // The reconnection resumes, is closed at once, and the next one logs in afresh.
    ASSERT_TRUE(wrenletAdvanceUntil([&] { return server_->authentications() == 2 && events_->connects == 3; }));
    EXPECT_EQ(server_->resumptions(), 1);
    EXPECT_EQ(events_->disconnects, 2);
    EXPECT_EQ(server_->offeredTokensInTLS(), (std::vector<std::string>{"", "token-1", ""}));
    EXPECT_FALSE(stream_->isResumed());
    bool logged = false;
    for (const auto& line : log.lines()) {
        // The text is matched letter for letter, so the library's log message and this string have
        // to change together.
        logged |= line.find("read/write failed after resumed, invaliate resumeToken") != std::string::npos;
        EXPECT_EQ(line.find("token-"), std::string::npos) << line;  // tokens never reach the log
        EXPECT_EQ(line.find("good-token"), std::string::npos) << line;
    }
    EXPECT_TRUE(logged);
}

TEST_F(WrenletResumption, BackgroundKeepsTheTokenAndALoginNeverOffersIt) {
    const auto account = WrenletAccount::accountWithUser("u1001", "chat.test");
    ASSERT_FALSE(manager_->autoLogin(account, "good-token"));
    ASSERT_TRUE(runUntil([&] { return events_->connects == 1; }, 20));
    // No messages are exchanged first, unlike in the tests of accidental loss: a requested
    // disconnection keeps the token without that.
    NSNotificationCenter::defaultCenter()->postNotificationName(UIApplicationDidEnterBackgroundNotification);
    ASSERT_TRUE(runUntil([&] { return events_->disconnects == 1; }, 10));
    EXPECT_EQ(stream_->resumeToken(), "token-1");  // a requested disconnection keeps it
    NSNotificationCenter::defaultCenter()->postNotificationName(UIApplicationWillEnterForegroundNotification);
    ASSERT_TRUE(runUntil([&] { return events_->connects == 2; }, 20));
    EXPECT_TRUE(stream_->isResumed());
    EXPECT_EQ(server_->authentications(), 1);

    // Log out and in again: the login sets the JID, which forgets the token.
    WrenletCompletionRecord logout;
    manager_->logout(logout.completion());
    ASSERT_TRUE(runUntil([&] { return logout.calls == 1; }, 10));
    // The token outlives the logout, so it is the next login that has to discard it.
    EXPECT_EQ(stream_->resumeToken(), "token-2");
    WrenletCompletionRecord login;
    manager_->login(account, "good-token", login.completion());
    ASSERT_TRUE(runUntil([&] { return login.calls == 1; }, 20));
    EXPECT_FALSE(login.error);
    EXPECT_EQ(server_->authentications(), 2);
    EXPECT_EQ(server_->offeredTokensInTLS().back(), "");
    // Tokens are numbered as they are handed out: 1 for the first login, 2 for the resumption, 3
    // for this login.
    EXPECT_EQ(stream_->resumeToken(), "token-3");
}

TEST_F(WrenletResumption, ServerThatDoesNotResumeGetsAFullLoginAndTheTokenIsCleared) {
    ASSERT_FALSE(manager_->autoLogin(WrenletAccount::accountWithUser("u1001", "chat.test"), "good-token"));
    ASSERT_TRUE(runUntil([&] { return events_->connects == 1; }, 20));
    exchangeOneMessageEachWay("first");
    server_->setResumption(false);  // the server forgot the session and hands out no tokens
    server_->dropConnections();
    ASSERT_TRUE(runUntil([&] { return events_->disconnects == 1; }, 10));
    ASSERT_TRUE(wrenletAdvanceUntil([&] { return events_->connects == 2; }));
    EXPECT_EQ(server_->offeredTokensInTLS(), (std::vector<std::string>{"", "token-1"}));
    // Two offers and two authentications mean that the full login ran on the second connection
    // itself, with no third one.
    EXPECT_EQ(server_->authentications(), 2);  // the reconnect helper authenticated again
    EXPECT_EQ(server_->resumptions(), 0);
    EXPECT_FALSE(stream_->isResumed());
    EXPECT_EQ(stream_->resumeToken(), "");
}

namespace {

// Marks every stanza it is handed and counts them.
class WrenletTestPrepareHook : public XMPPStreamDelegate {
public:
    bool respondsToPrepareSendStanza() const override { return true; }
    XMPPElement::Ptr xmppStreamPrepareSendStanza(XMPPStream&, XMPPElement::Ptr stanza) override {
        {
            // The name is recorded before the stanza can be dropped, so "drop" and "keep" both
            // count and the test expects two messages.
            std::lock_guard<std::mutex> lock(mutex);
            names.emplace_back(stanza->localName());
        }
        // A null result makes the stream discard the stanza, so the server never receives "drop".
        if (stanza->localName() == "message" && stanza->elementForName("body")->stringValue() == "drop") return nullptr;
        // The mark goes on a copy, which leaves the sender's element as it was.
        auto copy = stanza->copy();
        copy->addAttribute("ack", "1");
        return copy;
    }
    int count(const std::string& name) {
        std::lock_guard<std::mutex> lock(mutex);
        return static_cast<int>(std::count(names.begin(), names.end(), name));
    }
    std::mutex mutex;
    std::vector<std::string> names;
};

}  // namespace

TEST_F(WrenletResumption, PrepareHookSeesStanzasOnlyAndMayDropThem) {
    auto hook = std::make_shared<WrenletTestPrepareHook>();
    // The hook is added before the login so that the carbons IQ passes through it as well.
    stream_->addDelegate(hook, dispatch_get_main_queue());
    ASSERT_FALSE(manager_->autoLogin(WrenletAccount::accountWithUser("u1001", "chat.test"), "good-token"));
    ASSERT_TRUE(runUntil([&] { return events_->connects == 1; }, 20));
    stream_->sendElement(XMPPElement::elementWithName("r", "urn:test:not-a-stanza"));
    stream_->sendElement(FakeChatServer::chatMessage("peer@chat.test", "drop"));
    stream_->sendElement(FakeChatServer::chatMessage("peer@chat.test", "keep"));
    ASSERT_TRUE(runUntil(
        [&] {
            // "drop" never arrives, so a message in last place can only be "keep". It was sent
            // last, so the element before it has arrived too.
            const auto stanzas = server_->receivedStanzas();
            return !stanzas.empty() && stanzas.back()->localName() == "message";
        },
        10));
    EXPECT_EQ(hook->count("message"), 2);
    EXPECT_EQ(hook->count("r"), 0);   // other elements bypass the hook
    EXPECT_GE(hook->count("iq"), 1);  // the carbons request is an ordinary IQ
    std::vector<std::string> seen;
    for (const auto& s : server_->receivedStanzas()) {
        const auto body = s->elementForName("body");
        if (s->localName() == "r") seen.push_back("r");
        // Joining text and mark lets one comparison check the order, the missing message and the
        // added attribute. Stanzas that have no body and are not "r" are left out.
        if (body) seen.push_back(body->stringValue() + (s->attributeStringValue("ack") == "1" ? "+ack" : ""));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"r", "keep+ack"}));
}
