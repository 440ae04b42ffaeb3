#include "Platform/Foundation/PlatformNumberText.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

bool isNumberTextBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool isNumberTextDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view trimNumberTextBlanks(std::string_view text) {
    while (!text.empty() && isNumberTextBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isNumberTextBlank(text.back())) text.remove_suffix(1);
    return text;
}

std::size_t skipNumberTextBlanks(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isNumberTextBlank(text[i])) ++i;
    return i;
}

}  // namespace

namespace PlatformNumberText {

IntegerScan scanInteger(std::string_view text, std::size_t start, bool allowSign) {
    IntegerScan scan;
    scan.end = start;
    std::size_t i = start;
    bool negative = false;
    if (allowSign && i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i >= text.size() || !isNumberTextDigit(text[i])) return scan;
    // Accumulated as a magnitude in 64 unsigned bits; the limit is the
    // magnitude of INT64_MIN for a negative number, INT64_MAX otherwise.
    const std::uint64_t limit =
        static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + (negative ? 1u : 0u);
    std::uint64_t magnitude = 0;
    for (; i < text.size() && isNumberTextDigit(text[i]); ++i) {
        const auto digit = static_cast<std::uint64_t>(text[i] - '0');
        if (scan.overflowed) continue;
        if (magnitude > (limit - digit) / 10) {
            magnitude = limit;
            scan.overflowed = true;
        } else {
            magnitude = magnitude * 10 + digit;
        }
    }
    scan.hasDigits = true;
    scan.end = i;
    if (!negative) {
        scan.value = static_cast<std::int64_t>(magnitude);
    } else if (magnitude == limit) {
        scan.value = std::numeric_limits<std::int64_t>::min();
    } else {
        scan.value = -static_cast<std::int64_t>(magnitude);
    }
    return scan;
}

std::int64_t integerValue(std::string_view text) {
    return scanInteger(text, skipNumberTextBlanks(text)).value;
}

bool boolValue(std::string_view text) {
    std::size_t i = skipNumberTextBlanks(text);
    if (i == text.size()) return false;
    const char c = text[i];
    if (c == 'Y' || c == 'y' || c == 'T' || c == 't') return true;
    if (c == '+' || c == '-') ++i;
    while (i < text.size() && text[i] == '0') ++i;
    return i < text.size() && text[i] >= '1' && text[i] <= '9';
}

std::optional<std::int64_t> integerFromText(std::string_view text, bool allowSign, bool allowBlanks) {
    if (allowBlanks) text = trimNumberTextBlanks(text);
    const IntegerScan scan = scanInteger(text, 0, allowSign);
    if (!scan.hasDigits || scan.overflowed || scan.end != text.size()) return std::nullopt;
    return scan.value;
}

std::optional<double> realFromText(std::string_view text) {
    text = trimNumberTextBlanks(text);
    // from_chars takes no "+"; one is allowed before a digit or a point.
    if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

double doubleValue(std::string_view text) {
    const std::size_t start = skipNumberTextBlanks(text);
    std::size_t i = start;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t digits = 0;
    for (; i < text.size() && isNumberTextDigit(text[i]); ++i) ++digits;
    if (i < text.size() && text[i] == '.') {
        std::size_t j = i + 1;
        for (; j < text.size() && isNumberTextDigit(text[j]); ++j) ++digits;
        if (digits > 0) i = j;
    }
    if (digits == 0) return 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < text.size() && isNumberTextDigit(text[j])) {
            while (j < text.size() && isNumberTextDigit(text[j])) ++j;
            i = j;
        }
    }
    return realFromText(text.substr(start, i - start)).value_or(0);
}

std::string realText(double value) {
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)ec;  // 64 characters hold every double
    return std::string(buffer, end);
}

}  // namespace PlatformNumberText
