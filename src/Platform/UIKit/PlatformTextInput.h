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
    static std::optional<std::string> replacing(const std::string& text, NSRange range, const std::string& replacement);
    // What backspace removes: the selection, else the character (grapheme
    // cluster) before the caret; empty at the start.
    static NSRange backwardDeletionRange(const std::string& text, NSRange selection);

    // Marked (composing) text of an input method, shared by the text inputs:
    // the marked part sits inside the text. setMarkedText replaces the marked
    // part (else the selection) with marked; the caret goes to
    // selectedInMarked inside it; an empty text ends the marking. Answers
    // whether the text changed.
    static bool setMarkedText(std::string& text, NSRange& selection, std::optional<NSRange>& marked,
                              const std::string& newMarked, NSRange selectedInMarked);
    // Takes the marked part out of the text (the caret where it was) and
    // answers where it stood and what it said; none without marked text.
    struct TakenMarkedText {
        NSUInteger location;
        std::string text;
    };
    static std::optional<TakenMarkedText> takeMarkedText(std::string& text, NSRange& selection,
                                                         std::optional<NSRange>& marked);
    // The marked text without its last character (grapheme cluster).
    static std::string markedTextAfterBackspace(const std::string& text, NSRange marked);

private:
    static bool& forcing() {
        static bool value = false;
        return value;
    }
};
