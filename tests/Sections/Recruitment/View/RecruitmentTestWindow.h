#pragma once
#include <memory>

#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/Recruitment/Foundation/AppInfo.h"
#include "Sections/Recruitment/Foundation/HRResource.h"

// The application delegate's window the recruitment pop-ups appear on, made
// key and given to the theme, in the host variant asked for.
class RecruitmentTestAppDelegate : public UIApplicationDelegate {
public:
    std::shared_ptr<UIWindow> mainWindow;
    std::shared_ptr<UIWindow> window() const override { return mainWindow; }
};

inline std::shared_ptr<RecruitmentTestAppDelegate> showRecruitmentWindow(double height = 667,
                                                                         const char* appName = "corvaneGame") {
    auto delegate = std::make_shared<RecruitmentTestAppDelegate>();
    delegate->mainWindow = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, height));
    delegate->mainWindow->makeKeyAndVisible();
    UIApplication::sharedApplication()->setDelegate(delegate);
    HRResource::share()->setAppWindow(delegate->mainWindow);
    AppInfo::share()->setAppName(appName);
    return delegate;
}
