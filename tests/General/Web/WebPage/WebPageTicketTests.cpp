/*
 * Runs pages on a ticketed address through a fake login server and a fake web server, and checks
 * that the page request goes out only once a ticket has been handed over. Each test logs in,
 * serves the ticket page, and then compares the web requests and ticket calls with counts taken
 * just before the page is opened. The first test covers the plain path, the second a refused
 * ticket, and the third a refusal followed by a new login that lets the waiting page go on. The
 * login manager is shared state, so the tests set its user and services before they push a page.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../../../SDKs/CorvaneCoinrail/CoinrailTestFixture.h"
#include "General/Base/Login/ZUNLoginFlowServices.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Login/ZUNLoginUser.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Lists/Loading/ZUNLoadingView.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/UIKit/UILabel.h"
#include "SDKs/CorvaneCoinrail/Manager/CorvaneCoinrailManager.h"
#include "SDKs/CorvaneCoinrail/Manager/CorvaneCoinrailViewControllerRouter.h"
#include "WebPageTestFixture.h"

namespace {

// Pages on a ticket site, with a login of the SDK against its fake servers.
class WebPageTicketTest : public WebPageControllerFixtureOn<CoinrailServerTest> {
protected:
    // The raw string keeps both backslashes, and JSON parsing turns them into one, so the pattern
    // matches a literal dot. It is anchored only at its start, which is why an address with "?a=1"
    // after "/ticket" matches too.
    std::string whiteListJSON() const override {
        return R"({"acquire_coinrail_ticket": ["^https://www\\.trusted\\.com/ticket"]})";
    }
    // A page pushed whose load is under way (it may wait for a ticket).
    std::shared_ptr<ZUNWebViewController> push(const std::string& url) {
        // Unlike open(), this does not wait for a finished load, because a page refused a ticket
        // never gets one. Callers wait for the state they expect themselves.
        auto page = ZUNWebViewController::init();
        page->setUrl(url);
        navigation->pushViewController(page, false);
        runUntilIdle();
        return page;
    }
};

// The profile step of a login: every user is known (no first-time
// settings), so a login made in the dialog completes.
class WebPageTicketKnownProfiles : public ZUNLoginFlowServices {
public:
    void requestUserInfo(const std::shared_ptr<ZUNLoginUser>&, bool, Answered answered, Failed) override {
        // The answer is posted to the main queue instead of being given inside the call, so the
        // login flow has returned before it goes on. The callback is captured by value to outlive
        // this call.
        dispatch_async(dispatch_get_main_queue(), [answered] { answered(nullptr, Json{{"status", "ok"}}); });
    }
    std::shared_ptr<ZUNUserInfoModel> userInfoModelFromJSON(const Json&) override {
        return std::make_shared<ZUNUserInfoModel>();
    }
    bool shouldOpenFirstTimeLogin(const ZUNUserInfoModel&) override { return false; }
    Json JSONFromUserInfoModel(const ZUNUserInfoModel&) override { return Json::object(); }
    void refreshUserInfo() override {}
    void removeCachedUserInfo(const std::string&) override {}
    void reportPushToken() override {}
    // Messages are only collected; the test that installs this service ends by checking that there
    // are none.
    void showErrorMessage(const std::string& message) override { messages.push_back(message); }
    std::vector<std::string> messages;
};

TEST_F(WebPageTicketTest, TicketPagesLoadOnceWithAFreshTicketAppended) {
    loginMail();
    serve("https://www.trusted.com/ticket", webPageTemplate("ticket"));
    struct Case {
        std::string url;
        std::string separator;
    };
    // The separator depends on whether the address already has a query: "/ticket" becomes
    // "/ticket?coinrail_ticket=…", while "/ticket?a=1" becomes "/ticket?a=1&coinrail_ticket=…".
    for (const auto& c :
         std::vector<Case>{{"https://www.trusted.com/ticket", "?"}, {"https://www.trusted.com/ticket?a=1", "&"}}) {
        SCOPED_TRACE(c.url);
        const auto before = requests().size();
        auto page = open(c.url);
        // Checked first because an empty ticket would let an address with nothing after
        // "coinrail_ticket=" pass the comparisons below.
        ASSERT_FALSE(sdk->lastTicket().empty());
        const std::string loaded = c.url + c.separator + "coinrail_ticket=" + sdk->lastTicket();
        EXPECT_EQ(page->url(), loaded);
        const auto all = requests();
        // Exactly one new request shows that the address without its ticket was not loaded first.
        ASSERT_EQ(all.size(), before + 1);
        EXPECT_EQ(all.back(), loaded);
        EXPECT_FALSE(page->loadingView()->superview());
    }
}

// The SDK answers the ticket request with 1306 (the session has expired):
// the app logs the user out and asks for a new login with the page as the
// presenter. Cancelled, the placeholder fails with "请重新登录"; other
// refusals leave the placeholder showing.
TEST_F(WebPageTicketTest, AnExpiredSessionAsksForANewLoginOrFailsThePlaceholder) {
    loginMail();
    serve("https://www.trusted.com/ticket", webPageTemplate("ticket"));
    auto login = ZUNLoginManager::manager();
    login->coinrailManager()->setDidUpdateConfig(true);
    struct Case {
        int serverCode;
        bool loggedOut;
        long placeholderStatus;
        std::optional<std::string> placeholderTitle;
    };
    const Case cases[] = {
        {1400, false, ZUNLoadingView::Loading, std::nullopt},
        // The SDK's login screens are not there: the dialog ends as cancelled.
        {1306, true, ZUNLoadingView::Failed, "请重新登录"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.serverCode);
        // The user is set anew in each round, so a round does not depend on whether an earlier one
        // logged the user out.
        login->setCurrentUser(std::make_shared<ZUNLoginUser>("U1", "d1", "t1"));
        sdk->failNext("ticket", c.serverCode);
        const auto before = requests().size();
        const auto ticketCalls = sdk->calls("ticket").size();
        auto page = push("https://www.trusted.com/ticket");
        // The count is compared with the one taken before the push, since ticket calls add up over
        // the rounds. Without this wait the checks below could pass before the refusal was even
        // asked for.
        ASSERT_TRUE(waitUntil([&] { return sdk->calls("ticket").size() == ticketCalls + 1; }));
        if (c.loggedOut) {
            ASSERT_TRUE(waitUntil([&] { return page->loadingView()->status() == c.placeholderStatus; }));
        } else {
            // The refusal changes nothing: what it handed back has run once
            // nothing is under way.
            ASSERT_TRUE(settle([] { return true; }));
        }
        runUntilIdle();
        EXPECT_EQ(login->hasLogin(), !c.loggedOut);
        EXPECT_FALSE(login->isInLoginView());
        EXPECT_EQ(requests().size(), before) << "no page load without a ticket";
        EXPECT_EQ(page->url(), "https://www.trusted.com/ticket");
        EXPECT_TRUE(page->loadingView()->superview());
        EXPECT_EQ(page->loadingView()->status(), c.placeholderStatus);
        if (c.placeholderTitle) {
            EXPECT_EQ(page->loadingView()->titleLabel()->text(), c.placeholderTitle);
        }
        // The page is popped so that the next round pushes onto the same stack as this one did.
        navigation->popViewControllerAnimated(false);
        runUntilIdle();
    }
}

TEST_F(WebPageTicketTest, AfterTheNewLoginThePageLoadsWithAFreshTicket) {
    loginMail();
    serve("https://www.trusted.com/ticket", webPageTemplate("ticket"));
    auto login = ZUNLoginManager::manager();
    auto profiles = std::make_shared<WebPageTicketKnownProfiles>();
    login->setFlowServices(profiles);
    login->coinrailManager()->setDidUpdateConfig(true);
    for (const char* screen : {"CorvaneCoinrailAccountListViewController", "CorvaneCoinrailEmailLoginViewController",
                               "CorvaneCoinrailLoginChannelViewController"}) {
        // Plain view controllers are enough here: with a screen registered the dialog stays open
        // and waits for a login, where the test above sees it end as cancelled.
        CorvaneCoinrailScreenRegistry::registerScreen(
            screen, [](const std::string&, const Json&, long) { return std::make_shared<UIViewController>(); });
    }
    login->setCurrentUser(std::make_shared<ZUNLoginUser>("U1", "d1", "t1"));
    sdk->failNext("ticket", 1306);
    const auto before = requests().size();
    auto page = push("https://www.trusted.com/ticket");
    ASSERT_TRUE(waitUntil([&] { return login->isInLoginView(); }));
    EXPECT_FALSE(login->hasLogin());
    // The page that needed the ticket is the presenter of the login dialog.
    EXPECT_EQ(login->viewController(), page);
    EXPECT_EQ(requests().size(), before);

    // The user logs in again in the SDK's dialog, which reports the login.
    Outcome again;
    CorvaneCoinrailLoginModel::sharedModel()->login("ann@mail.example", "secret88ab", userSuccess(again),
                                                    messageFailure(again));
    wait(again);
    ASSERT_TRUE(again.succeeded) << again.message;
    // The SDK login above only yields a user. These two calls tell the manager that the dialog is
    // done and who logged in, and the waiting page asks for its ticket again after them.
    login->userDialogDidFinish();
    login->userDidLogin(again.user);
    ASSERT_TRUE(waitUntil([&] { return requests().size() == before + 1; }));
    waitForLoad(page);
    // Read after the load, so this is the ticket of the second call and not one from before the
    // refusal.
    const std::string loaded = "https://www.trusted.com/ticket?coinrail_ticket=" + sdk->lastTicket();
    EXPECT_EQ(requests().back(), loaded);
    EXPECT_EQ(page->url(), loaded);
    // One call was refused with 1306 and one was answered after the new login.
    EXPECT_EQ(sdk->calls("ticket").size(), 2u);
    EXPECT_FALSE(page->loadingView()->superview());
    EXPECT_TRUE(login->hasLogin());
    EXPECT_TRUE(profiles->messages.empty());
}

}  // namespace
