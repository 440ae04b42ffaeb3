#include "Sections/Shared/PhotoPicking/ViewController/ZUNPhotoPickerPermission.h"

#include "Platform/AVFoundation/AVCaptureDevice.h"
#include "Platform/AssetsLibrary/ALAssetsLibrary.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/Photos/PHPhotoLibrary.h"

namespace {

// The three system statuses share their values (not determined 0,
// restricted 1, denied 2, authorized 3).
ZUNPhotoPickerAuthorizationStatus pickerStatusOfSystemStatus(long system) {
    switch (system) {
        case 3:
            return ZUNPhotoPickerAuthorizationStatusAuthorized;
        case 1:
        case 2:
            return ZUNPhotoPickerAuthorizationStatusDenied;
        case 0:
            return ZUNPhotoPickerAuthorizationStatusNotDetermined;
        default:
            return static_cast<ZUNPhotoPickerAuthorizationStatus>(system);
    }
}

}  // namespace

ZUNPhotoPickerAuthorizationStatus ZUNPhotoPickerPermission::photoAuthorizationStatus() {
    if (PlatformDevice::compareSystemVersion("9.0") == NSOrderedAscending)
        return pickerStatusOfSystemStatus(static_cast<long>(ALAssetsLibrary::authorizationStatus()));
    return pickerStatusOfSystemStatus(static_cast<long>(PHPhotoLibrary::authorizationStatus()));
}

ZUNPhotoPickerAuthorizationStatus ZUNPhotoPickerPermission::cameraAuthorizationStatus() {
    return pickerStatusOfSystemStatus(
        static_cast<long>(AVCaptureDevice::authorizationStatusForMediaType(AVMediaTypeVideo)));
}

bool ZUNPhotoPickerPermission::hasPermissionForPhoto() {
    return photoAuthorizationStatus() == ZUNPhotoPickerAuthorizationStatusAuthorized;
}

void ZUNPhotoPickerPermission::askPermissionWithCompletion(std::function<void(bool granted)> completion) {
    PHPhotoLibrary::requestAuthorization([completion = std::move(completion)](PHAuthorizationStatus status) {
        if (completion) completion(status == PHAuthorizationStatus::Authorized);
    });
}
