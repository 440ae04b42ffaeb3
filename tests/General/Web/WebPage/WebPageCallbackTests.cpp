#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "General/Router/ZUNAppEventLog.h"
#include "General/Web/WebPage/ZUNWebPageScreens.h"
#include "General/Web/WebPage/ZUNWebViewController.h"
#include "WebPageTestFixture.h"

namespace {

// The callback of "launch/entry" and "launch/html": a function of the page
// that named it, called when the user comes back, and only while that page is
// still the one shown.
class WebPageCallbackTest : public WebPageControllerFixture {
protected:
    static constexpr const char* kUntrusted = "https://pages.example.net/a.html";

    std::string whiteListJSON() const override {
        return R"({"launch_entry": [{"sites": "^zunjs://launch/entry", "types": ["page"]}]})";
    }
    void SetUp() override {
        WebPageControllerFixture::SetUp();
        ZUNWebPageScreens::registerScreens();
        // The page records the calls it receives (back() among them).
        serve(kUntrusted, webPageTemplate("untrusted"));
        serveTemplate("entry.html", webPageTemplate("entry"));
        serveTemplate("t.html", webPageTemplate("template"));
        page = open(kUntrusted);
    }
    // The page opens an entry's screen with that callback; the screen is
    // shown, then the user comes back.
    void launchEntryAndComeBack(const std::string& callback, const std::function<void()>& whileAway = nullptr) {
        sendCommand(
            page, "launch/entry",
            Json{{"entry", {{"type", "page"}, {"webview_uri", std::string(kWebPageTemplateBase) + "entry.html"}}},
                 {"callback", callback}});
        advance(1);
        ASSERT_NE(navigation->topViewController(), page) << callback;
        if (whileAway) whileAway();
        navigation->popViewControllerAnimated(false);
        advance(1);
        runUntilIdle();
        ASSERT_EQ(navigation->topViewController(), page);
    }
    static std::size_t count(const std::string& text, const std::string& part) {
        std::size_t n = 0;
        for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    }

    std::shared_ptr<ZUNWebViewController> page;
};

TEST_F(WebPageCallbackTest, ThePagesOwnFunctionIsCalledWhenItComesBack) {
    launchEntryAndComeBack("back");
    EXPECT_EQ(count(calls(page), "back"), 1u) << calls(page);
    launchEntryAndComeBack("window.back");
    EXPECT_EQ(count(calls(page), "back"), 2u) << calls(page);
}

TEST_F(WebPageCallbackTest, NothingRunsInTheTemplateThePageMovedItsViewTo) {
    launchEntryAndComeBack("back", [&] {
        // While its entry is shown, the page sends its own web view to a
        // local template (which may call every command).
        page->webView()->stringByEvaluatingJavaScriptFromString("location.href = 'html://html/ps/html/t.html'");
        ASSERT_TRUE(
            waitUntil([&] { return page->webView()->documentTitle() == "template" && !page->webView()->isLoading(); }));
        runUntilIdle();
    });
    EXPECT_EQ(page->webView()->documentTitle(), "template");
    EXPECT_EQ(count(calls(page), "back"), 0u) << calls(page);
    const auto lines = ZUNAppEventLog::shared().linesOfPhase("web");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().step, "launch callback");
    EXPECT_EQ(lines.back().status, ZUNAppEventLog::Status::Failed);
}

TEST_F(WebPageCallbackTest, ACallbackThatIsNoFunctionNameIsRefused) {
    for (const std::string callback :
         {"calls.push('evaluated');back", "back()", "back;calls.push('evaluated')",
          "(function(){calls.push('evaluated')})", "window['back']", "back.", "1back", "back back",
          "b\xc3\xa4"
          "ck"}) {
        ZUNAppEventLog::shared().clear();
        launchEntryAndComeBack(callback);
        EXPECT_EQ(page->launchCallback(), "") << callback;
        EXPECT_EQ(calls(page).find("evaluated"), std::string::npos) << callback;
        EXPECT_EQ(count(calls(page), "back"), 0u) << callback << ": " << calls(page);
        const auto lines = ZUNAppEventLog::shared().linesOfPhase("web");
        ASSERT_EQ(lines.size(), 1u) << callback;
        EXPECT_EQ(lines[0].step, "callback");
        EXPECT_EQ(lines[0].status, ZUNAppEventLog::Status::Failed);
    }
}

}  // namespace
