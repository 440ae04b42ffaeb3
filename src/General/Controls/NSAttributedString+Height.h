#pragma once
#include <cstdint>

#include "Platform/CoreGraphics/CGGeometry.h"

class NSAttributedString;

// Line counts and heights of attributed text at a width, as the text layout
// lays it out (the expandable labels and the row-height estimates of lists
// use them). Pure functions of their arguments; main thread or any thread.

// The lines the text takes at width with unbounded height; 0 for an empty
// text.
std::int64_t zun_numberOfLines(const NSAttributedString& text, CGFloat width);

// The height (not rounded) of the text at width, cut to numberOfLines lines
// (0: all): a cut after line k ends at that line's end, not counting its
// line break as a further line; one line (k = 1, or a one-line text) is that
// line's ascent + descent + leading; otherwise the bounding height of the
// whole text (line-fragment origin, font leading). 0 for an empty text.
CGFloat zun_estimatedHeight(const NSAttributedString& text, CGFloat width, std::uint64_t numberOfLines);
