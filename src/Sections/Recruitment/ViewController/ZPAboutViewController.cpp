#include "Sections/Recruitment/ViewController/ZPAboutViewController.h"

#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Sections/Recruitment/Foundation/AppInfo.h"

void ZPAboutViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    url = AppInfo::share()->host() + "/about/index";
    AboutSubVC::viewDidLoad();
}
