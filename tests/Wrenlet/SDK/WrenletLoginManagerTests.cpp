/*
 * Checks the shared SDK from its making through login, reconnection and logout. The
 * WrenletSDKSetUp tests look at the SDK itself: its modules, its set-up hook and its storage
 * folder. The login tests run against a scripted chat server and read the manager's state from the
 * helper it holds: one during a login, one for keeping an accepted account connected, one during a
 * logout. Results come back in two ways, through a completion and through delegate events counted
 * in events_, and since these may arrive on different queues the tests wait for each. Time-outs
 * and reconnection delays are reached by advancing the clock.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "FakeChatServer.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/NSPathUtilities.h"
#include "Platform/UIKit/UIApplication.h"
#include "PlatformTest.h"
#include "ProsodyServer.h"
#include "Wrenlet/Account/WrenletAccount.h"
#include "Wrenlet/Extensions/MessageVersioning/XMPPMessageVersioning.h"
#include "Wrenlet/Extensions/MultimediaMessage/XMPPMultimediaMessage.h"
#include "Wrenlet/Messages/WrenletConversationManager.h"
#include "Wrenlet/Messages/WrenletMessageManager.h"
#include "Wrenlet/SDK/WrenletLoginManager.h"
#include "Wrenlet/SDK/WrenletSDK.h"
#include "Wrenlet/Storage/XMPPMessageVersioningStorage.h"
#include "Wrenlet/XMPP/XMPPLogging.h"
#include "Wrenlet/XMPP/XMPPMUC.h"
#include "Wrenlet/XMPP/XMPPMessageCarbons.h"
#include "Wrenlet/XMPP/XMPPReconnect.h"
#include "WrenletSDKTestSupport.h"

namespace {

// Does not build on the chat fixture, which has an SDK at hand from the start. Here the first
// sharedSDK() call belongs to the test body, and that is what the set-up tests depend on.
class WrenletSDKSetUp : public PlatformTest {};

// The login manager of the shared SDK against the scripted chat server.
class WrenletLoginManagerTest : public WrenletFakeChatTest {
protected:
    // Asked for anew at each use, so the tests compare accounts with isEqualToAccount() and not by
    // pointer.
    static std::shared_ptr<WrenletAccount> account() { return WrenletAccount::accountWithUser("u1001", "chat.test"); }
};

}  // namespace

TEST_F(WrenletSDKSetUp, OneSDKWithItsModulesInOrder) {
    const auto sdk = WrenletSDK::sharedSDK();
    EXPECT_EQ(WrenletSDK::sharedSDK(), sdk);
    EXPECT_EQ(sdk->sdkVersion(), "0.10.0");
    EXPECT_TRUE(XMPPLogEnabled(XMPPLogFlagSend));
    EXPECT_TRUE(XMPPLogEnabled(XMPPLogFlagRecvPost));
    EXPECT_TRUE(XMPPLogEnabled(XMPPLogFlagError));
    const auto modules = sdk->xmppStream()->modules();
    // Fatal, because the checks below index the list; a shorter one would be read past its end.
    ASSERT_EQ(modules.size(), 5u);
    EXPECT_EQ(modules[0], sdk->xmppReconnect());
    EXPECT_EQ(modules[1], sdk->xmppMessageCarbons());
    EXPECT_EQ(modules[2], sdk->xmppMessageVersioning());
    EXPECT_EQ(modules[3], sdk->xmppMultimediaMessage());
    EXPECT_EQ(modules[4], sdk->xmppMUC());
    // The message store lies in the library's folder; both conversation kinds are kept.
    ASSERT_TRUE(sdk->messageStorage());
    EXPECT_EQ(std::filesystem::path(sdk->messageStorage()->path()),
              std::filesystem::path(WrenletSDK::databaseDirectory()) / "XMPPMessageVersioning.sqlite");
    EXPECT_EQ(sdk->xmppMessageVersioning()->xmppMessageVersioningStorage(), sdk->messageStorage());
    EXPECT_TRUE(sdk->xmppMessageVersioning()->isConversationTypeEnabled(1));
    EXPECT_TRUE(sdk->xmppMessageVersioning()->isConversationTypeEnabled(2));
    EXPECT_DOUBLE_EQ(sdk->xmppMessageVersioning()->sendMessageTimeout(), 10.0);
    // Asking twice must give the same manager, or delegates added through one call would be
    // unknown to the next.
    EXPECT_EQ(sdk->messageManager(), sdk->messageManager());
    EXPECT_EQ(sdk->conversationManager(), sdk->conversationManager());
    EXPECT_EQ(sdk->xmppMUC()->mucServicePrefix(), "conference");
    EXPECT_FALSE(sdk->xmppReconnect()->reconnectForConnect());

    const auto manager = sdk->loginManager();
    EXPECT_EQ(sdk->loginManager(), manager);
    EXPECT_EQ(manager->sdk(), sdk);
    EXPECT_EQ(manager->xmppStream(), sdk->xmppStream());
    // Making the SDK neither connects nor takes on an account.
    EXPECT_FALSE(manager->isConnected());
    EXPECT_FALSE(manager->userAccount());
    EXPECT_DOUBLE_EQ(manager->loginTimeout(), 30.0);
}

// A set-up given before the SDK exists runs once, when the first request makes
// it and before that request answers; one given later runs at once. Neither
// makes the SDK on its own.
TEST_F(WrenletSDKSetUp, SetUpRunsWhenTheSDKIsMade) {
    // Filled by the set-ups, which hold it by reference. The plain pointers serve to compare
    // identity.
    std::vector<WrenletSDK*> seen;
    WrenletSDK::setUpWhenMade([&seen](WrenletSDK& sdk) { seen.push_back(&sdk); });
    WrenletSDK::setUpWhenMade([&seen](WrenletSDK& sdk) {
        seen.push_back(&sdk);
        // The set-up works on the SDK it is handed, at a time when sharedSDK() has not yet
        // returned it to its caller.
        sdk.xmppStream()->setHostName("127.0.0.1");
    });
    EXPECT_TRUE(seen.empty()) << "a set-up alone made the SDK";

    const auto sdk = WrenletSDK::sharedSDK();
    ASSERT_EQ(seen.size(), 1u) << "the later set-up replaces the earlier one";
    EXPECT_EQ(seen[0], sdk.get());
    (void)WrenletSDK::sharedSDK();
    EXPECT_EQ(seen.size(), 1u);

    WrenletSDK::setUpWhenMade([&seen](WrenletSDK& made) { seen.push_back(&made); });
    // The SDK exists by now, so this set-up has run before setUpWhenMade() returned and no further
    // sharedSDK() call was needed.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1], sdk.get());
}

TEST_F(WrenletSDKSetUp, MessageStoreFolderIsMadeInsideApplicationSupport) {
    const std::filesystem::path folder = WrenletSDK::databaseDirectory();
    EXPECT_EQ(folder.filename(), "WrenletSDK");
    const auto support = NSSearchPathForDirectoriesInDomains(NSApplicationSupportDirectory, NSUserDomainMask, true);
    ASSERT_FALSE(support.empty());
    // Two levels up, because one folder lies between Application Support and WrenletSDK. Its name
    // is left open, but it may not be empty.
    EXPECT_EQ(folder.parent_path().parent_path(), std::filesystem::path(support.front()));
    EXPECT_FALSE(folder.parent_path().filename().empty());
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    // A second call finds the folder already there and must give the same path.
    EXPECT_EQ(WrenletSDK::databaseDirectory(), folder.string());
}

TEST(WrenletLoginErrors, StreamErrorsTranslateToLoginErrors) {
    struct Case {
        long streamCode;
        long code;
        const char* text;
    };
    // Several stream errors share one login code, so the unknown ones keep the stream's number in
    // their text: 42 becomes code 5 with a text that ends in 42.
    const Case cases[] = {
        {XMPPStreamInvalidProperty, 3, "参数错误"},  {XMPPStreamInvalidParameter, 3, "参数错误"},
        {XMPPStreamInvalidState, 4, "用户已经登陆"}, {XMPPStreamTimeout, 5, "未知错误 5"},
        {XMPPStreamTLSRequired, 5, "未知错误 6"},    {42, 5, "未知错误 42"},
    };
    for (const auto& c : cases) {
        const auto error = BaseHelper::translateError(NSError::errorWithDomain(XMPPStreamErrorDomain, c.streamCode));
        EXPECT_EQ(error->domain(), "WrenletLoginErrorDomain");
        EXPECT_EQ(error->code(), c.code);
        EXPECT_EQ(error->localizedDescription(), c.text);
    }
    const auto made = BaseHelper::errorWithCode(2, "连接服务器失败");
    EXPECT_EQ(made->code(), 2);
    EXPECT_EQ(made->localizedDescription(), "连接服务器失败");
}

TEST_F(WrenletLoginManagerTest, LoginReportsOnceAndThenTellsTheDelegates) {
    WrenletCompletionRecord record;
    manager_->login(account(), "good-token", record.completion());
    // The helper exists as soon as login() returns, before any connection, and marks the manager
    // as busy.
    EXPECT_TRUE(manager_->loginHelper());
    EXPECT_FALSE(sdk_->xmppReconnect()->reconnectForConnect());  // a failed first connection is not retried
    ASSERT_TRUE(runUntil([&] { return record.calls == 1; }, 20));
    // The text after << is evaluated only when the check fails, which is when error is set, so a
    // null error is not dereferenced.
    EXPECT_FALSE(record.error) << record.error->localizedDescription();
    EXPECT_TRUE(manager_->isConnected());
    EXPECT_TRUE(manager_->userAccount()->isEqualToAccount(account()));
    EXPECT_FALSE(manager_->loginHelper());
    EXPECT_TRUE(manager_->reconnectHelper());
    // The delegates are told apart from the completion, so the connect event is waited for even
    // though the login has already reported.
    ASSERT_TRUE(runUntil([&] { return events_->connects == 1; }, 5));
    EXPECT_TRUE(events_->connectedWhenTold);
    EXPECT_EQ(server_->sessionJIDs().size(), 1u);

    // Busy guard: a logout during a login, and an automatic login during a logout.
    manager_->login(account(), "good-token", nullptr);  // the stream is connected: refused at once
    EXPECT_FALSE(manager_->loginHelper());
    WrenletCompletionRecord logout;
    manager_->logout(logout.completion());
    EXPECT_TRUE(manager_->logoutHelper());
    // Called straight after logout(), with no queue run in between, so the logout is still under
    // way when the automatic login asks.
    const auto refused = manager_->autoLogin(account(), "good-token");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->code(), 4);
    EXPECT_EQ(refused->localizedDescription(), "上一次登陆还没有完成");
    ASSERT_TRUE(runUntil([&] { return logout.calls == 1; }, 10));
    EXPECT_FALSE(logout.error);
    EXPECT_FALSE(manager_->userAccount());
    EXPECT_FALSE(manager_->reconnectHelper());
    EXPECT_FALSE(manager_->isConnected());
    ASSERT_TRUE(runUntil([&] { return events_->disconnects == 1; }, 5));
    // Lets everything still queued run, so that a second disconnect report would show in the count
    // checked next.
    runUntilIdle();
    EXPECT_EQ(events_->disconnects, 1);
}

TEST_F(WrenletLoginManagerTest, LoginFailuresReachTheCompletionWithTheirCodes) {
    // A wrong token: code 0, the stream disconnected, nothing kept.
    WrenletCompletionRecord wrong;
    manager_->login(account(), "bad-token", wrong.completion());
    ASSERT_TRUE(runUntil([&] { return wrong.calls == 1; }, 20));
    ASSERT_TRUE(wrong.error);
    EXPECT_EQ(wrong.error->domain(), "WrenletLoginErrorDomain");
    EXPECT_EQ(wrong.error->code(), 0);
    EXPECT_EQ(wrong.error->localizedDescription(), "Token不正确");
    // The completion may come before the stream is down. The later logins in this test need a
    // disconnected stream, because a connected one refuses them at once.
    ASSERT_TRUE(runUntil([&] { return stream_->isDisconnected(); }, 10));
    EXPECT_FALSE(manager_->userAccount());
    EXPECT_FALSE(manager_->reconnectHelper());
    EXPECT_FALSE(manager_->loginHelper());
    runUntilIdle();
    EXPECT_EQ(wrong.calls, 1);
    // Delegates hear of a connection only after the token has been accepted, so a refused login
    // leaves this at 0.
    EXPECT_EQ(events_->connects, 0);

    // An account without an address: code 3 at once, and the stream keeps no JID of it.
    WrenletCompletionRecord noAddress;
    manager_->login(WrenletAccount::accountWithUser("u1", ""), "good-token", noAddress.completion());
    // Checked without waiting: the completion has run inside login(), before anything was
    // connected.
    ASSERT_EQ(noAddress.calls, 1);
    EXPECT_EQ(noAddress.error->code(), 3);
    EXPECT_EQ(noAddress.error->localizedDescription(), "参数错误");
    EXPECT_FALSE(manager_->loginHelper());

    // The server goes away during the login: code 2.
    WrenletCompletionRecord dropped;
    stream_->setHostPort(ProsodyServerFreePort());  // nothing listens there
    manager_->login(account(), "good-token", dropped.completion());
    ASSERT_TRUE(runUntil([&] { return dropped.calls == 1; }, 20));
    EXPECT_EQ(dropped.error->code(), 2);
    EXPECT_EQ(dropped.error->localizedDescription(), "连接服务器失败");
}

TEST_F(WrenletLoginManagerTest, ConnectTimeOutIsCodeOneAndReportedOnce) {
    // A listener whose backlog is full: the TCP connect never completes.
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    // The port stays 0 from the zeroed structure, so the system picks a free one; getsockname()
    // reads it back below.
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 0), 0);
    socklen_t length = sizeof address;
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    std::vector<int> fillers;
    for (int i = 0; i < 4; ++i) {
        // Non-blocking, because once the queue is full a blocking connect() would hang the test
        // itself. Nothing calls accept(), so the queue stays full for the login that follows.
        const int filler = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        ::connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof address);
        fillers.push_back(filler);
    }
    // The socket address holds the port in network byte order, while the stream is given a
    // host-order number.
    stream_->setHostPort(ntohs(address.sin_port));
    WrenletCompletionRecord record;
    manager_->login(account(), "good-token", record.completion());
    runUntilIdle();
    EXPECT_EQ(record.calls, 0);
    // One second past the manager's 30-second login time-out.
    advance(31);
    ASSERT_TRUE(runUntil([&] { return record.calls > 0; }, 10));
    EXPECT_EQ(record.error->code(), 1);
    EXPECT_EQ(record.error->localizedDescription(), "登陆超时");
    runUntilIdle();
    EXPECT_EQ(record.calls, 1);  // the disconnection after the time-out reports nothing more
    EXPECT_FALSE(manager_->loginHelper());
    for (int fd : fillers) ::close(fd);
    ::close(listener);
}

TEST_F(WrenletLoginManagerTest, AutoLoginTakesTheAccountAtOnceAndReconnects) {
    // autoLogin has no completion: a null result means that the attempt was taken on, and
    // everything later arrives as delegate events.
    EXPECT_FALSE(manager_->autoLogin(account(), "good-token"));
    EXPECT_TRUE(manager_->userAccount());  // before the stream has connected
    EXPECT_TRUE(manager_->reconnectHelper());
    EXPECT_FALSE(manager_->loginHelper());
    EXPECT_FALSE(manager_->isConnected());
    // Unlike an explicit login, an automatic one also retries when its very first connection
    // fails.
    EXPECT_TRUE(sdk_->xmppReconnect()->reconnectForConnect());
    ASSERT_TRUE(runUntil([&] { return events_->connects == 1; }, 20));
    EXPECT_TRUE(manager_->isConnected());

    // Already connected: the stream's own error, untranslated; nothing changes.
    const auto helper = manager_->reconnectHelper();
    const auto error = manager_->autoLogin(WrenletAccount::accountWithUser("u2002", "chat.test"), "t");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->domain(), XMPPStreamErrorDomain);
    EXPECT_EQ(error->code(), 1);
    EXPECT_EQ(manager_->reconnectHelper(), helper);
    EXPECT_TRUE(manager_->userAccount()->isEqualToAccount(account()));
    EXPECT_FALSE(manager_->loginHelper());
    EXPECT_EQ(stream_->requestedJID()->bare(), "u1001@chat.test");  // the JID stays

    // A lost connection: told once, and the reconnect module brings it back.
    server_->dropConnections();
    ASSERT_TRUE(runUntil([&] { return events_->disconnects == 1; }, 10));
    EXPECT_FALSE(manager_->isConnected());
    // Reconnection comes after a delay, so the clock has to be advanced here; merely running the
    // queues would not bring it.
    ASSERT_TRUE(wrenletAdvanceUntil([&] { return events_->connects == 2; }));
    // The first login and one reconnection.
    EXPECT_EQ(server_->authentications(), 2);
}

TEST_F(WrenletLoginManagerTest, BackgroundDisconnectsAndForegroundReconnects) {
    ASSERT_FALSE(manager_->autoLogin(account(), "good-token"));
    ASSERT_TRUE(runUntil([&] { return events_->connects == 1; }, 20));
    NSNotificationCenter::defaultCenter()->postNotificationName(UIApplicationDidEnterBackgroundNotification);
    ASSERT_TRUE(runUntil([&] { return events_->disconnects == 1; }, 10));
    // A requested disconnection stays down: the reconnect module (told on its
    // own queue, which may run after the listeners' main-queue call) disarms.
    EXPECT_TRUE(runUntil([&] { return !sdk_->xmppReconnect()->isArmed(); }, 10));
    // Long enough for a reconnection attempt to show itself if the module were still armed.
    advance(60);
    runUntilIdle();
    EXPECT_TRUE(stream_->isDisconnected());
    NSNotificationCenter::defaultCenter()->postNotificationName(UIApplicationWillEnterForegroundNotification);
    ASSERT_TRUE(runUntil([&] { return events_->connects == 2; }, 20));
    // Still the one from entering the background: coming back connects without another disconnect
    // report.
    EXPECT_EQ(events_->disconnects, 1);
    EXPECT_TRUE(manager_->isConnected());
}

TEST_F(WrenletLoginManagerTest, RefusedTokenOnReconnectionExpiresIt) {
    ASSERT_FALSE(manager_->autoLogin(account(), "good-token"));
    ASSERT_TRUE(runUntil([&] { return events_->connects == 1; }, 20));
    // Changes what the server accepts from now on. The open connection is not affected, so it must
    // be dropped to force a new authentication.
    server_->addAccount("u1001", "newer-token");  // the old token no longer works
    server_->dropConnections();
    ASSERT_TRUE(wrenletAdvanceUntil([&] { return events_->expiries == 1; }));
    // With the helper gone nothing acts on a return to the foreground, while the account stays
    // readable.
    EXPECT_FALSE(manager_->reconnectHelper());
    EXPECT_TRUE(manager_->userAccount());  // kept
    ASSERT_TRUE(runUntil([&] { return stream_->isDisconnected(); }, 10));
    // Nothing reconnects, not even on the next foreground.
    NSNotificationCenter::defaultCenter()->postNotificationName(UIApplicationWillEnterForegroundNotification);
    advance(60);
    runUntilIdle();
    EXPECT_TRUE(stream_->isDisconnected());
    EXPECT_EQ(events_->expiries, 1);
    // Counts accepted authentications: the first login is in it, the refused reconnection is not.
    EXPECT_EQ(server_->authentications(), 1);
}

TEST_F(WrenletLoginManagerTest, LogoutOfADisconnectedStreamCompletesAtOnce) {
    ASSERT_FALSE(manager_->autoLogin(account(), "good-token"));
    ASSERT_TRUE(runUntil([&] { return events_->connects == 1; }, 20));
    NSNotificationCenter::defaultCenter()->postNotificationName(UIApplicationDidEnterBackgroundNotification);
    // Waits for the report as well as for the state. A disconnect event still on its way would
    // otherwise be mistaken for one caused by the logout.
    ASSERT_TRUE(runUntil([&] { return stream_->isDisconnected() && events_->disconnects == 1; }, 10));
    WrenletCompletionRecord record;
    manager_->logout(record.completion());
    // With nothing to disconnect there is nothing to wait for, so the completion runs before
    // logout() returns and no logout helper is left behind.
    EXPECT_EQ(record.calls, 1);  // inside the call
    EXPECT_FALSE(record.error);
    EXPECT_FALSE(manager_->userAccount());
    EXPECT_FALSE(manager_->reconnectHelper());
    EXPECT_FALSE(manager_->logoutHelper());
    runUntilIdle();
    EXPECT_EQ(events_->disconnects, 1);
    EXPECT_EQ(record.calls, 1);
}

TEST_F(WrenletLoginManagerTest, CertificateMustNameTheAccountsWholeDomain) {
    // The server's certificate names chat.test; an account of im.chat.test must not accept it.
    WrenletCompletionRecord record;
    manager_->login(WrenletAccount::accountWithUser("u1001", "im.chat.test"), "good-token", record.completion());
    ASSERT_TRUE(runUntil([&] { return record.calls == 1; }, 20));
    ASSERT_TRUE(record.error);
    // The same code as for a failed connection: the login ends before the token plays any part.
    EXPECT_EQ(record.error->code(), 2);
    EXPECT_EQ(server_->authentications(), 0);
    EXPECT_EQ(server_->offeredTokensInTLS().size(), 0u);  // nothing was sent inside the refused TLS
}
