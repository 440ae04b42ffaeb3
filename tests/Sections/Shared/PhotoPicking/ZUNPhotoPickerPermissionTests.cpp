#include <gtest/gtest.h>

#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/Photos/PHPhotoLibrary.h"
#include "Platform/UIKit/PlatformAlertRecorder.h"
#include "Platform/UIKit/PlatformCamera.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIViewController.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"
#include "Sections/Shared/PhotoPicking/ViewController/ZUNAlertView+Permission.h"
#include "Sections/Shared/PhotoPicking/ViewController/ZUNPhotoPickerPermission.h"

namespace {

class PhotoPickerPermission : public PlatformTest {};

class PermissionAlertAppDelegate : public UIApplicationDelegate {
public:
    std::shared_ptr<UIWindow> mainWindow = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
    std::shared_ptr<UIWindow> window() const override { return mainWindow; }
};

// A refused access: from 8.0 the alert leads to the app's settings page;
// below, the fallback text names where to go and only closes.
TEST_F(PhotoPickerPermission, NoPermissionAlertLeadsToTheSettingsWhereThereIsAPage) {
    auto delegate = std::make_shared<PermissionAlertAppDelegate>();
    delegate->mainWindow->setRootViewController(std::make_shared<UIViewController>());
    delegate->mainWindow->makeKeyAndVisible();
    UIApplication::sharedApplication()->setDelegate(delegate);
    const struct {
        const char* system;
        const char* message;
        std::vector<std::string> buttons;
    } cases[] = {{"9.3", "去设置开启", {"设置", "取消"}}, {"7.1", "去隐私开启", {"取消"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.system);
        PlatformDevice::setSystemVersion(c.system);
        zun_showNoPermissionWithMessage("去设置开启", "去隐私开启");
        advance(0.5);
        const auto alert = PlatformAlertRecorder::frontmostAlert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->alertRecord().title, "");
        EXPECT_EQ(alert->alertRecord().message, c.message);
        EXPECT_EQ(alert->alertRecord().buttonTitles, c.buttons);
        const auto opened = UIApplication::sharedApplication()->openedURLs().size();
        ASSERT_TRUE(alert->tapButtonAtIndex(0));
        runUntilIdle();
        EXPECT_EQ(UIApplication::sharedApplication()->openedURLs().size(), opened + (c.buttons.size() == 2 ? 1 : 0));
        if (c.buttons.size() == 2) {
            EXPECT_EQ(UIApplication::sharedApplication()->openedURLs().back(), UIApplicationOpenSettingsURLString);
        }
        advance(0.5);
        EXPECT_TRUE(PlatformAlertRecorder::visibleAlerts().empty());
    }
}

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
