#include "SDKs/CorvaneCoinrail/Manager/CorvaneCoinrailViewControllerRouter.h"

#include <map>
#include <mutex>

#include <nlohmann/json.hpp>

#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIViewController.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailLog.h"

namespace {

struct RouterRoute {
    const char* screen;
    const char* nib;
    bool pushed;
    bool modal;
};

const std::map<std::string, RouterRoute>& routerTable() {
    static const std::map<std::string, RouterRoute> table{
        {"accountList",
         {"CorvaneCoinrailAccountListViewController", "CorvaneCoinrailAccountListViewController", false, true}},
        {"loginChannel",
         {"CorvaneCoinrailLoginChannelViewController", "CorvaneCoinrailLoginChannelViewController", true, true}},
        {"emailLogin",
         {"CorvaneCoinrailEmailLoginViewController", "CorvaneCoinrailEmailLoginViewController", true, true}},
        {"webLogin", {"CorvaneCoinrailLoginWebViewController", "CorvaneCoinrailLoginWebViewController", true, true}},
        {"webMobile",
         {"CorvaneCoinrailPassmereMobileSecurityWebViewController", "CorvaneCoinrailLoginWebViewController", true,
          true}},
        {"inputPhone",
         {"CorvaneCoinrailMobileInputPhoneViewController", "CorvaneCoinrailMobileInputPhoneViewController", true,
          false}},
        {"mobilePassowrdLogin",
         {"CorvaneCoinrailMobilePasswordLoginViewController", "CorvaneCoinrailMobilePasswordLoginViewController", true,
          false}},
        {"mobileSMSLogin",
         {"CorvaneCoinrailMobileSMSLoginViewController", "CorvaneCoinrailMobileSMSLoginViewController", true, false}},
    };
    return table;
}

std::mutex& routerRegistryMutex() {
    static std::mutex mutex;
    return mutex;
}

std::map<std::string, CorvaneCoinrailScreenRegistry::Factory>& routerRegistry() {
    static std::map<std::string, CorvaneCoinrailScreenRegistry::Factory> registry;
    return registry;
}

}  // namespace

void CorvaneCoinrailScreenRegistry::registerScreen(const std::string& className, Factory factory) {
    std::lock_guard lock(routerRegistryMutex());
    routerRegistry()[className] = std::move(factory);
}

void CorvaneCoinrailScreenRegistry::unregisterScreen(const std::string& className) {
    std::lock_guard lock(routerRegistryMutex());
    routerRegistry().erase(className);
}

bool CorvaneCoinrailScreenRegistry::isAvailable(const std::string& className) {
    std::lock_guard lock(routerRegistryMutex());
    return routerRegistry().count(className) > 0;
}

std::shared_ptr<UIViewController> CorvaneCoinrailScreenRegistry::make(const std::string& className,
                                                                      const std::string& nibName, const Json& params,
                                                                      long routeType) {
    Factory factory;
    {
        std::lock_guard lock(routerRegistryMutex());
        const auto it = routerRegistry().find(className);
        if (it != routerRegistry().end()) factory = it->second;
    }
    if (!factory) {
        CorvaneCoinrailLog::always("screen not available: " + className);
        return nullptr;
    }
    return factory(nibName, params, routeType);
}

std::shared_ptr<CorvaneCoinrailViewControllerRouter> CorvaneCoinrailViewControllerRouter::sharedRouter() {
    ZUN_ASSERT_MAIN_THREAD();
    static const auto shared = std::make_shared<CorvaneCoinrailViewControllerRouter>();
    return shared;
}

std::optional<std::string> CorvaneCoinrailViewControllerRouter::screenClassForRoute(const std::string& route,
                                                                                    long type) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto it = routerTable().find(route);
    if (it == routerTable().end()) return std::nullopt;
    if ((type == 0 && !it->second.pushed) || (type == 1 && !it->second.modal) || (type != 0 && type != 1))
        return std::nullopt;
    return std::string(it->second.screen);
}

CorvaneCoinrailRouteResult CorvaneCoinrailViewControllerRouter::routeToPath(
    const std::optional<std::string>& route, const std::shared_ptr<UIViewController>& from, const Json& params,
    long type) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!route) return CorvaneCoinrailRouteResult::Refused;
    if (type == 1) return modalRouteToPath(*route, from, params);
    if (type == 0) return navigationRouteToPath(*route, from, params);
    return CorvaneCoinrailRouteResult::Refused;
}

CorvaneCoinrailRouteResult CorvaneCoinrailViewControllerRouter::navigationRouteToPath(
    const std::string& route, const std::shared_ptr<UIViewController>& from, const Json& params) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto navigation = from ? from->navigationController() : nullptr;
    if (!navigation) return CorvaneCoinrailRouteResult::Refused;
    const auto screen = screenClassForRoute(route, 0);
    if (!screen) return CorvaneCoinrailRouteResult::Refused;
    const auto controller = CorvaneCoinrailScreenRegistry::make(*screen, routerTable().at(route).nib, params, 0);
    if (!controller) return CorvaneCoinrailRouteResult::NotAvailable;
    navigation->pushViewController(controller, true);
    return CorvaneCoinrailRouteResult::Opened;
}

CorvaneCoinrailRouteResult CorvaneCoinrailViewControllerRouter::modalRouteToPath(
    const std::string& route, const std::shared_ptr<UIViewController>& from, const Json& params) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto screen = screenClassForRoute(route, 1);
    if (!screen || !from) return CorvaneCoinrailRouteResult::Refused;
    const auto controller = CorvaneCoinrailScreenRegistry::make(*screen, routerTable().at(route).nib, params, 1);
    if (!controller) return CorvaneCoinrailRouteResult::NotAvailable;
    auto navigation = UINavigationController::initWithRootViewController(controller);
    presentViewController(navigation, from);
    return CorvaneCoinrailRouteResult::Opened;
}

void CorvaneCoinrailViewControllerRouter::presentViewController(const std::shared_ptr<UIViewController>& controller,
                                                                const std::shared_ptr<UIViewController>& from) {
    ZUN_ASSERT_MAIN_THREAD();
    if (from && controller) from->presentViewController(controller, true, nullptr);
}

void CorvaneCoinrailViewControllerRouter::presentOverContext(const std::shared_ptr<UIViewController>& controller,
                                                             const std::shared_ptr<UIViewController>& from) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!from || !controller) return;
    controller->setModalPresentationStyle(UIModalPresentationOverCurrentContext);
    const auto former = from->modalPresentationStyle();
    from->setModalPresentationStyle(UIModalPresentationCurrentContext);
    from->presentViewController(controller, false, nullptr);
    from->setModalPresentationStyle(former);
}
