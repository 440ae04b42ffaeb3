#pragma once
#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/UIKit/UIDynamicBehavior.h"

// A constant acceleration of its items, whatever their mass: a magnitude of 1
// is 1000 points per second squared. The direction vector carries the
// magnitude (its length); default straight down, (0, 1).
class UIGravityBehavior : public UIDynamicBehavior {
public:
    explicit UIGravityBehavior(std::vector<std::shared_ptr<UIDynamicItem>> items = {});
    static std::shared_ptr<UIGravityBehavior> initWithItems(std::vector<std::shared_ptr<UIDynamicItem>> items);

    const std::vector<std::shared_ptr<UIDynamicItem>>& items() const { return items_.items(); }
    void addItem(const std::shared_ptr<UIDynamicItem>& item);
    void removeItem(const std::shared_ptr<UIDynamicItem>& item);

    CGVector gravityDirection() const { return direction_; }
    void setGravityDirection(CGVector direction);
    // The direction's length; setting it scales the direction (a zero
    // direction becomes (0, magnitude)).
    CGFloat magnitude() const;
    void setMagnitude(CGFloat magnitude);
    // Radians from the x axis, clockwise on screen (y points down).
    CGFloat angle() const;
    void setAngle(CGFloat angle);
    void setAngle(CGFloat angle, CGFloat magnitude);

    // Points per second squared.
    static constexpr CGFloat kPointsPerSecondSquaredPerMagnitude = 1000;

private:
    PlatformDynamicItemList items_;
    CGVector direction_{0, 1};
};
