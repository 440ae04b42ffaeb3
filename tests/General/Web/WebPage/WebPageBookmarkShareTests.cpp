/*
 * Drives the bookmark and share buttons that a web page sets up in its navigation bar. The page
 * sends commands with its bookmark state and share data, a test taps the resulting button, and the
 * effects are read from the fake server's request log, the progress HUD, the posted notifications
 * and the page's own record of script calls. The fixture opens one page per test with the network
 * up, and the tests change login and reachability from there. Answers from the server or the
 * outside app come later than the tap, so the tests check the state both before and after them.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "FakeApplicationServer.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Login/ZUNLoginUser.h"
#include "General/Web/Share/ZUNShare.h"
#include "General/Web/Share/ZUNShareKeys.h"
#include "NetworkReachabilityTestSupport.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "SDKs/CorvaneShare/CorvaneGridView.h"
#include "SDKs/CorvaneShare/CorvaneShareManager.h"
#include "SDKs/CorvaneShare/CorvaneShareView.h"
#include "ShareTestSupport.h"
#include "Support/HUD/ZUNProgressHUD.h"
#include "WebPageTestFixture.h"

namespace {

// A page against the fake application server, with the network up.
class WebPageButtonsTest : public WebPageControllerFixtureOn<ApplicationServerTest> {
protected:
    // The network has to be up and the template served before the page is opened, since opening it
    // loads that address.
    void SetUp() override {
        WebPageControllerFixtureOn<ApplicationServerTest>::SetUp();
        setReachable(true);
        serveTemplate("article.html", webPageTemplate("article"));
        page = open(std::string(kWebPageTemplateBase) + "article.html");
        observer = NSNotificationCenter::defaultCenter()->addObserverForName(
            ZUNWebViewController::kBookmarkDidChangeNotification, nullptr, nullptr,
            [this](const NSNotification& note) { posted.push_back(note.userInfo()); });
    }
    void TearDown() override {
        // The observer's block captures this fixture, so it is removed first; a notification
        // posted while the page goes away would otherwise still reach it.
        NSNotificationCenter::defaultCenter()->removeObserver(observer);
        page.reset();
        WebPageControllerFixtureOn<ApplicationServerTest>::TearDown();
    }
    // A failed assertion here leaves this helper only, and the calling test goes on.
    static void setReachable(bool reachable) { ASSERT_TRUE(setNetworkReachable(reachable, kLoadTimeout)); }
    // Gives null when the page has not added a button with this tag, or when the item's view is
    // not a button.
    std::shared_ptr<UIButton> button(long tag) {
        auto item = page->checkBarButtonItemWithViewTag(tag);
        return item ? std::dynamic_pointer_cast<UIButton>(item->customView()) : nullptr;
    }
    static bool shows(const std::shared_ptr<UIButton>& button, const char* image) {
        // Compares with a fresh lookup of the named image, so it relies on two lookups of one name
        // giving equal results. A missing button counts as not showing it.
        return button && button->imageForState(UIControlStateNormal) == UIImage::imageNamed(image);
    }
    void tapBookmark() {
        // Clears any HUD left by an earlier tap, so that what is seen afterwards belongs to this
        // one.
        ZUNProgressHUD::dismiss();
        advance(1);
        auto bookmark = button(ZUNWebViewController::kBookmarkButtonTag);
        ASSERT_TRUE(bookmark);
        bookmark->sendActionsForControlEvents(UIControlEventTouchUpInside);
    }
    void logIn() { ZUNLoginManager::manager()->setCurrentUser(std::make_shared<ZUNLoginUser>("u1", "d1", "t1")); }

    std::shared_ptr<ZUNWebViewController> page;
    std::shared_ptr<NSObject> observer;
    std::vector<Json> posted;
};

TEST_F(WebPageButtonsTest, ThePageSetsUpOneBookmarkAndOneShareButton) {
    EXPECT_TRUE(page->navigationItem()->rightBarButtonItems().empty());
    // The state may come as the number 1 or as a boolean, and the identifier as text or as a
    // number: further down, 7 is read as "7".
    sendCommand(page, "bookmark/set_value", Json{{"have_bookmarked", 1}, {"id", "a1"}});
    EXPECT_TRUE(page->isBookmarked());
    EXPECT_EQ(page->bookmarkId(), std::optional<std::string>("a1"));
    EXPECT_TRUE(shows(button(ZUNWebViewController::kBookmarkButtonTag), "btn_faved_normal"));
    sendCommand(page, "set_share_data", Json{{"title", "T"}, {"url", "https://x.test/a"}, {"callback", "done"}});
    ASSERT_TRUE(page->shareContent());
    EXPECT_EQ(page->callbackAfterSharing(), "done");
    // Again: the same buttons, updated.
    sendCommand(page, "bookmark/set_value", Json{{"have_bookmarked", false}, {"id", 7}});
    sendCommand(page, "set_share_data", Json{{"title", "T2"}});
    EXPECT_FALSE(page->isBookmarked());
    EXPECT_EQ(page->bookmarkId(), std::optional<std::string>("7"));
    EXPECT_TRUE(shows(button(ZUNWebViewController::kBookmarkButtonTag), "btn_fav_normal"));
    // Four commands in total still leave two items, because a repeated command updates its button
    // instead of adding another.
    const auto items = page->navigationItem()->rightBarButtonItems();
    ASSERT_EQ(items.size(), 2u);
    // The first added stays outermost.
    EXPECT_EQ(items[0]->customView()->tag(), ZUNWebViewController::kBookmarkButtonTag);
    EXPECT_EQ(items[1]->customView()->tag(), ZUNWebViewController::kShareButtonTag);
    // The second payload names no callback, and the one from the first stays in force.
    EXPECT_EQ(page->callbackAfterSharing(), "done");
}

TEST_F(WebPageButtonsTest, ABookmarkTapTogglesOnTheServerAndTellsTheApp) {
    logIn();
    sendCommand(page, "bookmark/set_value", Json{{"have_bookmarked", 1}, {"id", "a1"}});
    // Both answers are set up before the first tap; the request itself then shows which method the
    // page chose.
    server.answer("DELETE", "/bookmarks/article/a1", Json{{"status", "ok"}});
    server.answer("PUT", "/bookmarks/article/a1", Json{{"status", "ok"}});
    struct Step {
        const char* method;
        bool bookmarked;
        const char* image;
        long action;
    };
    // The page starts bookmarked, so the first tap removes and the second adds. Each step depends
    // on the state left by the one before it, so they cannot be swapped.
    for (const auto& step : {Step{"DELETE", false, "btn_fav_normal", 0}, Step{"PUT", true, "btn_faved_normal", 1}}) {
        SCOPED_TRACE(step.method);
        const auto before = server.requestCount();
        posted.clear();
        tapBookmark();
        // At once, before the server answers.
        EXPECT_EQ(page->isBookmarked(), step.bookmarked);
        EXPECT_TRUE(shows(button(ZUNWebViewController::kBookmarkButtonTag), step.image));
        // The button changes with the tap, but the notification waits for the server's answer, so
        // the rest of the app is not told of a change that may be refused.
        EXPECT_TRUE(posted.empty());
        ASSERT_TRUE(waitUntil([&] { return !posted.empty(); }));
        ASSERT_EQ(server.requestCount(), before + 1);
        EXPECT_EQ(server.requests().back().method, step.method);
        EXPECT_EQ(server.requests().back().path, "/bookmarks/article/a1");
        // The action is 0 for a removal and 1 for an addition, and the identifier is the one the
        // page set.
        EXPECT_EQ(posted, std::vector<Json>{Json({{"ZUNBookmarkIdentify", "a1"}, {"ZUNBookmarkAction", step.action}})});
    }

    // A refusal shows the server's message and tells nobody.
    server.answer("DELETE", "/bookmarks/article/a1", Json{{"status", "error"}, {"message", "已删除"}});
    posted.clear();
    tapBookmark();
    ASSERT_TRUE(waitUntil([] { return ZUNProgressHUD::currentKind() == ZUNProgressHUDKind::Error; }));
    EXPECT_EQ(ZUNProgressHUD::currentStatus(), std::optional<std::string>("已删除"));
    EXPECT_TRUE(posted.empty());
}

TEST_F(WebPageButtonsTest, ABookmarkTapWithoutIdentifierNetworkOrLoginSendsNothing) {
    struct Case {
        const char* name;
        Json value;
        bool loggedIn;
        bool reachable;
        ZUNProgressHUDKind hud;
    };
    // The case without an identifier comes first, while the page has not yet been given one. The
    // others have one and each lack a single other condition.
    const std::vector<Case> cases = {
        {"no identifier", Json{{"have_bookmarked", 1}}, true, true, ZUNProgressHUDKind::Error},
        {"no network", Json{{"have_bookmarked", 1}, {"id", "a1"}}, true, false, ZUNProgressHUDKind::Image},
        // The login it asks for cannot start here (no login server in this
        // deployment): the login dialog says so.
        {"logged out", Json{{"have_bookmarked", 1}, {"id", "a1"}}, false, true, ZUNProgressHUDKind::Error},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.loggedIn) {
            logIn();
        } else {
            // Earlier cases have logged in, so the user must be cleared here; reachability is
            // likewise set anew for each case.
            ZUNLoginManager::manager()->clear();
        }
        setReachable(c.reachable);
        sendCommand(page, "bookmark/set_value", c.value);
        const auto before = server.requestCount();
        tapBookmark();
        // Gives a request that was wrongly sent time to show up before the counts are compared.
        runUntilIdle();
        // Unlike a tap that goes through, this one must not switch the button even for a moment
        // that lasts.
        EXPECT_TRUE(page->isBookmarked());
        EXPECT_EQ(ZUNProgressHUD::currentKind(), c.hud);
        EXPECT_EQ(server.requestCount(), before);
        EXPECT_TRUE(posted.empty());
    }
}

// The share button shares the page's payload from the navigation controller
// and calls the page's callback after a success only.
TEST_F(WebPageButtonsTest, TheShareButtonCallsThePageBackAfterASuccess) {
    UIApplication::sharedApplication()->setDelegate(std::make_shared<ShareTestAppDelegate>());
    ShareTestOutsideApps apps;
    apps.install("weixin");
    // The page registered the share channels when its view loaded.
    sendCommand(page, "set_share_data",
                Json{{"title", "T"}, {"callback", "done"}, {"allowed_platforms", {"wechat_friends"}}});
    auto share = button(ZUNWebViewController::kShareButtonTag);
    ASSERT_TRUE(share);
    // Whatever the page has already called is kept as a baseline, so the checks need not know what
    // loading it recorded.
    const std::string before = calls(page);
    // The failing answer comes first: if success ran first, the log would already have grown and
    // no longer match the baseline.
    for (const int errCode : {-2, 0}) {
        SCOPED_TRACE(errCode);
        share->sendActionsForControlEvents(UIControlEventTouchUpInside);
        // The sheet slides in, so its animation is completed before a target is tapped.
        ShareTestSheet::finishSlide();
        ShareTestSheet::tapTarget(0);
        // Handed over to the outside app: not yet.
        EXPECT_EQ(calls(page), before);
        // Plays the outside app's reply. A non-zero errCode counts as no success, and the page
        // must not be called.
        ASSERT_TRUE(
            ShareTestOutsideApps::answer(ZUNShareKeys::weChatAppId(), {{"command", "sendResp"}, {"errCode", errCode}}));
        runUntilIdle();
        // The callback runs exactly once and gets undefined as its argument, which the log shows
        // as "done undefined".
        EXPECT_EQ(calls(page), errCode == 0 ? before + "|done undefined" : before);
    }
}

// The callback belongs to the document that set the share data: once the web
// view shows another, the share's success calls nothing there.
TEST_F(WebPageButtonsTest, TheShareCallbackReachesOnlyTheDocumentThatSetIt) {
    UIApplication::sharedApplication()->setDelegate(std::make_shared<ShareTestAppDelegate>());
    ShareTestOutsideApps apps;
    apps.install("weixin");
    serveTemplate("other.html", webPageTemplate("other"));
    // The share data is set while the first document is shown; the move to another one comes after
    // it.
    sendCommand(page, "set_share_data",
                Json{{"title", "T"}, {"callback", "done"}, {"allowed_platforms", {"wechat_friends"}}});
    page->webView()->stringByEvaluatingJavaScriptFromString("location.href = 'html://html/ps/html/other.html'");
    // Waits for the new title as well as for the end of loading, as either alone could be true too
    // early.
    ASSERT_TRUE(
        waitUntil([&] { return page->webView()->documentTitle() == "other" && !page->webView()->isLoading(); }));
    runUntilIdle();
    // The button outlives the change of document and can still share; what must not carry over is
    // the callback.
    auto share = button(ZUNWebViewController::kShareButtonTag);
    ASSERT_TRUE(share);
    share->sendActionsForControlEvents(UIControlEventTouchUpInside);
    ShareTestSheet::finishSlide();
    ShareTestSheet::tapTarget(0);
    ASSERT_TRUE(ShareTestOutsideApps::answer(ZUNShareKeys::weChatAppId(), {{"command", "sendResp"}, {"errCode", 0}}));
    runUntilIdle();
    // Searches the whole log for the name, so the check holds whatever else the new document has
    // recorded.
    EXPECT_EQ(calls(page).find("done"), std::string::npos) << calls(page);
}

}  // namespace
