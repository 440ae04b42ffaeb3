#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "CoinrailTestFixture.h"
#include "FakeTallylineServer.h"
#include "Platform/Foundation/NSBundle.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformSandbox.h"
#include "Platform/UIKit/PlatformAlertRecorder.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIViewController.h"
#include "Platform/UIKit/UIWindow.h"
#include "SDKs/CorvaneCoinrail/Login/CorvaneCoinrailTracer.h"
#include "SDKs/CorvaneCoinrail/Manager/CorvaneCoinrailManager.h"
#include "SDKs/CorvaneCoinrail/Manager/CorvaneCoinrailResource.h"
#include "SDKs/CorvaneCoinrail/Manager/CorvaneCoinrailScheduler.h"
#include "SDKs/CorvaneCoinrail/Manager/CorvaneCoinrailThemeConfig.h"
#include "SDKs/CorvaneCoinrail/Manager/CorvaneCoinrailViewControllerRouter.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailEmailLoginViewController.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailPassmereMobileSecurityWebViewController.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailUIRegistration.h"
#include "SDKs/CorvaneTallyline/CorvaneTallylineConfig.h"
#include "Support/HUD/ZUNProgressHUD.h"

using nlohmann::json;

namespace {

class RecordingHost : public CorvaneCoinrailDelegate {
public:
    void userDidLogin(const std::shared_ptr<CorvaneCoinrailUser>& user) override { logins.push_back(user); }
    void userDidLogout(const std::optional<std::string>& uid) override { logouts.push_back(uid); }
    void userDialogDidFinish() override { ++dialogsFinished; }
    void guestUserDidBind(const std::shared_ptr<CorvaneCoinrailUser>&) override {}
    void loginWithLumo() override {}
    void orderDidPay(unsigned long result) override { payments.push_back(result); }
    std::vector<std::shared_ptr<CorvaneCoinrailUser>> logins;
    std::vector<std::optional<std::string>> logouts;
    std::vector<unsigned long> payments;
    int dialogsFinished = 0;
};

class ScreenStub : public UIViewController {
public:
    std::string nib;
    json params;
    long routeType = -1;
};

void registerStub(const std::string& className) {
    CorvaneCoinrailScreenRegistry::registerScreen(className, [](const std::string& nib, const json& params, long type) {
        auto screen = std::make_shared<ScreenStub>();
        screen->nib = nib;
        screen->params = params;
        screen->routeType = type;
        return screen;
    });
}

class CoinrailManager : public CoinrailServerTest {
protected:
    void SetUp() override {
        CoinrailServerTest::SetUp();
        window = std::make_shared<UIWindow>();
        root = std::make_shared<UIViewController>();
        navigation = UINavigationController::initWithRootViewController(root);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        manager = CorvaneCoinrailManager::sharedManagerWithGameId("G1");
        host = std::make_shared<RecordingHost>();
        manager->setDelegate(host);
    }
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UIViewController> root;
    std::shared_ptr<UINavigationController> navigation;
    std::shared_ptr<CorvaneCoinrailManager> manager;
    std::shared_ptr<RecordingHost> host;
};

TEST_F(CoinrailManager, RoutesByTypeAndAvailability) {
    struct Case {
        const char* route;
        long type;
        bool registered;
        bool inNavigation;
        CorvaneCoinrailRouteResult result;
    };
    const std::vector<Case> cases{
        {"inputPhone", 1, true, true, CorvaneCoinrailRouteResult::Refused},   // no modal screen
        {"accountList", 0, true, true, CorvaneCoinrailRouteResult::Refused},  // no pushed screen
        {"inputPhone", 2, true, true, CorvaneCoinrailRouteResult::Refused},   // unknown type
        {"inputPhone", 0, true, false, CorvaneCoinrailRouteResult::Refused},  // no navigation controller
        {"inputPhone", 0, false, true, CorvaneCoinrailRouteResult::NotAvailable},
        {"inputPhone", 0, true, true, CorvaneCoinrailRouteResult::Opened},
    };
    auto lonely = std::make_shared<UIViewController>();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.route) + " " + std::to_string(c.type));
        if (c.registered)
            registerStub("CorvaneCoinrailMobileInputPhoneViewController");
        else
            CorvaneCoinrailScreenRegistry::unregisterScreen("CorvaneCoinrailMobileInputPhoneViewController");
        registerStub("CorvaneCoinrailAccountListViewController");
        const auto result = CorvaneCoinrailViewControllerRouter::sharedRouter()->routeToPath(
            std::string(c.route), c.inNavigation ? root : lonely, json::object(), c.type);
        EXPECT_EQ(result, c.result);
    }
    runUntilIdle();
    advance(1);
    ASSERT_EQ(navigation->viewControllers().size(), 2u);
    EXPECT_EQ(std::dynamic_pointer_cast<ScreenStub>(navigation->viewControllers().back())->routeType, 0);
}

