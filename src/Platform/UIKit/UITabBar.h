#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UIKit/UIControl.h"

class UIImage;
class UITabBarItem;

// One item's button on the bar (the device's private tab-bar button): a
// control as wide as the bar divided by the number of items, selected while
// its item is. Its title is its item's, read when asked.
class PlatformTabBarButton : public UIControl {
public:
    explicit PlatformTabBarButton(std::shared_ptr<UITabBarItem> item);
    std::shared_ptr<UITabBarItem> item() const { return item_.lock(); }
    std::optional<std::string> title() const;
    std::string descriptionDetails() const override;
    // The item's image (selected image when selected) above its title, in the
    // tint colour when selected, grey otherwise: the title in the item's
    // title text attributes (the selected state's over the normal ones) over
    // the 10-point system font in that colour, the image as a template in it
    // unless the image is an original (PlatformViewDrawing.cpp).
    void drawRect(CGRect rect) override;

private:
    std::weak_ptr<UITabBarItem> item_;
};

// The bar at the bottom of a tab bar controller: its items, the selected
// one, and its looks. Each item has a button (PlatformTabBarButton) among the
// bar's subviews, below any view added to the bar; a finger lifting inside
// one goes to the item-tap handler (the tab bar controller sets it and treats
// the tap as a user's choice of that tab). New items get new buttons in the
// old ones' place: above every view that lay below the old buttons (a
// background inserted at index 0), below the others; the first buttons go at
// index 0. The bar draws its background image (else its bar tint) under its
// subviews.
class UITabBar : public UIView {
public:
    static constexpr CGFloat barHeight = 49;

    UITabBar();
    explicit UITabBar(CGRect frame);

    const std::vector<std::shared_ptr<UITabBarItem>>& items() const { return items_; }
    void setItems(std::vector<std::shared_ptr<UITabBarItem>> items, bool animated = false);
    // Null or an item of the bar.
    const std::shared_ptr<UITabBarItem>& selectedItem() const { return selectedItem_; }
    void setSelectedItem(std::shared_ptr<UITabBarItem> item);

    const std::shared_ptr<UIColor>& barTintColor() const { return barTintColor_; }
    void setBarTintColor(std::shared_ptr<UIColor> color) { barTintColor_ = std::move(color); }
    bool isTranslucent() const { return translucent_; }
    void setTranslucent(bool translucent) { translucent_ = translucent; }
    const std::shared_ptr<UIImage>& backgroundImage() const { return backgroundImage_; }
    void setBackgroundImage(std::shared_ptr<UIImage> image) { backgroundImage_ = std::move(image); }
    const std::shared_ptr<UIImage>& shadowImage() const { return shadowImage_; }
    void setShadowImage(std::shared_ptr<UIImage> image) { shadowImage_ = std::move(image); }
    const std::shared_ptr<UIImage>& selectionIndicatorImage() const { return selectionIndicatorImage_; }
    void setSelectionIndicatorImage(std::shared_ptr<UIImage> image) { selectionIndicatorImage_ = std::move(image); }

    // The buttons of the items, in item order.
    std::vector<std::shared_ptr<PlatformTabBarButton>> platformItemButtons() const;
    using ItemTapHandler = std::function<void(const std::shared_ptr<UITabBarItem>& item)>;
    void setPlatformItemTapHandler(ItemTapHandler handler) { itemTapHandler_ = std::move(handler); }

    // Both also give the items their class's appearance (UIBarItem) while the
    // bar is in a window.
    void layoutSubviews() override;
    void didMoveToWindow() override;
    void drawRect(CGRect rect) override;

private:
    void rebuildItemButtons();
    void applyItemAppearance();
    void layoutItemButtons();
    void updateItemButtonSelection();

    std::vector<std::weak_ptr<PlatformTabBarButton>> itemButtons_;
    // The views below the buttons when they were last made, which the next
    // buttons go above.
    std::vector<std::weak_ptr<UIView>> belowButtons_;
    ItemTapHandler itemTapHandler_;
    std::vector<std::shared_ptr<UITabBarItem>> items_;
    std::shared_ptr<UITabBarItem> selectedItem_;
    std::shared_ptr<UIColor> barTintColor_;
    bool translucent_ = true;
    std::shared_ptr<UIImage> backgroundImage_;
    std::shared_ptr<UIImage> shadowImage_;
    std::shared_ptr<UIImage> selectionIndicatorImage_;
};
