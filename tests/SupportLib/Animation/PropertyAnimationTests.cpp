/*
 * Runs property animations on layers, views and plain objects against the fixture's clock, and
 * checks the values they write, the keys they are registered under and how they end. A test
 * configures an animation, attaches it under a key, moves time on with advance and reads the
 * object back. Completion blocks append to a log, so one comparison covers which animations ended,
 * in what order, how often and whether they finished.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIView.h"
#include "PlatformTest.h"
#include "Support/Animation/AnimatableProperty.h"
#include "Support/Animation/NSObject+PropertyAnimation.h"
#include "Support/Animation/PropertyAnimation.h"

namespace {

using PropertyAnimations = PlatformTest;

// The blocks hold a pointer to this object, so it must stay in place and outlive the animations
// that use it. The name is copied into the block; "fade" logs as "fade true" or "fade false".
struct Completions {
    std::vector<std::string> log;
    PropertyAnimation::CompletionBlock make(const std::string& name) {
        return [this, name](const std::shared_ptr<PropertyAnimation>&, bool finished) {
            log.push_back(name + (finished ? " true" : " false"));
        };
    }
};

// Reads x alone; tests that care about y read it separately.
double scaleX(const CALayer& layer) {
    return layer.valueForKeyPath("transform.scale.x").doubleValue();
}

TEST_F(PropertyAnimations, BasicAnimationWritesEveryFrameAndEndsOnItsValue) {
    auto root = CALayer::layer();
    auto layer = CALayer::layer();
    root->addSublayer(layer);  // in a tree: writes must not start implicit animations
    Completions done;
    auto fade = BasicPropertyAnimation::linearAnimation();
    fade->property = AnimatableProperty::propertyWithName(kPropertyLayerOpacity);
    fade->fromValue = 0.0;
    fade->toValue = 1.0;
    fade->duration = 0.5;
    fade->completionBlock = done.make("fade");
    addPropertyAnimation(layer, fade, "alpha");
    EXPECT_EQ(propertyAnimationKeys(*layer), (std::vector<std::string>{"alpha"}));
    advance(0.25);
    // Linear from 0 to 1 over 0.5 s, so 0.25 s is exactly half way.
    EXPECT_NEAR(layer->opacity(), 0.5, 1e-6);
    // The engine sets the opacity itself. A key here would mean that a write had started an
    // implicit animation, which would then run alongside this one.
    EXPECT_TRUE(layer->animationKeys().empty());
    advance(0.25);
    // Compared exactly: the last frame must land on toValue and not on an interpolated value close
    // to it.
    EXPECT_EQ(layer->opacity(), 1);
    EXPECT_EQ(done.log, (std::vector<std::string>{"fade true"}));
    // A finished animation gives up its key, so both the list and the lookup come back empty.
    EXPECT_TRUE(propertyAnimationKeys(*layer).empty());
    EXPECT_EQ(propertyAnimationForKey(*layer, "alpha"), nullptr);
}

// A layer's animations run on its own time: at speed 2 (its own or its
// superlayer's) a fade of 1 s is half done after 0.25 s on the clock and ends
// after 0.5 s. (The engine steps on whole display frames, so the times are
// whole frames.)
TEST_F(PropertyAnimations, ALayersAnimationsRunAtItsSpeed) {
    struct Case {
        const char* name;
        double rootSpeed;
        double layerSpeed;
        // The product of the two speeds: layer time that passes per second on the clock.
        double factor;
    };
    const Case cases[] = {{"normal", 1, 1, 1}, {"layer twice as fast", 1, 2, 2}, {"root twice as fast", 2, 1, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto root = CALayer::layer(), layer = CALayer::layer();
        root->setSpeed(c.rootSpeed);
        layer->setSpeed(c.layerSpeed);
        root->addSublayer(layer);
        Completions done;
        auto fade = BasicPropertyAnimation::linearAnimation();
        fade->property = AnimatableProperty::propertyWithName(kPropertyLayerOpacity);
        fade->fromValue = 0.0;
        fade->toValue = 1.0;
        // Stretching the duration by the factor makes each case last 0.5 s on the clock. With the
        // root at speed 2 the fade is 1 s long, and 0.25 s on the clock is 0.5 s of layer time,
        // half of it.
        fade->duration = 0.5 * c.factor;
        fade->completionBlock = done.make("fade");
        addPropertyAnimation(layer, fade, "alpha");
        advance(0.25);
        EXPECT_NEAR(layer->opacity(), 0.5, 1e-6);
        EXPECT_TRUE(done.log.empty());
        advance(0.25);
        EXPECT_EQ(layer->opacity(), 1);
        EXPECT_EQ(done.log, (std::vector<std::string>{"fade true"}));
    }
}

TEST_F(PropertyAnimations, DefaultCurveAndStartFromTheCurrentValue) {
    auto layer = CALayer::layer();
    layer->setCornerRadius(10);
    auto round = BasicPropertyAnimation::animationWithDuration(0.4);
    round->property = AnimatableProperty::propertyWithName(kPropertyLayerCornerRadius);
    // No fromValue is set, so the animation has to start from the layer's present radius of 10.
    // Linear would be at 5 half way; being ahead on the way down to 0 means being below 5.
    round->toValue = 0.0;
    addPropertyAnimation(layer, round, "cornerRadius");
    advance(0.2);
    // The default curve is ahead of linear at the middle.
    EXPECT_LT(layer->cornerRadius(), 5);
    EXPECT_GT(layer->cornerRadius(), 0);
    advance(0.2);
    EXPECT_EQ(layer->cornerRadius(), 0);
}

TEST_F(PropertyAnimations, SpringScaleOvershootsAndSettles) {
    // The badge's text: scale from 0.3 to 1 with bounciness 16, mass 3 and speed 18.
    auto layer = CALayer::layer();
    layer->setValueForKeyPath("transform.scale", 0.3);
    Completions done;
    auto spring = SpringPropertyAnimation::animation();
    spring->property = AnimatableProperty::propertyWithName(kPropertyLayerScaleXY);
    spring->toValue = CGPointMake(1, 1);
    spring->setBounciness(16);
    spring->setSpeed(18);
    spring->mass = 3;
    spring->completionBlock = done.make("spring");
    addPropertyAnimation(layer, spring, "scale");
    double peak = 0;
    double elapsed = 0;
    // One frame per step, so the peak is seen. The 10 s limit ends the loop if the spring does not
    // settle, and the log check below then fails instead of the test hanging.
    while (done.log.empty() && elapsed < 10) {
        advance(1.0 / 60);
        elapsed += 1.0 / 60;
        peak = std::max(peak, scaleX(*layer));
    }
    EXPECT_EQ(done.log, (std::vector<std::string>{"spring true"}));
    EXPECT_GT(peak, 1.1);
    EXPECT_LT(elapsed, 3);
    // Exactly 1: at rest the spring must write its target, not the nearly settled value it had
    // reached.
    EXPECT_EQ(scaleX(*layer), 1);
    EXPECT_EQ(layer->valueForKeyPath("transform.scale.y").doubleValue(), 1);
}

TEST_F(PropertyAnimations, MoreBouncinessOvershootsMore) {
    // Runs a spring from 0 to 100 for 120 frames (2 s) and returns how far it went past 100. A
    // spring that peaks at 112 gives 12, one that only just arrives gives 0, and one that never
    // moves gives -100.
    auto overshoot = [](double bounciness) {
        auto layer = CALayer::layer();
        auto spring = SpringPropertyAnimation::animation();
        spring->property = AnimatableProperty::propertyWithName(kPropertyLayerPositionX);
        spring->fromValue = 0.0;
        spring->toValue = 100.0;
        spring->setBounciness(bounciness);
        addPropertyAnimation(layer, spring, "x");
        double peak = 0;
        for (int i = 0; i < 120; ++i) {
            advance(1.0 / 60);
            peak = std::max(peak, layer->position().x);
        }
        return peak - 100;
    };
    EXPECT_NEAR(overshoot(0), 0, 1e-6);  // critically damped
    const double some = overshoot(8), more = overshoot(20);
    EXPECT_GT(some, 1);
    EXPECT_GT(more, some);
}

TEST_F(PropertyAnimations, ShakeFliesLeftAndComesBack) {
    // Spring of the horizontal translation to 0 with an initial velocity of −1000.
    auto layer = CALayer::layer();
    Completions done;
    auto shake = SpringPropertyAnimation::animation();
    shake->property = AnimatableProperty::propertyWithName(kPropertyLayerTranslationX);
    // The target equals the layer's present translation of 0, so all the movement comes from the
    // initial velocity.
    shake->toValue = 0.0;
    shake->setBounciness(4);
    shake->setSpeed(20);
    shake->mass = 1;
    shake->setFriction(20);
    shake->velocity = -1000.0;
    shake->completionBlock = done.make("shake");
    addPropertyAnimation(layer, shake, "ZUNShakeAnimationKey");
    double leftmost = 0;
    // Stops at the completion, or after 600 frames (10 s) if none comes.
    for (int i = 0; i < 600 && done.log.empty(); ++i) {
        advance(1.0 / 60);
        leftmost = std::min(leftmost, layer->valueForKeyPath("transform.translation.x").doubleValue());
    }
    EXPECT_LT(leftmost, -10);
    EXPECT_EQ(done.log, (std::vector<std::string>{"shake true"}));
    EXPECT_EQ(layer->valueForKeyPath("transform.translation.x").doubleValue(), 0);
}

TEST_F(PropertyAnimations, ReplacingEndsTheOldOneUnfinishedAndSequencesChain) {
    // The bounce: each step adds the next under the same key when it finished.
    auto view = std::make_shared<UIView>(CGRectMake(0, 0, 10, 10));
    auto layer = view->layer();
    std::vector<std::string> steps;
    auto scale = AnimatableProperty::propertyWithName(kPropertyLayerScaleXY);
    // Built from last to first, because each completion block names the animation that follows it.
    // The blocks capture these locals by reference, so the chain has to end within this test.
    auto third = SpringPropertyAnimation::animation();
    third->property = scale;
    third->toValue = CGPointMake(1, 1);
    third->setBounciness(8);
    third->setSpeed(20);
    third->mass = 3;
    third->velocity = CGPointMake(-0.2, -0.2);
    third->completionBlock = [&](const auto&, bool finished) { steps.push_back(finished ? "3 done" : "3 cut"); };
    auto second = BasicPropertyAnimation::easeInAnimation();
    second->property = scale;
    second->toValue = CGPointMake(1.5, 1.5);
    second->duration = 0.28;
    second->completionBlock = [&](const auto&, bool finished) {
        steps.push_back(finished ? "2 done" : "2 cut");
        // Adds under the same key from inside the completion of the animation that held it. The
        // check on finished keeps a cancelled step from starting the next one.
        if (finished) addPropertyAnimation(layer, third, "zun_delightful");
    };
    auto first = BasicPropertyAnimation::animationWithDuration(0.02);
    first->property = scale;
    first->toValue = CGPointMake(0.85, 0.85);
    first->completionBlock = [&](const auto&, bool finished) {
        steps.push_back(finished ? "1 done" : "1 cut");
        if (finished) addPropertyAnimation(layer, second, "zun_delightful");
    };
    addPropertyAnimation(layer, first, "zun_delightful");
    // The first step takes 0.02 s and the second 0.28 s, so at 0.2 s the second is still running
    // and its scale, on the way from 0.85 to 1.5, is already above 1.
    advance(0.2);
    EXPECT_EQ(steps, (std::vector<std::string>{"1 done"}));
    EXPECT_GT(scaleX(*layer), 1);
    // A reset during the bounce stops it at once.
    removeAllPropertyAnimations(*layer);
    // No time has passed since the removal, so the completion must have run inside the call, with
    // finished false.
    EXPECT_EQ(steps, (std::vector<std::string>{"1 done", "2 cut"}));
    advance(1);
    // Still two entries after another second: the third step was not started, and the removed one
    // does not report again.
    EXPECT_EQ(steps.size(), 2u);

    // Replacing under a key ends the old one unfinished, synchronously.
    Completions done;
    auto a = BasicPropertyAnimation::animation();
    a->property = scale;
    a->toValue = CGPointMake(2, 2);
    a->completionBlock = done.make("a");
    auto b = BasicPropertyAnimation::animation();
    b->property = scale;
    b->toValue = CGPointMake(1, 1);
    b->completionBlock = done.make("b");
    addPropertyAnimation(layer, a, "scale");
    addPropertyAnimation(layer, b, "scale");
    // Checked before any advance: adding b is what ends a.
    EXPECT_EQ(done.log, (std::vector<std::string>{"a false"}));
    EXPECT_EQ(propertyAnimationForKey(*layer, "scale"), b);
    advance(1);
    // a is not reported a second time when b finishes.
    EXPECT_EQ(done.log, (std::vector<std::string>{"a false", "b true"}));
}

TEST_F(PropertyAnimations, DecayComesToRestWhereItPredicts) {
    auto layer = CALayer::layer();
    Completions done;
    auto fling = DecayPropertyAnimation::animationWithVelocity(1000.0);
    fling->property = AnimatableProperty::propertyWithName(kPropertyLayerPositionX);
    fling->completionBlock = done.make("fling");
    // The argument is the starting value. A new layer's position is at x 0, so the prediction and
    // the run begin at the same point.
    const double rest = fling->restingValue(0.0).doubleValue();
    // The speed shrinks by the factor 0.998 each millisecond. Summing that over time gives the
    // velocity divided by -1000 * ln(0.998), which is about 2.002 per second.
    EXPECT_NEAR(rest, 1000 / (-1000 * std::log(0.998)), 1e-9);  // about 499.5 points
    addPropertyAnimation(layer, fling, "x");
    // Under that decay about 63 % of the way is done after 0.5 s, near 316 points, well inside
    // both bounds.
    advance(0.5);
    const double midway = layer->position().x;
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, rest);
    advance(10);
    EXPECT_EQ(done.log, (std::vector<std::string>{"fling true"}));
    // A decay only approaches its limit, so it may be stopped slightly short of it; the tolerance
    // of one point allows for that.
    EXPECT_NEAR(layer->position().x, rest, 1);
}

TEST_F(PropertyAnimations, CustomPropertyWritesThroughItsBlock) {
    // A label's text counted up through a progress from 0 to 1.
    auto label = std::make_shared<UIView>(CGRectZero);
    std::vector<double> written;
    // The block keeps each value it is handed, so the whole course of the animation can be checked
    // and not just its end.
    auto progress = AnimatableProperty::propertyWithName(
        "ZUNLabelTextAnimatableProperty", 1, nullptr,
        [&](NSObject&, const std::vector<double>& values) { written.push_back(values[0]); });
    auto count = BasicPropertyAnimation::easeInEaseOutAnimation();
    count->property = progress;
    count->fromValue = 0.0;
    count->toValue = 1.0;
    count->duration = 1.25;
    addPropertyAnimation(label, count, "ZUNLabelTextAnimatableProperty");
    advance(2);
    // At 60 frames a second 1.25 s makes about 75 writes, and 70 leaves some slack. It is an
    // ASSERT because back() on an empty vector is undefined.
    ASSERT_GE(written.size(), 70u);
    EXPECT_EQ(written.back(), 1);
    // Equal neighbours pass; a value that steps back does not.
    EXPECT_TRUE(std::is_sorted(written.begin(), written.end()));
}

TEST_F(PropertyAnimations, ViewPropertiesAndTheObjectGoingAway) {
    auto view = std::make_shared<UIView>(CGRectMake(0, 0, 10, 10));
    auto move = BasicPropertyAnimation::linearAnimation();
    move->property = AnimatableProperty::propertyWithName(kPropertyViewCenter);
    move->toValue = CGPointMake(105, 5);
    move->duration = 1;
    addPropertyAnimation(view, move, "center");
    advance(0.5);
    // The frame puts the centre at x 5, so half of the way to 105 is 55.
    EXPECT_NEAR(view->center().x, 55, 1e-6);
    EXPECT_TRUE(view->layer()->animationKeys().empty());

    Completions done;
    auto grow = BasicPropertyAnimation::animation();
    grow->property = AnimatableProperty::propertyWithName(kPropertyViewScaleXY);
    grow->toValue = CGPointMake(2, 2);
    grow->completionBlock = done.make("grow");
    // Set before the scale animation is added, so that the animation has a rotation it could
    // destroy by writing a plain scale matrix.
    view->setTransform(CGAffineTransformMakeRotation(M_PI / 2));
    addPropertyAnimation(view, grow, "scale");
    advance(0.5);
    // The rotation stays; the scale grew.
    const CGAffineTransform t = view->transform();
    // A rotation by r with scale s has a = s cos r and b = s sin r, so atan2 gives back the angle
    // and hypot the scale. Here a is about 0 and b is 2.
    EXPECT_NEAR(std::atan2(t.b, t.a), M_PI / 2, 1e-9);
    EXPECT_NEAR(std::hypot(t.a, t.b), 2, 1e-9);

    auto again = BasicPropertyAnimation::animation();
    again->property = AnimatableProperty::propertyWithName(kPropertyViewAlpha);
    again->toValue = 0.0;
    again->completionBlock = done.make("orphan");
    addPropertyAnimation(view, again, "alpha");
    // Drops the test's reference while the fade is running. The engine must not keep the view
    // alive, and has to end the animation as unfinished on a later frame.
    view.reset();
    advance(0.1);
    EXPECT_EQ(done.log, (std::vector<std::string>{"grow true", "orphan false"}));
}

TEST_F(PropertyAnimations, UnknownNamesAndWrongObjectsAreHarmless) {
    EXPECT_EQ(AnimatableProperty::propertyWithName("no.such.property"), nullptr);
    auto plain = std::make_shared<NSObject>();
    Completions done;
    auto a = BasicPropertyAnimation::animation();
    // A layer property on an object that is no layer: there is nothing to write, yet the animation
    // runs its time and finishes.
    a->property = AnimatableProperty::propertyWithName(kPropertyLayerOpacity);
    a->toValue = 1.0;
    a->completionBlock = done.make("plain");
    addPropertyAnimation(plain, a, "x");
    auto b = BasicPropertyAnimation::animation();  // no property
    b->completionBlock = done.make("no property");
    addPropertyAnimation(plain, b, "y");
    advance(1);
    // The animation without a property was added second but is logged first and as unfinished,
    // since it ends without running its duration.
    EXPECT_EQ(done.log, (std::vector<std::string>{"no property false", "plain true"}));
}

}  // namespace
