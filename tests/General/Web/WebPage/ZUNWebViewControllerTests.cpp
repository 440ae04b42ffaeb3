#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "General/Configuration/ZUNConfigurationReader.h"
#include "General/Navigation/ZUNUINavigationController.h"
#include "General/Router/ZUNEntryHandler.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "General/Web/Bridge/ZUNNativeCallWhiteListModel.h"
#include "General/Web/Bridge/ZUNUIWebViewDelegate.h"
#include "General/Web/WebPage/ZUNUIWebView.h"
#include "General/Web/WebPage/ZUNWebPageScreens.h"
#include "General/Web/WebPage/ZUNWebViewController.h"
#include "Platform/CFNetwork/NSURLError.h"
#include "Platform/CFNetwork/NSURLProtocol.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UIPasteboard.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

// Pages written for these tests, by absolute URL without the query.
std::map<std::string, std::string>& webPageTestPages() {
    static std::map<std::string, std::string> pages;
    return pages;
}
std::vector<std::string>& webPageTestRequests() {
    static std::vector<std::string> requests;
    return requests;
}

class WebPageTestProtocol : public NSURLProtocol {
public:
    using NSURLProtocol::NSURLProtocol;
    static bool canInitWithRequest(const NSURLRequest& request) {
        return request.URL() && (request.URL()->scheme() == "html" || request.URL()->scheme() == "https");
    }
    void startLoading() override {
        auto self = this->self<NSURLProtocol>();
        const std::string url = request().URL()->absoluteString();
        webPageTestRequests().push_back(url);
        auto it = webPageTestPages().find(url.substr(0, url.find('?')));
        if (it == webPageTestPages().end()) {
            client()->didFailWithError(self, PlatformURLErrors::error(NSURLErrorFileDoesNotExist, request().URL()));
            return;
        }
        const std::string& body = it->second;
        client()->didReceiveResponse(
            self, std::make_shared<NSURLResponse>(request().URL(), "text/html", body.size(), std::nullopt),
            NSURLCacheStorageNotAllowed);
        client()->didLoadData(self, NSData(body.begin(), body.end()));
        client()->didFinishLoading(self);
    }
    void stopLoading() override {}
};

// A template that records the calls it receives in `calls`.
const char* kWebPageTemplate =
    "<title>%TITLE%</title><script>var calls = [];"
    "function init(v){ calls.push('init ' + JSON.stringify(v)); }"
    "function setup(v){ calls.push(arguments.length ? 'setup ' + JSON.stringify(v) : 'setup'); }"
    "function back(){ calls.push('back'); }"
    "function done(v){ calls.push('done ' + JSON.stringify(v)); }"
    "function call(u){ var f = document.createElement('iframe'); f.src = u;"
    " document.body.appendChild(f); document.body.removeChild(f); }"
    "</script>";

std::string webPageTemplate(const std::string& title) {
    std::string page = kWebPageTemplate;
    page.replace(page.find("%TITLE%"), 7, title);
    return page;
}

const char* kTemplateBase = "html://html/ps/html/";

class WebViewControllerTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        NSURLProtocol::registerClass<WebPageTestProtocol>();
        model = ZUNNativeCallWhiteListModel::modelWithJSON(Json::parse(R"({
          "whitelist": {"http": [{"site": "trusted.com", "apis": "^set_title$", "namespace": "zunjs"}]},
          "launch_entry": [{"sites": "^zunjs://launch/entry", "types": ["article"]}]
        })"));
        ZUNUIWebViewDelegate::setWhiteListProvider([this] { return model; });
        webPageTestPages()[std::string(kTemplateBase) + "t.html"] = webPageTemplate("template");
        webPageTestPages()[std::string(kTemplateBase) + "untitled.html"] = webPageTemplate("");
        webPageTestPages()[std::string(kTemplateBase) + "second.html"] = webPageTemplate("second");
        webPageTestPages()["https://www.trusted.com/p"] = webPageTemplate("web");
        window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
        root = std::make_shared<UIViewController>();
        navigation = ZUNUINavigationController::initWithRootViewController(root);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        runUntilIdle();
    }
    void TearDown() override {
        ZUNUIWebViewDelegate::setWhiteListProvider(nullptr);
        NSURLProtocol::unregisterClass<WebPageTestProtocol>();
        webPageTestPages().clear();
        webPageTestRequests().clear();
        PlatformTest::TearDown();
    }
    // A page pushed onto the stack and loaded.
    std::shared_ptr<ZUNWebViewController> open(const std::string& url, Json setup = nullptr) {
        auto page = ZUNWebViewController::init();
        page->setDataForSetup(std::move(setup));
        page->setUrl(url);
        navigation->pushViewController(page, false);
        waitForLoad(page);
        return page;
    }
    void waitForLoad(const std::shared_ptr<ZUNWebViewController>& page) {
        ASSERT_TRUE(runUntil([&] { return page->isWebDidFinish() && !page->webView()->isLoading(); }));
        runUntilIdle();
    }
    static std::string calls(const std::shared_ptr<ZUNWebViewController>& page) {
        return page->webView()->stringByEvaluatingJavaScriptFromString("calls.join('|')");
    }
    // The page sends a bridge URL as pages do.
    static void send(const std::shared_ptr<ZUNWebViewController>& page, const std::string& url) {
        page->webView()->stringByEvaluatingJavaScriptFromString("call('" + url + "')");
    }

    std::shared_ptr<ZUNNativeCallWhiteListModel> model;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UIViewController> root;
    std::shared_ptr<ZUNUINavigationController> navigation;
};

