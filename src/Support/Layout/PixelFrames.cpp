#include "Support/Layout/PixelFrames.h"

#include <algorithm>
#include <cmath>

#include "Platform/UIKit/UIView.h"

CGFloat pixelAlignedEdge(CGFloat value, CGFloat scale) {
    const CGFloat snapped = std::round(value * 1e6) / 1e6;
    return scale > 0 ? std::round(snapped * scale) / scale : std::round(snapped);
}

CGRect pixelAlignedFrame(CGFloat x, CGFloat y, CGSize size, CGFloat scale, CGPoint origin) {
    const CGFloat minX = pixelAlignedEdge(x, scale), minY = pixelAlignedEdge(y, scale);
    const CGFloat maxX = pixelAlignedEdge(x + size.width, scale), maxY = pixelAlignedEdge(y + size.height, scale);
    return CGRectMake(minX - origin.x, minY - origin.y, std::max<CGFloat>(0, maxX - minX),
                      std::max<CGFloat>(0, maxY - minY));
}

CGSize intrinsicSizeOrZero(const UIView& view) {
    const CGSize size = view.intrinsicContentSize();
    return CGSizeMake(std::max<CGFloat>(size.width, 0), std::max<CGFloat>(size.height, 0));
}
