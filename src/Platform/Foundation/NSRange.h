#pragma once
#include <cstddef>
#include <cstdint>

// Counts, offsets and ranges of text. Offsets and lengths of text are counted
// in UTF-16 code units, as the platform counts them (see NSStringUnicode.h for
// the conversions to UTF-8 byte offsets).
using NSInteger = std::ptrdiff_t;
using NSUInteger = std::size_t;

// "No such location": the largest signed count.
inline constexpr NSUInteger NSNotFound = static_cast<NSUInteger>(PTRDIFF_MAX);

struct NSRange {
    NSUInteger location = 0;
    NSUInteger length = 0;

    friend bool operator==(const NSRange&, const NSRange&) = default;
};

inline constexpr NSRange NSMakeRange(NSUInteger location, NSUInteger length) {
    return NSRange{location, length};
}
inline constexpr NSUInteger NSMaxRange(NSRange range) {
    return range.location + range.length;
}
inline constexpr bool NSLocationInRange(NSUInteger location, NSRange range) {
    return location >= range.location && location - range.location < range.length;
}
