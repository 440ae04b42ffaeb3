#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "FakeHTTPServer.h"
#include "General/StaticFiles/ZUNStaticFilesManager.h"
#include "General/Web/Bridge/ZUNNativeCallWhiteListModel.h"
#include "General/Web/Bridge/ZUNUIWebViewDelegate.h"
#include "Platform/CFNetwork/NSURLError.h"
#include "Platform/CFNetwork/NSURLProtocol.h"
#include "Platform/Foundation/NSRegularExpression.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/NSURLRequest.h"
#include "Platform/WebKit/UIWebView.h"
#include "PlatformTest.h"

namespace {

struct Call {
    std::string handler;
    std::string operation;
    Json data;
};

// The owner: a web view delegate with bridge operations of its own.
class RecordingOwner : public UIWebViewDelegate, public KWBUIWebViewJSBridgeHandler {
public:
    explicit RecordingOwner(std::vector<Call>* calls) : calls_(calls) {}
    bool shouldStartLoadWithRequest(UIWebView&, const NSURLRequest& request, UIWebViewNavigationType) override {
        pageRequests.push_back(request.URL()->absoluteString());
        return allowPages;
    }
    void webViewDidFinishLoad(UIWebView&) override { ++finished; }
    Operation bridgeOperation(const std::string& name) override {
        static const std::vector<std::string> known = {
            "share", "shareWeb", "popViewController", "launchEntry", "launchGameDetail", "launchHtml", "other"};
        if (std::find(known.begin(), known.end(), name) == known.end()) return nullptr;
        return [this, name](const Json& data) { calls_->push_back({"owner", name, data}); };
    }
    std::string bridgeHandlerClassName() const override { return "RecordingOwner"; }
    std::vector<std::string> pageRequests;
    bool allowPages = true;
    int finished = 0;

private:
    std::vector<Call>* calls_;
};

const Json kWhiteList = Json::parse(R"({
  "open_app_with_common_entry_types": ["article"],
  "whitelist": {"http": [
    {"site": "trusted.com", "apis": "^login/getinfo$", "namespace": "zunjs"},
    {"site": "^https://pages\\.partner\\.org/", "apis": "^api/", "namespace": "qwds-mobile-js"},
    {"site": "^https?://(www\\.)?regex\\.net$", "apis": "^debug", "namespace": "zunjs"},
    {"site": "caps.com", "apis": ".*", "namespace": "ZUNJS"},
    {"site": "([", "apis": ".*", "namespace": "zunjs"}
  ]},
  "acquire_coinrail_ticket": ["^https://account\\.trusted\\.com/", "(broken"],
  "launch_entry": [{"sites": "^zunjs://launch/entry", "types": ["article", "game"]},
                   {"sites": "^zunjs://other$", "types": ["game", "user"]},
                   {"sites": "^zunjs://share\\?via=entry$", "types": []}]
})");

class JSBridgeRouterTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        model = ZUNNativeCallWhiteListModel::modelWithJSON(kWhiteList);
        ZUNUIWebViewDelegate::setWhiteListProvider([this] { return model; });
        owner = std::make_shared<RecordingOwner>(&calls);
        webView = std::make_shared<UIWebView>(CGRect{{0, 0}, {320, 480}});
        router = ZUNUIWebViewDelegate::initWithDelegate(owner, webView);
        webView->setDelegate(router);
        for (const char* name : {"getLoginInfo", "debug", "apiCheck"}) {
            router->setOwnOperation(name, [this, name](const Json& data) { calls.push_back({"self", name, data}); });
        }
    }
    void TearDown() override {
        ZUNUIWebViewDelegate::setWhiteListProvider(nullptr);
        PlatformTest::TearDown();
    }
    // Asks the router as the web view would; answers whether it loads.
    bool ask(const std::string& url) {
        return router->shouldStartLoadWithRequest(*webView, NSURLRequest(*NSURL::URLWithString(url)),
                                                  UIWebViewNavigationType::Other);
    }
    // Puts an empty document at that address on screen (whether the router
    // would let it load is not what these tests ask).
    void showPage(const std::string& site) {
        webView->setDelegate(nullptr);
        webView->loadHTMLString("", NSURL::URLWithString(site));
        ASSERT_TRUE(runUntil([&] {
            return !webView->isLoading() && webView->documentURL() && webView->documentURL()->absoluteString() == site;
        })) << site;
        webView->setDelegate(router);
    }

    std::shared_ptr<ZUNNativeCallWhiteListModel> model;
    std::vector<Call> calls;
    std::shared_ptr<RecordingOwner> owner;
    std::shared_ptr<UIWebView> webView;
    std::shared_ptr<ZUNUIWebViewDelegate> router;
};

