/*
 * Wraps a screen in a new navigation controller and presents that over the front-most controller,
 * with a left bar item that dismisses it again.
 */
#include "General/Navigation/ZUNPresentWithCloseItem.h"

#include "General/Controls/UIViewController+ZUNFrontmostChildViewController.h"
#include "General/Navigation/UIViewController+ZUNNavigationBarStyle.h"
#include "General/Navigation/ZUNUINavigationController.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UINavigationItem.h"

bool zun_presentOnFrontmostWithCloseItem(const std::shared_ptr<UIViewController>& screen) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!screen) return false;
    // Looked up before anything is built, so a failure here leaves the screen without a new parent
    // or bar item.
    auto from = zun_appFrontmostViewController();
    if (!from) return false;
    auto navigation = ZUNUINavigationController::initWithRootViewController(screen);
    // The screen holds the item and the navigation controller holds the screen, so a strong
    // capture in the callback would close a cycle.
    std::weak_ptr<ZUNUINavigationController> weak = navigation;
    properNavigationItem(*screen)->setLeftBarButtonItem(
        UIBarButtonItem::initWithTitle("关闭", UIBarButtonItemStylePlain, std::weak_ptr<NSObject>(navigation),
                                       [weak](const std::shared_ptr<UIBarButtonItem>&) {
                                           auto navigation = weak.lock();
                                           if (!navigation) return;
                                           // Null once nothing presents it any more; a late tap
                                           // then does nothing.
                                           if (auto presenting = navigation->presentingViewController()) {
                                               presenting->dismissViewControllerAnimated(true, nullptr);
                                           }
                                       }));
    from->presentViewController(navigation, true, nullptr);
    return true;
}
