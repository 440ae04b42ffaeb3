#include "General/Application/UIApplication+ZUN.h"

#include <nlohmann/json.hpp>

#include "Platform/Foundation/NSBundle.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIApplication.h"

std::string zun_composeTypeOfApplicationShortCutItemWithId(const std::string& itemId) {
    ZUN_ASSERT_MAIN_THREAD();
    return NSBundle::mainBundle()->bundleIdentifier() + "." + itemId;
}

void zun_insertOnDuplicateUpdateShortCutItems(const std::shared_ptr<UIApplicationShortcutItem>& item) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!item) return;
    auto application = UIApplication::sharedApplication();
    auto items = application->shortcutItems();
    bool replaced = false;
    for (auto& existing : items) {
        if (existing && existing->type == item->type) {
            existing = item;
            replaced = true;
            break;
        }
    }
    if (!replaced) items.push_back(item);
    application->setShortcutItems(std::move(items));
}

Json dictionaryByReplacingNullsWithString(const Json& dictionary) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!dictionary.is_object()) return dictionary;
    Json result = Json::object();
    for (auto it = dictionary.begin(); it != dictionary.end(); ++it) {
        if (it->is_null()) {
            result[it.key()] = "";
        } else if (it->is_object()) {
            result[it.key()] = dictionaryByReplacingNullsWithString(*it);
        } else {
            result[it.key()] = *it;
        }
    }
    return result;
}
