#include "Platform/Foundation/NSRegularExpression.h"

#include <unicode/regex.h>
#include <unicode/utypes.h>

#include "Platform/Foundation/NSStringUnicode.h"

struct NSRegularExpression::Impl {
    std::string pattern;
    NSRegularExpressionOptions options = 0;
    std::unique_ptr<icu::RegexPattern> compiled;  // immutable; each search makes its own matcher
};

namespace {

uint32_t icuFlags(NSRegularExpressionOptions options) {
    uint32_t flags = 0;
    if (options & NSRegularExpressionCaseInsensitive) flags |= UREGEX_CASE_INSENSITIVE;
    if (options & NSRegularExpressionAllowCommentsAndWhitespace) flags |= UREGEX_COMMENTS;
    if (options & NSRegularExpressionIgnoreMetacharacters) flags |= UREGEX_LITERAL;
    if (options & NSRegularExpressionDotMatchesLineSeparators) flags |= UREGEX_DOTALL;
    if (options & NSRegularExpressionAnchorsMatchLines) flags |= UREGEX_MULTILINE;
    if (options & NSRegularExpressionUseUnixLineSeparators) flags |= UREGEX_UNIX_LINES;
    if (options & NSRegularExpressionUseUnicodeWordBoundaries) flags |= UREGEX_UWORD;
    return flags;
}

icu::UnicodeString toICU(const std::u16string& text) {
    return icu::UnicodeString(text.data(), static_cast<int32_t>(text.size()));
}

// Runs the matcher over the range of text; visit(matcher) returns false to stop.
template <typename Visit>
void search(const icu::RegexPattern& pattern, std::string_view text, std::optional<NSRange> range, Visit visit) {
    const std::u16string utf16 = utf16FromUTF8(text);
    const NSRange searched = range.value_or(NSMakeRange(0, utf16.size()));
    if (searched.location > utf16.size() || searched.length > utf16.size() - searched.location) return;
    const icu::UnicodeString input = toICU(utf16);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(pattern.matcher(input, status));
    if (U_FAILURE(status)) return;
    matcher->region(static_cast<int64_t>(searched.location), static_cast<int64_t>(NSMaxRange(searched)), status);
    while (U_SUCCESS(status) && matcher->find(status) && U_SUCCESS(status)) {
        if (!visit(*matcher, input)) break;
    }
}

NSTextCheckingResult resultOf(icu::RegexMatcher& matcher) {
    UErrorCode status = U_ZERO_ERROR;
    const int32_t groups = matcher.groupCount();
    std::vector<NSRange> ranges;
    ranges.reserve(static_cast<std::size_t>(groups) + 1);
    for (int32_t group = 0; group <= groups; ++group) {
        const int32_t start = matcher.start(group, status);
        const int32_t end = matcher.end(group, status);
        if (U_FAILURE(status) || start < 0) {
            ranges.push_back(NSRange{NSNotFound, 0});
            status = U_ZERO_ERROR;
        } else {
            ranges.push_back(NSMakeRange(static_cast<NSUInteger>(start), static_cast<NSUInteger>(end - start)));
        }
    }
    return NSTextCheckingResult(std::move(ranges));
}

void appendTemplate(icu::UnicodeString& out, const std::u16string& templ, icu::RegexMatcher& matcher,
                    const icu::UnicodeString& input) {
    const int32_t groups = matcher.groupCount();
    for (std::size_t i = 0; i < templ.size(); ++i) {
        const char16_t c = templ[i];
        const auto isDigit = [&](std::size_t k) { return k < templ.size() && templ[k] >= u'0' && templ[k] <= u'9'; };
        if (c == u'\\') {
            if (i + 1 < templ.size()) out.append(templ[++i]);
        } else if (c == u'$' && isDigit(i + 1)) {
            int32_t group = templ[++i] - u'0';
            while (isDigit(i + 1) && group * 10 + (templ[i + 1] - u'0') <= groups)
                group = group * 10 + (templ[++i] - u'0');
            if (group > groups) continue;
            UErrorCode status = U_ZERO_ERROR;
            const int32_t start = matcher.start(group, status);
            const int32_t end = matcher.end(group, status);
            if (U_SUCCESS(status) && start >= 0) out.append(input, start, end - start);
        } else {
            out.append(c);
        }
    }
}

}  // namespace

