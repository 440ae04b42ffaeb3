#include "Platform/UIKit/PlatformTextInput.h"

#include "Platform/Foundation/NSStringUnicode.h"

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
