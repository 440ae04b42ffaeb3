/*
 * Drives navigation and tab bar controllers the way an app does and checks what their bars, stacks
 * and delegates show afterwards. Tests build controllers that write their lifecycle calls to a
 * shared log, show a root in the fixture's window, then change the stack, the items or the
 * selection in code or with a simulated finger. Layout and animations need the run loop and the
 * test clock to move, so a check on frames or on a finished transition comes after runUntilIdle or
 * advance. Checks on a running transition come before them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ControllerTestSupport.h"
#include "Platform/CoreText/NSAttributeValue.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UINavigationBar.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UITabBar.h"
#include "Platform/UIKit/UITabBarController.h"
#include "Platform/UIKit/UITabBarItem.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"

namespace {

// Gtest builds a new fixture object for every test, so neither the log entries nor the window's
// root carry over from one test to the next.
class Bars : public PlatformTest {
protected:
    // One string serves as log name and title, so a title read from a bar and a log line such as
    // "B.viewWillAppear" point to the same controller.
    std::shared_ptr<LoggingController> make(const std::string& name) {
        auto c = std::make_shared<LoggingController>(name, log);
        c->setTitle(name);
        return c;
    }
    // The log is emptied only after the turn has run. Otherwise the loading and appearance calls
    // of the first showing would end up in the exact log comparisons. A second call in one test
    // replaces the root of the same window.
    void show(const std::shared_ptr<UIViewController>& root) {
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        runUntilIdle();
        log->clear();
    }
    std::shared_ptr<Log> log = std::make_shared<Log>();
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>();
};

TEST_F(Bars, NavigationBarItemsFollowTheStack) {
    auto a = make("A"), b = make("B"), c = make("C");
    auto navigation = UINavigationController::initWithRootViewController(a);
    show(navigation);
    auto bar = navigation->navigationBar();
    EXPECT_EQ(bar->frame(), CGRectMake(0, 20, 375, 44));
    EXPECT_EQ(bar->superview(), navigation->view());

    // With A, B and C stacked, the bar holds one item per controller: the top item is C's and the
    // back item is the one just beneath it, B's.
    navigation->pushViewController(b, false);
    navigation->pushViewController(c, false);
    ASSERT_EQ(bar->items().size(), 3u);
    EXPECT_EQ(bar->topItem(), c->navigationItem());
    EXPECT_EQ(bar->backItem(), b->navigationItem());
    EXPECT_EQ(bar->topItem()->title(), "C");
    // The rename comes after the push, so the bar has to read the title from the controller's own
    // item and not from a copy made when it was pushed.
    c->setTitle("Renamed");
    EXPECT_EQ(bar->topItem()->title(), "Renamed");

    navigation->popToRootViewControllerAnimated(false);
    EXPECT_EQ(bar->items().size(), 1u);
    // A single item has nothing beneath it, so there is no back item.
    EXPECT_EQ(bar->backItem(), nullptr);
    EXPECT_EQ(navigation->visibleViewController(), a);

    // The hiding is animated, yet both flags are read without moving the clock: the state changes
    // at once, whatever the animation still has to do.
    navigation->setNavigationBarHidden(true, true);
    EXPECT_TRUE(bar->isHidden());
    EXPECT_TRUE(navigation->isNavigationBarHidden());
}

TEST_F(Bars, ShowViewControllerPushesInANavigationStackAndPresentsElsewhere) {
    // A child deep inside a navigation stack: the stack shows it, pushed and animated.
    auto a = make("A"), b = make("B");
    auto container = std::make_shared<UIViewController>();
    // Containment goes in UIKit's order: adopt the child, add its view, then tell the child that
    // the move is complete.
    container->addChildViewController(a);
    container->view()->addSubview(a->view());
    a->didMoveToParentViewController(container);
    auto navigation = UINavigationController::initWithRootViewController(container);
    show(navigation);
    // The search starts at A and goes up through the plain container to the navigation controller.
    // Asked directly, the navigation controller answers with itself.
    EXPECT_EQ(a->targetViewControllerForShowViewController(), navigation);
    EXPECT_EQ(navigation->targetViewControllerForShowViewController(), navigation);
    a->showViewController(b, nullptr);
    EXPECT_EQ(navigation->topViewController(), b);
    // Read before the clock moves, while the push is still running; the second that follows lets
    // it finish.
    EXPECT_TRUE(b->transitionCoordinator()) << "animated";
    advance(1);
    runUntilIdle();
    // Two controllers on the stack and none presented: together these checks tell a push from a
    // presentation.
    EXPECT_EQ(navigation->viewControllers().size(), 2u);
    EXPECT_FALSE(navigation->presentedViewController());

    // Outside any navigation controller it is presented, animated.
    auto lone = make("Lone"), shown = make("Shown");
    show(lone);
    EXPECT_EQ(lone->targetViewControllerForShowViewController(), nullptr);
    lone->showViewController(shown, nullptr);
    EXPECT_EQ(lone->presentedViewController(), shown);
    // The presentation is under way until the clock advances; the same flag read after the second
    // has passed must be false.
    EXPECT_TRUE(shown->isBeingPresented()) << "animated";
    advance(1);
    runUntilIdle();
    EXPECT_FALSE(shown->isBeingPresented());

    // A controller presented over a navigation stack reaches it through its presenter.
    auto inner = make("Inner"), pushed = make("Pushed");
    auto stack = UINavigationController::initWithRootViewController(make("Root"));
    show(stack);
    stack->presentViewController(inner, false, nullptr);
    EXPECT_EQ(inner->targetViewControllerForShowViewController(), stack);
    inner->showViewController(pushed, nullptr);
    // The new top is visible straight after the call, with no wait for the transition.
    EXPECT_EQ(stack->topViewController(), pushed);
}

TEST_F(Bars, BarButtonItemsRunTheirActionOnlyWhileEnabledAndTheirTargetLives) {
    auto item = std::make_shared<UINavigationItem>();
    int taps = 0;
    // The test keeps its own reference so that it can end the target's life later. For the tap
    // after the reset to fail, the button must not keep the target alive itself.
    auto target = std::make_shared<NSObject>();
    auto button = UIBarButtonItem::initWithTitle("Send", UIBarButtonItemStyleDone, target,
                                                 [&](const std::shared_ptr<UIBarButtonItem>&) { ++taps; });
    // Null entries are dropped: three are given and two are kept, and the first of those is what
    // rightBarButtonItem answers.
    item->setRightBarButtonItems(
        {button, nullptr, UIBarButtonItem::initWithBarButtonSystemItem(UIBarButtonSystemItemAdd, {}, nullptr)});
    EXPECT_EQ(item->rightBarButtonItems().size(), 2u);
    EXPECT_EQ(item->rightBarButtonItem(), button);
    EXPECT_TRUE(button->simulateTap());
    button->setEnabled(false);
    EXPECT_FALSE(button->simulateTap());
    button->setEnabled(true);
    target.reset();
    EXPECT_FALSE(button->simulateTap());
    // Of the three taps, only the first reached the action; the disabled button and the dead
    // target each stopped one.
    EXPECT_EQ(taps, 1);

    // A button created without a target is not the same as one whose target has died: here the
    // action runs, and the count goes from 1 to 2.
    auto untargeted = UIBarButtonItem::initWithTitle("Back", UIBarButtonItemStylePlain, {},
                                                     [&](const std::shared_ptr<UIBarButtonItem>&) { ++taps; });
    EXPECT_TRUE(untargeted->simulateTap());
    EXPECT_EQ(taps, 2);
    // Setting a null single item leaves an empty list, not a list that holds null.
    item->setLeftBarButtonItem(nullptr);
    EXPECT_TRUE(item->leftBarButtonItems().empty());
}

// The top item's custom views and title view are views of the bar, laid out
// as the device does, so a finger can press them; they leave with their item.
TEST_F(Bars, TheTopItemsCustomViewsAreOnTheBarWhereAFingerCanPressThem) {
    auto a = make("A"), b = make("B");
    auto navigation = UINavigationController::initWithRootViewController(a);
    show(navigation);
    auto bar = navigation->navigationBar();
    int sent = 0;
    auto send = UIButton::buttonWithType(UIButtonTypeCustom);
    send->setFrame(CGRectMake(0, 0, 40, 30));
    send->addTarget(
        nullptr, [&](const std::shared_ptr<UIControl>&) { ++sent; }, UIControlEventTouchUpInside);
    auto share = std::make_shared<UIView>(CGRectMake(0, 0, 24, 24));
    auto space = UIBarButtonItem::initWithBarButtonSystemItem(UIBarButtonSystemItemFixedSpace, {}, nullptr);
    // The left margin is 16, so a width of -16 brings the next view to 16 - 16 = 0.
    space->setWidth(-16);
    auto close = std::make_shared<UIView>(CGRectMake(0, 0, 30, 30));
    auto title = std::make_shared<UIView>(CGRectMake(0, 0, 100, 20));
    // The push comes before the items are set, so the bar has to pick up items given to a
    // navigation item that is already on top.
    navigation->pushViewController(b, false);
    b->navigationItem()->setRightBarButtonItems(
        {UIBarButtonItem::initWithCustomView(send), UIBarButtonItem::initWithCustomView(share)});
    b->navigationItem()->setLeftBarButtonItems({space, UIBarButtonItem::initWithCustomView(close)});
    b->navigationItem()->setTitleView(title);
    runUntilIdle();  // the layout pass at the end of the turn

    for (const auto& view : std::vector<std::shared_ptr<UIView>>{send, share, close, title})
        EXPECT_EQ(view->superview(), bar);
    // Right items are placed from the right edge inwards: 375 - 16 - 40 puts this one at x 319,
    // and a gap of 8 then puts the 24 wide one at 319 - 8 - 24 = 287. Each view keeps its size and
    // is centred in the 44 point height, so y is (44 - 30) / 2 = 7 here and (44 - 24) / 2 = 10 for
    // the next.
    EXPECT_EQ(send->frame(), CGRectMake(375 - 16 - 40, 7, 40, 30)) << "the first right item is outermost";
    EXPECT_EQ(share->frame(), CGRectMake(375 - 16 - 40 - 8 - 24, 10, 24, 24));
    EXPECT_EQ(close->frame(), CGRectMake(0, 7, 30, 30)) << "the negative space pulls it to the edge";
    // Centred on the bar: (375 - 100) / 2 is 137.5, which is rounded to the whole point 138.
    EXPECT_EQ(title->frame(), CGRectMake(138, 12, 100, 20));
    ASSERT_TRUE(PlatformTouchSimulator::tap(send));
    EXPECT_EQ(sent, 1);

    // The same view goes into a new item and has to survive the swap: it stays on the bar and
    // moves out to x 335, the place of the outermost item, while the other view leaves.
    b->navigationItem()->setRightBarButtonItem(UIBarButtonItem::initWithCustomView(share));
    runUntilIdle();
    EXPECT_EQ(send->superview(), nullptr) << "an item taken away takes its view";
    EXPECT_EQ(share->frame().origin.x, 375 - 16 - 24);

    navigation->popViewControllerAnimated(false);
    runUntilIdle();
    for (const auto& view : std::vector<std::shared_ptr<UIView>>{share, close, title})
        EXPECT_EQ(view->superview(), nullptr) << "a popped item's views leave the bar";
}

// A system item shows as a button on the bar: the system's picture of an icon
// item (or the title of a text item), named for VoiceOver, pressed by a finger.
TEST_F(Bars, SystemItemsShowTheirPictureOrTitleOnTheBarWhereAFingerCanPressThem) {
    PlatformDevice::setPreferredLanguages({"zh-Hans"});  // the device's own; tests in one process share it
    auto a = make("A"), b = make("B");
    auto navigation = UINavigationController::initWithRootViewController(a);
    show(navigation);
    auto bar = navigation->navigationBar();
    std::vector<std::string> taps;
    // The name is captured by value, since the parameter is gone when the action runs. The list is
    // captured by reference and outlives the buttons' use in this test.
    const auto systemItem = [&](UIBarButtonSystemItem kind, const std::string& name) {
        return UIBarButtonItem::initWithBarButtonSystemItem(kind, {},
                                                            [&taps, name](const auto&) { taps.push_back(name); });
    };
    auto search = systemItem(UIBarButtonSystemItemSearch, "search");
    auto add = systemItem(UIBarButtonSystemItemAdd, "add");
    auto done = systemItem(UIBarButtonSystemItemDone, "done");
    navigation->pushViewController(b, false);
    b->navigationItem()->setRightBarButtonItems({search, add});
    b->navigationItem()->setLeftBarButtonItem(done);
    runUntilIdle();

    // Asked for after the layout pass and kept in locals, so that the same buttons can be checked
    // again once their items have changed or left the bar.
    auto searchButton = search->platformSystemItemButton();
    auto addButton = add->platformSystemItemButton();
    auto doneButton = done->platformSystemItemButton();
    ASSERT_TRUE(searchButton && addButton && doneButton);
    for (const auto& button : {searchButton, addButton, doneButton}) EXPECT_EQ(button->superview(), bar);
    // The flag picks which form a button must have: an image of fixed size drawn as a template, or
    // no image and the label as its title. The accessibility label is checked in both forms.
    struct Shown {
        std::shared_ptr<UIButton> button;
        const char* label;
        bool picture;
    };
    for (const auto& [button, label, picture] :
         {Shown{searchButton, "搜索", true}, Shown{addButton, "添加", true}, Shown{doneButton, "完成", false}}) {
        EXPECT_EQ(button->accessibilityLabel(), label);
        const auto image = button->currentImage();
        EXPECT_EQ(image != nullptr, picture) << label;
        if (image) {
            EXPECT_EQ(image->size(), CGSizeMake(22, 22)) << label;
            EXPECT_EQ(image->renderingMode(), UIImageRenderingModeAlwaysTemplate) << label;
        } else {
            EXPECT_EQ(button->currentTitle(), label);
        }
    }
    // Size and rendering mode are the same for both icons, so only the encoded bytes can tell them
    // apart.
    EXPECT_NE(UIImagePNGRepresentation(searchButton->currentImage()),
              UIImagePNGRepresentation(addButton->currentImage()))
        << "each icon has its own picture";
    // Only edges are compared, not widths: search ends at 359, and add ends 8 points before search
    // begins.
    EXPECT_EQ(CGRectGetMaxX(searchButton->frame()), 375 - 16) << "the first right item is outermost";
    EXPECT_EQ(CGRectGetMaxX(addButton->frame()), searchButton->frame().origin.x - 8);
    EXPECT_EQ(doneButton->frame().origin.x, 16);

    ASSERT_TRUE(PlatformTouchSimulator::tap(searchButton));
    ASSERT_TRUE(PlatformTouchSimulator::tap(doneButton));
    // No layout pass runs between this and the check, so the button has to follow its item at
    // once.
    search->setEnabled(false);
    EXPECT_FALSE(searchButton->isEnabled()) << "the button follows its item";
    // The result of this tap is left unchecked; the proof is the list below, which still holds
    // just the two earlier names.
    PlatformTouchSimulator::tap(searchButton);
    EXPECT_EQ(taps, (std::vector<std::string>{"search", "done"}));

    navigation->popViewControllerAnimated(false);
    runUntilIdle();
    EXPECT_EQ(searchButton->superview(), nullptr) << "a popped item's buttons leave the bar";

    // The label is looked up in the language set at the time of the call, so changing it here is
    // enough. It is set back straight away.
    PlatformDevice::setPreferredLanguages({"en-US"});
    EXPECT_EQ(PlatformBarButtonSystemItemLabel(UIBarButtonSystemItemSearch), "Search");
    PlatformDevice::setPreferredLanguages({"zh-Hans"});
    // Spaces are there for layout alone: they have no label and get no button.
    EXPECT_EQ(PlatformBarButtonSystemItemLabel(UIBarButtonSystemItemFixedSpace), std::nullopt);
    EXPECT_EQ(UIBarButtonItem::initWithBarButtonSystemItem(UIBarButtonSystemItemFlexibleSpace, {}, nullptr)
                  ->platformSystemItemButton(),
              nullptr);
}

// Lets a test switch its answer between swipes through a plain flag; by default the gesture may
// begin.
class SwipeDelegate : public UIGestureRecognizerDelegate {
public:
    bool allow = true;
    bool gestureRecognizerShouldBegin(const std::shared_ptr<UIGestureRecognizer>&) override { return allow; }
};

// A finger from the left edge through the given x positions (y 300), 0.1 s
// apart; answers the navigation controller's top afterwards.
std::shared_ptr<UIViewController> swipe(const std::shared_ptr<UINavigationController>& navigation,
                                        std::vector<CGFloat> xs) {
    PlatformTouchSimulator finger;
    finger.down(CGPointMake(5, 300));
    for (CGFloat x : xs) {
        // The time passes before each move, never between the last move and the lift, so the final
        // step alone gives the speed at release.
        advance(0.1);
        finger.move(CGPointMake(x, 300));
    }
    finger.up();
    // Lets the pop or its cancellation settle, so that the top read next is the final one.
    runUntilIdle();
    return navigation->topViewController();
}

TEST_F(Bars, EdgeSwipePopsFollowingTheFingerAndAsksTheGesturesDelegate) {
    auto a = make("A"), b = make("B");
    auto navigation = UINavigationController::initWithRootViewController(a);
    show(navigation);
    auto gesture = navigation->interactivePopGestureRecognizer();
    EXPECT_EQ(gesture->edges(), UIRectEdgeLeft);
    EXPECT_EQ(gesture->view(), navigation->view());
    EXPECT_EQ(swipe(navigation, {100, 250}), a);  // only the root: nothing to pop
    EXPECT_EQ(a->parentViewController(), navigation);

    navigation->pushViewController(b, false);
    auto delegate = std::make_shared<SwipeDelegate>();
    gesture->setDelegate(delegate);
    // The delegate and the enabled flag are tried one at a time with the same path, {100, 250},
    // that pops at the end of this test, so a refusal can't be put down to the finger's movement.
    delegate->allow = false;
    EXPECT_EQ(swipe(navigation, {100, 250}), b);
    delegate->allow = true;
    gesture->setEnabled(false);
    EXPECT_EQ(swipe(navigation, {100, 250}), b);
    gesture->setEnabled(true);
    // Drops the entries left by the push and the earlier swipes, since the next check compares the
    // whole log.
    log->clear();

    // Back to the start: cancelled, the stack stays.
    EXPECT_EQ(swipe(navigation, {100, 40}), b);
    EXPECT_EQ(b->parentViewController(), navigation);
    EXPECT_EQ(b->appearanceState(), PlatformAppearanceState::appeared);
    // A cancelled swipe first starts the change, with B on its way out and A on its way in, and
    // then undoes it in pairs: A disappears again, B appears again and B is told it has its parent
    // back. B never gets viewDidDisappear and A never gets viewDidAppear.
    EXPECT_EQ(*log, (Log{"B.willMoveToParent nil", "B.viewWillDisappear", "A.viewWillAppear", "A.viewWillDisappear",
                         "A.viewDidDisappear", "B.viewWillAppear", "B.viewDidAppear", "B.didMoveToParent container"}));

    // A swipe that starts away from the edge is no swipe back.
    {
        // Built by hand because the helper puts the finger down at x 5. This one starts at 60 and
        // travels 240 points, far enough to pop had it begun at the edge.
        PlatformTouchSimulator finger;
        finger.down(CGPointMake(60, 300));
        advance(0.1);
        finger.move(CGPointMake(300, 300));
        finger.up();
    }
    EXPECT_EQ(navigation->topViewController(), b);

    // Past half the width: popped.
    EXPECT_EQ(swipe(navigation, {100, 250}), a);
    // The finger went from 5 to 250, which is 245 points against a half width of 187.5. The
    // cancelled swipe ended at 40, only 35 points from its start.
    EXPECT_EQ(b->parentViewController(), nullptr);
    EXPECT_EQ(a->appearanceState(), PlatformAppearanceState::appeared);
}

TEST_F(Bars, EdgeSwipeFlickedRightPopsEvenWhenShort) {
    auto a = make("A"), b = make("B");
    auto navigation = UINavigationController::initWithRootViewController(a);
    show(navigation);
    navigation->pushViewController(b, false);
    // 20 points in the last 0.1 s: 200 pt/s, not a flick; 80 points: 800 pt/s.
    EXPECT_EQ(swipe(navigation, {60, 80}), b);
    // From 5 to 110 is 105 points, short of the 187.5 that make up half the width, so the speed
    // alone has to decide this pop.
    EXPECT_EQ(swipe(navigation, {30, 110}), a);
}

TEST_F(Bars, BarItemsTakeTheirClassesAppearanceInTheBarsThatShowThem) {
    const NSAttributeDictionary red{{NSForegroundColorAttributeName, UIColor::redColor()}};
    const NSAttributeDictionary white{{NSForegroundColorAttributeName, UIColor::whiteColor()}};
    const NSAttributeDictionary grey{{NSForegroundColorAttributeName, UIColor::lightGrayColor()}};
    // Two rules compete for the normal state: red for any bar button item, and white for one
    // inside a navigation bar. Grey is set for the disabled state only inside the bar, and for
    // selected tab items.
    UIBarButtonItem::appearance()->setTitleTextAttributes(red, UIControlStateNormal);
    auto inBars = UIBarButtonItem::appearanceWhenContainedIn({PlatformAppearanceContainerOf<UINavigationBar>()});
    inBars->setTitleTextAttributes(white, UIControlStateNormal);
    inBars->setTitleTextAttributes(grey, UIControlStateDisabled);
    UITabBarItem::appearance()->setTitleTextAttributes(grey, UIControlStateSelected);

    auto a = make("A"), b = make("B");
    auto right = UIBarButtonItem::initWithTitle("Go", UIBarButtonItemStylePlain, {}, nullptr);
    auto own = UIBarButtonItem::initWithTitle("Own", UIBarButtonItemStylePlain, {}, nullptr);
    // Set before the item reaches the bar, to see that the white rule doesn't overwrite it later.
    own->setTitleTextAttributes(grey, UIControlStateNormal);
    a->navigationItem()->setRightBarButtonItem(right);
    a->navigationItem()->setLeftBarButtonItem(own);
    EXPECT_TRUE(right->titleTextAttributesForState(UIControlStateNormal).empty()) << "not on a bar yet";
    auto navigation = UINavigationController::initWithRootViewController(a);
    show(navigation);
    EXPECT_EQ(right->titleTextAttributesForState(UIControlStateNormal), white) << "the more specific rule";
    EXPECT_EQ(right->titleTextAttributesForState(UIControlStateDisabled), grey);
    // A state without a rule stays empty; it does not borrow the looks of the normal state.
    EXPECT_TRUE(right->titleTextAttributesForState(UIControlStateHighlighted).empty());
    EXPECT_EQ(own->titleTextAttributesForState(UIControlStateNormal), grey) << "set on the item itself";

    // An item given to a shown navigation item gets the looks at the bar's next layout pass.
    auto later = UIBarButtonItem::initWithTitle("Later", UIBarButtonItemStylePlain, {}, nullptr);
    a->navigationItem()->setRightBarButtonItem(later);
    // Marks the bar and lays it out at once, without running a whole turn; layoutIfNeeded alone
    // has work to do only when a layout is pending.
    navigation->navigationBar()->setNeedsLayout();
    navigation->navigationBar()->layoutIfNeeded();
    EXPECT_EQ(later->titleTextAttributesForState(UIControlStateNormal), white);
    // Outside a navigation bar only the plain rule matches.
    auto loose = UIBarButtonItem::initWithTitle("Loose", UIBarButtonItemStylePlain, {}, nullptr);
    // A bare view stands in as the container, so the rule for navigation bars can't match and red
    // remains. The temporary lives until the end of this statement, long enough for the reference
    // passed in.
    loose->platformApplyAppearance(*std::make_shared<UIView>());
    EXPECT_EQ(loose->titleTextAttributesForState(UIControlStateNormal), red);

    // Tab items have rules of their own.
    auto tabs = std::make_shared<UITabBarController>();
    tabs->setViewControllers({b});
    show(tabs);
    EXPECT_EQ(b->tabBarItem()->titleTextAttributesForState(UIControlStateSelected), grey);
    EXPECT_TRUE(b->tabBarItem()->titleTextAttributesForState(UIControlStateNormal).empty())
        << "the bar button items' rules are not theirs";
}

// Writes to the same log as the controllers, so that a test can check where the delegate calls
// fall among the lifecycle calls.
class TabDelegate : public NSObject, public UITabBarControllerDelegate {
public:
    explicit TabDelegate(std::shared_ptr<Log> log) : log_(std::move(log)) {}
    // Re-tapping the selected tab does nothing.
    bool tabBarControllerShouldSelectViewController(const std::shared_ptr<UITabBarController>& tabs,
                                                    const std::shared_ptr<UIViewController>& c) override {
        log_->push_back("delegate.shouldSelect");
        // Compares with the selection as it is before the change, so the answer is false just when
        // the tapped tab is already showing.
        return tabs->selectedViewController() != c;
    }
    void tabBarControllerDidSelectViewController(const std::shared_ptr<UITabBarController>&,
                                                 const std::shared_ptr<UIViewController>&) override {
        log_->push_back("delegate.didSelect");
    }

private:
    std::shared_ptr<Log> log_;
};

TEST_F(Bars, TabBarDelegateCanVetoAUsersTap) {
    auto a = make("A"), b = make("B");
    auto tabs = std::make_shared<UITabBarController>();
    tabs->setViewControllers({a, b});
    auto delegate = std::make_shared<TabDelegate>(log);
    tabs->setDelegate(delegate);
    show(tabs);
    ASSERT_EQ(tabs->tabBar()->items().size(), 2u);
    EXPECT_EQ(tabs->tabBar()->items()[1]->title(), "B");
    EXPECT_EQ(tabs->tabBar()->selectedItem(), a->tabBarItem());

    // Tab 0 is already selected, so the delegate is asked and refuses: the tap answers false, and
    // neither didSelect nor a lifecycle call follows.
    EXPECT_FALSE(tabs->simulateTapOnTab(0));
    EXPECT_EQ(*log, (Log{"delegate.shouldSelect"}));
    log->clear();
    EXPECT_TRUE(tabs->simulateTapOnTab(1));
    // B's view is loaded only when its tab is first chosen, after the delegate has agreed. The
    // delegate hears of the selection last, once both controllers have finished their appearance
    // calls.
    EXPECT_EQ(*log, (Log{"delegate.shouldSelect", "B.loadView", "B.viewDidLoad", "A.viewWillDisappear",
                         "B.viewWillAppear", "A.viewDidDisappear", "B.viewDidAppear", "delegate.didSelect"}));
    EXPECT_EQ(tabs->selectedIndex(), 1u);
    EXPECT_EQ(tabs->tabBar()->selectedItem(), b->tabBarItem());
    log->clear();
    tabs->setSelectedIndex(0);  // in code: no delegate
    tabs->setSelectedIndex(7);  // out of range: ignored
    // The result 0 shows that 7 was dropped and not clamped, which would have selected tab 1.
    EXPECT_EQ(tabs->selectedIndex(), 0u);
    EXPECT_EQ(std::count(log->begin(), log->end(), "delegate.shouldSelect"), 0);
    // Set on the controller's item and read back through the bar, without selecting the tab again.
    b->tabBarItem()->setBadgeValue("3");
    EXPECT_EQ(tabs->tabBar()->items()[1]->badgeValue(), "3");
}

TEST_F(Bars, TabBarHidesWhileAControllerThatAsksForItIsOnTheStack) {
    auto a = make("A"), b = make("B"), c = make("C");
    // Only B asks for this. C, pushed on top of it, does not, yet the bar stays hidden because B
    // is still on the stack; popping to the root removes B and brings the bar back.
    b->setHidesBottomBarWhenPushed(true);
    auto navigation = UINavigationController::initWithRootViewController(a);
    auto tabs = std::make_shared<UITabBarController>();
    tabs->setViewControllers({navigation});
    show(tabs);
    // Before the push B has no parent, so there is no tab bar controller to find.
    EXPECT_EQ(b->tabBarController(), nullptr);
    EXPECT_FALSE(tabs->tabBar()->isHidden());
    navigation->pushViewController(b, false);
    EXPECT_EQ(b->tabBarController(), tabs);
    EXPECT_TRUE(tabs->tabBar()->isHidden());
    navigation->pushViewController(c, false);
    EXPECT_TRUE(tabs->tabBar()->isHidden());
    navigation->popToRootViewControllerAnimated(false);
    EXPECT_FALSE(tabs->tabBar()->isHidden());
}

TEST_F(Bars, RetappingTheSelectedNavigationTabPopsItToItsRoot) {
    auto a = make("A"), b = make("B");
    auto navigation = UINavigationController::initWithRootViewController(a);
    auto tabs = std::make_shared<UITabBarController>();
    tabs->setViewControllers({navigation});
    show(tabs);
    navigation->pushViewController(b, false);
    // No delegate is set here, so nothing refuses the tap on the tab that is already selected.
    EXPECT_TRUE(tabs->simulateTapOnTab(0));
    advance(0.35);
    EXPECT_EQ(navigation->topViewController(), a);
}

TEST_F(Bars, StatusBarPreferenceComesFromTheShownChild) {
    class Light : public UIViewController {
    public:
        UIStatusBarStyle preferredStatusBarStyle() const override { return UIStatusBarStyleLightContent; }
    };
    auto light = std::make_shared<Light>();
    auto navigation = UINavigationController::initWithRootViewController(light);
    // No window is needed: the navigation controller names the child to ask, and the style is that
    // child's own answer.
    EXPECT_EQ(navigation->childViewControllerForStatusBarStyle()->preferredStatusBarStyle(),
              UIStatusBarStyleLightContent);
}

TEST_F(Bars, AFingerOnATabsButtonChoosesThatTabAsAUsersTapDoes) {
    auto a = make("A"), b = make("B"), c = make("C");
    auto tabs = std::make_shared<UITabBarController>();
    tabs->setViewControllers({a, b, c});
    auto delegate = std::make_shared<TabDelegate>(log);
    tabs->setDelegate(delegate);
    show(tabs);
    auto bar = tabs->tabBar();
    auto buttons = bar->platformItemButtons();
    ASSERT_EQ(buttons.size(), 3u);
    // Equal shares of the bar, in item order, below whatever else is on the bar.
    const CGFloat width = bar->bounds().size.width / 3;
    for (size_t i = 0; i < buttons.size(); ++i) {
        EXPECT_EQ(buttons[i]->frame(), CGRectMake(width * static_cast<CGFloat>(i), 0, width, UITabBar::barHeight));
        EXPECT_EQ(buttons[i]->item(), bar->items()[i]);
        EXPECT_EQ(buttons[i]->title(), bar->items()[i]->title());
        EXPECT_EQ(buttons[i]->isSelected(), i == 0);
        EXPECT_EQ(bar->subviews()[i], buttons[i]);
    }

    ASSERT_TRUE(PlatformTouchSimulator::tap(buttons[1]));
    EXPECT_EQ(tabs->selectedIndex(), 1u);
    EXPECT_EQ(std::count(log->begin(), log->end(), "delegate.shouldSelect"), 1);
    EXPECT_EQ(std::count(log->begin(), log->end(), "delegate.didSelect"), 1);
    // These are the buttons fetched before the tap, so a new selection has to update them in place
    // and not replace them.
    EXPECT_TRUE(buttons[1]->isSelected());
    EXPECT_FALSE(buttons[0]->isSelected());

    // The delegate's veto holds for a finger too (re-tapping the selected tab).
    log->clear();
    // The tap counts as delivered even though the delegate refuses the selection: its result tells
    // nothing about the tab, so the log is checked too.
    ASSERT_TRUE(PlatformTouchSimulator::tap(buttons[1]));
    EXPECT_EQ(*log, (Log{"delegate.shouldSelect"}));

    // A disabled item's button takes no tap; new items get new buttons.
    c->tabBarItem()->setEnabled(false);
    // Layout is run by hand so that the button has taken on the disabled state before the finger
    // lands.
    bar->layoutSubviews();
    PlatformTouchSimulator::tap(buttons[2]);
    EXPECT_EQ(tabs->selectedIndex(), 1u);
    // Going from three tabs to two takes C's button off the bar, and each share grows from a third
    // to a half of the width.
    tabs->setViewControllers({a, b});
    ASSERT_EQ(bar->platformItemButtons().size(), 2u);
    EXPECT_EQ(buttons[2]->superview(), nullptr);
    EXPECT_EQ(bar->platformItemButtons()[1]->frame().size.width, bar->bounds().size.width / 2);
}

}  // namespace
