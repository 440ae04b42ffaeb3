#pragma once
// An object shown inline in text: it occupies one U+FFFC character and is
// laid out by its bounds. bounds.origin.y is the offset of its bottom from
// the baseline (negative: below it); its width is its advance.

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/Foundation/NSObject.h"

class NSTextAttachment : public NSObject {
public:
    NSTextAttachment() = default;
    explicit NSTextAttachment(CGRect bounds) : bounds(bounds) {}

    CGRect bounds = CGRectZero;
};
