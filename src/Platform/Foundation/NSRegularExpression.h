#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Foundation/NSError.h"
#include "Platform/Foundation/NSObject.h"
#include "Platform/Foundation/NSRange.h"

using NSRegularExpressionOptions = NSUInteger;
inline constexpr NSRegularExpressionOptions NSRegularExpressionCaseInsensitive = 1u << 0;
inline constexpr NSRegularExpressionOptions NSRegularExpressionAllowCommentsAndWhitespace = 1u << 1;
inline constexpr NSRegularExpressionOptions NSRegularExpressionIgnoreMetacharacters = 1u << 2;
inline constexpr NSRegularExpressionOptions NSRegularExpressionDotMatchesLineSeparators = 1u << 3;
inline constexpr NSRegularExpressionOptions NSRegularExpressionAnchorsMatchLines = 1u << 4;
inline constexpr NSRegularExpressionOptions NSRegularExpressionUseUnixLineSeparators = 1u << 5;
inline constexpr NSRegularExpressionOptions NSRegularExpressionUseUnicodeWordBoundaries = 1u << 6;

// One match: the range of the whole match (index 0) and of each capture group,
// in UTF-16 units; a group that took no part has {NSNotFound, 0}.
class NSTextCheckingResult {
public:
    explicit NSTextCheckingResult(std::vector<NSRange> ranges) : ranges_(std::move(ranges)) {}

    NSRange range() const { return ranges_.front(); }
    NSUInteger numberOfRanges() const { return ranges_.size(); }
    // {NSNotFound, 0} past the last group.
    NSRange rangeAtIndex(NSUInteger index) const {
        return index < ranges_.size() ? ranges_[index] : NSRange{NSNotFound, 0};
    }

private:
    std::vector<NSRange> ranges_;
};

// Regular expressions in the platform's syntax (ICU's: look-ahead and
// look-behind, possessive quantifiers, \p{...} classes), matched over the
// UTF-16 form of UTF-8 texts. A compiled expression is immutable and may be
// shared between threads.
//
// A search range (UTF-16) limits matching as the platform does by default:
// "^" and "$" match at its ends. A range that reaches past the end of the text
// finds nothing (the platform raises).
class NSRegularExpression : public NSObject {
public:
    // None for a pattern that does not compile; the reason goes to error.
    static std::shared_ptr<NSRegularExpression> regularExpressionWithPattern(std::string_view pattern,
                                                                             NSRegularExpressionOptions options = 0,
                                                                             NSErrorPtr* error = nullptr);
    ~NSRegularExpression() override;

    const std::string& pattern() const;
    NSRegularExpressionOptions options() const;
    NSUInteger numberOfCaptureGroups() const;

    // Calls block for each match in order until it sets stop.
    void enumerateMatchesInString(std::string_view text, std::optional<NSRange> range,
                                  const std::function<void(const NSTextCheckingResult&, bool& stop)>& block) const;
    std::vector<NSTextCheckingResult> matchesInString(std::string_view text,
                                                      std::optional<NSRange> range = std::nullopt) const;
    std::optional<NSTextCheckingResult> firstMatchInString(std::string_view text,
                                                           std::optional<NSRange> range = std::nullopt) const;
    NSUInteger numberOfMatchesInString(std::string_view text, std::optional<NSRange> range = std::nullopt) const;
    // {NSNotFound, 0} when nothing matches.
    NSRange rangeOfFirstMatchInString(std::string_view text, std::optional<NSRange> range = std::nullopt) const;

    // Replaces each match inside the range by the template, in which "$n"
    // stands for capture group n (as many digits as name an existing group;
    // a group beyond the last reads as empty) and "\" takes the next character
    // literally. Text outside the range is kept.
    std::string stringByReplacingMatchesInString(std::string_view text, std::string_view templ,
                                                 std::optional<NSRange> range = std::nullopt) const;

    // The UTF-8 text of a match range (empty for {NSNotFound, 0}).
    static std::string substringForRange(std::string_view text, NSRange range);

    struct Impl;
    explicit NSRegularExpression(std::unique_ptr<Impl> impl);

private:
    std::unique_ptr<Impl> impl_;
};
