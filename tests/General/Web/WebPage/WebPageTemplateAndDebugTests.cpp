#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "General/RootTabBar/ZUNUITabbarController.h"
#include "General/Web/WebPage/ZUNDebugWebViewController.h"
#include "General/Web/WebPage/ZUNUIWebViewWithTemplateController.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UITextField.h"
#include "WebPageTestFixture.h"

namespace {

class WebPageTemplateTest : public WebPageControllerFixture {
protected:
    void SetUp() override {
        WebPageControllerFixture::SetUp();
        serveTemplate("hero_data.html", webPageTemplate("hero"));
        serveTemplate("hero_compare.html", webPageTemplate("compare"));
        controller = std::make_shared<ZUNUIWebViewWithTemplateController>();
        navigation->pushViewController(controller, false);
        advance(1);
    }
    // Loaded and the fade (0.3 s on the clock) over.
    void waitForTemplate() {
        ASSERT_TRUE(waitUntil([&] { return !controller->webView()->isLoading(); }));
        runUntilIdle();
        advance(1);
    }
    std::string calls() { return controller->webView()->stringByEvaluatingJavaScriptFromString("calls.join('|')"); }

    std::shared_ptr<ZUNUIWebViewWithTemplateController> controller;
};

TEST_F(WebPageTemplateTest, TheTemplateShowsOnlyOnceItsScriptHasRun) {
    ASSERT_TRUE(controller->webView());
    EXPECT_EQ(controller->webView()->realDelegate()->delegate().get(),
              static_cast<UIWebViewDelegate*>(controller.get()));
    controller->loadTemplate(std::string(kWebPageTemplateBase) + "hero_data.html", "setup({\"id\":1})");
    EXPECT_EQ(controller->webView()->alpha(), 0);
    EXPECT_EQ(controller->scriptToRun(), "setup({\"id\":1})");
    waitForTemplate();
    // Loaded as given: no suffix, no init.
    EXPECT_EQ(requests().back(), std::string(kWebPageTemplateBase) + "hero_data.html");
    EXPECT_EQ(calls(), "setup {\"id\":1}");
    EXPECT_EQ(controller->webView()->alpha(), 1);

    // An empty address keeps page and script.
    controller->loadTemplate("", "setup(2)");
    EXPECT_EQ(controller->scriptToRun(), "setup({\"id\":1})");
    EXPECT_FALSE(controller->webView()->isLoading());

    // The script runs after every later load.
    controller->webView()->reload();
    waitForTemplate();
    EXPECT_EQ(calls(), "setup {\"id\":1}");

    // Without a script, or when the template is missing, the page stays invisible.
    struct Case {
        std::string name;
        std::string script;
    };
    for (const auto& c : std::vector<Case>{{"hero_compare.html", ""}, {"missing.html", "setup(1, 2)"}}) {
        controller->loadTemplate(std::string(kWebPageTemplateBase) + c.name, c.script);
        waitForTemplate();
        EXPECT_EQ(controller->webView()->alpha(), 0) << c.name;
    }
}

TEST_F(WebPageTemplateTest, TheOwnerDecidesOnPageLoads) {
    std::vector<std::string> asked;
    controller->setShouldStartLoadWithRequest([&](UIWebView&, const NSURLRequest& request, UIWebViewNavigationType) {
        asked.push_back(request.URL()->absoluteString());
        return false;
    });
    controller->loadTemplate(std::string(kWebPageTemplateBase) + "hero_data.html", "setup(1)");
    EXPECT_EQ(asked, std::vector<std::string>{std::string(kWebPageTemplateBase) + "hero_data.html"});
    runUntilIdle();
    EXPECT_FALSE(controller->webView()->isLoading());
    EXPECT_TRUE(requests().empty());
    // Bridge URLs never reach the owner.
    controller->setShouldStartLoadWithRequest(nullptr);
    controller->loadTemplate(std::string(kWebPageTemplateBase) + "hero_data.html", "setup(1)");
    waitForTemplate();
    controller->setShouldStartLoadWithRequest([&](UIWebView&, const NSURLRequest& request, UIWebViewNavigationType) {
        asked.push_back(request.URL()->absoluteString());
        return true;
    });
    controller->webView()->stringByEvaluatingJavaScriptFromString("call('zunjs://set_title')");
    EXPECT_EQ(asked.size(), 1u);
}

TEST_F(WebPageTemplateTest, EmbeddingMovesTheViewIntoTheLastHost) {
    auto first = std::make_shared<UIView>(CGRect{{0, 0}, {300, 400}});
    auto second = std::make_shared<UIView>(CGRect{{0, 0}, {200, 100}});
    root->view()->addSubview(first);
    root->view()->addSubview(second);
    controller->embeddedInView(first);
    first->layoutIfNeeded();
    EXPECT_EQ(controller->view()->superview(), first);
    EXPECT_EQ(controller->view()->frame(), (CGRect{{0, 0}, {300, 400}}));
    controller->embeddedInView(second, UIEdgeInsets{10, 20, 30, 40});
    second->layoutIfNeeded();
    EXPECT_EQ(controller->view()->superview(), second);
    EXPECT_TRUE(first->subviews().empty());
    EXPECT_EQ(controller->view()->frame(), (CGRect{{20, 10}, {140, 60}}));
    EXPECT_EQ(controller->webView()->frame(), (CGRect{{0, 0}, {140, 60}}));
}

// Records the stop/reload title each load starts with.
class StartRecordingDebugWebView : public ZUNDebugWebViewController {
public:
    void webViewDidStartLoad(UIWebView& webView) override {
        ZUNDebugWebViewController::webViewDidStartLoad(webView);
        startTitles.push_back(stopRefreshButton()->title().value_or(""));
        startAddresses.push_back(textField()->text());
        if (onStart) onStart();
    }
    std::function<void()> onStart;
    std::vector<std::string> startTitles;
    std::vector<std::string> startAddresses;
};

class DebugWebViewTest : public WebPageControllerFixture {
protected:
    void SetUp() override {
        WebPageControllerFixture::SetUp();
        serve(ZUNDebugWebViewController::kStartPage, webPageTemplate("start"));
        serve("https://www.trusted.com/a", webPageTemplate("a"));
        serve("https://www.trusted.com/b", webPageTemplate("b"));
        browser = ZUNWebViewController::make<StartRecordingDebugWebView>();
        navigation->pushViewController(browser, false);
        waitForPage();
    }
    // The browser's own callbacks leave isWebDidFinish alone.
    void waitForPage() {
        ASSERT_TRUE(waitUntil([&] { return browser->webView()->URL() && !browser->webView()->isLoading(); }));
        runUntilIdle();
    }
    void type(const std::string& address) {
        browser->textField()->setText(address);
        browser->goButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    }
    std::string shown() { return browser->webView()->URL() ? browser->webView()->URL()->absoluteString() : ""; }

