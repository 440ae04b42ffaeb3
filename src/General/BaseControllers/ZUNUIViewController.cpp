/*
 * Supplies the common life cycle of a plain screen: background and page view on load, bar style on
 * appearing and disappearing, and the way back. The overrides call the platform's version first,
 * so a subclass that overrides one must call this class's version to keep these effects.
 */
#include "General/BaseControllers/ZUNUIViewController.h"

#include "General/Analytics/FlurryWrapper.h"
#include "General/Analytics/GaugewellWrapper.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UIView.h"
#include "Support/HUD/ZUNProgressHUD.h"

void ZUNLogPageView(const std::optional<std::string>& title) {
    FlurryWrapper::logPVForEveryVCWithTitle(title);
    GaugewellWrapper::logPVForEveryVCWithTitle(title);
}

ZUNUIViewController::ZUNUIViewController() {
    viewControllerInitialize(*this);
}

void ZUNUIViewController::viewDidLoad() {
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(ZUNStyleSheet::currentStyleSheet()->colorOfBackground());
    setExtendedLayoutIncludesOpaqueBars(true);
    // The title is read once, at load, so a title set later does not reach the logged page view.
    ZUNLogPageView(title());
}

void ZUNUIViewController::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    applyStyleWhenViewWillAppear(*this, animated);
}

void ZUNUIViewController::viewDidAppear(bool animated) {
    UIViewController::viewDidAppear(animated);
    applyStyleWhenViewDidAppear(*this, animated);
}

void ZUNUIViewController::viewWillDisappear(bool animated) {
    UIViewController::viewWillDisappear(animated);
    applyStyleWhenViewWillDisappear(*this, animated);
    ZUNProgressHUD::dismiss();
}

UIStatusBarStyle ZUNUIViewController::preferredStatusBarStyle() const {
    return UIStatusBarStyleLightContent;
}

void ZUNUIViewController::setTitle(std::optional<std::string> title) {
    // The base gets a copy because the text is moved into the other item below. When both items
    // are the same one, the base call is enough.
    UIViewController::setTitle(title);
    auto item = properNavigationItem(*this);
    if (item != navigationItem()) item->setTitle(std::move(title));
}

void ZUNUIViewController::goBack() {
    auto navigation = navigationController();
    // With a stack of A, B, C, goBack on A skips the pop and tries the presenter, while goBack on
    // B pops C, the top screen. With neither a stack to pop nor a presenter, nothing happens.
    if (navigation && !navigation->childViewControllers().empty() &&
        navigation->childViewControllers().front().get() != this) {
        navigation->popViewControllerAnimated(true);
        return;
    }
    if (auto presenter = presentingViewController()) presenter->dismissViewControllerAnimated(true, nullptr);
}