TEST_F(CoinrailManager, SetUpAndLocalOperations) {
    EXPECT_EQ(CorvaneCoinrailManager::sharedManagerWithGameId("OTHER"), manager);
    EXPECT_EQ(CorvaneCoinrailConfig::sharedInstance()->gameId, "G1");
    auto theme = std::make_shared<CorvaneCoinrailThemeConfig>();
    manager->setThemeConfig(theme);
    manager->setThemeConfig(nullptr);
    EXPECT_EQ(CorvaneCoinrailConfig::sharedInstance()->themeConfig, theme);
    EXPECT_EQ(theme->loginButtonNormalStateColor, CorvaneCoinrailThemeConfig::rgb(198, 37, 45));
    // Payment: nothing before enablePay, 3 for the wrong user, and 1 for an
    // order the server does not know.
    manager->payOrder("O1", "U1", "g", "goods", "6", root);
    EXPECT_TRUE(host->payments.empty());
    manager->enablePay();
    manager->payOrder("O1", "U1", "g", "goods", "6", root);
    EXPECT_EQ(host->payments, (std::vector<unsigned long>{3}));
    loginMail();
    manager->payOrder("O1", "U1", "g", "goods", "6", root);
    EXPECT_TRUE(runUntil([&] { return host->payments.size() == 2; }, 15));
    EXPECT_EQ(host->payments.back(), 1u);
    EXPECT_EQ(manager->getRecommendedNickname(), "Ann");
    EXPECT_EQ(manager->getCurrentLoginUser()->uid, "U1");
    manager->logoutCurrentUser();
    manager->logoutCurrentUser();
    EXPECT_EQ(host->logouts, (std::vector<std::optional<std::string>>{std::string("U1")}));
    CoinrailServerTest::Outcome o;
    manager->refreshCurrentUserInfo(userSuccess(o), messageFailure(o));
    wait(o);
    EXPECT_EQ(o.message, "User not login");
}

TEST_F(CoinrailManager, LoginWithAnotherGamesSession) {
    loginMail();
    struct Case {
        std::optional<std::string> token;
        std::function<void()> arrange;
        long code;
        std::string message;
    };
    const std::vector<Case> cases{
        {std::nullopt, [] {}, 0, "参数错误"},
        {std::string("T"), [&] { sdk->failNext("check_token", 1306); }, 1, "用户登录失效"},
        {std::string("T"), [&] { sdk->setOffline("check_token", true); }, 2, "网络不给力喔"},
        {std::string("T"), [&] { sdk->failNext("check_token", 1400); }, 3, "未知异常"},
    };
    for (const auto& c : cases) {
        c.arrange();
        Outcome o;
        manager->loginWithGameId("G2", "U1", "D5", c.token, userSuccess(o), codeFailure(o));
        wait(o);
        EXPECT_EQ(o.code, c.code);
        EXPECT_EQ(o.message, c.message);
        sdk->setOffline("check_token", false);
    }
    Outcome ok;
    manager->loginWithGameId("G2", "U1", "D5", std::string("T"), userSuccess(ok), codeFailure(ok));
    wait(ok);
    EXPECT_TRUE(ok.succeeded) << ok.message;
}

TEST_F(CoinrailManager, LoginDialogFetchesTheConfigurationOnceAndOpensTheMailLogin) {
    CorvaneCoinrailRegisterUI();
    // No saved account and only the mail login offered (login option 0): the
    // mail login screen, at the root of the SDK's own stack over the caller.
    const auto mailLoginInFront = [&] {
        const auto stack = std::dynamic_pointer_cast<UINavigationController>(navigation->presentedViewController());
        return stack && !stack->viewControllers().empty() &&
               std::dynamic_pointer_cast<CorvaneCoinrailEmailLoginViewController>(stack->viewControllers().front());
    };
    std::vector<CorvaneCoinrailRouteResult> results;
    for (std::size_t round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        manager->authenticateUserFromViewController(root, [&](CorvaneCoinrailRouteResult r) { results.push_back(r); });
        ASSERT_TRUE(runUntil([&] { return results.size() == round; }, 15));
        EXPECT_EQ(results.back(), CorvaneCoinrailRouteResult::Opened);
        runUntilIdle();
        EXPECT_TRUE(mailLoginInFront());
        navigation->dismissViewControllerAnimated(false, nullptr);
        runUntilIdle();
    }
    EXPECT_EQ(sdk->calls("config").size(), 1u);
    EXPECT_TRUE(manager->didUpdateConfig());
}

