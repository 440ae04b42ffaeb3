#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailNavigationController.h"

#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIApplication.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailBaseViewController.h"

namespace {

UIInterfaceOrientation navigationCurrentOrientation() {
    const auto app = UIApplication::sharedApplication();
    return app ? app->statusBarOrientation() : UIInterfaceOrientationPortrait;
}

}  // namespace

std::shared_ptr<CorvaneCoinrailNavigationController> CorvaneCoinrailNavigationController::initWithRootViewController(
    const std::shared_ptr<UIViewController>& root) {
    ZUN_ASSERT_MAIN_THREAD();
    auto navigation =
        std::make_shared<CorvaneCoinrailNavigationController>(PassKey<CorvaneCoinrailNavigationController>());
    if (root) navigation->setViewControllers({root}, false);
    return navigation;
}

void CorvaneCoinrailNavigationController::viewDidLoad() {
    UINavigationController::viewDidLoad();
    if (const auto gesture = interactivePopGestureRecognizer()) {
        gesture->setDelegate(self<CorvaneCoinrailNavigationController>());
        setDelegate(self<CorvaneCoinrailNavigationController>());
    }
}

UIInterfaceOrientation CorvaneCoinrailNavigationController::preferredInterfaceOrientationForPresentation() const {
    return navigationCurrentOrientation();
}

bool CorvaneCoinrailNavigationController::shouldAutorotateToInterfaceOrientation(
    UIInterfaceOrientation orientation) const {
    return orientation == navigationCurrentOrientation();
}

UIInterfaceOrientationMask CorvaneCoinrailNavigationController::supportedInterfaceOrientations() const {
    return UIInterfaceOrientationMask{1} << navigationCurrentOrientation();
}

void CorvaneCoinrailNavigationController::pushViewController(const std::shared_ptr<UIViewController>& controller,
                                                             bool animated) {
    if (const auto gesture = interactivePopGestureRecognizer()) gesture->setEnabled(false);
    UINavigationController::pushViewController(controller, animated);
}

void CorvaneCoinrailNavigationController::navigationControllerDidShowViewController(
    const std::shared_ptr<UINavigationController>&, const std::shared_ptr<UIViewController>& controller, bool) {
    const auto gesture = interactivePopGestureRecognizer();
    if (!gesture) return;
    gesture->setEnabled(true);
    if (!viewControllers().empty() && viewControllers().front() == controller) gesture->setEnabled(false);
}

UIStatusBarStyle CorvaneCoinrailNavigationController::preferredStatusBarStyle() const {
    return CorvaneCoinrailStatusBarStyle();
}
