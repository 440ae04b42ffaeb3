#include "Platform/UIKit/UIGravityBehavior.h"

#include <cmath>

UIGravityBehavior::UIGravityBehavior(std::vector<std::shared_ptr<UIDynamicItem>> items) : items_(std::move(items)) {}

std::shared_ptr<UIGravityBehavior> UIGravityBehavior::initWithItems(std::vector<std::shared_ptr<UIDynamicItem>> items) {
    return std::make_shared<UIGravityBehavior>(std::move(items));
}

void UIGravityBehavior::addItem(const std::shared_ptr<UIDynamicItem>& item) {
    if (items_.add(item)) platformChanged();
}

void UIGravityBehavior::removeItem(const std::shared_ptr<UIDynamicItem>& item) {
    if (items_.remove(item)) platformChanged();
}

void UIGravityBehavior::setGravityDirection(CGVector direction) {
    direction_ = direction;
    platformChanged();
}

CGFloat UIGravityBehavior::magnitude() const {
    return std::hypot(direction_.dx, direction_.dy);
}

void UIGravityBehavior::setMagnitude(CGFloat magnitude) {
    const CGFloat current = this->magnitude();
    if (current > 0)
        setGravityDirection(CGVectorMake(direction_.dx / current * magnitude, direction_.dy / current * magnitude));
    else
        setGravityDirection(CGVectorMake(0, magnitude));
}

CGFloat UIGravityBehavior::angle() const {
    return std::atan2(direction_.dy, direction_.dx);
}

void UIGravityBehavior::setAngle(CGFloat angle) {
    setAngle(angle, magnitude());
}

void UIGravityBehavior::setAngle(CGFloat angle, CGFloat magnitude) {
    setGravityDirection(CGVectorMake(std::cos(angle) * magnitude, std::sin(angle) * magnitude));
}
