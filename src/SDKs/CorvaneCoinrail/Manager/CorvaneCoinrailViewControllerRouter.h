#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSObject.h"

class UIViewController;

// What happened to a request to open an SDK screen.
enum class CorvaneCoinrailRouteResult {
    Opened,        // the screen was pushed or presented
    NotAvailable,  // no screen of that class has been registered
    Refused,       // nothing to do: unknown route, wrong type, no navigation controller, no presenter
};

// The SDK's screens by class name. Screens register a factory as they are
// built; every open through the router, the manager or the scheduler asks
// here, and a class without a factory is "not available" (logged, never a
// silent success).
class CorvaneCoinrailScreenRegistry {
public:
    // Makes the screen with its parameters and route type (0 pushed, 1 modal)
    // set; the nib name is the class name or its landscape variant.
    using Factory = std::function<std::shared_ptr<UIViewController>(const std::string& nibName, const Json& params,
                                                                    long routeType)>;
    static void registerScreen(const std::string& className, Factory factory);
    static void unregisterScreen(const std::string& className);
    static bool isAvailable(const std::string& className);
    // Null when not available.
    static std::shared_ptr<UIViewController> make(const std::string& className, const std::string& nibName,
                                                  const Json& params, long routeType);
};

// Opens an SDK screen by route name, pushed (type 0) or modal (type 1, in a
// new navigation controller). Main thread only.
class CorvaneCoinrailViewControllerRouter : public NSObject {
public:
    static std::shared_ptr<CorvaneCoinrailViewControllerRouter> sharedRouter();

    CorvaneCoinrailRouteResult routeToPath(const std::optional<std::string>& route,
                                           const std::shared_ptr<UIViewController>& from, const Json& params,
                                           long type);
    CorvaneCoinrailRouteResult navigationRouteToPath(const std::string& route,
                                                     const std::shared_ptr<UIViewController>& from, const Json& params);
    CorvaneCoinrailRouteResult modalRouteToPath(const std::string& route, const std::shared_ptr<UIViewController>& from,
                                                const Json& params);
    // Animated presentation with the presented controller's own style.
    static void presentViewController(const std::shared_ptr<UIViewController>& controller,
                                      const std::shared_ptr<UIViewController>& from);
    // The SDK's dialog presentation: over the current context, not animated.
    static void presentOverContext(const std::shared_ptr<UIViewController>& controller,
                                   const std::shared_ptr<UIViewController>& from);
    // The screen class of a route in the pushed (type 0) or modal (type 1)
    // column; none when the route has no screen there.
    static std::optional<std::string> screenClassForRoute(const std::string& route, long type);
};
