/*
 * Drives layer animations on a clock that moves only as a test advances it, and compares what the
 * presentation layer shows with exact arithmetic on the elapsed time. A test adds an animation to
 * a layer, advances, and reads the presented value; the model value stays what the setters made
 * it. Start and stop messages and transaction completions are delivered on later turns of the run
 * loop, so tests call pump or advance before reading the log. Expected times assume that nothing
 * else moves the clock between adding and advancing, except where a test measures it.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Platform/QuartzCore/CAAnimationGroup.h"
#include "Platform/QuartzCore/CABasicAnimation.h"
#include "Platform/QuartzCore/CAKeyframeAnimation.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/QuartzCore/CAMediaTimingFunction.h"
#include "Platform/QuartzCore/CAShapeLayer.h"
#include "Platform/QuartzCore/CASpringAnimation.h"
#include "Platform/QuartzCore/CATransaction.h"
#include "Platform/QuartzCore/CATransition.h"
#include "QuartzCoreTest.h"

namespace {

using Animations = QuartzCoreTest;

// Sets no timing function, and the tests count on linear progress from it: 0 to 1 over one second
// shows 0.25 after a quarter of a second.
std::shared_ptr<CABasicAnimation> basic(const std::string& keyPath, PlatformAnimationValue from,
                                        PlatformAnimationValue to, double duration) {
    auto a = CABasicAnimation::animationWithKeyPath(keyPath);
    a->fromValue = std::move(from);
    a->toValue = std::move(to);
    a->duration = duration;
    return a;
}

// Reads the value on screen, not the model. Should NAN come back, it fails every comparison, so a
// key path without a number cannot pass by accident.
double presented(const CALayer& layer, const std::string& keyPath) {
    return layer.presentationLayer()->valueForKeyPath(keyPath).doubleValue(NAN);
}

TEST_F(Animations, BasicAnimationPresentsInterpolatedValuesThenTheModel) {
    auto layer = CALayer::layer();
    // The model value lies between the animation's ends. At 0.25 s both happen to be 0.25, so it
    // is the 0.75 reading that tells them apart, and the last 0.25 is the model again after
    // removal.
    layer->setOpacity(0.25);
    layer->addAnimation(basic("opacity", 0.0, 1.0, 1.0), "fade");
    EXPECT_EQ(layer->opacity(), 0.25);  // the model is untouched
    EXPECT_DOUBLE_EQ(presented(*layer, "opacity"), 0);
    advance(0.25);
    EXPECT_NEAR(presented(*layer, "opacity"), 0.25, 1e-9);
    advance(0.5);
    EXPECT_NEAR(presented(*layer, "opacity"), 0.75, 1e-9);
    advance(0.25);
    EXPECT_EQ(layer->animationForKey("fade"), nullptr);
    EXPECT_NEAR(presented(*layer, "opacity"), 0.25, 1e-9);
}

TEST_F(Animations, FillForwardsKeepsTheEndValueWhileTheAnimationStays) {
    auto layer = CALayer::layer();
    auto a = basic("position", CGPointMake(0, 0), CGPointMake(100, 50), 1);
    a->fillMode = kCAFillModeForwards;
    // Both settings are needed: the fill mode holds the end value, but only for as long as the
    // animation stays on the layer, and by default it is taken off when it ends.
    a->removedOnCompletion = false;
    layer->addAnimation(a, "move");
    advance(5);
    ASSERT_NE(layer->animationForKey("move"), nullptr);
    EXPECT_EQ(layer->presentationLayer()->position(), CGPointMake(100, 50));
    layer->removeAnimationForKey("move");
    // The model position was never set, so dropping the animation makes the layer jump back to
    // zero.
    EXPECT_EQ(layer->presentationLayer()->position(), CGPointZero);
}

TEST_F(Animations, DelayedAnimationActsBeforeItsStartOnlyWithBackwardsFill) {
    auto layer = CALayer::layer();
    layer->setOpacity(0.5);
    auto plain = basic("opacity", 0.0, 1.0, 1);
    // The begin time is absolute, on the layer's own time line, which equals the clock here
    // because the speed is 1.
    plain->beginTime = CACurrentMediaTime() + 1;
    layer->addAnimation(plain, "plain");
    EXPECT_DOUBLE_EQ(presented(*layer, "opacity"), 0.5);
    layer->removeAllAnimations();

    auto filled = basic("opacity", 0.0, 1.0, 1);
    filled->beginTime = CACurrentMediaTime() + 1;
    filled->fillMode = kCAFillModeBackwards;
    layer->addAnimation(filled, "filled");
    // One second before its start the animation already shows its from value, 0, instead of the
    // model's 0.5.
    EXPECT_DOUBLE_EQ(presented(*layer, "opacity"), 0);
    advance(1.5);
    // 1.5 s after adding, less the delay of 1 s, leaves half of the one-second duration.
    EXPECT_NEAR(presented(*layer, "opacity"), 0.5, 1e-9);
}

TEST_F(Animations, TimingTable) {
    struct Case {
        const char* name;
        double repeatCount;
        bool autoreverses;
        double at;
        double expected;
    };
    // Each pass lasts 1 s. At 1.25 s a repeating animation is 0.25 into its second pass. With
    // autoreverse a cycle takes 2 s: at 1.5 s it is half-way back, and at 2.25 s it is 0.25 into
    // the next cycle. A count of 1.5 ends at 1.5 s, so 1.25 s is still inside, and a count of 0
    // plays once.
    const Case cases[] = {
        {"first half", 0, false, 0.5, 0.5},
        {"second repeat", 3, false, 1.25, 0.25},
        {"reversing", 0, true, 1.5, 0.5},
        {"reversing, second cycle", 2, true, 2.25, 0.25},
        {"half a repeat more", 1.5, false, 1.25, 0.25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto layer = CALayer::layer();
        auto a = basic("opacity", 0.0, 1.0, 1);
        a->repeatCount = c.repeatCount;
        a->autoreverses = c.autoreverses;
        const double start = CACurrentMediaTime();
        layer->addAnimation(a, "a");
        // Subtracts whatever the clock has already moved since the start, so the reading falls
        // exactly at c.at.
        advance(c.at - (CACurrentMediaTime() - start));
        EXPECT_NEAR(presented(*layer, "opacity"), c.expected, 1e-9);
    }
}

TEST_F(Animations, CumulativeRotationKeepsTurning) {
    // The ring spinner: a full turn per 0.5 s, cumulative, many repeats.
    auto layer = CALayer::layer();
    auto spin = CABasicAnimation::animationWithKeyPath("transform.rotation.z");
    // Only the end is given, so the turn starts from the angle shown, which is 0. The value is a
    // float, and its rounding is why the angle checks below allow 1e-6 instead of 1e-9.
    spin->toValue = static_cast<float>(2 * M_PI);
    spin->duration = 0.5;
    spin->cumulative = true;
    spin->repeatCount = 32767;
    layer->addAnimation(spin, "rotationAnimation");
    advance(0.125);
    // 0.125 s is a quarter of the 0.5 s turn, hence π/2.
    EXPECT_NEAR(presented(*layer, "transform.rotation.z"), M_PI / 2, 1e-6);
    advance(1.0);  // two more turns; the matrix shows the angle modulo a turn
    const CATransform3D t = layer->presentationLayer()->transform();
    // After 1.125 s the layer has made 2.25 turns, or 4.5π; atan2 on the matrix gives that back
    // within one turn as π/2.
    EXPECT_NEAR(std::atan2(t.m12, t.m11), M_PI / 2, 1e-6);
    // Adding again under the key replaces: still one animation.
    layer->addAnimation(spin, "rotationAnimation");
    EXPECT_EQ(layer->animationKeys(), (std::vector<std::string>{"rotationAnimation"}));
}

TEST_F(Animations, ScaleKeyPathAnimatesAllAxesAndToOnlyStartsFromWhatIsShown) {
    auto layer = CALayer::layer();
    auto grow = CABasicAnimation::animationWithKeyPath("transform.scale");
    grow->fromValue = 0.0;
    grow->toValue = 1.0;
    grow->duration = 1;
    grow->fillMode = kCAFillModeForwards;
    grow->removedOnCompletion = false;
    layer->addAnimation(grow, "grow");
    advance(0.5);
    const CATransform3D t = layer->presentationLayer()->transform();
    // The single scale value has to reach both the x and the y entry of the matrix.
    EXPECT_NEAR(t.m11, 0.5, 1e-9);
    EXPECT_NEAR(t.m22, 0.5, 1e-9);

    // An animation with only a to value starts from the shown 0.5.
    auto shrink = CABasicAnimation::animationWithKeyPath("transform.scale");
    shrink->toValue = 0.0;
    shrink->duration = 1;
    // Using the key of the running animation replaces it, yet the new start must be the 0.5 on
    // screen at that moment and not the model's scale of 1. Half-way from 0.5 to 0 then gives
    // 0.25.
    layer->addAnimation(shrink, "grow");
    EXPECT_NEAR(presented(*layer, "transform.scale.x"), 0.5, 1e-9);
    advance(0.5);
    EXPECT_NEAR(presented(*layer, "transform.scale.x"), 0.25, 1e-9);
}

TEST_F(Animations, TimingFunctionsShapeProgress) {
    auto linear = CAMediaTimingFunction::functionWithName(kCAMediaTimingFunctionLinear);
    auto easeIn = CAMediaTimingFunction::functionWithName(kCAMediaTimingFunctionEaseIn);
    auto easeOut = CAMediaTimingFunction::functionWithName(kCAMediaTimingFunctionEaseOut);
    auto easeInOut = CAMediaTimingFunction::functionWithName(kCAMediaTimingFunctionEaseInEaseOut);
    EXPECT_DOUBLE_EQ(linear->solve(0.3), 0.3);
    // Easing in lags behind linear progress early on and easing out runs ahead; the exact curve is
    // left open.
    EXPECT_LT(easeIn->solve(0.3), 0.3);
    EXPECT_GT(easeOut->solve(0.3), 0.3);
    EXPECT_NEAR(easeInOut->solve(0.5), 0.5, 1e-9);
    // Easing in and out is symmetric about the middle, so the progress at t and at 1 − t adds up
    // to 1.
    EXPECT_NEAR(easeInOut->solve(0.25) + easeInOut->solve(0.75), 1, 1e-9);
    // An unknown name gives null, so callers passing names from data have to check the result.
    EXPECT_EQ(CAMediaTimingFunction::functionWithName("bouncy"), nullptr);
    auto custom = CAMediaTimingFunction::functionWithControlPoints(0.5, 0, 0.5, 1);
    double p[2];
    // Index 2 is the second of the two points passed in, (0.5, 1), written as x then y; p
    // therefore needs room for two doubles.
    custom->getControlPointAtIndex(2, p);
    EXPECT_EQ(p[0], 0.5);
    EXPECT_EQ(p[1], 1);
    EXPECT_DOUBLE_EQ(custom->solve(0), 0);
    EXPECT_DOUBLE_EQ(custom->solve(1), 1);
}

TEST_F(Animations, KeyframesFollowKeyTimesAndSegmentCurves) {
    // The shake: values 0, -o, 0.7o, ... over key times.
    auto layer = CALayer::layer();
    auto shake = CAKeyframeAnimation::animationWithKeyPath("transform.translation.x");
    shake->values = {0.0, -30.0, 21.0, 0.0};
    // One key time per value. 0.25 s is half-way through the first segment, from 0 to −30, giving
    // −15; 0.625 s is half-way between 0.5 and 0.75, giving (−30 + 21) / 2 = −4.5.
    shake->keyTimes = {0, 0.5, 0.75, 1};
    shake->duration = 1;
    layer->addAnimation(shake, "ZUNShakeAnimationKey");
    advance(0.25);
    EXPECT_NEAR(presented(*layer, "transform.translation.x"), -15, 1e-9);
    advance(0.375);  // 0.625: half-way from -30 to 21
    EXPECT_NEAR(presented(*layer, "transform.translation.x"), -4.5, 1e-9);

    auto discrete = CAKeyframeAnimation::animationWithKeyPath("opacity");
    discrete->values = {0.0, 0.5, 1.0};
    // Discrete mode holds a value until the next key and does not blend. Without key times the
    // three keys lie evenly at 0, 0.5 and 1, so 0.4 s still shows 0 and 0.6 s shows 0.5.
    discrete->calculationMode = kCAAnimationDiscrete;
    discrete->duration = 1;
    auto other = CALayer::layer();
    other->addAnimation(discrete, "d");
    advance(0.4);
    EXPECT_EQ(presented(*other, "opacity"), 0);
    advance(0.2);
    EXPECT_EQ(presented(*other, "opacity"), 0.5);
}

TEST_F(Animations, KeyframePathMovesThroughItsVertices) {
    auto layer = CALayer::layer();
    CGPath path;
    path.moveToPoint(CGPointMake(0, 0));
    path.addLineToPoint(CGPointMake(100, 0));
    path.addLineToPoint(CGPointMake(100, 100));
    auto move = CAKeyframeAnimation::animationWithKeyPath("position");
    move->path = path;
    // Key times pair with the path's vertices, not with its length. Two equally long sides take
    // 0.8 s and 0.2 s: at 0.4 s the point is half-way along the first, at 0.9 s half-way along the
    // second.
    move->keyTimes = {0, 0.8, 1};
    move->duration = 1;
    layer->addAnimation(move, "p");
    advance(0.4);
    CGPoint p = layer->presentationLayer()->position();
    EXPECT_NEAR(p.x, 50, 1e-9);
    EXPECT_NEAR(p.y, 0, 1e-9);
    advance(0.5);
    p = layer->presentationLayer()->position();
    EXPECT_NEAR(p.x, 100, 1e-9);
    EXPECT_NEAR(p.y, 50, 1e-9);
}

TEST_F(Animations, GroupMembersRunOnTheGroupsTimeLine) {
    auto layer = CALayer::layer();
    auto fade = basic("opacity", 0.0, 1.0, 0);  // takes the group's duration
    auto move = basic("position.x", 0.0, 10.0, 0.5);
    // Counted from the start of the group, unlike the clock-based begin time of an animation added
    // directly to a layer. At 0.25 s the move has not begun and the model's 0 shows; at 0.75 s it
    // is half done, giving 5.
    move->beginTime = 0.5;
    auto group = std::make_shared<CAAnimationGroup>();
    group->animations = {fade, move};
    group->duration = 1;
    layer->addAnimation(group, "group");
    advance(0.25);
    EXPECT_NEAR(presented(*layer, "opacity"), 0.25, 1e-9);
    EXPECT_NEAR(presented(*layer, "position.x"), 0, 1e-9);
    advance(0.5);
    EXPECT_NEAR(presented(*layer, "opacity"), 0.75, 1e-9);
    EXPECT_NEAR(presented(*layer, "position.x"), 5, 1e-9);
}

TEST_F(Animations, SpringSettlesAtItsTarget) {
    auto spring = CASpringAnimation::animationWithKeyPath("position.y");
    spring->fromValue = 0.0;
    spring->toValue = 100.0;
    spring->damping = 5;  // under-damped: overshoots
    // Read after the damping is set, because the settling time depends on the spring's parameters.
    spring->duration = spring->settlingDuration();
    EXPECT_GT(spring->duration, 0.5);
    EXPECT_LT(spring->duration, 5);
    double peak = 0;
    // Samples the curve every 0.01 s; a peak above 1.05 proves that the spring passes its target
    // before coming to rest.
    for (double t = 0; t < spring->duration; t += 0.01) peak = std::max(peak, spring->fractionAtTime(t));
    EXPECT_GT(peak, 1.05);
    EXPECT_NEAR(spring->fractionAtTime(spring->duration), 1, 0.001);

    auto layer = CALayer::layer();
    // The model already holds the target, so nothing jumps when the animation is removed.
    layer->setPosition(CGPointMake(0, 100));
    spring->fillMode = kCAFillModeBackwards;
    layer->addAnimation(spring, "spring");
    EXPECT_NEAR(presented(*layer, "position.y"), 0, 1e-9);
    // Stops just short of the end, while the animation is still on the layer. The tolerance of 0.2
    // out of 100 leaves room for the swing that remains.
    advance(spring->duration - 0.001);
    EXPECT_NEAR(presented(*layer, "position.y"), 100, 0.2);
    advance(0.01);
    EXPECT_TRUE(layer->animationKeys().empty());
}

TEST_F(Animations, DelegateHearsStartAndStopOnTheClockInOrder) {
    std::vector<std::string> log;
    const double origin = CACurrentMediaTime();
    auto a = std::make_shared<RecordingAnimationDelegate>("a", &log, origin);
    auto b = std::make_shared<RecordingAnimationDelegate>("b", &log, origin);
    auto first = CALayer::layer(), second = CALayer::layer();
    auto long1 = basic("opacity", 0.0, 1.0, 2);
    long1->delegate = a;
    auto short1 = basic("opacity", 0.0, 1.0, 1);
    short1->delegate = b;
    first->addAnimation(long1, "x");
    // The same key on another layer is independent: keys replace only within one layer.
    second->addAnimation(short1, "x");
    EXPECT_TRUE(log.empty());  // never from inside addAnimation
    advance(5);
    EXPECT_EQ(log, (std::vector<std::string>{"start a", "start b", "stop b true", "stop a true"}));
    // One advance of 5 s still reports each stop at its own moment, 1 and 2, and the shorter
    // animation stops first although it was added second.
    EXPECT_NEAR(b->stopTimes.at(0), 1, 1e-9);
    EXPECT_NEAR(a->stopTimes.at(0), 2, 1e-9);
}

// A layer's speed runs its animations and its sublayers' faster or slower:
// the presented values and the stop on the clock follow the layer's time, and
// a change of speed or of superlayer moves the end the animation waits for.
TEST_F(Animations, LayerSpeedRunsTheAnimationsOfItsTree) {
    struct Case {
        const char* name;
        double parentSpeed;
        double childSpeed;
        double halfwayAt;  // clock seconds after adding
        double stopsAt;
    };
    // The speeds of parent and child multiply, and clock time is layer time divided by the
    // product: with 2 and 2 the one-second animation is half done at 0.5 / 4 = 0.125 s and stops
    // at 0.25 s.
    const Case cases[] = {
        {"normal", 1, 1, 0.5, 1},
        {"twice as fast", 1, 2, 0.25, 0.5},
        {"parent's speed", 2, 1, 0.25, 0.5},
        {"speeds multiply", 2, 2, 0.125, 0.25},
        {"half as fast", 1, 0.5, 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> log;
        const double origin = CACurrentMediaTime();
        auto delegate = std::make_shared<RecordingAnimationDelegate>("a", &log, origin);
        auto parent = CALayer::layer(), child = CALayer::layer();
        parent->setSpeed(c.parentSpeed);
        child->setSpeed(c.childSpeed);
        parent->addSublayer(child);
        auto a = basic("opacity", 0.0, 1.0, 1);
        a->delegate = delegate;
        child->addAnimation(a, "fade");
        advance(c.halfwayAt);
        EXPECT_NEAR(presented(*child, "opacity"), 0.5, 1e-9);
        // Goes far past the expected end, so a stop that came late would be recorded with its
        // wrong time, and a second one would break the count.
        advance(c.stopsAt * 2);
        ASSERT_EQ(delegate->stopTimes.size(), 1u);
        EXPECT_NEAR(delegate->stopTimes[0], c.stopsAt, 1e-9);
    }

    // Paused (speed 0): it never ends.
    std::vector<std::string> log;
    const double origin = CACurrentMediaTime();
    auto delegate = std::make_shared<RecordingAnimationDelegate>("b", &log, origin);
    auto layer = CALayer::layer();
    auto a = basic("opacity", 0.0, 1.0, 2);
    a->delegate = delegate;
    layer->addAnimation(a, "fade");
    advance(1);
    layer->setSpeed(0);
    advance(10);
    EXPECT_TRUE(delegate->stopTimes.empty());
    // The layer's time is the clock's times its speed: back at speed 1 it
    // stands where it would have without the pause, past the end.
    layer->setSpeed(1);
    advance(0.5);
    ASSERT_EQ(delegate->stopTimes.size(), 1u);
    // Added at 0 with a length of 2 and paused from 1 to 11. On resuming, the layer's time reads
    // 11, already beyond the end at 2, so the stop is reported at 11 and not at 12.
    EXPECT_NEAR(delegate->stopTimes[0], 11, 1e-9);
    EXPECT_EQ(layer->speed(), 1);
    // A speed that is not a number is ignored and the earlier one stays.
    layer->setSpeed(NAN);
    EXPECT_EQ(layer->speed(), 1);
}

TEST_F(Animations, AMovedLayerRunsAtItsNewSuperlayersPace) {
    std::vector<std::string> log;
    const double origin = CACurrentMediaTime();
    auto delegate = std::make_shared<RecordingAnimationDelegate>("c", &log, origin);
    auto fast = CALayer::layer(), layer = CALayer::layer();
    fast->setSpeed(2);
    layer->addAnimation(
        [&] {
            auto a = basic("opacity", 0.0, 1.0, 1);
            a->beginTime = CACurrentMediaTime() + 100;  // far ahead on the clock's time
            a->delegate = delegate;
            return a;
        }(),
        "fade");
    advance(1);
    EXPECT_TRUE(delegate->stopTimes.empty());
    // Under a layer of speed 2 its time is twice the clock's, so the end it
    // waits for (origin + 101 in its time) comes at half that on the clock,
    // or at once when that is already past.
    fast->addSublayer(layer);
    advance(100);
    ASSERT_EQ(delegate->stopTimes.size(), 1u);
    // The result depends on where the clock started. With origin 0 the end falls at 50.5; with
    // origin 1000, (1000 + 101) / 2 = 550.5 has already passed, so the stop comes at once, 1 s
    // after the origin. The advance of 100 covers both.
    EXPECT_NEAR(delegate->stopTimes[0], std::max((origin + 101) / 2, origin + 1) - origin, 1e-9);
}

TEST_F(Animations, ReplacedRemovedAndOrphanedAnimationsStopUnfinished) {
    std::vector<std::string> log;
    auto layer = CALayer::layer();
    auto old = basic("opacity", 0.0, 1.0, 1);
    old->delegate = std::make_shared<RecordingAnimationDelegate>("old", &log);
    auto replacement = basic("opacity", 1.0, 0.0, 1);
    replacement->delegate = std::make_shared<RecordingAnimationDelegate>("new", &log);
    layer->addAnimation(old, "fade");
    // Lets the start message of the old animation go out before it is replaced; otherwise the log
    // would not show the start and the stop as separate steps.
    pump();
    layer->addAnimation(replacement, "fade");
    EXPECT_EQ(log, (std::vector<std::string>{"start old"}));  // the stop comes on the next turn
    pump();
    // On the same turn the replaced animation's stop comes before the new one's start, so a
    // delegate shared by both would hear them in that order.
    EXPECT_EQ(log, (std::vector<std::string>{"start old", "stop old false", "start new"}));
    log.clear();

    layer->removeAnimationForKey("fade");
    layer->removeAnimationForKey("fade");  // twice: one stop
    pump();
    EXPECT_EQ(log, (std::vector<std::string>{"stop new false"}));
    log.clear();

    auto orphan = basic("opacity", 0.0, 1.0, 1);
    orphan->delegate = std::make_shared<RecordingAnimationDelegate>("orphan", &log);
    layer->addAnimation(orphan, "");
    // The layer goes away before any turn has run, so the delegate hears only an unfinished stop
    // and no start.
    layer.reset();
    advance(2);
    EXPECT_EQ(log, (std::vector<std::string>{"stop orphan false"}));
}

// A delegate that adds the next step when one finishes, as sequences do.
class ChainingDelegate : public CAAnimationDelegate {
public:
    // The layer is held weakly, because a running animation keeps its delegate and a strong
    // pointer back to the layer could keep both alive for good.
    ChainingDelegate(std::weak_ptr<CALayer> layer, int* steps) : layer_(std::move(layer)), steps_(steps) {}
    void animationDidStop(const std::shared_ptr<CAAnimation>&, bool finished) override {
        auto layer = layer_.lock();
        // The order of the tests matters: steps_ is counted only for a finished stop on a living
        // layer. The third stop is counted as well but adds no further animation, which ends the
        // chain.
        if (!finished || !layer || ++*steps_ >= 3) return;
        auto next = basic("opacity", 0.0, 1.0, 0.5);
        next->delegate = std::make_shared<ChainingDelegate>(layer_, steps_);
        // Runs from inside the stop message and uses the key of the step that has just ended, so
        // that one must already be off the layer or this addition would be mixed up with it.
        layer->addAnimation(next, "step");
    }

private:
    std::weak_ptr<CALayer> layer_;
    // Borrowed from the test, so the counter has to outlive every delegate in the chain.
    int* steps_;
};

TEST_F(Animations, DelegatesMayAddAnimationsWhileStopping) {
    int steps = 0;
    auto layer = CALayer::layer();
    auto first = basic("opacity", 0.0, 1.0, 0.5);
    first->delegate = std::make_shared<ChainingDelegate>(layer, &steps);
    layer->addAnimation(first, "step");
    advance(0.5);
    EXPECT_EQ(steps, 1);
    // The steps end at 0.5, 1 and 1.5 s. The last two fall within this one advance, so a step
    // added during a stop must begin at that stop's time and not at the end of the advance.
    advance(1);
    EXPECT_EQ(steps, 3);
    EXPECT_TRUE(layer->animationKeys().empty());
}

TEST_F(Animations, EndlessAnimationsNeverFinishByThemselves) {
    std::vector<std::string> log;
    auto layer = CALayer::layer();
    auto spin = basic("transform.rotation.z", 0.0, 2 * M_PI, 0.8);
    // HUGE_VALF is infinity as a float, so the end time is infinite too and no stop is ever due;
    // only removal produces one, reported as unfinished.
    spin->repeatCount = HUGE_VALF;
    spin->delegate = std::make_shared<RecordingAnimationDelegate>("spin", &log);
    layer->addAnimation(spin, "");
    advance(1000);
    EXPECT_EQ(log, (std::vector<std::string>{"start spin"}));
    layer->removeAllAnimations();
    pump();
    EXPECT_EQ(log.back(), "stop spin false");
}

TEST_F(Animations, AddingCopiesTheAnimation) {
    auto layer = CALayer::layer();
    auto a = basic("opacity", 0.0, 1.0, 1);
    layer->addAnimation(a, "a");
    // Changes the caller's object after adding. The layer runs its own copy, which must keep the
    // end value 1 and the duration 1.
    a->toValue = 0.5;
    a->duration = 10;
    auto running = std::dynamic_pointer_cast<CABasicAnimation>(layer->animationForKey("a"));
    ASSERT_NE(running, nullptr);
    EXPECT_NE(running, a);
    EXPECT_EQ(running->toValue, PlatformAnimationValue(1.0));
    EXPECT_EQ(running->duration, 1);
}

TEST_F(Animations, ImplicitAnimationsRunForLayersInATreeUnlessDisabled) {
    auto root = CALayer::layer();
    auto layer = CALayer::layer();
    layer->setOpacity(0.2);  // not in a tree yet: no animation
    EXPECT_TRUE(layer->animationKeys().empty());
    root->addSublayer(layer);

    layer->setOpacity(1);
    ASSERT_EQ(layer->animationKeys(), (std::vector<std::string>{"opacity"}));
    auto implicit = std::dynamic_pointer_cast<CABasicAnimation>(layer->animationForKey("opacity"));
    // The action needs the value from before the setter ran, 0.2, although the model already reads
    // 1 by now.
    EXPECT_EQ(implicit->fromValue, PlatformAnimationValue(0.2));
    EXPECT_EQ(implicit->toValue, PlatformAnimationValue(1.0));
    EXPECT_DOUBLE_EQ(implicit->duration, 0.25);
    advance(0.125);
    const double midway = presented(*layer, "opacity");
    // Only a range is checked, since the implicit animation need not progress linearly.
    EXPECT_GT(midway, 0.2);
    EXPECT_LT(midway, 1);

    // A change while one runs starts from what is shown.
    layer->setOpacity(0);
    implicit = std::dynamic_pointer_cast<CABasicAnimation>(layer->animationForKey("opacity"));
    // Starting from the model's 1 would make the layer jump; the new animation takes over at the
    // value read midway.
    EXPECT_DOUBLE_EQ(implicit->fromValue.doubleValue(), midway);

    // Clears the running opacity animation, so that the empty key list after the commit speaks
    // only for the changes inside the transaction.
    layer->removeAllAnimations();
    CATransaction::begin();
    CATransaction::setDisableActions(true);
    layer->setOpacity(0.5);
    // Setting the frame changes both position and bounds, so this covers several animatable
    // properties at once.
    layer->setFrame(CGRectMake(0, 0, 10, 10));
    CATransaction::commit();
    EXPECT_TRUE(layer->animationKeys().empty());

    CATransaction::begin();
    CATransaction::setAnimationDuration(2);
    layer->setCornerRadius(4);
    CATransaction::commit();
    // The duration set on the transaction replaces the default of 0.25 s for changes made inside
    // it.
    EXPECT_DOUBLE_EQ(layer->animationForKey("cornerRadius")->duration, 2);

    // Not animatable: no action.
    layer->setHidden(true);
    layer->setMasksToBounds(true);
    EXPECT_EQ(layer->animationForKey("hidden"), nullptr);
}

TEST_F(Animations, ImplicitTransactionSettingsLastUntilTheEndOfTheTurn) {
    auto root = CALayer::layer();
    auto layer = CALayer::layer();
    root->addSublayer(layer);
    CATransaction::setDisableActions(true);  // outside begin … commit
    layer->setOpacity(0.5);
    EXPECT_TRUE(layer->animationKeys().empty());
    // Ends the turn, and with it the implicit transaction that held the setting; the next change
    // animates again.
    runUntilIdle();
    EXPECT_FALSE(CATransaction::disableActions());
    layer->setOpacity(1);
    EXPECT_EQ(layer->animationKeys(), (std::vector<std::string>{"opacity"}));

    // A pump inside an explicit transaction leaves it open for its commit.
    CATransaction::begin();
    CATransaction::setDisableActions(true);
    runUntilIdle();
    EXPECT_TRUE(CATransaction::disableActions());
    CATransaction::commit();
    // Committing brings back the surrounding value, false, which the pump in between did not
    // disturb.
    EXPECT_FALSE(CATransaction::disableActions());
}

TEST_F(Animations, TransactionCompletionWaitsForItsAnimations) {
    std::vector<std::string> log;
    auto layer = CALayer::layer();
    CATransaction::begin();
    CATransaction::setCompletionBlock([&] { log.push_back("outer done"); });
    layer->addAnimation(basic("opacity", 0.0, 1.0, 1), "a");
    CATransaction::begin();
    CATransaction::setCompletionBlock([&] { log.push_back("inner done"); });
    layer->addAnimation(basic("position.x", 0.0, 1.0, 2), "b");
    CATransaction::commit();
    CATransaction::commit();
    // At 1.5 s the outer transaction's own animation is over, but the nested one runs until 2 s.
    // The outer block has to wait for that as well, so neither has been called.
    advance(1.5);
    EXPECT_TRUE(log.empty());
    advance(1);
    // The nested transaction completes first, even though both were waiting for the same last
    // animation.
    EXPECT_EQ(log, (std::vector<std::string>{"inner done", "outer done"}));

    // Without animations: on the next turn, not inside commit.
    log.clear();
    CATransaction::begin();
    CATransaction::setCompletionBlock([&] { log.push_back("empty done"); });
    CATransaction::commit();
    EXPECT_TRUE(log.empty());
    pump();
    EXPECT_EQ(log, (std::vector<std::string>{"empty done"}));

    // A removed animation counts as stopped.
    log.clear();
    CATransaction::begin();
    CATransaction::setCompletionBlock([&] { log.push_back("removed done"); });
    layer->addAnimation(basic("opacity", 0.0, 1.0, 10), "c");
    CATransaction::commit();
    layer->removeAnimationForKey("c");
    // Two turns are allowed: the stop of a removed animation is itself reported on a later turn,
    // and the completion depends on it. The clock does not move, so the 10 s duration plays no
    // part.
    pump();
    pump();
    EXPECT_EQ(log, (std::vector<std::string>{"removed done"}));
}

TEST_F(Animations, ShapeLayerStrokeEndAndTransitionsAsData) {
    auto shape = CAShapeLayer::layer();
    CGPath tick;
    tick.moveToPoint(CGPointMake(4.8, 12));
    tick.addLineToPoint(CGPointMake(9.6, 18));
    tick.addLineToPoint(CGPointMake(19.2, 4.8));
    shape->setPath(tick);
    shape->setLineWidth(2.4);
    shape->setStrokeColor(CGColorWhite);
    shape->setFillColor(CGColorClear);
    auto draw = basic("strokeEnd", 0.0, 1.0, 0.2);
    shape->addAnimation(draw, "");
    advance(0.1);
    // The presentation copy keeps the layer's own class; the cast would give null if it were a
    // plain CALayer, and strokeEnd could not be read.
    auto shown = std::dynamic_pointer_cast<CAShapeLayer>(shape->presentationLayer());
    ASSERT_NE(shown, nullptr);
    EXPECT_NEAR(shown->strokeEnd(), 0.5, 1e-9);
    EXPECT_EQ(shown->path(), shape->path());
    // The copy leads back to the very layer it was made from, not to another copy.
    EXPECT_EQ(shown->modelLayer(), shape);

    auto fade = CATransition::animation();
    fade->duration = 0.45;
    shape->addAnimation(fade, kCATransition);
    EXPECT_EQ(std::dynamic_pointer_cast<CATransition>(shape->animationForKey(kCATransition))->type, kCATransitionFade);
    // 0.5 s is past the transition's 0.45 s, so it has been removed like any other finished
    // animation.
    advance(0.5);
    EXPECT_EQ(shape->animationForKey(kCATransition), nullptr);
}

using AnimationsDeathTest = Animations;

// A layer that outlives the animation clock's own state (held by a static made
// earlier, such as the application and its windows) still animating when the
// process exits: its destruction cancels the animation without touching freed
// memory, and the process exits normally.
TEST_F(AnimationsDeathTest, ALayerStillAnimatingAtExitIsDestroyedCleanly) {
    // This style starts the test program afresh for the child process, so its statics are built in
    // their normal order and not inherited from a process already running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // std::exit runs the destructors of statics, in reverse order of construction. State first
    // created while adding the animation is therefore gone before the layer is destroyed. A crash
    // during that ends the child by a signal, which does not match an exit code of 0.
    EXPECT_EXIT(
        {
            static const std::shared_ptr<CALayer> kept = CALayer::layer();
            kept->addAnimation(basic("opacity", 0.0, 1.0, 10.0), "fade");
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
