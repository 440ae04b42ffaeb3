#include "Sections/Recruitment/View/DottedLine.h"

#include "Platform/CoreGraphics/CGContext.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIGraphics.h"

DottedLine::DottedLine() : DottedLine(CGRectZero) {
    ZUN_ASSERT_MAIN_THREAD();
}

DottedLine::DottedLine(CGRect frame) : UIView(frame), dotColor(UIColor::grayColor()) {
    ZUN_ASSERT_MAIN_THREAD();
    setBackgroundColor(UIColor::clearColor());
}

void DottedLine::linePoints(CGPoint& from, CGPoint& to, double& width) const {
    const CGRect bounds = this->bounds();
    from = CGPointMake(0, 0);
    to = CGPointMake(bounds.size.width - 1, 0);
    width = bounds.size.height;
}

void VerticalDottedLine::linePoints(CGPoint& from, CGPoint& to, double& width) const {
    const CGRect bounds = this->bounds();
    from = CGPointMake(0, 0);
    to = CGPointMake(0, bounds.size.height - 1);
    width = bounds.size.width;
}

void DottedLine::drawRect(CGRect) {
    const auto context = UIGraphicsGetCurrentContext();
    if (!context) return;
    CGPoint from{};
    CGPoint to{};
    double width = 0;
    linePoints(from, to, width);
    if (dotColor) CGContextSetStrokeColorWithColor(context, dotColor->CGColor());
    CGContextSetLineWidth(context, width);
    CGContextSetLineDash(context, 0, {dotWidth, intevalWidth});
    CGContextMoveToPoint(context, from.x, from.y);
    CGContextAddLineToPoint(context, to.x, to.y);
    CGContextStrokePath(context);
}
