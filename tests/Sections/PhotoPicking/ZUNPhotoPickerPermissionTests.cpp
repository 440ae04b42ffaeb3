#include <gtest/gtest.h>

#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/Photos/PHPhotoLibrary.h"
#include "Platform/UIKit/PlatformCamera.h"
#include "PlatformTest.h"
#include "Sections/PhotoPicking/ViewController/ZUNPhotoPickerPermission.h"

namespace {

class PhotoPickerPermission : public PlatformTest {};

// The system's four statuses read as three, for the library (on either
// system's source) and for the camera.
TEST_F(PhotoPickerPermission, SystemStatusesReadAsAllowedDeniedOrNotAsked) {
    struct Case {
        PHAuthorizationStatus photos;
        PlatformCamera::Access camera;
        ZUNPhotoPickerAuthorizationStatus expected;
    };
    const Case cases[] = {
        {PHAuthorizationStatus::Authorized, PlatformCamera::Access::Authorized,
         ZUNPhotoPickerAuthorizationStatusAuthorized},
        {PHAuthorizationStatus::Restricted, PlatformCamera::Access::Restricted,
         ZUNPhotoPickerAuthorizationStatusDenied},
        {PHAuthorizationStatus::Denied, PlatformCamera::Access::Denied, ZUNPhotoPickerAuthorizationStatusDenied},
        {PHAuthorizationStatus::NotDetermined, PlatformCamera::Access::NotDetermined,
         ZUNPhotoPickerAuthorizationStatusNotDetermined},
    };
    for (const char* system : {"9.3", "8.4"}) {
        PlatformDevice::setSystemVersion(system);
        for (const auto& c : cases) {
            PHPhotoLibrary::simulateAuthorizationStatus(c.photos);
            PlatformCamera::setAccess(c.camera);
            SCOPED_TRACE(std::string(system) + " " + std::to_string(static_cast<long>(c.photos)));
            EXPECT_EQ(ZUNPhotoPickerPermission::photoAuthorizationStatus(), c.expected);
            EXPECT_EQ(ZUNPhotoPickerPermission::cameraAuthorizationStatus(), c.expected);
            EXPECT_EQ(ZUNPhotoPickerPermission::hasPermissionForPhoto(),
                      c.expected == ZUNPhotoPickerAuthorizationStatusAuthorized);
        }
    }
}

}  // namespace