NSRegularExpression::NSRegularExpression(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
NSRegularExpression::~NSRegularExpression() = default;

std::shared_ptr<NSRegularExpression> NSRegularExpression::regularExpressionWithPattern(
    std::string_view pattern, NSRegularExpressionOptions options, NSErrorPtr* error) {
    const std::u16string utf16 = utf16FromUTF8(pattern);
    UErrorCode status = U_ZERO_ERROR;
    UParseError where{};
    std::unique_ptr<icu::RegexPattern> compiled(
        icu::RegexPattern::compile(toICU(utf16), icuFlags(options), where, status));
    if (U_FAILURE(status) || !compiled) {
        if (error) {
            const std::string text = "The value “" + std::string(pattern) + "” is invalid. (" + u_errorName(status) +
                                     " at offset " + std::to_string(where.offset) + ")";
            *error = NSError::errorWithDomain(NSCocoaErrorDomain, 2048, Json{{NSLocalizedDescriptionKey, text}});
        }
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->pattern = std::string(pattern);
    impl->options = options;
    impl->compiled = std::move(compiled);
    return std::make_shared<NSRegularExpression>(std::move(impl));
}

const std::string& NSRegularExpression::pattern() const {
    return impl_->pattern;
}
NSRegularExpressionOptions NSRegularExpression::options() const {
    return impl_->options;
}

NSUInteger NSRegularExpression::numberOfCaptureGroups() const {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(impl_->compiled->matcher(status));
    return U_SUCCESS(status) ? static_cast<NSUInteger>(matcher->groupCount()) : 0;
}

void NSRegularExpression::enumerateMatchesInString(
    std::string_view text, std::optional<NSRange> range,
    const std::function<void(const NSTextCheckingResult&, bool& stop)>& block) const {
    search(*impl_->compiled, text, range, [&](icu::RegexMatcher& matcher, const icu::UnicodeString&) {
        bool stop = false;
        block(resultOf(matcher), stop);
        return !stop;
    });
}

std::vector<NSTextCheckingResult> NSRegularExpression::matchesInString(std::string_view text,
                                                                       std::optional<NSRange> range) const {
    std::vector<NSTextCheckingResult> results;
    search(*impl_->compiled, text, range, [&](icu::RegexMatcher& matcher, const icu::UnicodeString&) {
        results.push_back(resultOf(matcher));
        return true;
    });
    return results;
}

std::optional<NSTextCheckingResult> NSRegularExpression::firstMatchInString(std::string_view text,
                                                                            std::optional<NSRange> range) const {
    std::optional<NSTextCheckingResult> first;
    search(*impl_->compiled, text, range, [&](icu::RegexMatcher& matcher, const icu::UnicodeString&) {
        first = resultOf(matcher);
        return false;
    });
    return first;
}

NSUInteger NSRegularExpression::numberOfMatchesInString(std::string_view text, std::optional<NSRange> range) const {
    NSUInteger count = 0;
    search(*impl_->compiled, text, range, [&](icu::RegexMatcher&, const icu::UnicodeString&) {
        ++count;
        return true;
    });
    return count;
}

NSRange NSRegularExpression::rangeOfFirstMatchInString(std::string_view text, std::optional<NSRange> range) const {
    const auto first = firstMatchInString(text, range);
    return first ? first->range() : NSRange{NSNotFound, 0};
}

std::string NSRegularExpression::stringByReplacingMatchesInString(std::string_view text, std::string_view templ,
                                                                  std::optional<NSRange> range) const {
    const std::u16string templateUnits = utf16FromUTF8(templ);
    icu::UnicodeString out;
    int32_t copied = 0;  // end of the input already copied to out
    bool matched = false;
    icu::UnicodeString whole;
    search(*impl_->compiled, text, range, [&](icu::RegexMatcher& matcher, const icu::UnicodeString& input) {
        UErrorCode status = U_ZERO_ERROR;
        const int32_t start = matcher.start(status);
        const int32_t end = matcher.end(status);
        out.append(input, copied, start - copied);
        appendTemplate(out, templateUnits, matcher, input);
        copied = end;
        if (!matched) whole = input;
        matched = true;
        return true;
    });
    if (!matched) return std::string(text);
    out.append(whole, copied, whole.length() - copied);
    return utf8FromUTF16(std::u16string_view(out.getBuffer(), static_cast<std::size_t>(out.length())));
}

std::string NSRegularExpression::substringForRange(std::string_view text, NSRange range) {
    return substringWithRange(text, range).value_or(std::string());
}
