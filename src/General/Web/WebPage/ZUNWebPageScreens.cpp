#include "General/Web/WebPage/ZUNWebPageScreens.h"

#include <nlohmann/json.hpp>

#include "General/Router/ZUNScreenRegistry.h"
#include "General/Web/WebPage/ZUNWebViewController.h"

void ZUNWebPageScreens::registerScreens() {
    ZUNScreenRegistry::registerScreen("ZUNWebViewController", [](const Json& arguments) {
        auto page = ZUNWebViewController::init();
        configure(page, arguments);
        return std::static_pointer_cast<UIViewController>(page);
    });
}

void ZUNWebPageScreens::configure(const std::shared_ptr<ZUNWebViewController>& page, const Json& arguments,
                                  bool applyTitle) {
    if (!page || !arguments.is_object()) return;
    if (auto title = arguments.find("title"); applyTitle && title != arguments.end() && title->is_string())
        page->setTitle(title->get<std::string>());
    if (auto hides = arguments.find("hidesBottomBarWhenPushed"); hides != arguments.end() && hides->is_boolean())
        page->setHidesBottomBarWhenPushed(hides->get<bool>());
    if (auto data = arguments.find("dataForSetup"); data != arguments.end()) page->setDataForSetup(*data);
    if (auto entry = arguments.find("entry"); entry != arguments.end()) page->setEntry(*entry);
    // Last: setting the address starts loading.
    if (auto url = arguments.find("url"); url != arguments.end()) page->setUrl(*url);
}
