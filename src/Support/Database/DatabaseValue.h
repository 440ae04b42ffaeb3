#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <variant>

#include "Platform/Foundation/NSData.h"

// One SQLite value, as bound to a statement's "?" or read from a column:
// null, a 64-bit integer, a double, text (UTF-8) or bytes.
class DatabaseValue {
public:
    enum class Type { Null, Integer, Real, Text, Bytes };

    DatabaseValue() = default;
    DatabaseValue(std::nullptr_t) {}
    DatabaseValue(bool value) : value_(static_cast<std::int64_t>(value)) {}
    DatabaseValue(int value) : value_(static_cast<std::int64_t>(value)) {}
    DatabaseValue(long value) : value_(static_cast<std::int64_t>(value)) {}
    DatabaseValue(long long value) : value_(static_cast<std::int64_t>(value)) {}
    DatabaseValue(unsigned value) : value_(static_cast<std::int64_t>(value)) {}
    DatabaseValue(double value) : value_(value) {}
    DatabaseValue(std::string value) : value_(std::move(value)) {}
    DatabaseValue(const char* value) : value_(std::string(value)) {}
    DatabaseValue(NSData value) : value_(std::move(value)) {}

    Type type() const { return static_cast<Type>(value_.index()); }
    bool isNull() const { return type() == Type::Null; }

    // The held value; the accessors of another type answer nullptr.
    const std::int64_t* integer() const { return std::get_if<std::int64_t>(&value_); }
    const double* real() const { return std::get_if<double>(&value_); }
    const std::string* text() const { return std::get_if<std::string>(&value_); }
    const NSData* bytes() const { return std::get_if<NSData>(&value_); }

    friend bool operator==(const DatabaseValue&, const DatabaseValue&) = default;

private:
    std::variant<std::monostate, std::int64_t, double, std::string, NSData> value_;
};
