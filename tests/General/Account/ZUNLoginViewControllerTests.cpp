#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "../Base/Login/ZUNLoginTestSupport.h"
#include "AccountTestSupport.h"
#include "FakeApplicationServer.h"
#include "FakeCoinrailServers.h"
#include "General/Account/AutoCompleteSuffixView.h"
#include "General/Account/ZUNAccountScreenServices.h"
#include "General/Account/ZUNAccountScreens.h"
#include "General/Account/ZUNLoginFirstTimeSettingViewController.h"
#include "General/Account/ZUNLoginViewController.h"
#include "General/Account/ZUNPasswordManagerExtension.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Login/ZUNLoginUser.h"
#include "General/Base/Push/BelfryManager.h"
#include "General/Controls/ZUNProgressHUD+ZUNShowInfo.h"
#include "General/Controls/ZUNTextField.h"
#include "General/Lists/Loading/ZUNSpinningAnimationView.h"
#include "General/Navigation/UIViewController+ZUNNavigationBarStyle.h"
#include "General/Navigation/ZUNUINavigationController.h"
#include "General/RootTabBar/ZUNUnavailableScreenViewController.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "NetworkReachabilityTestSupport.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/UIKit/PlatformKeyboard.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"
#include "RunLoopPump.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailDeployment.h"
#include "SDKs/CorvaneCoinrail/Manager/CorvaneCoinrailManager.h"
#include "Support/HUD/ZUNProgressHUD.h"
#include "TextTyping.h"

namespace {

const Json kReturningProfile{{"status", "ok"}, {"_id", "U1"}, {"nickname", "Ann"}, {"inform", false}};
const Json kFirstTimeProfile{{"status", "ok"}, {"_id", "U1"}, {"nickname", "Ann"}, {"inform", true}};

// The screen as a caller presents it, against the fake application server
// and the login SDK's fake servers.
class ZUNLoginScreenTest : public ApplicationServerTest {
protected:
    void SetUp() override {
        ApplicationServerTest::SetUp();
        sdk = std::make_unique<FakeCoinrailSDKServer>();
        account = std::make_unique<FakeCoinrailAccountServer>(*sdk);
        CorvaneCoinrailDeployment deployment;
        deployment.serverHost = sdk->host();
        deployment.passmereBaseURL = account->baseURL();
        deployment.passmereSecurityRoot = "https://sec.fake.example";
        deployment.passmereSecureRoot = "https://www.fake.example";
        deployment.passmereCookieDomain = ".fake.example";
        deployment.passmereMobileDomain = account->mobileDomain();
        deployment.tracerAppKeys = {{"Production", "PRODKEY"}};
        CorvaneCoinrailDeployment::setCurrent(deployment);
        sdk->addMailAccount("ann@lantingmail.com", "secret88ab", "U1", "Ann");
        ZUNAccountScreens::installLoginFlowServices();
        setReachable(true);
        NSNotificationCenter::defaultCenter()->addObserver(
            observer,
            [this](const NSNotification& note) {
                events.push_back("notification");
                announced.push_back(note.userInfo());
            },
            ZUNLoginManager::kUserInfoHasGetFromLoginNotification);
    }
    void TearDown() override {
        EXPECT_TRUE(sdk->rejections().empty()) << ::testing::PrintToString(sdk->rejections());
        advance(3);
        runUntilIdle();
        loginTestDrainBackgroundWork();
        account.reset();
        sdk.reset();
        ApplicationServerTest::TearDown();
    }
    static void setReachable(bool reachable) { ASSERT_TRUE(setNetworkReachable(reachable)); }
    void open(std::vector<std::string> recent = {}) {
        window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
        presenter = std::make_shared<UIViewController>();
        window->setRootViewController(presenter);
        window->makeKeyAndVisible();
        screen = std::make_shared<ZUNLoginViewController>();
        screen->recentLoginPassmereArray = std::move(recent);
        screen->loginBlock = [this](const std::shared_ptr<ZUNLoginUser>& user) {
            events.push_back(presenter->presentedViewController() ? "login while shown" : "login");
            loggedIn = user;
            // The user-info refresh that follows a login goes out after this block.
            userInfoRequestsAtLogin = userInfoRequests().size();
        };
        screen->cancelBlock = [this] {
            events.push_back(presenter->presentedViewController() ? "cancel while shown" : "cancel");
        };
        navigation = ZUNUINavigationController::initWithRootViewController(screen);
        presenter->presentViewController(navigation, false, nullptr);
        runUntilIdle();
        window->layoutIfNeeded();
    }
    static void type(const std::shared_ptr<ZUNTextField>& field, const std::string& text) {
        field->becomeFirstResponder();
        retypeText(*field, text);
    }
    void fill(const std::string& name, const std::string& password) {
        type(screen->passmereTextField(), name);
        type(screen->passwordTextField(), password);
        runUntilIdle();
    }
    void tapLogin() {
        window->layoutIfNeeded();
        ASSERT_TRUE(screen->loginButton()->isEnabled());
        ASSERT_TRUE(PlatformTouchSimulator::tap(screen->loginButton()));
    }
    std::vector<std::string> userInfoRequests() const {
        std::vector<std::string> found;
        for (const auto& request : server.requests())
            if (request.path == "/shortcut/user-info/") found.push_back(request.header("Just-Registered").value_or(""));
        return found;
    }
    std::string hud() const { return ZUNProgressHUD::currentStatus().value_or(""); }

