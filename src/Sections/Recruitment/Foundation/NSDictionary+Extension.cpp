/*
 * Reads and writes single members of a JSON dictionary without throwing on a missing key or an
 * unexpected kind. The readers go through valueForKey, which gives a pointer or null, and then
 * choose a conversion by the kind of the value found. The setters go through slotForKey, which may
 * turn a null dictionary into an object, and then assign to the slot it gives.
 */
#include "Sections/Recruitment/Foundation/NSDictionary+Extension.h"

#include <nlohmann/json.hpp>

#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/NSStringUnicode.h"

namespace {

// The pointer leads into the dictionary itself, so it holds only while that dictionary lives and
// is not changed. A JSON null stored under the key still gives a pointer; the callers' kind checks
// turn it into their fallback.
const Json* valueForKey(const Json& dictionary, std::string_view key) {
    if (!dictionary.is_object()) return nullptr;
    const auto found = dictionary.find(key);
    return found == dictionary.end() ? nullptr : &*found;
}

}  // namespace

std::string stringForKey(const Json& dictionary, std::string_view key) {
    const Json* value = valueForKey(dictionary, key);
    if (!value) return {};
    if (value->is_string()) return value->get<std::string>();
    if (JsonNumber::isNumber(*value)) return std::to_string(JsonNumber::integerValue(*value));
    return {};
}

bool boolForKey(const Json& dictionary, std::string_view key) {
    const Json* value = valueForKey(dictionary, key);
    if (!value) return false;
    if (JsonNumber::isNumber(*value)) return JsonNumber::boolValue(*value);
    if (value->is_string()) {
        const std::string lower = lowercaseString(value->get_ref<const std::string&>());
        return lower == "true" || lower == "1" || lower == "yes";
    }
    return false;
}

std::int64_t integerForKey(const Json& dictionary, std::string_view key) {
    return integerForKey(dictionary, key, 0);
}

std::int64_t integerForKey(const Json& dictionary, std::string_view key, std::int64_t defaultValue) {
    const Json* value = valueForKey(dictionary, key);
    // The default covers the kind of the value, not its content: with default -1, a text such as
    // "abc" still goes to integerValue and does not give -1.
    if (!value || !(JsonNumber::isNumber(*value) || value->is_string())) return defaultValue;
    return JsonNumber::integerValue(*value);
}

std::int64_t longlongForKey(const Json& dictionary, std::string_view key) {
    return integerForKey(dictionary, key, 0);
}

// The result is a copy, so changing it leaves the dictionary as it was. An empty array comes back
// as an empty array, which callers can tell from null.
Json arrayForKey(const Json& dictionary, std::string_view key) {
    const Json* value = valueForKey(dictionary, key);
    return value && value->is_array() ? *value : Json();
}

Json dictionaryForKey(const Json& dictionary, std::string_view key) {
    const Json* value = valueForKey(dictionary, key);
    return value && value->is_object() ? *value : Json();
}

namespace {

Json* slotForKey(Json& dictionary, std::string_view key) {
    if (dictionary.is_null()) dictionary = Json::object();
    if (!dictionary.is_object()) return nullptr;
    // operator[] inserts a null member when the key is new, so a caller has to assign through the
    // pointer at once.
    return &dictionary[std::string(key)];
}

}  // namespace

void exSetObject(Json& dictionary, const Json& object, std::string_view key) {
    if (Json* slot = slotForKey(dictionary, key)) *slot = object.is_null() ? Json("") : object;
}

void setInteger(Json& dictionary, std::int64_t value, std::string_view key) {
    if (Json* slot = slotForKey(dictionary, key)) *slot = value;
}

void setLongLong(Json& dictionary, std::int64_t value, std::string_view key) {
    if (Json* slot = slotForKey(dictionary, key)) *slot = value;
}

void setBool(Json& dictionary, bool value, std::string_view key) {
    if (Json* slot = slotForKey(dictionary, key)) *slot = value;
}
