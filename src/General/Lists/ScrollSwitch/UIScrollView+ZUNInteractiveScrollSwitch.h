#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/NSObject.h"

class UIButton;
class UIImage;
class UIScrollView;
class UITableViewController;

// Turns the user's scrolling of one scroll view into on and off events: a
// drag that ends more than `threshold` points further down switches off, one
// that ends more than that back up switches on; scrolling back up by more
// than the threshold since the drag began switches on at every offset change
// (also while decelerating), so the blocks must be safe to run repeatedly.
// Made on first use of a block and kept as long as the scroll view. Main
// thread only.
class ZUNUIScrollViewInteractiveScrollSwitchHelper : public NSObject {
public:
    ZUNUIScrollViewInteractiveScrollSwitchHelper() = default;
    ~ZUNUIScrollViewInteractiveScrollSwitchHelper() override;

    UIScrollView* owner() const { return owner_; }
    // Starts following the scroll view's finger and offset.
    void setOwner(UIScrollView* owner);

    std::function<void()> onBlock;
    std::function<void()> offBlock;
    double lastPosition = 0;
    double threshold = 50;

    void scrollViewWillBeginDragging();
    void scrollViewWillBeginDecelerating();
    void scrollViewDidScroll();

private:
    UIScrollView* owner_ = nullptr;
};

std::shared_ptr<ZUNUIScrollViewInteractiveScrollSwitchHelper> zun_interactiveScrollSwitchHelper(
    UIScrollView& scrollView);
// Null when no block was ever set (no helper is made by asking).
std::shared_ptr<ZUNUIScrollViewInteractiveScrollSwitchHelper> zun_existingInteractiveScrollSwitchHelper(
    const UIScrollView& scrollView);
std::function<void()> zun_interactiveScrollSwitchOnBlock(const UIScrollView& scrollView);
void setZun_interactiveScrollSwitchOnBlock(UIScrollView& scrollView, std::function<void()> block);
std::function<void()> zun_interactiveScrollSwitchOffBlock(const UIScrollView& scrollView);
void setZun_interactiveScrollSwitchOffBlock(UIScrollView& scrollView, std::function<void()> block);

// The floating square button of a table controller, bottom centre, that
// scrolling moves out of the way and back.
class ZUNUITableViewSwitchHelper : public NSObject {
public:
    ZUNUITableViewSwitchHelper();

    const std::shared_ptr<UIButton>& switchButton() const { return switchButton_; }
    std::function<void()> actionOfTouch;
    UITableViewController* owner = nullptr;

private:
    std::shared_ptr<UIButton> switchButton_;
};

std::shared_ptr<ZUNUITableViewSwitchHelper> zun_tableViewSwitchHelperSwitchHelper(UITableViewController& controller);
void setZun_actionOfTouchSwitchButton(UITableViewController& controller, std::function<void()> action);
void setZun_normalTitleOfSwitchButton(UITableViewController& controller, std::optional<std::string> title);
void setZun_highlightTitleOfSwitchButton(UITableViewController& controller, std::optional<std::string> title);
void setZun_normalBackgroundOfSwitchButton(UITableViewController& controller, std::shared_ptr<UIImage> image);
void setZun_highlightBackgroundOfSwitchButton(UITableViewController& controller, std::shared_ptr<UIImage> image);

// Adds the button to the controller's view and switches it with the table's
// scrolling.
void zun_addSwitchButton(UITableViewController& controller);
// Rests the button at the bottom centre, 2 × margin above the bottom edge.
void zun_adjustSwitchButtonFrame(UITableViewController& controller);
void showQuestioningAskingButton(UITableViewController& controller);
void hideQuestioningAskingButton(UITableViewController& controller);