TEST_F(WebViewControllerTest, InitBuildsTheViewAndUrlLoadsAtOnce) {
    auto page = ZUNWebViewController::init();
    ASSERT_TRUE(page->isViewLoaded());
    ASSERT_TRUE(page->webView());
    EXPECT_TRUE(page->standalone());
    EXPECT_GT(page->webView()->scrollView()->contentInset().top, 0);
    // The web view holds its bridge delegate; the delegate reaches the page.
    ASSERT_TRUE(page->webView()->realDelegate());
    EXPECT_EQ(page->webView()->realDelegate()->delegate().get(), static_cast<UIWebViewDelegate*>(page.get()));
    page->setStandalone(false);
    EXPECT_EQ(page->webView()->scrollView()->contentInset().top, 0);

    // Empty or non-text addresses change nothing.
    page->setUrl(Json(""));
    page->setUrl(Json(5));
    EXPECT_EQ(page->url(), "");
    EXPECT_FALSE(page->webView()->isLoading());
    EXPECT_FALSE(page->webView()->request());

    page->setUrl(std::string(kTemplateBase) + "t.html");
    EXPECT_TRUE(page->webView()->isLoading());
}

TEST_F(WebViewControllerTest, TemplatesGetTheSuffixAndInitThenSetupAfterEveryLoad) {
    auto page = open(std::string(kTemplateBase) + "t.html", Json{{"id", "a1"}});
    ASSERT_EQ(webPageTestRequests().size(), 1u);
    EXPECT_EQ(webPageTestRequests()[0], std::string(kTemplateBase) + "t.html?from=app&platform=ios");
    const std::string host = Json{{"host", ZUNConfigurationReader::reader()->objectForKey("HOST")}}.dump();
    EXPECT_EQ(calls(page), "init " + host + "|setup {\"id\":\"a1\"}");
    EXPECT_FALSE(page->loadingView()->superview());

    // Without data: setup(); a web page loads unchanged.
    auto web = open("https://www.trusted.com/p?x=1");
    EXPECT_EQ(webPageTestRequests().back(), "https://www.trusted.com/p?x=1");
    EXPECT_EQ(calls(web), "init " + host + "|setup");

    // The page reloads when missing static files arrived.
    NSNotificationCenter::defaultCenter()->postNotificationName(
        "ZUNStaticFilesManagerReUpdateFilesSucceedNotification");
    // (both pages are alive, both reload)
    ASSERT_TRUE(runUntil([&] { return webPageTestRequests().size() == 4; }));
}

TEST_F(WebViewControllerTest, QueryRemovalAndWebServiceCalls) {
    auto page = ZUNWebViewController::init();
    struct Case {
        std::string url;
        std::string expected;
    };
    for (const auto& c : std::vector<Case>{{"https://a.org/p?x=1&y=2", "https://a.org/p?"},
                                           {"https://a.org/p", "https://a.org/p"},
                                           {"https://a.org/p?", "https://a.org/p?"}}) {
        page->setUrl(c.url);
        EXPECT_EQ(page->removeQueryString(), c.expected) << c.url;
    }
    page = open(std::string(kTemplateBase) + "t.html");
    page->callWebService("done", Json{{"ok", 1}});
    page->callWebService("done", Json::object());
    page->callWebService("done", Json::array({1}));
    page->callWebService("missing", Json{{"ok", 1}});  // defined as an empty function, no error
    page->callWebService("", Json{{"ok", 1}});
    EXPECT_EQ(page->webView()->stringByEvaluatingJavaScriptFromString("calls.slice(2).join('|')"),
              "done {\"ok\":1}|done undefined|done undefined");
    EXPECT_EQ(page->webView()->stringByEvaluatingJavaScriptFromString("typeof missing"), "function");
}

TEST_F(WebViewControllerTest, ThePageFillsTheScreenAndFollowsItsContentSize) {
    auto page = open(std::string(kTemplateBase) + "t.html");
    const CGRect screen = UIScreen::mainScreen()->bounds();
    EXPECT_EQ(page->webView()->frame().size.width, screen.size.width);
    EXPECT_EQ(page->webView()->frame().size.height, screen.size.height);
    // Without a "$('body').height()" the scroll view's content height counts.
    page->webView()->stringByEvaluatingJavaScriptFromString("document.body.style.height = '1500px'");
    EXPECT_EQ(page->HTMLBodyHeight(), 1500);
    page->webView()->stringByEvaluatingJavaScriptFromString(
        "window.$ = function(){ return {height: function(){ return 640; }}; }");
    EXPECT_EQ(page->HTMLBodyHeight(), 640);
    page->webView()->stringByEvaluatingJavaScriptFromString(
        "window.$ = function(){ return {height: function(){ return 'tall'; }}; }");
    EXPECT_EQ(page->HTMLBodyHeight(), 1500);
    // "set_height" does not resize a page without comments.
    send(page, "zunjs://set_height?data=%7B%22height%22%3A300%7D");
    EXPECT_EQ(page->webView()->frame().size.height, screen.size.height);
}

