#pragma once
// Reading and writing the values of the SDK's dictionary forms (private to
// the SDK). Readers give none for a value of another kind, so a form written
// by another program never stops the process.
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/NSData.h"

inline std::optional<std::string> VQDictionaryText(const Json& dictionary, const char* key) {
    const auto found = dictionary.find(key);
    if (found == dictionary.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

inline std::optional<NSData> VQDictionaryData(const Json& dictionary, const char* key) {
    const auto found = dictionary.find(key);
    if (found == dictionary.end() || !found->is_binary()) return std::nullopt;
    const auto& bytes = found->get_binary();
    return NSData(bytes.begin(), bytes.end());
}

// A number (a boolean counts as 0 or 1) as a 64-bit integer
// (JsonNumber::integer): reals are cut toward zero, and those beyond the
// range give none.
inline std::optional<std::int64_t> VQDictionaryInteger(const Json& dictionary, const char* key) {
    const auto found = dictionary.find(key);
    if (found == dictionary.end()) return std::nullopt;
    if (found->is_number_unsigned())
        return static_cast<std::int64_t>(found->get<std::uint64_t>());  // wraps like the platform's longLongValue
    return JsonNumber::integer(*found);
}

// The platform's intValue: the low 32 bits.
inline std::optional<std::int32_t> VQDictionaryInt32(const Json& dictionary, const char* key) {
    const auto value = VQDictionaryInteger(dictionary, key);
    if (!value) return std::nullopt;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(*value)));
}

inline std::optional<bool> VQDictionaryBool(const Json& dictionary, const char* key) {
    const auto value = VQDictionaryInteger(dictionary, key);
    if (!value) return std::nullopt;
    return *value != 0;
}

inline void VQDictionarySet(Json& dictionary, const char* key, const std::optional<std::string>& text) {
    if (text) dictionary[key] = *text;
}

inline void VQDictionarySet(Json& dictionary, const char* key, const std::optional<NSData>& data) {
    if (data) dictionary[key] = Json::binary(std::vector<std::uint8_t>(data->begin(), data->end()));
}

inline std::string VQTextOrNil(const std::optional<std::string>& text) {
    return text ? *text : std::string("nil");
}
