#pragma once
#include <memory>

#include "Platform/CoreGraphics/CGGeometry.h"

class UILabel;

// Whether a label's text is cut off. False for a label with unlimited lines.
bool zun_isClipped(const UILabel& label);
// False for an empty text; else whether the text's bounding height at the
// label's width (line-fragment origin, font leading) exceeds its height.
bool zun_isClippedForAttributedText(const UILabel& label);
// zun_estimatedHeight of the label's attributed text with its line count.
CGFloat zun_estimatedHeightWithWidth(const UILabel& label, CGFloat width);
