#pragma once
#include <map>
#include <memory>
#include <vector>

#include "Platform/CoreText/NSAttributeValue.h"
#include "Platform/UIKit/UIView.h"

class UIImage;
class UINavigationItem;

enum UIBarMetrics : long {
    UIBarMetricsDefault,
    UIBarMetricsCompact,
    UIBarMetricsDefaultPrompt = 101,
    UIBarMetricsCompactPrompt,
};

enum UIBarStyle : long {
    UIBarStyleDefault,
    UIBarStyleBlack,
};

// The bar at the top of a navigation controller: a stack of items (the top
// one shown, the one below gives the back button) and its looks as data.
class UINavigationBar : public UIView {
public:
    static constexpr CGFloat barHeight = 44;

    UINavigationBar();
    explicit UINavigationBar(CGRect frame);

    const std::vector<std::shared_ptr<UINavigationItem>>& items() const { return items_; }
    void setItems(std::vector<std::shared_ptr<UINavigationItem>> items, bool animated = false);
    void pushNavigationItem(const std::shared_ptr<UINavigationItem>& item, bool animated);
    // Null when only one item (or none) is left.
    std::shared_ptr<UINavigationItem> popNavigationItemAnimated(bool animated);
    std::shared_ptr<UINavigationItem> topItem() const;
    std::shared_ptr<UINavigationItem> backItem() const;

    const std::shared_ptr<UIColor>& barTintColor() const { return barTintColor_; }
    void setBarTintColor(std::shared_ptr<UIColor> color) { barTintColor_ = std::move(color); }
    UIBarStyle barStyle() const { return barStyle_; }
    void setBarStyle(UIBarStyle style) { barStyle_ = style; }
    bool isTranslucent() const { return translucent_; }
    void setTranslucent(bool translucent) { translucent_ = translucent; }
    std::shared_ptr<UIImage> backgroundImageForBarMetrics(UIBarMetrics metrics) const;
    void setBackgroundImage(std::shared_ptr<UIImage> image, UIBarMetrics metrics);
    const std::shared_ptr<UIImage>& shadowImage() const { return shadowImage_; }
    void setShadowImage(std::shared_ptr<UIImage> image) { shadowImage_ = std::move(image); }
    const NSAttributeDictionary& titleTextAttributes() const { return titleTextAttributes_; }
    void setTitleTextAttributes(NSAttributeDictionary attributes) { titleTextAttributes_ = std::move(attributes); }
    const std::shared_ptr<UIImage>& backIndicatorImage() const { return backIndicatorImage_; }
    void setBackIndicatorImage(std::shared_ptr<UIImage> image) { backIndicatorImage_ = std::move(image); }

    std::string descriptionDetails() const override;

private:
    std::vector<std::shared_ptr<UINavigationItem>> items_;
    std::shared_ptr<UIColor> barTintColor_;
    UIBarStyle barStyle_ = UIBarStyleDefault;
    bool translucent_ = true;
    std::map<UIBarMetrics, std::shared_ptr<UIImage>> backgroundImages_;
    std::shared_ptr<UIImage> shadowImage_;
    NSAttributeDictionary titleTextAttributes_;
    std::shared_ptr<UIImage> backIndicatorImage_;
};
