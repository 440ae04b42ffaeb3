#include "Sections/GameTools/KDLW/HeroPages/ZUNKDLWHeroBaseViewController.h"

#include "General/Web/WebPage/ZUNUIWebView.h"
#include "General/Web/WebPage/ZUNUIWebViewWithTemplateController.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Sections/GameTools/KDLW/HeroPages/ZUNKDLWHeroViewModel.h"
#include "Sections/GameTools/KDLW/Heroes/Model/ZUNKDLWHeroModel.h"

namespace {

std::string templateURL(const char* base, const char* name) {
    return std::string(base) + "/" + name;
}

}  // namespace

ZUNKDLWHeroBaseViewController::ZUNKDLWHeroBaseViewController() = default;
ZUNKDLWHeroBaseViewController::~ZUNKDLWHeroBaseViewController() = default;

std::shared_ptr<ZUNKDLWHeroModel> ZUNKDLWHeroBaseViewController::heroModel() const {
    ZUN_ASSERT_MAIN_THREAD();
    return heroViewModel_ ? heroViewModel_->heroModel() : nullptr;
}

void ZUNKDLWHeroBaseViewController::setHeroModel(std::shared_ptr<ZUNKDLWHeroModel> hero) {
    ZUN_ASSERT_MAIN_THREAD();
    heroViewModel_ = ZUNKDLWHeroViewModel::initWithHeroModel(std::move(hero));
    if (isViewLoaded()) refresh();
}

void ZUNKDLWHeroBaseViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUIViewController::viewDidLoad();
    createComponents();
    applyStyle();
    refresh();
}

void ZUNKDLWHeroBaseViewController::createComponents() {
    webViewController_ = std::make_shared<ZUNUIWebViewWithTemplateController>();
    addChildViewController(webViewController_);
    webViewController_->embeddedInView(view());
    webViewController_->didMoveToParentViewController(self<ZUNKDLWHeroBaseViewController>());
    webViewController_->webView()->setOpaque(false);
    webViewController_->webView()->setBackgroundColor(UIColor::clearColor());
    initializeNavigationItem();
}

void ZUNKDLWHeroBaseViewController::refresh() {
    if (!heroViewModel_ || !isViewLoaded() || !webViewController_) return;
    const auto& hero = heroViewModel_->heroModel();
    setTitle(hero->name);
    const auto json = heroViewModel_->jsonString();
    webViewController_->loadTemplate(templateURL(kTemplateBase, kTemplateName), "setup(" + json.value_or("null") + ")");
}
