#pragma once

#include <functional>
#include <memory>
#include <string>

#include "General/Web/Bridge/KWBUIWebViewJSBridge.h"
#include "General/Web/WebPage/ZUNUIWebViewWithTemplateController.h"
#include "Platform/Foundation/Json.h"

class UIWebView;

// The template container of the hero comparison: it answers the page's
// bridge call "hero/change" (parameter "position") by running changeHero.
// Main thread only.
class ZUNKDLWCompareHeroWebViewController : public ZUNUIWebViewWithTemplateController,
                                            public KWBUIWebViewJSBridgeHandler {
public:
    static constexpr const char* kChangeHeroCall = "hero/change";

    using ChangeHeroBlock = std::function<void(const std::shared_ptr<UIWebView>& webView, const Json& parameters)>;

    ZUNKDLWCompareHeroWebViewController();
    ~ZUNKDLWCompareHeroWebViewController() override;

    const ChangeHeroBlock& changeHero() const { return changeHero_; }
    void setChangeHero(ChangeHeroBlock block) { changeHero_ = std::move(block); }

    void viewDidLoad() override;
    // The action of "hero/change": runs changeHero with the web view and the
    // call's parameters; nothing without a block.
    void changeHero(const Json& parameters);

    Operation bridgeOperation(const std::string& name) override;
    std::string bridgeHandlerClassName() const override { return "ZUNKDLWCompareHeroWebViewController"; }

private:
    ChangeHeroBlock changeHero_;
};
