#include "Sections/Shared/Emoji/Parser/NSString+ZUNRevavEmojiTextParser.h"

#include "Platform/Foundation/NSStringUnicode.h"
#include "Sections/Shared/Emoji/Parser/ZUNRevavEmojiTextParser.h"

std::u16string zun_truncatedStringWithMinimumLengthForRevavEmojiTextParser(std::u16string_view text, NSInteger n) {
    const auto limit = static_cast<std::size_t>(n < 0 ? 0 : n);
    return std::u16string(text.size() > limit ? text.substr(0, limit) : text);
}

std::string zun_truncatedStringWithMinimumLengthForRevavEmojiTextParser(std::string_view text, NSInteger n) {
    const std::u16string units = utf16FromUTF8(text);
    if (units.size() <= static_cast<std::size_t>(n < 0 ? 0 : n)) return std::string(text);
    return utf8FromUTF16(zun_truncatedStringWithMinimumLengthForRevavEmojiTextParser(units, n));
}

std::string zun_truncatedStringOnCharacterBoundaryForRevavEmojiTextParser(std::string_view text, NSInteger n) {
    const auto limit = static_cast<NSUInteger>(n < 0 ? 0 : n);
    if (utf16Length(text) <= limit) return std::string(text);
    // The last whole composed character that ends within the limit.
    NSUInteger cut = 0;
    enumerateComposedCharacterSequences(text, [&](std::string_view, NSRange range, bool& stop) {
        if (range.location + range.length > limit) {
            stop = true;
            return;
        }
        cut = range.location + range.length;
    });
    // A tag that runs over the cut goes whole. Tags are ASCII digits after
    // "#", so only the tags that begin before the cut matter.
    const std::u16string units = utf16FromUTF8(text);
    for (const NSRange tag : ZUNRevavEmojiTextParser::tagRangesInText(std::u16string_view(units).substr(0, limit + 4),
                                                                      static_cast<std::size_t>(-1))) {
        if (tag.location < cut && tag.location + tag.length > cut) cut = tag.location;
    }
    return substringWithRange(text, NSMakeRange(0, cut)).value_or(std::string());
}
