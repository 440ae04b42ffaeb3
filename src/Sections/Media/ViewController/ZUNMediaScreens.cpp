#include "Sections/Media/ViewController/ZUNMediaScreens.h"

#include "General/Router/ZUNScreenRegistry.h"
#include "Sections/Media/ViewController/ZUNWebImageModelPhotoBrowserViewController.h"

void ZUNMediaScreens::registerScreens() {
    ZUNScreenRegistry::registerScreen(
        "ZUNWebImageModelPhotoBrowserViewController", [](const Json& params) -> std::shared_ptr<UIViewController> {
            return ZUNWebImageModelPhotoBrowserViewController::initWithEntryParams(params);
        });
}
