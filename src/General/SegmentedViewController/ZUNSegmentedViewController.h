#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "General/BaseControllers/ZUNUIViewController.h"
#include "Platform/CoreGraphics/UIGeometry.h"
#include "Platform/UIKit/NSIndexPath.h"

class CALayer;
class ConstraintMaker;
class NSLayoutConstraint;
class UIColor;
class UIScrollView;
class UIView;
class ZUNDropdownButton;
class ZUNDropdownMenu;
class ZUNSegmentedViewControllerScrollViewDelegate;
class ZUNTabControl;
class ZUNUISegmentedControl;

// The base screen of pages split into sections and, inside a section, into
// groups: the section control is the navigation item's title view; a
// translucent strip under the navigation bar holds an optional dropdown
// button and the tab bar of the selected section's groups; the content view
// fills the whole screen under both. The selection is an index path
// (section, row = group); subclasses hear of each real change through
// selectedIndexPathChanged. The bars can collapse while a list scrolls down
// (setCollapseBehaviorBaseOnScrollView). Main thread.
class ZUNSegmentedViewController : public ZUNUIViewController {
public:
    ZUNSegmentedViewController();
    ~ZUNSegmentedViewController() override;

    // Set before the view loads when the page has no dropdown button.
    bool notNeedInitDropDownButton = false;
    // Changes are tracked but the hook is not called.
    bool suppressIndexPathChangeEvent = false;
    // Close the dropdown menu whenever the selection changes.
    bool closeMenuWhenTabChanged = false;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

    // Titles: one inner list per section, its element 0 the section title,
    // the rest the section's group titles. Invalid lists change nothing.
    const std::vector<std::vector<std::string>>& titles() const { return titles_; }
    void setTitles(const std::vector<std::vector<std::string>>& titles);
    void setTitles(const std::vector<std::vector<std::string>>& titles, NSIndexPath indexPath);
    static bool validateTitles(const std::vector<std::vector<std::string>>& titles);
    std::vector<std::string> allSectionTitles() const;
    void setAllSectionTitles(const std::vector<std::string>& titles);
    std::vector<std::vector<std::string>> allGroupTitles() const;
    void setAllGroupTitles(const std::vector<std::vector<std::string>>& groupTitles);
    void setGroupTitles(const std::vector<std::string>& groupTitles, size_t index);
    const std::vector<bool>& customizeGroupSegmentedControlFlags() const { return customizeFlags_; }
    void setCustomizeGroupSegmentedControlFlags(const std::vector<bool>& flags);
    bool needToCustomGroupSegmentedControl(long section) const;
    // Selects the section as a tap on the section control would.
    void setDefaultSegmentIndex(size_t index);
    bool showGroupSegmentedControl() const { return showGroupSegmentedControl_; }
    void setShowGroupSegmentedControl(bool show);
    void setCurrentGroupColor(const std::shared_ptr<UIColor>& color);

    // Selection: section = the section control's index (−1: none), row = the
    // tab bar's index (−1: no tab bar).
    NSIndexPath selectedIndexPath() const;
    void setSelectedIndexPath(NSIndexPath indexPath);
    NSIndexPath oldIndexPath() const { return oldIndexPath_; }
    // For subclasses: called once per real change of the selection.
    virtual void selectedIndexPathChanged(NSIndexPath indexPath, NSIndexPath oldIndexPath);

    // Dropdown.
    const std::vector<std::string>& menuItemTitles() const { return menuItemTitles_; }
    void setMenuItemTitles(const std::vector<std::string>& titles);
    // For subclasses: the user checked the item.
    virtual void touchMenuItem(size_t index);
    bool showButton() const { return showButton_; }
    void setShowButton(bool show);
    void setShowButton(bool show, bool animate);
    double buttonWidth() const { return buttonWidth_; }
    void setButtonWidth(double width);
    double actualButtonWidth() const;
    void touchButton();
    void updateButton(bool open);

    // Content.
    void embedView(const std::shared_ptr<UIView>& view);
    void embedView(const std::shared_ptr<UIView>& view,
                   const std::function<void(ConstraintMaker&, const std::shared_ptr<UIView>& contentView)>& constraint);
    // The insets are applied (zero insets pin to the edges).
    void embedView(const std::shared_ptr<UIView>& view, UIEdgeInsets edgeInsets);

    // Collapsing bars.
    void setCollapseBehaviorBaseOnScrollView(const std::shared_ptr<UIScrollView>& scrollView);
    void embedScrollViewWithCollapseBehavior(const std::shared_ptr<UIScrollView>& scrollView);
    void embedScrollViewWithCollapseBehavior(const std::shared_ptr<UIScrollView>& scrollView, UIEdgeInsets edgeInsets);
    void collapse(bool animated);
    void expand(bool animated);
    bool hasCollapseBehavior() const { return !customDelegates_.empty(); }
    // While the navigation controller's bar is hidden.
    bool isCollapsed() const;
    // The bottom edge of the navigation controller's bar (status bar included).
    double navigationBarHeight() const;
    void createConstraintsWithCollapseBehavior();
    const std::vector<std::shared_ptr<ZUNSegmentedViewControllerScrollViewDelegate>>& customDelegates() const {
        return customDelegates_;
    }

    double groupSegmentedControlHeight() const;
    const std::shared_ptr<ZUNUISegmentedControl>& sectionSegmentedControl() const { return sectionSegmentedControl_; }
    const std::shared_ptr<ZUNTabControl>& groupSegmentedControl() const { return groupSegmentedControl_; }
    const std::shared_ptr<UIView>& groupSegmentedControlContainer() const { return groupSegmentedControlContainer_; }
    const std::shared_ptr<ZUNDropdownButton>& button() const { return button_; }
    const std::shared_ptr<ZUNDropdownMenu>& dropdownMenu() const { return dropdownMenu_; }
    const std::shared_ptr<UIView>& contentView() const { return contentView_; }
    const std::shared_ptr<CALayer>& groupSegementedControlContainerBorderLayer() const { return borderLayer_; }

protected:
    void setupGroupSegmentedControl();
    void whenSelectedIndexPathChanged();
    void sectionSegmentedControlValueChanged();
    void groupSegmentedControlValueChanged();
    void applyStyle();

private:
    void loadButton();
    void createGroupConstraints();
    void setContainerTop(double top);

    std::shared_ptr<ZUNUISegmentedControl> sectionSegmentedControl_;
    std::shared_ptr<ZUNTabControl> groupSegmentedControl_;
    std::shared_ptr<UIView> groupSegmentedControlContainer_;
    std::shared_ptr<ZUNDropdownButton> button_;
    std::shared_ptr<ZUNDropdownMenu> dropdownMenu_;
    std::vector<std::vector<std::string>> titles_;
    std::vector<bool> customizeFlags_;
    std::vector<std::string> menuItemTitles_;
    double buttonWidth_ = 0;
    bool showGroupSegmentedControl_ = false;
    bool showButton_ = true;
    std::shared_ptr<CALayer> borderLayer_;
    std::shared_ptr<UIView> contentView_;
    std::vector<std::shared_ptr<ZUNSegmentedViewControllerScrollViewDelegate>> customDelegates_;
    NSIndexPath oldIndexPath_{-1, -1};
    std::shared_ptr<NSLayoutConstraint> containerTop_;
};
