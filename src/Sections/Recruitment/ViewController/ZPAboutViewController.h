#pragma once

#include "Sections/Recruitment/ViewController/AboutSubVC.h"

// The third tab of the recruitment root: the recruitment server's about page
// ("<AppInfo host>/about/index", the host read when the view loads) in a web
// view over the whole screen, as AboutSubVC shows any page. Main thread only.
class ZPAboutViewController : public AboutSubVC {
public:
    void viewDidLoad() override;
};
