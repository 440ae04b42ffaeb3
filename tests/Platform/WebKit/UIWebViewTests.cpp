#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "Platform/CFNetwork/NSURLError.h"
#include "Platform/CFNetwork/NSURLProtocol.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Platform/WebKit/PlatformWebPage.h"
#include "Platform/WebKit/UIWebView.h"
#include "PlatformTest.h"

namespace {

// Pages written for these tests, served in-process on "page://host/<name>".
std::map<std::string, std::string>& webViewTestPages() {
    static std::map<std::string, std::string> pages;
    return pages;
}

// Paths whose loads never answer (until the view gives up on them).
std::set<std::string>& webViewHeldPages() {
    static std::set<std::string> held;
    return held;
}

class TestPageProtocol : public NSURLProtocol {
public:
    using NSURLProtocol::NSURLProtocol;
    static bool canInitWithRequest(const NSURLRequest& request) {
        return request.URL() && request.URL()->scheme() == "page";
    }
    void startLoading() override {
        auto self = this->self<NSURLProtocol>();
        if (webViewHeldPages().count(request().URL()->path())) return;
        auto it = webViewTestPages().find(request().URL()->path());
        if (it == webViewTestPages().end()) {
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

struct Asked {
    std::string url;
    UIWebViewNavigationType type;
    std::string mainDocument;  // "" when the request names none
};

class RecordingDelegate : public UIWebViewDelegate {
public:
    bool shouldStartLoadWithRequest(UIWebView&, const NSURLRequest& request, UIWebViewNavigationType type) override {
        const std::string url = request.URL() ? request.URL()->absoluteString() : "";
        asked.push_back({url, type, request.mainDocumentURL() ? request.mainDocumentURL()->absoluteString() : ""});
        events.push_back("ask " + url);
        return url.rfind("bridge:", 0) != 0 && url.find("refused") == std::string::npos;
    }
    void webViewDidStartLoad(UIWebView&) override { events.push_back("start"); }
    void webViewDidFinishLoad(UIWebView&) override {
        events.push_back("finish");
        ++finished;
    }
    void didFailLoadWithError(UIWebView&, const NSErrorPtr& error) override {
        events.push_back("fail " + std::to_string(error->code()));
        ++failed;
    }
    std::vector<Asked> asked;
    std::vector<std::string> events;
    int finished = 0;
    int failed = 0;
};

class WebViewTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        NSURLProtocol::registerClass<TestPageProtocol>();
        view = std::make_shared<UIWebView>(CGRect{{0, 0}, {320, 480}});
        delegate = std::make_shared<RecordingDelegate>();
        view->setDelegate(delegate);
    }
    void TearDown() override {
        NSURLProtocol::unregisterClass<TestPageProtocol>();
        webViewTestPages().clear();
        webViewHeldPages().clear();
        PlatformTest::TearDown();
    }
    void load(const std::string& path) {
        const int before = delegate->finished + delegate->failed;
        view->loadRequest(NSURLRequest(*NSURL::URLWithString("page://host" + path)));
        ASSERT_TRUE(runUntil([&] { return delegate->finished + delegate->failed > before; }));
    }
    std::vector<std::string> askedURLs() const {
        std::vector<std::string> urls;
        for (const auto& a : delegate->asked) urls.push_back(a.url);
        return urls;
    }
    std::shared_ptr<UIWebView> view;
    std::shared_ptr<RecordingDelegate> delegate;
};

TEST_F(WebViewTest, LoadFinishesOnALaterTurnAfterTheScriptsRan) {
    webViewTestPages()["/a.html"] =
        "<html><head><title>Page A</title><script src='lib.js'></script></head>"
        "<body><script>var order = [typeof lib]; function init(o){ return 'init ' + o.host; }</script>"
        "<script type='text/html'>not(script</script></body></html>";
    webViewTestPages()["/lib.js"] = "var lib = 1;";
    view->loadRequest(NSURLRequest(*NSURL::URLWithString("page://host/a.html")));
    EXPECT_EQ(delegate->events, std::vector<std::string>{"ask page://host/a.html"});
    EXPECT_TRUE(view->isLoading());
    ASSERT_TRUE(runUntil([&] { return delegate->finished == 1; }));
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"ask page://host/a.html", "start", "finish"}));
    EXPECT_FALSE(view->isLoading());
    EXPECT_EQ(view->documentTitle(), "Page A");
    EXPECT_EQ(view->stringByEvaluatingJavaScriptFromString("order[0]"), "number");
    EXPECT_EQ(view->stringByEvaluatingJavaScriptFromString("init({host: 'h'})"), "init h");
    EXPECT_EQ(view->request()->URL()->absoluteString(), "page://host/a.html");
}

