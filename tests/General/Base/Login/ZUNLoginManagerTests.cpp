#include "General/Base/Login/ZUNLoginManager.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "General/Base/Login/ZUNLoginEventListenObject.h"
#include "General/Base/Login/ZUNLoginFlowServices.h"
#include "General/Base/Login/ZUNLoginUser.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformSandbox.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"
#include "SDKs/CorvaneCoinrail/Manager/CorvaneCoinrailManager.h"
#include "SDKs/CorvaneCoinrail/Manager/CorvaneCoinrailViewControllerRouter.h"
#include "ZUNLoginTestSupport.h"

namespace {

// Records what the flow shows and reports; the profile parts stay "not available".
class LoginRecordingServices : public ZUNLoginFlowServices {
public:
    void showErrorMessage(const std::string& message) override { messages.push_back(message); }
    void reportPushToken() override { ++pushReports; }
    void removeCachedUserInfo(const std::string& account) override { removedProfiles.push_back(account); }

    std::vector<std::string> messages;
    int pushReports = 0;
    std::vector<std::string> removedProfiles;
};

struct LoginAnnouncement {
    std::string listener;
    std::string oldUser;  // "-" for null
    std::string newUser;
};

std::string loginTestUserId(const std::shared_ptr<ZUNLoginUser>& user) {
    return user ? user->userId : "-";
}

std::shared_ptr<CorvaneCoinrailUser> loginTestCoinrailUser(std::optional<std::string> uid,
                                                           std::optional<std::string> deviceId,
                                                           std::optional<std::string> token,
                                                           std::optional<std::string> username = std::nullopt) {
    auto user = std::make_shared<CorvaneCoinrailUser>();
    user->uid = std::move(uid);
    user->deviceId = std::move(deviceId);
    user->token = std::move(token);
    user->username = std::move(username);
    return user;
}

class ZUNLoginManagerTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        manager = ZUNLoginManager::manager();
        services = std::make_shared<LoginRecordingServices>();
        manager->setFlowServices(services);
    }
    void TearDown() override {
        loginTestDrainBackgroundWork();
        PlatformTest::TearDown();
    }

    // A listener named `name` whose target the test owns.
    std::shared_ptr<NSObject> listen(const std::string& name) {
        auto target = std::make_shared<NSObject>();
        manager->addLoginUserDidChangeForTarget(target, [this, name](const std::shared_ptr<ZUNLoginUser>& oldUser,
                                                                     const std::shared_ptr<ZUNLoginUser>& newUser) {
            heard.push_back({name, loginTestUserId(oldUser), loginTestUserId(newUser)});
        });
        return target;
    }

    std::shared_ptr<ZUNLoginManager> manager;
    std::shared_ptr<LoginRecordingServices> services;
    std::vector<LoginAnnouncement> heard;
};

TEST_F(ZUNLoginManagerTest, HasLoginFollowsTheCurrentUser) {
    EXPECT_EQ(manager, ZUNLoginManager::manager());
    EXPECT_FALSE(manager->hasLogin());
    EXPECT_EQ(manager->currentUser(), nullptr);

    const auto user = std::make_shared<ZUNLoginUser>("u1", "d1", "t1", "Name");
    manager->setCurrentUser(user);
    EXPECT_TRUE(manager->hasLogin());
    EXPECT_EQ(manager->currentUser(), user);
    EXPECT_EQ(manager->currentUser()->displayName, "Name");

    manager->setCurrentUser(nullptr);
    EXPECT_FALSE(manager->hasLogin());
    EXPECT_EQ(manager->currentUser(), nullptr);
}

TEST_F(ZUNLoginManagerTest, RecordOfTheSDKUserNeedsAllThreeCredentials) {
    struct Case {
        std::optional<std::string> uid, deviceId, token;
        bool made;
    };
    const std::vector<Case> cases{
        {"u", "d", "t", true},           {"u", "d", std::nullopt, false}, {"u", std::nullopt, "t", false},
        {std::nullopt, "d", "t", false}, {"u", "d", "", false},
    };
    for (const auto& c : cases) {
        const auto user = ZUNLoginUser::initWithCoinrailUser(loginTestCoinrailUser(c.uid, c.deviceId, c.token, "acc"));
        EXPECT_EQ(user != nullptr, c.made)
            << c.uid.value_or("(none)") << c.deviceId.value_or("(none)") << c.token.value_or("(none)");
        if (user) {
            EXPECT_EQ(user->userId, "u");
            EXPECT_EQ(user->deviceId, "d");
            EXPECT_EQ(user->token, "t");
            EXPECT_EQ(user->displayName, "");  // the caller sets it
        }
    }
    EXPECT_EQ(ZUNLoginUser::initWithCoinrailUser(nullptr), nullptr);
}

