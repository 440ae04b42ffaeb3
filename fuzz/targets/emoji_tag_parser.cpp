// The emoji-tag parser over user text. Input: a flags byte (bit 0 inputting,
// bit 1 a selection is passed, bit 2 the text is raw UTF-16 units so lone
// surrogates reach it), two bytes of selection location and length, then the
// text. Properties: the tags found are the pattern's matches (for text
// without lone surrogates); a refused text and its selection stay as they
// were; otherwise every converted tag became one character whose backing
// text is the tag, so the plain text reads back as the input; a selection
// inside the text stays inside it. Filling a text and converting it in one
// pass (shown, or measured only with bit 3) gives the text and answer of
// filling it and then parsing it.
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "Platform/CoreText/NSMutableAttributedString.h"
#include "Platform/Foundation/NSRegularExpression.h"
#include "Platform/Foundation/NSStringUnicode.h"
#include "Sections/Shared/Emoji/Parser/ZUNRevavEmojiTextParser.h"
#include "Support/RichText/TextAttribute.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    const std::uint8_t flags = data[0];
    NSRange selection{data[1], static_cast<NSUInteger>(data[2] % 8)};
    const std::uint8_t* body = data + 3;
    const std::size_t bodySize = size - 3;

    std::u16string units;
    if (flags & 4) {
        for (std::size_t i = 0; i + 1 < bodySize; i += 2) {
            units.push_back(static_cast<char16_t>(body[i] | (body[i + 1] << 8)));
        }
    } else {
        units = utf16FromUTF8(std::string_view(reinterpret_cast<const char*>(body), bodySize));
    }
    const std::string plain = utf8FromUTF16(units);

    const auto tags = ZUNRevavEmojiTextParser::tagRangesInText(units, SIZE_MAX);
    if (utf16FromUTF8(plain) == units) {  // no lone surrogates: the pattern itself is the oracle
        const auto matches = ZUNRevavEmojiTextParser::sharedParseRegularExpression()->matchesInString(plain);
        ZUN_FUZZ_CHECK(matches.size() == tags.size());
        for (std::size_t i = 0; i < tags.size(); ++i) ZUN_FUZZ_CHECK(matches[i].range() == tags[i]);
    }

    {
        ZUNRevavEmojiTextParser oneLook;
        oneLook.setMeasuringOnly(flags & 8);
        NSMutableAttributedString parsed(units);
        const bool answer = oneLook.parseText(&parsed, nullptr);
        NSMutableAttributedString filled("#1 a text filled before");
        ZUN_FUZZ_CHECK(oneLook.setCharactersAndParse(filled, units, nullptr) == answer);
        ZUN_FUZZ_CHECK(filled.utf16String() == parsed.utf16String());
        ZUN_FUZZ_CHECK(filled.attributeRuns().size() == parsed.attributeRuns().size());
        for (std::size_t r = 0; r < parsed.attributeRuns().size(); ++r) {
            ZUN_FUZZ_CHECK(filled.attributeRuns()[r].location == parsed.attributeRuns()[r].location);
        }
        ZUN_FUZZ_CHECK(TextPlainTextInRange(filled, NSRange{0, filled.length()}) == plain);
    }

    ZUNRevavEmojiTextParser parser;
    parser.setInputting(flags & 1);
    NSMutableAttributedString text(units);
    const NSRange before = selection;
    const bool passSelection = flags & 2;
    const bool changed = parser.parseText(&text, passSelection ? &selection : nullptr);
    ZUN_FUZZ_CHECK(changed == (!tags.empty() && tags.size() <= 200));
    if (!changed) {
        ZUN_FUZZ_CHECK(text.utf16String() == units);
        ZUN_FUZZ_CHECK(selection == before);
        return 0;
    }
    ZUN_FUZZ_CHECK(TextPlainTextInRange(text, NSRange{0, text.length()}) == plain);
    ZUN_FUZZ_CHECK(text.length() <= units.size());
    if (passSelection && before.location + before.length <= units.size()) {
        ZUN_FUZZ_CHECK(selection.location + selection.length <= text.length());
    }
    return 0;
}