TEST_F(WebViewTest, EvaluationAnswersText) {
    view->loadHTMLString("<body></body>", std::nullopt);
    ASSERT_TRUE(runUntil([&] { return delegate->finished == 1; }));
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"1 + 2", "3"},
        {"'a' + 'b'", "ab"},
        {"undefined", ""},
        {"null", ""},
        {"({a: 1})", "[object Object]"},
        {"throw new Error('x')", ""},
        {"syntax error(", ""},
        {"JSON.stringify({a: [1]})", "{\"a\":[1]}"},
        {"true", "true"},
    };
    for (const auto& [script, expected] : cases)
        EXPECT_EQ(view->stringByEvaluatingJavaScriptFromString(script), expected) << script;
}

// A page function called by its path with values: the holder is `this`, the
// arguments arrive as parsed JSON, and no text becomes script.
TEST_F(WebViewTest, FunctionsAreCalledByPathWithJSONValues) {
    EXPECT_FALSE(view->callFunction({"f"}, {})) << "no page yet";
    view->loadHTMLString(
        "<script>var got = [];"
        "function f(){ got.push('f ' + arguments.length + ' ' + JSON.stringify([].slice.call(arguments))); }"
        "var ns = {name: 'ns', inner: {name: 'inner', on: function(v){ got.push(this.name + ' ' + v.k); }}};"
        "function thrower(){ got.push('thrower'); throw new Error('x'); }"
        "var notAFunction = 3;"
        "var trap = {}; Object.defineProperty(trap, 'x', {get: function(){ throw new Error('getter'); }});"
        "</script>",
        std::nullopt);
    ASSERT_TRUE(runUntil([&] { return delegate->finished == 1; }));
    struct Case {
        std::vector<std::string> path;
        std::vector<std::string> arguments;
        bool called;
        std::string recorded;  // what the page pushed to got
    };
    const std::vector<Case> cases = {
        {{"f"}, {}, true, "f 0 []"},
        {{"f"}, {"null"}, true, "f 1 [null]"},
        {{"f"}, {R"({"a":[1,"x\"y"]})", "2"}, true, R"(f 2 [{"a":[1,"x\"y"]},2])"},
        {{"window", "f"}, {"\"text\""}, true, "f 1 [\"text\"]"},
        {{"ns", "inner", "on"}, {R"({"k":"v"})"}, true, "inner v"},
        {{"thrower"}, {}, false, "thrower"},
        // Nothing is called:
        {{}, {}, false, ""},
        {{"missing"}, {}, false, ""},
        {{"missing", "f"}, {}, false, ""},
        {{"notAFunction"}, {}, false, ""},
        {{"ns"}, {}, false, ""},
        {{"trap", "x"}, {}, false, ""},
        {{"f"}, {"got.push('evaluated')"}, false, ""},
        {{"f()"}, {}, false, ""},
        {{"got.push('evaluated');f"}, {}, false, ""},
    };
    for (const auto& c : cases) {
        view->stringByEvaluatingJavaScriptFromString("got = []");
        EXPECT_EQ(view->callFunction(c.path, c.arguments), c.called) << c.path.size();
        EXPECT_EQ(view->stringByEvaluatingJavaScriptFromString("got.join('|')"), c.recorded) << c.path.size();
    }
    // Under the script budget.
    const auto budget = PlatformWebPage::scriptStepBudget();
    PlatformWebPage::setScriptStepBudget(64);
    view->stringByEvaluatingJavaScriptFromString("function spin(){ for (;;) {} }");
    EXPECT_FALSE(view->callFunction({"spin"}, {}));
    EXPECT_EQ(view->stringByEvaluatingJavaScriptFromString("1 + 1"), "2");
    PlatformWebPage::setScriptStepBudget(budget);
}

