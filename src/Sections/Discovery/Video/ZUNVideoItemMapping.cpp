#include "Sections/Discovery/Video/ZUNVideoItemMapping.h"

#include <nlohmann/json.hpp>

#include "Sections/Shared/Media/Model/ZUNVideoItem.h"
#include "Support/Model/JSONAdapter.h"

std::shared_ptr<ZUNVideoItem> ZUNVideoItemFromJSON(const Json& object) {
    if (!object.is_object()) return nullptr;
    Json cleaned = object;
    for (const char* key :
         {"_id", "cover", "play_url", "title", "desc", "type", "type_icon", "orientation", "source"}) {
        const auto found = cleaned.find(key);
        if (found != cleaned.end() && !found->is_string()) cleaned.erase(found);
    }
    return JSONAdapter::modelOfClass<ZUNVideoItem>(cleaned);
}

std::vector<std::shared_ptr<ZUNVideoItem>> ZUNVideoItemsFromJSON(const Json& array) {
    std::vector<std::shared_ptr<ZUNVideoItem>> items;
    if (!array.is_array()) return items;
    for (const auto& element : array) {
        if (auto item = ZUNVideoItemFromJSON(element)) items.push_back(std::move(item));
    }
    return items;
}
