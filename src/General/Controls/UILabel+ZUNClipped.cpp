#include "General/Controls/UILabel+ZUNClipped.h"

#include <limits>

#include "General/Controls/NSAttributedString+Height.h"
#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/CoreText/NSStringDrawing.h"
#include "Platform/UIKit/UILabel.h"

bool zun_isClipped(const UILabel& label) {
    if (label.numberOfLines() == 0) return false;
    return zun_isClippedForAttributedText(label);
}

bool zun_isClippedForAttributedText(const UILabel& label) {
    auto text = label.attributedText();
    if (!text || text->length() == 0) return false;
    const CGRect bounds = label.bounds();
    const CGRect needed =
        text->boundingRectWithSize(CGSizeMake(bounds.size.width, std::numeric_limits<CGFloat>::max()),
                                   NSStringDrawingUsesLineFragmentOrigin | NSStringDrawingUsesFontLeading);
    return needed.size.height > bounds.size.height;
}

CGFloat zun_estimatedHeightWithWidth(const UILabel& label, CGFloat width) {
    auto text = label.attributedText();
    if (!text) return 0;
    const auto lines = label.numberOfLines();
    return zun_estimatedHeight(*text, width, lines > 0 ? static_cast<std::uint64_t>(lines) : 0);
}
