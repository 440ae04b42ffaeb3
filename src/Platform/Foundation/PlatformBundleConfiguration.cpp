#include "Platform/Foundation/PlatformBundleConfiguration.h"

#include <nlohmann/json.hpp>

#include "Platform/Foundation/NSBundle.h"
#include "Platform/Foundation/PropertyList.h"

Json PlatformBundleConfigurationValue(const std::string& key) {
    const auto path = NSBundle::mainBundle()->pathForResource("configuration", "plist");
    if (!path) return nullptr;
    const auto list = PropertyList::readFile(*path);
    if (!list || !list->asDictionary()) return nullptr;
    const Json json = list->toJson();
    const auto found = json.find(key);
    return found == json.end() ? Json() : *found;
}