TEST_F(JSBridgeRouterTest, CommandsReachTheirOperationsWithTheirData) {
    ASSERT_TRUE(router->addAction("shareWeb:", "share_web"));
    ASSERT_TRUE(router->addAction("share:", "share"));
    showPage("html://html/ps/html/article.html");
    struct Case {
        std::string url;
        std::string handler;  // "" when nothing is called
        std::string operation;
        Json data;
    };
    const std::vector<Case> cases = {
        {"zunjs://login/getinfo?data=%7B%22callback%22%3A%22cb%22%7D", "self", "getLoginInfo", {{"callback", "cb"}}},
        {"zunjs://login/getinfo", "self", "getLoginInfo", nullptr},
        {"zunjs://login/getinfo/x?data=%7B%7D", "self", "getLoginInfo", Json::object()},
        {"zunjs://debug?a=1&data=%5B1%5D", "self", "debug", Json::array({1})},
        {"zunjs://debug?data=abc", "self", "debug", nullptr},
        {"zunjs://debug?data=%22text%22", "self", "debug", nullptr},  // not an object or array
        {"zunjs://debug?data=%5B%22a+b%22%5D", "self", "debug", Json::array({"a+b"})},
        {"zunjs://debug?data=%FF%FE", "self", "debug", nullptr},              // not UTF-8
        {"zunjs://debug/data=%5B2%5D", "self", "debug", Json::array({2})},    // the first "data=" anywhere
        {"zunjs://debug?data=%5B3%5D&x=1", "self", "debug", nullptr},         // "&x=1" belongs to the data
        {"zunjs://share_web?data=%7B%7D", "owner", "share", Json::object()},  // the route registered last wins
        {"zunjs://share?data=%7B%7D", "owner", "share", Json::object()},
        {"qwds-mobile-js://api/check?data=%5B%5D", "self", "apiCheck", Json::array()},
        {"qwds-mobile-js://finish", "owner", "popViewController", nullptr},
        {"zunjs://specialarea/getinfo", "", "", nullptr},  // the route's operation is not installed
        {"zunjs://unknown/command", "", "", nullptr},
        {"ZUNJS://debug", "", "", nullptr},  // routes are case-sensitive
        {"about:blank", "", "", nullptr},
        {"tel:123", "", "", nullptr},
        {"file:///etc/passwd", "", "", nullptr},
    };
    for (const auto& c : cases) {
        calls.clear();
        EXPECT_FALSE(ask(c.url)) << c.url;
        if (c.handler.empty()) {
            EXPECT_TRUE(calls.empty()) << c.url;
            continue;
        }
        ASSERT_EQ(calls.size(), 1u) << c.url;
        EXPECT_EQ(calls[0].handler, c.handler) << c.url;
        EXPECT_EQ(calls[0].operation, c.operation) << c.url;
        EXPECT_EQ(calls[0].data, c.data) << c.url;
    }
}

TEST_F(JSBridgeRouterTest, PageSchemesGoToTheOwner) {
    for (const std::string url : {"https://example.com/", "http://example.com/", "itms://app/1", "html://html/a"}) {
        owner->allowPages = true;
        EXPECT_TRUE(ask(url)) << url;
        owner->allowPages = false;
        EXPECT_FALSE(ask(url)) << url;
    }
    EXPECT_EQ(owner->pageRequests.size(), 8u);
    // Asking for a page does not change the site: the page shown does.
    EXPECT_EQ(router->topLevelSite(), "");
    owner->allowPages = true;
    showPage("https://example.com/shown");
    ask("https://other.example.com/");
    EXPECT_EQ(router->topLevelSite(), "https://example.com/shown");
    showPage("itms://app/2");  // not a page scheme: no site
    ask("zunjs://debug");
    EXPECT_EQ(router->topLevelSite(), "");

    // Without an owner every page loads.
    auto lone = ZUNUIWebViewDelegate::initWithDelegate(std::weak_ptr<UIWebViewDelegate>(), webView);
    EXPECT_TRUE(lone->shouldStartLoadWithRequest(*webView, NSURLRequest(*NSURL::URLWithString("https://x.org/")),
                                                 UIWebViewNavigationType::Other));
}

