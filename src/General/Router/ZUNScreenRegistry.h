#pragma once
#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Foundation/Json.h"

class UIViewController;

// The app's screens by class name, as the shell reaches them: the entry
// router's rows, the root tab bar's tabs, quick actions and search results
// name a screen class and hand it its arguments; the section that builds the
// screen registers a factory for the name at start-up, through the
// composition root, before the launch creates the first screen.
//
// A factory takes the arguments its caller documents (the entry's
// parameters, the whole entry, or an object of named initialiser arguments)
// and answers the screen, or null when the arguments do not make one (a
// required parameter missing). make() on a name without a factory answers
// null and records "not available" in the app event log: an unbuilt screen is
// never a silent success.
//
// Registration and lookup are thread-safe; factories run on the caller's
// thread (the main thread: they build controllers).
// A screen that opens from an entry's parameters alone: a class operation
// initWithEntryParams(params) answering the screen, or null when a required
// parameter is missing. Such a screen registers by class alone.
template <typename T>
concept ZUNEntryProtocol = requires(const Json& params) {
    { T::initWithEntryParams(params) } -> std::convertible_to<std::shared_ptr<UIViewController>>;
};

class ZUNScreenRegistry {
public:
    using Factory = std::function<std::shared_ptr<UIViewController>(const Json& arguments)>;

    // A name already registered keeps its first factory (answers false).
    static bool registerScreen(const std::string& className, Factory factory);
    // The screen class made with initWithEntryParams and the arguments.
    template <ZUNEntryProtocol T>
    static bool registerEntryProtocolScreen(const std::string& className) {
        return registerScreen(className, [](const Json& params) -> std::shared_ptr<UIViewController> {
            return T::initWithEntryParams(params);
        });
    }
    static bool isAvailable(const std::string& className);
    // The screen, marked with its class name (screenClassName), or null.
    static std::shared_ptr<UIViewController> make(const std::string& className, const Json& arguments);
    // The class name a screen was made under; "" for screens made elsewhere.
    static std::string screenClassName(const std::shared_ptr<UIViewController>& screen);
    static bool isScreenOfClass(const std::shared_ptr<UIViewController>& screen, const std::string& className);
    // Names with a factory, sorted.
    static std::vector<std::string> registeredNames();
    // Marks a screen made without the registry as being of a class.
    static void markScreen(const std::shared_ptr<UIViewController>& screen, const std::string& className);
};
