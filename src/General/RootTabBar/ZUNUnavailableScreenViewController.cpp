#include "General/RootTabBar/ZUNUnavailableScreenViewController.h"

#include "General/Router/ZUNScreenRegistry.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UILabel.h"

ZUNUnavailableScreenViewController::ZUNUnavailableScreenViewController(std::string screenClassName)
    : screenClassName_(std::move(screenClassName)) {}

std::string ZUNUnavailableScreenViewController::messageForScreen(const std::string& screenClassName) {
    return screenClassName + " not available";
}

std::shared_ptr<UIViewController> ZUNUnavailableScreenViewController::screenOrUnavailable(
    const std::string& screenClassName, const Json& arguments) {
    ZUN_ASSERT_MAIN_THREAD();
    if (auto screen = ZUNScreenRegistry::make(screenClassName, arguments)) return screen;
    if (ZUNScreenRegistry::isAvailable(screenClassName)) return nullptr;
    auto placeholder = std::make_shared<ZUNUnavailableScreenViewController>(screenClassName);
    ZUNScreenRegistry::markScreen(placeholder, screenClassName);
    return placeholder;
}

void ZUNUnavailableScreenViewController::viewDidLoad() {
    ZUNUIViewController::viewDidLoad();
    auto label = std::make_shared<UILabel>(view()->bounds());
    label->setText(messageForScreen(screenClassName_));
    label->setTextAlignment(NSTextAlignmentCenter);
    label->setNumberOfLines(0);
    label->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    view()->addSubview(label);
}
