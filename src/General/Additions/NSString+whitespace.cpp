#include "General/Additions/NSString+whitespace.h"

#include "Platform/Foundation/NSRegularExpression.h"
#include "Platform/Foundation/NSStringUnicode.h"

namespace {

std::string replaceAll(std::string_view text, const std::string& pattern, std::string_view replacement) {
    const auto expression = NSRegularExpression::regularExpressionWithPattern(pattern);
    return expression ? expression->stringByReplacingMatchesInString(text, replacement) : std::string(text);
}

}  // namespace

std::string repeatNewlineWithCount(std::int64_t count) {
    return "(\n){" + std::to_string(count) + ",}";
}

std::string startWithNewlinePattern() {
    return "^" + repeatNewlineWithCount(1);
}

std::string repeatNewline() {
    return repeatNewlineWithCount(2);
}

std::optional<std::string> deleteWhitespaceAndNewlineEx(std::string_view text) {
    if (text.empty()) return std::string();
    const std::string trimmed = stringByTrimmingWhitespaceAndNewlines(replaceAll(text, startWithNewlinePattern(), ""));
    if (trimmed.empty()) return std::nullopt;
    return replaceAll(trimmed, repeatNewline(), "\n");
}

std::string deleteWhitespaceAndNewline(std::string_view text) {
    auto cleaned = deleteWhitespaceAndNewlineEx(text);
    return cleaned ? std::move(*cleaned) : std::string(text);
}
