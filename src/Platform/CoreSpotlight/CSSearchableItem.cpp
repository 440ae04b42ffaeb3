/*
 * Turns an attribute set into JSON and back, for the search index to store. The two methods must
 * agree on key names and types, since fromJson drops what it does not recognize without reporting
 * it.
 */
#include "Platform/CoreSpotlight/CSSearchableItem.h"

#include <nlohmann/json.hpp>

#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/NSData+Base64.h"

Json CSSearchableItemAttributeSet::jsonValue() const {
    Json value = {{"contentType", contentType}};
    // Works for the text and number optionals alike. An absent value writes no key rather than a
    // null.
    auto put = [&value](const char* key, const auto& part) {
        if (part) value[key] = *part;
    };
    put("title", title);
    put("displayName", displayName);
    put("contentDescription", contentDescription);
    // An empty list is left out, and since fromJson starts with an empty one, it reads back the
    // same.
    if (!keywords.empty()) value["keywords"] = keywords;
    if (thumbnailData) value["thumbnailData"] = base64EncodedString(*thumbnailData);
    put("thumbnailURL", thumbnailURL);
    put("relatedUniqueIdentifier", relatedUniqueIdentifier);
    put("url", url);
    put("producer", producer);
    put("duration", duration);
    put("playCount", playCount);
    return value;
}

std::shared_ptr<CSSearchableItemAttributeSet> CSSearchableItemAttributeSet::fromJson(const Json& value) {
    if (!value.is_object() || !value.contains("contentType") || !value["contentType"].is_string()) return nullptr;
    auto set = std::make_shared<CSSearchableItemAttributeSet>(value["contentType"].get<std::string>());
    // A missing key and a value that is not text both give nullopt, so one bad part does not spoil
    // the rest.
    auto text = [&value](const char* key) -> std::optional<std::string> {
        auto it = value.find(key);
        if (it == value.end() || !it->is_string()) return std::nullopt;
        return it->get<std::string>();
    };
    set->title = text("title");
    set->displayName = text("displayName");
    set->contentDescription = text("contentDescription");
    if (auto it = value.find("keywords"); it != value.end() && it->is_array())
        for (const auto& keyword : *it)
            if (keyword.is_string()) set->keywords.push_back(keyword.get<std::string>());
    if (auto encoded = text("thumbnailData")) set->thumbnailData = base64DecodedData(*encoded);
    set->thumbnailURL = text("thumbnailURL");
    set->relatedUniqueIdentifier = text("relatedUniqueIdentifier");
    set->url = text("url");
    set->producer = text("producer");
    if (auto it = value.find("duration"); it != value.end() && it->is_number()) set->duration = JsonNumber::real(*it);
    // Stricter than duration, which takes 12 as well as 12.5: a play count of 3 is kept, while 3.0
    // is parsed as a floating-point number and left out.
    if (auto it = value.find("playCount"); it != value.end() && it->is_number_integer())
        set->playCount = JsonNumber::integer(*it);
    return set;
}