    std::unique_ptr<FakeCoinrailSDKServer> sdk;
    std::unique_ptr<FakeCoinrailAccountServer> account;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UIViewController> presenter;
    std::shared_ptr<ZUNUINavigationController> navigation;
    std::shared_ptr<ZUNLoginViewController> screen;
    std::shared_ptr<NSObject> observer = std::make_shared<NSObject>();
    std::vector<std::string> events;
    std::vector<Json> announced;
    std::shared_ptr<ZUNLoginUser> loggedIn;
    size_t userInfoRequestsAtLogin = 0;
};

TEST_F(ZUNLoginScreenTest, AccountFormatIsCheckedAsTypedAndWhenLeavingTheField) {
    open();
    EXPECT_EQ(screen->title(), "澜庭通行证登录");
    const auto item = properNavigationItem(*screen);
    ASSERT_TRUE(item->leftBarButtonItem());
    EXPECT_EQ(item->leftBarButtonItem()->title(), "取消");
    EXPECT_FALSE(item->rightBarButtonItem());  // no password manager on this device
    EXPECT_EQ(screen->loginButton()->titleForState(UIControlStateNormal), "登 录");
    EXPECT_TRUE(screen->passwordTextField()->isSecureTextEntry());
    EXPECT_EQ(screen->passmereTextField()->keyboardType(), UIKeyboardType::URL);
    // Both empty: disabled, and an empty account is no error.
    EXPECT_FALSE(screen->loginButton()->isEnabled());
    EXPECT_EQ(screen->errorLabelUnderPassmere()->text().value_or(""), "");

    type(screen->passwordTextField(), "pw");
    type(screen->passmereTextField(), "abc");
    EXPECT_FALSE(screen->loginButton()->isEnabled());
    EXPECT_EQ(screen->errorLabelUnderPassmere()->text().value_or(""), "");  // still typing
    EXPECT_TRUE(screen->passmereHasError());

    screen->passmereTextField()->resignFirstResponder();
    runUntilIdle();
    EXPECT_EQ(screen->errorLabelUnderPassmere()->text(), ZUNLoginViewController::kFormatErrorMessage);
    EXPECT_EQ(screen->passmereTextField()->underlineCurrentColor(),
              ZUNStyleSheet::currentStyleSheet()->colorOfRedTint());
    EXPECT_FALSE(screen->loginButton()->isEnabled());

    type(screen->passmereTextField(), "abc@lantingmail.com");
    EXPECT_EQ(screen->errorLabelUnderPassmere()->text().value_or(""), "");
    EXPECT_EQ(screen->passmereTextField()->underlineCurrentColor(),
              screen->passmereTextField()->underlineActiveColor());
    EXPECT_TRUE(screen->loginButton()->isEnabled());

    struct Case {
        std::string account;
        bool valid;
    };
    for (const Case& c :
         {Case{"", true}, Case{"a@b.cn", true}, Case{"first.last@my-host.example.com", true}, Case{"a@b.museum", true},
          Case{"a@b.c", false}, Case{"a b@c.com", false}, Case{"a@b.com ", false}, Case{"ab.com", false}}) {
        screen->passmereTextField()->setText(c.account);
        EXPECT_EQ(screen->checkPassmereValidation(), c.valid) << c.account;
    }
}

TEST_F(ZUNLoginScreenTest, ChosenSuggestionFillsTheAccountAndMovesToThePassword) {
    open({"annie@example.net", "bob@lantingmail.com"});
    type(screen->passmereTextField(), "ann");
    window->layoutIfNeeded();
    const auto list = screen->autoBindPassmere();
    ASSERT_FALSE(list->isHidden());
    EXPECT_EQ(list->superview(), screen->scrollView());
    EXPECT_EQ(list->superview()->subviews().back(), list);  // above every other control
    ASSERT_EQ(list->suggestions().size(), 7u);
    EXPECT_EQ(accountTestRowText(list, 0, 0), "annie@example.net");
    EXPECT_EQ(accountTestRowText(list, 0, 1), "ann@lantingmail.com");

    ASSERT_TRUE(accountTestTapRow(list, 0, 1));
    runUntilIdle();
    EXPECT_EQ(screen->passmereTextField()->text(), "ann@lantingmail.com");
    EXPECT_TRUE(list->isHidden());
    EXPECT_TRUE(screen->passwordTextField()->isFirstResponder());
    EXPECT_EQ(screen->errorLabelUnderPassmere()->text().value_or(""), "");

    // Without recent accounts only the six generated addresses.
    type(screen->passmereTextField(), "zed");
    EXPECT_EQ(list->suggestions().size(), 6u);
}

TEST_F(ZUNLoginScreenTest, ReturnKeysWalkTheFormAndAnInvalidAccountStartsNothing) {
    open();
    type(screen->passmereTextField(), "abc");
    screen->passmereTextField()->pressReturn();
    EXPECT_TRUE(screen->passwordTextField()->isFirstResponder());
    type(screen->passwordTextField(), "pw");
    screen->passwordTextField()->pressReturn();
    runUntilIdle();
    EXPECT_FALSE(screen->passwordTextField()->isFirstResponder());
    EXPECT_EQ(screen->errorLabelUnderPassmere()->text(), ZUNLoginViewController::kFormatErrorMessage);
    EXPECT_FALSE(screen->loginAnimationView());
    advance(2);
    runUntilIdle();
    EXPECT_TRUE(sdk->calls().empty());
}

// On a 320 × 480 screen the keyboard covers the lower half of the form: the
// form scrolls so that the field being edited stays above it, and the buttons
// under the fields can be scrolled out above it; when the keyboard goes the
// form's insets are as before.
TEST_F(ZUNLoginScreenTest, TheFormScrollsAboveTheKeyboard) {
    PlatformDevice::setScreen(CGSizeMake(320, 480), 2);
    open();
    auto& scroll = *screen->scrollView();
    const UIEdgeInsets before = scroll.contentInset();
    ASSERT_TRUE(screen->passwordTextField()->becomeFirstResponder());
    advance(PlatformKeyboard::kAnimationDuration);
    runUntilIdle();
    window->layoutIfNeeded();
    const CGFloat keyboardTop = PlatformKeyboard::frame().origin.y;
    const auto onScreen = [](const std::shared_ptr<UIView>& view) {
        return view->convertRect(view->bounds(), nullptr);
    };
    EXPECT_LE(CGRectGetMaxY(onScreen(screen->passwordTextField())), keyboardTop);
    scroll.setContentOffset(scroll.maximumContentOffset());
    window->layoutIfNeeded();
    EXPECT_LE(CGRectGetMaxY(onScreen(screen->forgetPasswordButton())), keyboardTop);
    EXPECT_LE(CGRectGetMaxY(onScreen(screen->loginButton())), keyboardTop);

    screen->passwordTextField()->resignFirstResponder();
    advance(PlatformKeyboard::kAnimationDuration);
    runUntilIdle();
    EXPECT_EQ(scroll.contentInset(), before);
}

TEST_F(ZUNLoginScreenTest, CancelRunsTheBlockOnlyAfterTheDismissal) {
    open();
    type(screen->passmereTextField(), "abc");
    ASSERT_TRUE(properNavigationItem(*screen)->leftBarButtonItem()->simulateTap());
    EXPECT_FALSE(screen->passmereTextField()->isFirstResponder());
    EXPECT_TRUE(events.empty());
    ASSERT_TRUE(accountTestSettle([&] { return !events.empty(); }));
    EXPECT_EQ(events, std::vector<std::string>{"cancel"});
}

TEST_F(ZUNLoginScreenTest, ReturningUserIsAnnouncedThenTheScreenClosesThenTheBlockRuns) {
    server.answer("GET", "/shortcut/user-info/", kReturningProfile);
    open();
    fill("ann@lantingmail.com", "secret88ab");
    tapLogin();
    EXPECT_FALSE(screen->passwordTextField()->isFirstResponder());
    ASSERT_TRUE(screen->loginAnimationView());
    EXPECT_EQ(screen->loginAnimationView()->superview(), screen->scrollView());
    ASSERT_TRUE(accountTestSettle([&] { return events.size() >= 2; }));
    EXPECT_EQ(events, (std::vector<std::string>{"notification", "login"}));
    ASSERT_TRUE(loggedIn);
    EXPECT_EQ(loggedIn->userId, "U1");
    EXPECT_EQ(loggedIn->displayName, "ann@lantingmail.com");
    EXPECT_EQ(screen->loginUser(), loggedIn);
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0][ZUNLoginManager::kPassmereKey], "ann@lantingmail.com");
    EXPECT_EQ(announced[0][ZUNLoginManager::kUserInfoKey]["nickname"], "Ann");
    EXPECT_FALSE(screen->loginAnimationView());
    // The profile was asked for as the new user, not as a registration.
    const auto requests = server.requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests[0].path, "/shortcut/user-info/");
    EXPECT_EQ(requests[0].header("COINRAIL-USER-ID"), "U1");
    EXPECT_EQ(requests[0].header("COINRAIL-TOKEN"), sdk->tokenOf("U1"));
    EXPECT_EQ(userInfoRequests().at(0), "");
}

