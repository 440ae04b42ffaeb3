#include "Sections/Homepages/ViewController/ZUNHomepageScreens.h"

#include "General/Router/ZUNScreenRegistry.h"
#include "Sections/Homepages/ViewController/ZUNOthersHomepageViewController.h"
#include "Sections/Homepages/ViewController/ZUNPrivacyViewController.h"

void ZUNHomepageScreens::registerScreens() {
    ZUNScreenRegistry::registerScreen("ZUNOthersHomepageViewController",
                                      &ZUNOthersHomepageViewController::initWithArguments);
    ZUNScreenRegistry::registerScreen("ZUNPrivacyViewController", &ZUNPrivacyViewController::initWithArguments);
}
