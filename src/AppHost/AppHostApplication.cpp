#include "AppHost/AppHostApplication.h"

#include "App/ZUNAppComposition.h"
#include "General/Application/AppDelegate.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Router/ZUNAppEventLog.h"
#include "General/Router/ZUNScreenRegistry.h"

AppHost::Application AppHostTheApplication() {
    AppHost::Application application;
    application.delegateFactory = [] { return ZUNAppComposition::makeApplicationDelegate(); };
    application.appEventLog = [] { return ZUNAppEventLog::shared().text(); };
    application.makeScreen = [](const std::string& className, const Json& arguments) {
        return ZUNScreenRegistry::make(className, arguments);
    };
    application.loggedIn = [] { return ZUNLoginManager::manager()->hasLogin(); };
    return application;
}