TEST_F(ZUNLoginScreenTest, LoginChangesReportThePushTokenWithTheNewSession) {
    server.answer("POST", "/messages/belfry-token-update", Json{{"status", "ok"}});
    const auto tokenReports = [&] {
        std::vector<FakeApplicationRequest> found;
        for (const auto& request : server.requests())
            if (request.path == "/messages/belfry-token-update") found.push_back(request);
        return found;
    };
    BelfryManager::manager()->setDeviceToken(NSData{0x0a, 0x0b});  // delivered before anybody logged in
    ASSERT_TRUE(accountTestSettle([&] { return tokenReports().size() == 1; }));
    EXPECT_FALSE(tokenReports()[0].header("COINRAIL-USER-ID").has_value());
    // The app's login change (what a caller does with the user this screen
    // hands back) reports the token again, now with the session's credentials.
    ZUNLoginManager::manager()->loginDidFinishWithUser(
        std::make_shared<ZUNLoginUser>("U1", "D1", sdk->tokenOf("U1"), "ann@lantingmail.com"));
    ASSERT_TRUE(accountTestSettle([&] { return tokenReports().size() == 2; }));
    EXPECT_EQ(tokenReports()[1].body["token"], "0a0b");
    EXPECT_EQ(tokenReports()[1].header("COINRAIL-USER-ID"), std::optional<std::string>("U1"));
    // A logout reports once more without them.
    ZUNLoginManager::manager()->logout();
    ASSERT_TRUE(accountTestSettle([&] { return tokenReports().size() == 3; }));
    EXPECT_FALSE(tokenReports()[2].header("COINRAIL-USER-ID").has_value());
}

