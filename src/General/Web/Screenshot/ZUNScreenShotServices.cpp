#include "General/Web/Screenshot/ZUNScreenShotServices.h"

#include "Platform/Foundation/PlatformDevice.h"
#include "Sections/PhotoPicking/Model/ZUNAPCPHPhotoLibrary.h"

namespace {

std::shared_ptr<ZUNAPCPhotoLibraryDataSourceProtocol> screenShotServicesDefaultDataSource() {
    if (PlatformDevice::compareSystemVersion("8.0") == NSOrderedAscending) return nullptr;
    return ZUNAPCPHPhotoLibrary::create();
}

}  // namespace

ZUNScreenShotServices& ZUNScreenShotServices::shared() {
    static ZUNScreenShotServices services = [] {
        ZUNScreenShotServices defaults;
        defaults.createDataSource = screenShotServicesDefaultDataSource;
        return defaults;
    }();
    return services;
}
