#include "Platform/CoreGraphics/UIGeometry.h"

#include <cstdio>

namespace {

std::string pair(CGFloat a, CGFloat b) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "{%.17g, %.17g}", a, b);
    return buffer;
}

}  // namespace

CGRect UIEdgeInsetsInsetRect(CGRect rect, UIEdgeInsets insets) {
    rect.origin.x += insets.left;
    rect.origin.y += insets.top;
    rect.size.width -= insets.left + insets.right;
    rect.size.height -= insets.top + insets.bottom;
    return rect;
}

std::string NSStringFromCGPoint(CGPoint point) {
    return pair(point.x, point.y);
}

std::string NSStringFromCGSize(CGSize size) {
    return pair(size.width, size.height);
}

std::string NSStringFromCGRect(CGRect rect) {
    std::string text = "{";
    text += pair(rect.origin.x, rect.origin.y);
    text += ", ";
    text += pair(rect.size.width, rect.size.height);
    text += "}";
    return text;
}
