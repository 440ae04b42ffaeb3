#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Reading integers, reals and booleans from text, and writing reals: the one
// place every parser of numbers in text goes through. Only ASCII counts:
// digits are "0"-"9", blanks are space, tab, line feed, carriage return,
// vertical tab and form feed. Nothing depends on the locale.
namespace PlatformNumberText {

// One scan of a decimal integer at text[start]: an optional "+" or "-" (when
// allowSign), then the run of digits that follows. A value beyond the signed
// 64-bit range saturates at INT64_MAX / INT64_MIN (never wraps) and sets
// overflowed. Without a digit nothing is read: value 0, end == start.
struct IntegerScan {
    std::int64_t value = 0;
    std::size_t end = 0;  // index after the last digit read
    bool hasDigits = false;
    bool overflowed = false;
};
IntegerScan scanInteger(std::string_view text, std::size_t start = 0, bool allowSign = true);

// The device's integerValue / longLongValue of a string: leading blanks are
// skipped, then an optional sign and the digits that follow; whatever comes
// after them is ignored. 0 without a digit; saturates at the 64-bit bounds.
//   "42" 42, "  -7" -7, "+5" 5, "007" 7, "12abc" 12, "abc" 0, "" 0, "- 5" 0,
//   "9223372036854775808" INT64_MAX, "-99999999999999999999" INT64_MIN.
std::int64_t integerValue(std::string_view text);

// The device's boolValue of a string: leading blanks are skipped; true when
// the text then starts with "Y", "y", "T" or "t", or with an optional sign,
// any zeros and a digit 1-9 ("yes", "True", "1", "-02", "0010"); otherwise
// false ("", "no", "0", "000", "abc", "+").
bool boolValue(std::string_view text);

// The whole text as one decimal integer, strictly: an optional "+" or "-"
// (only when allowSign), then at least one digit, nothing else; blanks around
// it only when allowBlanks. None for anything else and for a value outside
// the signed 64-bit range (no saturation here: the text is refused).
//   "42" 42, "-0" 0, "+7" 7, "007" 7; none: "", "4 2", "12abc", "0x10", "1e3",
//   "9223372036854775808".
std::optional<std::int64_t> integerFromText(std::string_view text, bool allowSign = true, bool allowBlanks = false);

// The whole text as one finite decimal real (blanks around it allowed): an
// optional sign, digits with an optional fraction, an optional exponent
// ("1", "-2.5", "+.5", "1e-3", " 3 "). None for anything else, for "inf",
// "nan" and hexadecimal forms, and for a value beyond the double range.
std::optional<double> realFromText(std::string_view text);

// The device's doubleValue of a string: leading blanks are skipped, then the
// longest decimal real at the start is read (an optional sign, digits with an
// optional fraction, an optional exponent); whatever follows is ignored. 0
// without one, and for one beyond the double range (never an infinity or a
// NaN: "inf", "nan" and hexadecimal forms read as 0).
//   "2.5" 2.5, "  -1e3x" -1000, ".5" 0.5, "7." 7, "1e" 1, "abc" 0, "1e400" 0.
double doubleValue(std::string_view text);

// The shortest decimal text that reads back as exactly the same double
// ("0.1", "1e+300", "-0"); for finite values.
std::string realText(double value);

}  // namespace PlatformNumberText