TEST_F(ZUNLoginManagerTest, KeychainRecordIsReplacedAndCleared) {
    EXPECT_EQ(ZUNLoginUser::lastLoginUserFormKeyChain(), nullptr);
    ASSERT_TRUE(ZUNLoginUser("u1", "d1", "t1", "a@x.cn").saveToKeychain());
    ASSERT_TRUE(ZUNLoginUser("u2", "d2", "t2", "b@x.cn").saveToKeychain());
    const auto stored = ZUNLoginUser::lastLoginUserFormKeyChain();
    ASSERT_NE(stored, nullptr);
    EXPECT_TRUE(stored->isEqualToUser(ZUNLoginUser("u2", "d2", "t2", "b@x.cn")));
    EXPECT_EQ(ZUNLoginUser("u2", "d2", "t2", "b@x.cn").keychainDictionary(),
              (Json{{"ZUNLoginUserLastLoginInfoUserIdKey", "u2"},
                    {"ZUNLoginUserLastLoginInfoDeviceIdKey", "d2"},
                    {"ZUNLoginUserLastLoginInfoTokenKey", "t2"},
                    {"ZUNLoginUserLastLoginInfoDisplayNameKey", "b@x.cn"}}));
    ZUNLoginUser::clearKeychain();
    EXPECT_EQ(ZUNLoginUser::lastLoginUserFormKeyChain(), nullptr);
    ZUNLoginUser::clearKeychain();  // nothing stored: nothing happens
}

TEST_F(ZUNLoginManagerTest, SessionSurvivesRestartAndReinstallUntilTheFirstLaunchClearsIt) {
    const auto user = std::make_shared<ZUNLoginUser>("u1", "d1", "t1", "a@x.cn");
    manager->loginDidFinishWithUser(user);

    // A restart: a new process's manager reads the last login from the keychain.
    const auto restarted = std::make_shared<ZUNLoginManager>();
    ASSERT_TRUE(restarted->hasLogin());
    EXPECT_TRUE(restarted->currentUser()->isEqualToUser(*user));

    // A reinstall removes the app container; the keychain stays, so the
    // record is still there for the first launch, which clears it.
    PlatformSandbox::simulateReinstall();
    const auto reinstalled = std::make_shared<ZUNLoginManager>();
    ASSERT_TRUE(reinstalled->hasLogin());
    manager->clear();
    EXPECT_FALSE(manager->hasLogin());
    EXPECT_EQ(ZUNLoginUser::lastLoginUserFormKeyChain(), nullptr);
    EXPECT_FALSE(std::make_shared<ZUNLoginManager>()->hasLogin());
    EXPECT_EQ(services->removedProfiles, std::vector<std::string>{"a@x.cn"});
}

TEST_F(ZUNLoginManagerTest, ListenersHearEachChangeOnceInALaterTurnInOrder) {
    const auto first = listen("first");
    auto dead = listen("dead");
    // A listener that frees a later listener's target inside the delivery.
    std::shared_ptr<NSObject> victim;
    const auto killer = std::make_shared<NSObject>();
    manager->addLoginUserDidChangeForTarget(killer, [&victim](const auto&, const auto&) { victim.reset(); });
    const auto second = listen("second");
    victim = listen("victim");
    dead.reset();
    EXPECT_EQ(manager->eventListenObjectArray().size(), 5u);

    const auto user = std::make_shared<ZUNLoginUser>("u1", "d1", "t1", "a@x.cn");
    manager->loginDidFinishWithUser(user);
    EXPECT_TRUE(heard.empty());  // not in the turn of the change
    EXPECT_EQ(services->pushReports, 1);
    runUntilIdle();
    ASSERT_EQ(heard.size(), 2u);  // the dead listener and the one freed before its turn are skipped
    EXPECT_EQ(heard[0].listener, "first");
    EXPECT_EQ(heard[1].listener, "second");
    for (const auto& h : heard) {
        EXPECT_EQ(h.oldUser, "-");
        EXPECT_EQ(h.newUser, "u1");
    }
    EXPECT_EQ(manager->eventListenObjectArray().size(), 4u);  // the dead one was pruned before the calls

    // The same user again is no change: stored, not announced.
    heard.clear();
    manager->loginDidFinishWithUser(std::make_shared<ZUNLoginUser>("u1", "d1", "t1", "a@x.cn"));
    runUntilIdle();
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(services->pushReports, 1);

    // A change made by a listener is delivered in a later turn, with the real old user.
    bool loggedOutByListener = false;
    const auto relogger = std::make_shared<NSObject>();
    manager->addLoginUserDidChangeForTarget(relogger, [&](const auto&, const std::shared_ptr<ZUNLoginUser>& newUser) {
        if (newUser && newUser->userId == "u2" && !loggedOutByListener) {
            loggedOutByListener = true;
            manager->loginDidFinishWithUser(nullptr);
        }
    });
    manager->loginDidFinishWithUser(std::make_shared<ZUNLoginUser>("u2", "d2", "t2", "b@x.cn"));
    runUntilIdle();
    ASSERT_EQ(heard.size(), 4u);
    EXPECT_EQ(heard[0].oldUser, "u1");
    EXPECT_EQ(heard[0].newUser, "u2");
    EXPECT_EQ(heard[2].oldUser, "u2");
    EXPECT_EQ(heard[2].newUser, "-");
}

