#pragma once
#include <cstdint>
#include <memory>

#include "Platform/UIKit/UISearchBar.h"
#include "Platform/UIKit/UIViewController.h"

class UISearchController;

// Told of every change of the search (activation and the text).
class UISearchResultsUpdating {
public:
    virtual ~UISearchResultsUpdating() = default;
    virtual void updateSearchResultsForSearchController(const std::shared_ptr<UISearchController>& controller) = 0;
};

// Every method is optional. With respondsToPresentSearchController true the
// delegate presents the controller itself in presentSearchController (and
// hears no will/did present).
class UISearchControllerDelegate {
public:
    virtual ~UISearchControllerDelegate() = default;
    virtual bool respondsToPresentSearchController() const { return false; }
    virtual void presentSearchController(const std::shared_ptr<UISearchController>&) {}
    virtual void willPresentSearchController(const std::shared_ptr<UISearchController>&) {}
    virtual void didPresentSearchController(const std::shared_ptr<UISearchController>&) {}
    virtual void willDismissSearchController(const std::shared_ptr<UISearchController>&) {}
    virtual void didDismissSearchController(const std::shared_ptr<UISearchController>&) {}
};

// The search controller of iOS 8: a controller that presents itself over
// the screen showing its search bar while a search is active, with the
// results controller's view under the bar.
//
// It becomes active when its bar takes the keyboard (a finger on the field,
// or becomeFirstResponder) or through setActive(true):
// willPresentSearchController; it is presented (over the current context:
// the screen stays, with no appearance calls) from the nearest controller
// around the bar that definesPresentationContext, else from the bar's
// screen's root; the bar moves into its view where it was on screen, shows
// its cancel button and takes the keyboard; the updater hears
// updateSearchResultsForSearchController; didPresentSearchController when
// the presentation has ended. With hidesNavigationBarDuringPresentation (the
// default) the bar's screen's navigation bar hides meanwhile.
//
// Each change of the text the user makes reaches the updater (after the
// bar's delegate). The results controller's view shows while the text is not
// empty; while it is empty the screen shows through, dimmed when
// dimsBackgroundDuringPresentation (the default).
//
// It ends with the bar's cancel button (after the bar's delegate heard of it)
// or setActive(false): willDismissSearchController; the text is emptied, the
// bar gives up the keyboard and hides its cancel button, the updater hears of
// it; the dismissal runs; the bar goes back where it was (unless someone
// moved it meanwhile); didDismissSearchController at the end. Ended while
// its presentation still runs, it is dismissed when that has ended.
//
// The bar is made with the controller; searchResultsUpdater and delegate are
// held weakly. Main thread only.
class UISearchController : public UIViewController {
public:
    // Null: the results show in the presenting screen itself (nothing is
    // shown for them here).
    explicit UISearchController(std::shared_ptr<UIViewController> searchResultsController = nullptr);
    ~UISearchController() override;

    const std::shared_ptr<UISearchBar>& searchBar() const { return searchBar_; }
    const std::shared_ptr<UIViewController>& searchResultsController() const { return resultsController_; }
    std::shared_ptr<UISearchResultsUpdating> searchResultsUpdater() const { return updater_.lock(); }
    void setSearchResultsUpdater(const std::shared_ptr<UISearchResultsUpdating>& updater) { updater_ = updater; }
    std::shared_ptr<UISearchControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<UISearchControllerDelegate>& delegate) { delegate_ = delegate; }
    bool dimsBackgroundDuringPresentation() const { return dimsBackground_; }
    void setDimsBackgroundDuringPresentation(bool dims) { dimsBackground_ = dims; }
    bool hidesNavigationBarDuringPresentation() const { return hidesNavigationBar_; }
    void setHidesNavigationBarDuringPresentation(bool hides) { hidesNavigationBar_ = hides; }

    bool isActive() const { return active_; }
    void setActive(bool active);

    void loadView() override;

private:
    class BarLink;
    void activate();
    void deactivate();
    void dismissPresentation();
    void updateResults();
    void updateResultsVisibility();
    std::shared_ptr<UIViewController> presentationContext() const;

    std::shared_ptr<UIViewController> resultsController_;
    std::shared_ptr<UISearchBar> searchBar_;
    std::shared_ptr<BarLink> barLink_;
    std::weak_ptr<UISearchResultsUpdating> updater_;
    std::weak_ptr<UISearchControllerDelegate> delegate_;
    std::shared_ptr<UIView> dimmingView_;
    bool dimsBackground_ = true;
    bool hidesNavigationBar_ = true;
    bool active_ = false;
    bool dismissWhenPresented_ = false;
    // Where the bar was before the presentation took it in.
    std::weak_ptr<UIView> barHome_;
    size_t barHomeIndex_ = 0;
    CGRect barHomeFrame_{};
    std::weak_ptr<UINavigationController> hidNavigationBarOf_;
};
