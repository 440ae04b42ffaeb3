// The login manager's flow with the real profile services against the fake
// application server; screens and the HUD are recorded.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../Login/ZUNLoginTestSupport.h"
#include "FakeApplicationServer.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Login/ZUNLoginUser.h"
#include "General/Base/UserInfo/ZUNUserInfoLoginFlowServices.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIWindow.h"
#include "SDKs/CorvaneCoinrail/Manager/CorvaneCoinrailManager.h"
#include "SDKs/CorvaneCoinrail/Manager/CorvaneCoinrailViewControllerRouter.h"

namespace {

class LoginFlowRecordingServices : public ZUNUserInfoLoginFlowServices {
public:
    std::shared_ptr<UIViewController> firstTimeLoginController(const std::shared_ptr<ZUNLoginUser>& user,
                                                               const std::shared_ptr<ZUNUserInfoModel>& model,
                                                               FinishBlock finishBlock) override {
        events->push_back("first-time screen");
        firstTimeUser = user;
        firstTimeModel = model;
        finish = std::move(finishBlock);
        return std::make_shared<UIViewController>();
    }
    std::shared_ptr<UIViewController> captchaController(const Json& entry) override {
        events->push_back("captcha page");
        captchaEntry = entry;
        captchaPage = std::make_shared<UIViewController>();
        return captchaPage;
    }
    void showErrorMessage(const std::string& message) override { events->push_back("message: " + message); }
    void refreshUserInfo() override {
        events->push_back("refresh");
        ZUNUserInfoLoginFlowServices::refreshUserInfo();
    }
    void reportPushToken() override { events->push_back("push token"); }

    std::shared_ptr<std::vector<std::string>> events = std::make_shared<std::vector<std::string>>();
    std::shared_ptr<ZUNLoginUser> firstTimeUser;
    std::shared_ptr<ZUNUserInfoModel> firstTimeModel;
    FinishBlock finish;
    Json captchaEntry;
    std::shared_ptr<UIViewController> captchaPage;
};

std::shared_ptr<CorvaneCoinrailUser> loginFlowSDKUser(const std::string& uid, const std::string& username) {
    auto user = std::make_shared<CorvaneCoinrailUser>();
    user->uid = uid;
    user->deviceId = "dev-" + uid;
    user->token = "tok-" + uid;
    user->username = username;
    return user;
}

class ZUNLoginFlowTest : public ApplicationServerTest {
protected:
    void SetUp() override {
        ApplicationServerTest::SetUp();
        login = ZUNLoginManager::manager();
        services = std::make_shared<LoginFlowRecordingServices>();
        login->setFlowServices(services);
        events = services->events;
        window = std::make_shared<UIWindow>();
        navigation = UINavigationController::initWithRootViewController(std::make_shared<UIViewController>());
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        presenter = std::make_shared<UIViewController>();
        navigation->pushViewController(presenter, false);
        login->coinrailManager()->setDidUpdateConfig(true);
        CorvaneCoinrailScreenRegistry::registerScreen(
            "CorvaneCoinrailEmailLoginViewController",
            [](const std::string&, const Json&, long) { return std::make_shared<UIViewController>(); });
        listener = std::make_shared<NSObject>();
        login->addLoginUserDidChangeForTarget(listener, [this](const auto& oldUser, const auto& newUser) {
            events->push_back("listener " + (oldUser ? oldUser->userId : std::string("-")) + "->" +
                              (newUser ? newUser->userId : std::string("-")));
        });
        observer = std::make_shared<NSObject>();
        NSNotificationCenter::defaultCenter()->addObserver(
            observer,
            [this](const NSNotification& note) {
                const Json& info = note.userInfo();
                events->push_back("notification " + (info.is_object()
                                                         ? info[ZUNLoginManager::kUserInfoKey].value("nickname", "?") +
                                                               " " + info.value(ZUNLoginManager::kPassmereKey, "(none)")
                                                         : std::string("(logout)")));
            },
            ZUNLoginManager::kUserInfoHasGetFromLoginNotification);
        // The app creates the profile manager at launch; its first refresh
        // (logged out) is answered before the tests begin.
        ZUNUserInfoManager::manager();
        EXPECT_TRUE(runUntil([] { return !ZUNUserInfoManager::manager()->shouldRefresh(); }));
        baselineRequests = userInfoRequests().size();
    }

    void TearDown() override {
        EXPECT_TRUE(runUntil([] { return !ZUNUserInfoManager::manager()->shouldRefresh(); }));
        loginTestDrainBackgroundWork();
        ApplicationServerTest::TearDown();
    }

