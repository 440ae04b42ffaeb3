#pragma once
#include <string>
#include <string_view>

#include "Platform/Foundation/NSRange.h"

// The first n UTF-16 units of text when it is longer, else the text itself; a
// cut through a surrogate pair keeps its lead unit (as U+FFFD in UTF-8).
// Negative n counts as 0.
std::u16string zun_truncatedStringWithMinimumLengthForRevavEmojiTextParser(std::u16string_view text, NSInteger n);
std::string zun_truncatedStringWithMinimumLengthForRevavEmojiTextParser(std::string_view text, NSInteger n);

// At most the first n UTF-16 units of text, cut where nothing is split: never
// inside a composed character (a surrogate pair, an emoji sequence, a letter
// with its marks) nor inside an emoji tag, whose cut-off digits would name
// another emoji. The text itself when it is not longer than n; negative n
// counts as 0.
std::string zun_truncatedStringOnCharacterBoundaryForRevavEmojiTextParser(std::string_view text, NSInteger n);
