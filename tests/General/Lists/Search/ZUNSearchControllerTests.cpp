/*
 * Shows a search controller in its two settings, presented by a list controller or embedded in a
 * host view, and checks that cancel leaves each one in its own way. The fixture makes a window
 * with the list as its root and one results controller that the search takes in as a child.
 * Presenting, showing and hiding take time, so the clock is advanced before the outcome is read.
 */
#include <gtest/gtest.h>

#include "General/Lists/Search/ZUNSearchController.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"

namespace {

class SearchControllers : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        window = std::make_shared<UIWindow>(CGRectMake(0, 0, 320, 480));
        window->setRootViewController(list);
        window->makeKeyAndVisible();
        list->view()->setBackgroundColor(UIColor::redColor());
        search = ZUNSearchController::initWithSearchResultsController(results);
    }
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UIViewController> list = std::make_shared<UIViewController>();
    std::shared_ptr<UIViewController> results = std::make_shared<UIViewController>();
    std::shared_ptr<ZUNSearchController> search;
};

TEST_F(SearchControllers, NeedsAResultsController) {
    EXPECT_FALSE(ZUNSearchController::initWithSearchResultsController(nullptr));
    ASSERT_TRUE(search);
    EXPECT_EQ(search->preferredNavigationBarStyle(), ZUNNavigationBarStyleNone);
}

TEST_F(SearchControllers, PresentedOverADarkenedSnapshotAndCancelDismisses) {
    for (bool wrapped : {false, true}) {
        SCOPED_TRACE(wrapped ? "wrapped" : "plain");
        // Each pass gets a new search controller but the same results controller, whose parent
        // must then be the new one.
        search = ZUNSearchController::initWithSearchResultsController(results);
        search->presentedByViewController(list, wrapped);
        advance(1);
        ASSERT_TRUE(search->backgroundImage());
        EXPECT_EQ(search->backgroundImageView()->image(), search->backgroundImage());
        EXPECT_TRUE(search->searchBar()->isFirstResponderOrEditing());
        EXPECT_TRUE(search->searchBar()->showsCancelButton());
        // Wrapped, the list presents a navigation controller around the search. Its own bar has to
        // be hidden, or it would stand above the search bar.
        if (wrapped) {
            ASSERT_TRUE(search->navigationController());
            EXPECT_TRUE(search->navigationController()->isNavigationBarHidden());
            EXPECT_EQ(list->presentedViewController(), search->navigationController());
        } else {
            EXPECT_EQ(list->presentedViewController(), search);
        }
        // The frames are settled by layout: the bar starts at 20, and the results begin 8 points
        // under its lower edge.
        search->view()->layoutIfNeeded();
        EXPECT_EQ(search->searchBar()->frame().origin.y, 20);
        EXPECT_EQ(results->view()->frame().origin.y, CGRectGetMaxY(search->searchBar()->frame()) + 8);
        EXPECT_EQ(results->parentViewController(), search);

        // The search key only lowers the keyboard.
        search->searchBarSearchButtonClicked(search->searchBar());
        EXPECT_FALSE(search->searchBar()->isFirstResponder());
        EXPECT_TRUE(list->presentedViewController());

        // Cancel is pressed on the bar itself here, so the link from the bar to the controller is
        // tested along with the dismissal.
        EXPECT_TRUE(search->searchBar()->clickCancelButton());
        advance(1);
        EXPECT_FALSE(list->presentedViewController());
    }
}

TEST_F(SearchControllers, EmbeddedShowAndHideAndTheNeitherCase) {
    // Neither presented nor embedded: cancel, show and hide do nothing.
    search->view()->setHidden(true);
    search->searchBarCancelButtonClicked(search->searchBar());
    search->show();
    advance(1);
    EXPECT_TRUE(search->view()->isHidden());

    auto host = std::make_shared<UIView>(CGRectMake(0, 0, 320, 480));
    window->addSubview(host);
    // Gives the host another subview, which can later be moved in front of the search view.
    host->addSubview(std::make_shared<UIView>(CGRectMake(0, 0, 10, 10)));
    search->embededInView(host);
    EXPECT_EQ(search->embedingSuperview(), host);
    // Embedding alone does not show the search; that takes a call to show().
    EXPECT_TRUE(search->view()->isHidden());
    host->layoutIfNeeded();
    EXPECT_EQ(search->view()->frame(), host->bounds());

    // The first subview is the lowest one. Bringing it to the front covers the search view, so
    // show() must also move that view back to the end of the list, where the topmost one stands.
    host->bringSubviewToFront(host->subviews().front());
    search->show();
    advance(1);
    EXPECT_FALSE(search->view()->isHidden());
    EXPECT_EQ(host->subviews().back(), search->view());

    // For an embedded search, cancel hides the view and leaves it in the host, as there is nothing
    // to dismiss.
    search->searchBarCancelButtonClicked(search->searchBar());
    advance(1);
    EXPECT_TRUE(search->view()->isHidden());
}

}  // namespace
