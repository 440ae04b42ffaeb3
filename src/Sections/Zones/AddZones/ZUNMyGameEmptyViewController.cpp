#include "Sections/Zones/AddZones/ZUNMyGameEmptyViewController.h"

#include "General/Router/ZUNScreenRegistry.h"
#include "Platform/Foundation/PlatformThreadCheck.h"

ZUNEmptyGameViewControllerStyleSheet ZUNMyGameEmptyViewController::customCss() const {
    ZUN_ASSERT_MAIN_THREAD();
    return ZUNEmptyGameViewControllerStyleSheet::lightStyleSheet();
}

void ZUNMyGameEmptyViewController::registerScreen() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNScreenRegistry::registerScreen("ZUNMyGameEmptyViewController",
                                      [](const Json&) -> std::shared_ptr<UIViewController> {
                                          return ZUNSAEmptyGameViewController::init<ZUNMyGameEmptyViewController>();
                                      });
}
