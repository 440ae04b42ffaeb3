#include "Platform/Foundation/PlistValue.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace {

// Decodes one UTF-8 sequence at text[i]; answers the code point and advances
// i, or -1 for a malformed, overlong or surrogate sequence.
long decodeUtf8(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    int length;
    long cp;
    if (lead < 0x80) {
        ++i;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, cp = lead & 0x07;
    } else {
        return -1;
    }
    if (i + length > text.size()) return -1;
    for (int k = 1; k < length; ++k) {
        const unsigned char c = byte(i + k);
        if ((c & 0xC0) != 0x80) return -1;
        cp = (cp << 6) | (c & 0x3F);
    }
    static constexpr long minimum[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < minimum[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
    i += length;
    return cp;
}

// The characters of XML 1.0 documents.
bool isXmlChar(long cp) {
    return cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) || (cp >= 0xE000 && cp <= 0xFFFD) ||
           (cp >= 0x10000 && cp <= 0x10FFFF);
}

bool plistValueFail(std::string* problem, std::string text) {
    if (problem) *problem = std::move(text);
    return false;
}

}  // namespace

PlistValue::PlistValue() : value_(Dictionary()) {}

bool PlistValue::isValidText(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const long cp = decodeUtf8(text, i);
        if (cp < 0 || !isXmlChar(cp)) return false;
    }
    return true;
}

bool PlistValue::isValid(std::string* problem) const {
    switch (type()) {
        case Type::Real:
            if (!std::isfinite(*asReal())) return plistValueFail(problem, "a real number is not finite");
            return true;
        case Type::String:
            if (!isValidText(*asString())) return plistValueFail(problem, "a string is not storable UTF-8 text");
            return true;
        case Type::Date:
            // Years 1 to 9999, what the date text can carry.
            if (!(asDate()->secondsSince1970 >= -62135596800.0 && asDate()->secondsSince1970 < 253402300800.0))
                return plistValueFail(problem, "a date is outside the years 1 to 9999");
            return true;
        case Type::Array:
            for (const auto& element : *asArray())
                if (!element.isValid(problem)) return false;
            return true;
        case Type::Dictionary:
            for (const auto& [key, element] : *asDictionary()) {
                if (!isValidText(key)) return plistValueFail(problem, "a dictionary key is not storable UTF-8 text");
                if (!element.isValid(problem)) return false;
            }
            return true;
        default:
            return true;
    }
}

std::optional<PlistValue> PlistValue::fromJson(const Json& json, std::string* problem) {
    switch (json.type()) {
        case Json::value_t::boolean:
            return PlistValue(json.get<bool>());
        case Json::value_t::number_integer:
            return PlistValue(json.get<std::int64_t>());
        case Json::value_t::number_unsigned: {
            const auto value = json.get<std::uint64_t>();
            if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
                plistValueFail(problem, "an integer is beyond the signed 64-bit range");
                return std::nullopt;
            }
            return PlistValue(static_cast<std::int64_t>(value));
        }
        case Json::value_t::number_float: {
            const double value = json.get<double>();
            if (!std::isfinite(value)) {
                plistValueFail(problem, "a real number is not finite");
                return std::nullopt;
            }
            return PlistValue(value);
        }
        case Json::value_t::string: {
            const auto& text = json.get_ref<const std::string&>();
            if (!isValidText(text)) {
                plistValueFail(problem, "a string is not storable UTF-8 text");
                return std::nullopt;
            }
            return PlistValue(text);
        }
        case Json::value_t::binary: {
            const auto& bytes = json.get_binary();
            return PlistValue(NSData(bytes.begin(), bytes.end()));
        }
        case Json::value_t::array: {
            Array array;
            array.reserve(json.size());
            for (const auto& element : json) {
                auto converted = fromJson(element, problem);
                if (!converted) return std::nullopt;
                array.push_back(std::move(*converted));
            }
            return PlistValue(std::move(array));
        }
        case Json::value_t::object: {
            Dictionary dictionary;
            for (const auto& [key, element] : json.items()) {
                if (!isValidText(key)) {
                    plistValueFail(problem, "a dictionary key is not storable UTF-8 text");
                    return std::nullopt;
                }
                auto converted = fromJson(element, problem);
                if (!converted) return std::nullopt;
                dictionary.emplace(key, std::move(*converted));
            }
            return PlistValue(std::move(dictionary));
        }
        case Json::value_t::null:
            plistValueFail(problem, "null is not a property-list value");
            return std::nullopt;
        default:
            plistValueFail(problem, "the value is not a property-list value");
            return std::nullopt;
    }
}

Json PlistValue::toJson() const {
    switch (type()) {
        case Type::Boolean:
            return *asBoolean();
        case Type::Integer:
            return *asInteger();
        case Type::Real:
            return *asReal();
        case Type::String:
            return *asString();
        case Type::Date:
            return asDate()->secondsSince1970;
        case Type::Data:
            return Json::binary(Json::binary_t::container_type(asData()->begin(), asData()->end()));
        case Type::Array: {
            Json array = Json::array();
            for (const auto& element : *asArray()) array.push_back(element.toJson());
            return array;
        }
        case Type::Dictionary: {
            Json object = Json::object();
            for (const auto& [key, element] : *asDictionary()) object[key] = element.toJson();
            return object;
        }
    }
    return Json();
}

bool operator==(const PlistValue& a, const PlistValue& b) {
    return a.value_ == b.value_;
}