TEST_F(ZUNLoginScreenTest, FirstLoginOpensTheFirstTimeSettingsOnTheScreensStack) {
    server.answer("GET", "/shortcut/user-info/", kFirstTimeProfile);
    open();
    fill("ann@lantingmail.com", "secret88ab");
    tapLogin();
    ASSERT_TRUE(accountTestSettle([&] {
        return std::dynamic_pointer_cast<ZUNLoginFirstTimeSettingViewController>(navigation->topViewController()) !=
               nullptr;
    }));
    const auto firstTime =
        std::dynamic_pointer_cast<ZUNLoginFirstTimeSettingViewController>(navigation->topViewController());
    EXPECT_EQ(firstTime->user, screen->loginUser());
    EXPECT_TRUE(announced.empty());  // the first-time screen announces the login itself
    EXPECT_FALSE(screen->loginAnimationView());
    // Its finish closes the login screen and hands over the user, once.
    firstTime->finishBlock();
    firstTime->finishBlock();
    ASSERT_TRUE(accountTestSettle([&] { return !events.empty(); }));
    advance(2);
    runUntilIdle();
    EXPECT_EQ(events, std::vector<std::string>{"login"});
}

TEST_F(ZUNLoginScreenTest, FailuresKeepTheScreenAndLetTheUserTryAgain) {
    open();
    // The SDK refuses the password: its message above the button.
    fill("ann@lantingmail.com", "wrong");
    tapLogin();
    ASSERT_TRUE(accountTestSettle([&] { return !screen->errorLabelUnderPassword()->text().value_or("").empty(); }));
    EXPECT_FALSE(screen->loginAnimationView());
    EXPECT_TRUE(screen->loginButton()->isEnabled());
    EXPECT_TRUE(server.requests().empty());
    // Typing clears it.
    type(screen->passwordTextField(), "secret88ab");
    EXPECT_EQ(screen->errorLabelUnderPassword()->text().value_or(""), "");

    // The application server refuses, or cannot be reached: a HUD, the screen stays.
    struct Case {
        Json answer;
        std::string message;
    };
    for (const Case& c : {Case{Json{{"status", "banned"}, {"message", "帐号已被封禁"}}, "帐号已被封禁"},
                          Case{Json(nullptr), ZUNLoginManager::kLoginFailedMessage}}) {
        ZUNProgressHUD::dismiss();
        if (c.answer.is_null()) {
            server.setFailure("GET", "/shortcut/user-info/", FakeApplicationServer::Failure::DropConnection);
        } else {
            server.answer("GET", "/shortcut/user-info/", c.answer);
        }
        tapLogin();
        ASSERT_TRUE(accountTestSettle([&] { return hud() == c.message; })) << c.message;
        ASSERT_TRUE(accountTestSettle([&] { return !screen->loginAnimationView(); }));
        EXPECT_EQ(ZUNProgressHUD::currentKind(), ZUNProgressHUDKind::Error);
        EXPECT_EQ(navigation->topViewController(), screen);
        EXPECT_TRUE(screen->loginButton()->isEnabled());
    }
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(announced.empty());
}

