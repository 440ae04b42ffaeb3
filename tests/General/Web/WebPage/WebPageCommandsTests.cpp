#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Navigation/ZUNUINavigationController.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "General/Web/Bridge/ZUNNativeCallWhiteListModel.h"
#include "General/Web/Bridge/ZUNUIWebViewDelegate.h"
#include "General/Web/WebPage/ZUNUIWebView.h"
#include "General/Web/WebPage/ZUNWebViewController.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/UIKit/UIPasteboard.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"
#include "Support/HUD/ZUNProgressHUD.h"
#include "WebPageTestFixture.h"

namespace {

// Pages shown with loadHTMLString under a template address or a web site:
// the commands need no served files.
const char* kCommandsPage =
    "<script>var calls = [];"
    "function back(){ calls.push('back'); }"
    "function done(v){ calls.push('done ' + JSON.stringify(v)); }"
    "function call(u){ var f = document.createElement('iframe'); f.src = u;"
    " document.body.appendChild(f); document.body.removeChild(f); }"
    "</script>";

class WebPageCommandsTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        model = ZUNNativeCallWhiteListModel::modelWithJSON(Json::parse(R"({
          "whitelist": {"http": [{"site": "^https://www\\.trusted\\.com$", "apis": "^set_title$", "namespace": "zunjs"}]},
          "launch_entry": [{"sites": "^zunjs://launch/entry", "types": ["article"]}]
        })"));
        ZUNUIWebViewDelegate::setWhiteListProvider([this] { return model; });
        window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
        root = std::make_shared<UIViewController>();
        navigation = ZUNUINavigationController::initWithRootViewController(root);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        runUntilIdle();
        page = show("html://html/ps/html/t.html");
    }
    void TearDown() override {
        ZUNUIWebViewDelegate::setWhiteListProvider(nullptr);
        PlatformTest::TearDown();
    }
    std::shared_ptr<ZUNWebViewController> show(const std::string& site) {
        auto controller = ZUNWebViewController::init();
        navigation->pushViewController(controller, false);
        advance(1);
        controller->webView()->loadHTMLString(kCommandsPage, NSURL::URLWithString(site));
        EXPECT_TRUE(runUntil([&] { return controller->isWebDidFinish(); }));
        return controller;
    }
    // The page sends the command with the data as JSON.
    void send(const std::string& command, const Json& data = nullptr) {
        std::string url = "zunjs://" + command;
        if (!data.is_null()) url += "?data=" + webPagePercentEncoded(data.dump());
        page->webView()->stringByEvaluatingJavaScriptFromString("call('" + url + "')");
    }
    std::string calls() { return page->webView()->stringByEvaluatingJavaScriptFromString("calls.join('|')"); }

    std::shared_ptr<ZUNNativeCallWhiteListModel> model;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UIViewController> root;
    std::shared_ptr<ZUNUINavigationController> navigation;
    std::shared_ptr<ZUNWebViewController> page;
};

TEST_F(WebPageCommandsTest, TitleCopyTipsAndNothingCommands) {
    page->webView()->stringByEvaluatingJavaScriptFromString(
        "call('zunjs://set_title?data=%7B%22title%22%3A%22abc%22%7D')");
    EXPECT_EQ(page->title(), std::optional<std::string>("abc"));
    send("set_title", Json::object());
    EXPECT_EQ(page->title(), std::nullopt);

    UIPasteboard::generalPasteboard()->setString("before");
    send("copy", Json{{"content", "x"}, {"callback", "done"}});
    EXPECT_EQ(UIPasteboard::generalPasteboard()->string(), "x");
    send("copy", Json{{"callback", "done"}});
    EXPECT_EQ(calls(), "done {\"copied\":true}|done {\"copied\":false}");

    struct Tip {
        Json data;
        ZUNProgressHUDKind kind;
    };
    for (const auto& tip : std::vector<Tip>{{Json{{"msg", "m"}, {"status", "ok"}}, ZUNProgressHUDKind::Success},
                                            {Json{{"msg", "m"}, {"status", "fail"}}, ZUNProgressHUDKind::Error},
                                            {Json{{"msg", "m"}, {"status", "warn"}}, ZUNProgressHUDKind::None},
                                            {Json{{"msg", ""}, {"status", "ok"}}, ZUNProgressHUDKind::None}}) {
        ZUNProgressHUD::dismiss();
        advance(1);
        send("show_tips", tip.data);
        EXPECT_EQ(ZUNProgressHUD::currentKind(), tip.kind) << tip.data.dump();
        if (tip.kind != ZUNProgressHUDKind::None) {
            EXPECT_EQ(ZUNProgressHUD::currentStatus(), "m");
        }
    }

    const auto before = page->webView()->frame();
    send("loading_failed");
    EXPECT_EQ(page->webView()->frame(), before);
    EXPECT_EQ(calls(), "done {\"copied\":true}|done {\"copied\":false}");
}