TEST_F(JSBridgeRouterTest, RegisteringCommands) {
    struct Case {
        std::string operation;
        std::string command;
        bool added;
    };
    const std::vector<Case> cases =
        {
            {"share:", "share", true}, {"share:", "", false},      {"share", "share", false},
            {"a:b:", "share", false},  {":share", "share", false}, {"missing:", "missing", false},
            {"other:", "x.(y", true},  // would not compile unescaped
        };
    for (const auto& c : cases)
        EXPECT_EQ(router->addAction(c.operation, c.command), c.added) << c.operation << " " << c.command;

    // Registering a command again keeps its place with the new operation.
    ASSERT_TRUE(router->addAction("popViewController:", "a.b"));
    ASSERT_TRUE(router->addAction("launchEntry:", "share"));
    const Json& routes = router->delegateBridge().routines();
    ASSERT_EQ(routes.size(), 3u);
    EXPECT_EQ(routes[0], Json::array({"^zunjs://share.*$", "launchEntry"}));
    EXPECT_EQ(routes[1], Json::array({"^zunjs://x\\.\\(y.*$", "other"}));
    EXPECT_EQ(routes[2], Json::array({"^zunjs://a\\.b.*$", "popViewController"}));

    // Commands are matched literally, as a prefix.
    showPage("html://html/ps/html/a.html");
    const std::vector<std::pair<std::string, std::string>> urls = {
        {"zunjs://a.b", "popViewController"},
        {"zunjs://a.b/c?data=%7B%7D", "popViewController"},
        {"zunjs://aXb", ""},
        {"zunjs://x.(y", "other"},
        {"zunjs://xX(y", ""},
        {"zunjs://share_more", "launchEntry"},
    };
    for (const auto& [url, operation] : urls) {
        calls.clear();
        ask(url);
        EXPECT_EQ(calls.empty() ? "" : calls[0].operation, operation) << url;
    }
}

// Routes found by their literal prefix decide exactly as running every
// route's expression over the URL would (the last match wins).
TEST(JSBridgeRoutesTest, LookupsDecideAsTheRoutesExpressions) {
    const std::vector<std::string> patterns = {
        "^zunjs://share.*$",
        "^.*$",  // an empty literal: every URL without a line separator
        "^zunjs://share_web.*$",
        "^zunjs://photos\\/show.*$",
        "^zunjs://a\\.b.*$",
        "^zunjs://a.b.*$",  // "." is any character: an expression
        "zunjs://nocaret.*",
        "^zunjs://nodollar.*",
        "^zunjs://a\\-b\\~c\\#d\\&e\\ f.*$",
        "^zunjs://share\\.*$",  // an escaped dot, repeated
        "^zunjs://(debug|dbg).*$",
        "^zunjs://login/getinfo$",
        "^zunjs://lit\\d.*$",
        "^zunjs://\xC3\xBC.*$",
        "^zunjs://sp ace.*$",
        "^zunjs://share.*$",  // the same literal again, later
        "([",                 // does not compile: never matches
        "^zunjs://photos/show/1.*$",
    };
    Json routes = Json::array();
    for (const auto& pattern : patterns) routes.push_back(Json::array({pattern, "op"}));
    routes.push_back(Json::array({42, "op"}));  // no pattern: never matches
    KWBUIWebViewJSBridge bridge{std::weak_ptr<KWBUIWebViewJSBridgeHandler>()};
    bridge.setRoutines(routes);

    const std::vector<std::string> urls = {
        "zunjs://share", "zunjs://share?data=%7B%7D", "zunjs://share_web?x", "zunjs://shar", "zunjs://photos/show/1",
        "zunjs://photos/show", "zunjs://a.b", "zunjs://aXb", "zunjs://nocaret", "zunjs://nodollarX", "zunjs://x y",
        "zunjs://share.", "zunjs://share..", "zunjs://debug", "zunjs://dbg?x", "zunjs://login/getinfo",
        "zunjs://login/getinfox", "zunjs://lit5", "zunjs://litd", "zunjs://\xC3\xBC", "zunjs://\xC3\xBC/x",
        "zunjs://a-b~c#d&e f", "zunjs://sp ace", "zunjs://sp", "", "ZUNJS://share", "other://x",
        // Line separators, as the expressions read UTF-8.
        "zunjs://share\nx", "zunjs://share?x\r", "zunjs://share?\x0b", "zunjs://share?\x0c", "zunjs://share\r\n",
        "zunjs://share?\xC2\x85", "zunjs://share?\xE2\x80\xA8", "zunjs://share?\xE2\x80\xA9", "zunjs://share?\xE2\x80",
        "zunjs://share?\xC2", "zunjs://share?\xE2\xC2\x85", "zunjs://share?\xE2\x80\xC2\x85x", "zunjs://share?\xFF",
        "\n", "zunjs://a\xE2\x80\xA8.b"};
    for (const auto& url : urls) {
        std::size_t expected = KWBUIWebViewJSBridge::kNotFound;
        for (std::size_t i = 0; i < patterns.size(); ++i) {
            const auto expression = NSRegularExpression::regularExpressionWithPattern("\\A(?:" + patterns[i] + ")\\z");
            if (expression && expression->numberOfMatchesInString(url) > 0) expected = i;
        }
        NSErrorPtr error;
        EXPECT_EQ(bridge.findMatchIndexOfURLScheme(url, &error), expected) << url;
        EXPECT_FALSE(error) << url;
    }

    // A malformed route ends the table: only routes before it are tried,
    // and the error names it.
    const std::vector<std::pair<Json, std::string>> malformed = {
        {"^zunjs://z.*$", "element in routines is not NSArray"},
        {Json::array({"^zunjs://z.*$"}), "element in routines should be NSArray that contains 2 items"},
    };
    for (const auto& [route, message] : malformed) {
        bridge.setRoutines(Json::array({Json::array({"^zunjs://s.*$", "op"}), Json::array({"^zunjs://(t).*$", "op"}),
                                        route, Json::array({"^zunjs://.*$", "op"})}));
        for (const auto& [url, expected] : std::vector<std::pair<std::string, std::size_t>>{
                 {"zunjs://s", 0}, {"zunjs://t", 1}, {"zunjs://z", KWBUIWebViewJSBridge::kNotFound}}) {
            NSErrorPtr error;
            EXPECT_EQ(bridge.findMatchIndexOfURLScheme(url, &error), expected) << url;
            ASSERT_TRUE(error) << url;
            EXPECT_EQ(error->localizedDescription(), message);
        }
    }
}

