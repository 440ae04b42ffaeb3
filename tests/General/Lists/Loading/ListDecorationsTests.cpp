/*
 * Checks three list decorations on a clock that the tests move by hand: a section title toast on a
 * table, a spinner that can end in a tick, and a bar that reports a lost network. A test triggers
 * a change, lets time pass with advance and then reads alpha, opacity or frames, so the results
 * depend on how much time has gone by. The bar also depends on the shared reachability manager: a
 * status is set, runUntilIdle delivers it, and advance then lets the slide finish.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "General/Lists/Loading/UITableView+ZUNToastSectionTitle.h"
#include "General/Lists/Loading/ZUNNetworkStatusBarView.h"
#include "General/Lists/Loading/ZUNSpinningAnimationView.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/PlatformReachability.h"
#include "Platform/QuartzCore/CABasicAnimation.h"
#include "Platform/QuartzCore/CAShapeLayer.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITableViewIndex.h"
#include "Platform/UIKit/UIViewController.h"
#include "PlatformTest.h"
#include "Support/HTTP/NetworkReachabilityManager.h"

namespace {

using ListDecorations = PlatformTest;

// Twenty-six sections of five rows, with one index title per section from A to Z. Clearing
// withIndex returns no titles, which gives a table without an index to touch.
struct LetterRows : UITableViewDataSource {
    bool withIndex = true;
    NSInteger numberOfSectionsInTableView(UITableView&) override { return 26; }
    NSInteger numberOfRowsInSection(UITableView&, NSInteger) override { return 5; }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView&, NSIndexPath) override {
        return std::make_shared<UITableViewCell>(UITableViewCellStyleDefault, std::nullopt);
    }
    std::vector<std::string> sectionIndexTitlesForTableView(UITableView&) override {
        if (!withIndex) return {};
        std::vector<std::string> titles;
        for (char c = 'A'; c <= 'Z'; ++c) titles.emplace_back(1, c);
        return titles;
    }
};

// Recognises the toast as the direct subview that is, or contains, a label tagged 99. Returns null
// as long as no toast has been made.
std::shared_ptr<UIView> toastOf(UITableView& table) {
    for (const auto& view : table.subviews())
        if (view->viewWithTag(99) && std::dynamic_pointer_cast<UILabel>(view->viewWithTag(99))) return view;
    return nullptr;
}

TEST_F(ListDecorations, SectionTitleToastShowsCentredAndHidesWhenTheIndexIsLetGo) {
    auto rows = std::make_shared<LetterRows>();
    auto table = std::make_shared<UITableView>(CGRectMake(0, 0, 375, 667));
    table->setDataSource(rows);
    table->reloadData();
    table->layoutIfNeeded();
    // The index view is the control whose touch-up event hides the toast further down, so the rest
    // of the test has no meaning without it.
    ASSERT_NE(zun_sectionIndexView(*table), nullptr);
    zun_hideSectionTitleToast(*table);  // no toast yet: nothing
    EXPECT_EQ(toastOf(*table), nullptr);

    zun_toastSectionTitle(*table, "A");
    auto toast = toastOf(*table);
    ASSERT_NE(toast, nullptr);
    // One letter: the minimum width; the height holds the text and margins.
    const double side = std::round(375.0 * 103 / 720);
    // side is 375 * 103 / 720 = 53.6, rounded to 54 points.
    EXPECT_DOUBLE_EQ(toast->frame().size.width, side);
    EXPECT_GE(toast->frame().size.height, side);
    EXPECT_DOUBLE_EQ(toast->center().x, 375 / 2.0);
    EXPECT_DOUBLE_EQ(toast->center().y, 667 / 2.0);
    advance(0.3);
    EXPECT_DOUBLE_EQ(toast->alpha(), 1);

    // A long title widens it; scrolling keeps it in the middle of what shows.
    zun_toastSectionTitle(*table, "A long section title");
    EXPECT_GT(toast->frame().size.width, side);
    table->setContentOffset(CGPointMake(0, 300));
    // The middle of what shows is the offset plus half the height, 300 + 333.5 = 633.5. The toast
    // is a subview of the table, so it would scroll away with the rows if its centre were not
    // moved along.
    EXPECT_DOUBLE_EQ(toast->center().y, 300 + 667 / 2.0);
    advance(3);
    EXPECT_DOUBLE_EQ(toast->alpha(), 1);  // stays while the finger is on the index

    zun_sectionIndexView(*table)->sendActionsForControlEvents(UIControlEventTouchUpInside);
    advance(0.3);
    EXPECT_DOUBLE_EQ(toast->alpha(), 0);
}

TEST_F(ListDecorations, SectionTitleToastWithoutAnIndexFadesByItself) {
    auto rows = std::make_shared<LetterRows>();
    rows->withIndex = false;
    auto table = std::make_shared<UITableView>(CGRectMake(0, 0, 375, 667));
    table->setDataSource(rows);
    table->reloadData();
    zun_toastSectionTitle(*table, "B");
    auto toast = toastOf(*table);
    ASSERT_NE(toast, nullptr);
    advance(2);
    EXPECT_DOUBLE_EQ(toast->alpha(), 0);
    // The fade must also be taken off the layer when it ends, which the alpha alone would not
    // show.
    EXPECT_TRUE(toast->layer()->animationKeys().empty());
}

TEST_F(ListDecorations, SpinningViewGeometryAndItsSchedules) {
    auto view = std::make_shared<ZUNSpinningAnimationView>(CGRectMake(0, 0, 120, 40), UIColor::blueColor(),
                                                           UIColor::whiteColor());
    EXPECT_DOUBLE_EQ(view->spinLayer()->bounds().size.width, 27);
    EXPECT_DOUBLE_EQ(view->spinLayer()->lineWidth(), 1.5);
    EXPECT_DOUBLE_EQ(view->tickLayer()->bounds().size.width, 24);
    // 2.4 is a tenth of the 24-point tick and has no exact binary form, hence the tolerance.
    EXPECT_NEAR(view->tickLayer()->lineWidth(), 2.4, 1e-12);
    EXPECT_EQ(view->tickLayer()->strokeColor(), UIColor::whiteColor()->CGColor());  // style 1: the background colour
    EXPECT_DOUBLE_EQ(view->layer()->opacity(), 0);

    // Style 2 strokes the tick in the first colour passed in instead of the second.
    ZUNSpinningAnimationView plain(CGRectMake(0, 0, 120, 40), UIColor::blueColor(), UIColor::whiteColor(), 2u);
    EXPECT_EQ(plain.tickLayer()->strokeColor(), UIColor::blueColor()->CGColor());

    struct Case {
        const char* name;
        std::function<void(ZUNSpinningAnimationView&, std::function<void()>)> run;
        // Seconds from the call to its completion.
        double after;
    };
    const std::vector<Case> cases = {
        {"start", [](auto& v, auto done) { v.startSpinWithCompletionBlock(done); }, 0.8},
        {"end", [](auto& v, auto done) { v.endSpinWithCompletionBlock(done); }, 0.6},
        {"end with tick", [](auto& v, auto done) { v.endSpinShowTickWithCompletionBlock(done); }, 0.8},
        {"end with tick, then hide", [](auto& v, auto done) { v.endSpinShowTickThenHideWithCompletionBlock(done); },
         1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh spinner for every case keeps the schedule of one from running into the next.
        auto spinner = std::make_shared<ZUNSpinningAnimationView>(CGRectMake(0, 0, 120, 40), UIColor::blueColor(),
                                                                  UIColor::whiteColor());
        int runs = 0;
        c.run(*spinner, [&] { ++runs; });
        // Brackets the deadline from both sides. For 0.8 seconds the completion must not have run
        // at 0.79, must have run at 0.81, and must still have run just once at 2.81.
        advance(c.after - 0.01);
        EXPECT_EQ(runs, 0);
        advance(0.02);
        EXPECT_EQ(runs, 1);
        advance(2);
        EXPECT_EQ(runs, 1);
    }
    // A null completion is skipped; the rotation turns once per 0.8 s.
    view->startSpinWithCompletionBlock(nullptr);
    advance(1);
    // The layer began at opacity 0, so this shows that a start without a completion still brings
    // the view up in full.
    EXPECT_DOUBLE_EQ(view->layer()->opacity(), 1);
    EXPECT_DOUBLE_EQ(view->spinLayer()->opacity(), 1);
}

TEST_F(ListDecorations, NetworkStatusBarSlidesInWithoutNetworkAndOutWhenItComesBack) {
    auto owner = std::make_shared<UIViewController>();
    owner->view()->setFrame(CGRectMake(0, 0, 375, 667));
    // The bar starts with an empty frame. Setting the owner adds it to the owner's view, and it
    // has its height by the time monitoring has begun.
    auto bar = std::make_shared<ZUNNetworkStatusBarView>(CGRectZero);
    bar->setOwnerViewController(owner);
    EXPECT_EQ(bar->superview(), owner->view());
    EXPECT_EQ(bar->title(), "世界上最遥远的距离，就是没有网络");
    // The manager has to be watching before the status changes, and runUntilIdle lets the change
    // reach it, so that the bar starts from a known, reachable state.
    NetworkReachabilityManager::sharedManager()->startMonitoring();
    PlatformReachability::setStatus(PlatformReachabilityStatusReachableViaWiFi);
    runUntilIdle();

    const double height = std::round(375.0 * 80 / 720);
    // The set names the states in which the bar shows; 0 is the manager's value for no network, as
    // the check on its status below confirms.
    bar->startMonitoring({0});
    runUntilIdle();
    advance(0.5);
    EXPECT_DOUBLE_EQ(bar->alpha(), 0);  // reachable: dismissed at once
    const CGRect hidden = bar->frame();
    // 375 * 80 / 720 = 41.7, rounded to 42 points.
    EXPECT_DOUBLE_EQ(hidden.size.height, height);

    PlatformReachability::setStatus(PlatformReachabilityStatusNotReachable);
    runUntilIdle();
    EXPECT_EQ(NetworkReachabilityManager::sharedManager()->networkReachabilityStatus(), 0);
    advance(0.5);
    EXPECT_DOUBLE_EQ(bar->alpha(), 1);
    // Showing moves the bar down by its own height, 42 points, from the place where it hides.
    EXPECT_DOUBLE_EQ(bar->frame().origin.y, hidden.origin.y + height);
    EXPECT_TRUE(bar->button()->isHidden());
    EXPECT_EQ(bar->title(), "世界上最遥远的距离，就是没有网络");

    PlatformReachability::setStatus(PlatformReachabilityStatusReachableViaWWAN);
    runUntilIdle();
    advance(0.5);
    EXPECT_DOUBLE_EQ(bar->alpha(), 0);
    // The frame must return exactly to where it was, or the bar would drift a little with every
    // loss of network.
    EXPECT_EQ(bar->frame(), hidden);

    // A state in the set without a text shows the bar with no title.
    bar->startMonitoring({0, 5});
    runUntilIdle();
    // State 5 is passed in by hand rather than through reachability; it is in the set, so the bar
    // shows, and the earlier title must be cleared.
    bar->updateUIForState(5);
    advance(0.5);
    EXPECT_DOUBLE_EQ(bar->alpha(), 1);
    EXPECT_EQ(bar->title(), std::nullopt);

    // The retry button takes taps a little outside its edges.
    int taps = 0;
    bar->actionBlock = [&] { ++taps; };
    bar->showWithButton(true);
    bar->layoutIfNeeded();
    const CGRect button = bar->button()->frame();
    // 375 * 8 / 720 = 4.2, rounded to 4, so the tested point lies 3.5 points beyond the right
    // edge, at mid height, and must still find the button.
    const double grow = std::round(375.0 * 8 / 720);
    EXPECT_EQ(bar->hitTest(CGPointMake(CGRectGetMaxX(button) + grow - 0.5, CGRectGetMidY(button)), nullptr),
              bar->button());
    bar->button()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(taps, 1);
    // The reachability manager outlives this test, so the bar stops listening before it goes away.
    bar->stopMonitoring();
}

}  // namespace
