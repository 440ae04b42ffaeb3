#include "Sections/Zones/SingleGame/ZUNSAHeaderEntranceButton.h"

#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CAAnimationGroup.h"
#include "Platform/QuartzCore/CABasicAnimation.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UIScreen.h"

namespace {
constexpr double kScaleDuration = 0.8;
constexpr double kScaleRepeatCount = 1.5;
}  // namespace

ZUNSAHeaderEntranceButton::ZUNSAHeaderEntranceButton() : ZUNSAHeaderEntranceButton(CGRectZero) {}

ZUNSAHeaderEntranceButton::ZUNSAHeaderEntranceButton(CGRect frame) : UIButton(frame) {
    setup();
}

void ZUNSAHeaderEntranceButton::setup() {
    animationImageView_ = std::make_shared<UIImageView>(bounds());
    animationImageView_->setImage(UIImage::imageNamed("btn_pressed_layer"));
    animationImageView_->setHidden(true);
    addSubview(animationImageView_);

    redTipImageView_ = std::make_shared<UIImageView>(bounds());
    redTipImageView_->setImage(UIImage::imageNamed("ic_newdot"));
    redTipImageView_->setHidden(true);
    addSubview(redTipImageView_);

    setContentHorizontalAlignment(UIControlContentHorizontalAlignmentFill);
    setContentVerticalAlignment(UIControlContentVerticalAlignmentFill);
    layer()->setShouldRasterize(true);
    layer()->setRasterizationScale(UIScreen::mainScreen()->scale());
}

void ZUNSAHeaderEntranceButton::startScaleAnimation() {
    ZUN_ASSERT_MAIN_THREAD();
    animationImageView_->setHidden(false);
    redTipImageView_->setHidden(true);

    const CGRect present = animationImageView_->layer()->bounds();
    const CGFloat grow = present.size.width / 5;

    auto enlarge = CABasicAnimation::animationWithKeyPath("bounds");
    enlarge->duration = kScaleDuration;
    enlarge->fromValue = present;
    enlarge->toValue = CGRectInset(present, -grow, -grow);

    auto restore = CABasicAnimation::animationWithKeyPath("bounds");
    restore->duration = kScaleDuration;
    restore->toValue = present;

    auto group = std::make_shared<CAAnimationGroup>();
    group->duration = kScaleDuration;
    group->autoreverses = true;
    group->repeatCount = kScaleRepeatCount;
    group->animations = {enlarge, restore};
    group->delegate = self<ZUNSAHeaderEntranceButton>();
    animationImageView_->layer()->addAnimation(group, kScaleAnimationKey);
}

void ZUNSAHeaderEntranceButton::stopScaleAnimation() {
    ZUN_ASSERT_MAIN_THREAD();
    animationImageView_->layer()->removeAllAnimations();
}

void ZUNSAHeaderEntranceButton::setRedTipHidden(bool hidden) {
    ZUN_ASSERT_MAIN_THREAD();
    redTipImageView_->setHidden(hidden);
}

void ZUNSAHeaderEntranceButton::animationDidStop(const std::shared_ptr<CAAnimation>&, bool finished) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!finished) return;
    animationImageView_->setHidden(true);
    redTipImageView_->setHidden(false);
}