TEST_F(ZUNLoginManagerTest, LogoutPostsTheNotificationThenAnnouncesOnce) {
    const auto target = listen("listener");
    manager->loginDidFinishWithUser(std::make_shared<ZUNLoginUser>("u1", "d1", "t1", "a@x.cn"));
    runUntilIdle();
    heard.clear();

    std::vector<std::string> order;
    const auto observer = std::make_shared<NSObject>();
    NSNotificationCenter::defaultCenter()->addObserver(
        observer,
        [&](const NSNotification& note) {
            EXPECT_TRUE(note.userInfo().is_null());
            EXPECT_EQ(note.object(), std::static_pointer_cast<NSObject>(manager));
            // The account is still current while the notification is heard.
            ASSERT_TRUE(manager->hasLogin());
            order.push_back("notification");
        },
        ZUNLoginManager::kUserInfoHasGetFromLoginNotification);
    manager->logout();
    EXPECT_EQ(order, std::vector<std::string>{"notification"});
    EXPECT_FALSE(manager->hasLogin());
    EXPECT_EQ(ZUNLoginUser::lastLoginUserFormKeyChain(), nullptr);
    runUntilIdle();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].oldUser, "u1");
    EXPECT_EQ(heard[0].newUser, "-");
}

TEST_F(ZUNLoginManagerTest, ClearTellsNobody) {
    const auto target = listen("listener");
    manager->loginDidFinishWithUser(std::make_shared<ZUNLoginUser>("u1", "d1", "t1", "a@x.cn"));
    runUntilIdle();
    heard.clear();
    bool posted = false;
    const auto observer = std::make_shared<NSObject>();
    NSNotificationCenter::defaultCenter()->addObserver(
        observer, [&](const NSNotification&) { posted = true; }, ZUNLoginManager::kUserInfoHasGetFromLoginNotification);
    const int reports = services->pushReports;
    manager->clear();
    runUntilIdle();
    EXPECT_FALSE(manager->hasLogin());
    EXPECT_FALSE(posted);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(services->pushReports, reports);
}

TEST_F(ZUNLoginManagerTest, TicketRefusedAsInvalidSessionLogsOutFirst) {
    const auto target = listen("listener");
    manager->loginDidFinishWithUser(std::make_shared<ZUNLoginUser>("u1", "d1", "t1", "a@x.cn"));
    runUntilIdle();
    std::optional<long> code;
    bool loggedInAtFailure = true;
    // The SDK holds no session of its own here: it answers code 1.
    manager->getUserTicketSuccess([](const auto&) { ADD_FAILURE() << "no ticket expected"; },
                                  [&](long failureCode, const std::string& message) {
                                      code = failureCode;
                                      loggedInAtFailure = manager->hasLogin();
                                      EXPECT_EQ(message, "用户登录失效");
                                  });
    ASSERT_TRUE(runUntil([&] { return code.has_value(); }));
    EXPECT_EQ(*code, 1);
    EXPECT_FALSE(loggedInAtFailure);
}

TEST_F(ZUNLoginManagerTest, CheckLoginRunsAtOnceWhenLoggedIn) {
    manager->setCurrentUser(std::make_shared<ZUNLoginUser>("u1", "d1", "t1"));
    bool ran = false;
    manager->checkLoginBeforeExecuteBlock([&] { ran = true; }, nullptr);
    EXPECT_TRUE(ran);
    EXPECT_FALSE(manager->isInLoginView());
}

