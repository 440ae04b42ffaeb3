#pragma once
// Ranges of UTF-16 code units, as the text classes count them.
// Kept here until Foundation offers one shared NSRange; the definitions
// must stay identical to it when the two meet.

#include <cstddef>

using NSInteger = long;
using NSUInteger = unsigned long;

inline constexpr NSInteger NSNotFound = static_cast<NSInteger>(~0UL >> 1);

struct NSRange {
    NSUInteger location = 0;
    NSUInteger length = 0;
    friend bool operator==(const NSRange&, const NSRange&) = default;
};

inline constexpr NSRange NSMakeRange(NSUInteger location, NSUInteger length) {
    return {location, length};
}
inline constexpr NSUInteger NSMaxRange(NSRange range) {
    return range.location + range.length;
}
inline constexpr bool NSLocationInRange(NSUInteger location, NSRange range) {
    return location >= range.location && location - range.location < range.length;
}
