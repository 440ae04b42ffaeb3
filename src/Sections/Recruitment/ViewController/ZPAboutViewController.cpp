#include "Sections/Recruitment/ViewController/ZPAboutViewController.h"

#include "Sections/Recruitment/Foundation/AppInfo.h"

void ZPAboutViewController::viewDidLoad() {
    url = AppInfo::share()->host() + "/about/index";
    AboutSubVC::viewDidLoad();
}