TEST_F(WebViewControllerTest, BackWalksThePageHistoryBeforeThePopAndCloseLeaves) {
    auto page = open(std::string(kTemplateBase) + "t.html");
    EXPECT_TRUE(page->navigationItem()->leftBarButtonItems().empty());
    // Shown once the document at that address has finished.
    auto shows = [&page](const std::string& url) {
        return runUntil([&] {
            return page->webView()->URL() && page->webView()->URL()->absoluteString() == url &&
                   !page->webView()->isLoading();
        });
    };
    // A link to another page: the close button joins the back button.
    page->webView()->stringByEvaluatingJavaScriptFromString("location.href = 'second.html'");
    ASSERT_TRUE(shows(std::string(kTemplateBase) + "second.html"));
    EXPECT_TRUE(page->navigationItem()->leftBarButtonItems().empty());
    page->webView()->stringByEvaluatingJavaScriptFromString("location.href = 'untitled.html'");
    ASSERT_TRUE(shows(std::string(kTemplateBase) + "untitled.html"));
    ASSERT_EQ(page->navigationItem()->leftBarButtonItems().size(), 1u);
    EXPECT_EQ(page->navigationItem()->leftBarButtonItems()[0], page->closeButton());
    EXPECT_TRUE(page->navigationItem()->leftItemsSupplementBackButton());

    EXPECT_FALSE(page->willGoBack());
    ASSERT_TRUE(shows(std::string(kTemplateBase) + "second.html"));
    EXPECT_EQ(navigation->topViewController(), page);
    EXPECT_FALSE(page->willGoBack());
    ASSERT_TRUE(shows(std::string(kTemplateBase) + "t.html?from=app&platform=ios"));
    EXPECT_TRUE(page->willGoBack());

    // The close button pops the screen at once.
    page->close();
    advance(1);
    EXPECT_EQ(navigation->topViewController(), root);
    EXPECT_TRUE(page->navigationItem()->leftBarButtonItems().empty());
}

TEST_F(WebViewControllerTest, ThePageTitleFillsAnUntitledScreenOnly) {
    auto page = open(std::string(kTemplateBase) + "untitled.html");
    advance(1);
    EXPECT_EQ(page->title(), std::optional<std::string>(""));

    auto named = ZUNWebViewController::init();
    named->setTitle(std::string("from entry"));
    named->setUrl(std::string(kTemplateBase) + "t.html");
    navigation->pushViewController(named, false);
    waitForLoad(named);
    advance(1);
    EXPECT_EQ(named->title(), std::optional<std::string>("from entry"));

    auto fresh = open(std::string(kTemplateBase) + "t.html");
    advance(1);
    EXPECT_EQ(fresh->title(), std::optional<std::string>("template"));
}

TEST_F(WebViewControllerTest, FailedLoadsShowTheFailedPlaceholderAndItsTapRetries) {
    auto page = ZUNWebViewController::init();
    page->setUrl(std::string(kTemplateBase) + "missing.html");
    navigation->pushViewController(page, false);
    ASSERT_TRUE(runUntil([&] { return page->loadingView()->status() == ZUNLoadingView::Failed; }));
    webPageTestPages()[std::string(kTemplateBase) + "missing.html"] = webPageTemplate("found");
    page->loadingViewDidTap(*page->loadingView());
    waitForLoad(page);
    EXPECT_EQ(page->webView()->documentTitle(), "found");
}

TEST_F(WebViewControllerTest, TheRegistryMakesThePageTheEntryRouterAsksFor) {
    ZUNWebPageScreens::registerScreens();
    const Json entry{{"type", "not-a-registered-type"},
                     {"webview_uri", std::string(kTemplateBase) + "t.html"},
                     {"params", {{"id", "7"}}},
                     {"title", "Entry title"}};
    auto screen = ZUNEntryHandler::handler()->getViewControllerWithEntry(entry);
    auto page = std::dynamic_pointer_cast<ZUNWebViewController>(screen);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->url(), std::string(kTemplateBase) + "t.html");
    EXPECT_EQ(page->dataForSetup(), Json({{"id", "7"}}));
    EXPECT_EQ(page->entry(), entry);
    EXPECT_EQ(page->title(), std::optional<std::string>("Entry title"));
    EXPECT_TRUE(page->hidesBottomBarWhenPushed());
    navigation->pushViewController(page, false);
    waitForLoad(page);
    EXPECT_NE(calls(page).find("setup {\"id\":\"7\"}"), std::string::npos);
}

}  // namespace
