// The recruitment sub-app's reply reading: the reply as an object and the
// lenient getters over every member. Properties: only an object that JSON can
// write becomes a dictionary, equal to the reply; each getter answers its
// fallback for a missing key or another kind; a text reads as itself; a
// number's text is the decimal of its 64-bit integer value, and that text
// reads back as the same integer (no 32-bit cut); a flag from a text is true
// exactly for "true", "1" and "yes" in any letter case.
#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "FuzzCheck.h"
#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/NSStringUnicode.h"
#include "Sections/Recruitment/Foundation/Functions.h"
#include "Sections/Recruitment/Foundation/NSDictionary+Extension.h"

namespace {

void recruitReplyCheckMember(const Json& reply, const std::string& key) {
    const auto found = reply.find(key);
    const Json* value = found == reply.end() ? nullptr : &*found;
    const std::string text = stringForKey(reply, key);
    const std::int64_t integer = integerForKey(reply, key);
    const bool flag = boolForKey(reply, key);
    ZUN_FUZZ_CHECK(integer == longlongForKey(reply, key));
    if (!value || !(value->is_string() || JsonNumber::isNumber(*value))) {
        ZUN_FUZZ_CHECK(text.empty() && integer == 0 && !flag);
        ZUN_FUZZ_CHECK(integerForKey(reply, key, 7) == 7);
    } else {
        ZUN_FUZZ_CHECK(integerForKey(reply, key, 7) == integer);
    }
    if (value && value->is_string()) {
        ZUN_FUZZ_CHECK(text == value->get<std::string>());
        const std::string lower = lowercaseString(text);
        ZUN_FUZZ_CHECK(flag == (lower == "true" || lower == "1" || lower == "yes"));
    }
    if (value && JsonNumber::isNumber(*value)) {
        ZUN_FUZZ_CHECK(text == std::to_string(integer));
        ZUN_FUZZ_CHECK(flag == JsonNumber::boolValue(*value));
        // The same value as text reads the same.
        const Json asText = {{"v", text}};
        ZUN_FUZZ_CHECK(integerForKey(asText, "v") == integer);
    }
    ZUN_FUZZ_CHECK(arrayForKey(reply, key).is_array() == (value && value->is_array()));
    ZUN_FUZZ_CHECK(dictionaryForKey(reply, key).is_object() == (value && value->is_object()));
    if (!arrayForKey(reply, key).is_array()) ZUN_FUZZ_CHECK(arrayForKey(reply, key).is_null());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Json parsed = Json::parse(data, data + size, nullptr, false);
    if (parsed.is_discarded()) return 0;
    const Json reply = Functions::dictionaryWithResponseObject(parsed);
    ZUN_FUZZ_CHECK(reply.is_null() || reply.is_object());
    if (parsed.is_object()) ZUN_FUZZ_CHECK(reply == parsed);  // parsed JSON can always be written back
    if (!parsed.is_object()) ZUN_FUZZ_CHECK(reply.is_null());
    ZUN_FUZZ_CHECK(Functions::arrayWithResponseObject(parsed).is_array() == parsed.is_array());
    for (const char* key : {"error", "desc", "data", "missing"}) recruitReplyCheckMember(reply, key);
    if (reply.is_object()) {
        for (const auto& [key, member] : reply.items()) recruitReplyCheckMember(reply, key);
        const Json payload = dictionaryForKey(reply, "data");
        if (payload.is_object()) {
            for (const auto& [key, member] : payload.items()) recruitReplyCheckMember(payload, key);
        }
    }
    return 0;
}
