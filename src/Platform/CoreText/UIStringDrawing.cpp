#include "Platform/CoreText/UIStringDrawing.h"

#include <cmath>

#include "Platform/CoreGraphics/PlatformGraphicsStack.h"
#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/CoreText/PlatformTextDrawing.h"
#include "Platform/CoreText/PlatformTextLayout.h"

namespace {

CGFloat stringDrawingExtent(CGFloat v) {
    return v > 0 && std::isfinite(v) ? v : kPlatformTextUnboundedExtent;
}

void stringDrawingLaidOut(const NSAttributedString& text, CGRect rect, bool clip, bool singleLine) {
    auto context = PlatformGraphicsStack::current();
    if (!context || text.length() == 0) return;
    PlatformTextContainer container;
    container.size = singleLine
                         ? CGSizeMake(kPlatformTextUnboundedExtent, kPlatformTextUnboundedExtent)
                         : CGSizeMake(stringDrawingExtent(rect.size.width), stringDrawingExtent(rect.size.height));
    if (singleLine) container.maximumNumberOfLines = 1;
    container.usesFontLeading = false;
    PlatformTextLayout layout(text, container);
    CGPoint origin = rect.origin;
    if (singleLine && !layout.lines().empty()) origin.y -= layout.lines().front().baseline;  // origin is the baseline
    CGContextSaveGState(context);
    if (clip) CGContextClipToRect(context, rect);
    PlatformTextDrawing::drawLayout(context, layout, text, origin);
    CGContextRestoreGState(context);
}

}  // namespace

void drawInRect(const NSAttributedString& text, CGRect rect) {
    stringDrawingLaidOut(text, rect, true, false);
}

void drawInRect(std::string_view text, CGRect rect, const NSAttributeDictionary& attributes) {
    drawInRect(NSAttributedString(text, attributes), rect);
}

void drawAtPoint(const NSAttributedString& text, CGPoint point) {
    stringDrawingLaidOut(text, CGRectMake(point.x, point.y, 0, 0), false, false);
}

void drawAtPoint(std::string_view text, CGPoint point, const NSAttributeDictionary& attributes) {
    drawAtPoint(NSAttributedString(text, attributes), point);
}

void drawWithRect(const NSAttributedString& text, CGRect rect, NSStringDrawingOptions options) {
    stringDrawingLaidOut(text, rect, false, !(options & NSStringDrawingUsesLineFragmentOrigin));
}

void drawWithRect(std::string_view text, CGRect rect, NSStringDrawingOptions options,
                  const NSAttributeDictionary& attributes) {
    drawWithRect(NSAttributedString(text, attributes), rect, options);
}
