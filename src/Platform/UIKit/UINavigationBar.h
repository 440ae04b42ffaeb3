#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "Platform/CoreText/NSAttributeValue.h"
#include "Platform/UIKit/PlatformAppearance.h"
#include "Platform/UIKit/UIView.h"

class UIBarButtonItem;
class UIImage;
class UINavigationBar;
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

// Hears of items pushed onto and popped off a bar and may refuse them. Every
// method is optional (defaults: allow, nothing). A navigation controller is
// the delegate of its own bar.
class UINavigationBarDelegate {
public:
    virtual ~UINavigationBarDelegate() = default;
    virtual bool navigationBarShouldPushItem(const std::shared_ptr<UINavigationBar>&,
                                             const std::shared_ptr<UINavigationItem>&) {
        return true;
    }
    virtual void navigationBarDidPushItem(const std::shared_ptr<UINavigationBar>&,
                                          const std::shared_ptr<UINavigationItem>&) {}
    virtual bool navigationBarShouldPopItem(const std::shared_ptr<UINavigationBar>&,
                                            const std::shared_ptr<UINavigationItem>&) {
        return true;
    }
    virtual void navigationBarDidPopItem(const std::shared_ptr<UINavigationBar>&,
                                         const std::shared_ptr<UINavigationItem>&) {}
};

// The looks set on a navigation bar's appearance proxy; unset parts stay
// nullopt.
class UINavigationBarAppearance : public NSObject {
public:
    void setBarTintColor(std::shared_ptr<UIColor> color) { barTintColor = std::move(color); }
    void setTintColor(std::shared_ptr<UIColor> color) { tintColor = std::move(color); }
    void setBarStyle(UIBarStyle style) { barStyle = style; }
    void setTranslucent(bool value) { translucent = value; }
    void setTitleTextAttributes(NSAttributeDictionary attributes) { titleTextAttributes = std::move(attributes); }
    void setShadowImage(std::shared_ptr<UIImage> image) { shadowImage = std::move(image); }
    void setBackgroundImage(std::shared_ptr<UIImage> image, UIBarMetrics metrics) {
        backgroundImages[metrics] = std::move(image);
    }
    void setBackIndicatorImage(std::shared_ptr<UIImage> image) { backIndicatorImage = std::move(image); }
    void setBackIndicatorTransitionMaskImage(std::shared_ptr<UIImage> image) {
        backIndicatorTransitionMaskImage = std::move(image);
    }

    std::optional<std::shared_ptr<UIColor>> barTintColor;
    std::optional<std::shared_ptr<UIColor>> tintColor;
    std::optional<UIBarStyle> barStyle;
    std::optional<bool> translucent;
    std::optional<NSAttributeDictionary> titleTextAttributes;
    std::optional<std::shared_ptr<UIImage>> shadowImage;
    std::map<UIBarMetrics, std::shared_ptr<UIImage>> backgroundImages;
    std::optional<std::shared_ptr<UIImage>> backIndicatorImage;
    std::optional<std::shared_ptr<UIImage>> backIndicatorTransitionMaskImage;
};

// What a navigation bar draws, as the device's bar background and content
// view do: a subview the bar makes with itself, so it sits above any view
// inserted below it (a background an app puts at index 0) and below the views
// of the top item and any view added to the bar later. It fills the bar's
// bounds, takes no touches and draws the bar's background (its background
// image, else its bar tint), then the top item where the bar lays it out:
// the back button (the back indicator image, or a chevron, in the tint
// colour unless the image is an original, then the back title), the titled
// and image bar button items (titles in the item's title text attributes
// over the 17-point system font in the tint colour, grey when disabled;
// images as templates in the tint colour unless they are originals), and the
// title in the bar's title text attributes over the bold 17-point system font
// in black, centred, kept between the items and truncated at the tail
// (PlatformViewDrawing.cpp).
class PlatformNavigationBarContentView final : public UIView {
public:
    explicit PlatformNavigationBarContentView(CGRect frame);
    void drawRect(CGRect rect) override;
};

// The bar at the top of a navigation controller: a stack of items (the top
// one shown, the one below gives the back button) and its looks as data.
//
// Views of the top item: the bar holds its title view, the custom views of
// its bar button items and the buttons of its system items (their picture or
// title, UIBarButtonItem::platformSystemItemButton) as subviews (on top of its
// own), so they can be seen and tapped, and lays them out as the device does: left items from the
// leading margin (16 points, 20 on screens wider than 375), after the back
// button (8 points in: the back indicator, 13 points wide or its image's
// width, 6 points, the back title, 8 points) when the item supplements it; right items from the trailing margin,
// the first one outermost; 8 points between items; a fixed space adds its
// width (a negative one pulls the next item outwards); each view keeps its
// size and is centred vertically; the title view (or the drawn title) is
// centred, kept between the two sides. Titled and image items have no view:
// they count with the width their text (17-point system font unless their
// title text attributes name a font) or image takes (the bar's content view
// draws them, PlatformNavigationBarContentView). A push, a pop, new items
// or a change of the top item's views lays them out again (setNeedsLayout);
// views of items no longer on top leave the bar.
//
// Appearance: the first time a bar enters a window it takes, for every look
// not set on the bar itself, the value of the most specific appearance rule
// that matches it (appearanceWhenContainedIn with more containers before
// fewer, the plain appearance() last; among equals the rule made last).
// A rule's containers match outward along the responder chain (superviews
// and their controllers), the first container nearest the bar, each further
// one further out.
class UINavigationBar : public UIView {
public:
    static constexpr CGFloat barHeight = 44;

