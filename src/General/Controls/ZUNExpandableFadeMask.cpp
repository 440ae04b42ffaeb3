#include "General/Controls/ZUNExpandableFadeMask.h"

#include "Platform/CoreText/UIColor.h"
#include "Platform/QuartzCore/CAGradientLayer.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/QuartzCore/CATransaction.h"

ZUNExpandableFadeMask::ZUNExpandableFadeMask()
    : maskLayer_(std::make_shared<CALayer>()),
      lastlineLayer_(std::make_shared<CAGradientLayer>()),
      otherLayer_(std::make_shared<CALayer>()) {
    lastlineLayer_->setStartPoint(CGPointMake(0, 0.5));
    lastlineLayer_->setEndPoint(CGPointMake(1, 0.5));
    lastlineLayer_->setColors({UIColor::blackColor()->CGColor(), UIColor::clearColor()->CGColor()});
    otherLayer_->setBackgroundColor(UIColor::whiteColor()->CGColor());
    maskLayer_->addSublayer(otherLayer_);
    maskLayer_->addSublayer(lastlineLayer_);
}

void ZUNExpandableFadeMask::setGradientFrame(CGRect bounds, CGRect gradientFrame, bool implicitAnimations) {
    if (!implicitAnimations) {
        CATransaction::begin();
        CATransaction::setDisableActions(true);
    }
    const CGFloat width = bounds.size.width;
    maskLayer_->setFrame(bounds);
    otherLayer_->setFrame(CGRectMake(0, 0, width, CGRectGetMinY(gradientFrame)));
    lastlineLayer_->setFrame(CGRectMake(0, CGRectGetMinY(gradientFrame), width, gradientFrame.size.height));
    if (width > 0) {
        lastlineLayer_->setLocations({CGRectGetMinX(gradientFrame) / width, CGRectGetMaxX(gradientFrame) / width});
    }
    if (!implicitAnimations) CATransaction::commit();
}
