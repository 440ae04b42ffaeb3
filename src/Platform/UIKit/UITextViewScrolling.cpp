#include "Platform/UIKit/UITextViewScrolling.h"

#include <algorithm>

#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/CoreText/PlatformTextLayout.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UITextView.h"

void scrollRangeToVisible(UITextView& textView, NSRange range) {
    ZUN_ASSERT_MAIN_THREAD();
    const UIEdgeInsets inset = textView.textContainerInset();
    const auto text = textView.attributedText();
    const NSUInteger length = text ? text->length() : 0;
    const NSUInteger start = std::min<NSUInteger>(range.location, length);
    const NSUInteger end = std::min<NSUInteger>(start + range.length, length);
    CGRect shown = CGRectMake(0, 0, textView.bounds().size.width, textView.font()->lineHeight());
    if (length > 0) {
        PlatformTextContainer container;
        const CGFloat width =
            textView.bounds().size.width - inset.left - inset.right - 2 * textView.lineFragmentPadding();
        container.size.width = width > 0 ? width : kPlatformTextUnboundedExtent;
        const PlatformTextLayout layout(*text, container);
        bool found = false;
        for (const auto& line : layout.lines()) {
            const NSUInteger lineEnd = line.range.location + line.range.length;
            // The line holds a character of the range, or the caret standing in it.
            const bool holds = range.length > 0 ? (line.range.location < end && lineEnd > start)
                                                : (start >= line.range.location && start < lineEnd);
            if (!holds) continue;
            shown = found ? CGRectUnion(shown, line.rect) : line.rect;
            found = true;
        }
        if (!found) {
            const CGRect extra = layout.extraLineFragmentRect();
            if (extra.size.height > 0) {
                shown = extra;
            } else if (!layout.lines().empty()) {
                shown = layout.lines().back().rect;
            }
        }
    }
    shown.origin.x = 0;
    shown.size.width = textView.bounds().size.width;
    // Layout y plus the top inset is view y; the insets stay visible around
    // the lines.
    shown.size.height += inset.top + inset.bottom;
    textView.scrollRectToVisible(shown, false);
}
