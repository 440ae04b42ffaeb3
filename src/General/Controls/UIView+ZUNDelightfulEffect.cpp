#include "General/Controls/UIView+ZUNDelightfulEffect.h"

#include "General/Controls/ZUNExplosionBorderPlayer.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/QuartzCore/CATransaction.h"
#include "Platform/UIKit/UIView.h"
#include "Support/Animation/AnimatableProperty.h"
#include "Support/Animation/NSObject+PropertyAnimation.h"
#include "Support/Animation/PropertyAnimation.h"

namespace {

std::shared_ptr<BasicPropertyAnimation> delightfulScaleAnimation(std::shared_ptr<BasicPropertyAnimation> animation,
                                                                 double scale, double duration) {
    animation->property = AnimatableProperty::propertyWithName(kPropertyLayerScaleXY);
    animation->toValue = CGPointMake(scale, scale);
    animation->duration = duration;
    return animation;
}

void delightfulAdd(const std::shared_ptr<UIView>& view, const std::shared_ptr<PropertyAnimation>& animation) {
    addPropertyAnimation(view->layer(), animation, kZUNDelightfulAnimationKey);
}

}  // namespace

void zun_shrinkDelightfully(const std::shared_ptr<UIView>& view) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!view) return;
    removePropertyAnimationForKey(*view->layer(), kZUNDelightfulAnimationKey);
    delightfulAdd(view, delightfulScaleAnimation(BasicPropertyAnimation::animation(), 0.85, 0.5));
}

void zun_expandDelightfully(const std::shared_ptr<UIView>& view) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!view) return;
    removePropertyAnimationForKey(*view->layer(), kZUNDelightfulAnimationKey);
    delightfulAdd(view, delightfulScaleAnimation(BasicPropertyAnimation::animation(), 1.0, 0.5));
}

void zun_bounceDelightfullyWithScale(const std::shared_ptr<UIView>& view, double scale) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!view) return;
    auto press = delightfulScaleAnimation(BasicPropertyAnimation::animation(), 0.85, 0.02);
    // The steps hold the view weakly: they hang on its own layer, so a strong
    // hold would keep a view dropped in the middle of a bounce alive for ever.
    const std::weak_ptr<UIView> weak = view;
    press->completionBlock = [weak, scale](const std::shared_ptr<PropertyAnimation>&, bool finished) {
        const auto view = weak.lock();
        if (!finished || !view) return;
        auto grow = delightfulScaleAnimation(BasicPropertyAnimation::easeInAnimation(), 1 + 0.5 * scale, 0.28);
        grow->completionBlock = [weak](const std::shared_ptr<PropertyAnimation>&, bool grown) {
            const auto view = weak.lock();
            if (!grown || !view) return;
            auto spring = SpringPropertyAnimation::animation();
            spring->property = AnimatableProperty::propertyWithName(kPropertyLayerScaleXY);
            spring->toValue = CGPointMake(1, 1);
            spring->setBounciness(8);
            spring->setSpeed(20);
            spring->mass = 3;
            spring->velocity = CGPointMake(-0.2, -0.2);
            delightfulAdd(view, spring);
        };
        delightfulAdd(view, grow);
    };
    delightfulAdd(view, press);
}

void zun_bounceDelightfully(const std::shared_ptr<UIView>& view) {
    zun_bounceDelightfullyWithScale(view, 1.0);
}

void zun_bounceDelightfullyAndSlightly(const std::shared_ptr<UIView>& view) {
    zun_bounceDelightfullyWithScale(view, 0.3);
}

void zun_resetFromDelightfulEffect(const std::shared_ptr<UIView>& view) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!view) return;
    removeAllPropertyAnimations(*view->layer());
    CATransaction::begin();
    CATransaction::setDisableActions(true);
    view->layer()->setTransform(CATransform3DIdentity);
    CATransaction::commit();
}

bool zun_playExplosionBorderInView(const std::shared_ptr<UIView>& view, const std::shared_ptr<UIView>& container,
                                   const std::shared_ptr<UIColor>& tintColor) {
    auto player = ZUNExplosionBorderPlayer::initWithView(view);
    if (!player) return false;
    player->tintColor = tintColor;
    player->setContainerView(container);
    return player->play();
}

bool zun_playExplosionBorderInView(const std::shared_ptr<UIView>& view, const std::shared_ptr<UIView>& container) {
    return zun_playExplosionBorderInView(view, container, nullptr);
}

bool zun_playExplosionBorderWithTintColor(const std::shared_ptr<UIView>& view,
                                          const std::shared_ptr<UIColor>& tintColor) {
    return zun_playExplosionBorderInView(view, nullptr, tintColor);
}

bool zun_playExplosionBorder(const std::shared_ptr<UIView>& view) {
    return zun_playExplosionBorderInView(view, nullptr, nullptr);
}
