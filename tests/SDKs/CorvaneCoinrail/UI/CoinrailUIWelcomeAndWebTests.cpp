#include <gtest/gtest.h>

#include <map>

#include <nlohmann/json.hpp>

#include "CoinrailUITestFixture.h"
#include "Platform/CFNetwork/NSURLError.h"
#include "Platform/CFNetwork/NSURLProtocol.h"
#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIControl.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailLog.h"
#include "SDKs/CorvaneCoinrail/Manager/CorvaneCoinrailScheduler.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailNavigationController.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailUIRegistration.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailWebViewController.h"
#include "SDKs/CorvaneCoinrail/UI/SimpleHUD.h"

namespace {

using nlohmann::json;

using CoinrailWelcomeHUD = CoinrailUITest;

TEST_F(CoinrailWelcomeHUD, DropsInStaysAndRisesAway) {
    loginMail();
    const auto hud = SimpleHUD::sharedView();
    ASSERT_TRUE(SimpleHUD::showMessageInSharedView("ann,欢迎进入游戏！", 2));
    EXPECT_TRUE(hud->visible());
    EXPECT_TRUE(hud->animating());
    EXPECT_EQ(hud->imageName(), "CorvaneCoinrail.bundle/qwds-welcome.png");
    EXPECT_EQ(hud->stringLabel()->text(), std::optional<std::string>("ann,欢迎进入游戏！"));
    EXPECT_TRUE(hud->overlayView()->window()) << "in the front-most normal window";
    // 375 × 667 phone: d = floor(66.7) = 66.
    const CGPoint rest = hud->hudView()->center();
    EXPECT_EQ(rest.x, 187.5);
    EXPECT_EQ(rest.y, 66);
    EXPECT_EQ(SimpleHUD::startPoint().y, -66);

    // Touches pass through to the app's screen.
    const auto hit = window->hitTest(CGPointMake(187.5, 66), nullptr);
    EXPECT_TRUE(hit == host->view() || (hit && hit->isDescendantOfView(host->view())));

    advance(0.8);
    runUntilIdle();
    EXPECT_FALSE(hud->animating());
    EXPECT_TRUE(SimpleHUD::showMessageInSharedView("other", 10));
    EXPECT_EQ(hud->stringLabel()->text(), std::optional<std::string>("ann,欢迎进入游戏！"))
        << "a second welcome is dropped while one shows";
    advance(1.3);  // the timer at 2 s starts the rise-away
    runUntilIdle();
    EXPECT_FALSE(hud->visible());
    advance(0.6);
    runUntilIdle();
    EXPECT_FALSE(hud->animating());
    EXPECT_FALSE(SimpleHUD::isSharedViewVisible());
    EXPECT_FALSE(hud->superview()) << "banner and overlay leave the window";
}

TEST_F(CoinrailWelcomeHUD, PictureFollowsTheLoginTypeAndInactiveAppsWait) {
    CorvaneCoinrailRegisterUI();
    loginMail();
    const auto hud = SimpleHUD::sharedView();
    struct Case {
        const char* type;
        const char* picture;
    };
    const std::vector<Case> cases{{"guest", "CorvaneCoinrail.bundle/guest-welcome.png"},
                                  {"sinaweibo", "CorvaneCoinrail.bundle/sina-welcome.png"},
                                  {"mobile", "CorvaneCoinrail.bundle/mobile-welcome.png"},
                                  {"thirdparty", "CorvaneCoinrail.bundle/mobile-welcome.png"},  // kept
                                  {"corvane", "CorvaneCoinrail.bundle/qwds-welcome.png"}};
    auto& info = data().userInfos[*data().currentUsername];
    for (const auto& c : cases) {
        info["type"] = c.type;
        hud->showMessage("w", 2);
        EXPECT_EQ(hud->imageName(), c.picture) << c.type;
    }

    UIApplication::sharedApplication()->simulateResignActive();
    const auto scheduler = CorvaneCoinrailScheduler::sharedInstance();
    scheduler->needShowWelcome = false;
    EXPECT_FALSE(SimpleHUD::showMessageInSharedView("later", 2));
    EXPECT_TRUE(scheduler->needShowWelcome);
}

// Pages served in-process on "sdkpage://host/<name>".
std::map<std::string, std::string>& coinrailWebPages() {
    static std::map<std::string, std::string> pages;
    return pages;
}

class CoinrailWebPageProtocol : public NSURLProtocol {
public:
    using NSURLProtocol::NSURLProtocol;
    static bool canInitWithRequest(const NSURLRequest& request) {
        return request.URL() && request.URL()->scheme() == "sdkpage";
    }
    void startLoading() override {
        auto me = self<NSURLProtocol>();
        const auto it = coinrailWebPages().find(request().URL()->path());
        if (it == coinrailWebPages().end()) {
            client()->didFailWithError(me, PlatformURLErrors::error(NSURLErrorFileDoesNotExist, request().URL()));
            return;
        }
        const std::string& body = it->second;
        client()->didReceiveResponse(
            me, std::make_shared<NSURLResponse>(request().URL(), "text/html", body.size(), std::nullopt),
            NSURLCacheStorageNotAllowed);
        client()->didLoadData(me, NSData(body.begin(), body.end()));
        client()->didFinishLoading(me);
    }
    void stopLoading() override {}
};

// A page consuming "coinrailjs://" callbacks, as the SDK's pages do.
class CoinrailCallbackPage : public CorvaneCoinrailWebViewController {
public:
    bool dispatchURLRequest(const NSURLRequest& request) override {
        const std::string url = request.URL() ? request.URL()->absoluteString() : "";
        if (url.rfind("coinrailjs://", 0) == 0) {
            consumed.push_back(url);
            return false;
        }
        return true;
    }
    std::vector<std::string> consumed;
};

class CoinrailWebPage : public CoinrailUITest {
protected:
    void SetUp() override {
        CoinrailUITest::SetUp();
        NSURLProtocol::registerClass<CoinrailWebPageProtocol>();
        coinrailWebPages()["/a"] = "<html><head><title>A</title></head><body>a</body></html>";
        coinrailWebPages()["/b"] = "<html><head><title>B</title></head><body>b</body></html>";
        CorvaneCoinrailRegisterScreen<CoinrailCallbackPage>("CorvaneCoinrailLoginWebViewController");
    }
    void TearDown() override {
        NSURLProtocol::unregisterClass<CoinrailWebPageProtocol>();
        coinrailWebPages().clear();
        CoinrailUITest::TearDown();
    }
    std::shared_ptr<CoinrailCallbackPage> routed(const json& params, long type) {
        auto screen = CorvaneCoinrailScreenRegistry::make("CorvaneCoinrailLoginWebViewController",
                                                          "CorvaneCoinrailLoginWebViewController", params, type);
        return std::dynamic_pointer_cast<CoinrailCallbackPage>(screen);
    }
    bool loaded(const std::shared_ptr<CoinrailCallbackPage>& page, const std::string& title) {
        return runUntil(
            [&] {
                return page->webview() && !page->webview()->isLoading() && page->webview()->documentTitle() == title;
            },
            10);
    }
};

TEST_F(CoinrailWebPage, DirectURLAndRouterParametersLoad) {
    auto direct = routed(json{{"url", "sdkpage://host/a"}, {"title", "T"}}, 1);
    ASSERT_TRUE(direct);
    auto stack = CorvaneCoinrailNavigationController::initWithRootViewController(direct);
    CorvaneCoinrailViewControllerRouter::presentOverContext(stack, host);
    ASSERT_TRUE(loaded(direct, "A"));
    EXPECT_EQ(direct->title(), std::optional<std::string>("T"));
    EXPECT_FALSE(direct->indicator()->isAnimating());
    ASSERT_EQ(direct->navigationItem()->leftBarButtonItems().size(), 2u);
    EXPECT_TRUE(direct->closeButton()->isHidden());
    host->dismissViewControllerAnimated(false, nullptr);
    settle();

    ASSERT_EQ(CorvaneCoinrailViewControllerRouter::sharedRouter()->routeToPath(
                  std::string("webLogin"), host, json{{"urlString", "sdkpage://host/b"}, {"title", "注册"}}, 1),
              CorvaneCoinrailRouteResult::Opened);
    auto navigation = std::dynamic_pointer_cast<UINavigationController>(host->presentedViewController());
    ASSERT_TRUE(navigation);
    auto page = std::dynamic_pointer_cast<CoinrailCallbackPage>(navigation->viewControllers().front());
    ASSERT_TRUE(loaded(page, "B"));
    EXPECT_EQ(page->title(), std::optional<std::string>("注册"));
    EXPECT_EQ(page->url, std::optional<std::string>("sdkpage://host/b"));
}

TEST_F(CoinrailWebPage, BareContainerPageKeepsItsBar) {
    auto page = routed(json{{"url", "sdkpage://host/a"}, {"disableRenderNavBar", true}}, 1);
    auto stack = CorvaneCoinrailNavigationController::initWithRootViewController(page);
    CorvaneCoinrailViewControllerRouter::presentOverContext(stack, host);
    ASSERT_TRUE(loaded(page, "A"));
    EXPECT_TRUE(page->navigationItem()->leftBarButtonItems().empty());
    EXPECT_FALSE(page->closeButton());
    EXPECT_EQ(page->webview()->delegate(), page);
}

TEST_F(CoinrailWebPage, BackWalksTheHistoryThenLeaves) {
    auto root = std::make_shared<CoinrailUIProbeScreen>();
    auto stack = CorvaneCoinrailNavigationController::initWithRootViewController(root);
    CorvaneCoinrailViewControllerRouter::presentOverContext(stack, host);
    settle();
    ASSERT_EQ(root->pushLoginWebViewControllerWithURLString("sdkpage://host/a", std::string("A"), std::nullopt),
              CorvaneCoinrailRouteResult::Opened);
    settle();
    auto page = std::dynamic_pointer_cast<CoinrailCallbackPage>(stack->topViewController());
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->isPushSegue);
    ASSERT_TRUE(loaded(page, "A"));
    page->webview()->stringByEvaluatingJavaScriptFromString("location.href = 'sdkpage://host/b'");
    ASSERT_TRUE(loaded(page, "B"));

