#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "Platform/Foundation/Json.h"

// Reading a JSON value as a number: the one place where server answers, page
// messages, notification user info, launch options and stored records are
// read as numbers, so that every reader follows the same rules, those of the
// device's NSNumber and NSString. "A number" is a JSON number or a boolean
// (true 1, false 0); texts are read through PlatformNumberText. Nothing here
// is undefined for any value: reals beyond the 64-bit range saturate (or are
// refused where a reader answers none), NaN and infinities (which only code
// can put in a value; JSON text has none) never come out of a real reader.
namespace JsonNumber {

// A JSON number or boolean.
bool isNumber(const Json& value);

// The real a number stands for; none for anything else and for a real that is
// not finite.
std::optional<double> real(const Json& value);

// The integer a number stands for, its fraction dropped (toward zero); none
// for anything else, for NaN and for a value beyond the signed 64-bit range
// (1e20, 18446744073709551615; a real of -2^63 too, which may stand for a
// value below it): for codes and counts that must be exact.
std::optional<std::int64_t> integer(const Json& value);

// The device's integerValue / longLongValue: a number with its fraction
// dropped, saturating at the 64-bit bounds (NaN 0); a text's leading integer
// after blanks (PlatformNumberText::integerValue: "  12abc" 12, 20 digits
// saturate); 0 for anything else.
std::int64_t integerValue(const Json& value);

// The device's doubleValue: a number as it is (0 when not finite); a text's
// leading decimal real after blanks (PlatformNumberText::doubleValue: "NaN"
// and "inf" are 0); 0 for anything else.
double doubleValue(const Json& value);

// The device's boolValue: a number other than 0 (NaN is false); a text by
// PlatformNumberText::boolValue ("YES", "true", "1"); false for anything else.
bool boolValue(const Json& value);

// The text of a number as paths, queries and ids carry it: integers in full
// ("-3", "18446744073709551615"); a real without fraction inside the signed
// 64-bit range as that integer ("12" for 12.0, "100000000000000000" for
// 1e17); any other finite real in its shortest round-trip form ("0.5",
// "1e+20", "9223372036854775808" for 2^63, which is shorter in full);
// booleans "1" and "0". None for anything else and for a real that is not
// finite.
std::optional<std::string> decimalText(const Json& value);

// A count: a number's integer part (its fraction dropped), 0 below 0 and at
// most 2^64 - 1 (a real beyond saturates, NaN is 0); 0 for anything that is
// not a JSON number (booleans and texts included).
std::uint64_t count(const Json& value);

// A real as an integer, its fraction dropped (toward zero), saturating at the
// signed 64-bit bounds; NaN is 0.
std::int64_t integerFromReal(double value);

}  // namespace JsonNumber
