#pragma once
#include <string>

#include "Platform/Foundation/Json.h"

// A top-level value of the main bundle's configuration ("configuration.plist",
// the deployment's settings: hosts, app keys, tickets), in the Json view of
// PlistValue; null when the file, the dictionary or the key is missing.
// Read from the file on every call (callers read their settings once).
Json PlatformBundleConfigurationValue(const std::string& key);