TEST_F(WebPageCommandsTest, LaunchHtmlPushesTrustedPagesAndCallsBackOnReturn) {
    send("launch/html", Json{{"url", "html://html/ps/html/next.html"}, {"callback", "back"}, {"data", {{"id", "n1"}}}});
    advance(1);
    auto pushed = std::dynamic_pointer_cast<ZUNWebViewController>(navigation->topViewController());
    ASSERT_TRUE(pushed);
    ASSERT_NE(pushed, page);
    EXPECT_EQ(pushed->url(), "html://html/ps/html/next.html");
    EXPECT_EQ(pushed->dataForSetup(), Json({{"id", "n1"}}));
    EXPECT_EQ(calls(), "");
    navigation->popViewControllerAnimated(false);
    advance(1);
    runUntilIdle();
    EXPECT_EQ(calls(), "back");
    // Once only.
    navigation->pushViewController(ZUNWebViewController::init(), false);
    advance(1);
    navigation->popViewControllerAnimated(false);
    advance(1);
    EXPECT_EQ(calls(), "back");

    // Addresses the white list does not trust are not opened.
    const auto depth = navigation->viewControllers().size();
    send("launch/html", Json{{"url", "https://attacker.example/phish"}, {"callback", "back"}});
    advance(1);
    EXPECT_EQ(navigation->viewControllers().size(), depth);
    send("launch/html", Json{{"url", "https://www.trusted.com"}});
    advance(1);
    EXPECT_EQ(navigation->viewControllers().size(), depth + 1);
}

TEST_F(WebPageCommandsTest, LaunchEntryOpensOnlyListedTypes) {
    send("launch/html", Json{{"url", "html://html/ps/html/a.html"}, {"callback", "back"}});
    advance(1);
    navigation->popViewControllerAnimated(false);
    advance(1);
    send("launch/html", Json{{"url", "html://html/ps/html/a.html"}, {"callback", "back"}});
    advance(1);
    auto pushed = navigation->topViewController();
    ASSERT_EQ(page->launchCallback(), "back");

    const auto depth = navigation->viewControllers().size();
    // A type outside the list: nothing, the callback is not stored.
    send("launch/entry",
         Json{{"entry", {{"type", "game"}, {"webview_uri", "html://html/ps/html/g.html"}}}, {"callback", "done"}});
    EXPECT_EQ(navigation->topViewController(), pushed);
    EXPECT_EQ(navigation->viewControllers().size(), depth);
    // The earlier callback stays.
    EXPECT_EQ(page->launchCallback(), "back");
    send("launch/entry", Json{{"callback", "done"}});
    EXPECT_EQ(page->launchCallback(), "back");
}

TEST_F(WebPageCommandsTest, CaptchaResultIsPostedAfterTheDecision) {
    std::vector<Json> posted;
    auto observer = NSNotificationCenter::defaultCenter()->addObserverForName(
        ZUNLoginManager::kCaptchaNotification, nullptr, nullptr,
        [&posted](const NSNotification& note) { posted.push_back(note.userInfo()); });
    send("verified/shortcut/user-info/", Json{{"ticket", "t"}});
    EXPECT_TRUE(posted.empty());
    runUntilIdle();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0], Json({{"ticket", "t"}}));
    NSNotificationCenter::defaultCenter()->removeObserver(observer);
}

TEST_F(WebPageCommandsTest, CommandListAndMissingFeaturesAnswerNotAvailable) {
    // The page's commands are listed with the app's own.
    page->webView()->stringByEvaluatingJavaScriptFromString(
        "call('qwds-mobile-js://api/check?data=' + encodeURIComponent(JSON.stringify("
        "{apis: ['login/getinfo', 'share', 'verified/shortcut/user-info/', 'nothing'], callback: 'done'})))");
    runUntilIdle();
    EXPECT_EQ(calls(),
              "done {\"login/getinfo\":true,\"nothing\":false,\"share\":true,\"verified/shortcut/user-info/\":true}");

    for (const char* command : {"video/play", "load_comment", "load_pk_comment", "download_game"}) {
        ZUNProgressHUD::dismiss();
        advance(1);
        send(command, Json::object());
        EXPECT_EQ(ZUNProgressHUD::currentKind(), ZUNProgressHUDKind::Error) << command;
        EXPECT_EQ(ZUNProgressHUD::currentStatus().value_or("").rfind("not available", 0), 0u) << command;
    }
}

TEST_F(WebPageCommandsTest, FinishPopsAndWebPagesReachOnlyListedCommands) {
    // A trusted web site may set the title but not pop the screen.
    page = show("https://www.trusted.com");
    send("set_title", Json{{"title", "web"}});
    EXPECT_EQ(page->title(), std::optional<std::string>("web"));
    const auto depth = navigation->viewControllers().size();
    send("finish");
    advance(1);
    EXPECT_EQ(navigation->viewControllers().size(), depth);

    // A template page may.
    page = show("html://html/ps/html/t.html");
    send("finish");
    advance(1);
    EXPECT_EQ(navigation->viewControllers().size(), depth);
    EXPECT_NE(navigation->topViewController(), page);
}

}  // namespace
