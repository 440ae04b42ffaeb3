/*
 * Turns a run delegate's metrics into attachment bounds, names the attributes tied to one stretch,
 * and flattens attributed text to UTF-8.
 */
#include "Support/RichText/TextAttribute.h"

#include <algorithm>

#include "Platform/Foundation/NSStringUnicode.h"

void TextAttachment::setBoundsFromRunDelegate(const TextRunDelegate& delegate) {
    bounds = CGRectMake(0, -delegate.descent, delegate.width, delegate.ascent + delegate.descent);
}

bool TextAttributeIsOfOneRunOnly(std::string_view name) {
    return name == NSAttachmentAttributeName || name == TextRunDelegateAttributeName ||
           name == TextBackedStringAttributeName;
}

std::string TextPlainTextInRange(const NSAttributedString& text, NSRange range) {
    std::string plain;
    const std::u16string& chars = text.utf16String();
    // Clamped, so a range past the end yields only what exists.
    const NSUInteger end = std::min<NSUInteger>(range.location + range.length, chars.size());
    NSUInteger index = std::min<NSUInteger>(range.location, end);
    while (index < end) {
        NSRange stretch{};
        const auto value = text.attribute(TextBackedStringAttributeName, index, &stretch);
        const NSUInteger stretchEnd = std::min<NSUInteger>(stretch.location + stretch.length, end);
        // The backing string is added whole, even when the range covers part of its stretch: "a",
        // U+FFFC backed by "[x]", "b" gives "a[x]b".
        if (auto backed = value.object<TextBackedString>()) {
            plain += backed->string;
        } else {
            plain += utf8FromUTF16(std::u16string_view(chars).substr(index, stretchEnd - index));
        }
        // Moves on at least one unit, so an empty stretch cannot loop forever.
        index = stretchEnd > index ? stretchEnd : index + 1;
    }
    return plain;
}
