#include "Platform/UIKit/PlatformTextInput.h"

#include "Platform/Foundation/NSStringUnicode.h"

#include <algorithm>

std::optional<std::string> PlatformTextInput::replacing(const std::string& text, NSRange range,
                                                        const std::string& replacement) {
    auto utf8 = utf8RangeForUTF16Range(text, range);
    if (!utf8) return std::nullopt;
    std::string result = text;
    result.replace(utf8->offset, utf8->length, replacement);
    return result;
}

NSRange PlatformTextInput::backwardDeletionRange(const std::string& text, NSRange selection) {
    if (selection.length > 0 || selection.location == 0) return selection;
    return rangeOfComposedCharacterSequenceAtIndex(text, selection.location - 1);
}

bool PlatformTextInput::setMarkedText(std::string& text, NSRange& selection, std::optional<NSRange>& marked,
                                      const std::string& newMarked, NSRange selectedInMarked) {
    const NSRange target = marked.value_or(selection);
    auto changed = replacing(text, target, newMarked);
    if (!changed) return false;
    const bool differs = *changed != text;
    text = std::move(*changed);
    const NSUInteger length = utf16Length(newMarked);
    if (length == 0) {
        marked.reset();
        selection = NSRange{target.location, 0};
    } else {
        marked = NSRange{target.location, length};
        const NSUInteger at = std::min(selectedInMarked.location, length);
        selection = NSRange{target.location + at, std::min(selectedInMarked.length, length - at)};
    }
    return differs;
}

std::optional<PlatformTextInput::TakenMarkedText> PlatformTextInput::takeMarkedText(std::string& text,
                                                                                    NSRange& selection,
                                                                                    std::optional<NSRange>& marked) {
    if (!marked) return std::nullopt;
    const NSRange range = *marked;
    marked.reset();
    auto utf8 = utf8RangeForUTF16Range(text, range);
    if (!utf8) return std::nullopt;
    TakenMarkedText taken{range.location, text.substr(utf8->offset, utf8->length)};
    text.erase(utf8->offset, utf8->length);
    selection = NSRange{range.location, 0};
    return taken;
}

std::string PlatformTextInput::markedTextAfterBackspace(const std::string& text, NSRange marked) {
    auto utf8 = utf8RangeForUTF16Range(text, marked);
    if (!utf8) return {};
    std::string part = text.substr(utf8->offset, utf8->length);
    NSRange last = backwardDeletionRange(part, NSRange{utf16Length(part), 0});
    auto shorter = replacing(part, last, "");
    return shorter.value_or(std::string());
}
