/*
 * Checks how code follows the keyboard in two ways: callbacks registered on an owner under a key,
 * and a controller that keeps a view sitting on top of the keyboard. Most tests post keyboard
 * notifications by hand through postKeyboard(), while the last one lets the simulated keyboard
 * send its own. Delivery is synchronous, so frames can be read straight after a post, except
 * before system version 8, where the move waits for the main queue. The fixture fixes the screen
 * size, and the expected positions are worked out from it.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "General/Keyboard/NSObject+ZUNAnimateAlongSideKeyboardFrameChange.h"
#include "General/Keyboard/ZUNAttachToKeyboardController.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/QuartzCore/CAAnimation.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/PlatformKeyboard.h"
#include "Platform/UIKit/UIView.h"
#include "PlatformTest.h"

namespace {

// Posts one keyboard notification as the system does.
void postKeyboard(const char* name, CGRect end, double duration = 0.25, long curve = 7) {
    // Observers read the end frame, the duration and the curve from this dictionary. A duration of
    // 0 stands for a change without animation, which some tests rely on.
    Json info = {{UIKeyboardFrameEndUserInfoKey, PlatformKeyboard::rectValue(end)},
                 {UIKeyboardAnimationDurationUserInfoKey, duration},
                 {UIKeyboardAnimationCurveUserInfoKey, curve}};
    NSNotificationCenter::defaultCenter()->postNotificationName(name, nullptr, info);
}

// Shown frames end at the screen's bottom edge: 451 + 216 = 667 and 409 + 258 = 667. The hidden
// frame keeps its height of 216 and only starts at 667, so visibility has to be judged by position
// and not by height.
const CGRect kShown = CGRectMake(0, 451, 375, 216);   // on a 375 × 667 screen
const CGRect kTaller = CGRectMake(0, 409, 375, 258);  // emoji or predictive bar
const CGRect kHidden = CGRectMake(0, 667, 375, 216);  // slid off the bottom

class KeyboardFollowing : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        // Set before a test registers anything, because the initial hidden keyboard frame (0, 667,
        // 375, 0) is derived from the screen size.
        PlatformDevice::setScreen(CGSizeMake(375, 667), 2);
    }
};

TEST_F(KeyboardFollowing, KeyedCallbacksGetEveryEndFrameInsideTheKeyboardAnimation) {
    auto owner = std::make_shared<NSObject>();
    auto view = std::make_shared<UIView>(CGRectMake(0, 600, 375, 44));
    std::vector<CGRect> frames;
    zun_addKeyboardFrameChangeAlongSideAnimation(
        *owner,
        [&](CGRect keyboard) {
            frames.push_back(keyboard);
            // Keeps the 44-high view on the keyboard's top edge: a keyboard at 451 puts it at 407,
            // and a hidden one at 667 puts it at 623.
            view->setFrame(CGRectMake(0, keyboard.origin.y - 44, 375, 44));
        },
        "bar");
    // Before any keyboard change: a hidden keyboard at the bottom edge.
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0], CGRectMake(0, 667, 375, 0));
    // The immediate call on registering runs outside an animation, so the view is placed at once.
    EXPECT_TRUE(view->layer()->animationKeys().empty());

    postKeyboard(UIKeyboardWillChangeFrameNotification, kShown);
    postKeyboard(UIKeyboardWillChangeFrameNotification, kTaller);
    postKeyboard(UIKeyboardWillChangeFrameNotification, kHidden);
    EXPECT_EQ(frames, (std::vector<CGRect>{CGRectMake(0, 667, 375, 0), kShown, kTaller, kHidden}));
    EXPECT_EQ(view->frame().origin.y, 667 - 44);
    EXPECT_FALSE(view->layer()->animationKeys().empty());  // moved inside the keyboard's animation

    // Replacing under the same key, without an immediate call.
    std::vector<CGRect> second;
    // Same owner and same key, so the new callback takes the place of the old one. The final
    // argument turns off the immediate call, which is why the new list stays empty until the next
    // notification.
    zun_addKeyboardFrameChangeAlongSideAnimation(
        *owner, [&](CGRect keyboard) { second.push_back(keyboard); }, "bar", false);
    EXPECT_TRUE(second.empty());
    // Even with a duration of 0 the callback still gets the frame. The first list stays at four
    // entries, which shows that the replaced callback is no longer called.
    postKeyboard(UIKeyboardWillChangeFrameNotification, kShown, 0);
    EXPECT_EQ(second, std::vector<CGRect>{kShown});
    EXPECT_EQ(frames.size(), 4u);

    zun_removeKeyboardFrameChangeAlongSideAnimationForKey(*owner, "bar");
    postKeyboard(UIKeyboardWillChangeFrameNotification, kHidden);
    EXPECT_EQ(second.size(), 1u);
    auto stranger = std::make_shared<NSObject>();
    zun_removeKeyboardFrameChangeAlongSideAnimationForKey(*stranger, "bar");  // no companion: nothing
}

TEST_F(KeyboardFollowing, ACompanionDiesWithItsOwner) {
    int calls = 0;
    {
        // The owner lives only inside this block, and the registration goes away with it. Without
        // that, the later post would raise the count to 2.
        auto owner = std::make_shared<NSObject>();
        zun_addKeyboardFrameChangeAlongSideAnimation(
            *owner, [&](CGRect) { ++calls; }, "k");
    }
    postKeyboard(UIKeyboardWillChangeFrameNotification, kShown);
    EXPECT_EQ(calls, 1);  // only the immediate call
}

TEST_F(KeyboardFollowing, AttachedViewSitsOnTheKeyboardForShowChangeAndHide) {
    auto container = std::make_shared<UIView>(CGRectMake(0, 0, 375, 667));
    auto bar = std::make_shared<UIView>(CGRectMake(0, 617, 375, 50));
    container->addSubview(bar);
    // A controller without a target makes no sense, so the factory returns null instead of an
    // object that could never move anything.
    EXPECT_FALSE(ZUNAttachToKeyboardController::initWithTargetView(nullptr));
    auto controller = ZUNAttachToKeyboardController::initWithTargetView(bar);
    ASSERT_TRUE(controller);
    EXPECT_FALSE(controller->attaching());
    EXPECT_EQ(controller->keyboardFrame(), CGRectMake(0, 667, 375, 0));

    // Detached: the keyboard state is tracked, nothing moves.
    postKeyboard(UIKeyboardWillChangeFrameNotification, kShown);
    postKeyboard(UIKeyboardWillShowNotification, kShown);
    EXPECT_TRUE(controller->showingKeyboard());
    EXPECT_EQ(bar->frame().origin.y, 617);

    controller->attach();
    // No new notification arrives here. The update uses the remembered frame and duration: 451 -
    // 50 = 401, animated over 0.25 s.
    controller->updateAnimated();
    EXPECT_EQ(bar->frame(), CGRectMake(0, 401, 375, 50));
    auto keys = bar->layer()->animationKeys();
    ASSERT_FALSE(keys.empty());
    EXPECT_DOUBLE_EQ(bar->layer()->animationForKey(keys.front())->duration, 0.25);

    // One keyboard change and the state expected after it. The expected y is the keyboard's top
    // minus the bar's height of 50, so 409 gives 359 and 667 gives 617.
    struct Step {
        const char* name;
        CGRect end;
        double duration;
        CGFloat y;
        bool showing;
    };
    const Step steps[] = {
        {UIKeyboardWillChangeFrameNotification, kTaller, 0.25, 359, true},
        {UIKeyboardWillChangeFrameNotification, kShown, 0, 401, true},  // external keyboard: at once
        {UIKeyboardWillChangeFrameNotification, kHidden, 0.25, 617, false},
    };
    for (const auto& step : steps) {
        // Clears what earlier steps left behind, so that the animation check below speaks only for
        // the current step.
        bar->layer()->removeAllAnimations();
        postKeyboard(step.name, step.end, step.duration);
        EXPECT_EQ(bar->frame().origin.y, step.y);
        EXPECT_EQ(controller->showingKeyboard(), step.showing);
        EXPECT_EQ(bar->layer()->animationKeys().empty(), step.duration == 0);
    }
    // Hiding the bar along with the keyboard is off by default, so the bar stays opaque even
    // though the last step hid the keyboard.
    EXPECT_EQ(bar->alpha(), 1);
}

TEST_F(KeyboardFollowing, HideAutomaticallyAndViewsOutsideTheTree) {
    auto container = std::make_shared<UIView>(CGRectMake(0, 0, 375, 667));
    auto bar = std::make_shared<UIView>(CGRectMake(0, 617, 375, 50));
    container->addSubview(bar);
    auto controller = ZUNAttachToKeyboardController::initWithTargetView(bar);
    controller->attach();
    // Takes effect at once and not at the next notification: the keyboard is hidden, so the bar
    // fades to 0 straight away.
    controller->setHideAutomatically(true);
    EXPECT_EQ(bar->alpha(), 0);  // no keyboard yet
    postKeyboard(UIKeyboardWillChangeFrameNotification, kShown);
    EXPECT_EQ(bar->alpha(), 1);
    postKeyboard(UIKeyboardWillChangeFrameNotification, kHidden);
    EXPECT_EQ(bar->alpha(), 0);

    // Without a superview there is no coordinate space to place the bar in, so a shown keyboard
    // must leave it at 617 instead of moving it to 401.
    bar->removeFromSuperview();
    postKeyboard(UIKeyboardWillChangeFrameNotification, kShown);
    EXPECT_EQ(bar->frame().origin.y, 617);  // not moved
    // The controller goes first and the notification follows, so this step exercises a post after
    // its listener has been destroyed.
    controller.reset();
    postKeyboard(UIKeyboardWillChangeFrameNotification, kHidden);  // released: no longer listening
}

TEST_F(KeyboardFollowing, BeforeSystemVersionEightTheMoveWaitsOneMainQueueTurn) {
    // Set before the controller is created and before the post, so both see the older system.
    PlatformDevice::setSystemVersion("7.1");
    auto container = std::make_shared<UIView>(CGRectMake(0, 0, 375, 667));
    auto bar = std::make_shared<UIView>(CGRectMake(0, 617, 375, 50));
    container->addSubview(bar);
    auto controller = ZUNAttachToKeyboardController::initWithTargetView(bar);
    controller->attach();
    postKeyboard(UIKeyboardWillChangeFrameNotification, kShown);
    // Directly after the post the bar has not moved; draining the main queue then brings it to 451
    // - 50 = 401.
    EXPECT_EQ(bar->frame().origin.y, 617);
    runUntilIdle();
    EXPECT_EQ(bar->frame().origin.y, 401);
}

TEST_F(KeyboardFollowing, TheSimulatedKeyboardDrivesTheAttachedView) {
    auto container = std::make_shared<UIView>(CGRectMake(0, 0, 375, 667));
    auto bar = std::make_shared<UIView>(CGRectMake(0, 617, 375, 50));
    container->addSubview(bar);
    auto controller = ZUNAttachToKeyboardController::initWithTargetView(bar);
    controller->attach();
    PlatformKeyboard::inputDidBecomeFirstResponder(-1, 0);
    // Uses the simulator's own default height instead of the frames above, so the test still holds
    // if that height changes.
    EXPECT_EQ(bar->frame().origin.y, 667 - PlatformKeyboard::kDefaultHeight - 50);
    EXPECT_TRUE(controller->showingKeyboard());
    PlatformKeyboard::inputDidResignFirstResponder();
    EXPECT_EQ(bar->frame().origin.y, 617);
    EXPECT_FALSE(controller->showingKeyboard());
}

}  // namespace
