#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/Foundation/NSObject.h"
#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/NSIndexPath.h"
#include "Platform/UIKit/UIDynamicItem.h"

class UICollectionViewLayout;
class UICollectionViewLayoutAttributes;
class UIDynamicBehavior;
class UIView;
struct PlatformDynamicsWorld;

class UIDynamicAnimatorDelegate {
public:
    virtual ~UIDynamicAnimatorDelegate() = default;
    virtual void dynamicAnimatorWillResume(class UIDynamicAnimator& animator) { (void)animator; }
    virtual void dynamicAnimatorDidPause(class UIDynamicAnimator& animator) { (void)animator; }
};

// Runs UIKit Dynamics behaviours on their items: a fixed-step integrator of
// ours on the platform's animation ticker (PlatformAnimationTicker), so the
// platform clock drives it and the same steps give the same frames.
//
// Time: the animator starts when it gets work (a behaviour with items, a
// velocity, an item told to take its state) and then steps once per frame,
// every 1/60 s from that moment; each frame integrates 1/60 s in four equal
// substeps (velocity Verlet for the forces, resistance applied implicitly),
// writes every item's centre and rotation transform, and runs the behaviours'
// actions. Frames missed (the clock jumped) are caught up, at most 30 at a
// time. When every item stayed still for a frame (moved less than 0.001
// point, turned less than 1e-5 rad) the animator pauses; a change of a
// behaviour, a velocity or an item's state resumes it. The delegate hears of
// both.
//
// Items: the union of its behaviours' items, in the order they first
// appeared; an item joins at rest with its current centre and the rotation of
// its transform. The items' centres are in the reference view's coordinates
// (or the collection view's content, for the layout form).
//
// The layout form moves layout attributes (copies the layout made) and
// invalidates the layout after every frame, so the collection view asks for
// the attributes again; itemsInRect and layoutAttributesFor… answer them.
//
// Owns its behaviours; holds the reference view and the layout weakly.
// Main thread only.
class UIDynamicAnimator : public NSObject {
public:
    explicit UIDynamicAnimator(PassKey<UIDynamicAnimator>);
    ~UIDynamicAnimator() override;

    static std::shared_ptr<UIDynamicAnimator> initWithReferenceView(const std::shared_ptr<UIView>& view);
    static std::shared_ptr<UIDynamicAnimator> initWithCollectionViewLayout(
        const std::shared_ptr<UICollectionViewLayout>& layout);

    std::shared_ptr<UIView> referenceView() const { return referenceView_.lock(); }
    std::shared_ptr<UICollectionViewLayout> collectionViewLayout() const { return layout_.lock(); }

    // A behaviour already here (or in another animator) is ignored.
    void addBehavior(const std::shared_ptr<UIDynamicBehavior>& behavior);
    void removeBehavior(const std::shared_ptr<UIDynamicBehavior>& behavior);
    void removeAllBehaviors();
    const std::vector<std::shared_ptr<UIDynamicBehavior>>& behaviors() const { return behaviors_; }

    // Items whose frame (centre ± half the bounds size) meets rect.
    std::vector<std::shared_ptr<UIDynamicItem>> itemsInRect(CGRect rect) const;
    // The item reads its centre and rotation from the item again (its
    // velocity stays).
    void updateItemUsingCurrentState(const std::shared_ptr<UIDynamicItem>& item);

    // The layout form's items (null when none is animated).
    std::shared_ptr<UICollectionViewLayoutAttributes> layoutAttributesForCellAtIndexPath(NSIndexPath indexPath) const;
    std::shared_ptr<UICollectionViewLayoutAttributes> layoutAttributesForSupplementaryViewOfKind(
        const std::string& kind, NSIndexPath indexPath) const;

    // Whether it steps (not paused, with items).
    bool isRunning() const;
    // Seconds integrated while running.
    double elapsedTime() const;

    std::shared_ptr<UIDynamicAnimatorDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<UIDynamicAnimatorDelegate>& delegate) { delegate_ = delegate; }

    static constexpr double kFrameDuration = 1.0 / 60.0;
    static constexpr int kSubsteps = 4;

    // The behaviours' side: something changed; wake up.
    void platformBehaviorChanged();
    // Velocities of UIDynamicItemBehavior.
    void platformAddVelocity(const UIDynamicItem& item, CGPoint linear, CGFloat angular);
    bool platformVelocity(const UIDynamicItem& item, CGPoint& linear, CGFloat& angular) const;

private:
    void resume();
    void pause();
    void scheduleFrame();
    void frame();

    std::weak_ptr<UIView> referenceView_;
    std::weak_ptr<UICollectionViewLayout> layout_;
    std::weak_ptr<UIDynamicAnimatorDelegate> delegate_;
    std::vector<std::shared_ptr<UIDynamicBehavior>> behaviors_;
    std::unique_ptr<PlatformDynamicsWorld> world_;
    bool running_ = false;
    double lastFrameTime_ = 0;
    uint64_t ticket_ = 0;
};
