#include "Platform/CoreGraphics/UIGeometry.h"

#include <cstdio>

CGRect UIEdgeInsetsInsetRect(CGRect rect, UIEdgeInsets insets) {
    rect.origin.x += insets.left;
    rect.origin.y += insets.top;
    rect.size.width -= insets.left + insets.right;
    rect.size.height -= insets.top + insets.bottom;
    return rect;
}

std::string NSStringFromCGPoint(CGPoint point) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "{%.17g, %.17g}", point.x, point.y);
    return buffer;
}

std::string NSStringFromCGSize(CGSize size) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "{%.17g, %.17g}", size.width, size.height);
    return buffer;
}

std::string NSStringFromCGRect(CGRect rect) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "{{%.17g, %.17g}, {%.17g, %.17g}}", rect.origin.x, rect.origin.y,
                  rect.size.width, rect.size.height);
    return buffer;
}
