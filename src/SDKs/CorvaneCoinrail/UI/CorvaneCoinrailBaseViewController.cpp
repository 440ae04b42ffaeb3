#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailBaseViewController.h"

#include <nlohmann/json.hpp>

#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/PlatformKeyboard.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIDevice.h"
#include "Platform/UIKit/UINavigationController.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailConfig.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailLog.h"
#include "SDKs/CorvaneCoinrail/Login/CorvaneCoinrailLoginModel.h"
#include "SDKs/CorvaneCoinrail/Manager/CorvaneCoinrailScheduler.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailNavigationController.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailTheme.h"
#include "SDKs/CorvaneCoinrail/UI/UIAlertView+Block.h"
#include "Support/ImageCache/ZUNImagePrefetcher.h"

UIStatusBarStyle CorvaneCoinrailStatusBarStyle() {
    return CorvaneCoinrailTheme::sharedInstance()->themeConfig()->isLightModeForNavigationbar
               ? UIStatusBarStyleDefault
               : UIStatusBarStyleLightContent;
}

std::string CorvaneCoinrailNibName(const std::string& className) {
    const auto app = UIApplication::sharedApplication();
    const auto orientation = app ? app->statusBarOrientation() : UIInterfaceOrientationPortrait;
    const bool landscape =
        orientation == UIInterfaceOrientationLandscapeLeft || orientation == UIInterfaceOrientationLandscapeRight;
    return landscape ? className + "-lan" : className;
}

void CorvaneCoinrailDismissSDKDialog(const std::shared_ptr<UIViewController>& from, bool animated,
                                     std::function<void()> completion) {
    auto root =
        std::dynamic_pointer_cast<UIViewController>(CorvaneCoinrailConfig::sharedInstance()->rootViewController.lock());
    if (!root && from) root = from->presentingViewController();
    if (!root) {
        CorvaneCoinrailLog::debug("no root view controller to close the SDK dialog");
        if (completion) dispatch_async(dispatch_get_main_queue(), std::move(completion));
        return;
    }
    root->dismissViewControllerAnimated(animated, std::move(completion));
}

void CorvaneCoinrailBaseViewController::configureFromRoute(const std::string& nib, const Json& routeParams, long type) {
    ZUN_ASSERT_MAIN_THREAD();
    nibName = nib;
    routeType = type;
    params = routeParams;
    if (routeParams.is_object()) {
        const auto status = routeParams.find("currentStatus");
        if (status != routeParams.end() && status->is_number()) currentStatus = JsonNumber::integerValue(*status);
    }
}

void CorvaneCoinrailBaseViewController::viewDidLoad() {
    UIViewController::viewDidLoad();
    delegate_ = CorvaneCoinrailHostDelegates::delegate();
    setNeedsStatusBarAppearanceUpdate();
    setEdgesForExtendedLayout(UIRectEdgeNone);
    if (const auto navigation = navigationController()) navigation->navigationBar()->setTranslucent(false);
}

bool CorvaneCoinrailBaseViewController::isRootOfNavigationStack() const {
    ZUN_ASSERT_MAIN_THREAD();
    const auto navigation = navigationController();
    return navigation && !navigation->viewControllers().empty() && navigation->viewControllers().front().get() == this;
}

