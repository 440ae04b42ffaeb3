#include "Sections/Media/ViewController/ZUNMediaScreens.h"

#include "General/Media/ZUNPhotoBrowserServices.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "Sections/Media/ViewController/ZUNWebImageModelPhotoBrowserViewController.h"

void ZUNMediaScreens::registerScreens() {
    ZUNScreenRegistry::registerScreen(
        "ZUNWebImageModelPhotoBrowserViewController", [](const Json& params) -> std::shared_ptr<UIViewController> {
            return ZUNWebImageModelPhotoBrowserViewController::initWithEntryParams(params);
        });
}

void ZUNMediaScreens::installServices() {
    auto& services = ZUNPhotoBrowserServices::shared();
    if (!services.makeWebImageModelBrowser) {
        services.makeWebImageModelBrowser = [](ZUNPhotoBrowserServices::WebImageModels models,
                                               long startIndex) -> std::shared_ptr<ZUNPhotoBrowserScreen> {
            return ZUNWebImageModelPhotoBrowserViewController::initWithModels(std::move(models), startIndex);
        };
    }
}
