#include "General/Controls/ZUNUnderlineStroke.h"

#include "Platform/CoreGraphics/CGContext.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/UIKit/UIGraphics.h"

void ZUNStrokeUnderline(CGPoint from, CGPoint to, CGFloat width, const std::shared_ptr<UIColor>& color,
                        bool roundCaps) {
    CGContextRef context = UIGraphicsGetCurrentContext();
    if (!context || !color) return;
    CGContextSaveGState(context);
    CGContextSetStrokeColorWithColor(context, color->CGColor());
    CGContextSetLineWidth(context, width);
    CGContextSetLineCap(context, roundCaps ? kCGLineCapRound : kCGLineCapButt);
    CGContextBeginPath(context);
    CGContextMoveToPoint(context, from.x, from.y);
    CGContextAddLineToPoint(context, to.x, to.y);
    CGContextStrokePath(context);
    CGContextRestoreGState(context);
}