void CorvaneCoinrailBaseViewController::dismiss() {
    ZUN_ASSERT_MAIN_THREAD();
    if (routeType == 0 && !isRootOfNavigationStack()) {
        if (const auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
        return;
    }
    dismissStack();
}

void CorvaneCoinrailBaseViewController::dismissStack() {
    ZUN_ASSERT_MAIN_THREAD();
    std::weak_ptr<CorvaneCoinrailDelegate> weakDelegate = delegate_;
    CorvaneCoinrailDismissSDKDialog(self<UIViewController>(), true, [weakDelegate] {
        if (const auto delegate = weakDelegate.lock()) delegate->userDialogDidFinish();
        // The scheduler completes a game login a guide left pending.
        NSNotificationCenter::defaultCenter()->postNotificationName(
            CorvaneCoinrailScheduler::kDialogDismissNotification);
    });
}

void CorvaneCoinrailBaseViewController::loginSuccessWithUser(const std::shared_ptr<CorvaneCoinrailUser>& user) {
    ZUN_ASSERT_MAIN_THREAD();
    if (user && user->avatar && !user->avatar->empty()) {
        if (const auto url = NSURL::URLWithString(*user->avatar))
            ZUNImagePrefetcher::sharedImagePrefetcher()->prefetchURLs({*url});
    }
    std::weak_ptr<CorvaneCoinrailDelegate> weakDelegate = delegate_;
    CorvaneCoinrailDismissSDKDialog(self<UIViewController>(), true, [weakDelegate, user] {
        const auto delegate = weakDelegate.lock();
        if (!delegate) return;
        delegate->userDialogDidFinish();
        if (user) delegate->userDidLogin(user);
    });
}

void CorvaneCoinrailBaseViewController::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    const auto center = NSNotificationCenter::defaultCenter();
    std::weak_ptr<CorvaneCoinrailBaseViewController> weak = self<CorvaneCoinrailBaseViewController>();
    center->removeObserver(this, UIKeyboardWillShowNotification);
    center->removeObserver(this, UIKeyboardWillHideNotification);
    center->addObserver(weak, bindWeak(weak, &CorvaneCoinrailBaseViewController::keyboardWillShow),
                        UIKeyboardWillShowNotification);
    center->addObserver(weak, bindWeak(weak, &CorvaneCoinrailBaseViewController::keyboardWillHide),
                        UIKeyboardWillHideNotification);
}

void CorvaneCoinrailBaseViewController::viewWillDisappear(bool animated) {
    UIViewController::viewWillDisappear(animated);
    const auto center = NSNotificationCenter::defaultCenter();
    center->removeObserver(this, UIKeyboardWillShowNotification);
    center->removeObserver(this, UIKeyboardWillHideNotification);
}

bool CorvaneCoinrailBaseViewController::shouldAutorotateToInterfaceOrientation(
    UIInterfaceOrientation orientation) const {
    if (UI_USER_INTERFACE_IDIOM() == UIUserInterfaceIdiomPad) return true;
    return orientation != UIInterfaceOrientationPortraitUpsideDown;
}

UIInterfaceOrientationMask CorvaneCoinrailBaseViewController::supportedInterfaceOrientations() const {
    if (UI_USER_INTERFACE_IDIOM() == UIUserInterfaceIdiomPad) return UIInterfaceOrientationMaskAll;
    return UIInterfaceOrientationMaskAll & ~UIInterfaceOrientationMaskPortraitUpsideDown;
}

void CorvaneCoinrailBaseViewController::promptErrorMsg(const std::string& message) {
    ZUN_ASSERT_MAIN_THREAD();
    showWithTitle(std::string("提示"), message, std::string("确定"), {}, nullptr);
}

void CorvaneCoinrailBaseViewController::showErrorMessage(const std::string& message, const std::shared_ptr<UILabel>&) {
    ZUN_ASSERT_MAIN_THREAD();
    showErrorMsgInHUD(message);
}

void CorvaneCoinrailBaseViewController::showErrorMsgInHUD(const std::string& message) {
    ZUN_ASSERT_MAIN_THREAD();
    promptErrorMsg(message);
}

void CorvaneCoinrailBaseViewController::showAlertViewWithMessage(const std::string& message) {
    ZUN_ASSERT_MAIN_THREAD();
    auto alert = std::make_shared<UIAlertView>(std::string("提示"), message,
                                               std::dynamic_pointer_cast<UIAlertViewDelegate>(shared_from_this()),
                                               std::string("返回"), std::vector<std::string>{});
    alert->show();
}

