#include "Sections/Recruitment/ViewController/UINavigationController+Extension.h"

#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UINavigationController.h"

void popToViewControllerMatching(const std::shared_ptr<UINavigationController>& navigation,
                                 bool (*matches)(const UIViewController&)) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!navigation) return;
    const auto stack = navigation->viewControllers();
    for (const auto& screen : stack) {
        if (screen && matches(*screen)) {
            navigation->popToViewController(screen, true);
            return;
        }
    }
}
