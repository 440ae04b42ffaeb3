#include "Sections/GameTools/KDLW/HeroPages/ZUNKDLWCompareHeroViewController.h"

#include <nlohmann/json.hpp>

#include "General/Navigation/ZUNUINavigationController.h"
#include "General/Web/WebPage/ZUNUIWebView.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Sections/GameTools/KDLW/Collections/Picker/ZUNKDLWPickHeroViewController.h"
#include "Sections/GameTools/KDLW/HeroPages/ZUNKDLWCompareHeroWebViewController.h"
#include "Sections/GameTools/KDLW/HeroPages/ZUNKDLWHeroPicking.h"
#include "Sections/GameTools/KDLW/HeroPages/ZUNKDLWHeroViewModel.h"
#include "Sections/GameTools/KDLW/Heroes/Model/ZUNKDLWHeroModel.h"

ZUNKDLWCompareHeroViewController::ZUNKDLWCompareHeroViewController() = default;
ZUNKDLWCompareHeroViewController::~ZUNKDLWCompareHeroViewController() = default;

void ZUNKDLWCompareHeroViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUIViewController::viewDidLoad();
    webViewController_ = std::make_shared<ZUNKDLWCompareHeroWebViewController>();
    addChildViewController(webViewController_);
    webViewController_->embeddedInView(view());
    webViewController_->didMoveToParentViewController(self<ZUNKDLWCompareHeroViewController>());
    webViewController_->webView()->setOpaque(true);
    webViewController_->webView()->setBackgroundColor(UIColor::clearColor());
    std::weak_ptr<ZUNKDLWCompareHeroViewController> weakSelf = self<ZUNKDLWCompareHeroViewController>();
    webViewController_->setChangeHero([weakSelf](const std::shared_ptr<UIWebView>&, const Json& parameters) {
        auto me = weakSelf.lock();
        if (!me || !parameters.is_object()) return;
        auto position = parameters.find("position");
        if (position == parameters.end() || !position->is_string()) return;
        if (*position == "left") {
            me->compareHeroWithHero(false);
        } else if (*position == "right") {
            me->compareHeroWithHero(true);
        }
    });
    refresh();
}

void ZUNKDLWCompareHeroViewController::setLeftHero(std::shared_ptr<ZUNKDLWHeroModel> left,
                                                   std::shared_ptr<ZUNKDLWHeroModel> right) {
    ZUN_ASSERT_MAIN_THREAD();
    left_ = ZUNKDLWHeroViewModel::initWithHeroModel(std::move(left));
    right_ = ZUNKDLWHeroViewModel::initWithHeroModel(std::move(right));
    refresh();
}

void ZUNKDLWCompareHeroViewController::refresh() {
    if (!isViewLoaded() || !left_ || !right_ || !webViewController_) return;
    setTitle(left_->heroModel()->name.value_or("") + " PK " + right_->heroModel()->name.value_or(""));
    setupUIForLeftRightImagesView();
    webViewController_->loadTemplate(
        std::string(kTemplateBase) + "/" + kTemplateName,
        "setup(" + left_->jsonString().value_or("null") + ", " + right_->jsonString().value_or("null") + ")");
}

void ZUNKDLWCompareHeroViewController::compareHeroWithHero(bool right) {
    ZUN_ASSERT_MAIN_THREAD();
    std::vector<std::shared_ptr<ZUNKDLWHeroModel>> onScreen;
    if (left_) onScreen.push_back(left_->heroModel());
    if (right_) onScreen.push_back(right_->heroModel());
    std::weak_ptr<ZUNKDLWCompareHeroViewController> weakSelf = self<ZUNKDLWCompareHeroViewController>();
    pickNavigation_ =
        ZUNKDLWPresentHeroPicker(self<ZUNKDLWCompareHeroViewController>(), std::move(onScreen),
                                 [weakSelf, right](const std::shared_ptr<ZUNKDLWPickHeroViewController>& picker,
                                                   const std::shared_ptr<ZUNKDLWHeroModel>& hero) {
                                     picker->goBack();
                                     auto me = weakSelf.lock();
                                     if (!me) return;
                                     auto left = me->left_ ? me->left_->heroModel() : nullptr;
                                     auto other = me->right_ ? me->right_->heroModel() : nullptr;
                                     if (right) {
                                         me->setLeftHero(left, hero);
                                     } else {
                                         me->setLeftHero(hero, other);
                                     }
                                 });
}
