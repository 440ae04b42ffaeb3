#pragma once
// Drawing strings into the current context (UIGraphicsGetCurrentContext: an
// image context, or the context of a view's drawRect), laid out as
// boundingRectWithSize measures them and drawn with PlatformTextDrawing.
// Nothing happens without a current context. Any thread (each thread has its
// own current context).

#include <string_view>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/CoreText/NSAttributeValue.h"
#include "Platform/CoreText/NSStringDrawing.h"

class NSAttributedString;

// Lines wrapped within rect's width, its origin the top-left of the first
// line; lines that do not fit rect's height are not drawn (the last one shown
// truncated when its paragraph's mode truncates); clipped to rect.
void drawInRect(const NSAttributedString& text, CGRect rect);
void drawInRect(std::string_view text, CGRect rect, const NSAttributeDictionary& attributes);
// Unlimited lines of unlimited width, the first line's top-left at point.
void drawAtPoint(const NSAttributedString& text, CGPoint point);
void drawAtPoint(std::string_view text, CGPoint point, const NSAttributeDictionary& attributes);
// With NSStringDrawingUsesLineFragmentOrigin as drawInRect (not clipped);
// without it one line whose baseline starts at rect's origin.
void drawWithRect(const NSAttributedString& text, CGRect rect, NSStringDrawingOptions options);
void drawWithRect(std::string_view text, CGRect rect, NSStringDrawingOptions options,
                  const NSAttributeDictionary& attributes);
