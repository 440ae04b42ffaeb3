#pragma once
#include "Platform/Foundation/NSRange.h"

class UITextView;

// UITextView's scrollRangeToVisible: scrolls the view (without animation) the
// least that shows the lines holding the range (UTF-16, clamped to the text);
// an empty range shows the caret's line, after a final line break the empty
// line below it. Lines are laid out as the view wraps them (its width less the
// container insets and the line-fragment padding). Main thread only.
void scrollRangeToVisible(UITextView& textView, NSRange range);
