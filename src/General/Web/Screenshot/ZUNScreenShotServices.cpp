#include "General/Web/Screenshot/ZUNScreenShotServices.h"

#include "General/Web/Screenshot/ZUNScreenShotManager.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/UIKit/UIViewController.h"
#include "Sections/Media/ViewController/ZUNPhotoBrowserViewController.h"
#include "Sections/PhotoPicking/Model/ZUNAPCPHPhotoLibrary.h"
#include "Sections/PhotoPicking/ViewController/ZUNAPCAssetBrowsable.h"

namespace {

std::shared_ptr<ZUNAPCPhotoLibraryDataSourceProtocol> screenShotServicesDefaultDataSource() {
    if (PlatformDevice::compareSystemVersion("8.0") == NSOrderedAscending) return nullptr;
    return ZUNAPCPHPhotoLibrary::create();
}

// One photo, zooming out of the banner's thumbnail.
void screenShotServicesPresentPhotoBrowser(const std::shared_ptr<ZUNAPCAsset>& asset,
                                           const std::shared_ptr<UIViewController>& from,
                                           const std::shared_ptr<ZUNScreenShotManager>& zoomSource) {
    if (!asset || !from) return;
    auto browser = ZUNPhotoBrowserViewController::initWithPhotos({ZUNAPCAssetBrowsable::initWithAsset(asset)}, 0);
    browser->setSaveImageWhenLongPress(false);
    browser->showPageNumber = false;
    browser->presentedWithImageZoomTransitionFromViewController(from, zoomSource);
}

}  // namespace

// Not checked: the background queue that runs createDataSource reads it too.
ZUNScreenShotServices& ZUNScreenShotServices::shared() {
    static ZUNScreenShotServices services = [] {
        ZUNScreenShotServices defaults;
        defaults.createDataSource = screenShotServicesDefaultDataSource;
        defaults.presentPhotoBrowser = screenShotServicesPresentPhotoBrowser;
        return defaults;
    }();
    return services;
}
