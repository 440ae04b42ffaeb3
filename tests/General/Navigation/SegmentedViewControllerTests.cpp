/*
 * Exercises a page with section tabs in the navigation bar and group tabs in a strip below it,
 * including the selection hook, the dropdown menu and the bars that collapse on scrolling. A
 * recording subclass logs hook calls as text, so tests compare whole sequences and catch extra
 * calls as well as lacking ones. The base fixture shows the page in a navigation controller and
 * clears the log. A derived fixture embeds a scroll view whose own delegate counts the messages
 * that the page's delegate passes on. Selection tests clear the log again after setting titles,
 * because that call already fires the hook.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "General/Controls/ZUNDropdownButton.h"
#include "General/Controls/ZUNDropdownMenu.h"
#include "General/Lists/Tabs/ZUNTabControl.h"
#include "General/Lists/Tabs/ZUNUISegmentedControl.h"
#include "General/Navigation/ZUNUINavigationController.h"
#include "General/SegmentedViewController/ZUNSegmentedViewController.h"
#include "General/SegmentedViewController/ZUNSegmentedViewControllerScrollViewDelegate.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/PlatformScrollDragSimulator.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UINavigationBar.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"

namespace {

using Titles = std::vector<std::vector<std::string>>;

// Records its hook calls and the appearance calls between them.
class RecordingSegmentedPage : public ZUNSegmentedViewController {
public:
    std::vector<std::string> calls;
    std::vector<size_t> menuItems;

    void selectedIndexPathChanged(NSIndexPath now, NSIndexPath old) override {
        calls.push_back("changed " + now.description() + " from " + old.description());
    }
    void touchMenuItem(size_t index) override { menuItems.push_back(index); }
    void viewWillAppear(bool animated) override {
        // Logged before the base runs, while viewDidAppear logs after its base, so hook calls made
        // inside either base method land between the two entries.
        calls.push_back("willAppear");
        ZUNSegmentedViewController::viewWillAppear(animated);
    }
    void viewDidAppear(bool animated) override {
        ZUNSegmentedViewController::viewDidAppear(animated);
        calls.push_back("didAppear");
    }
};

// Stands in for the delegate an app sets on its own list. Its counters show whether messages still
// arrive once the page has put its own delegate in front.
class ScrollRecorder : public UIScrollViewDelegate {
public:
    int didScroll = 0;
    int endDecelerating = 0;
    void scrollViewDidScroll(UIScrollView&) override { ++didScroll; }
    void scrollViewDidEndDecelerating(UIScrollView&) override { ++endDecelerating; }
};

class SegmentedPage : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        page = std::make_shared<RecordingSegmentedPage>();
        navigation = ZUNUINavigationController::initWithRootViewController(page);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        runUntilIdle();
        // Showing the window has already logged appearance calls, which would spoil the exact
        // comparisons in the tests.
        page->calls.clear();
    }

    // A user's tap on a section or tab: the control selects and sends its
    // value-changed actions.
    void tapSection(long index) {
        // The index is set before the event goes out, since the event carries no index and a
        // handler has to read it from the control.
        page->sectionSegmentedControl()->setSelectedSegmentIndex(index);
        page->sectionSegmentedControl()->sendActionsForControlEvents(UIControlEventValueChanged);
    }

    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>();
    std::shared_ptr<RecordingSegmentedPage> page;
    std::shared_ptr<ZUNUINavigationController> navigation;
};

// Checks the layout before any titles are set, then the selection that the first titles bring
// about.
TEST_F(SegmentedPage, BuildsItsBarsAndStartsWithTheFirstGroup) {
    auto css = ZUNStyleSheet::currentStyleSheet();
    EXPECT_EQ(navigation->topViewController()->navigationItem()->titleView(), page->sectionSegmentedControl());
    EXPECT_TRUE(page->showGroupSegmentedControl());
    EXPECT_FALSE(page->showButton());
    EXPECT_FALSE(page->dropdownMenu());  // an empty menu list builds none
    EXPECT_EQ(page->groupSegmentedControlContainer()->frame().origin.y, css->lengthOfNavigationBarHeight());
    EXPECT_EQ(page->groupSegmentedControlContainer()->frame().size.height, css->groupSegmentedControlHeight());
    // The content spans the full view and so runs beneath the strip. Lists need an inset to clear
    // it.
    EXPECT_EQ(page->contentView()->frame(), page->view()->bounds());
    // The button is hidden: the tab bar takes the whole strip.
    EXPECT_EQ(page->groupSegmentedControl()->frame().origin.x, 0);
    EXPECT_EQ(page->groupSegmentedControl()->frame().size.width, page->view()->bounds().size.width);
    auto hairline = page->groupSegementedControlContainerBorderLayer();
    EXPECT_EQ(hairline->frame().size.height, css->lengthOf1px());
    // The line lies inside the strip along its lower edge, hence strip height minus line height.
    EXPECT_EQ(hairline->frame().origin.y, css->groupSegmentedControlHeight() - css->lengthOf1px());

    // In each inner list the first string names the section and the rest name its groups, so A has
    // two groups and B has none.
    page->setTitles(Titles{{"A", "a1", "a2"}, {"B"}});
    EXPECT_EQ(page->sectionSegmentedControl()->numberOfSegments(), 2u);
    EXPECT_EQ(page->sectionSegmentedControl()->titleForSegmentAtIndex(1), "B");
    EXPECT_EQ(page->groupSegmentedControl()->sectionTitles(), (std::vector<std::string>{"a1", "a2"}));
    EXPECT_FALSE(page->groupSegmentedControl()->isHidden());
    EXPECT_EQ(page->selectedIndexPath(), (NSIndexPath{0, 0}));
    // {-1, -1} is the path before anything was selected. Setting titles must select and report
    // once, not once for the section and again for the group.
    EXPECT_EQ(page->calls, (std::vector<std::string>{"changed {0, 0} from {-1, -1}"}));
}

TEST_F(SegmentedPage, HookFollowsTapsOnSectionsAndTabsOncePerChange) {
    page->setTitles(Titles{{"A", "a1", "a2"}, {"B"}, {"C", "c1"}});
    page->calls.clear();

    // A tab tapped by a finger.
    auto tabs = page->groupSegmentedControl();
    const CGRect bounds = tabs->bounds();
    // Three quarters of the width falls on the second of the two tabs, a2, which gives path {0,
    // 1}.
    ASSERT_TRUE(PlatformTouchSimulator::tap(tabs, CGPointMake(bounds.size.width * 0.75, bounds.size.height / 2)));
    runUntilIdle();
    tapSection(1);  // no groups: the tab bar hides and keeps its index
    EXPECT_TRUE(tabs->isHidden());
    EXPECT_EQ(tabs->sectionTitles(), (std::vector<std::string>{"Placeholder"}));
    tapSection(1);  // the same again: no hook
    tapSection(2);
    page->setSelectedIndexPath(NSIndexPath{2, 0});  // unchanged
    page->setSelectedIndexPath(NSIndexPath{0, 1});  // another section: its first group
    // Six actions yield four entries, as the two repeats are silent. B is reported as {1, 1}
    // because the hidden tab bar still holds index 1, and that path is also the old one when C is
    // selected. The last entry shows that the group asked for is dropped when the section changes.
    EXPECT_EQ(page->calls, (std::vector<std::string>{"changed {0, 1} from {0, 0}", "changed {1, 1} from {0, 1}",
                                                     "changed {2, 0} from {1, 1}", "changed {0, 0} from {2, 0}"}));
}

TEST_F(SegmentedPage, InvalidTitlesAndIndexesChangeNothing) {
    page->setTitles(Titles{{"A", "a1"}, {"B"}});
    page->calls.clear();
    // The second list lacks even a section title, which makes the whole set invalid, including its
    // good first entry.
    page->setTitles(Titles{{"A"}, {}});
    page->setTitles(Titles{});
    // With two sections, index 5 is out of range. The next two calls fail in the same way: three
    // group lists for two sections, and section index 2.
    page->setDefaultSegmentIndex(5);
    page->setAllGroupTitles(Titles{{"x"}, {"y"}, {"z"}});
    page->setGroupTitles({"b1"}, 2);
    // Titles and path are judged separately: the titles are valid and replace the old ones, while
    // group 4 does not exist beside the single q1.
    page->setTitles(Titles{{"Q", "q1"}}, NSIndexPath{0, 4});  // stored; the out-of-range path selects nothing
    EXPECT_TRUE(page->calls.empty());
    EXPECT_EQ(page->titles(), (Titles{{"Q", "q1"}}));

    page->setTitles(Titles{{"A", "a1"}, {"B"}});
    page->calls.clear();
    page->setDefaultSegmentIndex(1);  // as a tap on B
    // Replacing the group titles forgets the old path and starts over, so B loses its selection
    // and the hook reports {0, 0} from {-1, -1}.
    page->setAllGroupTitles(Titles{{"x1", "x2"}, {"y1"}});
    // Changing one section's groups selects that section, again from {-1, -1}. The lists of other
    // sections stay, so x1 and x2 survive while y1 is replaced.
    page->setGroupTitles({"b1", "b2"}, 1);
    EXPECT_EQ(page->allSectionTitles(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(page->allGroupTitles(), (Titles{{"x1", "x2"}, {"b1", "b2"}}));
    EXPECT_EQ(page->calls, (std::vector<std::string>{"changed {1, 0} from {0, 0}", "changed {0, 0} from {-1, -1}",
                                                     "changed {1, 0} from {-1, -1}"}));
}

TEST_F(SegmentedPage, SuppressedChangesAreTrackedButNotReplayed) {
    page->setTitles(Titles{{"A", "a1", "a2"}, {"B"}});
    page->calls.clear();
    page->suppressIndexPathChangeEvent = true;
    page->setSelectedIndexPath(NSIndexPath{0, 1});
    // The path is recorded even while the hook is silenced. Otherwise the same selection made
    // after the flag is lifted would look new and fire the hook late.
    EXPECT_EQ(page->oldIndexPath(), (NSIndexPath{0, 1}));
    page->suppressIndexPathChangeEvent = false;
    page->setSelectedIndexPath(NSIndexPath{0, 1});
    EXPECT_TRUE(page->calls.empty());
}

TEST_F(SegmentedPage, CustomisedSectionHidesTheTabBarAndButton) {
    page->setTitles(Titles{{"A", "a1"}, {"B", "b1", "b2"}});
    // One flag per section: B is marked as customised although it has two groups, so the tab bar
    // hides because of the flag and not for want of titles.
    page->setCustomizeGroupSegmentedControlFlags({false, true});
    page->calls.clear();
    tapSection(1);
    EXPECT_TRUE(page->groupSegmentedControl()->isHidden());
    EXPECT_TRUE(page->button()->isHidden());
    // Hiding the controls must not cost the page its notification, as the hook still reports the
    // change to B.
    EXPECT_EQ(page->calls, (std::vector<std::string>{"changed {1, 0} from {0, 0}"}));
}

TEST_F(SegmentedPage, DropdownMenuChecksItemsAndTurnsTheArrow) {
    page->setTitles(Titles{{"A", "a1", "a2"}});
    page->setShowButton(true);
    // Showing the button moves the tab bar, and the loop has to run before the new frames can be
    // read.
    runUntilIdle();
    EXPECT_EQ(page->groupSegmentedControl()->frame().origin.x, page->actualButtonWidth());
    page->setMenuItemTitles({"All", "Mine"});
    page->setMenuItemTitles({});  // ignored: the menu stays
    auto menu = page->dropdownMenu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->selectedIndex(), 0);
    EXPECT_EQ(page->button()->titleForState(UIControlStateNormal), "All");

    page->touchButton();
    EXPECT_TRUE(menu->isOpen());
    EXPECT_TRUE(page->button()->isSelected());
    EXPECT_EQ(page->button()->direction(), 0);
    // The second row is indexed just below, so a wrong count must end the test here.
    ASSERT_EQ(menu->rowControls().size(), 2u);
    menu->rowControls()[1]->sendActionsForControlEvents(UIControlEventTouchUpInside);
    // Gives the closing animation time to finish before the menu and the arrow are read.
    advance(1);
    EXPECT_FALSE(menu->isOpen());
    // The hook receives the row's index and not its title. Opening the menu adds no entry.
    EXPECT_EQ(page->menuItems, (std::vector<size_t>{1}));
    EXPECT_EQ(page->button()->titleForState(UIControlStateNormal), "Mine");
    // The arrow's direction is 0 while the menu is open and 2 after it has closed.
    EXPECT_EQ(page->button()->direction(), 2);
    EXPECT_FALSE(page->button()->isSelected());

    // Closing with the selection.
    page->closeMenuWhenTabChanged = true;
    page->touchButton();
    advance(1);
    page->setSelectedIndexPath(NSIndexPath{0, 1});
    // The menu counts as closed as soon as the tab changes, before its animation has run. The time
    // advanced afterwards lets that animation end within the test.
    EXPECT_FALSE(menu->isOpen());
    advance(1);
}

// Collapsing bars.

class CollapsingPage : public SegmentedPage {
protected:
    void SetUp() override {
        SegmentedPage::SetUp();
        // One section with one group is enough, since the collapsing tests are about the strip and
        // not about selection.
        page->setTitles(Titles{{"A", "a1"}});
        list = std::make_shared<UIScrollView>();
        list->setContentSize(CGSizeMake(375, 5000));
        // The recorder has to be in place before embedding, when the page installs its own
        // delegate and takes the present one as the target for forwarding.
        list->setDelegate(recorder);
        page->embedScrollViewWithCollapseBehavior(list);
        // Forces the layout now, so that the tests read final insets and frames.
        page->view()->layoutIfNeeded();
    }

    void scrollBy(double dy) {
        // Moves relative to the present offset, so the steps of a test add up.
        CGPoint offset = list->contentOffset();
        offset.y += dy;
        list->setContentOffset(offset);
    }

    std::shared_ptr<ScrollRecorder> recorder = std::make_shared<ScrollRecorder>();
    std::shared_ptr<UIScrollView> list;
};

TEST_F(CollapsingPage, SetUpInsetsTheListBelowTheStrip) {
    EXPECT_TRUE(page->hasCollapseBehavior());
    EXPECT_EQ(list->delegate(), page->customDelegates().front());
    // The first row starts 5 points below the strip, which itself begins under the navigation bar.
    EXPECT_EQ(list->contentInset().top, page->groupSegmentedControlHeight() + 5 + page->navigationBarHeight());
    // The height runs from the top of the view to the bar's lower edge, so it includes the space
    // above the bar.
    EXPECT_EQ(page->navigationBarHeight(), CGRectGetMaxY(navigation->navigationBar()->frame()));
    EXPECT_EQ(page->groupSegmentedControlContainer()->frame().origin.y, page->navigationBarHeight());
}

TEST_F(CollapsingPage, NetScrollBeyondTheThresholdCollapsesAndExpands) {
    struct Step {
        double dy;
        bool collapsed;
        double count;
    };
    // The count is the net scroll since the last restart, and the bars switch once it passes 100
    // in the direction that matters: 60 - 10 + 60 = 110 collapses, -60 - 50 = -110 expands. A
    // count that crosses zero the other way restarts, as with 60 - 70 or -60 + 70. Offsets stay
    // between 150 and 359 here, so the rule for the top of the list does not interfere.
    const Step steps[] = {
        {150, true, 0},                                       // down more than 100 from the top
        {200, true, 0},   {-101, false, 0},                   // further down resets; up 101 expands
        {60, false, 60},  {-70, false, 0},  {60, false, 60},  // turned back past zero: count restarts
        {-10, false, 50}, {60, true, 0},                      // down 60, up 10, down 60: net 110
        {-60, true, -60}, {70, true, 0},    {-60, true, -60}, {-50, false, 0},
    };
    list->setContentOffset(CGPointMake(0, 0));
    // Setting offsets in code starts no drag, so the message a finger would cause is sent by hand.
    page->customDelegates().front()->scrollViewWillBeginDragging(*list);
    for (const Step& step : steps) {
        scrollBy(step.dy);
        advance(1);  // the bars' animations
        EXPECT_EQ(page->isCollapsed(), step.collapsed) << step.dy << " to " << list->contentOffset().y;
        EXPECT_EQ(page->customDelegates().front()->currentScrollOffset(), step.count) << step.dy;
        EXPECT_EQ(page->groupSegmentedControlContainer()->isHidden(), step.collapsed);
        // When collapsed, the strip is parked its own height above the view's top edge. When
        // expanded, it sits right under the navigation bar.
        EXPECT_EQ(page->groupSegmentedControlContainer()->frame().origin.y,
                  step.collapsed ? -page->groupSegmentedControlHeight() : page->navigationBarHeight());
    }
    EXPECT_GT(recorder->didScroll, 0);
}

TEST_F(CollapsingPage, TheTopExpandsWhateverTheCount) {
    list->setContentOffset(CGPointMake(0, 0));
    scrollBy(150);
    advance(1);
    ASSERT_TRUE(page->isCollapsed());
    // 40 points up is well short of the threshold of 100, so the expansion that follows can come
    // only from reaching the top.
    scrollBy(-40);  // count −40
    const int scrolls = recorder->didScroll;
    list->setContentOffset(CGPointMake(0, -20));  // past the top (bounce)
    // Exactly one more message: the page's own handling must neither swallow the scroll nor pass
    // it on twice.
    EXPECT_EQ(recorder->didScroll, scrolls + 1);
    advance(1);
    EXPECT_FALSE(page->isCollapsed());
    // Expanding at the top also drops the count of -40, so the next scroll down starts from zero.
    EXPECT_EQ(page->customDelegates().front()->currentScrollOffset(), 0);
}

TEST_F(CollapsingPage, ForwardsOtherMessagesAndExpandsOnAppearing) {
    // A fast upward flick, so the list goes on decelerating after the finger lifts. The five
    // seconds that follow let it come to rest.
    PlatformScrollDragSimulator::drag(list, {CGVectorMake(0, -200)}, 0.2, CGVectorMake(0, -1500));
    advance(5);
    // This message has no part in collapsing, yet it must get through, and just once.
    EXPECT_EQ(recorder->endDecelerating, 1);

    // The flick may have collapsed the bars already. This call makes the starting state certain.
    page->collapse(false);
    EXPECT_TRUE(page->isCollapsed());
    // A page that comes back on screen must not have its bars hidden, so appearing expands them
    // without any scroll.
    page->viewWillAppear(false);
    EXPECT_FALSE(page->isCollapsed());
}

// Uses the base fixture, where no list was embedded. Both calls must then leave the strip and the
// navigation bar as they are.
TEST_F(SegmentedPage, WithoutCollapseBehaviourCollapseAndExpandDoNothing) {
    page->collapse(false);
    EXPECT_FALSE(page->isCollapsed());
    EXPECT_FALSE(navigation->isNavigationBarHidden());
    page->expand(false);
    EXPECT_FALSE(page->groupSegmentedControlContainer()->isHidden());
}

}  // namespace