// The data segment is what the expression "^.*?data=(.*)$" captures.
TEST(JSBridgeRoutesTest, DataSegmentIsTheExpressionsCapture) {
    const auto expression = NSRegularExpression::regularExpressionWithPattern("^.*?data=(.*)$");
    ASSERT_TRUE(expression);
    for (const std::string text :
         {"zunjs://x?data=%7B%7D", "zunjs://x?a=1&data=1&data=2", "zunjs://x/data=", "zunjs://x?dat=1", "data=", "",
          "zunjs://x?data=1\n", "zunjs://x?data=1\r\n", "zunjs://x?data=1\nb", "zunjs://x\n?data=1",
          "zunjs://x?data=1\xE2\x80\xA8", "zunjs://x?data=a\xE2\x80\xA9z", "zunjs://x?data=\xC2\x85",
          "zunjs://x?data=\xC3\xBC"}) {
        std::optional<std::string> expected;
        if (auto match = expression->firstMatchInString(text)) {
            expected = NSRegularExpression::substringForRange(text, match->rangeAtIndex(1));
        }
        EXPECT_EQ(ZUNUIWebViewJSBridge::parseDataSegment(text), expected) << text;
    }
}

TEST_F(JSBridgeRouterTest, GatesMatchTheParsedSite) {
    ASSERT_TRUE(router->addAction("other:", "other"));
    ASSERT_TRUE(router->addAction("launchEntry:", "launch/entry"));
    ASSERT_TRUE(router->addAction("share:", "share"));
    struct Case {
        std::string site;
        std::string url;
        std::string operation;  // "" when nothing is called
    };
    const std::vector<Case> cases = {
        {"html://html/ps/html/a.html", "zunjs://share", "share"},
        {"https://trusted.com/page", "zunjs://login/getinfo?data=%7B%7D", "getLoginInfo"},
        {"http://trusted.com/page", "zunjs://login/getinfo", "getLoginInfo"},
        {"https://m.TRUSTED.com/page", "zunjs://login/getinfo", "getLoginInfo"},  // a subdomain
        {"https://trusted.com/page", "zunjs://login/get_user", ""},
        {"https://trusted.com/page", "qwds-mobile-js://api/check", ""},  // no element for that scheme
        {"https://trusted.com/page", "zunjs://share", ""},
        {"https://attacker.com/?x=trusted.com", "zunjs://login/getinfo", ""},
        {"https://attacker.com/trusted.com/", "zunjs://login/getinfo", ""},
        {"https://trusted.com.attacker.com/", "zunjs://login/getinfo", ""},
        {"https://eviltrusted.com/", "zunjs://login/getinfo", ""},
        {"https://trusted.com@attacker.com/", "zunjs://login/getinfo", ""},
        {"https://pages.partner.org/app", "qwds-mobile-js://api/check", "apiCheck"},
        {"http://pages.partner.org/app", "qwds-mobile-js://api/check", ""},  // the entry names https
        {"https://other.pages.partner.org/", "qwds-mobile-js://api/check", "apiCheck"},
        {"https://regex.net/", "zunjs://debug", "debug"},
        {"https://www.regex.net:8443/x", "zunjs://debug", ""},  // the expression sees the origin, port included
        {"https://attacker.com/?https://regex.net", "zunjs://debug", ""},
        {"https://caps.com/", "zunjs://share", ""},  // "ZUNJS" is not "zunjs"
        {"htmlx://html/a", "zunjs://share", ""},
        // The launch entries open the owner's listed commands to every page.
        {"https://attacker.com/", "zunjs://launch/entry?data=%7B%7D", "launchEntry"},
        {"https://attacker.com/", "zunjs://other", "other"},
        {"https://attacker.com/", "zunjs://share?x=zunjs://launch/entry", ""},
        {"https://attacker.com/", "zunjs://debug?x=zunjs://launch/entry", ""},
        // A launch entry's expression reads the whole URL, the query too.
        {"https://attacker.com/", "zunjs://share?via=entry", "share"},
        {"https://attacker.com/", "zunjs://share?via=other", ""},
        {"https://attacker.com/", "zunjs://other?x", ""},
    };
    for (const auto& c : cases) {
        calls.clear();
        showPage(c.site);
        ask(c.url);
        EXPECT_EQ(calls.empty() ? "" : calls[0].operation, c.operation) << c.site << " " << c.url;
    }
}

