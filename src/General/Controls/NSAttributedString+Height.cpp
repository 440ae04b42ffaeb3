/*
 * Measures attributed text by laying it out at the given width with unlimited height. Line counts
 * and cut positions come from the layout's lines, while heights of several lines come from the
 * bounding rectangle of the text or of its leading part.
 */
#include "General/Controls/NSAttributedString+Height.h"

#include <limits>

#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/CoreText/NSStringDrawing.h"
#include "Platform/CoreText/PlatformTextLayout.h"

namespace {

PlatformTextLayout heightCategoryLayout(const NSAttributedString& text, CGFloat width) {
    PlatformTextContainer container;
    container.size = CGSizeMake(width, std::numeric_limits<CGFloat>::max());
    return PlatformTextLayout(text, container);
}

CGFloat heightCategoryBoundingHeight(const NSAttributedString& text, CGFloat width) {
    return text
        .boundingRectWithSize(CGSizeMake(width, std::numeric_limits<CGFloat>::max()),
                              NSStringDrawingUsesLineFragmentOrigin | NSStringDrawingUsesFontLeading)
        .size.height;
}

}  // namespace

std::int64_t zun_numberOfLines(const NSAttributedString& text, CGFloat width) {
    if (text.length() == 0) return 0;
    return static_cast<std::int64_t>(heightCategoryLayout(text, width).lines().size());
}

CGFloat zun_estimatedHeight(const NSAttributedString& text, CGFloat width, std::uint64_t numberOfLines) {
    if (text.length() == 0) return 0;
    const PlatformTextLayout layout = heightCategoryLayout(text, width);
    const auto& lines = layout.lines();
    const std::uint64_t k = numberOfLines;
    // A limit that the text does not exceed needs no cut and falls through to the whole-text
    // height.
    if (k != 0 && k != 1 && lines.size() > k) {
        const NSRange last = lines[k - 1].range;
        NSUInteger end = last.location + last.length;
        // For "a\nb\nc" cut to 2 lines, the second line covers units 2 and 3, so end is 4.
        // Dropping the break makes it 3, and "a\nb" is measured without an empty third line.
        if (end > 0 && text.utf16String()[end - 1] == u'\n') --end;
        return heightCategoryBoundingHeight(*text.attributedSubstringFromRange(NSRange{0, end}), width);
    }
    // A limit of 1 uses the first line's metrics however many lines follow.
    if (lines.size() == 1 || (k == 1 && !lines.empty())) {
        const PlatformTextLine& first = lines.front();
        return first.ascent + first.descent + first.leading;
    }
    return heightCategoryBoundingHeight(text, width);
}