TEST_F(WebViewTest, EveryDocumentGetsANewNumber) {
    webViewTestPages()["/1.html"] = "<title>one</title>";
    EXPECT_EQ(view->documentNumber(), 0u);
    load("/1.html");
    const auto first = view->documentNumber();
    EXPECT_NE(first, 0u);
    EXPECT_EQ(view->documentNumber(), first) << "evaluating changes nothing";
    view->reload();
    ASSERT_TRUE(runUntil([&] { return delegate->finished == 2; }));
    EXPECT_GT(view->documentNumber(), first) << "the same address again is another document";
    const auto second = view->documentNumber();
    view->loadHTMLString("<p></p>", NSURL::URLWithString("page://host/1.html"));
    ASSERT_TRUE(runUntil([&] { return delegate->finished == 3; }));
    EXPECT_GT(view->documentNumber(), second);
}

TEST_F(WebViewTest, MissingPageFailsAndRefusedNavigationDoesNotLoad) {
    load("/missing.html");
    EXPECT_EQ(delegate->events.back(), "fail " + std::to_string(NSURLErrorFileDoesNotExist));
    delegate->events.clear();
    view->loadRequest(NSURLRequest(*NSURL::URLWithString("page://host/refused.html")));
    runUntilIdle();
    EXPECT_EQ(delegate->events, std::vector<std::string>{"ask page://host/refused.html"});
    EXPECT_FALSE(view->isLoading());
}

TEST_F(WebViewTest, HistoryBackForwardAndReload) {
    webViewTestPages()["/1.html"] = "<title>one</title>";
    webViewTestPages()["/2.html"] = "<title>two</title>";
    webViewTestPages()["/3.html"] = "<title>three</title>";
    EXPECT_FALSE(view->canGoBack());
    load("/1.html");
    load("/2.html");
    load("/3.html");
    EXPECT_TRUE(view->canGoBack());
    EXPECT_FALSE(view->canGoForward());
    view->goBack();
    ASSERT_TRUE(runUntil([&] { return delegate->finished == 4; }));
    EXPECT_EQ(delegate->asked.back().type, UIWebViewNavigationType::BackForward);
    EXPECT_EQ(view->documentTitle(), "two");
    EXPECT_TRUE(view->canGoForward());
    view->goForward();
    ASSERT_TRUE(runUntil([&] { return delegate->finished == 5; }));
    EXPECT_EQ(view->documentTitle(), "three");
    view->goBack();
    ASSERT_TRUE(runUntil([&] { return delegate->finished == 6; }));
    view->reload();
    ASSERT_TRUE(runUntil([&] { return delegate->finished == 7; }));
    EXPECT_EQ(delegate->asked.back().type, UIWebViewNavigationType::Reload);
    EXPECT_EQ(view->documentTitle(), "two");
    EXPECT_TRUE(view->canGoForward());
    // A new page drops the forward entries.
    load("/1.html");
    EXPECT_FALSE(view->canGoForward());
    EXPECT_TRUE(view->canGoBack());
}

TEST_F(WebViewTest, PageStartedNavigationsAddHistoryEntries) {
    webViewTestPages()["/1.html"] = "<title>one</title>";
    webViewTestPages()["/2.html"] = "<title>two</title>";
    load("/1.html");
    view->stringByEvaluatingJavaScriptFromString("location.href = 'page://host/2.html'");
    ASSERT_TRUE(runUntil([&] { return delegate->finished == 2; }));
    EXPECT_EQ(view->documentTitle(), "two");
    ASSERT_TRUE(view->canGoBack()) << "the page that navigated stays in the history";
    view->goBack();
    ASSERT_TRUE(runUntil([&] { return delegate->finished == 3; }));
    EXPECT_EQ(view->documentTitle(), "one");
}

