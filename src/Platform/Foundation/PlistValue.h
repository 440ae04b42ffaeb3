#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSData.h"

// A point in time as a property list stores it: seconds since
// 1970-01-01T00:00:00Z.
struct PlistDate {
    double secondsSince1970 = 0;
    friend bool operator==(const PlistDate&, const PlistDate&) = default;
};

// One property-list value: boolean, integer (64-bit signed), real (finite),
// string (UTF-8), date (years 1 to 9999), data, array or dictionary (string
// keys, kept sorted).
// There is no null: a property list cannot hold one.
//
// Json view (toJson / fromJson): dictionary, array, string, integer, real and
// boolean map to the JSON value of the same kind; data maps to a JSON binary
// value (Json::binary) both ways; a date maps to its seconds since 1970 as a
// JSON real (a one-way mapping: reading it back gives a real). fromJson refuses
// null, non-finite numbers, integers beyond the signed 64-bit range and text
// that is not valid UTF-8.
class PlistValue {
public:
    using Array = std::vector<PlistValue>;
    using Dictionary = std::map<std::string, PlistValue>;
    enum class Type { Boolean, Integer, Real, String, Date, Data, Array, Dictionary };

    // An empty dictionary.
    PlistValue();
    PlistValue(bool value) : value_(value) {}
    // Any integral type but bool is an integer (as int64_t).
    template <typename T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
    PlistValue(T value) : value_(static_cast<std::int64_t>(value)) {}
    PlistValue(double value) : value_(value) {}
    PlistValue(const char* value) : value_(std::string(value)) {}
    PlistValue(std::string value) : value_(std::move(value)) {}
    PlistValue(std::string_view value) : value_(std::string(value)) {}
    PlistValue(PlistDate value) : value_(value) {}
    PlistValue(NSData value) : value_(std::move(value)) {}
    PlistValue(Array value) : value_(std::move(value)) {}
    PlistValue(Dictionary value) : value_(std::move(value)) {}

    Type type() const { return static_cast<Type>(value_.index()); }

    // The value when it is of that type, otherwise null.
    const bool* asBoolean() const { return std::get_if<bool>(&value_); }
    const std::int64_t* asInteger() const { return std::get_if<std::int64_t>(&value_); }
    const double* asReal() const { return std::get_if<double>(&value_); }
    const std::string* asString() const { return std::get_if<std::string>(&value_); }
    const PlistDate* asDate() const { return std::get_if<PlistDate>(&value_); }
    const NSData* asData() const { return std::get_if<NSData>(&value_); }
    const Array* asArray() const { return std::get_if<Array>(&value_); }
    Array* asArray() { return std::get_if<Array>(&value_); }
    const Dictionary* asDictionary() const { return std::get_if<Dictionary>(&value_); }
    Dictionary* asDictionary() { return std::get_if<Dictionary>(&value_); }

    // Whether the value can be stored: every real finite, every string and
    // key valid UTF-8 made only of characters an XML document can carry.
    // *problem says what is wrong when it cannot.
    bool isValid(std::string* problem = nullptr) const;
    static bool isValidText(std::string_view text);

    // None when the JSON value is not a property list; *problem says why.
    // A value that converts is also isValid().
    static std::optional<PlistValue> fromJson(const Json& json, std::string* problem = nullptr);
    Json toJson() const;

    friend bool operator==(const PlistValue& a, const PlistValue& b);

private:
    // The order matches Type.
    std::variant<bool, std::int64_t, double, std::string, PlistDate, NSData, Array, Dictionary> value_;
};
