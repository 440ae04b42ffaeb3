#include "Sections/Recruitment/ViewController/UISearchControllerEx.h"

#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/Foundation/PlatformNumberText.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Sections/Recruitment/Foundation/HRResource.h"

UIStatusBarStyle UISearchControllerEx::preferredStatusBarStyle() const {
    ZUN_ASSERT_MAIN_THREAD();
    if (PlatformNumberText::doubleValue(PlatformDevice::systemVersion()) < 7) return UIStatusBarStyleDefault;
    return static_cast<UIStatusBarStyle>(HRResource::share()->preferredStatusBarStyle);
}
