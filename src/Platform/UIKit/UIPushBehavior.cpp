#include "Platform/UIKit/UIPushBehavior.h"

#include <cmath>

UIPushBehavior::UIPushBehavior(std::vector<std::shared_ptr<UIDynamicItem>> items, UIPushBehaviorMode mode)
    : items_(std::move(items)), mode_(mode) {}

std::shared_ptr<UIPushBehavior> UIPushBehavior::initWithItems(std::vector<std::shared_ptr<UIDynamicItem>> items,
                                                              UIPushBehaviorMode mode) {
    return std::make_shared<UIPushBehavior>(std::move(items), mode);
}

void UIPushBehavior::addItem(const std::shared_ptr<UIDynamicItem>& item) {
    if (items_.add(item)) platformChanged();
}

void UIPushBehavior::removeItem(const std::shared_ptr<UIDynamicItem>& item) {
    if (!items_.remove(item)) return;
    offsets_.erase(item.get());
    platformChanged();
}

void UIPushBehavior::setActive(bool active) {
    active_ = active;
    platformChanged();
}

void UIPushBehavior::setPushDirection(CGVector direction) {
    direction_ = direction;
    platformChanged();
}

CGFloat UIPushBehavior::magnitude() const {
    return std::hypot(direction_.dx, direction_.dy);
}

void UIPushBehavior::setMagnitude(CGFloat magnitude) {
    const CGFloat current = this->magnitude();
    if (current > 0)
        setPushDirection(CGVectorMake(direction_.dx / current * magnitude, direction_.dy / current * magnitude));
    else
        setPushDirection(CGVectorMake(magnitude, 0));
}

CGFloat UIPushBehavior::angle() const {
    return std::atan2(direction_.dy, direction_.dx);
}

void UIPushBehavior::setAngle(CGFloat angle) {
    setAngle(angle, magnitude());
}

void UIPushBehavior::setAngle(CGFloat angle, CGFloat magnitude) {
    setPushDirection(CGVectorMake(std::cos(angle) * magnitude, std::sin(angle) * magnitude));
}

UIOffset UIPushBehavior::targetOffsetFromCenterForItem(const std::shared_ptr<UIDynamicItem>& item) const {
    auto it = offsets_.find(item.get());
    return it == offsets_.end() ? UIOffsetZero : it->second;
}

void UIPushBehavior::setTargetOffsetFromCenter(UIOffset offset, const std::shared_ptr<UIDynamicItem>& item) {
    if (!item || !items_.contains(item.get())) return;
    offsets_[item.get()] = offset;
    platformChanged();
}
