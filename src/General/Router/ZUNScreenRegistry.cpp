#include "General/Router/ZUNScreenRegistry.h"

#include <map>
#include <mutex>

#include <nlohmann/json.hpp>

#include "General/Router/ZUNAppEventLog.h"
#include "Platform/UIKit/UIViewController.h"

namespace {

struct ScreenRegistryTable {
    std::mutex mutex;
    std::map<std::string, ZUNScreenRegistry::Factory> factories;
};

ScreenRegistryTable& screenRegistryTable() {
    static ScreenRegistryTable table;
    return table;
}

const char screenRegistryClassKey = 0;

}  // namespace

bool ZUNScreenRegistry::registerScreen(const std::string& className, Factory factory) {
    if (className.empty() || !factory) return false;
    auto& table = screenRegistryTable();
    std::lock_guard<std::mutex> lock(table.mutex);
    return table.factories.emplace(className, std::move(factory)).second;
}

bool ZUNScreenRegistry::isAvailable(const std::string& className) {
    auto& table = screenRegistryTable();
    std::lock_guard<std::mutex> lock(table.mutex);
    return table.factories.count(className) != 0;
}

std::shared_ptr<UIViewController> ZUNScreenRegistry::make(const std::string& className, const Json& arguments) {
    Factory factory;
    {
        auto& table = screenRegistryTable();
        std::lock_guard<std::mutex> lock(table.mutex);
        auto it = table.factories.find(className);
        if (it != table.factories.end()) factory = it->second;
    }
    if (!factory) {
        ZUNAppEventLog::shared().notAvailable("route", className, "no screen registered");
        return nullptr;
    }
    auto screen = factory(arguments);
    if (screen) markScreen(screen, className);
    return screen;
}

void ZUNScreenRegistry::markScreen(const std::shared_ptr<UIViewController>& screen, const std::string& className) {
    if (screen) screen->setAssociatedObject(&screenRegistryClassKey, className);
}

std::string ZUNScreenRegistry::screenClassName(const std::shared_ptr<UIViewController>& screen) {
    if (!screen) return {};
    auto* name = screen->associatedValue<std::string>(&screenRegistryClassKey);
    return name ? *name : std::string();
}

bool ZUNScreenRegistry::isScreenOfClass(const std::shared_ptr<UIViewController>& screen, const std::string& className) {
    return screen && screenClassName(screen) == className;
}

std::vector<std::string> ZUNScreenRegistry::registeredNames() {
    auto& table = screenRegistryTable();
    std::lock_guard<std::mutex> lock(table.mutex);
    std::vector<std::string> names;
    for (const auto& [name, factory] : table.factories) names.push_back(name);
    return names;
}