// A login whose configuration cannot be fetched says so on the error HUD and
// opens nothing; the next login fetches again.
TEST_F(CoinrailManager, ALoginWhoseConfigurationFetchFailsShowsTheFailure) {
    CorvaneCoinrailRegisterUI();
    std::vector<CorvaneCoinrailRouteResult> results;
    const auto login = [&] {
        manager->authenticateUserFromViewController(root, [&](CorvaneCoinrailRouteResult r) { results.push_back(r); });
    };
    sdk->setOffline("config", true);
    login();
    EXPECT_EQ(ZUNProgressHUD::currentMaskType(), ZUNProgressHUDMaskType::Clear) << "touches wait for the fetch";
    ASSERT_TRUE(runUntil([&] { return results.size() == 1; }, 15));
    EXPECT_EQ(results[0], CorvaneCoinrailRouteResult::Refused);
    EXPECT_EQ(ZUNProgressHUD::currentKind(), ZUNProgressHUDKind::Error);
    EXPECT_EQ(ZUNProgressHUD::currentStatus(), std::optional<std::string>("网络不给力，请检查网络状态后重试"));
    EXPECT_FALSE(navigation->presentedViewController());
    EXPECT_FALSE(manager->didUpdateConfig());

    sdk->setOffline("config", false);
    login();
    ASSERT_TRUE(runUntil([&] { return results.size() == 2; }, 15));
    EXPECT_EQ(results[1], CorvaneCoinrailRouteResult::Opened) << "the next login fetches again";
}

// Without the SDK's server the dialogs say it in the SDK's own words, as for
// a server that cannot be reached: the login its network text, the user
// centre its maintenance text (the configuration's server-error text).
TEST_F(CoinrailManager, ADialogWithoutTheSDKServerSaysSoInTheSDKsOwnWords) {
    CorvaneCoinrailConfig::sharedInstance()->serverHost.clear();
    struct Case {
        const char* label;
        bool userCentre;
        const char* shown;
    };
    const Case cases[] = {
        {"the login", false, "网络不给力，请检查网络状态后重试"},
        {"the user centre", true, "系统维护中，请稍后再试"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::optional<CorvaneCoinrailRouteResult> result;
        const auto opened = [&](CorvaneCoinrailRouteResult r) { result = r; };
        if (c.userCentre)
            manager->presentUserManagementDialogFromViewController(root, opened);
        else
            manager->authenticateUserFromViewController(root, opened);
        ASSERT_TRUE(runUntil([&] { return result.has_value(); }, 15));
        EXPECT_EQ(result, CorvaneCoinrailRouteResult::Refused);
        EXPECT_EQ(ZUNProgressHUD::currentKind(), ZUNProgressHUDKind::Error);
        EXPECT_EQ(ZUNProgressHUD::currentStatus(), std::optional<std::string>(c.shown));
    }
    EXPECT_TRUE(sdk->calls("config").empty());
}

TEST_F(CoinrailManager, SchedulerReadsTheDelegateWhenItNeedsIt) {
    auto scheduler = CorvaneCoinrailScheduler::sharedInstance();  // made before the host below
    auto later = std::make_shared<RecordingHost>();
    manager->setDelegate(later);
    loginMail();
    scheduler->actionAfterDialogDismiss = 1;
    NSNotificationCenter::defaultCenter()->postNotificationName(CorvaneCoinrailScheduler::kDialogDismissNotification,
                                                                nullptr, nullptr);
    ASSERT_EQ(later->logins.size(), 1u);
    EXPECT_EQ(later->logins[0]->uid, "U1");
    EXPECT_EQ(scheduler->actionAfterDialogDismiss, 0);
    EXPECT_EQ(scheduler->welcomeMessage("corvane"), "Ann,欢迎进入游戏！");
    later.reset();
    scheduler->actionAfterDialogDismiss = 1;
    scheduler->loginGame();  // the delegate is gone: nobody is told, the action is cleared
    EXPECT_EQ(scheduler->actionAfterDialogDismiss, 0);
}

TEST_F(CoinrailManager, ErrorCodesPromptWithTheirNextStep) {
    auto scheduler = CorvaneCoinrailScheduler::sharedInstance();
    loginMail();
    registerStub("CorvaneCoinrailMobileInputPhoneViewController");
    EXPECT_FALSE(scheduler->handleErrorCodeFromServer(500, root));
    EXPECT_TRUE(PlatformAlertRecorder::shownAlerts().empty());
    EXPECT_TRUE(scheduler->handleErrorCodeFromServer(1306, root));
    EXPECT_EQ(data().userInfos["ann@mail.example"]["token"], "");
    const auto alert = PlatformAlertRecorder::shownAlerts().at(0);
    EXPECT_EQ(alert.message, "用户登录已失效，请重新登录");
    EXPECT_EQ(alert.buttonTitles, (std::vector<std::string>{"取消", "登录"}));
    ASSERT_TRUE(PlatformAlertRecorder::tapButtonAtIndex(1));
    runUntilIdle();
    advance(1);
    EXPECT_EQ(navigation->viewControllers().size(), 2u);
    // 422 leads to the security centre's unlock page.
    CorvaneCoinrailRegisterUI();
    data().passmereDeviceId = "P9";
    EXPECT_TRUE(scheduler->handleErrorCodeFromServer(422, root));
    EXPECT_EQ(PlatformAlertRecorder::shownAlerts().back().message, "手机帐号已锁定，请前往解锁");
    ASSERT_TRUE(PlatformAlertRecorder::tapButtonAtIndex(1));
    runUntilIdle();
    advance(1);
    const auto page = std::dynamic_pointer_cast<CorvaneCoinrailPassmereMobileSecurityWebViewController>(
        navigation->topViewController());
    ASSERT_TRUE(page);
    ASSERT_TRUE(page->url);
    EXPECT_EQ(*page->url, "https://sec.fake.example/yd/appin?module=offAccountUnlock&id=P9");
}

TEST_F(CoinrailManager, SecurityCentreAddressWithoutLogin) {
    data().passmereDeviceId = "P9";
    std::optional<std::string> url;
    CorvaneCoinrailMobileSecurityCenter::getUrlStringForEntry(
        std::string("offAccountUnlock"), false, [&](const std::string& u) { url = u; }, nullptr);
    EXPECT_EQ(url, "https://sec.fake.example/yd/appin?module=offAccountUnlock&id=P9");
}

}  // namespace

