#include "Sections/Shared/PhotoPicking/ViewController/ZUNAlertView+Permission.h"

#include <memory>

#include "General/Controls/ZUNAlertView.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIApplication.h"

void zun_showNoPermissionWithMessage(const std::string& message, const std::string& fallbackMessage) {
    ZUN_ASSERT_MAIN_THREAD();
    if (PlatformDevice::compareSystemVersion("8.0") == NSOrderedAscending) {
        auto alert = std::make_shared<ZUNAlertView>(std::nullopt, fallbackMessage);
        alert->addButtonWithTitle("取消", nullptr);
        (void)alert->show();
        return;
    }
    auto alert = std::make_shared<ZUNAlertView>(std::nullopt, message);
    alert->addButtonWithTitle("设置", [] {
        dispatch_async(dispatch_get_main_queue(), [] {
            if (auto url = NSURL::URLWithString(UIApplicationOpenSettingsURLString))
                UIApplication::sharedApplication()->openURL(*url);
        });
    });
    alert->addButtonWithTitle("取消", nullptr);
    (void)alert->show();
}
