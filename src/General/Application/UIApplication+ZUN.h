#pragma once
#include <memory>
#include <string>

#include "Platform/Foundation/Json.h"

class UIApplicationShortcutItem;

// The type under which a dynamic quick action is registered: the main
// bundle's identifier, ".", and the item id.
std::string zun_composeTypeOfApplicationShortCutItemWithId(const std::string& itemId);
// Puts the item into the shared application's quick actions: it replaces, in
// place, the first item of the same type, else it goes last (so a type
// occurs at most once). Nothing for a null item. Main thread only.
void zun_insertOnDuplicateUpdateShortCutItems(const std::shared_ptr<UIApplicationShortcutItem>& item);

// A copy of a JSON object in which every null value becomes "" and every
// object value its own copy of this kind; other values, arrays included (and
// the nulls inside them), stay. A value that is not an object comes back as
// it is.
Json dictionaryByReplacingNullsWithString(const Json& dictionary);
