#pragma once
#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/UIKit/UIDynamicBehavior.h"

// Properties of its items: density (mass = density × width × height / 10000,
// so a 100 × 100 item of density 1 has mass 1), linear and angular
// resistance (each step multiplies the velocity by 1 / (1 + h × resistance),
// h the step in seconds), whether the item may turn; velocities given to the
// items. Elasticity and friction are kept as data (nothing collides).
// Where several item behaviours name one item, the one added last decides.
class UIDynamicItemBehavior : public UIDynamicBehavior {
public:
    explicit UIDynamicItemBehavior(std::vector<std::shared_ptr<UIDynamicItem>> items = {});
    static std::shared_ptr<UIDynamicItemBehavior> initWithItems(std::vector<std::shared_ptr<UIDynamicItem>> items);

    const std::vector<std::shared_ptr<UIDynamicItem>>& items() const { return items_.items(); }
    void addItem(const std::shared_ptr<UIDynamicItem>& item);
    void removeItem(const std::shared_ptr<UIDynamicItem>& item);

    CGFloat density() const { return density_; }
    void setDensity(CGFloat density);
    CGFloat resistance() const { return resistance_; }
    void setResistance(CGFloat resistance);
    CGFloat angularResistance() const { return angularResistance_; }
    void setAngularResistance(CGFloat resistance);
    bool allowsRotation() const { return allowsRotation_; }
    void setAllowsRotation(bool allows);
    CGFloat elasticity() const { return elasticity_; }
    void setElasticity(CGFloat elasticity) { elasticity_ = elasticity; }
    CGFloat friction() const { return friction_; }
    void setFriction(CGFloat friction) { friction_ = friction; }

    // Adds to the item's velocity (points per second; radians per second);
    // the item must be in the behaviour and the behaviour in an animator,
    // otherwise nothing happens. The getters answer the animator's current
    // velocity of the item (0 when it has none).
    void addLinearVelocity(CGPoint velocity, const std::shared_ptr<UIDynamicItem>& item);
    CGPoint linearVelocityForItem(const std::shared_ptr<UIDynamicItem>& item) const;
    void addAngularVelocity(CGFloat velocity, const std::shared_ptr<UIDynamicItem>& item);
    CGFloat angularVelocityForItem(const std::shared_ptr<UIDynamicItem>& item) const;

private:
    PlatformDynamicItemList items_;
    CGFloat density_ = 1;
    CGFloat resistance_ = 0;
    CGFloat angularResistance_ = 0;
    bool allowsRotation_ = true;
    CGFloat elasticity_ = 0;
    CGFloat friction_ = 0;
};