// Stands in for the captcha page: posts the verified profile as itself.
class CaptchaPageStandIn : public UIViewController {
public:
    explicit CaptchaPageStandIn(Json arguments) : arguments(std::move(arguments)) {}
    Json arguments;
};

TEST_F(ZUNLoginScreenTest, CaptchaPageIsNotAvailableUntilItIsRegistered) {
    server.answer("GET", "/shortcut/user-info/",
                  Json{{"status", "need captcha verification"},
                       {"entry", {{"type", "captcha"}, {"webview_uri", "https://www.example.com/captcha"}}}});
    open();
    fill("ann@lantingmail.com", "secret88ab");
    tapLogin();
    ASSERT_TRUE(accountTestSettle([&] { return hud() == ZUNAccountScreenServices::kNotAvailableMessage; }));
    EXPECT_FALSE(screen->loginAnimationView());
    EXPECT_FALSE(screen->isCaptchaPending());
    EXPECT_EQ(navigation->topViewController(), screen);
}

TEST_F(ZUNLoginScreenTest, VerifiedCaptchaContinuesFromItsPageWithoutAskingAgain) {
    ZUNScreenRegistry::registerScreen("ZUNCaptchaViewController", [](const Json& arguments) {
        return std::make_shared<CaptchaPageStandIn>(arguments);
    });
    server.answer("GET", "/shortcut/user-info/",
                  Json{{"status", "need captcha verification"},
                       {"entry",
                        {{"type", "captcha"},
                         {"title", "验证"},
                         {"webview_uri", "https://www.example.com/captcha"},
                         {"params", {{"k", 1}}}}}});
    open();
    fill("ann@lantingmail.com", "secret88ab");
    tapLogin();
    ASSERT_TRUE(accountTestSettle([&] { return screen->isCaptchaPending(); }));
    const auto page = std::dynamic_pointer_cast<CaptchaPageStandIn>(navigation->topViewController());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->arguments["url"], "https://www.example.com/captcha");
    EXPECT_EQ(page->arguments["dataForSetup"], (Json{{"k", 1}}));
    EXPECT_EQ(page->arguments["title"], "验证");  // the page itself decides what it shows

    // Any other sender (another page, nobody) is not heard.
    const auto center = NSNotificationCenter::defaultCenter();
    center->postNotificationName(ZUNLoginManager::kCaptchaNotification, nullptr, kReturningProfile);
    center->postNotificationName(ZUNLoginManager::kCaptchaNotification, std::make_shared<UIViewController>(),
                                 kReturningProfile);
    advance(3);
    runUntilIdle();
    EXPECT_TRUE(announced.empty());
    EXPECT_TRUE(screen->isCaptchaPending());

    center->postNotificationName(ZUNLoginManager::kCaptchaNotification, page, kReturningProfile);
    ASSERT_TRUE(accountTestSettle([&] { return events.size() >= 2; }));
    EXPECT_EQ(events, (std::vector<std::string>{"notification", "login"}));
    EXPECT_EQ(announced[0][ZUNLoginManager::kUserInfoKey]["_id"], "U1");
    EXPECT_EQ(userInfoRequestsAtLogin, 1u);
    // A second verification after the first changes nothing.
    center->postNotificationName(ZUNLoginManager::kCaptchaNotification, page, kReturningProfile);
    runUntilIdle();
    EXPECT_EQ(announced.size(), 1u);
}