CorvaneCoinrailRouteResult CorvaneCoinrailBaseViewController::gotoLoginViewControllerFromViewController(
    const std::shared_ptr<UIViewController>& from) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!from) return CorvaneCoinrailRouteResult::Refused;
    const auto config = CorvaneCoinrailConfig::sharedInstance();
    std::string className;
    std::string nib;
    if (!CorvaneCoinrailLoginModel::sharedModel()->getAllUserLoginInfo().empty()) {
        className = "CorvaneCoinrailOldUserLoginViewController";
        nib = CorvaneCoinrailNibName(className);
    } else {
        const bool channels = config->enableSinaWeiboLogin || config->enableGuestLogin || config->enableMobileLogin;
        nib = CorvaneCoinrailNibName(channels ? "CorvaneCoinrailMainLoginViewController"
                                              : "CorvaneCoinrailNewUserLoginViewController");
        className = nib.rfind("CorvaneCoinrailNewUserLoginViewController", 0) == 0
                        ? "CorvaneCoinrailNewUserLoginViewController"
                        : "CorvaneCoinrailMainLoginViewController";
    }
    const auto screen = CorvaneCoinrailScreenRegistry::make(className, nib, Json::object(), 1);
    if (!screen) return CorvaneCoinrailRouteResult::NotAvailable;
    if (const auto base = std::dynamic_pointer_cast<CorvaneCoinrailBaseViewController>(screen))
        base->setDelegate(delegate());
    const auto navigation = CorvaneCoinrailNavigationController::initWithRootViewController(screen);
    navigation->setNavigationBarHidden(true);
    CorvaneCoinrailViewControllerRouter::presentOverContext(navigation, from);
    return CorvaneCoinrailRouteResult::Opened;
}

CorvaneCoinrailRouteResult CorvaneCoinrailBaseViewController::openWebPage(const std::string& className,
                                                                          const std::string& url,
                                                                          const std::optional<std::string>& title,
                                                                          const std::optional<std::string>& urlType,
                                                                          bool push) {
    Json pageParams{{"url", url}, {"isPushSegue", push}};
    if (title) pageParams["title"] = *title;
    if (urlType) pageParams["urlType"] = *urlType;
    const auto navigation = navigationController();
    if (push && !navigation) return CorvaneCoinrailRouteResult::Refused;
    const auto page = CorvaneCoinrailScreenRegistry::make(className, "CorvaneCoinrailLoginWebViewController",
                                                          pageParams, push ? 0 : 1);
    if (!page) return CorvaneCoinrailRouteResult::NotAvailable;
    if (const auto base = std::dynamic_pointer_cast<CorvaneCoinrailBaseViewController>(page))
        base->setDelegate(delegate());
    if (push) {
        navigation->pushViewController(page, true);
    } else {
        CorvaneCoinrailViewControllerRouter::presentOverContext(
            CorvaneCoinrailNavigationController::initWithRootViewController(page), self<UIViewController>());
    }
    return CorvaneCoinrailRouteResult::Opened;
}

CorvaneCoinrailRouteResult CorvaneCoinrailBaseViewController::gotoLoginWebViewControllerWithURLString(
    const std::string& url, const std::optional<std::string>& title, const std::optional<std::string>& urlType) {
    ZUN_ASSERT_MAIN_THREAD();
    return openWebPage("CorvaneCoinrailLoginWebViewController", url, title, urlType, false);
}

CorvaneCoinrailRouteResult CorvaneCoinrailBaseViewController::pushLoginWebViewControllerWithURLString(
    const std::string& url, const std::optional<std::string>& title, const std::optional<std::string>& urlType) {
    ZUN_ASSERT_MAIN_THREAD();
    return openWebPage("CorvaneCoinrailLoginWebViewController", url, title, urlType, true);
}

CorvaneCoinrailRouteResult CorvaneCoinrailBaseViewController::gotoMavenWebViewControllerWithURLString(
    const std::string& url, const std::optional<std::string>& title, const std::optional<std::string>& urlType) {
    ZUN_ASSERT_MAIN_THREAD();
    return openWebPage("CorvaneCoinrailMavenWebViewController", url, title, urlType, false);
}

CorvaneCoinrailRouteResult CorvaneCoinrailBaseViewController::pushMavenWebViewControllerWithURLString(
    const std::string& url, const std::optional<std::string>& title, const std::optional<std::string>& urlType) {
    ZUN_ASSERT_MAIN_THREAD();
    return openWebPage("CorvaneCoinrailMavenWebViewController", url, title, urlType, true);
}

UIStatusBarStyle CorvaneCoinrailBaseViewController::preferredStatusBarStyle() const {
    return CorvaneCoinrailStatusBarStyle();
}
