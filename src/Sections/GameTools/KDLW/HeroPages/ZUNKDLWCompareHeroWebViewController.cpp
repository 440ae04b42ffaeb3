#include "Sections/GameTools/KDLW/HeroPages/ZUNKDLWCompareHeroWebViewController.h"

#include "General/Web/Bridge/ZUNUIWebViewDelegate.h"
#include "General/Web/WebPage/ZUNUIWebView.h"
#include "Platform/Foundation/PlatformThreadCheck.h"

ZUNKDLWCompareHeroWebViewController::ZUNKDLWCompareHeroWebViewController() = default;
ZUNKDLWCompareHeroWebViewController::~ZUNKDLWCompareHeroWebViewController() = default;

void ZUNKDLWCompareHeroWebViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUIWebViewWithTemplateController::viewDidLoad();
    if (webView() && webView()->realDelegate()) webView()->realDelegate()->addAction("changeHero:", kChangeHeroCall);
}

void ZUNKDLWCompareHeroWebViewController::changeHero(const Json& parameters) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!changeHero_) return;
    auto block = changeHero_;
    block(webView(), parameters);
}

KWBUIWebViewJSBridgeHandler::Operation ZUNKDLWCompareHeroWebViewController::bridgeOperation(const std::string& name) {
    ZUN_ASSERT_MAIN_THREAD();
    if (name != "changeHero") return nullptr;
    std::weak_ptr<ZUNKDLWCompareHeroWebViewController> weakSelf = self<ZUNKDLWCompareHeroWebViewController>();
    return [weakSelf](const Json& data) {
        if (auto me = weakSelf.lock()) me->changeHero(data);
    };
}
