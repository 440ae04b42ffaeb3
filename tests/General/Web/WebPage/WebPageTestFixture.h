#pragma once
// Shared set-up of the web page tests: pages written for the tests, served by
// a test URL protocol on "html" and "https", and a window with a navigation
// controller to push pages onto.
#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "General/Navigation/ZUNUINavigationController.h"
#include "General/Web/Bridge/ZUNNativeCallWhiteListModel.h"
#include "General/Web/Bridge/ZUNUIWebViewDelegate.h"
#include "General/Web/WebPage/ZUNUIWebView.h"
#include "General/Web/WebPage/ZUNWebViewController.h"
#include "Platform/CFNetwork/NSURLError.h"
#include "Platform/CFNetwork/NSURLProtocol.h"
#include "Platform/Foundation/NSCharacterSet.h"
#include "Platform/Foundation/NSStringPercentEncoding.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"

// The served pages (by absolute URL without the query) and the requests the
// protocol saw, in order. The protocol runs on the URL loading system's
// threads, the tests on the main thread: every access takes the lock.
class WebPageTestServer {
public:
    static WebPageTestServer& shared() {
        static WebPageTestServer server;
        return server;
    }
    void setPage(const std::string& url, std::string body) {
        std::lock_guard<std::mutex> lock(mutex_);
        pages_[url] = std::move(body);
    }
    std::optional<std::string> page(const std::string& url) const {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = pages_.find(url);
        return it == pages_.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    void recordRequest(const std::string& url) {
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.push_back(url);
    }
    std::vector<std::string> requests() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_;
    }
    void clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        pages_.clear();
        requests_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::string> pages_;
    std::vector<std::string> requests_;
};

class WebPageTestProtocol : public NSURLProtocol {
public:
    using NSURLProtocol::NSURLProtocol;
    static bool canInitWithRequest(const NSURLRequest& request) {
        return request.URL() && (request.URL()->scheme() == "html" || request.URL()->scheme() == "https");
    }
    void startLoading() override {
        auto self = this->self<NSURLProtocol>();
        const std::string url = request().URL()->absoluteString();
        WebPageTestServer::shared().recordRequest(url);
        const auto body = WebPageTestServer::shared().page(url.substr(0, url.find('?')));
        if (!body) {
            client()->didFailWithError(self, PlatformURLErrors::error(NSURLErrorFileDoesNotExist, request().URL()));
            return;
        }
        client()->didReceiveResponse(
            self, std::make_shared<NSURLResponse>(request().URL(), "text/html", body->size(), std::nullopt),
            NSURLCacheStorageNotAllowed);
        client()->didLoadData(self, NSData(body->begin(), body->end()));
        client()->didFinishLoading(self);
    }
    void stopLoading() override {}
};

// A template that records the calls it receives in `calls`; call(u) sends a
// bridge URL as pages do.
inline std::string webPageTemplate(const std::string& title, const std::string& extraScript = std::string()) {
    return "<title>" + title +
           "</title><script>var calls = [];"
           "function init(v){ calls.push('init ' + JSON.stringify(v)); }"
           "function setup(v){ calls.push(arguments.length ? 'setup ' + JSON.stringify(v) : 'setup'); }"
           "function back(){ calls.push('back'); }"
           "function done(v){ calls.push('done ' + JSON.stringify(v)); }"
           "function call(u){ var f = document.createElement('iframe'); f.src = u;"
           " document.body.appendChild(f); document.body.removeChild(f); }" +
           extraScript + "</script>";
}

inline constexpr const char* kWebPageTemplateBase = "html://html/ps/html/";

// Percent-encodes everything but letters, digits and "-_.".
inline std::string webPagePercentEncoded(const std::string& text) {
    static const NSCharacterSet unreserved = NSCharacterSet::characterSetWithCharactersInString(
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_.");
    return stringByAddingPercentEncodingWithAllowedCharacters(text, unreserved);
}

// Loads and waits generously (real time only bounds a hang; nothing here
// depends on how fast the machine is). Base: PlatformTest or a fixture
// derived from it (a fake server's).
template <class Base>
class WebPageControllerFixtureOn : public Base {
protected:
    static constexpr double kLoadTimeout = 60;

    void SetUp() override {
        Base::SetUp();
        NSURLProtocol::registerClass<WebPageTestProtocol>();
        model = ZUNNativeCallWhiteListModel::modelWithJSON(Json::parse(whiteListJSON()));
        ZUNUIWebViewDelegate::setWhiteListProvider([this] { return model; });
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
        WebPageTestServer::shared().clear();
        Base::TearDown();
    }
    virtual std::string whiteListJSON() const {
        return R"({
          "whitelist": {"http": [{"site": "trusted.com", "apis": "^set_title$", "namespace": "zunjs"}]},
          "launch_entry": [{"sites": "^zunjs://launch/entry", "types": ["article"]}]
        })";
    }
    static void serve(const std::string& url, std::string body) {
        WebPageTestServer::shared().setPage(url, std::move(body));
    }
    static void serveTemplate(const std::string& name, std::string body) {
        serve(std::string(kWebPageTemplateBase) + name, std::move(body));
    }
    static std::vector<std::string> requests() { return WebPageTestServer::shared().requests(); }

    // A page pushed onto the stack and loaded.
    std::shared_ptr<ZUNWebViewController> open(const std::string& url, Json setup = nullptr) {
        auto page = ZUNWebViewController::init();
        page->setDataForSetup(std::move(setup));
        page->setUrl(url);
        navigation->pushViewController(page, false);
        waitForLoad(page);
        return page;
    }
    // Every load in flight has ended and the page has finished once.
    static void waitForLoad(const std::shared_ptr<ZUNWebViewController>& page) {
        ASSERT_TRUE(runUntil([&] { return page->isWebDidFinish() && !page->webView()->isLoading(); }, kLoadTimeout));
        runUntilIdle();
    }
    static bool waitUntil(const std::function<bool()>& predicate) { return runUntil(predicate, kLoadTimeout); }
    static std::string calls(const std::shared_ptr<ZUNWebViewController>& page) {
        return page->webView()->stringByEvaluatingJavaScriptFromString("calls.join('|')");
    }
    // The page sends a bridge URL.
    static void send(const std::shared_ptr<ZUNWebViewController>& page, const std::string& url) {
        page->webView()->stringByEvaluatingJavaScriptFromString("call('" + url + "')");
    }
    // The page sends the command with the data as JSON.
    static void sendCommand(const std::shared_ptr<ZUNWebViewController>& page, const std::string& command,
                            const Json& data = nullptr) {
        std::string url = "zunjs://" + command;
        if (!data.is_null()) url += "?data=" + webPagePercentEncoded(data.dump());
        send(page, url);
    }

    std::shared_ptr<ZUNNativeCallWhiteListModel> model;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UIViewController> root;
    std::shared_ptr<ZUNUINavigationController> navigation;
};

using WebPageControllerFixture = WebPageControllerFixtureOn<PlatformTest>;
