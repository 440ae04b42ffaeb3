#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/Foundation/NSObject.h"

class UIColor;
class UIControl;
class UIView;

// One row of a dropdown menu: a custom view (filling the row) and the block
// run when the row is tapped.
class DropdownMenuItem : public NSObject {
public:
    explicit DropdownMenuItem(std::shared_ptr<UIView> customView);
    const std::shared_ptr<UIView>& customView() const { return customView_; }
    std::function<void(const std::shared_ptr<DropdownMenuItem>& item)> action;

private:
    std::shared_ptr<UIView> customView_;
};

// A menu that drops down below a rectangle of a view: a dimming background
// view over the rest of that view and a panel of rows sliding down from the
// rectangle's bottom edge. A tap on a row runs its action and closes the menu;
// a tap on the background closes it. Opening and closing animate over
// kAnimationDuration (with waitsForAnimationCompletion, taps during the
// animation are ignored). Main thread only.
class DropdownMenu : public NSObject {
public:
    static constexpr double kAnimationDuration = 0.25;

    explicit DropdownMenu(std::vector<std::shared_ptr<DropdownMenuItem>> items);
    ~DropdownMenu() override;

    const std::vector<std::shared_ptr<DropdownMenuItem>>& items() const { return items_; }

    // Settings (read when the menu opens).
    std::shared_ptr<UIColor> backgroundColor;
    CGFloat separatorHeight = 1;
    // Insets of the separator lines from the left and right edges.
    CGSize separatorOffset = CGSizeZero;
    std::shared_ptr<UIColor> separatorColor;
    std::shared_ptr<UIColor> borderColor;
    std::shared_ptr<UIColor> highlightedBackgroundColor;
    std::shared_ptr<UIColor> highlightedSeparatorColor;
    CGFloat itemHeight = 44;
    bool bounce = true;  // kept as data
    // Behind the panel over the view shown in (null: a clear one).
    std::shared_ptr<UIView> backgroundView;
    bool waitsForAnimationCompletion = true;
    // Run when the menu starts to close (by a row, the background or close).
    std::function<void()> closePreparationBlock;

    // rect is in view's coordinates; the panel is as wide as the view.
    void showFromRect(CGRect rect, const std::shared_ptr<UIView>& view);
    void close();
    void close(std::function<void()> completion);
    bool isOpen() const { return open_; }
    bool isAnimating() const { return animating_; }
    // The row controls while open (for the view tree and tests).
    const std::vector<std::shared_ptr<UIControl>>& rowControls() const { return rows_; }
    const std::shared_ptr<UIView>& containerView() const { return container_; }

private:
    void tapRow(size_t index);
    void teardown();

    std::vector<std::shared_ptr<DropdownMenuItem>> items_;
    std::shared_ptr<UIView> container_;
    std::shared_ptr<UIView> panel_;
    std::vector<std::shared_ptr<UIControl>> rows_;
    bool open_ = false;
    bool animating_ = false;
};
