#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "General/BaseControllers/ZUNUIViewController.h"

class UIButton;
class UIColor;
class UIView;

// A paged container with a menu bar: one title button per page across the
// bar (equal widths), a slider under the selected title, and the selected
// page's view below the bar. The subclass is its data source: the titles,
// the page for an index and the bar's button for an index (reused across
// reloads by identifier). The container's view is the subclass's own view,
// so other views of the subclass share it with the bar and the pages.
//
// The bar starts at the top, the width of the screen and menuBarHeight high;
// setMenuBarY moves only the bar and brings it in front of every other view
// of the container. Pages keep their place: the view's bounds less one bar
// height at the top. Only the selected page's view is in the container.
//
// Pages come and go with pageMenuPageWillDisappear / pageMenuPageDidAppear
// (the subclass forwards appearance itself). Main thread only.
class ZUNPageMenuViewController : public ZUNUIViewController {
public:
    ZUNPageMenuViewController();

    // Settings, read at the next reloadData (and, for the bar, at view load).
    CGFloat sliderExtension = 0;  // how far the slider reaches past the title on each side
    std::shared_ptr<UIColor> sliderColor;
    CGFloat sliderHeight = 2;
    CGFloat menuBarHeight = 44;
    std::shared_ptr<UIColor> menuBarColor;
    bool menuBarBelowStatusBar = false;  // whether the bar's first place leaves the status bar clear
    bool bounces = true;

    // Data source, for subclasses.
    virtual std::vector<std::string> titlesForPageMenu() { return {}; }
    virtual std::shared_ptr<UIViewController> pageMenuViewControllerAtPage(std::size_t) { return nullptr; }
    // The button of a title; the default is a plain button with that title.
    virtual std::shared_ptr<UIButton> pageMenuItemAtIndex(std::size_t index, const std::string& title);
    // The identifier under which a reload keeps the old buttons for reuse
    // (empty: they are dropped).
    virtual std::string pageMenuItemReuseIdentifier() const { return {}; }
    // A button kept by an earlier reload under the identifier, if any.
    std::shared_ptr<UIButton> dequeueReusableMenuItemWithIdentifier(const std::string& identifier);

    // Calls for subclasses, around a page change.
    virtual void pageMenuPageWillDisappear(std::size_t) {}
    virtual void pageMenuPageDidAppear(std::size_t) {}

    void viewDidLoad() override;

    // Asks the data source again; keeps the selected index while it is still
    // a page, else selects none (and page 0 once pages exist is the caller's).
    void reloadData();
    // Selects the page (an index outside the pages does nothing).
    void switchToPage(std::size_t index, bool animated);
    // The selected page's index; none without pages.
    std::optional<std::size_t> currentPage() const { return currentPage_; }
    void setCurrentPage(std::optional<std::size_t> page) { currentPage_ = page; }
    std::shared_ptr<UIViewController> viewControllerAtPage(std::size_t index) const;
    const std::vector<std::shared_ptr<UIViewController>>& viewControllers() const { return pages_; }

    const std::shared_ptr<UIView>& menuBar() const { return menuBar_; }
    const std::shared_ptr<UIView>& sliderView() const { return sliderView_; }
    const std::vector<std::shared_ptr<UIButton>>& menuItems() const { return menuItems_; }
    // Moves the bar to y, in front of everything in the container.
    void setMenuBarY(CGFloat y);
    // The frame a page's view takes.
    CGRect pageFrame() const;

private:
    void layoutMenuItems();
    void placeSlider();

    std::shared_ptr<UIView> menuBar_;
    std::shared_ptr<UIView> sliderView_;
    std::vector<std::shared_ptr<UIButton>> menuItems_;
    std::multimap<std::string, std::shared_ptr<UIButton>> reusableItems_;
    std::vector<std::shared_ptr<UIViewController>> pages_;
    std::optional<std::size_t> currentPage_;
};
