#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/UIKit/UIBarItem.h"

class UIButton;
class UIImage;
class UIToolbar;
class UIView;

enum UIBarButtonItemStyle : long {
    UIBarButtonItemStylePlain,
    UIBarButtonItemStyleBordered,
    UIBarButtonItemStyleDone,
};

enum UIBarButtonSystemItem : long {
    UIBarButtonSystemItemDone,
    UIBarButtonSystemItemCancel,
    UIBarButtonSystemItemEdit,
    UIBarButtonSystemItemSave,
    UIBarButtonSystemItemAdd,
    UIBarButtonSystemItemFlexibleSpace,
    UIBarButtonSystemItemFixedSpace,
    UIBarButtonSystemItemCompose,
    UIBarButtonSystemItemReply,
    UIBarButtonSystemItemAction,
    UIBarButtonSystemItemOrganize,
    UIBarButtonSystemItemBookmarks,
    UIBarButtonSystemItemSearch,
    UIBarButtonSystemItemRefresh,
    UIBarButtonSystemItemStop,
    UIBarButtonSystemItemCamera,
    UIBarButtonSystemItemTrash,
    UIBarButtonSystemItemPlay,
    UIBarButtonSystemItemPause,
    UIBarButtonSystemItemRewind,
    UIBarButtonSystemItemFastForward,
    UIBarButtonSystemItemUndo,
    UIBarButtonSystemItemRedo,
};

// A button of a navigation bar or toolbar, kept as data: title, image,
// system item or custom view, style, enabled, a target-action, and title text
// attributes per state (with the class's appearance rules, UIBarItem). A toolbar
// showing the item hears of changes to its title, image, enabled state, custom
// view and width.
//
// A system item other than the spaces shows as a button with the system's
// picture of the item (PlatformBarButtonSystemItemImage) or its title, named
// for VoiceOver (PlatformBarButtonSystemItemLabel), that runs the action on
// touch-up inside, as on the device (a toolbar shows it so).
class UIBarButtonItem : public UIBarItem {
public:
    // Called with the item.
    using Action = std::function<void(const std::shared_ptr<UIBarButtonItem>&)>;

    UIBarButtonItem() = default;
    static std::shared_ptr<UIBarButtonItem> initWithTitle(std::string title, UIBarButtonItemStyle style,
                                                          const std::weak_ptr<NSObject>& target, Action action);
    static std::shared_ptr<UIBarButtonItem> initWithImage(std::shared_ptr<UIImage> image, UIBarButtonItemStyle style,
                                                          const std::weak_ptr<NSObject>& target, Action action);
    static std::shared_ptr<UIBarButtonItem> initWithBarButtonSystemItem(UIBarButtonSystemItem item,
                                                                        const std::weak_ptr<NSObject>& target,
                                                                        Action action);
    static std::shared_ptr<UIBarButtonItem> initWithCustomView(std::shared_ptr<UIView> view);

    const std::optional<std::string>& title() const { return title_; }
    void setTitle(std::optional<std::string> title);
    const std::shared_ptr<UIImage>& image() const { return image_; }
    void setImage(std::shared_ptr<UIImage> image);
    UIBarButtonItemStyle style() const { return style_; }
    void setStyle(UIBarButtonItemStyle style) { style_ = style; }
    std::optional<UIBarButtonSystemItem> systemItem() const { return systemItem_; }
    const std::shared_ptr<UIView>& customView() const { return customView_; }
    void setCustomView(std::shared_ptr<UIView> view);
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Fixed-space width.
    double width() const { return width_; }
    void setWidth(double width);
    long tag() const { return tag_; }
    void setTag(long tag) { tag_ = tag; }

    // The target is held weakly: the action runs only while it lives (an
    // action without a target always runs).
    void setTarget(const std::weak_ptr<NSObject>& target, Action action);
    std::shared_ptr<NSObject> target() const { return target_.lock(); }
    bool hasAction() const { return static_cast<bool>(action_); }

    // A user's tap: runs the action when the item is enabled; answers whether
    // it ran. For tests and the app host.
    bool simulateTap();

    // The button that shows a system item (made at the first call and kept;
    // it follows the enabled state); null for custom views, spaces and items
    // that are not system items.
    std::shared_ptr<UIButton> platformSystemItemButton();

    // The toolbar that shows the item (held weakly; UIToolbar sets it).
    void platformSetToolbar(const std::weak_ptr<UIToolbar>& toolbar) { toolbar_ = toolbar; }

    // The proxies: the looks reach items that bars show afterwards.
    static std::shared_ptr<UIBarItemAppearance> appearance();
    static std::shared_ptr<UIBarItemAppearance> appearanceWhenContainedIn(
        std::vector<PlatformAppearanceContainer> containers);

protected:
    const std::vector<AppearanceRule>& appearanceRules() const override { return rulesOf<UIBarButtonItem>(); }

private:
    void changed();

    std::optional<std::string> title_;
    std::shared_ptr<UIImage> image_;
    UIBarButtonItemStyle style_ = UIBarButtonItemStylePlain;
    std::optional<UIBarButtonSystemItem> systemItem_;
    std::shared_ptr<UIView> customView_;
    bool enabled_ = true;
    double width_ = 0;
    long tag_ = 0;
    std::weak_ptr<NSObject> target_;
    bool hasTarget_ = false;
    Action action_;
    std::weak_ptr<UIToolbar> toolbar_;
    std::shared_ptr<UIButton> systemButton_;
};

// The title a bar shows for a system item ("Done", or "完成" when the
// device's first preferred language is Chinese); none for the items drawn as
// icons and the spaces.
std::optional<std::string> PlatformBarButtonSystemItemTitle(UIBarButtonSystemItem item);

// The system's picture of an item drawn as an icon (search: a magnifying
// glass, add: a plus, …): a template image of 22 × 22 points at the screen's
// scale, tinted by the view that shows it; none for the items shown as text
// and the spaces.
std::shared_ptr<UIImage> PlatformBarButtonSystemItemImage(UIBarButtonSystemItem item);

// What VoiceOver reads for a system item: the title of the items shown as
// text, the icon's name for the others ("搜索", or "Search" when the device's
// first preferred language is not Chinese); none for the spaces.
std::optional<std::string> PlatformBarButtonSystemItemLabel(UIBarButtonSystemItem item);

// Whether the item is a flexible or fixed space.
bool PlatformBarButtonItemIsSpace(const UIBarButtonItem& item);

// A button showing the item as bars do: a system button with the item's image,
// else its title, else the system item's picture or title (bold for the
// done style), its VoiceOver name, enabled as the item is, at least 30 points
// wide and 30 high; touch-up inside runs the item's action while the item
// lives. Update applies the item's present state (and size) to such a button.
std::shared_ptr<UIButton> PlatformBarButtonItemMakeButton(const std::shared_ptr<UIBarButtonItem>& item);
void PlatformBarButtonItemUpdateButton(UIButton& button, const UIBarButtonItem& item);
