#include "Sections/Shared/Discovery/ViewController/ZUNArticleViewController.h"

#include <nlohmann/json.hpp>

#include "General/Router/ZUNScreenRegistry.h"
#include "General/Web/WebPage/ZUNWebPageScreens.h"
#include "Platform/Foundation/PlatformThreadCheck.h"

void ZUNArticleViewController::registerScreen() {
    ZUNScreenRegistry::registerScreen("ZUNArticleViewController", [](const Json& arguments) {
        auto page = ZUNWebViewController::make<ZUNArticleViewController>();
        ZUNWebPageScreens::configure(page, arguments);
        return std::static_pointer_cast<UIViewController>(page);
    });
}

void ZUNArticleViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNWebViewController::viewDidLoad();
    setBookmarked(Json(nullptr));
}
