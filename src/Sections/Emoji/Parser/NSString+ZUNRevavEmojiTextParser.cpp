#include "Sections/Emoji/Parser/NSString+ZUNRevavEmojiTextParser.h"

#include "Platform/Foundation/NSStringUnicode.h"

std::u16string zun_truncatedStringWithMinimumLengthForRevavEmojiTextParser(std::u16string_view text, NSInteger n) {
    const auto limit = static_cast<std::size_t>(n < 0 ? 0 : n);
    return std::u16string(text.size() > limit ? text.substr(0, limit) : text);
}

std::string zun_truncatedStringWithMinimumLengthForRevavEmojiTextParser(std::string_view text, NSInteger n) {
    const std::u16string units = utf16FromUTF8(text);
    if (units.size() <= static_cast<std::size_t>(n < 0 ? 0 : n)) return std::string(text);
    return utf8FromUTF16(zun_truncatedStringWithMinimumLengthForRevavEmojiTextParser(units, n));
}
