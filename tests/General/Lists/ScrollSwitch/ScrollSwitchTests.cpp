/*
 * Drags a simulated finger over a scroll view and checks when its two blocks run: the off block
 * after scrolling down into the list, the on block after scrolling back up. Setting a block
 * creates a helper that observes the content offset and measures each drag from where it began.
 * The table tests build on this with a button that slides out at the bottom edge and back in, with
 * style sheet sizes giving the expected positions. Animated moves need the clock to advance before
 * the frame is read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "General/BaseControllers/ZUNUITableViewController.h"
#include "General/Lists/ScrollSwitch/UIScrollView+ZUNInteractiveScrollSwitch.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITableViewController.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"

namespace {

class InteractiveScrollSwitches : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        window = std::make_shared<UIWindow>(CGRectMake(0, 0, 320, 480));
        window->makeKeyAndVisible();
        scroll = std::make_shared<UIScrollView>(CGRectMake(0, 0, 320, 480));
        scroll->setContentSize(CGSizeMake(320, 5000));
        // Starting 1000 points down in 5000 points of content keeps the drags well away from both
        // ends, so no bounce disturbs the offsets.
        scroll->setContentOffset(CGPointMake(0, 1000));
        window->addSubview(scroll);
        // The simulator is tied to the window, so it can only be made once the window exists.
        fingerHolder = std::make_unique<PlatformTouchSimulator>(window);
    }
    PlatformTouchSimulator& finger() { return *fingerHolder; }
    void installBlocks() {
        setZun_interactiveScrollSwitchOnBlock(*scroll, [this] { events.push_back("on"); });
        setZun_interactiveScrollSwitchOffBlock(*scroll, [this] { events.push_back("off"); });
    }
    // A finger drag that scrolls the content by `distance` (positive: down
    // into the list), held still before lifting so nothing decelerates.
    void drag(CGFloat distance, bool lift = true) {
        CGPoint point = CGPointMake(160, 240);
        finger().down(point);
        advance(0.05);
        // The content moves against the finger. For a distance of 51 the finger goes from y 240 to
        // 228 and then to 177; for -60 it goes to 252 and then to 312.
        const CGFloat direction = distance > 0 ? -1 : 1;
        point.y += direction * 12;  // the pan begins here, without scrolling
        finger().move(point);
        advance(0.05);
        point.y -= distance;
        finger().move(point);
        advance(0.5);
        // Moving to the same point half a second later makes the latest movement one without
        // speed; otherwise the quick move before it would be the last.
        finger().move(point);
        advance(0.5);
        // With lift false the finger stays down, and the caller has to lift it.
        if (lift) finger().up();
    }

    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UIScrollView> scroll;
    std::unique_ptr<PlatformTouchSimulator> fingerHolder;
    std::vector<std::string> events;
};

// The threshold of 50 has to be exceeded: 50 does nothing and 51 switches off. Going back by
// exactly 50 does not switch on either.
TEST_F(InteractiveScrollSwitches, DragsBeyondTheThresholdSwitch) {
    struct Case {
        CGFloat distance;
        std::vector<std::string> events;
    };
    const std::vector<Case> cases = {
        {50, {}},
        {51, {"off"}},
        {-50, {}},
        {20, {}},
    };
    installBlocks();
    for (const auto& c : cases) {
        // The cases share one scroll view, so each drag starts at the offset the previous one
        // left; only the events are reset.
        events.clear();
        drag(c.distance);
        runUntilIdle();
        // Measured from where the drag began (the pan's 10-point slop is not part of it).
        EXPECT_EQ(scroll->contentOffset().y - zun_existingInteractiveScrollSwitchHelper(*scroll)->lastPosition,
                  c.distance);
        EXPECT_EQ(events, c.events) << "distance " << c.distance;
    }
}

// Upwards the block may run several times while the finger moves, so the events are compared with
// one another and with their number before the lift, not with a fixed list.
TEST_F(InteractiveScrollSwitches, ScrollingBackUpSwitchesOnBeforeTheFingerLifts) {
    installBlocks();
    drag(-60, false);
    ASSERT_FALSE(events.empty());
    for (const auto& event : events) EXPECT_EQ(event, "on");
    const size_t during = events.size();
    finger().up();
    EXPECT_GT(events.size(), during);  // and once more when the drag ends
}

// The helper comes into being with the first block. Scrolling alone does not create it, and until
// then nothing observes the content offset.
TEST_F(InteractiveScrollSwitches, NoHelperUntilABlockIsSet) {
    EXPECT_FALSE(zun_existingInteractiveScrollSwitchHelper(*scroll));
    EXPECT_FALSE(scroll->hasObservers("contentOffset"));
    drag(80);
    EXPECT_FALSE(zun_existingInteractiveScrollSwitchHelper(*scroll));
    installBlocks();
    auto helper = zun_existingInteractiveScrollSwitchHelper(*scroll);
    ASSERT_TRUE(helper);
    EXPECT_EQ(helper->owner(), scroll.get());
    EXPECT_EQ(helper->threshold, 50);
    EXPECT_TRUE(scroll->hasObservers("contentOffset"));
}

// A table without rows is enough, as only its frame and the button matter. With zero rows no cell
// is needed, so none is made.
class SwitchTable : public UITableViewController {
public:
    SwitchTable() : UITableViewController(UITableViewStylePlain) {}
    NSInteger numberOfRowsInSection(UITableView&, NSInteger) override { return 0; }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView&, NSIndexPath) override { return nullptr; }
};

// With s the button's side and m the bottom margin, the button first rests at 480 - s - 2 * m.
// Hiding moves it to 480, just past the lower edge, and showing brings it back to 480 - s - m, one
// margin lower than at first.
TEST_F(InteractiveScrollSwitches, TableButtonRestsShowsAndHides) {
    auto controller = std::make_shared<SwitchTable>();
    controller->view()->setFrame(CGRectMake(0, 0, 320, 480));
    int taps = 0;
    setZun_actionOfTouchSwitchButton(*controller, [&] { ++taps; });
    zun_addSwitchButton(*controller);
    auto button = zun_tableViewSwitchHelperSwitchHelper(*controller)->switchButton();
    EXPECT_EQ(button->superview(), controller->view());
    // Adding the button also sets the on block of the table view, which ties the button to
    // scrolling.
    ASSERT_TRUE(zun_interactiveScrollSwitchOnBlock(*controller->tableView()));

    auto sheet = ZUNStyleSheet::currentStyleSheet();
    const CGFloat s = sheet->addButtonWidthHeight(), m = sheet->addButtonBottomMargin();
    zun_adjustSwitchButtonFrame(*controller);
    EXPECT_EQ(button->frame(), CGRectMake((320 - s) / 2, 480 - s - 2 * m, s, s));

    // Shown already (top above H − N): no animation.
    showQuestioningAskingButton(*controller);
    EXPECT_EQ(button->frame().origin.y, 480 - s - 2 * m);

    hideQuestioningAskingButton(*controller);
    advance(1);
    EXPECT_EQ(button->frame().origin.y, 480);
    // Hiding only moves the button; its hidden flag stays false, so its position alone tells
    // whether it can be seen.
    EXPECT_FALSE(button->isHidden());
    hideQuestioningAskingButton(*controller);  // below the edge already: stays
    EXPECT_EQ(button->frame().origin.y, 480);

    showQuestioningAskingButton(*controller);
    advance(1);
    EXPECT_EQ(button->frame().origin.y, 480 - s - m);

    // The frames could be checked without a window, but the tap needs the button to be in one.
    window->addSubview(controller->view());
    PlatformTouchSimulator::tap(button);
    EXPECT_EQ(taps, 1);
}

class BaseSwitchTable : public ZUNUITableViewController {
public:
    NSInteger numberOfRowsInSection(UITableView&, NSInteger) override { return 0; }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView&, NSIndexPath) override { return nullptr; }
};

TEST_F(InteractiveScrollSwitches, TheBaseTableControllerPutsTheButtonBackOnEachLayoutPass) {
    auto controller = std::make_shared<BaseSwitchTable>();
    // The controller is captured by reference: a copied shared pointer stored in the controller
    // itself would keep it alive for good.
    controller->addScrollSwitchButtonWithCompletion([&] { zun_addSwitchButton(*controller); });
    controller->view()->setFrame(CGRectMake(0, 0, 320, 480));
    auto button = zun_tableViewSwitchHelperSwitchHelper(*controller)->switchButton();
    auto sheet = ZUNStyleSheet::currentStyleSheet();
    const CGFloat s = sheet->addButtonWidthHeight(), m = sheet->addButtonBottomMargin();
    controller->view()->layoutIfNeeded();
    EXPECT_EQ(button->frame().origin.y, 480 - s - 2 * m);
    hideQuestioningAskingButton(*controller);
    advance(1);
    showQuestioningAskingButton(*controller);
    advance(1);
    EXPECT_EQ(button->frame().origin.y, 480 - s - m);
    // Stands in for another layout pass, which puts the button back from 480 - s - m to its
    // resting place at 480 - s - 2 * m.
    controller->viewDidLayoutSubviews();
    EXPECT_EQ(button->frame().origin.y, 480 - s - 2 * m);
}

}  // namespace