    void present() {
        login->presentLoginPopUpViewControllerFromViewController(
            presenter,
            [this](const auto& current, const auto& user) {
                events->push_back("success " + current->userId + " " + user->userId);
            },
            [this] { events->push_back("cancel"); });
        runUntilIdle();
    }

    std::vector<FakeApplicationRequest> userInfoRequests() const {
        std::vector<FakeApplicationRequest> found;
        for (const auto& request : server.requests())
            if (request.path == "/shortcut/user-info/") found.push_back(request);
        return found;
    }

    bool has(const std::string& event) const {
        return std::find(events->begin(), events->end(), event) != events->end();
    }

    std::shared_ptr<ZUNLoginManager> login;
    std::shared_ptr<LoginFlowRecordingServices> services;
    std::shared_ptr<std::vector<std::string>> events;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UINavigationController> navigation;
    std::shared_ptr<UIViewController> presenter;
    std::shared_ptr<NSObject> listener;
    std::shared_ptr<NSObject> observer;
    std::size_t baselineRequests = 0;
};

TEST_F(ZUNLoginFlowTest, OkWithoutInformAnnouncesThenFinishesInOrder) {
    server.answer("GET", "/shortcut/user-info/",
                  Json{{"status", "ok"}, {"_id", "p1"}, {"nickname", "Lin"}, {"inform", false}});
    present();
    login->userDidLogin(loginFlowSDKUser("u1", "a@x.cn"));
    ASSERT_TRUE(runUntil([&] { return has("refresh") && !login->isInLoginView(); }));
    runUntilIdle();
    EXPECT_EQ(*events, (std::vector<std::string>{"push token", "listener -->u1", "notification Lin a@x.cn",
                                                 "success u1 u1", "refresh"}));
    const auto first = userInfoRequests().at(baselineRequests);
    EXPECT_EQ(first.header("COINRAIL-USER-ID"), "u1");
    EXPECT_EQ(first.header("COINRAIL-TOKEN"), "tok-u1");
    EXPECT_EQ(first.header("Just-Registered"), std::nullopt);
    EXPECT_EQ(ZUNUserInfoManager::manager()->userInfo()->nickname, "Lin");
    EXPECT_EQ(navigation->topViewController(), presenter);

    // A later login without a presentation does not run the old success block.
    events->clear();
    login->userDidLogin(loginFlowSDKUser("u2", "b@x.cn"));
    ASSERT_TRUE(runUntil([&] { return has("refresh"); }));
    runUntilIdle();
    EXPECT_FALSE(has("success u2 u2"));
    EXPECT_TRUE(has("listener u1->u2"));
}

TEST_F(ZUNLoginFlowTest, OkWithInformOpensTheFirstTimeScreenAndFinishesOnce) {
    server.answer("GET", "/shortcut/user-info/",
                  Json{{"status", "ok"}, {"_id", "p1"}, {"nickname", "新用户"}, {"inform", true}});
    present();
    login->userDidLogin(loginFlowSDKUser("u1", "a@x.cn"));
    ASSERT_TRUE(runUntil([&] { return has("first-time screen"); }));
    runUntilIdle();
    EXPECT_EQ(navigation->topViewController() != presenter, true);
    EXPECT_EQ(services->firstTimeUser->userId, "u1");
    EXPECT_TRUE(services->firstTimeModel->shouldOpenFirstTimeLogin);
    EXPECT_TRUE(login->isInLoginView());
    ASSERT_TRUE(services->finish);
    services->finish();
    services->finish();  // a double commit
    runUntilIdle();
    EXPECT_EQ(std::count(events->begin(), events->end(), "success u1 u1"), 1);
    EXPECT_EQ(std::count(events->begin(), events->end(), "refresh"), 1);
    EXPECT_EQ(std::count(events->begin(), events->end(), "listener -->u1"), 1);
    EXPECT_FALSE(has("notification 新用户 a@x.cn"));  // the screen posts it, not the manager
    EXPECT_FALSE(login->isInLoginView());
    EXPECT_EQ(navigation->topViewController(), presenter);
}

TEST_F(ZUNLoginFlowTest, CaptchaIsHeardOnlyFromThePendingPageWithoutASecondRequest) {
    const Json entry{{"type", "captcha"}, {"webview_uri", "https://www.example.com/captcha"}, {"title", "t"}};
    server.answer("GET", "/shortcut/user-info/",
                  Json{{"status", "need captcha verification"}, {"entry", entry}, {"message", "verify"}});
    // Before any captcha page: the notification is ignored.
    NSNotificationCenter::defaultCenter()->postNotificationName(ZUNLoginManager::kCaptchaNotification, nullptr,
                                                                Json{{"_id", "x"}, {"nickname", "Injected"}});
    present();
    login->userDidLogin(loginFlowSDKUser("u1", "a@x.cn"));
    ASSERT_TRUE(runUntil([&] { return has("captcha page"); }));
    runUntilIdle();
    EXPECT_EQ(services->captchaEntry, entry);
    EXPECT_EQ(navigation->topViewController(), services->captchaPage);

    // From another sender, or without a sender: ignored.
    const auto stranger = std::make_shared<UIViewController>();
    NSNotificationCenter::defaultCenter()->postNotificationName(ZUNLoginManager::kCaptchaNotification, stranger,
                                                                Json{{"_id", "x"}, {"nickname", "Injected"}});
    NSNotificationCenter::defaultCenter()->postNotificationName(ZUNLoginManager::kCaptchaNotification, nullptr,
                                                                Json{{"_id", "x"}, {"nickname", "Injected"}});
    runUntilIdle();
    EXPECT_FALSE(has("notification Injected a@x.cn"));

    NSNotificationCenter::defaultCenter()->postNotificationName(
        ZUNLoginManager::kCaptchaNotification, services->captchaPage,
        Json{{"status", "ok"}, {"_id", "p1"}, {"nickname", "Verified"}, {"inform", false}});
    ASSERT_TRUE(runUntil([&] { return has("success u1 u1"); }));
    EXPECT_TRUE(has("notification Verified a@x.cn"));
    // Once used, the page is no longer heard.
    NSNotificationCenter::defaultCenter()->postNotificationName(
        ZUNLoginManager::kCaptchaNotification, services->captchaPage, Json{{"_id", "x"}, {"nickname", "Again"}});
    runUntilIdle();
    EXPECT_FALSE(has("notification Again a@x.cn"));
    ASSERT_TRUE(runUntil([&] { return !ZUNUserInfoManager::manager()->shouldRefresh(); }));
    // The login's request and the refresh after it; none for the captcha.
    EXPECT_EQ(userInfoRequests().size(), baselineRequests + 2);
}

TEST_F(ZUNLoginFlowTest, RefusalsAndTransportFailuresStopTheFlow) {
    struct Case {
        const char* name;
        Json answer;
        FakeApplicationServer::Failure failure;
        std::string message;
    };
    const std::vector<Case> cases{
        {"other status", Json{{"status", "banned"}, {"message", "帐号已被封禁"}}, FakeApplicationServer::Failure::None,
         "帐号已被封禁"},
        {"other status without message", Json{{"status", "banned"}}, FakeApplicationServer::Failure::None,
         ZUNLoginManager::kLoginFailedMessage},
        {"transport failure", Json{{"status", "ok"}}, FakeApplicationServer::Failure::DropConnection,
         ZUNLoginManager::kLoginFailedMessage},
        {"server error page", Json{{"status", "ok"}}, FakeApplicationServer::Failure::ServerErrorHTML,
         ZUNLoginManager::kLoginFailedMessage},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.answer("GET", "/shortcut/user-info/", c.answer);
        server.setFailure(c.failure);
        events->clear();
        present();
        const std::string uid = "u" + std::to_string(++n);
        login->userDidLogin(loginFlowSDKUser(uid, uid + "@x.cn"));
        ASSERT_TRUE(runUntil([&] { return has("message: " + c.message); }));
        runUntilIdle();
        EXPECT_FALSE(login->isInLoginView());
        EXPECT_EQ(login->currentUser()->userId, uid);  // logged in, without profile or success block
        EXPECT_FALSE(has("success " + uid + " " + uid));
        EXPECT_EQ(std::count_if(events->begin(), events->end(),
                                [](const std::string& e) { return e.rfind("notification", 0) == 0; }),
                  0);
    }
}

TEST_F(ZUNLoginFlowTest, WebPageLoginBecomesCurrentWhenItCompletes) {
    server.answer("GET", "/shortcut/user-info/",
                  Json{{"status", "ok"}, {"_id", "p9"}, {"nickname", "Web"}, {"inform", false}});
    present();
    login->userLoginSuccess(Json{
        {"uid", "u9"}, {"token", "tok-u9"}, {"deviceId", "dev-u9"}, {"userType", "corvane"}, {"username", "w@x.cn"}});
    EXPECT_FALSE(login->hasLogin());
    ASSERT_TRUE(runUntil([&] { return has("success u9 u9"); }));
    runUntilIdle();
    EXPECT_EQ(userInfoRequests().at(baselineRequests).header("Just-Registered"), "true");
    EXPECT_EQ(std::count(events->begin(), events->end(), "listener -->u9"), 1);
    EXPECT_EQ(ZUNLoginUser::lastLoginUserFormKeyChain()->displayName, "w@x.cn");
    EXPECT_TRUE(has("notification Web w@x.cn"));
}

}  // namespace
