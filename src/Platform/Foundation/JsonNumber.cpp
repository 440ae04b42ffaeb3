#include "Platform/Foundation/JsonNumber.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "Platform/Foundation/PlatformNumberText.h"

namespace {

constexpr std::int64_t kJsonNumberMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kJsonNumberMin = std::numeric_limits<std::int64_t>::min();
// 2^63: the first real above the signed 64-bit range (INT64_MAX itself is no
// double); -2^63 is INT64_MIN exactly.
constexpr double kJsonNumberLimit = 9223372036854775808.0;

}  // namespace

namespace JsonNumber {

bool isNumber(const Json& value) {
    return value.is_number() || value.is_boolean();
}

std::optional<double> real(const Json& value) {
    if (value.is_boolean()) return value.get<bool>() ? 1.0 : 0.0;
    if (!value.is_number()) return std::nullopt;
    const double number = value.get<double>();
    if (!std::isfinite(number)) return std::nullopt;
    return number;
}

std::optional<std::int64_t> integer(const Json& value) {
    if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(kJsonNumberMax)) return std::nullopt;
        return static_cast<std::int64_t>(number);
    }
    if (value.is_number_integer()) return value.get<std::int64_t>();
    if (!value.is_number_float()) return std::nullopt;
    const double number = std::trunc(value.get<double>());
    // Only reals strictly inside (-2^63, 2^63): a real of ±2^63 also stands
    // for the values beyond that rounded to it ("-9223372036854775809" reads
    // as -2^63), so it is no exact integer. NaN fails both comparisons.
    if (!(number > -kJsonNumberLimit && number < kJsonNumberLimit)) return std::nullopt;
    return static_cast<std::int64_t>(number);
}

std::int64_t integerFromReal(double value) {
    if (std::isnan(value)) return 0;
    const double whole = std::trunc(value);
    if (whole >= kJsonNumberLimit) return kJsonNumberMax;
    if (whole < -kJsonNumberLimit) return kJsonNumberMin;
    return static_cast<std::int64_t>(whole);
}

std::int64_t integerValue(const Json& value) {
    if (value.is_string()) return PlatformNumberText::integerValue(value.get_ref<const std::string&>());
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        return number > static_cast<std::uint64_t>(kJsonNumberMax) ? kJsonNumberMax : static_cast<std::int64_t>(number);
    }
    if (value.is_number_float()) return integerFromReal(value.get<double>());
    return integer(value).value_or(0);
}

std::uint64_t count(const Json& value) {
    if (value.is_number_unsigned()) return value.get<std::uint64_t>();
    if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        return number < 0 ? 0 : static_cast<std::uint64_t>(number);
    }
    if (!value.is_number_float()) return 0;
    const double whole = std::trunc(value.get<double>());
    if (!(whole > 0)) return 0;  // NaN and everything up to 0
    if (whole >= 2 * kJsonNumberLimit) return std::numeric_limits<std::uint64_t>::max();
    return static_cast<std::uint64_t>(whole);
}

double doubleValue(const Json& value) {
    if (value.is_string()) return PlatformNumberText::doubleValue(value.get_ref<const std::string&>());
    return real(value).value_or(0);
}

bool boolValue(const Json& value) {
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_string()) return PlatformNumberText::boolValue(value.get_ref<const std::string&>());
    if (value.is_number_unsigned()) return value.get<std::uint64_t>() != 0;
    if (value.is_number_integer()) return value.get<std::int64_t>() != 0;
    if (!value.is_number_float()) return false;
    const double number = value.get<double>();
    return number != 0 && !std::isnan(number);
}

std::optional<std::string> decimalText(const Json& value) {
    if (value.is_boolean()) return std::string(value.get<bool>() ? "1" : "0");
    if (value.is_number_unsigned()) return std::to_string(value.get<std::uint64_t>());
    if (value.is_number_integer()) return std::to_string(value.get<std::int64_t>());
    const auto number = real(value);
    if (!number) return std::nullopt;
    if (*number == std::trunc(*number) && *number >= -kJsonNumberLimit && *number < kJsonNumberLimit)
        return std::to_string(static_cast<std::int64_t>(*number));
    return PlatformNumberText::realText(*number);
}

}  // namespace JsonNumber
