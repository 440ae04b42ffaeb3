// The HTML import of attributed text (server messages shown in the
// recruitment sub-app). Input: the HTML text. Properties: the import never
// fails; its text holds no tab, carriage return or form feed, no two blanks
// in a row and no blank at the start of a line, and does not end in a line
// break; every character carries the given font or its bold face.
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "Platform/CoreText/NSAttributeValue.h"
#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/CoreText/NSAttributedStringHTML.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/NSStringUnicode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view html(reinterpret_cast<const char*>(data), size);
    static const auto font = UIFont::systemFontOfSize(14);
    static const auto bold = UIFont::boldSystemFontOfSize(14);
    const auto text = NSAttributedStringFromHTML(utf16FromUTF8(html), font);
    ZUN_FUZZ_CHECK(text != nullptr);
    const std::u16string& units = text->utf16String();
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t c = units[i];
        ZUN_FUZZ_CHECK(c != u'\t' && c != u'\r' && c != u'\f');
        if (c == u' ') {
            ZUN_FUZZ_CHECK(i == 0 || (units[i - 1] != u' ' && units[i - 1] != u'\n'));
        }
    }
    ZUN_FUZZ_CHECK(units.empty() || units.back() != u'\n');
    ZUN_FUZZ_CHECK(units.empty() || units.front() != u' ');
    for (NSUInteger i = 0; i < text->length(); ++i) {
        const auto value = text->attribute(NSFontAttributeName, i);
        const auto used = value.object<UIFont>();
        ZUN_FUZZ_CHECK(used && (*used == *font || *used == *bold));
    }
    return 0;
}
