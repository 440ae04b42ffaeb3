#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "FakeApplicationServer.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Login/ZUNLoginUser.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "NetworkReachabilityTestSupport.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSBundle.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformKeychain.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/Chat/Login/ZUNChatLoginManager.h"
#include "Wrenlet/Account/WrenletAccount.h"

namespace {

// The chat library as the login sees it: one account, logins answered from
// a script, a logout that reports on the next turn of the main queue.
class ChatLoginFakeLibrary : public ZUNChatLoginLibrary {
public:
    std::vector<std::string>* events = nullptr;
    std::shared_ptr<WrenletAccount> account;
    bool connectedFlag = false;
    std::uint64_t unread = 0;
    // Answers of autoLogin in order; none left: success.
    std::deque<long> refusals;                                // error codes; -1 for success
    std::vector<std::pair<std::string, std::string>> logins;  // (user, token)
    // Weak, as the library holds its delegates.
    std::weak_ptr<WrenletConversationManagerDelegate> conversationDelegate;
    std::weak_ptr<WrenletLoginManagerDelegate> loginDelegate;
    int conversationDelegateCount = 0;

    std::shared_ptr<WrenletAccount> userAccount() override { return account; }
    bool isConnected() override { return connectedFlag; }
    NSErrorPtr autoLogin(const std::shared_ptr<WrenletAccount>& login, const std::string& token) override {
        logins.emplace_back(login->user(), token);
        if (events) events->push_back("login " + login->user() + " " + token);
        long code = -1;
        if (!refusals.empty()) {
            code = refusals.front();
            refusals.pop_front();
        }
        if (code >= 0) return NSError::errorWithDomain(WrenletLoginErrorDomain, code, {});
        account = login;
        return nullptr;
    }
    void logout(std::function<void(NSErrorPtr)> completion) override {
        if (events) events->push_back("logout " + (account ? account->user() : std::string("-")));
        dispatch_async(dispatch_get_main_queue(), [this, completion] {
            account = nullptr;
            connectedFlag = false;
            completion(nullptr);
        });
    }
    bool sendMessage(const std::string& body, const std::shared_ptr<WrenletAccount>& to) override {
        if (events) events->push_back("send " + body + " to " + to->user());
        return true;
    }
    std::string keepMessage(const std::string& body, const std::shared_ptr<WrenletAccount>& to,
                            const std::shared_ptr<WrenletAccount>& from) override {
        if (events) events->push_back("keep " + body + " to " + to->user() + " from " + from->user());
        return refuseToKeep ? std::string() : "kept-" + std::to_string(++keptCount);
    }
    void retryMessage(const std::string& messageID) override {
        if (events) events->push_back("retry " + messageID);
    }
    bool refuseToKeep = false;
    int keptCount = 0;
    std::uint64_t totalUnreadCount() override { return unread; }
    void setThumbnailSizer(WrenletMessageManager::ThumbnailSizer) override {}
    void addLoginDelegate(const std::shared_ptr<WrenletLoginManagerDelegate>& delegate) override {
        loginDelegate = delegate;
    }
    void addMessageDelegate(const std::shared_ptr<WrenletMessageManagerDelegate>&) override {}
    void removeMessageDelegate(const WrenletMessageManagerDelegate*) override {}
    void addConversationDelegate(const std::shared_ptr<WrenletConversationManagerDelegate>& delegate) override {
        conversationDelegate = delegate;
        ++conversationDelegateCount;
    }
    void removeConversationDelegate(const WrenletConversationManagerDelegate* delegate) override {
        if (conversationDelegate.lock().get() == delegate) {
            conversationDelegate.reset();
            --conversationDelegateCount;
        }
    }
};

class ChatLoginManagerTest : public ApplicationServerTest {
protected:
    void SetUp() override {
        ApplicationServerTest::SetUp();
        ASSERT_TRUE(setNetworkReachable(true));
        library = std::make_shared<ChatLoginFakeLibrary>();
        library->events = &events;
        manager = std::make_shared<ZUNChatLoginManager>(library);
        observer = NSNotificationCenter::defaultCenter()->addObserverForName(
            ZUNChatLoginManagerAccountChangedNotification, nullptr, nullptr,
            [this](const NSNotification&) { events.push_back("account changed"); });
        ZUNChatLoginServices::shared().setChatBadge = [this](unsigned long count) { badges.push_back(count); };
    }
    void TearDown() override {
        NSNotificationCenter::defaultCenter()->removeObserver(observer);
        ZUNChatLoginServices::shared() = {};
        ApplicationServerTest::TearDown();
    }
    static void logIn(const std::string& userId) {
        ZUNLoginManager::manager()->setCurrentUser(std::make_shared<ZUNLoginUser>(userId, "d1", "t1"));
        ZUNUserInfoManager::manager()->notifyUserInfoDidChangeWithUserInfo(
            ZUNUserInfoModel::modelFromJSON({{"_id", userId}, {"nickname", userId}}));
    }
    std::size_t passwordRequests() const {
        std::size_t count = 0;
        for (const auto& request : server.requests()) count += request.path == "/chat/login";
        return count;
    }
    long accountNotices() const { return std::count(events.begin(), events.end(), "account changed"); }

