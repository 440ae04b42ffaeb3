#pragma once
#include <string>
#include <string_view>

#include "Platform/Foundation/NSRange.h"

// The first n UTF-16 units of text when it is longer, else the text itself; a
// cut through a surrogate pair keeps its lead unit (as U+FFFD in UTF-8).
// Negative n counts as 0.
std::u16string zun_truncatedStringWithMinimumLengthForRevavEmojiTextParser(std::u16string_view text, NSInteger n);
std::string zun_truncatedStringWithMinimumLengthForRevavEmojiTextParser(std::string_view text, NSInteger n);
