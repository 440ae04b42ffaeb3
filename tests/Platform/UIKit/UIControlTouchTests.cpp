/*
 * Sends simulated touches to a button in a window and checks which control events come out, in
 * which order, and how the highlight goes along with them. The fixture hooks a logger to six touch
 * events, so a test performs a gesture and compares the log with the expected names. Further tests
 * cover ignored interaction, the lifetime of targets, the combined state flags and how a button
 * competes with a tap recognizer on its window.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UITapGestureRecognizer.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"

namespace {

// A window with a 100×40 button at (50, 100) that logs its events.
class ControlTouchTest : public PlatformTest {
protected:
    void SetUp() override {
        // The base fixture is set up first, before the window and button are made.
        PlatformTest::SetUp();
        window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
        window->makeKeyAndVisible();
        button = UIButton::buttonWithType(UIButtonTypeCustom);
        button->setFrame(CGRectMake(50, 100, 100, 40));
        window->addSubview(button);
        const std::pair<UIControlEvents, const char*> names[] = {
            {UIControlEventTouchDown, "down"},           {UIControlEventTouchUpInside, "upInside"},
            {UIControlEventTouchUpOutside, "upOutside"}, {UIControlEventTouchCancel, "cancel"},
            {UIControlEventTouchDragExit, "exit"},       {UIControlEventTouchDragEnter, "enter"},
        };
        // The handlers have no target object, so nothing can expire and they log for as long as
        // the button lives. The name is copied into a string by an init capture because a
        // structured binding can't be captured directly before C++20.
        for (auto [event, name] : names)
            button->addTarget(
                nullptr, [this, name = std::string(name)](auto&) { log.push_back(name); }, event);
    }
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UIButton> button;
    std::vector<std::string> log;
};

TEST_F(ControlTouchTest, TapFiresTouchUpInsideOnce) {
    ASSERT_TRUE(PlatformTouchSimulator::tap(button));
    EXPECT_EQ(log, (std::vector<std::string>{"down", "upInside"}));
    EXPECT_FALSE(button->isHighlighted());
}

TEST_F(ControlTouchTest, HighlightFollowsTheFingerAndReleasingOutsideGivesUpOutside) {
    PlatformTouchSimulator touches(window);
    EXPECT_EQ(touches.down(CGPointMake(60, 110)), button);
    EXPECT_TRUE(button->isHighlighted());
    // Leaving the button ends the highlight but not the touch: coming back restores it, and each
    // crossing logs one event. Since the finger is outside when lifted, the release counts as
    // upOutside.
    touches.move(CGPointMake(300, 400));  // far beyond the slop
    EXPECT_FALSE(button->isHighlighted());
    touches.move(CGPointMake(70, 120));
    EXPECT_TRUE(button->isHighlighted());
    touches.move(CGPointMake(300, 400));
    touches.up();
    EXPECT_EQ(log, (std::vector<std::string>{"down", "exit", "enter", "exit", "upOutside"}));
}

TEST_F(ControlTouchTest, HighlightedIsObservableThroughATouch) {
    std::vector<bool> seen;
    const auto token =
        button->addObserver("highlighted", NSKeyValueObservingOptionNew, [&](const PlatformObservedChange& change) {
            // Stops the callback if the change carries no bool, before the pointer is
            // dereferenced.
            ASSERT_NE(change.newAs<bool>(), nullptr);
            seen.push_back(*change.newAs<bool>());
        });
    ASSERT_TRUE(PlatformTouchSimulator::tap(button));
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    button->removeObserver(token);
    // The tap left the highlight off, so this is a real change that a remaining observer would
    // have seen.
    button->setHighlighted(true);
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(ControlTouchTest, ReleasingWithinTheSlopStillCountsAsInside) {
    PlatformTouchSimulator touches(window);
    touches.down(CGPointMake(60, 110));
    // The button ends at y = 140, so this is one point short of the outer edge of the slop:
    // outside the frame, yet still counted as inside.
    touches.move(CGPointMake(60, 100 + 40 + UIControl::kTouchSlop - 1));
    touches.up();
    EXPECT_EQ(log.back(), "upInside");
}

TEST_F(ControlTouchTest, CancelAndDisabledControls) {
    PlatformTouchSimulator touches(window);
    touches.down(CGPointMake(60, 110));
    // A cancelled touch gives neither of the two release events.
    touches.cancel();
    EXPECT_EQ(log, (std::vector<std::string>{"down", "cancel"}));
    log.clear();
    button->setEnabled(false);
    PlatformTouchSimulator::tap(button);
    EXPECT_TRUE(log.empty());
}

TEST_F(ControlTouchTest, IgnoringInteractionEventsDropsNewTouchesAndNests) {
    auto application = UIApplication::sharedApplication();
    PlatformTouchSimulator touches(window);
    touches.down(CGPointMake(60, 110));  // already down: goes on
    // The calls nest, so two begins need two ends. The touch that went down before them still
    // finishes with upInside.
    application->beginIgnoringInteractionEvents();
    application->beginIgnoringInteractionEvents();
    touches.up();
    EXPECT_EQ(log, (std::vector<std::string>{"down", "upInside"}));
    log.clear();
    PlatformTouchSimulator::tap(button);
    application->endIgnoringInteractionEvents();
    // One end has been matched, but the other begin is still open, so this tap is dropped too.
    PlatformTouchSimulator::tap(button);
    EXPECT_TRUE(log.empty());
    application->endIgnoringInteractionEvents();
    EXPECT_FALSE(application->isIgnoringInteractionEvents());
    PlatformTouchSimulator::tap(button);
    EXPECT_EQ(log, (std::vector<std::string>{"down", "upInside"}));
}

TEST_F(ControlTouchTest, TargetsAreWeakAndRemovable) {
    auto target = std::make_shared<NSObject>();
    int calls = 0;
    button->addTarget(
        target, [&](auto&) { ++calls; }, UIControlEventTouchUpInside, "tapped");
    // Same target, event and action name as above, so it isn't added again. One send therefore
    // raises calls to 1, not 2.
    button->addTarget(
        target, [&](auto&) { ++calls; }, UIControlEventTouchUpInside, "tapped");  // no duplicate
    EXPECT_EQ(button->actionsForTarget(target, UIControlEventTouchUpInside), std::vector<std::string>{"tapped"});
    button->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(calls, 1);
    button->removeTarget(target, UIControlEventTouchUpInside, "tapped");
    button->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(calls, 1);
    button->addTarget(
        target, [&](auto&) { ++calls; }, UIControlEventValueChanged);
    // Drops the last strong reference. The button holds the target weakly, so the next send finds
    // it gone and skips its handler.
    target.reset();
    button->sendActionsForControlEvents(UIControlEventValueChanged);
    EXPECT_EQ(calls, 1);
    // The expired target is no longer listed. The single null entry stands for the fixture's
    // loggers, which were added without a target.
    EXPECT_EQ(button->allTargets(), std::vector<std::shared_ptr<NSObject>>{nullptr});
}

TEST_F(ControlTouchTest, StateMaskCombinesFlags) {
    button->setSelected(true);
    button->setHighlighted(true);
    EXPECT_EQ(button->state(), UIControlStateSelected | UIControlStateHighlighted);
    // Selected and disabled can be combined, whereas a highlight doesn't survive disabling.
    button->setEnabled(false);  // drops the highlight
    EXPECT_EQ(button->state(), UIControlStateSelected | UIControlStateDisabled);
}

TEST_F(ControlTouchTest, ButtonKeepsSingleTapsFromAncestorTapRecognizer) {
    int taps = 0;
    // The recognizer sits on the window, an ancestor of the button, so without special treatment
    // it would see the button's taps as well.
    window->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>(nullptr, [&](const auto&) { ++taps; }));
    PlatformTouchSimulator::tap(button);
    EXPECT_EQ(taps, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"down", "upInside"}));
    // The same recognizer does fire for a tap on the bare window, which shows that the zero above
    // was the button's doing.
    PlatformTouchSimulator(window).tap(CGPointMake(300, 500));  // outside the button
    EXPECT_EQ(taps, 1);
}

}  // namespace