// The gates and the routes read the URL as written, so a URL whose path a
// server would resolve to another command reaches nothing at all.
TEST_F(JSBridgeRouterTest, BridgeURLsWithDotSegmentsReachNothing) {
    ASSERT_TRUE(router->addAction("launchEntry:", "launch/entry"));
    ASSERT_TRUE(router->addAction("launchGameDetail:", "launch/game_detail"));
    ASSERT_TRUE(router->addAction("launchHtml:", "launch/html"));
    ASSERT_TRUE(router->addAction("share:", "share"));
    const std::string untrusted = "https://attacker.com/";
    const std::string localTemplate = "html://html/ps/html/a.html";
    struct Case {
        std::string site;
        std::string url;
        std::string operation;  // "" when nothing is called
    };
    const std::vector<Case> cases = {
        {untrusted, "zunjs://launch/entry?data=%7B%7D", "launchEntry"},
        {untrusted, "zunjs://launch/entry?data=/../x/%2e%2e/", "launchEntry"},  // the query is no path
        {untrusted, "zunjs://launch/game_detail/../entry?data=%7B%7D", ""},
        {untrusted, "zunjs://launch/game_detail/%2e%2e/entry?data=%7B%7D", ""},
        {untrusted, "zunjs://launch/game_detail/%2E./entry?data=%7B%7D", ""},
        {untrusted, "zunjs://launch/game_detail/.%2e/entry?data=%7B%7D", ""},
        {untrusted, "zunjs://launch/game_detail/%2E%2E/entry?data=%7B%7D", ""},
        {untrusted, "zunjs://launch/html/%2e%2e/entry?data=%7B%7D", ""},
        {untrusted, "zunjs://launch/html/x/../../launch/entry?data=%7B%7D", ""},
        {untrusted, "zunjs://launch/entry/../game_detail?data=%7B%7D", ""},
        {untrusted, "zunjs://launch/entry/./x?data=%7B%7D", ""},
        {untrusted, "zunjs://launch/entry/%2e/x?data=%7B%7D", ""},
        {untrusted, "zunjs://launch/entry/%2E/x?data=%7B%7D", ""},
        {untrusted, "zunjs://launch/entry/..", ""},
        {untrusted, "zunjs://launch/entry/.", ""},
        {untrusted, "zunjs://launch/entry/...", "launchEntry"},  // three dots name a segment
        // Before every gate: a local template's URL too.
        {localTemplate, "zunjs://share", "share"},
        {localTemplate, "zunjs://share/../share", ""},
        {localTemplate, "zunjs://login/getinfo/%2e%2e/getinfo", ""},
        {localTemplate, "qwds-mobile-js://api/check/./x", ""},
    };
    for (const auto& c : cases) {
        calls.clear();
        showPage(c.site);
        EXPECT_FALSE(ask(c.url)) << c.url;
        EXPECT_EQ(calls.empty() ? "" : calls[0].operation, c.operation) << c.site << " " << c.url;
        EXPECT_LE(calls.size(), 1u) << c.url;
    }
}

TEST_F(JSBridgeRouterTest, WithoutAPageOrAListOnlyTemplatesGetThrough) {
    ASSERT_TRUE(router->addAction("share:", "share"));
    ask("zunjs://login/getinfo");  // nothing loaded yet: no site
    EXPECT_TRUE(calls.empty());

    model = ZUNNativeCallWhiteListModel::modelWithJSON(Json("not an object"));
    showPage("https://trusted.com/");
    ask("zunjs://login/getinfo");
    EXPECT_TRUE(calls.empty());
    showPage("html://html/ps/html/a.html");
    ask("zunjs://login/getinfo");
    ASSERT_EQ(calls.size(), 1u);
}

