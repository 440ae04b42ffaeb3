#pragma once
// Helpers of the fuzz targets over JSON records.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "FuzzCheck.h"
#include "Platform/Foundation/Json.h"

// Removes the key from every object of the value, at any depth (profile
// "avatar" keys, whose mapping starts an image download).
inline void zunFuzzDropKeyEverywhere(Json& value, const std::string& key) {
    if (value.is_object()) {
        value.erase(key);
        for (auto& [name, member] : value.items()) zunFuzzDropKeyEverywhere(member, key);
    } else if (value.is_array()) {
        for (auto& element : value) zunFuzzDropKeyEverywhere(element, key);
    }
}

// The record of the JSON (Record::modelFromJSON), or null; a record that maps
// must write JSON that maps again to the same JSON.
template <typename Record>
std::shared_ptr<Record> zunFuzzRoundTrip(const Json& json) {
    const auto record = Record::modelFromJSON(json);
    if (!record) return nullptr;
    const Json written = record->JSONDictionary();
    const auto again = Record::modelFromJSON(written);
    ZUN_FUZZ_CHECK(again != nullptr);
    ZUN_FUZZ_CHECK(again->JSONDictionary() == written);
    return record;
}
