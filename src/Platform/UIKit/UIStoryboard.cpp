#include "Platform/UIKit/UIStoryboard.h"

#include "Platform/UIKit/PlatformStoryboardRegistry.h"
#include "Platform/UIKit/PlatformUIKitLog.h"
#include "Platform/UIKit/UIViewController.h"

std::shared_ptr<UIStoryboard> UIStoryboard::storyboardWithName(const std::string& name,
                                                               const std::shared_ptr<NSBundle>&) {
    if (!PlatformStoryboardRegistry::hasStoryboard(name)) {
        platformUIKitLog("could not find a storyboard named '" + name + "'");
        return nullptr;
    }
    return std::make_shared<UIStoryboard>(name);
}

std::shared_ptr<UIViewController> UIStoryboard::instantiateViewControllerWithIdentifier(
    const std::string& identifier) const {
    auto factory = PlatformStoryboardRegistry::sceneFactory(name_, identifier);
    if (!factory) {
        platformUIKitLog("storyboard '" + name_ + "' doesn't contain a view controller with identifier '" + identifier +
                         "'");
        return nullptr;
    }
    auto controller = factory();
    if (!controller) platformUIKitLog("scene '" + identifier + "' of storyboard '" + name_ + "' made no controller");
    return controller;
}

std::shared_ptr<UIViewController> UIStoryboard::instantiateInitialViewController() const {
    const auto initial = PlatformStoryboardRegistry::initialScene(name_);
    if (initial.empty()) {
        platformUIKitLog("storyboard '" + name_ + "' has no initial view controller");
        return nullptr;
    }
    return instantiateViewControllerWithIdentifier(initial);
}
