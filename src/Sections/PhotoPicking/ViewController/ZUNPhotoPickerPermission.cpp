#include "Sections/PhotoPicking/ViewController/ZUNPhotoPickerPermission.h"

#include "Platform/AVFoundation/AVCaptureDevice.h"
#include "Platform/Photos/PHPhotoLibrary.h"

bool ZUNPhotoPickerPermission::hasPermissionForPhoto() {
    return PHPhotoLibrary::authorizationStatus() == PHAuthorizationStatus::Authorized;
}

void ZUNPhotoPickerPermission::askPermissionWithCompletion(std::function<void(bool granted)> completion) {
    PHPhotoLibrary::requestAuthorization([completion = std::move(completion)](PHAuthorizationStatus status) {
        if (completion) completion(status == PHAuthorizationStatus::Authorized);
    });
}

long ZUNPhotoPickerPermission::cameraAuthorizationStatus() {
    switch (AVCaptureDevice::authorizationStatusForMediaType(AVMediaTypeVideo)) {
        case AVAuthorizationStatus::Authorized:
            return 0;
        case AVAuthorizationStatus::NotDetermined:
            return 2;
        default:
            return 1;
    }
}
