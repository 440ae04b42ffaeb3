#pragma once
#include <optional>
#include <string>

#include "Platform/Foundation/NSRange.h"

// Shared state of the text inputs. While a ForcedEnd lives (UIView::endEditing
// with force), text inputs resign without asking their delegates.
class PlatformTextInput {
public:
    class ForcedEnd {
    public:
        ForcedEnd() : previous_(forcing()) { forcing() = true; }
        ~ForcedEnd() { forcing() = previous_; }
        ForcedEnd(const ForcedEnd&) = delete;
        ForcedEnd& operator=(const ForcedEnd&) = delete;

    private:
        bool previous_;
    };
    static bool isForcingEnd() { return forcing(); }

    // The text with a UTF-16 range replaced; none when the range does not fit.
    static std::optional<std::string> replacing(const std::string& text, NSRange range,
                                                const std::string& replacement);
    // What backspace removes: the selection, else the character (grapheme
    // cluster) before the caret; empty at the start.
    static NSRange backwardDeletionRange(const std::string& text, NSRange selection);

private:
    static bool& forcing() {
        static bool value = false;
        return value;
    }
};
