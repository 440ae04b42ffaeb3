/*
 * Replays finger paths against gesture recognisers and checks which actions they report and in
 * what order. The fixture lays one view over the whole window; add attaches a recogniser to it
 * whose action writes a name and state to the shared log. A touch simulator plays down, move and
 * up, while advance lets time pass for holds and tap intervals. Tests that loop over cases clear
 * the log and remove the old recognisers first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIControl.h"
#include "Platform/UIKit/UILongPressGestureRecognizer.h"
#include "Platform/UIKit/UIPanGestureRecognizer.h"
#include "Platform/UIKit/UIScreenEdgePanGestureRecognizer.h"
#include "Platform/UIKit/UISwipeGestureRecognizer.h"
#include "Platform/UIKit/UITapGestureRecognizer.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"

namespace {

// Indexed by the enum's value, so the names must stay in the enum's order, from possible at 0 to
// failed at 5; a value outside that range has no entry.
const char* stateName(UIGestureRecognizerState s) {
    static const char* names[] = {"possible", "began", "changed", "ended", "cancelled", "failed"};
    return names[static_cast<long>(s)];
}

// A window with a plain view filling it; recognisers log their actions.
class GestureTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
        window->makeKeyAndVisible();
        view = std::make_shared<UIView>(CGRectMake(0, 0, 375, 667));
        window->addSubview(view);
    }
    template <typename R>
    std::shared_ptr<R> add(const std::string& name) {
        // The name is copied into the lambda because the action runs after add has returned; this
        // is captured too, so the fixture must outlive the recogniser's last action.
        auto recognizer = std::make_shared<R>(nullptr, [this, name](const std::shared_ptr<UIGestureRecognizer>& g) {
            log.push_back(name + " " + stateName(g->state()));
        });
        view->addGestureRecognizer(recognizer);
        return recognizer;
    }
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UIView> view;
    std::vector<std::string> log;
};

TEST_F(GestureTest, PanStateMachineAndTranslation) {
    auto pan = add<UIPanGestureRecognizer>("pan");
    PlatformTouchSimulator touches(window);
    touches.down(CGPointMake(100, 100));
    touches.move(CGPointMake(105, 100));  // within the hysteresis
    EXPECT_EQ(pan->state(), UIGestureRecognizerStatePossible);
    advance(0.1);
    touches.move(CGPointMake(130, 100));
    // Counted from the touch down at x 100, hysteresis included, not from where the pan was
    // recognised.
    EXPECT_EQ(pan->translationInView(view), CGPointMake(30, 0));
    // 25 points, from 105 to 130, in the 0.1 s let pass above: 25 / 0.1 = 250 points per second.
    EXPECT_NEAR(pan->velocityInView(view).x, 250, 1e-6);
    EXPECT_DOUBLE_EQ(pan->velocityInView(view).y, 0);
    pan->setTranslation(CGPointZero, view);
    touches.move(CGPointMake(140, 90));
    // Measured from (130, 100), where the translation was reset, to (140, 90). The reset itself
    // logs nothing, as the list below shows.
    EXPECT_EQ(pan->translationInView(view), CGPointMake(10, -10));
    touches.up();
    EXPECT_EQ(log, (std::vector<std::string>{"pan began", "pan changed", "pan ended"}));
    EXPECT_EQ(pan->state(), UIGestureRecognizerStatePossible);  // reset after the sequence
}

TEST_F(GestureTest, DiscreteAndContinuousOutcomesTable) {
    struct Case {
        const char* name;
        std::vector<CGPoint> path;  // down, moves…, then up
        double holdBefore;          // seconds after down
        std::vector<std::string> expected;
    } cases[] = {
        {"tap", {{50, 50}}, 0, {"tap ended"}},
        {"tap moved too far fails", {{50, 50}, {80, 50}}, 0, {}},
        {"long press", {{50, 50}, {52, 50}}, 0.6, {"long began", "long changed", "long ended"}},
        {"swipe right", {{50, 50}, {100, 55}}, 0, {"swipe ended"}},
        {"swipe the wrong way fails", {{100, 50}, {50, 50}}, 0, {}},
    };
    for (const auto& c : cases) {
        log.clear();
        // Loops over a copy, since removing a recogniser changes the view's own list.
        for (const auto& g : std::vector(view->gestureRecognizers())) view->removeGestureRecognizer(g);
        std::string name = c.name;
        // The start of a case's name picks its recogniser, so a renamed case must keep its prefix;
        // with no recogniser, a case that expects an empty log would pass without testing
        // anything.
        if (name.starts_with("tap")) add<UITapGestureRecognizer>("tap");
        if (name.starts_with("long")) add<UILongPressGestureRecognizer>("long");
        if (name.starts_with("swipe")) add<UISwipeGestureRecognizer>("swipe");
        PlatformTouchSimulator touches(window);
        touches.down(c.path.front());
        // The wait comes before the moves, so in the long press case began is logged while the
        // finger is still; the 2-point move then gives changed.
        advance(c.holdBefore);
        for (size_t i = 1; i < c.path.size(); ++i) touches.move(c.path[i]);
        touches.up();
        advance(1);
        EXPECT_EQ(log, c.expected) << c.name;
    }
}

TEST_F(GestureTest, LongPressLiftedEarlyFails) {
    auto press = add<UILongPressGestureRecognizer>("long");
    PlatformTouchSimulator touches(window);
    touches.down(CGPointMake(50, 50));
    advance(0.3);
    touches.up();
    // 0.3 + 1 s goes well past the 0.6 s hold that suffices in the table above, so a timer left
    // running after the lift would show up in the log.
    advance(1);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(press->state(), UIGestureRecognizerStatePossible);
}

TEST_F(GestureTest, SingleTapWaitsForDoubleTapToFail) {
    auto single = add<UITapGestureRecognizer>("single");
    auto twice = add<UITapGestureRecognizer>("double");
    twice->setNumberOfTapsRequired(2);
    single->requireGestureRecognizerToFail(twice);

    PlatformTouchSimulator touches(window);
    touches.tap(CGPointMake(50, 50));
    EXPECT_TRUE(log.empty());  // held back while a second tap may come
    advance(0.1);
    touches.tap(CGPointMake(52, 50));
    EXPECT_EQ(log, std::vector<std::string>{"double ended"});

    log.clear();
    // Keeps the next tap from counting as a continuation of the taps before it.
    advance(1);
    touches.tap(CGPointMake(50, 50));
    // Just past the interval the double tap can no longer happen, and the single tap it held back
    // is released.
    advance(UITapGestureRecognizer::kMaximumTapInterval + 0.01);
    EXPECT_EQ(log, std::vector<std::string>{"single ended"});
}

TEST_F(GestureTest, RecognizersExcludeEachOtherUnlessTheDelegateAllows) {
    struct Simultaneous : UIGestureRecognizerDelegate {
        bool gestureRecognizerShouldRecognizeSimultaneously(const std::shared_ptr<UIGestureRecognizer>&,
                                                            const std::shared_ptr<UIGestureRecognizer>&) override {
            return true;
        }
    };
    for (bool allow : {false, true}) {
        log.clear();
        for (const auto& g : std::vector(view->gestureRecognizers())) view->removeGestureRecognizer(g);
        auto pan = add<UIPanGestureRecognizer>("pan");
        auto swipe = add<UISwipeGestureRecognizer>("swipe");
        auto delegate = std::make_shared<Simultaneous>();
        if (allow) pan->setDelegate(delegate);
        PlatformTouchSimulator touches(window);
        touches.down(CGPointMake(50, 50));
        touches.move(CGPointMake(90, 50));
        touches.up();
        // The 40-point move to the right suits both recognisers. Without consent the pan wins and
        // the swipe stays silent; consent from the pan's delegate alone is enough to let both
        // through.
        std::vector<std::string> expected = {"pan began", "pan ended"};
        if (allow) expected = {"pan began", "swipe ended", "pan ended"};
        EXPECT_EQ(log, expected) << allow;
    }
}

TEST_F(GestureTest, ShouldBeginAndDisablingAndEdges) {
    struct Refuse : UIGestureRecognizerDelegate {
        bool gestureRecognizerShouldBegin(const std::shared_ptr<UIGestureRecognizer>&) override { return false; }
    };
    auto delegate = std::make_shared<Refuse>();
    auto edge = add<UIScreenEdgePanGestureRecognizer>("edge");
    edge->setEdges(UIRectEdgeLeft);
    PlatformTouchSimulator touches(window);
    touches.down(CGPointMake(100, 300));  // not at the edge
    touches.move(CGPointMake(200, 300));
    // Read while the finger is still down; the recogniser starts afresh with the next touch, which
    // lands 5 points from the left edge.
    EXPECT_EQ(edge->state(), UIGestureRecognizerStateFailed);
    touches.up();
    touches.down(CGPointMake(5, 300));
    touches.move(CGPointMake(100, 300));
    EXPECT_EQ(edge->state(), UIGestureRecognizerStateBegan);
    edge->setEnabled(false);
    // Disabling cancels at once, before the finger is lifted.
    EXPECT_EQ(log, (std::vector<std::string>{"edge began", "edge cancelled"}));
    touches.up();
    edge->setEnabled(true);
    edge->setDelegate(delegate);
    touches.down(CGPointMake(5, 300));
    touches.move(CGPointMake(100, 300));
    // The same path began a pan before; now the delegate's refusal turns the start into a failure.
    EXPECT_EQ(edge->state(), UIGestureRecognizerStateFailed);
}

TEST_F(GestureTest, RecognizedGestureCancelsTheControlsTouch) {
    auto control = std::make_shared<UIControl>(CGRectMake(0, 0, 200, 200));
    view->addSubview(control);
    std::vector<std::string> events;
    control->addTarget(
        nullptr, [&](auto&) { events.push_back("cancel"); }, UIControlEventTouchCancel);
    control->addTarget(
        nullptr, [&](auto&) { events.push_back("upInside"); }, UIControlEventTouchUpInside);
    add<UIPanGestureRecognizer>("pan");
    PlatformTouchSimulator touches(window);
    touches.down(CGPointMake(50, 50));
    touches.move(CGPointMake(80, 50));
    touches.up();
    // The lift at (80, 50) is still inside the 200 × 200 control and would count as upInside had
    // the pan not taken over the touch.
    EXPECT_EQ(events, std::vector<std::string>{"cancel"});
    EXPECT_FALSE(control->isHighlighted());
}

}  // namespace