    std::shared_ptr<StartRecordingDebugWebView> browser;
};

TEST_F(DebugWebViewTest, AddressFieldAndButtonsDriveThePage) {
    EXPECT_EQ(requests(), std::vector<std::string>{ZUNDebugWebViewController::kStartPage});
    // Its own load callbacks: no placeholder, no setup script.
    EXPECT_EQ(calls(browser), "");
    EXPECT_FALSE(browser->loadingView()->superview());
    EXPECT_EQ(browser->stopRefreshButton()->title(), std::optional<std::string>("R"));
    browser->view()->setNeedsLayout();
    browser->view()->layoutIfNeeded();
    EXPECT_EQ(browser->webView()->frame(), (CGRect{{0, 44}, {375, 667 - 88}}));

    // Blank or malformed addresses load nothing; others load as typed.
    for (const char* address : {"", "   ", "\n\t", " https://www.trusted.com/a "}) {
        type(address);
        runUntilIdle();
        EXPECT_FALSE(browser->webView()->isLoading()) << address;
    }
    type("https://www.trusted.com/a");
    waitForPage();
    EXPECT_EQ(browser->startTitles, (std::vector<std::string>{"X", "X"}));
    EXPECT_EQ(browser->startAddresses,
              (std::vector<std::string>{ZUNDebugWebViewController::kStartPage, "https://www.trusted.com/a"}));
    EXPECT_EQ(browser->stopRefreshButton()->title(), std::optional<std::string>("R"));
    type("https://www.trusted.com/b");
    waitForPage();

    ASSERT_TRUE(browser->backButton()->simulateTap());
    ASSERT_TRUE(waitUntil([&] { return shown() == "https://www.trusted.com/a" && !browser->webView()->isLoading(); }));
    ASSERT_TRUE(browser->forwardButton()->simulateTap());
    ASSERT_TRUE(waitUntil([&] { return shown() == "https://www.trusted.com/b" && !browser->webView()->isLoading(); }));

    // Reload when idle; stop while loading (the stop's failure sets "R").
    const auto starts = browser->startTitles.size();
    browser->onStart = [this] { EXPECT_TRUE(browser->stopRefreshButton()->simulateTap()); };
    ASSERT_TRUE(browser->stopRefreshButton()->simulateTap());
    EXPECT_TRUE(browser->webView()->isLoading());
    ASSERT_TRUE(waitUntil([&] { return !browser->webView()->isLoading(); }));
    ASSERT_EQ(browser->startTitles.size(), starts + 1);
    EXPECT_EQ(browser->startTitles.back(), "X");
    EXPECT_EQ(browser->stopRefreshButton()->title(), std::optional<std::string>("R"));
    browser->onStart = nullptr;
}

TEST_F(DebugWebViewTest, HomeStartsOverAtANewTabBar) {
    browser->gotoHome();
    EXPECT_TRUE(std::dynamic_pointer_cast<ZUNUITabbarController>(window->rootViewController()));
}

}  // namespace
