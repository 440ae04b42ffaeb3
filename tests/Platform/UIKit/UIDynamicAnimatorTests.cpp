/*
 * Lets simulated time pass on a dynamics animator and compares item centres, angles and frames
 * with values worked out by hand. A scene supplies a reference view and an animator; tests add
 * behaviours, call advance to run the clock, then read the result from the items themselves. Later
 * tests use the same steps to compare two equal runs, to follow pausing and resuming, and to
 * animate layout attributes in place of views.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/UIKit/UIAttachmentBehavior.h"
#include "Platform/UIKit/UICollectionViewLayout.h"
#include "Platform/UIKit/UICollectionViewLayoutAttributes.h"
#include "Platform/UIKit/UIDynamicAnimator.h"
#include "Platform/UIKit/UIDynamicItemBehavior.h"
#include "Platform/UIKit/UIGravityBehavior.h"
#include "Platform/UIKit/UIPushBehavior.h"
#include "Platform/UIKit/UIView.h"
#include "PlatformTest.h"

namespace {

using UIDynamicAnimatorTest = PlatformTest;

// For a pure rotation a is the cosine and b the sine, so atan2 gives the angle, positive clockwise
// because y points down. The result lies between -π and π: an item turned further than half a
// circle would read as a wrapped angle.
double angleOf(const UIDynamicItem& item) {
    const CGAffineTransform t = item.transform();
    return std::atan2(t.b, t.a);
}

double distance(CGPoint a, CGPoint b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The animator is built from the reference view, so reference has to stay declared before it:
// members are initialised in declaration order. Boxes become subviews of that same view, which
// puts their centres in its coordinates.
struct DynamicsScene {
    std::shared_ptr<UIView> reference = std::make_shared<UIView>(CGRectMake(0, 0, 375, 667));
    std::shared_ptr<UIDynamicAnimator> animator = UIDynamicAnimator::initWithReferenceView(reference);
    std::shared_ptr<UIView> box(CGRect frame) {
        auto view = std::make_shared<UIView>(frame);
        reference->addSubview(view);
        return view;
    }
};

// What a scene looks like after it ran.
struct Check {
    std::string name;
    // Hands the item back through the reference parameter, because expect needs it after setUp has
    // returned; the loop below dereferences it, so it must not be left null.
    std::function<void(DynamicsScene&, std::shared_ptr<UIView>&)> setUp;
    double seconds;
    std::function<void(DynamicsScene&, UIView&)> expect;
};

TEST_F(UIDynamicAnimatorTest, BehavioursMoveItemsAsTheirParametersSayOnTheManualClock) {
    const std::vector<Check> checks{
        {"gravity of magnitude 1 moves 500 points in the first second",
         [](DynamicsScene& s, std::shared_ptr<UIView>& item) {
             item = s.box(CGRectMake(0, 0, 100, 100));
             s.animator->addBehavior(UIGravityBehavior::initWithItems({item}));
         },
         1.0,
         [](DynamicsScene&, UIView& item) {
             // Magnitude 1 stands for 1000 points/s², so after one second the centre has moved ½ ×
             // 1000 × 1² = 500 points down from 50.
             EXPECT_NEAR(item.center().y, 50 + 500, 1e-9);
             EXPECT_NEAR(item.center().x, 50, 1e-12);
         }},
        {"sideways gravity of magnitude 9, whatever the mass",
         [](DynamicsScene& s, std::shared_ptr<UIView>& item) {
             item = s.box(CGRectMake(0, 0, 300, 400));
             auto gravity = UIGravityBehavior::initWithItems({item});
             gravity->setGravityDirection(CGVectorMake(-1, 0));
             gravity->setMagnitude(9);
             auto heavy = UIDynamicItemBehavior::initWithItems({item});
             // Density raises the mass, and gravity must accelerate light and heavy items alike.
             // With 9000 points/s² for 0.5 s the item travels ½ × 9000 × 0.25 = 1125 points, from
             // x 150 to -975.
             heavy->setDensity(15);
             s.animator->addBehavior(gravity);
             s.animator->addBehavior(heavy);
         },
         0.5, [](DynamicsScene&, UIView& item) { EXPECT_NEAR(item.center().x, 150 - 0.5 * 9000 * 0.25, 1e-9); }},
        {"a continuous push of 1 accelerates a unit mass by 100 points/s²",
         [](DynamicsScene& s, std::shared_ptr<UIView>& item) {
             item = s.box(CGRectMake(0, 0, 100, 100));
             auto push = UIPushBehavior::initWithItems({item}, UIPushBehaviorModeContinuous);
             push->setPushDirection(CGVectorMake(1, 0));
             s.animator->addBehavior(push);
         },
         1.0, [](DynamicsScene&, UIView& item) { EXPECT_NEAR(item.center().x, 50 + 50, 1e-9); }},
        {"a spring attachment settles at its length",
         [](DynamicsScene& s, std::shared_ptr<UIView>& item) {
             item = s.box(CGRectMake(150, 350, 100, 100));  // centre (200, 400)
             auto spring = UIAttachmentBehavior::initWithItem(item, CGPointMake(200, 100));
             // Until a length is set, the spring has the distance at its creation, here from (200,
             // 400) to (200, 100). Shortening it to 120 afterwards is what sets the item moving.
             EXPECT_DOUBLE_EQ(spring->length(), 300);
             spring->setLength(120);
             spring->setDamping(0.5);
             spring->setFrequency(2);
             s.animator->addBehavior(spring);
         },
         6.0,
         [](DynamicsScene& s, UIView& item) {
             EXPECT_NEAR(distance(item.center(), CGPointMake(200, 100)), 120, 0.01);
             EXPECT_NEAR(item.center().x, 200, 1e-9);
             EXPECT_FALSE(s.animator->isRunning());  // at rest: paused
         }},
        {"a spring of length 0 pulls the item onto its anchor, resistance slowing it",
         [](DynamicsScene& s, std::shared_ptr<UIView>& item) {
             item = s.box(CGRectMake(0, 0, 40, 40));
             auto spring = UIAttachmentBehavior::initWithItem(item, CGPointMake(120, 80));
             spring->setLength(0);
             spring->setDamping(1);
             spring->setFrequency(5);
             auto resistance = UIDynamicItemBehavior::initWithItems({item});
             resistance->setResistance(120);
             s.animator->addBehavior(spring);
             s.animator->addBehavior(resistance);
         },
         8.0, [](DynamicsScene&, UIView& item) { EXPECT_LT(distance(item.center(), CGPointMake(120, 80)), 0.05); }},
        {"a rigid attachment holds its length",
         [](DynamicsScene& s, std::shared_ptr<UIView>& item) {
             item = s.box(CGRectMake(0, 0, 20, 20));
             // No frequency or damping is set here, which leaves the attachment rigid instead of
             // springy.
             auto rod = UIAttachmentBehavior::initWithItem(item, CGPointMake(10, 110));  // length 100
             s.animator->addBehavior(rod);
             auto push = UIPushBehavior::initWithItems({item}, UIPushBehaviorModeContinuous);
             push->setPushDirection(CGVectorMake(0.2, 0));
             s.animator->addBehavior(push);
         },
         1.0,
         [](DynamicsScene&, UIView& item) {
             EXPECT_NEAR(distance(item.center(), CGPointMake(10, 110)), 100, 1e-9);
             // The distance alone would also hold for an item that never moved; this shows that
             // the push made it swing.
             EXPECT_GT(item.center().x, 10);
         }},
        {"an instantaneous push with a target offset turns the item",
         [](DynamicsScene& s, std::shared_ptr<UIView>& item) {
             item = s.box(CGRectMake(0, 0, 100, 100));
             auto push = UIPushBehavior::initWithItems({item}, UIPushBehaviorModeInstantaneous);
             push->setPushDirection(CGVectorMake(1, 0));
             push->setTargetOffsetFromCenter(UIOffsetMake(0, -50), item);  // the top edge, pushed right
             s.animator->addBehavior(push);
         },
         0.5,
         [](DynamicsScene& s, UIView& item) {
             // Δv = 100 / mass 1; Δω = 50 × 100 / (1 × (100² + 100²) / 12) = 3 rad/s, clockwise.
             EXPECT_NEAR(item.center().x, 50 + 100 * 0.5, 1e-9);
             // Offset (0, -50) and push (1, 0) give a positive turning moment, hence clockwise.
             // Half a second at 3 rad/s is 1.5 rad, still below π, so angleOf reads it unwrapped.
             EXPECT_NEAR(angleOf(item), 3 * 0.5, 1e-9);
             auto push = std::dynamic_pointer_cast<UIPushBehavior>(s.animator->behaviors()[0]);
             EXPECT_FALSE(push->active());
         }},
        {"item resistance damps a velocity and angular resistance a spin",
         [](DynamicsScene& s, std::shared_ptr<UIView>& item) {
             item = s.box(CGRectMake(0, 0, 100, 100));
             auto properties = UIDynamicItemBehavior::initWithItems({item});
             properties->setResistance(10);
             properties->setAngularResistance(10);
             s.animator->addBehavior(properties);
             properties->addLinearVelocity(CGPointMake(400, 0), item);
             properties->addAngularVelocity(2, item);
             EXPECT_EQ(properties->linearVelocityForItem(item), CGPointMake(400, 0));
         },
         3.0,
         [](DynamicsScene& s, UIView& item) {
             // Each substep h multiplies the velocity by 1 / (1 + h r): the item coasts
             // v0 (1 + h r) / r in all (v0 / r = 40 points as h → 0), the spin likewise.
             const double h = UIDynamicAnimator::kFrameDuration / UIDynamicAnimator::kSubsteps;
             // The sum is h v0 (1 + q + q² + …) with q = 1 / (1 + h r), which comes to v0 (1 + h
             // r) / r: the first substep counts at the undamped velocity. The tolerance covers the
             // tail still missing after a finite run.
             EXPECT_NEAR(item.center().x, 50 + 400 * (1 + h * 10) / 10, 0.01);
             EXPECT_NEAR(angleOf(item), 2 * (1 + h * 10) / 10, 1e-4);
             EXPECT_FALSE(s.animator->isRunning());
         }},
    };
    for (const auto& check : checks) {
        SCOPED_TRACE(check.name);
        DynamicsScene scene;
        std::shared_ptr<UIView> item;
        check.setUp(scene, item);
        advance(check.seconds);
        check.expect(scene, *item);
    }
}

// Every frame's centre and transform of a card thrown as the card deck does.
std::vector<std::vector<double>> throwCard() {
    // Everything is built afresh, while the clock runs on from one call to the next; equal frames
    // therefore show that the simulation depends on its steps, not on absolute time.
    DynamicsScene scene;
    auto card = scene.box(CGRectMake(20, 100, 328, 428));
    card->setTransform(CGAffineTransformMakeRotation(0.1));
    auto properties = UIDynamicItemBehavior::initWithItems({card});
    properties->setResistance(10);
    properties->setDensity(15);
    auto push = UIPushBehavior::initWithItems({card}, UIPushBehaviorModeInstantaneous);
    push->setMagnitude(800 * 4);
    push->setPushDirection(CGVectorMake(-800, 80));
    push->setTargetOffsetFromCenter(UIOffsetMake(30, 60), card);
    auto gravity = UIGravityBehavior::initWithItems({card});
    gravity->setGravityDirection(CGVectorMake(-1, 0));
    gravity->setMagnitude(9);
    std::vector<std::vector<double>> frames;
    // Recorded from gravity, whose steady pull keeps the animator from coming to rest, so the
    // whole second is logged. The lambda refers to locals of this function and must not run after
    // it returns.
    gravity->setAction([&] {
        const CGAffineTransform t = card->transform();
        frames.push_back({card->center().x, card->center().y, t.a, t.b, t.c, t.d});
    });
    scene.animator->addBehavior(properties);
    scene.animator->addBehavior(push);
    scene.animator->addBehavior(gravity);
    advance(1.0);
    return frames;
}

TEST_F(UIDynamicAnimatorTest, TheSameStepsGiveTheSameFramesAndActionsRunOncePerFrame) {
    const auto first = throwCard();
    const auto second = throwCard();
    // One second holds 60 frames; an action run in each substep would log kSubsteps times as many.
    // ASSERT stops on a wrong count, since front and back of an empty vector are undefined.
    ASSERT_EQ(first.size(), 60U);
    EXPECT_EQ(first, second);                      // bit for bit
    EXPECT_LT(first.back()[0], first.front()[0]);  // thrown to the left
    EXPECT_NE(first.back()[3], first.front()[3]);  // and turning
}

// Both callbacks write to one list, so their order is recorded along with their number, and a
// doubled resume or pause would show up too.
class PauseRecorder : public UIDynamicAnimatorDelegate {
public:
    void dynamicAnimatorWillResume(UIDynamicAnimator&) override { events.push_back("resume"); }
    void dynamicAnimatorDidPause(UIDynamicAnimator&) override { events.push_back("pause"); }
    std::vector<std::string> events;
};

TEST_F(UIDynamicAnimatorTest, ItPausesAtRestAndResumesWhenToldOfAChange) {
    DynamicsScene scene;
    auto recorder = std::make_shared<PauseRecorder>();
    scene.animator->setDelegate(recorder);
    auto item = scene.box(CGRectMake(0, 0, 50, 50));
    auto spring = UIAttachmentBehavior::initWithItem(item, item->center());  // already at rest
    spring->setFrequency(3);
    spring->setDamping(1);
    scene.animator->addBehavior(spring);
    EXPECT_TRUE(scene.animator->isRunning());
    advance(0.5);
    EXPECT_FALSE(scene.animator->isRunning());
    const double firstRun = scene.animator->elapsedTime();
    EXPECT_LT(firstRun, 0.5);  // paused: the clock ran on without it

    item->setCenter(CGPointMake(25, 75));
    // The animator is paused and has to be told that the centre was changed from outside: this
    // call makes it take up the new position and run again.
    scene.animator->updateItemUsingCurrentState(item);
    EXPECT_TRUE(scene.animator->isRunning());
    advance(3);
    EXPECT_NEAR(item->center().y, 25, 0.01);
    EXPECT_FALSE(scene.animator->isRunning());
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"resume", "pause", "resume", "pause"}));
    EXPECT_GT(scene.animator->elapsedTime(), firstRun + 0.3);  // only the time it ran
    EXPECT_LT(scene.animator->elapsedTime(), firstRun + 3);

    scene.animator->removeAllBehaviors();
    EXPECT_TRUE(scene.animator->behaviors().empty());
    // The test still holds the spring, so its link back to the animator has to be cleared on
    // removal.
    EXPECT_EQ(spring->dynamicAnimator(), nullptr);
}

class CountingLayout : public UICollectionViewLayout {
public:
    void invalidateLayout() override {
        ++invalidations;
        UICollectionViewLayout::invalidateLayout();
    }
    int invalidations = 0;
};

TEST_F(UIDynamicAnimatorTest, TheLayoutFormAnimatesAttributesAndInvalidatesTheLayoutEachFrame) {
    auto layout = std::make_shared<CountingLayout>();
    auto animator = UIDynamicAnimator::initWithCollectionViewLayout(layout);
    EXPECT_EQ(animator->collectionViewLayout(), layout);
    auto cell = UICollectionViewLayoutAttributes::layoutAttributesForCellWithIndexPath(NSIndexPath{0, 3});
    cell->setFrame(CGRectMake(0, 100, 320, 40));
    auto header = UICollectionViewLayoutAttributes::layoutAttributesForSupplementaryViewOfKind(
        UICollectionElementKindSectionHeader, NSIndexPath{0, 0});
    header->setFrame(CGRectMake(0, 0, 320, 30));
    // Joins the animator without items; the loop adds them later, so the animator must also take
    // up items that arrive in a behaviour it already has.
    auto resistance = UIDynamicItemBehavior::initWithItems({});
    resistance->setResistance(120);
    animator->addBehavior(resistance);
    for (const auto& attributes : {cell, header}) {
        // Each spring is anchored at its item's own centre, so both items begin at rest, the cell
        // at (160, 120).
        auto spring = UIAttachmentBehavior::initWithItem(attributes, attributes->center());
        spring->setLength(0);
        spring->setDamping(1);
        spring->setFrequency(5);
        animator->addBehavior(spring);
        resistance->addItem(attributes);
    }
    EXPECT_EQ(animator->layoutAttributesForCellAtIndexPath(NSIndexPath{0, 3}), cell);
    EXPECT_EQ(animator->layoutAttributesForCellAtIndexPath(NSIndexPath{0, 4}), nullptr);
    EXPECT_EQ(
        animator->layoutAttributesForSupplementaryViewOfKind(UICollectionElementKindSectionHeader, NSIndexPath{0, 0}),
        header);
    // y 90 to 110 meets the cell (100 to 140) but not the header (0 to 30); the second rectangle
    // takes in both.
    EXPECT_EQ(animator->itemsInRect(CGRectMake(0, 90, 320, 20)).size(), 1U);
    EXPECT_EQ(animator->itemsInRect(CGRectMake(0, 0, 320, 200)).size(), 2U);

    // The chat layout's scroll step: move the item off its rest, let it spring back.
    cell->setCenter(CGPointMake(160, 140));
    animator->updateItemUsingCurrentState(cell);
    advance(0.5);
    EXPECT_GT(layout->invalidations, 10);
    // Still on the way back, between its rest at 120 and the 140 it was moved to; the run that
    // follows lets it settle.
    EXPECT_GT(cell->center().y, 120);
    EXPECT_LT(cell->center().y, 140);
    advance(5);
    EXPECT_NEAR(cell->center().y, 120, 0.05);
}

}  // namespace
