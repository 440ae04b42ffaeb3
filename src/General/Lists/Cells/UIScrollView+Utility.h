#pragma once

#include "Platform/CoreGraphics/UIGeometry.h"

class UIScrollView;

// Offset limits, a top-inset change that keeps the content in place, and
// scrolling to the top; all in the content-offset space. Main thread only.
CGFloat minimumXContentOffset(const UIScrollView& scrollView);
CGFloat maximumXContentOffset(const UIScrollView& scrollView);
CGFloat minimumYContentOffset(const UIScrollView& scrollView);
CGFloat maximumYContentOffset(const UIScrollView& scrollView);
// The content inset without the load-more footer's share.
UIEdgeInsets intrinsicContentInset(const UIScrollView& scrollView);
// Sets the top inset (the other edges from intrinsicContentInset) and, unless
// the user is dragging or touching, the view decelerating or the top
// unchanged, moves the offset so that the content stays where it was on
// screen (clamped to the new limits).
void adjustTopContentInset(UIScrollView& scrollView, CGFloat top);
void scrollToTopAnimated(UIScrollView& scrollView, bool animated);