TEST_F(ZUNLoginScreenTest, RegistrationReportsAreCompletedAsJustRegistered) {
    open();
    // Without the network neither link goes anywhere.
    setReachable(false);
    ASSERT_TRUE(PlatformTouchSimulator::tap(screen->registerNewUserButton()));
    EXPECT_EQ(hud(), kZUNNoNetworkMessage);
    ASSERT_TRUE(PlatformTouchSimulator::tap(screen->forgetPasswordButton()));
    runUntilIdle();
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    setReachable(true);

    // No forgotten-password page is registered in this test: a visible placeholder.
    ASSERT_TRUE(PlatformTouchSimulator::tap(screen->forgetPasswordButton()));
    ASSERT_TRUE(accountTestSettle([&] { return navigation->viewControllers().size() == 2; }));
    const auto placeholder =
        std::dynamic_pointer_cast<ZUNUnavailableScreenViewController>(navigation->topViewController());
    ASSERT_TRUE(placeholder);
    EXPECT_EQ(placeholder->screenClassName(), "ZUNLoginForgetPasswordViewController");
    navigation->popViewControllerAnimated(false);

    // The screen becomes the SDK's background-login delegate when it has none;
    // the SDK's registration page is not available here, which it reports.
    const auto sdkManager = ZUNLoginViewController::sharedCorvaneCoinrailManager();
    sdkManager->setBackgroundLoginDelegate(nullptr);
    ZUNProgressHUD::dismiss();
    advance(1);
    window->layoutIfNeeded();
    ASSERT_TRUE(PlatformTouchSimulator::tap(screen->registerNewUserButton()));
    EXPECT_EQ(sdkManager->backgroundLoginDelegate(),
              std::static_pointer_cast<CorvaneCoinrailBackgroundLoginDelegate>(screen));
    ASSERT_TRUE(accountTestSettle([&] { return ZUNProgressHUD::currentKind() == ZUNProgressHUDKind::Error; }));
    EXPECT_NE(hud(), "");

    // A registration page reports the new account: it is popped and the
    // profile is asked for with "Just-Registered".
    server.answer("GET", "/shortcut/user-info/", kReturningProfile);
    auto registrationPage = std::make_shared<UIViewController>();
    navigation->pushViewController(registrationPage, false);
    screen->userLoginSuccess(Json{{"uid", "U9"},
                                  {"token", "T9"},
                                  {"deviceId", "D9"},
                                  {"userType", "corvane"},
                                  {"originGuestUid", ""},
                                  {"username", "new@lantingmail.com"}});
    EXPECT_EQ(navigation->topViewController(), registrationPage);  // not before the next turn
    ASSERT_TRUE(accountTestSettle([&] { return events.size() >= 2; }));
    // The profile request of the registration; the user-info refresh that
    // follows the login may already have gone out behind it.
    const auto profiles = userInfoRequests();
    ASSERT_FALSE(profiles.empty());
    EXPECT_EQ(profiles[0], "true");
    EXPECT_EQ(std::count(profiles.begin(), profiles.end(), "true"), 1);
    EXPECT_EQ(server.requests()[0].header("COINRAIL-USER-ID"), "U9");
    EXPECT_EQ(events, (std::vector<std::string>{"notification", "login"}));
    ASSERT_TRUE(loggedIn);
    EXPECT_EQ(loggedIn->displayName, "new@lantingmail.com");
}

