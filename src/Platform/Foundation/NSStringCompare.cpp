#include "Platform/Foundation/NSStringCompare.h"

#include <unicode/uchar.h>

#include <string>

#include "Platform/Foundation/NSStringUnicode.h"

namespace {

bool compareIsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

std::u16string folded(std::string_view text) {
    std::u16string units = utf16FromUTF8(text);
    // Simple case folding keeps every code point within its UTF-16 width.
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t c = units[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size()) {
            const UChar32 cp = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            const UChar32 f = u_foldCase(cp, U_FOLD_CASE_DEFAULT);
            units[i] = static_cast<char16_t>(0xD800 + ((f - 0x10000) >> 10));
            units[i + 1] = static_cast<char16_t>(0xDC00 + ((f - 0x10000) & 0x3FF));
            ++i;
        } else {
            units[i] = static_cast<char16_t>(u_foldCase(c, U_FOLD_CASE_DEFAULT));
        }
    }
    return units;
}

}  // namespace

NSComparisonResult compare(std::string_view a, std::string_view b, NSStringCompareOptions options) {
    const std::u16string x = (options & NSCaseInsensitiveSearch) ? folded(a) : utf16FromUTF8(a);
    const std::u16string y = (options & NSCaseInsensitiveSearch) ? folded(b) : utf16FromUTF8(b);
    const bool numeric = (options & NSNumericSearch) != 0;
    std::size_t i = 0, j = 0;
    while (i < x.size() && j < y.size()) {
        if (numeric && compareIsDigit(x[i]) && compareIsDigit(y[j])) {
            // Compare the digit runs as numbers: skip leading zeros, then the
            // longer run is larger, else the first differing digit decides.
            while (i < x.size() && x[i] == u'0') ++i;
            while (j < y.size() && y[j] == u'0') ++j;
            std::size_t endX = i, endY = j;
            while (endX < x.size() && compareIsDigit(x[endX])) ++endX;
            while (endY < y.size() && compareIsDigit(y[endY])) ++endY;
            if (endX - i != endY - j) return endX - i < endY - j ? NSOrderedAscending : NSOrderedDescending;
            for (; i < endX; ++i, ++j) {
                if (x[i] != y[j]) return x[i] < y[j] ? NSOrderedAscending : NSOrderedDescending;
            }
            continue;
        }
        if (x[i] != y[j]) return x[i] < y[j] ? NSOrderedAscending : NSOrderedDescending;
        ++i;
        ++j;
    }
    if (i < x.size()) return NSOrderedDescending;
    if (j < y.size()) return NSOrderedAscending;
    return NSOrderedSame;
}

NSRange rangeOfString(std::string_view text, std::string_view search, NSStringCompareOptions options, NSRange range) {
    const bool fold = (options & NSCaseInsensitiveSearch) != 0;
    const std::u16string haystack = fold ? folded(text) : utf16FromUTF8(text);
    const std::u16string needle = fold ? folded(search) : utf16FromUTF8(search);
    const NSRange notFound{NSNotFound, 0};
    if (needle.empty() || range.location >= haystack.size()) return notFound;
    const std::size_t end =
        range.length >= haystack.size() - range.location ? haystack.size() : range.location + range.length;
    const std::u16string_view window(haystack.data() + range.location, end - range.location);
    const std::size_t found = window.find(needle);
    if (found == std::u16string_view::npos) return notFound;
    return NSRange{range.location + found, needle.size()};
}
