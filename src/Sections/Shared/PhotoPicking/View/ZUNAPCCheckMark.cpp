#include "Sections/Shared/PhotoPicking/View/ZUNAPCCheckMark.h"

#include <cmath>

#include "Platform/CoreGraphics/CGContext.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/UIKit/UIGraphics.h"

ZUNAPCCheckMark::ZUNAPCCheckMark(long style, CGRect frame) : UIView(frame), style_(style) {
    setBackgroundColor(UIColor::clearColor());
}

void ZUNAPCCheckMark::setChecked(bool checked) {
    checked_ = checked;
    setNeedsDisplay();
}

std::shared_ptr<UIColor> ZUNAPCCheckMark::checkmarkColor() const {
    return checked_ ? UIColor::colorWithRed(0.078, 0.435, 0.875, 1.0) : UIColor::colorWithWhite(0.7, 1.0);
}

void ZUNAPCCheckMark::drawRect(CGRect) {
    const auto context = UIGraphicsGetCurrentContext();
    if (!context) return;
    const CGRect f = CGRectInset(bounds(), 3, 3);
    const auto addShape = [&] {
        if (style_ == 0) {
            CGContextAddEllipseInRect(context, CGRectMake(f.origin.x, f.origin.y, std::floor(f.size.width + 0.5),
                                                          std::floor(f.size.height + 0.5)));
        } else if (style_ == 1) {
            CGContextAddRect(context, f);
        }
    };
    CGContextSaveGState(context);
    CGContextSetShadowWithColor(context, CGSizeMake(0.1, -0.1), 2.5, CGColorMake(0, 0, 0, 1));
    CGContextSetFillColorWithColor(context, checkmarkColor()->CGColor());
    addShape();
    CGContextFillPath(context);
    CGContextRestoreGState(context);

    CGContextSetStrokeColorWithColor(context, CGColorMake(1, 1, 1, 1));
    CGContextSetLineWidth(context, 1.0);
    addShape();
    CGContextStrokePath(context);

    CGContextSetLineCap(context, kCGLineCapSquare);
    CGContextSetLineWidth(context, 1.3);
    CGContextMoveToPoint(context, f.origin.x + 0.27083 * f.size.width, f.origin.y + 0.54167 * f.size.height);
    CGContextAddLineToPoint(context, f.origin.x + 0.41667 * f.size.width, f.origin.y + 0.6875 * f.size.height);
    CGContextAddLineToPoint(context, f.origin.x + 0.75 * f.size.width, f.origin.y + 0.35417 * f.size.height);
    CGContextStrokePath(context);
}