TEST_F(CoinrailManager, TracedEventsReachTheEventCountingAgent) {
    FakeTallylineServer counting("PRODKEY");
    CorvaneTallylineConfig::sharedInstance()->setServerBaseURL(counting.baseURL());
    loginMail();
    CorvaneCoinrailConfig::sharedInstance()->stats = json{{"enabled", true}, {"wifi_only", false}};
    const auto tracer = CorvaneCoinrailTracer::sharedInstance();
    ASSERT_TRUE(tracer->agent) << "the manager's set-up gives the tracer the counting agent";
    tracer->logLoginMvnxPage("account_list");
    advance(5);  // the agent's first upload pass
    ASSERT_TRUE(runUntil([&] { return !counting.records().empty(); }, 10));
    const auto events = counting.records().front().events;
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["key"], "LoginMvnxPage");
    EXPECT_EQ(events[0]["segmentation"]["page_name"], "account_list");
    EXPECT_EQ(events[0]["segmentation"]["account_id"], "U1");
    for (const auto& request : counting.requests()) EXPECT_TRUE(request.accepted()) << request.rejection;
}

using CoinrailResource = PlatformTest;

TEST_F(CoinrailResource, FrameworkBundleIsTheFolderInTheMainBundle) {
    const auto app = sandboxRoot() / "App.app";
    std::filesystem::create_directories(app / "CorvaneCoinrail.bundle");
    PlatformSandbox::setBundlePath(app);
    const auto bundle = CorvaneCoinrailResource::frameworkBundle();
    ASSERT_TRUE(bundle);
    EXPECT_EQ(std::filesystem::path(bundle->bundlePath()), app / "CorvaneCoinrail.bundle");
    EXPECT_EQ(CorvaneCoinrailResource::frameworkBundle(), bundle) << "looked up once";
}

TEST_F(CoinrailResource, FrameworkBundleIsNullWhenTheAppShipsNone) {
    // An app of its own: the app's bundle ships the SDK's pictures.
    const auto app = sandboxRoot() / "App.app";
    std::filesystem::create_directories(app);
    PlatformSandbox::setBundlePath(app);
    EXPECT_FALSE(CorvaneCoinrailResource::frameworkBundle());
}