    UINavigationBar();
    explicit UINavigationBar(CGRect frame);

    const std::vector<std::shared_ptr<UINavigationItem>>& items() const { return items_; }
    void setItems(std::vector<std::shared_ptr<UINavigationItem>> items, bool animated = false);
    // Asks the delegate (navigationBarShouldPushItem), pushes, tells it.
    void pushNavigationItem(const std::shared_ptr<UINavigationItem>& item, bool animated);
    // Null when only one item (or none) is left. Code's pops ask nobody.
    std::shared_ptr<UINavigationItem> popNavigationItemAnimated(bool animated);
    std::shared_ptr<UINavigationItem> topItem() const;
    std::shared_ptr<UINavigationItem> backItem() const;

    // Held weakly. A bar managed by a navigation controller keeps it as its
    // delegate: setting another one is refused (logged).
    std::shared_ptr<UINavigationBarDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<UINavigationBarDelegate>& delegate);
    void platformSetManagingDelegate(const std::shared_ptr<UINavigationBarDelegate>& delegate);

    // The user taps the back button: nothing without an item to go back to;
    // else the delegate's navigationBarShouldPopItem with the top item (NO:
    // nothing more happens), the top item comes off the bar (unless the
    // delegate already took it away, as a navigation controller popping its
    // top controller does), then navigationBarDidPopItem. Answers whether the
    // item was popped.
    bool platformTapBackButton();

    const std::shared_ptr<UIColor>& barTintColor() const { return barTintColor_; }
    void setBarTintColor(std::shared_ptr<UIColor> color);
    UIBarStyle barStyle() const { return barStyle_; }
    void setBarStyle(UIBarStyle style);
    bool isTranslucent() const { return translucent_; }
    void setTranslucent(bool translucent);
    std::shared_ptr<UIImage> backgroundImageForBarMetrics(UIBarMetrics metrics) const;
    void setBackgroundImage(std::shared_ptr<UIImage> image, UIBarMetrics metrics);
    const std::shared_ptr<UIImage>& shadowImage() const { return shadowImage_; }
    void setShadowImage(std::shared_ptr<UIImage> image);
    const NSAttributeDictionary& titleTextAttributes() const { return titleTextAttributes_; }
    void setTitleTextAttributes(NSAttributeDictionary attributes);
    // The back button's arrow and the mask the title slides under; set both
    // or neither (data).
    const std::shared_ptr<UIImage>& backIndicatorImage() const { return backIndicatorImage_; }
    void setBackIndicatorImage(std::shared_ptr<UIImage> image);
    const std::shared_ptr<UIImage>& backIndicatorTransitionMaskImage() const {
        return backIndicatorTransitionMaskImage_;
    }
    void setBackIndicatorTransitionMaskImage(std::shared_ptr<UIImage> image);

    // The proxies: changes reach bars that enter a window afterwards.
    static std::shared_ptr<UINavigationBarAppearance> appearance();
    static std::shared_ptr<UINavigationBarAppearance> appearanceWhenContainedIn(
        std::vector<PlatformAppearanceContainer> containers);

    // Also give the items' bar button items (left, right, back) their class's
    // appearance (UIBarItem) while the bar is in a window, as do the item
    // changes.
    void didMoveToWindow() override;
    void layoutSubviews() override;
    std::string descriptionDetails() const override;

private:
    friend class PlatformNavigationBarContentView;
    enum Look : unsigned {
        kBarTint = 1 << 0,
        kTint = 1 << 1,
        kBarStyle = 1 << 2,
        kTranslucent = 1 << 3,
        kTitleAttributes = 1 << 4,
        kShadow = 1 << 5,
        kBackIndicator = 1 << 6,
        kBackMask = 1 << 7,
    };
    void applyAppearance();
    // Takes the items (each learns its bar and takes the looks of its bar-button
    // items) and asks for a layout pass.
    void itemsChanged();
    void layoutItemViews();
    void applyItemAppearance(const std::shared_ptr<UINavigationItem>& item);
    // Where the top item's parts go in the bounds (one rule for the views
    // laid out and the parts drawn).
    struct TopItemPlacement {
        struct Placed {
            std::shared_ptr<UIBarButtonItem> item;
            std::shared_ptr<UIView> view;  // null: the content view draws the item
            CGRect frame;
        };
        std::vector<Placed> items;
        bool back = false;
        CGRect backIndicator{};
        CGRect backTitleFrame{};
        std::string backTitle;
        CGRect titleFrame{};  // the title view's, else the drawn title's
    };
    TopItemPlacement placeTopItem() const;
    // The content view's drawing.
    void drawContent() const;

    std::vector<std::shared_ptr<UINavigationItem>> items_;
    std::weak_ptr<UINavigationBarDelegate> delegate_;
    bool managedDelegate_ = false;
    std::shared_ptr<UIColor> barTintColor_;
    UIBarStyle barStyle_ = UIBarStyleDefault;
    bool translucent_ = true;
    std::map<UIBarMetrics, std::shared_ptr<UIImage>> backgroundImages_;
    std::map<UIBarMetrics, bool> backgroundImagesSet_;
    std::shared_ptr<UIImage> shadowImage_;
    NSAttributeDictionary titleTextAttributes_;
    std::shared_ptr<UIImage> backIndicatorImage_;
    std::shared_ptr<UIImage> backIndicatorTransitionMaskImage_;
    unsigned explicitLooks_ = 0;
    bool appearanceApplied_ = false;
    // The top item's views the bar holds now.
    std::vector<std::shared_ptr<UIView>> itemViews_;
    std::shared_ptr<PlatformNavigationBarContentView> content_;
};
