#include "Sections/Shared/Friends/FindFriends/Cards/ZUNIntersectionGameView.h"

#include "General/Additions/UIImage+QelEnhanced.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreGraphics/CGPath.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CAAnimationGroup.h"
#include "Platform/QuartzCore/CAGradientLayer.h"
#include "Platform/QuartzCore/CAKeyframeAnimation.h"
#include "Platform/QuartzCore/CAMediaTimingFunction.h"
#include "Platform/QuartzCore/CATextLayer.h"
#include "Platform/QuartzCore/CATransaction.h"
#include "Platform/QuartzCore/CATransition.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIScreen.h"

namespace {

CGFloat intersectionUnit() {
    return UIScreen::mainScreen()->bounds().size.width / 720.0;
}

std::shared_ptr<CALayer> intersectionAvatarLayer() {
    auto layer = std::make_shared<CALayer>();
    layer->setMasksToBounds(true);
    layer->setBorderColor(UIColor::whiteColor()->colorWithAlphaComponent(0.5)->CGColor());
    layer->setBorderWidth(intersectionUnit() * 2.375);
    layer->setContentsScale(UIScreen::mainScreen()->scale());
    if (auto avatar = UIImage::imageNamed("default_avatar")) layer->setContentsImage(avatar->CGImage());
    return layer;
}

std::string intersectionCountText(NSInteger count) {
    return "同玩" + std::to_string(count) + "款游戏";
}

}  // namespace

ZUNIntersectionGameView::ZUNIntersectionGameView(CGRect frame) : UIView(frame) {
    const auto& css = *ZUNStyleSheet::currentStyleSheet();
    const CGFloat u = intersectionUnit();
    leftBackgroundLayer_ = std::make_shared<CAGradientLayer>();
    leftBackgroundLayer_->setStartPoint(CGPointMake(0, 0.5));
    leftBackgroundLayer_->setEndPoint(CGPointMake(1, 0.5));
    leftBackgroundLayer_->setMasksToBounds(true);
    leftBackgroundLayer_->setColors(
        {css.leftBackgroundGradientStartColor()->CGColor(), css.leftBackgroundGradientEndColor()->CGColor()});
    layer()->addSublayer(leftBackgroundLayer_);

    rightBackgroundLayer_ = std::make_shared<CAGradientLayer>();
    rightBackgroundLayer_->setStartPoint(CGPointMake(0, 0.5));
    rightBackgroundLayer_->setEndPoint(CGPointMake(1, 0.5));
    rightBackgroundLayer_->setMasksToBounds(true);
    rightBackgroundLayer_->setColors({css.rightBackgroundGradientStartColor()->colorWithAlphaComponent(0.5)->CGColor(),
                                      css.rightBackgroundGradientEndColor()->colorWithAlphaComponent(0.5)->CGColor()});
    layer()->addSublayer(rightBackgroundLayer_);

    gameInfoLayer_ = CATextLayer::layer();
    gameInfoLayer_->setBounds(CGRectMake(0, 0, u * 350, u * 40));
    gameInfoLayer_->setForegroundColor(UIColor::whiteColor()->CGColor());
    gameInfoLayer_->setAlignmentMode("center");
    gameInfoLayer_->setFontSize(u * 34);
    gameInfoLayer_->setContentsScale(UIScreen::mainScreen()->scale());
    gameInfoLayer_->setString(intersectionCountText(10));
    layer()->addSublayer(gameInfoLayer_);

    leftAvatarLayer_ = intersectionAvatarLayer();
    leftAvatarLayer_->setBackgroundColor(UIColor::greenColor()->CGColor());
    layer()->addSublayer(leftAvatarLayer_);
    rightAvatarLayer_ = intersectionAvatarLayer();
    layer()->addSublayer(rightAvatarLayer_);

    hideAllSubLayers();
}

void ZUNIntersectionGameView::hideAllSubLayers() {
    leftAvatarLayer_->setOpacity(0);
    rightAvatarLayer_->setOpacity(0);
    gameInfoLayer_->setOpacity(0);
    leftBackgroundLayer_->setHidden(true);
    rightBackgroundLayer_->setHidden(true);
}

void ZUNIntersectionGameView::layoutSubviews() {
    ZUN_ASSERT_MAIN_THREAD();
    UIView::layoutSubviews();
    const CGFloat w = bounds().size.width;
    const CGFloat h = bounds().size.height;
    CATransaction::begin();
    CATransaction::setDisableActions(true);
    rightBackgroundLayer_->setFrame(CGRectMake(w - 0.75 * w, 0, 0.75 * w, h));
    rightBackgroundLayer_->setCornerRadius(h / 2);
    leftBackgroundLayer_->setFrame(CGRectMake(0, 0, 0.75 * w, h));
    leftBackgroundLayer_->setCornerRadius(h / 2);
    gameInfoLayer_->setPosition(CGPointMake(w / 2, h / 2));
    const CGFloat side = 0.91 * h;
    leftAvatarLayer_->setBounds(CGRectMake(0, 0, side, side));
    leftAvatarLayer_->setPosition(CGPointMake((1 - 0.91) * h / 2 + side / 2, h / 2));
    leftAvatarLayer_->setCornerRadius(side / 2);
    rightAvatarLayer_->setBounds(CGRectMake(0, 0, side, side));
    rightAvatarLayer_->setPosition(CGPointMake(
        CGRectGetMaxX(rightBackgroundLayer_->frame()) - (1 - 0.91) * h / 2 - side / 2, gameInfoLayer_->position().y));
    rightAvatarLayer_->setCornerRadius(side / 2);
    CATransaction::commit();
}