    std::vector<std::string> events;
    std::vector<unsigned long> badges;
    std::shared_ptr<ChatLoginFakeLibrary> library;
    std::shared_ptr<ZUNChatLoginManager> manager;
    std::shared_ptr<NSObject> observer;
};

TEST_F(ChatLoginManagerTest, AnswersWithoutPasswordGiveTenTriesThreeAndAHalfSecondsApartThenOneNotice) {
    server.answer("GET", "/chat/login", Json{{"status", "ok"}});
    logIn("u1");
    manager->loginIfNeeded();
    for (std::size_t attempt = 1; attempt <= 10; ++attempt) {
        ASSERT_TRUE(runUntil([&] { return passwordRequests() == attempt; })) << attempt;
        ASSERT_TRUE(settle([] { return true; }));
        if (attempt == 10) break;
        advance(3.49);
        EXPECT_EQ(passwordRequests(), attempt) << "a try before its wait ended";
        advance(0.01);
    }
    EXPECT_EQ(accountNotices(), 0);
    advance(3.5);
    EXPECT_EQ(accountNotices(), 1);
    advance(60);
    ASSERT_TRUE(settle([] { return true; }));
    EXPECT_EQ(passwordRequests(), 10u);
    EXPECT_EQ(accountNotices(), 1);
    EXPECT_TRUE(library->logins.empty());
}

TEST_F(ChatLoginManagerTest, TheLastTryDropsTheStoredPasswordAndAsksTheServer) {
    server.answer("GET", "/chat/login", Json{{"status", "ok"}, {"password", "fresh"}});
    logIn("u1");
    manager->savePassword("stale", "u1");
    for (int i = 0; i < 9; ++i) library->refusals.push_back(WrenletLoginErrorConnectFailed);
    manager->loginIfNeeded();
    for (int i = 0; i < 8; ++i) advance(3.5);
    ASSERT_EQ(library->logins.size(), 9u);
    for (const auto& [user, token] : library->logins) EXPECT_EQ(token, "stale");
    EXPECT_EQ(passwordRequests(), 0u);
    advance(3.5);  // try 9
    // Gone, or already the server's fresh one: its answer may come back
    // while the clock's step still runs the main loop.
    EXPECT_NE(manager->storedPasswordForUserId("u1"), std::optional<std::string>("stale")) << "kept for the last try";
    ASSERT_TRUE(runUntil([&] { return library->logins.size() == 10; }));
    EXPECT_EQ(library->logins.back(), std::make_pair(std::string("u1"), std::string("fresh")));
    EXPECT_EQ(manager->storedPasswordForUserId("u1"), "fresh");
    EXPECT_EQ(accountNotices(), 1);
}

TEST_F(ChatLoginManagerTest, ALoginChangeLogsTheOldChatAccountOutBeforeTheNewOneGoesIn) {
    library->account = WrenletAccount::accountWithUser("usera", "chat.lantingmail.com");
    library->connectedFlag = true;
    logIn("userb");
    manager->savePassword("pwB", "userb");
    manager->loginUserDidChange(true, true);
    runUntilIdle();
    EXPECT_EQ(events,
              (std::vector<std::string>{"logout usera", "account changed", "login userb pwB", "account changed"}));
    ASSERT_TRUE(library->account);
    EXPECT_EQ(library->account->user(), "userb");
}

TEST_F(ChatLoginManagerTest, LoginIfNeededActsOnlyWhenTheChatUserDiffersFromTheAppUser) {
    // Logged out: nothing.
    manager->loginIfNeeded();
    runUntilIdle();
    EXPECT_TRUE(events.empty());
    // The same user: nothing.
    logIn("u1");
    library->account = WrenletAccount::accountWithUser("u1", "chat.lantingmail.com");
    manager->loginIfNeeded();
    runUntilIdle();
    EXPECT_TRUE(events.empty());
    // Another chat user: out, then in.
    library->account = WrenletAccount::accountWithUser("u0", "chat.lantingmail.com");
    manager->savePassword("pw1", "u1");
    manager->loginIfNeeded();
    runUntilIdle();
    EXPECT_EQ(events, (std::vector<std::string>{"logout u0", "account changed", "login u1 pw1", "account changed"}));
}

TEST_F(ChatLoginManagerTest, ABusyLibraryForTheSameUserEndsTheSeriesQuietly) {
    logIn("u1");
    manager->savePassword("pw", "u1");
    library->account = WrenletAccount::accountWithUser("u1", "chat.lantingmail.com");
    library->refusals = {WrenletLoginErrorBusy};
    manager->chatLoginWithUserId("u1", "pw", 0);
    advance(60);
    EXPECT_EQ(library->logins.size(), 1u);
    EXPECT_EQ(accountNotices(), 0);
    // Busy for another user counts as a failed try.
    library->account = WrenletAccount::accountWithUser("u0", "chat.lantingmail.com");
    library->refusals = {WrenletLoginErrorBusy};
    manager->chatLoginWithUserId("u1", "pw", 0);
    advance(3.5);
    EXPECT_EQ(library->logins.size(), 3u);
    EXPECT_EQ(accountNotices(), 1);
}

TEST_F(ChatLoginManagerTest, ASeriesForAUserWhoLeftStopsWithoutANotice) {
    server.answer("GET", "/chat/login", Json{{"status", "ok"}});
    logIn("u1");
    manager->loginIfNeeded();
    ASSERT_TRUE(runUntil([&] { return passwordRequests() == 1; }));
    ASSERT_TRUE(settle([] { return true; }));
    logIn("u2");
    advance(40);
    ASSERT_TRUE(settle([] { return true; }));
    EXPECT_EQ(passwordRequests(), 1u);
    EXPECT_EQ(accountNotices(), 0);
}

// A login comes before its profile (the login's profile request answers
// later), and the chat account is the profile's user id: once the profile
// names the user, the chat logs in, whatever screen is open. A later profile
// of the same user, or one while that user's series runs, starts nothing.
TEST_F(ChatLoginManagerTest, ALoginWhoseProfileComesLaterLogsTheChatInOnceTheProfileNamesTheUser) {
    ZUNChatLoginManager::setLibraryForSharedManager(library);
    const auto shared = ZUNChatLoginManager::manager();
    ASSERT_EQ(shared->library(), library);
    shared->savePassword("pw1", "u1");
    const auto login = ZUNLoginManager::manager();
    login->loginDidFinishWithUser(std::make_shared<ZUNLoginUser>("coinrail-1", "d1", "t1"));
    runUntilIdle();
    EXPECT_TRUE(library->logins.empty()) << "nobody to log in before the profile";

    ZUNUserInfoManager::manager()->notifyUserInfoDidChangeWithUserInfo(
        ZUNUserInfoModel::modelFromJSON({{"_id", "u1"}, {"nickname", "One"}}));
    runUntilIdle();
    ASSERT_EQ(library->logins.size(), 1u);
    EXPECT_EQ(library->logins[0], std::make_pair(std::string("u1"), std::string("pw1")));

    ZUNUserInfoManager::manager()->notifyUserInfoDidChangeWithUserInfo(
        ZUNUserInfoModel::modelFromJSON({{"_id", "u1"}, {"nickname", "One again"}}));
    runUntilIdle();
    EXPECT_EQ(library->logins.size(), 1u) << "the same user is logged in already";

    // Logged out, then another user whose profile is there when the change
    // is heard: the change starts the series, which waits for its password;
    // the profile starts no second one.
    login->loginDidFinishWithUser(nullptr);
    runUntilIdle();
    EXPECT_FALSE(library->account);
    server.answer("GET", "/chat/login", Json{{"status", "ok"}});
    login->loginDidFinishWithUser(std::make_shared<ZUNLoginUser>("coinrail-2", "d2", "t2"));
    ZUNUserInfoManager::manager()->notifyUserInfoDidChangeWithUserInfo(
        ZUNUserInfoModel::modelFromJSON({{"_id", "u2"}, {"nickname", "Two"}}));
    ASSERT_TRUE(runUntil([&] { return passwordRequests() == 1; }));
    ZUNUserInfoManager::manager()->notifyUserInfoDidChangeWithUserInfo(
        ZUNUserInfoModel::modelFromJSON({{"_id", "u2"}, {"nickname", "Two again"}}));
    ASSERT_TRUE(settle([] { return true; }));
    EXPECT_EQ(passwordRequests(), 1u);
    ZUNChatLoginManager::setLibraryForSharedManager(nullptr);
}

// What the chat screens send leaves at once while connected; otherwise it is
// kept for the own account (the logged-in user's) and sent when that account
// connects; without an own account it is neither, and the caller hears so.
TEST_F(ChatLoginManagerTest, AMessageWrittenWhileNotConnectedIsKeptAndSentOnceTheOwnAccountConnects) {
    const auto peer = WrenletAccount::accountWithUser("peer", "chat.lantingmail.com");
    auto chatLogin = std::make_shared<WrenletLoginManager>(std::shared_ptr<WrenletSDK>());
    // Logged out: nothing to keep it for.
    EXPECT_FALSE(manager->sendMessage("b0", peer));
    EXPECT_TRUE(events.empty());

    logIn("u1");
    const std::string domain = ZUNChatLoginManager::domainName();
    struct Step {
        const char* what;
        std::function<void()> before;
        const char* body;
        std::vector<std::string> heard;
    };
    const Step steps[] = {
        {"no chat account yet", [] {}, "b1", {"keep b1 to peer from u1"}},
        {"the account logs in, not connected yet",
         [&] { library->account = WrenletAccount::accountWithUser("u1", domain); },
         "b2",
         {"keep b2 to peer from u1"}},
        {"connected", [&] { library->connectedFlag = true; }, "b3", {"send b3 to peer"}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        events.clear();
        step.before();
        EXPECT_TRUE(manager->sendMessage(step.body, peer));
        EXPECT_EQ(events, step.heard);
        if (library->connectedFlag) {
            events.clear();
            manager->loginManagerDidConnect(*chatLogin);
            EXPECT_EQ(events, (std::vector<std::string>{"retry kept-1", "retry kept-2"}));
        }
    }
    EXPECT_TRUE(manager->keptMessageIds("u1").empty());
    events.clear();
    manager->loginManagerDidConnect(*chatLogin);
    EXPECT_TRUE(events.empty()) << "each kept message is sent once";

    // Kept for another user: sent when that user connects, not now.
    library->connectedFlag = false;
    logIn("u2");
    EXPECT_TRUE(manager->sendMessage("b4", peer));
    library->connectedFlag = true;
    events.clear();
    manager->loginManagerDidConnect(*chatLogin);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(manager->keptMessageIds("u2"), (std::vector<std::string>{"kept-3"}));

    // A store that cannot keep it: the caller still has the text.
    library->connectedFlag = false;
    library->refuseToKeep = true;
    EXPECT_FALSE(manager->sendMessage("b5", peer));
}

TEST_F(ChatLoginManagerTest, TheStoreKeepsAtMostThreePasswords) {
    struct Step {
        const char* user;
        const char* password;
        std::size_t size;
    };
    const Step steps[] = {{"a", "1", 1}, {"b", "2", 2}, {"c", "3", 3}, {"d", "4", 3},
                          {"d", "5", 3}, {"", "6", 3},  {"e", "", 3}};
    for (const auto& step : steps) {
        manager->savePassword(step.password, step.user);
        SCOPED_TRACE(std::string(step.user) + "=" + step.password);
        EXPECT_EQ(manager->storedPasswords().size(), step.size);
    }
    EXPECT_EQ(manager->storedPasswordForUserId("d"), "5");
    // Replacing an entry drops nobody.
    const Json before = manager->storedPasswords();
    manager->savePassword("6", "d");
    for (const auto& [user, password] : before.items()) EXPECT_TRUE(manager->storedPasswords().contains(user));
}

TEST_F(ChatLoginManagerTest, RemovingTheLastPasswordRemovesTheKeychainItemAndAnUnreadableStoreIsEmpty) {
    manager->savePassword("pw", "u1");
    const std::string service = NSBundle::mainBundle()->bundleIdentifier();
    const auto stored = PlatformKeychain::stringForService(service, ZUNChatLoginManager::kStoredPasswordsKey);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->find("pw"), std::string::npos) << "stored in the clear";
    manager->removePasswordForUserId("u1");
    EXPECT_FALSE(PlatformKeychain::stringForService(service, ZUNChatLoginManager::kStoredPasswordsKey));
    for (const char* junk : {"not base64 !", "QUJDREVGR0g=", ""}) {
        PlatformKeychain::setString(junk, service, ZUNChatLoginManager::kStoredPasswordsKey);
        EXPECT_TRUE(manager->storedPasswords().empty()) << junk;
    }
}

TEST_F(ChatLoginManagerTest, TheUnreadTotalReachesTheChatBadgeFromTheFirstAccountNotice) {
    logIn("u1");
    manager->savePassword("pw", "u1");
    library->unread = 4;
    manager->loginIfNeeded();
    ASSERT_EQ(badges, (std::vector<unsigned long>{4}));
    const auto delegate = library->conversationDelegate.lock();
    ASSERT_TRUE(delegate);
    auto conversations = WrenletConversationManager::managerWithClient({});
    delegate->conversationManagerDidChangeTotalUnreadCount(*conversations, 7);
    EXPECT_EQ(badges.back(), 7u);
    // Another notice registers the delegate once, not twice.
    manager->postChatAccountChangedNotification();
    EXPECT_EQ(library->conversationDelegateCount, 1);
    // Logged out: the badge is cleared.
    ZUNLoginManager::manager()->setCurrentUser(nullptr);
    manager->postChatAccountChangedNotification();
    EXPECT_EQ(badges.back(), 0u);
}

TEST_F(ChatLoginManagerTest, TokenExpiryForgetsThePasswordAndStartsOverWithAFreshOne) {
    server.answer("GET", "/chat/login", Json{{"status", "ok"}, {"password", "fresh"}});
    logIn("u1");
    manager->savePassword("stale", "u1");
    manager->loginIfNeeded();
    ASSERT_EQ(library->logins.size(), 1u);
    auto chatLogin = std::make_shared<WrenletLoginManager>(std::shared_ptr<WrenletSDK>());
    manager->loginManagerTokenExpired(*chatLogin);
    EXPECT_FALSE(manager->storedPasswordForUserId("u1"));
    advance(3.5);
    ASSERT_TRUE(runUntil([&] { return library->logins.size() == 2; }));
    EXPECT_EQ(library->logins.back().second, "fresh");
}

TEST_F(ChatLoginManagerTest, ThumbnailsAreTheDisplaySizeInWholePixels) {
    ZUNChatLoginServices::shared().thumbnailSizeForImageSize = [](CGSize size) {
        return CGSize{size.width / 10, size.height / 10};
    };
    ASSERT_EQ(UIScreen::mainScreen()->scale(), 2);
    const CGSize exact = ZUNChatLoginManager::thumbnailSizeForImageSize(CGSize{1000, 750});
    EXPECT_EQ(exact.width, 200);
    EXPECT_EQ(exact.height, 150);
    const CGSize fractional = ZUNChatLoginManager::thumbnailSizeForImageSize(CGSize{1004, 753});
    EXPECT_EQ(fractional.width, 200);
    EXPECT_EQ(fractional.height, 150);
}

}  // namespace
