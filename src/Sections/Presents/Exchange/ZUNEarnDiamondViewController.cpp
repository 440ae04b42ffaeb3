#include "Sections/Presents/Exchange/ZUNEarnDiamondViewController.h"

#include <nlohmann/json.hpp>

#include "General/Router/ZUNScreenRegistry.h"
#include "General/Web/WebPage/ZUNWebPageScreens.h"
#include "Platform/Foundation/PlatformThreadCheck.h"

void ZUNEarnDiamondViewController::registerScreen() {
    ZUNScreenRegistry::registerScreen(kScreenName, [](const Json& arguments) {
        auto page = ZUNWebViewController::make<ZUNEarnDiamondViewController>();
        ZUNWebPageScreens::configure(page, arguments);
        return std::static_pointer_cast<UIViewController>(page);
    });
}

void ZUNEarnDiamondViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNWebViewController::viewDidLoad();
    setTitle(std::string(kTitle));
}
