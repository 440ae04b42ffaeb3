#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "General/StaticFiles/ZUNStaticFilesManager.h"
#include "General/Web/Bridge/ZUNNativeCallWhiteListModel.h"
#include "General/Web/Bridge/ZUNUIWebViewDelegate.h"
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
        static const std::vector<std::string> known = {"share", "shareWeb", "popViewController", "launchEntry",
                                                       "other"};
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
                   {"sites": "^zunjs://other$", "types": ["game", "user"]}]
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
    void showPage(const std::string& site) { ask(site); }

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
    // Only page schemes set the site; "itms" does not.
    EXPECT_EQ(router->topLevelSite(), "html://html/a");
    ask("itms://app/2");
    EXPECT_EQ(router->topLevelSite(), "html://html/a");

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
    };
    for (const auto& c : cases) {
        calls.clear();
        showPage(c.site);
        ask(c.url);
        EXPECT_EQ(calls.empty() ? "" : calls[0].operation, c.operation) << c.site << " " << c.url;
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
    router->callJSWithFunction("cb", Json{{"a", 1}, {"b", "x\"y"}});
    router->callJSWithFunction("cb", nullptr);
    router->callJSWithFunction("", Json{{"a", 1}});
    router->callJSWithFunction("ns.on", Json::array({2}));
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
