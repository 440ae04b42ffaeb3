#include "General/Base/HTTP/NSJSONSerialization+Enhanced.h"

#include <nlohmann/json.hpp>

std::optional<std::string> stringWithJSONObject(const Json& object, NSJSONWritingOptions options, NSErrorPtr* error) {
    if (object.is_null()) return std::nullopt;
    const auto data = NSJSONSerialization::dataWithJSONObject(object, options, error);
    if (!data) return std::nullopt;
    return std::string(data->begin(), data->end());
}

std::optional<Json> JSONObjectWithString(const std::optional<std::string_view>& text, NSJSONReadingOptions options,
                                         NSErrorPtr* error) {
    if (!text) return std::nullopt;
    return NSJSONSerialization::JSONObjectWithData(*text, options, error);
}
