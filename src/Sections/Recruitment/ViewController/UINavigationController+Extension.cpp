#include "Sections/Recruitment/ViewController/UINavigationController+Extension.h"

#include "Platform/UIKit/UINavigationController.h"

void popToViewControllerMatching(const std::shared_ptr<UINavigationController>& navigation,
                                 bool (*matches)(const UIViewController&)) {
    if (!navigation) return;
    const auto stack = navigation->viewControllers();
    for (const auto& screen : stack) {
        if (screen && matches(*screen)) {
            navigation->popToViewController(screen, true);
            return;
        }
    }
}
