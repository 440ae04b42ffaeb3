#include "Sections/Shared/Media/ViewController/ZUNMediaScreens.h"

#include "General/Media/ZUNPhotoBrowserServices.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "General/Web/WebPage/ZUNWebPageServices.h"
#include "Sections/Shared/Media/ViewController/ZUNWebImageModelPhotoBrowserViewController.h"
#include "Sections/Shared/Media/ViewController/ZUNWebPagePlayerWrapAdapter.h"
#include "Sections/Shared/Media/Voice/ZUNVoiceCache.h"

void ZUNMediaScreens::registerScreens() {
    ZUNScreenRegistry::registerEntryProtocolScreen<ZUNWebImageModelPhotoBrowserViewController>(
        "ZUNWebImageModelPhotoBrowserViewController");
}

void ZUNMediaScreens::installServices() {
    auto& services = ZUNPhotoBrowserServices::shared();
    if (!services.makeWebImageModelBrowser) {
        services.makeWebImageModelBrowser = [](ZUNPhotoBrowserServices::WebImageModels models,
                                               long startIndex) -> std::shared_ptr<ZUNPhotoBrowserScreen> {
            return ZUNWebImageModelPhotoBrowserViewController::initWithModels(std::move(models), startIndex);
        };
    }
    auto& pages = ZUNWebPageServices::shared();
    if (!pages.makePlayerWrap) {
        pages.makePlayerWrap = []() -> std::shared_ptr<ZUNWebPagePlayerWrap> {
            return std::make_shared<ZUNWebPagePlayerWrapAdapter>();
        };
    }
    // The voice cache trims its folder when it is made: make it at launch.
    ZUNVoiceCache::cache();
}
