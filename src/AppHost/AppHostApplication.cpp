#include "AppHost/AppHostApplication.h"

#include "App/ZUNAppComposition.h"
#include "General/Application/AppDelegate.h"
#include "General/Router/ZUNLaunchLog.h"

AppHost::Application AppHostTheApplication() {
    AppHost::Application application;
    application.delegateFactory = [] { return ZUNAppComposition::makeApplicationDelegate(); };
    application.launchLog = [] { return ZUNLaunchLog::shared().text(); };
    return application;
}