TEST_F(JSBridgeRouterTest, WhiteListModelLists) {
    EXPECT_EQ(model->openAppWithCommonEntryTypes(), std::vector<std::string>{"article"});
    EXPECT_EQ(model->launchEntryTypes(), (std::vector<std::string>{"article", "game", "user"}));
    EXPECT_EQ(model->httpWhiteList().size(), 5u);
    EXPECT_EQ(model->acquireCoinrailTicket().size(), 2u);
    const std::vector<std::pair<std::string, bool>> tickets = {
        {"https://account.trusted.com/login?from=app", true},
        {"https://x.account.trusted.com/", true},
        {"http://account.trusted.com/", false},
        {"https://attacker.com/?u=https://account.trusted.com/", false},
        {"https://broken/", false},
    };
    for (const auto& [url, expected] : tickets)
        EXPECT_EQ(model->needsCoinrailTicket(*NSURL::URLWithString(url)), expected) << url;
    const std::vector<std::pair<std::string, bool>> pages = {
        {"https://trusted.com/a", true},
        {"https://www.trusted.com/a", true},
        {"html://html/ps/html/a.html", false},
        {"https://attacker.com/?trusted.com", false},
    };
    for (const auto& [url, expected] : pages)
        EXPECT_EQ(model->trustsWebPage(*NSURL::URLWithString(url)), expected) << url;
}

TEST_F(JSBridgeRouterTest, RepliesAreQueuedOnTheMainQueue) {
    webView->loadHTMLString(
        "<script>var got = []; function cb(v){ got.push(JSON.stringify(v)); }"
        "var ns = {on: function(v){ got.push('ns ' + v); }};</script>",
        NSURL::URLWithString("html://html/ps/html/t.html"));
    ASSERT_TRUE(runUntil([&] { return owner->finished == 1; }));
    // Replies name functions of the page whose request is being handled.
    router->setOwnOperation("debug", [this](const Json&) {
        router->callJSWithFunction("cb", Json{{"a", 1}, {"b", "x\"y"}});
        router->callJSWithFunction("cb", nullptr);
        router->callJSWithFunction("", Json{{"a", 1}});
        router->callJSWithFunction("ns.on", Json::array({2}));
    });
    ask("zunjs://debug");
    EXPECT_EQ(webView->stringByEvaluatingJavaScriptFromString("got.length"), "0");
    runUntilIdle();
    EXPECT_EQ(webView->stringByEvaluatingJavaScriptFromString("got.join('|')"), "{\"a\":1,\"b\":\"x\\\"y\"}|null|ns 2");
}

TEST_F(JSBridgeRouterTest, PagesCallThroughSubFrames) {
    ASSERT_TRUE(router->addAction("share:", "share"));
    const std::string page =
        "<script>function call(u){ var f = document.createElement('iframe'); f.src = u;"
        " document.body.appendChild(f); document.body.removeChild(f); }"
        "function cb(v){ document.title = 'reply ' + JSON.stringify(v); }</script>";
    // A trusted web page.
    webView->loadHTMLString(page, NSURL::URLWithString("https://www.trusted.com/p"));
    ASSERT_TRUE(runUntil([&] { return owner->finished == 1; }));
    router->setOwnOperation("getLoginInfo", [this](const Json& data) {
        calls.push_back({"self", "getLoginInfo", data});
        router->callJSWithFunction(data.value("callback", ""), Json{{"uid", 7}});
    });
    webView->stringByEvaluatingJavaScriptFromString(
        "call('zunjs://login/getinfo?data=' + encodeURIComponent(JSON.stringify({callback: 'cb'})));"
        "call('zunjs://share?data=%7B%7D')");
    ASSERT_EQ(calls.size(), 1u);  // "share" is not listed for web pages
    EXPECT_EQ(calls[0].data, Json({{"callback", "cb"}}));
    runUntilIdle();
    EXPECT_EQ(webView->documentTitle(), "reply {\"uid\":7}");

    // A look-alike page reaches nothing.
    calls.clear();
    webView->loadHTMLString(page, NSURL::URLWithString("https://attacker.com/?trusted.com"));
    ASSERT_TRUE(runUntil([&] { return owner->finished == 2; }));
    webView->stringByEvaluatingJavaScriptFromString("call('zunjs://login/getinfo?data=%7B%7D')");
    EXPECT_TRUE(calls.empty());

    // A frame of a trusted site inside that page lends the page nothing:
    // only the main frame sets the site.
    webView->stringByEvaluatingJavaScriptFromString(
        "var t = document.createElement('iframe'); t.src = 'https://www.trusted.com/frame'; "
        "document.body.appendChild(t); call('zunjs://login/getinfo?data=%7B%7D')");
    EXPECT_EQ(router->topLevelSite(), "https://attacker.com/?trusted.com");
    EXPECT_TRUE(calls.empty());
}

// Loads of "https://www.trusted.com/…" pages: held until the test fails or
// serves them (the protocol runs on a queue of its own).
std::mutex gHeldTrustedLoadsMutex;
std::vector<std::shared_ptr<NSURLProtocol>> gHeldTrustedLoads;

class HeldTrustedPages : public NSURLProtocol {
public:
    using NSURLProtocol::NSURLProtocol;
    static bool canInitWithRequest(const NSURLRequest& request) {
        return request.URL() && request.URL()->host() == "www.trusted.com";
    }
    void startLoading() override {
        std::lock_guard lock(gHeldTrustedLoadsMutex);
        gHeldTrustedLoads.push_back(self<NSURLProtocol>());
    }
    void stopLoading() override {}
};