TEST_F(ZUNLoginScreenTest, ReportWithoutCredentialsOrAFailedReportShowsAnError) {
    open();
    screen->userLoginSuccess(Json{{"uid", "U9"}, {"deviceId", "D9"}, {"username", "x@lantingmail.com"}});
    ASSERT_TRUE(accountTestSettle([&] { return hud() == ZUNLoginManager::kLoginFailedMessage; }));
    EXPECT_FALSE(screen->loginUser());
    screen->userLoginFail("注册失败");
    ASSERT_TRUE(accountTestSettle([&] { return hud() == "注册失败"; }));
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(navigation->topViewController(), screen);
}

TEST_F(ZUNLoginScreenTest, PasswordManagerFillsBothFieldsAndLogsIn) {
    server.answer("GET", "/shortcut/user-info/", kReturningProfile);
    const auto extension = PlatformPasswordManagerExtension::sharedExtension();
    extension->install();
    extension->saveLogin("http://m.lantinggames.com/login", "ann@lantingmail.com", "secret88ab");
    open();
    const auto item = properNavigationItem(*screen)->rightBarButtonItem();
    ASSERT_TRUE(item);
    EXPECT_EQ(item->style(), UIBarButtonItemStylePlain);

    // The user leaves the sheet: nothing changes.
    ASSERT_TRUE(item->simulateTap());
    ASSERT_EQ(extension->pendingRequests().size(), 1u);
    EXPECT_EQ(extension->pendingRequests()[0].urlString, ZUNLoginViewController::kPasswordManagerURLString);
    EXPECT_EQ(extension->pendingRequests()[0].from.lock(), screen);
    EXPECT_EQ(extension->pendingRequests()[0].sender.lock(), item);
    ASSERT_TRUE(extension->cancel());
    runUntilIdle();
    EXPECT_EQ(screen->passmereTextField()->text(), "");
    EXPECT_FALSE(screen->loginAnimationView());

    // The user picks the saved login: both fields, then the login.
    ASSERT_TRUE(item->simulateTap());
    ASSERT_TRUE(extension->chooseLogin(0));
    runUntilIdle();
    EXPECT_EQ(screen->passmereTextField()->text(), "ann@lantingmail.com");
    EXPECT_EQ(screen->passwordTextField()->text(), "secret88ab");
    EXPECT_TRUE(screen->loginAnimationView());
    ASSERT_TRUE(accountTestSettle([&] { return events.size() >= 2; }));
    EXPECT_EQ(events, (std::vector<std::string>{"notification", "login"}));
}

}  // namespace