TEST_F(WebViewTest, StopAndNewNavigationCancelTheLoadInProgress) {
    webViewTestPages()["/1.html"] = "<title>one</title>";
    webViewTestPages()["/2.html"] = "<title>two</title>";
    webViewHeldPages().insert("/1.html");  // its load is still under way when the next one comes
    view->loadRequest(NSURLRequest(*NSURL::URLWithString("page://host/1.html")));
    ASSERT_TRUE(runUntil([&] { return delegate->events.size() >= 2; }));  // started
    view->loadRequest(NSURLRequest(*NSURL::URLWithString("page://host/2.html")));
    ASSERT_TRUE(runUntil([&] { return delegate->finished == 1; }));
    EXPECT_EQ(delegate->failed, 1);
    EXPECT_NE(
        std::find(delegate->events.begin(), delegate->events.end(), "fail " + std::to_string(NSURLErrorCancelled)),
        delegate->events.end());
    EXPECT_EQ(view->documentTitle(), "two");
    EXPECT_FALSE(view->canGoBack());

    view->loadRequest(NSURLRequest(*NSURL::URLWithString("page://host/1.html")));
    ASSERT_TRUE(runUntil([&] { return delegate->events.back() == "start"; }));
    view->stopLoading();
    EXPECT_FALSE(view->isLoading());
    EXPECT_EQ(delegate->failed, 2);
    runUntilIdle();
    EXPECT_EQ(view->documentTitle(), "two");
}

TEST_F(WebViewTest, ScriptsAndLinksRaiseNavigationsTheDelegateDecides) {
    webViewTestPages()["/p.html"] =
        "<body><a id='l' href='2.html'>next</a><iframe src='bridge://markup'></iframe>"
        "<script>"
        "function callApp(u){ var f = document.createElement('iframe'); f.src = u;"
        "  document.body.appendChild(f); document.body.removeChild(f); }"
        "</script></body>";
    webViewTestPages()["/2.html"] = "<title>two</title>";
    load("/p.html");
    EXPECT_EQ(askedURLs(), (std::vector<std::string>{"page://host/p.html", "bridge://markup"}));
    delegate->asked.clear();

    // Sub-frames: asked at once, in order, never loaded.
    view->stringByEvaluatingJavaScriptFromString("callApp('bridge://a?data=1'); callApp('bridge://b')");
    EXPECT_EQ(askedURLs(), (std::vector<std::string>{"bridge://a?data=1", "bridge://b"}));
    // An iframe outside the document asks nothing until it is appended.
    view->stringByEvaluatingJavaScriptFromString(
        "var f = document.createElement('iframe'); f.setAttribute('src', 'bridge://later');");
    EXPECT_EQ(delegate->asked.size(), 2u);
    view->stringByEvaluatingJavaScriptFromString("document.body.appendChild(f)");
    EXPECT_EQ(askedURLs().back(), "bridge://later");
    delegate->asked.clear();

    // Location assignments: on a later turn, the last one of a turn wins.
    view->stringByEvaluatingJavaScriptFromString("location.href = 'bridge://first'; window.location = 'bridge://x'");
    EXPECT_TRUE(delegate->asked.empty());
    runUntilIdle();
    ASSERT_EQ(delegate->asked.size(), 1u);
    EXPECT_EQ(delegate->asked[0].url, "bridge://x");
    EXPECT_EQ(delegate->asked[0].type, UIWebViewNavigationType::Other);
    delegate->asked.clear();

    // A link, resolved against the document.
    view->stringByEvaluatingJavaScriptFromString("document.getElementById('l').click()");
    ASSERT_TRUE(runUntil([&] { return delegate->finished == 2; }));
    EXPECT_EQ(delegate->asked[0].url, "page://host/2.html");
    EXPECT_EQ(delegate->asked[0].type, UIWebViewNavigationType::LinkClicked);
    EXPECT_EQ(view->documentTitle(), "two");
    // The page it came from stays in the history.
    EXPECT_TRUE(view->canGoBack());
    view->goBack();
    ASSERT_TRUE(runUntil([&] { return delegate->finished == 3; }));
    EXPECT_EQ(view->request()->URL()->absoluteString(), "page://host/p.html");
}

