#pragma once
#include <memory>
#include <vector>

#include "Platform/UIKit/UIView.h"

class UIImage;
class UITabBarItem;

// The bar at the bottom of a tab bar controller: its items, the selected
// one, and its looks as data.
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

private:
    std::vector<std::shared_ptr<UITabBarItem>> items_;
    std::shared_ptr<UITabBarItem> selectedItem_;
    std::shared_ptr<UIColor> barTintColor_;
    bool translucent_ = true;
    std::shared_ptr<UIImage> backgroundImage_;
    std::shared_ptr<UIImage> shadowImage_;
    std::shared_ptr<UIImage> selectionIndicatorImage_;
};
