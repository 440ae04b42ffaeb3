#include "Sections/GameTools/PRXE/Database/ZUNPRXEDatabaseEntryViewController.h"

#include "General/Router/ZUNScreenRegistry.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Sections/GameTools/PRXE/Database/ZUNPRXEGeneralDBViewController.h"
#include "Sections/GameTools/PRXE/Database/ZUNPRXESkillDBViewController.h"

std::shared_ptr<ZUNPRXEDatabaseEntryViewController> ZUNPRXEDatabaseEntryViewController::initWithEntryParams(
    const Json&) {
    ZUN_ASSERT_MAIN_THREAD();
    return std::make_shared<ZUNPRXEDatabaseEntryViewController>();
}

void ZUNPRXEDatabaseEntryViewController::registerScreens() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNScreenRegistry::registerEntryProtocolScreen<ZUNPRXEDatabaseEntryViewController>(
        "ZUNPRXEDatabaseEntryViewController");
    // The two databases open plain (never picking) from an entry.
    ZUNScreenRegistry::registerScreen("ZUNPRXEGeneralDBViewController", [](const Json&) {
        return std::static_pointer_cast<UIViewController>(std::make_shared<ZUNPRXEGeneralDBViewController>());
    });
    ZUNScreenRegistry::registerScreen("ZUNPRXESkillDBViewController", [](const Json&) {
        return std::static_pointer_cast<UIViewController>(std::make_shared<ZUNPRXESkillDBViewController>());
    });
}

void ZUNPRXEDatabaseEntryViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNDataBaseViewController::viewDidLoad();
    setTitle(std::string("资料库"));
    setProperty();
}

void ZUNPRXEDatabaseEntryViewController::setProperty() {
    ZUN_ASSERT_MAIN_THREAD();
    setHeroImage(UIImage::imageNamed("btn_prxe_wj"));
    setSkillImage(UIImage::imageNamed("btn_prxe_zf"));
    std::weak_ptr<ZUNPRXEDatabaseEntryViewController> weak = self<ZUNPRXEDatabaseEntryViewController>();
    heroTouchAction = bindWeak(weak, &ZUNPRXEDatabaseEntryViewController::touchHeroDBButton);
    skillTouchAction = bindWeak(weak, &ZUNPRXEDatabaseEntryViewController::touchSkillDBButton);
}

void ZUNPRXEDatabaseEntryViewController::touchHeroDBButton() {
    ZUN_ASSERT_MAIN_THREAD();
    if (auto navigation = navigationController())
        navigation->pushViewController(std::make_shared<ZUNPRXEGeneralDBViewController>(), true);
}

void ZUNPRXEDatabaseEntryViewController::touchSkillDBButton() {
    ZUN_ASSERT_MAIN_THREAD();
    if (auto navigation = navigationController())
        navigation->pushViewController(std::make_shared<ZUNPRXESkillDBViewController>(), true);
}