    // The platform's navigation bar does not host bar items' custom views, so
    // the bar's back button is pressed through its control events.
    page->backButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    ASSERT_TRUE(loaded(page, "A"));
    EXPECT_FALSE(page->closeButton()->isHidden()) << "shown once the user went back";
    EXPECT_EQ(stack->topViewController(), page);
    page->backButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);  // first page: leaves
    settle();
    EXPECT_EQ(stack->topViewController(), root);
    EXPECT_TRUE(recorder->events.empty());
}

TEST_F(CoinrailWebPage, CallbacksAreConsumedAndLoggedWithoutTokens) {
    auto page = routed(json{{"url", "sdkpage://host/a"}}, 1);
    auto stack = CorvaneCoinrailNavigationController::initWithRootViewController(page);
    CorvaneCoinrailViewControllerRouter::presentOverContext(stack, host);
    ASSERT_TRUE(loaded(page, "A"));
    CorvaneCoinrailLog::setDebugMode(true);
    testing::internal::CaptureStderr();
    page->webview()->stringByEvaluatingJavaScriptFromString(
        "location.href = 'coinrailjs://oauth/passmere/success?id=U1&token=SECRET1&display_username=ann'");
    ASSERT_TRUE(runUntil([&] { return !page->consumed.empty(); }, 10));
    runUntilIdle();
    const std::string log = testing::internal::GetCapturedStderr();
    CorvaneCoinrailLog::setDebugMode(false);
    EXPECT_EQ(page->webview()->documentTitle(), "A") << "a consumed request is not loaded";
    EXPECT_NE(log.find("request is coinrailjs://oauth/passmere/success?id=U1&token=***&display_username=ann"),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("SECRET1"), std::string::npos);

    // The root page of its stack: close ends the dialog.
    page->close();
    settle();
    EXPECT_FALSE(host->presentedViewController());
    EXPECT_EQ(recorder->events, std::vector<std::string>{"finish"});
}

TEST(CoinrailMaskedURL, SecretFieldsAreMasked) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"coinrailjs://oauth/weibo/success?id=1&token=abc", "coinrailjs://oauth/weibo/success?id=1&token=***"},
        {"https://x/services/ticketlogin?ticket=T&url=u", "https://x/services/ticketlogin?ticket=***&url=u"},
        {"https://x/a?Access_Token=z#sessionId=q&k", "https://x/a?Access_Token=***#sessionId=***&k"},
        {"https://x/a?passmereKey=1&display_username=ann", "https://x/a?passmereKey=***&display_username=ann"},
        {"https://x/plain", "https://x/plain"},
        {"?", "?"},
        {"", ""},
        {"a?token", "a?token"},
        {"a?=x&&token=", "a?=x&&token=***"},
    };
    for (const auto& [url, masked] : cases) EXPECT_EQ(CorvaneCoinrailMaskedURLForLog(url), masked) << url;
}

}  // namespace
