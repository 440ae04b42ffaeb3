/*
 * Drives a web page screen inside a navigation controller and checks its loading, its calls into
 * page script, its history, title and failure handling, and how it is made from a router entry.
 * The fixture serves small templates that log the script calls they get, so a test can read back
 * what the screen called and in which order. Most tests open a page, wait until it has loaded, and
 * then compare the server's request list or the script log. Waiting matters because loads end
 * later than the call that starts them.
 */
#include <gtest/gtest.h>

#include <algorithm>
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
#include "SDKs/CorvaneShare/CorvaneShare.h"
#include "Support/HUD/ZUNProgressHUD.h"
#include "WebPageTestFixture.h"

namespace {

const char* kTemplateBase = kWebPageTemplateBase;

class WebViewControllerTest : public WebPageControllerFixture {
protected:
    // The base set-up runs first because the pages are served through what it prepares. The three
    // templates differ in their title, and "untitled.html" has an empty one for the title and
    // history tests.
    void SetUp() override {
        WebPageControllerFixture::SetUp();
        serveTemplate("t.html", webPageTemplate("template"));
        serveTemplate("untitled.html", webPageTemplate(""));
        serveTemplate("second.html", webPageTemplate("second"));
        serve("https://www.trusted.com/p", webPageTemplate("web"));
    }
};

TEST_F(WebViewControllerTest, InitBuildsTheViewAndUrlLoadsAtOnce) {
    EXPECT_FALSE(CorvaneShare::sharedInstance()->shareChannelExist());
    auto page = ZUNWebViewController::init();
    ASSERT_TRUE(page->isViewLoaded());
    EXPECT_TRUE(CorvaneShare::sharedInstance()->shareChannelExist()) << "the page sets the share channels up";
    ASSERT_TRUE(page->webView());
    EXPECT_TRUE(page->standalone());
    EXPECT_GT(page->webView()->scrollView()->contentInset().top, 0);
    // The web view holds its bridge delegate; the delegate reaches the page.
    ASSERT_TRUE(page->webView()->realDelegate());
    // The cast picks the delegate base of the page, so both sides of the comparison have the same
    // pointer type and point at the same base part.
    EXPECT_EQ(page->webView()->realDelegate()->delegate().get(), static_cast<UIWebViewDelegate*>(page.get()));
    page->setStandalone(false);
    EXPECT_EQ(page->webView()->scrollView()->contentInset().top, 0);

    // Empty or non-text addresses change nothing.
    page->setUrl(Json(""));
    page->setUrl(Json(5));
    EXPECT_EQ(page->url(), "");
    EXPECT_FALSE(page->webView()->isLoading());
    EXPECT_FALSE(page->webView()->request());

    // The page has not been pushed onto a navigation controller here: setting the address is
    // enough to start the load, since the view already exists.
    page->setUrl(std::string(kTemplateBase) + "t.html");
    EXPECT_TRUE(page->webView()->isLoading());
}

TEST_F(WebViewControllerTest, TemplatesGetTheSuffixAndInitThenSetupAfterEveryLoad) {
    auto page = open(std::string(kTemplateBase) + "t.html", Json{{"id", "a1"}});
    ASSERT_EQ(requests().size(), 1u);
    EXPECT_EQ(requests()[0], std::string(kTemplateBase) + "t.html?from=app&platform=ios");
    // The expected host is read from the same configuration as the app's, so the test holds for
    // whichever host is configured.
    const std::string host = Json{{"host", ZUNConfigurationReader::reader()->objectForKey("HOST")}}.dump();
    EXPECT_EQ(calls(page), "init " + host + "|setup {\"id\":\"a1\"}");
    EXPECT_FALSE(page->loadingView()->superview());

    // Without data: setup(); a web page loads unchanged.
    auto web = open("https://www.trusted.com/p?x=1");
    EXPECT_EQ(requests().back(), "https://www.trusted.com/p?x=1");
    // Without data, setup is called with no argument at all, not with null or an empty object.
    EXPECT_EQ(calls(web), "init " + host + "|setup");

    // The page reloads when missing static files arrived: both pages are
    // alive, both load again (at once) and get init and setup again.
    NSNotificationCenter::defaultCenter()->postNotificationName(
        "ZUNStaticFilesManagerReUpdateFilesSucceedNotification");
    EXPECT_TRUE(page->webView()->isLoading());
    EXPECT_TRUE(web->webView()->isLoading());
    waitForLoad(page);
    waitForLoad(web);
    const auto all = requests();
    ASSERT_EQ(all.size(), 4u);
    // The two reloads may reach the server in either order, so each address is counted among the
    // last two requests instead of being compared by position. A match with the first request also
    // shows that the suffix was not added twice.
    EXPECT_EQ(std::count(all.begin() + 2, all.end(), all[0]), 1);
    EXPECT_EQ(std::count(all.begin() + 2, all.end(), all[1]), 1);
    // The log holds one init and one setup again, not two of each, because the reloaded document
    // starts with a new log.
    EXPECT_EQ(calls(page), "init " + host + "|setup {\"id\":\"a1\"}");
    EXPECT_EQ(calls(web), "init " + host + "|setup");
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
    // Only an object with members is passed on as the argument. The empty object and the array
    // both arrive as undefined, and the call with an empty name leaves no entry.
    page->callWebService("done", Json{{"ok", 1}});
    page->callWebService("done", Json::object());
    page->callWebService("done", Json::array({1}));
    page->callWebService("missing", Json{{"ok", 1}});  // defined as an empty function, no error
    page->callWebService("", Json{{"ok", 1}});
    // The first two entries are init and setup from the load, so slice(2) leaves just the calls
    // made here.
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
    // The height is asked of the page's "$" first and falls back to the scroll view. In this test
    // that gives 1500 without "$", 640 from it, and 1500 again once it answers with the text
    // "tall".
    EXPECT_EQ(page->HTMLBodyHeight(), 1500);
    page->webView()->stringByEvaluatingJavaScriptFromString(
        "window.$ = function(){ return {height: function(){ return 640; }}; }");
    EXPECT_EQ(page->HTMLBodyHeight(), 640);
    page->webView()->stringByEvaluatingJavaScriptFromString(
        "window.$ = function(){ return {height: function(){ return 'tall'; }}; }");
    EXPECT_EQ(page->HTMLBodyHeight(), 1500);
    // "set_height" does not resize a page without comments.
    send(page, "zunjs://set_height?data=%7B%22height%22%3A300%7D");
    // The message carries {"height":300}, yet the web view keeps the full height of the screen.
    EXPECT_EQ(page->webView()->frame().size.height, screen.size.height);
}

TEST_F(WebViewControllerTest, BackWalksThePageHistoryBeforeThePopAndCloseLeaves) {
    auto page = open(std::string(kTemplateBase) + "t.html");
    EXPECT_TRUE(page->navigationItem()->leftBarButtonItems().empty());
    // Shown once the document at that address has finished.
    auto shows = [&page](const std::string& url) {
        // The address is checked together with isLoading because right after a link is set the old
        // document may still be shown with nothing loading, which would end the wait too early.
        return waitUntil([&] {
            return page->webView()->URL() && page->webView()->URL()->absoluteString() == url &&
                   !page->webView()->isLoading();
        });
    };
    // A link to another page: the close button joins the back button.
    page->webView()->stringByEvaluatingJavaScriptFromString("location.href = 'second.html'");
    ASSERT_TRUE(shows(std::string(kTemplateBase) + "second.html"));
    // One step of history is not enough for the close button. It appears after the second link,
    // when two pages lie behind the current one.
    EXPECT_TRUE(page->navigationItem()->leftBarButtonItems().empty());
    page->webView()->stringByEvaluatingJavaScriptFromString("location.href = 'untitled.html'");
    ASSERT_TRUE(shows(std::string(kTemplateBase) + "untitled.html"));
    ASSERT_EQ(page->navigationItem()->leftBarButtonItems().size(), 1u);
    EXPECT_EQ(page->navigationItem()->leftBarButtonItems()[0], page->closeButton());
    EXPECT_TRUE(page->navigationItem()->leftItemsSupplementBackButton());

    // False means that the page used the back action for its own history and the screen must stay.
    // From "untitled.html" this happens twice, and the third call returns true because no earlier
    // page is left.
    EXPECT_FALSE(page->willGoBack());
    ASSERT_TRUE(shows(std::string(kTemplateBase) + "second.html"));
    EXPECT_EQ(navigation->topViewController(), page);
    EXPECT_FALSE(page->willGoBack());
    // The first page comes back with its suffix, since that is the address it was loaded with; the
    // linked pages were reached from script and have none.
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
    // An empty document title gives an empty text, not a missing one.
    EXPECT_EQ(page->title(), std::optional<std::string>(""));

    auto named = ZUNWebViewController::init();
    // The title is set before the load, so the document's "template" arrives when the screen
    // already has a name and must not replace it.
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
    // The wait is for the failed state, as this first load cannot finish.
    ASSERT_TRUE(waitUntil([&] { return page->loadingView()->status() == ZUNLoadingView::Failed; }));
    // The page is served only now, so the same address fails at first and succeeds on the retry.
    serveTemplate("missing.html", webPageTemplate("found"));
    page->loadingViewDidTap(*page->loadingView());
    waitForLoad(page);
    EXPECT_EQ(page->webView()->documentTitle(), "found");
}

TEST_F(WebViewControllerTest, TheRegistryMakesThePageTheEntryRouterAsksFor) {
    ZUNWebPageScreens::registerScreens();
    // The type is one that no screen is registered for, so the router falls back to "webview_uri".
    // From there "params" becomes the setup data and "title" the screen's title, and the entry
    // itself is kept.
    const Json entry{{"type", "not-a-registered-type"},
                     {"webview_uri", std::string(kTemplateBase) + "t.html"},
                     {"params", {{"id", "7"}}},
                     {"title", "Entry title"}};
    auto screen = ZUNEntryHandler::handler()->getViewControllerWithEntry(entry);
    auto page = std::dynamic_pointer_cast<ZUNWebViewController>(screen);
    ASSERT_TRUE(page);
    // The address is kept as the entry gave it; the suffix for templates shows up in the request,
    // not here.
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
