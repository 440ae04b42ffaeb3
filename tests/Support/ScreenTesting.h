#pragma once
// Driving screens from tests: letting what they started end, a finger's tap
// on a view, a tap on an alert's button. Header only: the tests that include
// it link UIKit.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Platform/UIKit/PlatformAlertRecorder.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIView.h"
#include "RunLoopPump.h"

// Lets what the screens started end: runs the main loop until idle, moves
// the manual clock by seconds (pushes, presentations, animations and short
// timers end) and runs the loop until idle again; with a view, then lays it
// out and runs the loop once more.
inline void settleScreens(const std::shared_ptr<UIView>& layoutRoot = nullptr, double seconds = 1) {
    runUntilIdle();
    advance(seconds);
    runUntilIdle();
    if (!layoutRoot) return;
    layoutRoot->layoutIfNeeded();
    runUntilIdle();
}

// A finger's tap at the centre of the view; a failure of the test when there
// is no view, it is hidden, or it is in no window.
inline void tap(const std::shared_ptr<UIView>& view) {
    ASSERT_TRUE(view) << "no view to tap";
    ASSERT_FALSE(view->isHidden()) << "a hidden view takes no tap";
    ASSERT_TRUE(PlatformTouchSimulator::tap(view)) << "the view is in no window";
}

// Taps the button with that title on the frontmost alert or action sheet;
// false when none is shown or it has no such button.
inline bool tapAlertButton(const std::string& title) {
    const auto alert = PlatformAlertRecorder::frontmostAlert();
    if (!alert) return false;
    const auto titles = alert->alertRecord().buttonTitles;
    for (std::size_t i = 0; i < titles.size(); ++i) {
        if (titles[i] == title) return alert->tapButtonAtIndex(static_cast<long>(i));
    }
    return false;
}
