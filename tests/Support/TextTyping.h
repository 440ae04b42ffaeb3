#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "Platform/UIKit/PlatformEditableText.h"

// Typing into a text input (a UITextField, a UITextView or one of their
// kinds) as the player's keyboard does, for tests. The input must be editing
// (first responder): focusing it is the test's part. Header only: the tests
// that include it link the platform's UIKit.

// Types the text one character (one UTF-8 sequence) at a time, so that every
// key goes through the should-change question and the change announcements.
inline void typeCharacters(PlatformEditableText& input, std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 1;
        while (i + length < text.size() && (static_cast<unsigned char>(text[i + length]) & 0xC0) == 0x80) ++length;
        input.insertText(std::string(text.substr(i, length)));
        i += length;
    }
}

// Empties the input with backspace, then types the text in one go.
inline void retypeText(PlatformEditableText& input, const std::string& text) {
    while (!input.text().empty() && input.deleteBackward()) {
    }
    if (!text.empty()) input.insertText(text);
}
