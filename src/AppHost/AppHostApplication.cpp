#include "AppHost/AppHostApplication.h"

#include "General/Application/AppDelegate.h"
#include "General/Router/ZUNLaunchLog.h"

AppHost::Application AppHostTheApplication() {
    AppHost::Application application;
    application.delegateFactory = [] { return std::make_shared<AppDelegate>(); };
    application.launchLog = [] { return ZUNLaunchLog::shared().text(); };
    return application;
}
