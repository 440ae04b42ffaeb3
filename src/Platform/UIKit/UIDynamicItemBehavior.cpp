#include "Platform/UIKit/UIDynamicItemBehavior.h"

#include <algorithm>

#include "Platform/UIKit/UIDynamicAnimator.h"

UIDynamicItemBehavior::UIDynamicItemBehavior(std::vector<std::shared_ptr<UIDynamicItem>> items)
    : items_(std::move(items)) {}

std::shared_ptr<UIDynamicItemBehavior> UIDynamicItemBehavior::initWithItems(
    std::vector<std::shared_ptr<UIDynamicItem>> items) {
    return std::make_shared<UIDynamicItemBehavior>(std::move(items));
}

void UIDynamicItemBehavior::addItem(const std::shared_ptr<UIDynamicItem>& item) {
    if (items_.add(item)) platformChanged();
}

void UIDynamicItemBehavior::removeItem(const std::shared_ptr<UIDynamicItem>& item) {
    if (items_.remove(item)) platformChanged();
}

void UIDynamicItemBehavior::setDensity(CGFloat density) {
    density_ = std::max<CGFloat>(0, density);
    platformChanged();
}

void UIDynamicItemBehavior::setResistance(CGFloat resistance) {
    resistance_ = std::max<CGFloat>(0, resistance);
    platformChanged();
}

void UIDynamicItemBehavior::setAngularResistance(CGFloat resistance) {
    angularResistance_ = std::max<CGFloat>(0, resistance);
    platformChanged();
}

void UIDynamicItemBehavior::setAllowsRotation(bool allows) {
    allowsRotation_ = allows;
    platformChanged();
}

void UIDynamicItemBehavior::addLinearVelocity(CGPoint velocity, const std::shared_ptr<UIDynamicItem>& item) {
    auto animator = dynamicAnimator();
    if (!animator || !item || !items_.contains(item.get())) return;
    animator->platformAddVelocity(*item, velocity, 0);
}

CGPoint UIDynamicItemBehavior::linearVelocityForItem(const std::shared_ptr<UIDynamicItem>& item) const {
    CGPoint linear = CGPointZero;
    CGFloat angular = 0;
    if (auto animator = dynamicAnimator(); animator && item) animator->platformVelocity(*item, linear, angular);
    return linear;
}

void UIDynamicItemBehavior::addAngularVelocity(CGFloat velocity, const std::shared_ptr<UIDynamicItem>& item) {
    auto animator = dynamicAnimator();
    if (!animator || !item || !items_.contains(item.get())) return;
    animator->platformAddVelocity(*item, CGPointZero, velocity);
}

CGFloat UIDynamicItemBehavior::angularVelocityForItem(const std::shared_ptr<UIDynamicItem>& item) const {
    CGPoint linear = CGPointZero;
    CGFloat angular = 0;
    if (auto animator = dynamicAnimator(); animator && item) animator->platformVelocity(*item, linear, angular);
    return angular;
}