class ZUNLoginPresentationTest : public ZUNLoginManagerTest {
protected:
    void SetUp() override {
        ZUNLoginManagerTest::SetUp();
        window = std::make_shared<UIWindow>();
        root = std::make_shared<UIViewController>();
        navigation = UINavigationController::initWithRootViewController(root);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        manager->coinrailManager()->setDidUpdateConfig(true);
    }
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UIViewController> root;
    std::shared_ptr<UINavigationController> navigation;
};

TEST_F(ZUNLoginPresentationTest, CancelledOrUnavailableDialogResetsTheLoginView) {
    // The SDK's login screens are not registered: the presentation cannot
    // open and ends as cancelled.
    int cancels = 0;
    manager->presentLoginPopUpViewControllerFromViewController(
        root, [](const auto&, const auto&) { ADD_FAILURE() << "no login"; }, [&] { ++cancels; });
    runUntilIdle();
    EXPECT_EQ(cancels, 1);
    EXPECT_FALSE(manager->isInLoginView());
    EXPECT_EQ(manager->success(), nullptr);

    // With a screen, the dialog opens; closing it without a login cancels.
    CorvaneCoinrailScreenRegistry::registerScreen(
        "CorvaneCoinrailEmailLoginViewController",
        [](const std::string&, const Json&, long) { return std::make_shared<UIViewController>(); });
    manager->presentLoginPopUpViewControllerFromViewController(
        root, [](const auto&, const auto&) { ADD_FAILURE() << "no login"; }, [&] { ++cancels; });
    runUntilIdle();
    EXPECT_TRUE(manager->isInLoginView());
    EXPECT_EQ(manager->viewController(), root);
    EXPECT_NE(manager->success(), nullptr);
    manager->userDialogDidFinish();
    EXPECT_TRUE(manager->isInLoginView());  // a login may still follow in this turn
    runUntilIdle();
    EXPECT_EQ(cancels, 2);
    EXPECT_FALSE(manager->isInLoginView());
    EXPECT_EQ(manager->success(), nullptr);
    EXPECT_EQ(manager->cancelBlock(), nullptr);
}

TEST_F(ZUNLoginPresentationTest, SDKLoginIsAnnouncedOnceWithTheRealOldUser) {
    const auto target = listen("listener");
    manager->loginDidFinishWithUser(std::make_shared<ZUNLoginUser>("u0", "d0", "t0", "old@x.cn"));
    runUntilIdle();
    heard.clear();
    CorvaneCoinrailScreenRegistry::registerScreen(
        "CorvaneCoinrailEmailLoginViewController",
        [](const std::string&, const Json&, long) { return std::make_shared<UIViewController>(); });
    int cancels = 0;
    manager->presentLoginPopUpViewControllerFromViewController(
        root, [](const auto&, const auto&) {}, [&] { ++cancels; });
    runUntilIdle();
    // The dialog closes, then the login is reported in the same turn.
    manager->userDialogDidFinish();
    manager->userDidLogin(loginTestCoinrailUser("u1", "d1", "t1", "new@x.cn"));
    EXPECT_EQ(manager->currentUser()->displayName, "new@x.cn");
    EXPECT_TRUE(ZUNLoginUser::lastLoginUserFormKeyChain()->isEqualToUser(*manager->currentUser()));
    runUntilIdle();
    EXPECT_EQ(cancels, 0);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].oldUser, "u0");
    EXPECT_EQ(heard[0].newUser, "u1");
    // The profile step is not installed here: the flow stops with a visible
    // failure and the login view ends; the user stays logged in.
    EXPECT_EQ(services->messages, std::vector<std::string>{ZUNLoginManager::kLoginFailedMessage});
    EXPECT_FALSE(manager->isInLoginView());
    EXPECT_TRUE(manager->hasLogin());
}

TEST_F(ZUNLoginPresentationTest, ReportWithoutCredentialsLogsNobodyIn) {
    manager->loginDidFinishWithUser(std::make_shared<ZUNLoginUser>("u0", "d0", "t0", "old@x.cn"));
    manager->userDidLogin(loginTestCoinrailUser("u1", "d1", std::nullopt, "new@x.cn"));
    manager->userLoginSuccess(Json{{"uid", "u2"}, {"deviceId", "d2"}, {"username", "w@x.cn"}});
    runUntilIdle();
    EXPECT_EQ(manager->currentUser()->userId, "u0");
    EXPECT_EQ(services->messages.size(), 2u);
}

}  // namespace