TEST_F(WebViewTest, RequestsNameTheirMainDocument) {
    webViewTestPages()["/p.html"] =
        "<body><iframe src='bridge://markup'></iframe><a id='l' href='2.html'>next</a></body>";
    webViewTestPages()["/2.html"] = "<title>two</title>";
    load("/p.html");
    view->stringByEvaluatingJavaScriptFromString(
        "var f = document.createElement('iframe'); f.src = 'page://other/frame.html'; document.body.appendChild(f);"
        "document.getElementById('l').click()");
    ASSERT_TRUE(runUntil([&] { return delegate->finished == 2; }));
    struct Expected {
        std::string url;
        std::string mainDocument;
    };
    const std::vector<Expected> expected = {
        {"page://host/p.html", "page://host/p.html"},  // main frame: its own document
        {"bridge://markup", "page://host/p.html"},     // sub-frames: the page they sit in
        {"page://other/frame.html", "page://host/p.html"},
        {"page://host/2.html", "page://host/2.html"},
    };
    ASSERT_EQ(delegate->asked.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(delegate->asked[i].url, expected[i].url);
        EXPECT_EQ(delegate->asked[i].mainDocument, expected[i].mainDocument) << expected[i].url;
    }
}

TEST_F(WebViewTest, SubFramesNameThePageOnScreenWhileTheNextLoadsOrAfterItFailed) {
    webViewTestPages()["/one.html"] =
        "<script>function callApp(u){ var f = document.createElement('iframe'); f.src = u;"
        "  document.body.appendChild(f); document.body.removeChild(f); }</script>";
    webViewHeldPages().insert("/slow.html");
    load("/one.html");
    auto frameDocument = [&] {
        delegate->asked.clear();
        view->stringByEvaluatingJavaScriptFromString("callApp('bridge://call')");
        return delegate->asked.size() == 1 ? delegate->asked[0].mainDocument : "not asked";
    };
    // A navigation the page started is pending.
    view->stringByEvaluatingJavaScriptFromString("location.href = 'page://host/slow.html'");
    ASSERT_TRUE(runUntil([&] { return view->isLoading(); }));
    EXPECT_EQ(frameDocument(), "page://host/one.html");
    // It fails.
    view->stopLoading();
    EXPECT_EQ(frameDocument(), "page://host/one.html");
    view->stringByEvaluatingJavaScriptFromString("location.href = 'page://host/missing.html'");
    ASSERT_TRUE(runUntil([&] { return delegate->failed == 2; }));
    EXPECT_EQ(view->request()->URL()->absoluteString(), "page://host/missing.html");
    EXPECT_EQ(frameDocument(), "page://host/one.html");
}

TEST_F(WebViewTest, TimersRunOnTheManualClockAndEndWithThePage) {
    view->loadHTMLString(
        "<script>var log = [];"
        "setTimeout(function(){ log.push('t100'); }, 100);"
        "var c = setTimeout(function(){ log.push('cancelled'); }, 50); clearTimeout(c);"
        "var n = 0; var i = setInterval(function(){ log.push('i' + (++n)); if (n == 3) clearInterval(i); }, 30);"
        "setTimeout(function(a){ log.push('zero ' + a); }, 0, 'arg');"
        "</script>",
        std::nullopt);
    ASSERT_TRUE(runUntil([&] { return delegate->finished == 1; }));
    runUntilIdle();
    EXPECT_EQ(view->stringByEvaluatingJavaScriptFromString("log.join()"), "zero arg");
    advance(0.2);
    EXPECT_EQ(view->stringByEvaluatingJavaScriptFromString("log.join()"), "zero arg,i1,i2,i3,t100");

    view->stringByEvaluatingJavaScriptFromString("setTimeout(function(){ location.href = 'bridge://late'; }, 10)");
    view->loadHTMLString("<p>next</p>", std::nullopt);
    ASSERT_TRUE(runUntil([&] { return delegate->finished == 2; }));
    delegate->asked.clear();
    advance(1);
    runUntilIdle();
    EXPECT_TRUE(delegate->asked.empty());
}

