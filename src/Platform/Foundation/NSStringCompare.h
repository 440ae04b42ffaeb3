#pragma once
#include <string_view>

#include "Platform/Foundation/NSComparisonResult.h"
#include "Platform/Foundation/NSRange.h"

using NSStringCompareOptions = NSUInteger;
inline constexpr NSStringCompareOptions NSCaseInsensitiveSearch = 1;
inline constexpr NSStringCompareOptions NSLiteralSearch = 2;  // no effect: comparison is always by code unit
inline constexpr NSStringCompareOptions NSNumericSearch = 64;

// `compare:options:` of two UTF-8 texts, ordering by UTF-16 code units.
// - NSNumericSearch: runs of ASCII digits compare as whole numbers, so
//   "8.10" > "8.9" and "10.0" > "9.0". Equal numbers written with different
//   leading zeros compare the same ("1.01" = "1.1").
// - NSCaseInsensitiveSearch: characters compare after simple Unicode case
//   folding (one character to one: "ß" does not become "ss").
// Where one text is the start of the other, the shorter is lower: "9.3" < "9.3.0", "8" < "8.0".
// Canonically equivalent but differently composed texts are not made equal.
NSComparisonResult compare(std::string_view a, std::string_view b, NSStringCompareOptions options = 0);

// Version texts compared as the device compares system versions (NSNumericSearch).
inline NSComparisonResult compareVersions(std::string_view a, std::string_view b) {
    return compare(a, b, NSNumericSearch);
}

// `rangeOfString:options:range:`: the first occurrence of `search` in `text`
// that lies wholly inside `range` (UTF-16 offsets into `text`; clipped to the
// text), as a UTF-16 range; {NSNotFound, 0} when there is none or `search` is
// empty. NSCaseInsensitiveSearch compares after the same simple case folding
// as compare(); other options have no effect here.
NSRange rangeOfString(std::string_view text, std::string_view search, NSStringCompareOptions options = 0,
                      NSRange range = NSRange{0, NSNotFound});