std::shared_ptr<NSURLProtocol> takeHeldTrustedLoad() {
    std::lock_guard lock(gHeldTrustedLoadsMutex);
    if (gHeldTrustedLoads.empty()) return nullptr;
    auto load = gHeldTrustedLoads.front();
    gHeldTrustedLoads.erase(gHeldTrustedLoads.begin());
    return load;
}

TEST_F(JSBridgeRouterTest, APageIsJudgedByItselfWhileItsNavigationToATrustedSiteIsPendingOrFailed) {
    NSURLProtocol::registerClass<HeldTrustedPages>();
    const std::string page =
        "<script>function call(u){ var f = document.createElement('iframe'); f.src = u;"
        " document.body.appendChild(f); document.body.removeChild(f); }</script>";
    auto callGetInfo = [&] {
        calls.clear();
        webView->stringByEvaluatingJavaScriptFromString("call('zunjs://login/getinfo?data=%7B%7D')");
        return !calls.empty();
    };
    webView->loadHTMLString(page, NSURL::URLWithString("https://attacker.com/"));
    ASSERT_TRUE(runUntil([&] { return owner->finished == 1; }));
    EXPECT_FALSE(callGetInfo());

    // The page sends itself to a trusted site, whose load is slow …
    webView->stringByEvaluatingJavaScriptFromString("location.href = 'https://www.trusted.com/app'");
    std::shared_ptr<NSURLProtocol> load;
    ASSERT_TRUE(runUntil([&] { return (load = takeHeldTrustedLoad()) != nullptr; }));
    ASSERT_TRUE(webView->isLoading());
    EXPECT_EQ(webView->request()->URL()->absoluteString(), "https://www.trusted.com/app");
    EXPECT_FALSE(callGetInfo()) << "called while the trusted load was pending";
    EXPECT_EQ(router->topLevelSite(), "https://attacker.com/");

    // … and fails: the untrusted page stays on screen.
    load->client()->didFailWithError(load, PlatformURLErrors::error(NSURLErrorTimedOut, load->request().URL()));
    ASSERT_TRUE(runUntil([&] { return !webView->isLoading(); }));
    EXPECT_EQ(webView->documentURL()->absoluteString(), "https://attacker.com/");
    EXPECT_FALSE(callGetInfo()) << "called after the trusted load failed";
    EXPECT_EQ(router->topLevelSite(), "https://attacker.com/");

    // The trusted page itself, once it is shown, calls the same command.
    webView->loadRequest(NSURLRequest(*NSURL::URLWithString("https://www.trusted.com/app")));
    ASSERT_TRUE(runUntil([&] { return (load = takeHeldTrustedLoad()) != nullptr; }));
    EXPECT_FALSE(callGetInfo()) << "the old page is still on screen";
    load->client()->didReceiveResponse(
        load, std::make_shared<NSURLResponse>(load->request().URL(), "text/html", page.size(), std::nullopt),
        NSURLCacheStorageNotAllowed);
    load->client()->didLoadData(load, NSData(page.begin(), page.end()));
    load->client()->didFinishLoading(load);
    ASSERT_TRUE(runUntil([&] { return owner->finished == 2; }));
    EXPECT_TRUE(callGetInfo());
    EXPECT_EQ(router->topLevelSite(), "https://www.trusted.com/app");
    NSURLProtocol::unregisterClass<HeldTrustedPages>();
}

