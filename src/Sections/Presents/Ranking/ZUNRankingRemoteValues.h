#pragma once
// Reading the ranking answers' objects, which come from the server: a key's
// value when the object is one, else null.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "Platform/Foundation/Json.h"

// The value under key; null when the object is no object or lacks the key.
inline Json ZUNRankingValue(const Json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    auto found = object.find(key);
    return found == object.end() ? Json() : *found;
}

// The text under key; none when it is not a string.
inline std::optional<std::string> ZUNRankingText(const Json& object, const char* key) {
    if (!object.is_object()) return std::nullopt;
    auto found = object.find(key);
    if (found == object.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}
