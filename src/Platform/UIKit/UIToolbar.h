#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UINavigationBar.h"
#include "Platform/UIKit/UIView.h"

class UIButton;
class UIImage;

enum UIToolbarPosition : long {
    UIToolbarPositionAny = 0,
    UIToolbarPositionBottom = 1,
    UIToolbarPositionTop = 2,
};

// A bar of bar button items, 44 points high.
//
// Its items are views: a custom view item shows its own view; any other item
// shows a button (a UIButton with the item's title, or its image, or the
// system item's title) that runs the item's action on touch up inside, so the
// touch simulator and the app host's "tap" reach them. Changing an item's
// title, image or enabled state shows at once on the bar that holds it.
//
// Layout, left to right: a margin of kEdgeMargin at each end; kItemSpacing
// between two neighbouring items that are not spaces; a fixed space takes its
// width; flexible spaces share what is left equally (without one, the items
// start at the left margin). A button is as wide as its title or image (at
// least kMinimumItemWidth) and as high as the bar; a custom view keeps its
// size and is centred vertically.
//
// Looks (bar style, translucency, bar tint, background and shadow images)
// are data. Main thread only.
class UIToolbar : public UIView {
public:
    static constexpr CGFloat kBarHeight = 44;
    static constexpr CGFloat kEdgeMargin = 16;
    static constexpr CGFloat kItemSpacing = 8;
    static constexpr CGFloat kMinimumItemWidth = 30;

    UIToolbar();
    explicit UIToolbar(CGRect frame);

    const std::vector<std::shared_ptr<UIBarButtonItem>>& items() const { return items_; }
    void setItems(std::vector<std::shared_ptr<UIBarButtonItem>> items, bool animated = false);

    UIBarStyle barStyle() const { return barStyle_; }
    void setBarStyle(UIBarStyle style) { barStyle_ = style; }
    bool isTranslucent() const { return translucent_; }
    void setTranslucent(bool translucent) { translucent_ = translucent; }
    const std::shared_ptr<UIColor>& barTintColor() const { return barTintColor_; }
    void setBarTintColor(std::shared_ptr<UIColor> color) { barTintColor_ = std::move(color); }
    // The image for an exact (position, metrics) pair, else for
    // (UIToolbarPositionAny, metrics); null when none was set.
    std::shared_ptr<UIImage> backgroundImageForToolbarPosition(UIToolbarPosition position, UIBarMetrics metrics) const;
    void setBackgroundImage(std::shared_ptr<UIImage> image, UIToolbarPosition position, UIBarMetrics metrics);
    std::shared_ptr<UIImage> shadowImageForToolbarPosition(UIToolbarPosition position) const;
    void setShadowImage(std::shared_ptr<UIImage> image, UIToolbarPosition position);

    // The view showing an item (its button or custom view); null for spaces
    // and items not on the bar. Laid out on the next layout pass.
    std::shared_ptr<UIView> platformViewForItem(const std::shared_ptr<UIBarButtonItem>& item) const;
    // An item of this bar changed its title, image, enabled state or custom
    // view (UIBarButtonItem calls it).
    void platformItemDidChange(const UIBarButtonItem& item);

    void layoutSubviews() override;
    CGSize sizeThatFits(CGSize size) const override { return CGSizeMake(size.width, kBarHeight); }
    CGSize intrinsicContentSize() const override { return CGSizeMake(UIViewNoIntrinsicMetric, kBarHeight); }

private:
    void rebuildItemViews();
    void updateButton(const std::shared_ptr<UIButton>& button, const UIBarButtonItem& item) const;

    std::vector<std::shared_ptr<UIBarButtonItem>> items_;
    // Parallel to items_: the view shown for each (null for spaces).
    std::vector<std::shared_ptr<UIView>> itemViews_;
    UIBarStyle barStyle_ = UIBarStyleDefault;
    bool translucent_ = true;
    std::shared_ptr<UIColor> barTintColor_;
    std::map<std::pair<UIToolbarPosition, UIBarMetrics>, std::shared_ptr<UIImage>> backgroundImages_;
    std::map<UIToolbarPosition, std::shared_ptr<UIImage>> shadowImages_;
};
