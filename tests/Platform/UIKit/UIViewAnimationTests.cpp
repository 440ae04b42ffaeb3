/*
 * Runs view animation blocks against a clock that the tests move by hand and compares the model
 * value, which changes at once, with the presentation layer, which shows the value at the current
 * time, and with the animations a layer holds by key. advance() moves the clock, while
 * runUntilIdle() delivers completions already due without waiting for a running animation to end.
 * Completion handlers write a name and their finished flag to a log, so order and interruption are
 * checked together. Linear curves are used where exact in-between values matter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Platform/CoreText/UIColor.h"
#include "Platform/QuartzCore/CABasicAnimation.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/QuartzCore/CAShapeLayer.h"
#include "Platform/QuartzCore/CASpringAnimation.h"
#include "Platform/QuartzCore/CATransaction.h"
#include "Platform/QuartzCore/CATransition.h"
#include "Platform/UIKit/UIView.h"
#include "PlatformTest.h"

namespace {

using ViewAnimations = PlatformTest;

std::shared_ptr<UIView> makeAnimatedView(CGRect frame) {
    return std::make_shared<UIView>(frame);
}

// Asks for the presentation layer again on each call, so the value belongs to the clock's current
// time.
double shownAlpha(const UIView& view) {
    return view.layer()->presentationLayer()->opacity();
}

CGPoint shownCenter(const UIView& view) {
    return view.layer()->presentationLayer()->position();
}

// Completion results as text: "done true", "done false".
struct Completions {
    std::vector<std::string> log;
    // The handler keeps a pointer to this object, which therefore has to stay alive and in place
    // until the handler has run or been dropped. The name is copied because the handler runs
    // later.
    std::function<void(bool)> make(const std::string& name) {
        return [this, name](bool finished) { log.push_back(name + (finished ? " true" : " false")); };
    }
};

TEST_F(ViewAnimations, ModelChangesAtOncePresentationFollowsTheClock) {
    auto view = makeAnimatedView(CGRectMake(0, 0, 100, 100));
    Completions done;
    UIView::animateWithDuration(
        1, 0, UIViewAnimationOptionCurveLinear,
        [&] {
            view->setAlpha(0);
            view->setCenter(CGPointMake(150, 50));
        },
        done.make("move"));
    EXPECT_EQ(view->alpha(), 0);
    EXPECT_EQ(view->center(), CGPointMake(150, 50));
    auto keys = view->layer()->animationKeys();
    EXPECT_EQ(keys, (std::vector<std::string>{"opacity", "position"}));
    EXPECT_DOUBLE_EQ(shownAlpha(*view), 1);
    // A quarter of the way, alpha is 1 - 0.25 = 0.75 and x is 50 + 0.25 * (150 - 50) = 75.
    advance(0.25);
    EXPECT_NEAR(shownAlpha(*view), 0.75, 1e-9);
    EXPECT_NEAR(shownCenter(*view).x, 75, 1e-9);
    advance(0.5);
    EXPECT_TRUE(done.log.empty());
    advance(0.25);
    EXPECT_EQ(done.log, (std::vector<std::string>{"move true"}));
    EXPECT_TRUE(view->layer()->animationKeys().empty());
    EXPECT_EQ(shownAlpha(*view), 0);
}

TEST_F(ViewAnimations, DefaultCurveEasesInAndOut) {
    auto view = makeAnimatedView(CGRectZero);
    UIView::animateWithDuration(1, [&] { view->setAlpha(0); });
    advance(0.25);
    const double early = 1 - shownAlpha(*view);
    EXPECT_GT(early, 0);
    EXPECT_LT(early, 0.25);  // slower than linear at the start
    advance(0.25);
    EXPECT_NEAR(shownAlpha(*view), 0.5, 1e-9);  // symmetric curve
}

TEST_F(ViewAnimations, FrameAnimatesPositionAndBounds) {
    auto view = makeAnimatedView(CGRectMake(0, 0, 10, 10));
    UIView::animateWithDuration(
        1, 0, UIViewAnimationOptionCurveLinear, [&] { view->setFrame(CGRectMake(100, 0, 30, 10)); }, nullptr);
    // A frame has no animation of its own: it becomes one of position and one of bounds. Half-way,
    // the centre is between 5 and 115, so 60, and the width between 10 and 30, so 20, which puts
    // the left edge at 60 - 20 / 2 = 50.
    EXPECT_EQ(view->layer()->animationKeys(), (std::vector<std::string>{"position", "bounds"}));
    advance(0.5);
    const auto shown = view->layer()->presentationLayer();
    EXPECT_NEAR(shown->frame().origin.x, 50, 1e-9);
    EXPECT_NEAR(shown->frame().size.width, 20, 1e-9);
}

TEST_F(ViewAnimations, ReplacingAnAnimationInterruptsTheFirstBlock) {
    auto view = makeAnimatedView(CGRectZero);
    Completions done;
    UIView::animateWithDuration(
        1, [&] { view->setAlpha(0); }, done.make("first"));
    advance(0.5);
    // This block animates the same key, opacity, so it replaces the first animation at 0.5 s. The
    // first handler reports false on the next turn rather than at the end of its own second.
    UIView::animateWithDuration(
        1, [&] { view->setAlpha(1); }, done.make("second"));
    runUntilIdle();
    EXPECT_EQ(done.log, (std::vector<std::string>{"first false"}));
    advance(1);
    EXPECT_EQ(done.log, (std::vector<std::string>{"first false", "second true"}));
}

TEST_F(ViewAnimations, OneInterruptedChangeMakesTheWholeBlockUnfinished) {
    auto view = makeAnimatedView(CGRectZero);
    Completions done;
    UIView::animateWithDuration(
        1,
        [&] {
            view->setAlpha(0.5);
            view->setCenter(CGPointMake(10, 10));
        },
        done.make("block"));
    advance(0.1);
    // Taking away one of the two animations marks the block unfinished but does not end it: the
    // handler waits for the position animation, which ends at 1 s, and then reports false once.
    view->layer()->removeAnimationForKey("opacity");
    advance(0.1);
    EXPECT_TRUE(done.log.empty());  // the position animation still runs
    advance(1);
    EXPECT_EQ(done.log, (std::vector<std::string>{"block false"}));
}

TEST_F(ViewAnimations, BeginFromCurrentStateStartsWhereTheViewIsShown) {
    auto view = makeAnimatedView(CGRectZero);
    UIView::animateWithDuration(
        1, 0, UIViewAnimationOptionCurveLinear, [&] { view->setAlpha(0); }, nullptr);
    advance(0.5);
    // Starts from the 0.5 on screen, although the model is already 0 from the first block.
    UIView::animateWithDuration(
        1, 0, UIViewAnimationOptionCurveLinear | UIViewAnimationOptionBeginFromCurrentState, [&] { view->setAlpha(1); },
        nullptr);
    EXPECT_NEAR(shownAlpha(*view), 0.5, 1e-9);
    UIView::animateWithDuration(
        1, 0, UIViewAnimationOptionCurveLinear, [&] { view->setAlpha(0.2); }, nullptr);
    // Without the option the new animation starts from the old model value.
    EXPECT_NEAR(shownAlpha(*view), 1, 1e-9);
}

TEST_F(ViewAnimations, DelayHoldsTheOldValueUntilTheStart) {
    auto view = makeAnimatedView(CGRectZero);
    Completions done;
    // Duration comes before delay, so the change runs from 1 s to 1.5 s. At 0.5 s the old value
    // still shows, at 1.25 s it is half-way, and at 1.5 s the handler runs.
    UIView::animateWithDuration(
        0.5, 1, UIViewAnimationOptionCurveLinear, [&] { view->setAlpha(0); }, done.make("delayed"));
    advance(0.5);
    EXPECT_EQ(shownAlpha(*view), 1);
    advance(0.75);
    EXPECT_NEAR(shownAlpha(*view), 0.5, 1e-9);
    advance(0.25);
    EXPECT_EQ(done.log, (std::vector<std::string>{"delayed true"}));
}

TEST_F(ViewAnimations, CompletionWithoutAnimationsComesOnTheNextTurn) {
    auto view = makeAnimatedView(CGRectZero);
    Completions done;
    // Three blocks leave no animation behind: an empty one, one of zero duration and one that sets
    // a property that does not animate. Their handlers still run, in order and with true, but not
    // before the call returns.
    UIView::animateWithDuration(
        1, [] {}, done.make("empty"));
    UIView::animateWithDuration(
        0, [&] { view->setAlpha(0.3); }, done.make("instant"));
    UIView::animateWithDuration(
        1, [&] { view->layer()->setName("not animatable"); }, done.make("other"));
    EXPECT_TRUE(done.log.empty());
    EXPECT_TRUE(view->layer()->animationKeys().empty());
    EXPECT_EQ(view->alpha(), 0.3);
    runUntilIdle();
    EXPECT_EQ(done.log, (std::vector<std::string>{"empty true", "instant true", "other true"}));
}

TEST_F(ViewAnimations, WithoutAnimationChangesAreImmediate) {
    auto view = makeAnimatedView(CGRectZero);
    Completions done;
    UIView::animateWithDuration(
        1,
        [&] {
            UIView::performWithoutAnimation([&] { view->setAlpha(0.5); });
            view->setCenter(CGPointMake(5, 5));
        },
        done.make("mixed"));
    EXPECT_EQ(view->layer()->animationKeys(), (std::vector<std::string>{"position"}));

    // The switch belongs to the class, not to one view, so it has to be turned on again or later
    // blocks would not animate.
    UIView::setAnimationsEnabled(false);
    UIView::animateWithDuration(
        1, [&] { view->setAlpha(0); }, done.make("disabled"));
    UIView::setAnimationsEnabled(true);
    EXPECT_EQ(view->layer()->animationForKey("opacity"), nullptr);

    // A transaction that disables actions disables block animations too.
    CATransaction::begin();
    CATransaction::setDisableActions(true);
    UIView::animateWithDuration(
        1, [&] { view->setAlpha(1); }, nullptr);
    CATransaction::commit();
    EXPECT_EQ(view->layer()->animationForKey("opacity"), nullptr);

    // Outside blocks a view's layer never animates by itself.
    view->setBackgroundColor(UIColor::redColor());
    view->setFrame(CGRectMake(0, 0, 10, 10));
    // This position animation is still the one from the first block; setFrame() added no bounds
    // animation. It is also why "mixed" is absent from the log below: its handler is waiting for
    // that animation.
    EXPECT_EQ(view->layer()->animationKeys(), (std::vector<std::string>{"position"}));
    runUntilIdle();
    EXPECT_EQ(done.log, (std::vector<std::string>{"disabled true"}));
}

// A view's layer asks its view only while a block is open: the question must
// come back in every block, nested ones included, and stop when the last closes.
TEST_F(ViewAnimations, ALayerAsksItsViewWhileABlockIsOpen) {
    auto view = makeAnimatedView(CGRectMake(0, 0, 10, 10));
    UIView::animateWithDuration(1, [&] {
        UIView::performWithoutAnimation([&] { view->setAlpha(0.5); });
        // The inner block closed; the outer one is still open.
        view->setCenter(CGPointMake(20, 20));
    });
    EXPECT_NE(view->layer()->animationForKey("position"), nullptr);
    EXPECT_EQ(view->layer()->animationForKey("opacity"), nullptr);
    view->layer()->removeAllAnimations();

    view->setCenter(CGPointMake(30, 30));
    EXPECT_EQ(view->layer()->animationForKey("position"), nullptr);

    UIView::beginAnimations("older form");
    // Closing this block must leave the older one around it open. A single open-or-closed flag
    // would lose the outer block here, and the centre change below would not animate.
    UIView::animateWithDuration(1, [&] { view->setAlpha(0.2); });
    view->setCenter(CGPointMake(40, 40));  // the older block is still open
    UIView::commitAnimations();
    EXPECT_NE(view->layer()->animationForKey("opacity"), nullptr);
    EXPECT_NE(view->layer()->animationForKey("position"), nullptr);
    view->layer()->removeAllAnimations();
    view->setAlpha(1);
    EXPECT_EQ(view->layer()->animationForKey("opacity"), nullptr);

    // A layer without a view keeps its own implicit animations outside blocks.
    auto sublayer = CALayer::layer();
    view->layer()->addSublayer(sublayer);
    sublayer->setOpacity(0.3);
    EXPECT_NE(sublayer->animationForKey("opacity"), nullptr);
}

// Inside a block that animates nothing (performWithoutAnimation, an older
// block with no duration) a view's layer takes its values as outside every
// block, while every other layer finds its action as before: a delegate's, a
// subclass's own implicit one; observers still hear the view's layer; and the
// block around it, or the older block once given a duration, animates again.
TEST_F(ViewAnimations, ABlockThatAnimatesNothingLeavesOtherActionsAsTheyWere) {
    struct Delegate : CALayerDelegate {
        PlatformLayerAction actionForLayer(CALayer&, const std::string& key) override {
            auto animation = CABasicAnimation::animationWithKeyPath(key);
            // Three seconds match no block in this test, so the duration later tells the
            // delegate's animation from a block's.
            animation->duration = 3;
            return PlatformLayerAction::run(animation);
        }
    };
    auto view = makeAnimatedView(CGRectMake(0, 0, 10, 10));
    auto delegated = CALayer::layer();
    auto delegate = std::make_shared<Delegate>();
    delegated->setDelegate(delegate);
    auto shape = CAShapeLayer::layer();
    view->layer()->addSublayer(delegated);
    view->layer()->addSublayer(shape);
    int heard = 0;
    view->layer()->addObserver("position", NSKeyValueObservingOptionNew,
                               [&](const PlatformObservedChange&) { ++heard; });

    UIView::animateWithDuration(1, [&] {
        UIView::performWithoutAnimation([&] {
            view->setFrame(CGRectMake(5, 5, 20, 20));
            view->setAlpha(0.5);
            delegated->setOpacity(0.4);
            shape->setStrokeEnd(0.5);
        });
        view->setCenter(CGPointMake(40, 40));
    });
    // setFrame() and setCenter() each change position once. The first puts the centre of the
    // 20-point-wide view at 15; moving it to 40 gives a left edge of 40 - 10 = 30.
    EXPECT_EQ(heard, 2);
    EXPECT_EQ(view->frame(), CGRectMake(30, 30, 20, 20));
    EXPECT_EQ(view->layer()->animationForKey("bounds"), nullptr);
    EXPECT_EQ(view->layer()->animationForKey("opacity"), nullptr);
    const auto moved = std::dynamic_pointer_cast<CABasicAnimation>(view->layer()->animationForKey("position"));
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->duration, 1);
    const auto faded = delegated->animationForKey("opacity");
    ASSERT_NE(faded, nullptr);
    EXPECT_EQ(faded->duration, 3);
    EXPECT_NE(shape->animationForKey("strokeEnd"), nullptr);
    view->layer()->removeAllAnimations();

    UIView::beginAnimations("older form");
    // The duration in force when a property changes is what counts, not the one at commit: alpha
    // is set under 0 and gets no animation, the centre is set under 0.5 and gets one of that
    // length.
    UIView::setAnimationDuration(0);
    view->setAlpha(0.2);
    EXPECT_EQ(view->layer()->animationForKey("opacity"), nullptr);
    UIView::setAnimationDuration(0.5);
    view->setCenter(CGPointMake(60, 60));
    UIView::commitAnimations();
    const auto older = view->layer()->animationForKey("position");
    ASSERT_NE(older, nullptr);
    EXPECT_EQ(older->duration, 0.5);
}

TEST_F(ViewAnimations, BackgroundColourAnimatesThroughTheLayer) {
    auto view = makeAnimatedView(CGRectZero);
    view->setBackgroundColor(UIColor::whiteColor());
    UIView::animateWithDuration(
        1, 0, UIViewAnimationOptionCurveLinear, [&] { view->setBackgroundColor(UIColor::blackColor()); }, nullptr);
    EXPECT_EQ(view->layer()->backgroundColor(), CGColorBlack);
    advance(0.25);
    const auto shown = view->layer()->presentationLayer()->backgroundColor();
    ASSERT_TRUE(shown.has_value());
    // White's red is 1 and black's is 0, so a quarter of the way leaves 1 - 0.25 = 0.75. Alpha is
    // 1 at both ends and must not dip in between.
    EXPECT_NEAR(shown->red, 0.75, 1e-9);
    EXPECT_NEAR(shown->alpha, 1, 1e-9);
}

TEST_F(ViewAnimations, NewViewsInsideABlockDoNotAnimateTheirFirstFrame) {
    std::shared_ptr<UIView> made;
    // The constructor takes its frame while the block is open, yet a new view has no earlier place
    // on screen to move from.
    UIView::animateWithDuration(1, [&] { made = makeAnimatedView(CGRectMake(1, 2, 3, 4)); });
    EXPECT_TRUE(made->layer()->animationKeys().empty());
}

TEST_F(ViewAnimations, RepeatingAnimationsEndOnlyWhenRemoved) {
    auto view = makeAnimatedView(CGRectZero);
    Completions done;
    UIView::animateWithDuration(
        0.5, 0, UIViewAnimationOptionRepeat | UIViewAnimationOptionAutoreverse | UIViewAnimationOptionCurveLinear,
        [&] { view->setAlpha(0); }, done.make("pulse"));
    // One way takes 0.5 s and the way back as much, so 0.75 s is the middle of the return.
    // Repeating has no end of its own: after 100 s more the handler is still waiting, and removal
    // is what calls it, with false.
    advance(0.75);  // half-way back
    EXPECT_NEAR(shownAlpha(*view), 0.5, 1e-9);
    advance(100);
    EXPECT_TRUE(done.log.empty());
    view->layer()->removeAllAnimations();
    runUntilIdle();
    EXPECT_EQ(done.log, (std::vector<std::string>{"pulse false"}));
}

TEST_F(ViewAnimations, SpringAnimationOvershootsAndSettlesWithinItsDuration) {
    auto view = makeAnimatedView(CGRectZero);
    Completions done;
    view->setTransform(CGAffineTransformMakeScale(0.01, 0.01));  // outside a block: at once
    UIView::animateWithDuration(
        0.4, 0, 0.45, 0, 0, [&] { view->setTransform(CGAffineTransformIdentity); }, done.make("badge"));
    auto spring = std::dynamic_pointer_cast<CASpringAnimation>(view->layer()->animationForKey("transform"));
    ASSERT_NE(spring, nullptr);
    // The spring has to come to rest in the 0.4 s asked for, otherwise it would be cut off while
    // still moving or end late.
    EXPECT_NEAR(spring->settlingDuration(), 0.4, 1e-6);
    double peak = 0;
    // 23 steps of 1/60 s reach about 0.383 s, just short of the 0.4 s duration, so the peak is
    // sampled while the spring runs. The 0.1 s after the loop carries it past the end.
    for (int i = 0; i < 23; ++i) {
        advance(1.0 / 60);
        peak = std::max(peak, view->layer()->presentationLayer()->transform().m11);
    }
    EXPECT_GT(peak, 1.1);  // damping 0.45 overshoots
    advance(0.1);
    EXPECT_EQ(done.log, (std::vector<std::string>{"badge true"}));
    EXPECT_EQ(view->layer()->presentationLayer()->transform().m11, 1);
}

TEST_F(ViewAnimations, TransitionWithViewRunsAFadeOnTheLayer) {
    auto view = makeAnimatedView(CGRectZero);
    Completions done;
    UIView::transitionWithView(
        view, 0.5, UIViewAnimationOptionTransitionCrossDissolve, [&] { view->setAlpha(0.4); }, done.make("dissolve"));
    EXPECT_EQ(view->alpha(), 0.4);
    EXPECT_EQ(view->layer()->animationForKey("opacity"), nullptr);  // the change itself is not animated
    // The transition is held under its own key, kCATransition, so it can run beside property
    // animations, and a second transition on the same layer replaces it.
    auto transition = std::dynamic_pointer_cast<CATransition>(view->layer()->animationForKey(kCATransition));
    ASSERT_NE(transition, nullptr);
    EXPECT_EQ(transition->type, kCATransitionFade);
    EXPECT_EQ(transition->duration, 0.5);
    advance(0.5);
    EXPECT_EQ(done.log, (std::vector<std::string>{"dissolve true"}));

    // A second transition while one runs interrupts it.
    UIView::transitionWithView(view, 0.5, UIViewAnimationOptionTransitionFlipFromLeft, nullptr, done.make("a"));
    // With AllowAnimatedContent the block's own changes animate too, so opacity gets an animation
    // beside the transition. The handler of "a" reports first, with false, because its transition
    // ends when this one takes its place.
    UIView::transitionWithView(
        view, 0.5, UIViewAnimationOptionTransitionCrossDissolve | UIViewAnimationOptionAllowAnimatedContent,
        [&] { view->setAlpha(1); }, done.make("b"));
    EXPECT_NE(view->layer()->animationForKey("opacity"), nullptr);  // animated content
    advance(1);
    EXPECT_EQ(done.log, (std::vector<std::string>{"dissolve true", "a false", "b true"}));
}

TEST_F(ViewAnimations, TransitionFromViewSwapsViews) {
    auto container = makeAnimatedView(CGRectMake(0, 0, 100, 100));
    auto first = makeAnimatedView(CGRectZero), second = makeAnimatedView(CGRectZero),
         third = makeAnimatedView(CGRectZero);
    container->addSubview(first);
    container->addSubview(third);
    Completions done;
    UIView::transitionFromView(first, second, 0.3, UIViewAnimationOptionTransitionCrossDissolve, done.make("swap"));
    ASSERT_EQ(container->subviews().size(), 2u);
    // second takes over index 0 from first, so third keeps its place after it. The transition is
    // looked for on the container, whose subviews are what changed.
    EXPECT_EQ(container->subviews()[0], second);
    EXPECT_EQ(first->superview(), nullptr);
    EXPECT_NE(container->layer()->animationForKey(kCATransition), nullptr);
    advance(0.3);
    EXPECT_EQ(done.log, (std::vector<std::string>{"swap true"}));

    // With ShowHideTransitionViews the hierarchy stays as it is and the hidden flags are switched
    // instead. third is already a subview here, so the count stays at 2.
    UIView::transitionFromView(
        second, third, 0.3, UIViewAnimationOptionTransitionCrossDissolve | UIViewAnimationOptionShowHideTransitionViews,
        nullptr);
    EXPECT_TRUE(second->isHidden());
    EXPECT_FALSE(third->isHidden());
    EXPECT_EQ(container->subviews().size(), 2u);
}

}  // namespace