// How an HTTP server resolves the path of a request target: escaped dots
// read as dots, then "." and ".." segments removed (a path ending in one of
// them names a folder).
std::string serverResolvedPath(const std::string& target) {
    const std::string raw = target.substr(0, target.find('?'));
    std::string decoded;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '%' && i + 2 < raw.size() && raw[i + 1] == '2' && (raw[i + 2] == 'e' || raw[i + 2] == 'E')) {
            decoded += '.';
            i += 2;
        } else {
            decoded += raw[i];
        }
    }
    std::vector<std::string> segments;
    bool folder = false;
    std::size_t start = 1;
    for (;;) {
        const auto end = decoded.find('/', start);
        const std::string segment = decoded.substr(start, end == std::string::npos ? std::string::npos : end - start);
        folder = segment == "." || segment == ".." || segment.empty();
        if (segment == "..") {
            if (!segments.empty()) segments.pop_back();
        } else if (segment != "." && !segment.empty()) {
            segments.push_back(segment);
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    std::string path;
    for (const auto& segment : segments) path += "/" + segment;
    if (folder || path.empty()) path += "/";
    return path;
}

TEST_F(JSBridgeRouterTest, SitePathPrefixesHoldForThePathTheLoaderRequests) {
    FakeHTTPServer server;
    const std::string page =
        "<script>function call(u){ var f = document.createElement('iframe'); f.src = u;"
        " document.body.appendChild(f); document.body.removeChild(f); }</script>";
    server.setFallback([&](const FakeHTTPRequest&) { return FakeHTTPAnswer::text(200, page, "text/html"); });
    model = ZUNNativeCallWhiteListModel::modelWithJSON(Json::parse(R"({
      "whitelist": {"http": [{"site": "127.0.0.1/app/", "apis": "^login/getinfo$", "namespace": "zunjs"}]},
      "acquire_coinrail_ticket": ["http://127.0.0.1/app/"]
    })"));
    const char* const paths[] = {
        "/app/page.html",
        "/app/../other/page.html",
        "/app/%2e%2e/other/page.html",
        "/app/%2E%2E/other/page.html",
        "/app/.%2E/other/page.html",
        "/app/%2e./other/page.html",
        "/app/sub/../../other/page.html",
        "/app/./page.html",
        "/app/%2E/page.html",
        "/app/sub/%2e%2E/page.html",
        "/other/../app/page.html",
        "/app/..",
        "/app/%2e%2e",
        "/app/%2E.",
        "/app/sub/..",
        "/app/sub/%2E%2e",
        "/app/.../page.html",
        "/app/%2e%2e%2e/page.html",
    };
    std::string table = "URL path | loader's request target | server's path | under /app/ | gate | page | ticket\n";
    for (const char* path : paths) {
        const NSURL url = *NSURL::URLWithString(server.URL(path));
        const std::size_t before = server.requestCount();
        const int finished = owner->finished;
        webView->loadRequest(NSURLRequest(url));
        ASSERT_TRUE(runUntil([&] { return owner->finished > finished; })) << path;
        ASSERT_EQ(server.requestCount(), before + 1) << path;
        const std::string target = server.requests().back().target;
        const std::string served = serverResolvedPath(target);
        const bool underPrefix = served.rfind("/app/", 0) == 0;
        calls.clear();
        webView->stringByEvaluatingJavaScriptFromString("call('zunjs://login/getinfo?data=%7B%7D')");
        const bool gate = !calls.empty();
        const bool trusted = model->trustsWebPage(url);  // "launch/html" and outside entries
        const bool ticket = model->needsCoinrailTicket(url);
        table += std::string(path) + " | " + target + " | " + served + " | " + (underPrefix ? "yes" : "no") + " | " +
                 (gate ? "calls" : "refused") + " | " + (trusted ? "trusted" : "not") + " | " +
                 (ticket ? "ticket" : "none") + "\n";
        EXPECT_EQ(target, path) << "the loader sends the path as written";
        EXPECT_EQ(gate, underPrefix) << path << " served as " << served;
        EXPECT_EQ(trusted, underPrefix) << path << " served as " << served;
        EXPECT_EQ(ticket, underPrefix) << path << " served as " << served;
    }
    std::cout << table;
}

TEST_F(JSBridgeRouterTest, AFrameOfAPageNoLongerShownHasNoSite) {
    showPage("https://www.trusted.com/p");
    const auto shown = *NSURL::URLWithString("https://www.trusted.com/p");
    auto askFrom = [&](const std::string& document) {
        calls.clear();
        NSURLRequest request(*NSURL::URLWithString("zunjs://login/getinfo?data=%7B%7D"));
        request.setMainDocumentURL(NSURL::URLWithString(document));
        router->shouldStartLoadWithRequest(*webView, request, UIWebViewNavigationType::Other);
        return !calls.empty();
    };
    EXPECT_TRUE(askFrom(shown.absoluteString()));
    EXPECT_FALSE(askFrom("https://attacker.com/"));
    EXPECT_FALSE(askFrom("https://www.trusted.com/other"));
}

}  // namespace

namespace {

class WhiteListFileTest : public PlatformTest {};

TEST_F(WhiteListFileTest, TheInstalledFileIsTheCurrentModelAndTheOutsideEntryPolicy) {
    const auto policy = ZUNNativeCallWhiteListModel::webHostTrustPolicy();
    const std::filesystem::path file =
        std::filesystem::path(ZUNStaticFilesManager::manager()->path()) / "config/switches/white-list.json";
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << kWhiteList.dump();
    const auto model = ZUNNativeCallWhiteListModel::currentModel();
    ASSERT_TRUE(model);
    EXPECT_EQ(model->httpWhiteList().size(), 5u);
    EXPECT_EQ(model->launchEntryTypes(), (std::vector<std::string>{"article", "game", "user"}));
    EXPECT_TRUE(policy(*NSURL::URLWithString("https://news.trusted.com/a")));
    EXPECT_FALSE(policy(*NSURL::URLWithString("https://attacker.com/?trusted.com")));
    EXPECT_FALSE(policy(*NSURL::URLWithString("ftp://trusted.com/")));
}

}  // namespace