TEST_F(WebViewTest, BodyHeightDrivesTheContentSize) {
    EXPECT_EQ(view->scrollView()->contentSize().height, 480);
    view->loadHTMLString("<body style='margin: 0; height: 1200px'></body>", std::nullopt);
    ASSERT_TRUE(runUntil([&] { return delegate->finished == 1; }));
    EXPECT_EQ(view->scrollView()->contentSize().width, 320);
    EXPECT_EQ(view->scrollView()->contentSize().height, 1200);
    EXPECT_EQ(view->stringByEvaluatingJavaScriptFromString("document.body.scrollHeight"), "1200");
    view->stringByEvaluatingJavaScriptFromString("document.body.style.height = '2000px'");
    EXPECT_EQ(view->scrollView()->contentSize().height, 2000);
    EXPECT_EQ(view->stringByEvaluatingJavaScriptFromString("document.body.offsetHeight"), "2000");
    // Shorter than the view: the content is as high as the view.
    view->stringByEvaluatingJavaScriptFromString("document.body.style.height = '100px'");
    EXPECT_EQ(view->scrollView()->contentSize().height, 480);
    view->stringByEvaluatingJavaScriptFromString("document.body.style.height = ''");
    view->setDefaultBodyHeight(900);
    EXPECT_EQ(view->scrollView()->contentSize().height, 900);
}

TEST_F(WebViewTest, LocationReadsTheDocumentURL) {
    view->loadHTMLString("<p></p>", NSURL::URLWithString("https://example.com:8080/a/b.html?x=1#top"));
    ASSERT_TRUE(runUntil([&] { return delegate->finished == 1; }));
    EXPECT_EQ(view->stringByEvaluatingJavaScriptFromString(
                  "[location.href, location.protocol, location.host, location.hostname, location.pathname, "
                  "location.search, location.hash].join(' ')"),
              "https://example.com:8080/a/b.html?x=1#top https: example.com:8080 example.com /a/b.html ?x=1 #top");
}

TEST_F(WebViewTest, HostileScriptsAreStopped) {
    PlatformWebPage::setScriptStepBudget(64);
    view->loadHTMLString("<script>while (true) {}</script><script>var after = 1;</script>", std::nullopt);
    ASSERT_TRUE(runUntil([&] { return delegate->finished == 1; }, 60));
    EXPECT_EQ(view->stringByEvaluatingJavaScriptFromString("after"), "1");
    EXPECT_EQ(view->stringByEvaluatingJavaScriptFromString("try { for (;;) {} } catch (e) { for (;;) {} }"), "");
    // The heap is capped: the allocation fails inside the page. (Copying the
    // doubling string up to the cap takes seconds on a loaded machine; the
    // real-time limit must not be what stops it.)
    PlatformWebPage::setScriptTimeLimit(600);
    EXPECT_EQ(view->stringByEvaluatingJavaScriptFromString(
                  "var s = 'x'; try { for (;;) s = s + s; } catch (e) {} 'survived ' + (s.length > 1000)"),
              "survived true");
    // Time spent inside the engine's own functions ends the run too.
    PlatformWebPage::setScriptTimeLimit(0.2);
    view->stringByEvaluatingJavaScriptFromString("for (;;) { try { new Array(1e5).join('x'); } catch (e) {} }");
    EXPECT_EQ(view->stringByEvaluatingJavaScriptFromString("1 + 1"), "2");
}

