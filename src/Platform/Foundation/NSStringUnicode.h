#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/Foundation/NSRange.h"

class NSCharacterSet;

// Text helpers of the platform's string type, as free functions over UTF-8.
//
// The platform counts text in UTF-16 code units: lengths, offsets and NSRange
// values here are UTF-16 counts unless a name says "UTF8" (then bytes).
// Ill-formed UTF-8 reads as U+FFFD (see PlatformUTF8.h), one unit per
// maximal ill-formed subsequence.

std::u16string utf16FromUTF8(std::string_view text);
// Whether the conversion takes ASCII and CJK 32 bytes at a time on
// processors with AVX-512 (VBMI2), as it does when they have it. The result
// is the same either way (tests compare the two). Process-wide; set it while
// nothing converts.
void setUTF8DecodingUsesWideVectors(bool wide);
// The same added to the end of out (which keeps its buffer).
void appendUTF16FromUTF8(std::u16string& out, std::string_view text);
// Unpaired surrogates become U+FFFD.
std::string utf8FromUTF16(std::u16string_view text);
bool isValidUTF8(std::string_view text);

// The platform's `length` of a text.
NSUInteger utf16Length(std::string_view text);

// The byte offset at which the UTF-16 offset lies; none when the offset is
// past the end or falls between the two halves of a surrogate pair.
std::optional<std::size_t> utf8OffsetForUTF16Offset(std::string_view text, NSUInteger utf16Offset);
// The UTF-16 offset of a byte offset; an offset inside a character counts as
// that character's start, one past the end as the end.
NSUInteger utf16OffsetForUTF8Offset(std::string_view text, std::size_t utf8Offset);

struct UTF8Range {
    std::size_t offset = 0;
    std::size_t length = 0;
    friend bool operator==(const UTF8Range&, const UTF8Range&) = default;
};
// Bytes covered by a UTF-16 range; none when the range reaches past the end or
// either end splits a surrogate pair.
std::optional<UTF8Range> utf8RangeForUTF16Range(std::string_view text, NSRange range);
// `substringWithRange:`; none where utf8RangeForUTF16Range gives none (the
// platform raises an exception there).
std::optional<std::string> substringWithRange(std::string_view text, NSRange range);

// Composed character sequences are the extended grapheme clusters of Unicode
// (UAX #29, via ICU): a surrogate pair, an emoji with its modifiers or joined
// by ZWJ, a flag, a letter with its combining marks each count once.
NSUInteger composedCharacterCount(std::string_view text);
// Calls block for each sequence in order with its text and its UTF-16 range;
// setting stop ends the walk.
void enumerateComposedCharacterSequences(
    std::string_view text, const std::function<void(std::string_view sequence, NSRange range, bool& stop)>& block);
// The sequence that contains the UTF-16 index; {NSNotFound, 0} past the end
// (the platform raises an exception there).
NSRange rangeOfComposedCharacterSequenceAtIndex(std::string_view text, NSUInteger index);

// Removes the set's characters from both ends.
std::string stringByTrimmingCharactersInSet(std::string_view text, const NSCharacterSet& set);
// Trimming with whitespaceAndNewlineCharacterSet.
std::string stringByTrimmingWhitespaceAndNewlines(std::string_view text);

// Full Unicode case mapping, independent of the device language ("ß" upper-cases to "SS").
std::string lowercaseString(std::string_view text);
std::string uppercaseString(std::string_view text);
