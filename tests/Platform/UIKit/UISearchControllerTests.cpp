/*
 * Follows a search controller from start to end: a tap on its bar, the bar becoming first
 * responder, or setActive(true) presents it, and the cancel button or setActive(false) dismisses
 * it. Presenting takes the bar into the controller's view and hides the navigation bar; dismissing
 * undoes both, unless the delegate has taken the bar away. Updater, delegate and bar delegate are
 * one screen object writing to one log, which lets the tests compare the order of calls across the
 * three roles. State such as isActive() changes at once, while the "did" calls wait for advance()
 * to finish the transition.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/PlatformViewInspection.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UISearchBar.h"
#include "Platform/UIKit/UISearchController.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"

namespace {

using SearchControllerLog = std::vector<std::string>;

// The screen that opens the search, as the apps write it: updater, delegate
// and the bar's delegate.
class SearchingScreen : public UIViewController,
                        public UISearchResultsUpdating,
                        public UISearchControllerDelegate,
                        public UISearchBarDelegate {
public:
    // The log is shared, so a second screen can write into the same sequence as the first.
    explicit SearchingScreen(std::shared_ptr<SearchControllerLog> log) : log_(std::move(log)) {}

    void updateSearchResultsForSearchController(const std::shared_ptr<UISearchController>& controller) override {
        // The quotes make an update with empty text visible in the log.
        log_->push_back("update \"" + controller->searchBar()->text() + "\"");
    }
    void willPresentSearchController(const std::shared_ptr<UISearchController>&) override {
        log_->push_back("willPresent");
    }
    void didPresentSearchController(const std::shared_ptr<UISearchController>&) override {
        log_->push_back("didPresent");
    }
    void willDismissSearchController(const std::shared_ptr<UISearchController>& controller) override {
        log_->push_back("willDismiss");
        // Runs while the bar is still in the search's view, before the controller would put it
        // back in its old place.
        if (removesBarOnDismissal) controller->searchBar()->removeFromSuperview();
    }
    void didDismissSearchController(const std::shared_ptr<UISearchController>&) override {
        log_->push_back("didDismiss");
    }
    void searchBarTextDidBeginEditing(const std::shared_ptr<UISearchBar>&) override {
        log_->push_back("bar didBeginEditing");
    }
    void searchBarTextDidEndEditing(const std::shared_ptr<UISearchBar>&) override {
        log_->push_back("bar didEndEditing");
    }
    void searchBarTextDidChange(const std::shared_ptr<UISearchBar>&, const std::string& text) override {
        log_->push_back("bar textDidChange " + text);
    }
    void searchBarCancelButtonClicked(const std::shared_ptr<UISearchBar>&) override {
        log_->push_back("bar cancelButtonClicked");
    }

    bool removesBarOnDismissal = false;

private:
    std::shared_ptr<SearchControllerLog> log_;
};

class SearchControllers : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        search->setSearchResultsUpdater(screen);
        search->setDelegate(screen);
        search->searchBar()->setDelegate(screen);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        // Lets the work queued by showing the window finish before a test begins.
        runUntilIdle();
    }
    // The order of these members matters: log is needed to make screen, results to make search,
    // and screen to make navigation.
    std::shared_ptr<SearchControllerLog> log = std::make_shared<SearchControllerLog>();
    std::shared_ptr<SearchingScreen> screen = std::make_shared<SearchingScreen>(log);
    std::shared_ptr<UIViewController> results = std::make_shared<UIViewController>();
    std::shared_ptr<UISearchController> search = std::make_shared<UISearchController>(results);
    std::shared_ptr<UINavigationController> navigation = UINavigationController::initWithRootViewController(screen);
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>();
};

TEST_F(SearchControllers, TheBarStartsAPresentedSearchAndItsCancelButtonEndsItInTheDevicesOrder) {
    auto bar = search->searchBar();
    bar->setFrame(CGRectMake(0, 64, 375, 44));
    screen->view()->addSubview(bar);

    // A finger on the bar's field.
    PlatformTouchSimulator::tap(bar->searchField());
    EXPECT_TRUE(search->isActive());
    // The bar lies in this screen's view, so this screen presents, not the window's root.
    EXPECT_EQ(screen->presentedViewController(), search);
    EXPECT_TRUE(navigation->isNavigationBarHidden());
    EXPECT_EQ(bar->superview(), search->view());
    EXPECT_TRUE(bar->isFirstResponderOrEditing());
    EXPECT_TRUE(results->view()->isHidden());  // no text yet: the screen shows through, dimmed
    advance(0.3);
    // Activating asks for results once, with the text still empty. "didPresent" is held back until
    // the animation has ended.
    EXPECT_EQ(*log, (SearchControllerLog{"willPresent", "update \"\"", "bar didBeginEditing", "didPresent"}));
    // Converted to window coordinates because the bar has a new superview; its frame alone
    // wouldn't show that it stayed in place on screen.
    EXPECT_EQ(bar->convertRect(bar->bounds(), nullptr), CGRectMake(0, 64, 375, 44));
    log->clear();

    bar->searchField()->insertText("a");
    EXPECT_FALSE(results->view()->isHidden());
    // The results fill the screen below the bar, from 64 + 44 = 108 to the bottom at 667.
    EXPECT_EQ(results->view()->frame(), CGRectMake(0, 108, 375, 559));
    EXPECT_EQ(results->parentViewController(), search);
    // The bar's delegate hears of the new text before the updater does.
    EXPECT_EQ(*log, (SearchControllerLog{"bar textDidChange a", "update \"a\""}));
    log->clear();

    // Brings the layout up to date before the button is looked up by its text and tapped.
    window->layoutIfNeeded();
    auto cancel = PlatformViewsShowingText(window, "取消");
    // Stops the test here if the button is missing, since front() needs an element.
    ASSERT_EQ(cancel.size(), 1u);
    PlatformTouchSimulator::tap(cancel.front());
    EXPECT_FALSE(search->isActive());
    EXPECT_EQ(bar->text(), "");
    EXPECT_FALSE(navigation->isNavigationBarHidden());
    advance(0.3);
    // Clearing the text reaches the updater as an empty update but the bar's delegate gets no
    // textDidChange: the user didn't type it. "didDismiss" again waits for the animation.
    EXPECT_EQ(*log, (SearchControllerLog{"bar cancelButtonClicked", "willDismiss", "bar didEndEditing", "update \"\"",
                                         "didDismiss"}));
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    // The bar is back where it was.
    EXPECT_EQ(bar->superview(), screen->view());
    EXPECT_EQ(bar->frame(), CGRectMake(0, 64, 375, 44));
}

// A screen below the navigation bar moves up when the bar hides for the
// search; its bar then shows just below the status bar, not under it.
TEST_F(SearchControllers, TheBarStaysBelowTheStatusBarWhenItsScreenMovesUp) {
    auto below = std::make_shared<SearchingScreen>(log);
    // Keeps the view from reaching under the navigation bar, so it starts at 64 in the window.
    below->setEdgesForExtendedLayout(UIRectEdgeNone);
    search->setSearchResultsUpdater(below);
    search->setDelegate(below);
    navigation->pushViewController(below, false);
    runUntilIdle();
    ASSERT_EQ(below->view()->frame().origin.y, 64);
    auto bar = search->searchBar();
    // At the top of its screen, which is 64 in the window while the navigation bar shows.
    bar->setFrame(CGRectMake(0, 0, 375, 44));
    below->view()->addSubview(bar);
    search->setActive(true);
    advance(0.3);
    EXPECT_TRUE(navigation->isNavigationBarHidden());
    EXPECT_EQ(below->view()->frame().origin.y, 0) << "the screen has the top now";
    // The screen's top has moved from 64 to 0. A bar that simply went along would sit at 0; it
    // must stop at 20, below the status bar.
    EXPECT_EQ(bar->convertRect(bar->bounds(), nullptr), CGRectMake(0, 20, 375, 44));
    search->setActive(false);
    advance(0.3);
    EXPECT_EQ(bar->superview(), below->view());
    EXPECT_EQ(bar->frame(), CGRectMake(0, 0, 375, 44));
}

TEST_F(SearchControllers, MadeActiveFromCodeAndEndedFromCodeABarTakenAwayStaysAway) {
    auto bar = search->searchBar();
    screen->view()->addSubview(bar);
    screen->removesBarOnDismissal = true;
    // Starts the search just as a tap does, without setActive().
    bar->becomeFirstResponder();
    EXPECT_TRUE(search->isActive());
    advance(0.3);
    search->setActive(false);
    advance(0.3);
    EXPECT_EQ(log->back(), "didDismiss");
    // The delegate removed the bar in willDismiss, and the controller must not put it back
    // afterwards.
    EXPECT_EQ(bar->superview(), nullptr);
    EXPECT_FALSE(bar->isFirstResponderOrEditing());

    // The bar is in no screen now: the window's root presents.
    search->setActive(true);
    EXPECT_EQ(navigation->presentedViewController(), search);
    // Ended while its presentation runs: dismissed once that has ended.
    search->setActive(false);
    // This only completes the presentation. The dismissal asked for meanwhile starts then, so the
    // controller is still presented.
    advance(0.3);
    EXPECT_EQ(navigation->presentedViewController(), search);
    // The second interval is the dismissal's own.
    advance(0.3);
    EXPECT_EQ(navigation->presentedViewController(), nullptr);
    EXPECT_EQ(log->back(), "didDismiss");
}

}  // namespace