TEST_F(WebViewTest, DocumentURLIsThePageOnScreenUntilTheNextArrives) {
    EXPECT_FALSE(view->documentURL()) << "nothing shown yet";
    webViewTestPages()["/one.html"] = "<title>one</title>";
    webViewHeldPages().insert("/slow.html");
    load("/one.html");
    ASSERT_TRUE(view->documentURL());
    EXPECT_EQ(view->documentURL()->absoluteString(), "page://host/one.html");
    view->stringByEvaluatingJavaScriptFromString("location.href = 'page://host/slow.html'");
    ASSERT_TRUE(runUntil([&] { return view->isLoading(); }));
    EXPECT_EQ(view->request()->URL()->absoluteString(), "page://host/slow.html");
    EXPECT_EQ(view->documentURL()->absoluteString(), "page://host/one.html") << "the old page is still on screen";
    view->loadHTMLString("<p></p>", NSURL::URLWithString("https://example.com/base.html"));
    ASSERT_TRUE(runUntil([&] { return view->documentURL()->absoluteString() == "https://example.com/base.html"; }));
}

// The markup's elements as scripts reach them (made when first asked for):
// tags, attributes in the order of their names, texts, identity, moves, the
// 200-level cap and ill-formed text.
TEST_F(WebViewTest, MarkupElementsAreTheDocumentsAsScriptsReachThem) {
    std::string deep;
    for (int i = 0; i < 250; ++i) deep += "<div>";
    std::string html =
        "<html><head><title>T &amp; t</title></head><body class='b' data-x='1'>"
        "<div id='x' data-b='2' class='c'><span id='inner'>in <b>bold</b></span><iframe src='bridge://framed'>"
        "</iframe></div><p>para\xFF graph</p><a href='n.html'>link</a><section id='deep'>" +
        deep + "</section></body></html>";
    view->loadHTMLString(html, NSURL::URLWithString("https://example.com/page.html"));
    ASSERT_TRUE(runUntil([&] { return delegate->finished == 1; }));
    EXPECT_EQ(askedURLs().back(), "bridge://framed");
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"document.title", "T & t"},
        {"Object.keys(document.body.attributes).join() + ' ' + document.body.className", "class,data-x b"},
        {"document.body.childNodes.map(function (e) { return e.tagName; }).join()", "DIV,P,A,SECTION"},
        {"document.documentElement.children.map(function (e) { return e.nodeName; }).join()", "HEAD,BODY"},
        {"Object.keys(document.getElementById('x').attributes).join()", "class,data-b,id"},
        {"document.getElementById('x') === document.body.children[0]", "true"},
        {"document.getElementById('inner').parentNode.id", "x"},
        {"document.getElementById('inner').textContent + '|' + document.getElementById('x').textContent + '|'",
         "in bold||"},
        {"encodeURIComponent(document.getElementsByTagName('p')[0].textContent)", "para%EF%BF%BD%20graph"},
        {"document.getElementsByTagName('a')[0].href + ' ' + document.getElementsByTagName('a')[0].textContent",
         "n.html link"},
        {"document.getElementsByTagName('*').length", "206"},
        {"var e = document.getElementById('deep'), n = 0; while (e.children.length) { e = e.children[0]; n++; } n",
         "197"},
        {"Object.getOwnPropertyNames(document.body.children[1]).join().indexOf('zun')", "-1"},
        {"var p = document.body.children[1]; p.childNodes === p.children && p.childNodes.length", "0"},
        {"var s = document.createElement('span'); s.children === s.childNodes && s.childNodes.length", "0"},
    };
    for (const auto& [script, expected] : cases)
        EXPECT_EQ(view->stringByEvaluatingJavaScriptFromString(script), expected) << script;
    // Moving a markup element: its frame, in the document again, asks again.
    delegate->asked.clear();
    EXPECT_EQ(view->stringByEvaluatingJavaScriptFromString(
                  "var b = document.body, d = b.children[0]; b.removeChild(d); b.appendChild(d);"
                  "b.childNodes.map(function (e) { return e.tagName; }).join()"),
              "P,A,SECTION,DIV");
    EXPECT_EQ(askedURLs(), std::vector<std::string>{"bridge://framed"});
}

}  // namespace
