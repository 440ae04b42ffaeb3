#include "General/Base/HTTP/ZUNRemoteDataValidation.h"
#include "Platform/Foundation/JsonNumber.h"

#include <nlohmann/json.hpp>

bool zun_isValidStringAsRemoteData(const Json& value) {
    return value.is_string() && !value.get_ref<const std::string&>().empty();
}

bool zun_isValidArrayAsRemoteData(const Json& value) {
    return value.is_array() && !value.empty();
}

bool zun_isValidDictionaryAsRemoteData(const Json& value) {
    return value.is_object() && !value.empty();
}

bool zun_isValidNumberAsRemoteData(const Json& value) {
    return JsonNumber::isNumber(value);
}
