#pragma once
#include <map>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/CoreGraphics/UIGeometry.h"
#include "Platform/UIKit/UIDynamicBehavior.h"

enum UIPushBehaviorMode : long {
    UIPushBehaviorModeContinuous,
    UIPushBehaviorModeInstantaneous,
};

// A force on its items. The push direction carries the magnitude (its
// length). Scale: a magnitude of 1 accelerates an item of 100 × 100 points
// and density 1 (mass 1) by 100 points per second squared (continuous), or
// changes its speed by 100 points per second at once (instantaneous); heavier
// items move less. Applied at an offset from an item's centre (in the item's
// own, rotated, axes) the push also turns the item.
//
// An instantaneous push acts once, on the next step of its animator, and then
// is no longer active; setting it active again pushes again. A continuous
// push acts on every step while active.
class UIPushBehavior : public UIDynamicBehavior {
public:
    UIPushBehavior(std::vector<std::shared_ptr<UIDynamicItem>> items, UIPushBehaviorMode mode);
    static std::shared_ptr<UIPushBehavior> initWithItems(std::vector<std::shared_ptr<UIDynamicItem>> items,
                                                         UIPushBehaviorMode mode);

    const std::vector<std::shared_ptr<UIDynamicItem>>& items() const { return items_.items(); }
    void addItem(const std::shared_ptr<UIDynamicItem>& item);
    void removeItem(const std::shared_ptr<UIDynamicItem>& item);

    UIPushBehaviorMode mode() const { return mode_; }
    bool active() const { return active_; }
    void setActive(bool active);

    CGVector pushDirection() const { return direction_; }
    void setPushDirection(CGVector direction);
    // The direction's length; setting it scales the direction (a zero
    // direction becomes (magnitude, 0)).
    CGFloat magnitude() const;
    void setMagnitude(CGFloat magnitude);
    // Radians from the x axis, clockwise on screen.
    CGFloat angle() const;
    void setAngle(CGFloat angle);
    void setAngle(CGFloat angle, CGFloat magnitude);

    UIOffset targetOffsetFromCenterForItem(const std::shared_ptr<UIDynamicItem>& item) const;
    void setTargetOffsetFromCenter(UIOffset offset, const std::shared_ptr<UIDynamicItem>& item);

    // Points per second (squared for continuous) of a unit push on a unit mass.
    static constexpr CGFloat kPointsPerSecondPerMagnitude = 100;

    // The animator's side: an instantaneous push becomes inactive once applied.
    void platformDidApplyInstantaneousPush() { active_ = false; }

private:
    PlatformDynamicItemList items_;
    UIPushBehaviorMode mode_;
    bool active_ = true;
    CGVector direction_{0, 0};
    std::map<const UIDynamicItem*, UIOffset> offsets_;
};
