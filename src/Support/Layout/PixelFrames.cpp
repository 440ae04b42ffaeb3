/*
 * Forwards edges and frames to the platform's pixel rounding, and clamps an intrinsic size axis by
 * axis, so a size of (-1, 20) comes out as (0, 20).
 */
#include "Support/Layout/PixelFrames.h"

#include <algorithm>

#include "Platform/UIKit/PlatformPixelRounding.h"
#include "Platform/UIKit/UIView.h"

CGFloat pixelAlignedEdge(CGFloat value, CGFloat scale) {
    return PlatformPixelRound(value, scale);
}

CGRect pixelAlignedFrame(CGFloat x, CGFloat y, CGSize size, CGFloat scale, CGPoint origin) {
    return PlatformPixelAlignedFrame(x, y, size.width, size.height, scale, origin);
}

CGSize intrinsicSizeOrZero(const UIView& view) {
    const CGSize size = view.intrinsicContentSize();
    return CGSizeMake(std::max<CGFloat>(size.width, 0), std::max<CGFloat>(size.height, 0));
}