void ZUNIntersectionGameView::setLeftAvatarImage(std::shared_ptr<UIImage> image) {
    ZUN_ASSERT_MAIN_THREAD();
    leftAvatarImage_ = image ? fixOrientation(image) : nullptr;
    if (leftAvatarImage_) leftAvatarLayer_->setContentsImage(leftAvatarImage_->CGImage());
}

void ZUNIntersectionGameView::setRightAvatarImage(std::shared_ptr<UIImage> image) {
    ZUN_ASSERT_MAIN_THREAD();
    rightAvatarImage_ = image ? fixOrientation(image) : nullptr;
    if (rightAvatarImage_) rightAvatarLayer_->setContentsImage(rightAvatarImage_->CGImage());
}

void ZUNIntersectionGameView::setCommonGameCount(NSInteger count) {
    ZUN_ASSERT_MAIN_THREAD();
    commonGameCount_ = count;
    gameInfoLayer_->setString(intersectionCountText(count));
}

void ZUNIntersectionGameView::setComment(std::optional<std::string> comment) {
    ZUN_ASSERT_MAIN_THREAD();
    comment_ = std::move(comment);
    gameInfoLayer_->setString(comment_.value_or(""));
}

void ZUNIntersectionGameView::setTextFontSize(double size) {
    ZUN_ASSERT_MAIN_THREAD();
    textFontSize_ = size;
    if (size > 0) gameInfoLayer_->setFontSize(size);
}

void ZUNIntersectionGameView::showAnimate() {
    showAnimate(true);
}

void ZUNIntersectionGameView::showWithoutAnimate() {
    showAnimate(false);
}

void ZUNIntersectionGameView::showAnimate(bool animated) {
    ZUN_ASSERT_MAIN_THREAD();
    const CGFloat u = intersectionUnit();
    if (animated) {
        for (const auto& avatar : {leftAvatarLayer_, rightAvatarLayer_})
            avatar->addAnimation(CATransition::animation(), "transition");
    }
    leftAvatarLayer_->setOpacity(1);
    rightAvatarLayer_->setOpacity(1);
    const CGFloat right = bounds().size.width;
    showBackgroundAnimation(animated, leftBackgroundLayer_, CGRectMake(0, 0, 0, 90 * u),
                            CGRectMake(0, 0, 520 * u, 90 * u), CGRectMake(0, 0, 488 * u, 90 * u));
    showBackgroundAnimation(animated, rightBackgroundLayer_, CGRectMake(right, 0, 0, 90 * u),
                            CGRectMake(right - 520 * u, 0, 520 * u, 90 * u),
                            CGRectMake(right - 488 * u, 0, 488 * u, 90 * u));
    if (animated) {
        auto fade = CATransition::animation();
        fade->duration = 0.5;
        gameInfoLayer_->addAnimation(fade, "transition");
    }
    gameInfoLayer_->setOpacity(1);
}

void ZUNIntersectionGameView::showBackgroundAnimation(bool animated, const std::shared_ptr<CALayer>& layer, CGRect from,
                                                      CGRect pass, CGRect to) {
    layer->setHidden(false);
    if (!animated) return;
    const std::vector<double> keyTimes{0, 0.8, 1};
    const std::vector<std::shared_ptr<CAMediaTimingFunction>> timing{
        CAMediaTimingFunction::functionWithName(kCAMediaTimingFunctionLinear),
        CAMediaTimingFunction::functionWithName(kCAMediaTimingFunctionEaseOut)};
    auto bounds = CAKeyframeAnimation::animationWithKeyPath("bounds");
    bounds->values = {PlatformAnimationValue(CGRectMake(0, 0, from.size.width, from.size.height)),
                      PlatformAnimationValue(CGRectMake(0, 0, pass.size.width, pass.size.height)),
                      PlatformAnimationValue(CGRectMake(0, 0, to.size.width, to.size.height))};
    bounds->keyTimes = keyTimes;
    bounds->timingFunctions = timing;
    auto position = CAKeyframeAnimation::animationWithKeyPath("position");
    CGPath path;
    path.moveToPoint(CGPointMake(CGRectGetMidX(from), CGRectGetMidY(from)));
    path.addLineToPoint(CGPointMake(CGRectGetMidX(pass), CGRectGetMidY(pass)));
    path.addLineToPoint(CGPointMake(CGRectGetMidX(to), CGRectGetMidY(to)));
    position->path = path;
    position->keyTimes = keyTimes;
    position->timingFunctions = timing;
    auto group = std::make_shared<CAAnimationGroup>();
    group->animations = {bounds, position};
    group->duration = 0.5;
    layer->addAnimation(group, "show");
}
