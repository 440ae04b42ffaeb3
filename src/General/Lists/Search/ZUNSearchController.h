#pragma once
#include <memory>

#include "General/BaseControllers/ZUNUIViewController.h"
#include "Platform/UIKit/UISearchBar.h"

class UIImage;
class UIImageView;

// The base of the full-screen search screens: a search bar with a cancel
// button at the top, the results controller under it, and as background a
// darkened, blurred snapshot of the screen it was opened from. It can also
// be embedded in a view of another screen, hidden until show(). Subclasses
// fill the results controller from the search bar; the base does no
// searching. Main thread only.
class ZUNSearchController : public ZUNUIViewController, public UISearchBarDelegate {
public:
    // Null without a results controller.
    static std::shared_ptr<ZUNSearchController> initWithSearchResultsController(
        const std::shared_ptr<UIViewController>& searchResultsController);
    explicit ZUNSearchController(std::shared_ptr<UIViewController> searchResultsController);

    const std::shared_ptr<UIViewController>& searchResultsController() const { return searchResultsController_; }
    const std::shared_ptr<UISearchBar>& searchBar() const { return searchBar_; }
    const std::shared_ptr<UIImageView>& backgroundImageView() const { return backgroundImageView_; }
    const std::shared_ptr<UIImage>& backgroundImage() const { return backgroundImage_; }
    void setBackgroundImage(std::shared_ptr<UIImage> image);
    const std::shared_ptr<UIView>& embedingSuperview() const { return embedingSuperview_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    std::uint8_t preferredNavigationBarStyle() const override { return ZUNNavigationBarStyleNone; }

    // Over the presenting screen's darkened snapshot, cross-dissolving in,
    // inside a navigation controller with its bar hidden when wrapping.
    void presentedByViewController(const std::shared_ptr<UIViewController>& presenting,
                                   bool embededInNavigationController);
    // Moves the view into the given view, edges pinned, hidden.
    void embededInView(const std::shared_ptr<UIView>& view);
    // Embedded mode only: in front and visible, or hidden, over 0.5 s.
    void show();
    void hide();

    void searchBarCancelButtonClicked(const std::shared_ptr<UISearchBar>& searchBar) override;
    void searchBarSearchButtonClicked(const std::shared_ptr<UISearchBar>& searchBar) override;

protected:
    virtual void createComponents();
    void initializeBackgroundImage();

private:
    void crossDissolve(bool visible);

    std::shared_ptr<UIViewController> searchResultsController_;
    std::shared_ptr<UISearchBar> searchBar_;
    std::shared_ptr<UIImageView> backgroundImageView_;
    std::shared_ptr<UIImage> backgroundImage_;
    std::shared_ptr<UIView> embedingSuperview_;
};
