#include "Platform/UIKit/UINavigationBar.h"

#include <algorithm>
#include <cmath>

#include "Platform/CoreText/NSAttributeValue.h"
#include "Platform/CoreText/NSStringDrawing.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/UIKit/PlatformUIKitLog.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UIScreen.h"

UINavigationBar::UINavigationBar()
    : UINavigationBar(CGRectMake(0, 0, UIScreen::mainScreen()->bounds().size.width, barHeight)) {}

UINavigationBar::UINavigationBar(CGRect frame)
    : UIView(frame),
      content_(
          std::make_shared<PlatformNavigationBarContentView>(CGRectMake(0, 0, frame.size.width, frame.size.height))) {
    addSubview(content_);
}

PlatformNavigationBarContentView::PlatformNavigationBarContentView(CGRect frame) : UIView(frame) {
    setUserInteractionEnabled(false);
    setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
}

void UINavigationBar::setItems(std::vector<std::shared_ptr<UINavigationItem>> items, bool) {
    items.erase(std::remove(items.begin(), items.end(), nullptr), items.end());
    items_ = std::move(items);
    itemsChanged();
}

void UINavigationBar::pushNavigationItem(const std::shared_ptr<UINavigationItem>& item, bool) {
    if (!item) return;
    auto me = self<UINavigationBar>();
    auto d = delegate();
    if (d && !d->navigationBarShouldPushItem(me, item)) return;
    items_.push_back(item);
    itemsChanged();
    if (d) d->navigationBarDidPushItem(me, item);
}

std::shared_ptr<UINavigationItem> UINavigationBar::popNavigationItemAnimated(bool) {
    if (items_.size() < 2) return nullptr;
    auto item = items_.back();
    items_.pop_back();
    itemsChanged();
    return item;
}

void UINavigationBar::itemsChanged() {
    auto me = std::dynamic_pointer_cast<UINavigationBar>(weak_from_this().lock());
    for (const auto& item : items_) {
        item->platformSetNavigationBar(me);
        applyItemAppearance(item);
    }
    setNeedsLayout();
}

void UINavigationBar::setDelegate(const std::shared_ptr<UINavigationBarDelegate>& delegate) {
    if (managedDelegate_) {
        platformUIKitLog("Cannot manually set the delegate on a UINavigationBar managed by a controller.");
        return;
    }
    delegate_ = delegate;
}

void UINavigationBar::platformSetManagingDelegate(const std::shared_ptr<UINavigationBarDelegate>& delegate) {
    delegate_ = delegate;
    managedDelegate_ = delegate != nullptr;
}

bool UINavigationBar::platformTapBackButton() {
    if (items_.size() < 2) return false;
    auto me = self<UINavigationBar>();
    auto top = items_.back();
    auto d = delegate();
    if (d && !d->navigationBarShouldPopItem(me, top)) return false;
    if (!items_.empty() && items_.back() == top && items_.size() >= 2) {
        items_.pop_back();
        itemsChanged();
    }
    if (d) d->navigationBarDidPopItem(me, top);
    return true;
}

std::shared_ptr<UINavigationItem> UINavigationBar::topItem() const {
    return items_.empty() ? nullptr : items_.back();
}

std::shared_ptr<UINavigationItem> UINavigationBar::backItem() const {
    return items_.size() < 2 ? nullptr : items_[items_.size() - 2];
}

std::shared_ptr<UIImage> UINavigationBar::backgroundImageForBarMetrics(UIBarMetrics metrics) const {
    auto it = backgroundImages_.find(metrics);
    return it == backgroundImages_.end() ? nullptr : it->second;
}

void UINavigationBar::setBackgroundImage(std::shared_ptr<UIImage> image, UIBarMetrics metrics) {
    backgroundImagesSet_[metrics] = true;
    if (image) {
        backgroundImages_[metrics] = std::move(image);
    } else {
        backgroundImages_.erase(metrics);
    }
}

void UINavigationBar::setBarTintColor(std::shared_ptr<UIColor> color) {
    explicitLooks_ |= kBarTint;
    barTintColor_ = std::move(color);
}

void UINavigationBar::setBarStyle(UIBarStyle style) {
    explicitLooks_ |= kBarStyle;
    barStyle_ = style;
}

void UINavigationBar::setTranslucent(bool translucent) {
    explicitLooks_ |= kTranslucent;
    translucent_ = translucent;
}

void UINavigationBar::setShadowImage(std::shared_ptr<UIImage> image) {
    explicitLooks_ |= kShadow;
    shadowImage_ = std::move(image);
}

void UINavigationBar::setTitleTextAttributes(NSAttributeDictionary attributes) {
    explicitLooks_ |= kTitleAttributes;
    titleTextAttributes_ = std::move(attributes);
}

void UINavigationBar::setBackIndicatorImage(std::shared_ptr<UIImage> image) {
    explicitLooks_ |= kBackIndicator;
    backIndicatorImage_ = std::move(image);
}

void UINavigationBar::setBackIndicatorTransitionMaskImage(std::shared_ptr<UIImage> image) {
    explicitLooks_ |= kBackMask;
    backIndicatorTransitionMaskImage_ = std::move(image);
}

// MARK: Appearance

namespace {
struct NavigationBarAppearanceRule {
    std::vector<PlatformAppearanceContainer> containers;
    std::shared_ptr<UINavigationBarAppearance> looks;
};

std::vector<NavigationBarAppearanceRule>& navigationBarAppearanceRules() {
    static std::vector<NavigationBarAppearanceRule> rules;
    return rules;
}

bool navigationBarRuleMatches(const NavigationBarAppearanceRule& rule, const UIResponder& bar) {
    size_t next = 0;
    for (auto r = bar.nextResponder(); r && next < rule.containers.size(); r = r->nextResponder())
        if (rule.containers[next](*r)) ++next;
    return next == rule.containers.size();
}
}  // namespace

std::shared_ptr<UINavigationBarAppearance> UINavigationBar::appearance() {
    return appearanceWhenContainedIn({});
}

std::shared_ptr<UINavigationBarAppearance> UINavigationBar::appearanceWhenContainedIn(
    std::vector<PlatformAppearanceContainer> containers) {
    auto looks = std::make_shared<UINavigationBarAppearance>();
    navigationBarAppearanceRules().push_back({std::move(containers), looks});
    return looks;
}

void UINavigationBar::didMoveToWindow() {
    UIView::didMoveToWindow();
    if (window() && !appearanceApplied_) {
        appearanceApplied_ = true;
        applyAppearance();
    }
    for (const auto& item : items_) applyItemAppearance(item);
}

void UINavigationBar::applyItemAppearance(const std::shared_ptr<UINavigationItem>& item) {
    if (!item || !window()) return;
    for (const auto& button : item->leftBarButtonItems()) button->platformApplyAppearance(*this);
    for (const auto& button : item->rightBarButtonItems()) button->platformApplyAppearance(*this);
    if (const auto& back = item->backBarButtonItem()) back->platformApplyAppearance(*this);
}

void UINavigationBar::applyAppearance() {
    std::vector<const NavigationBarAppearanceRule*> matching;
    for (const auto& rule : navigationBarAppearanceRules())
        if (navigationBarRuleMatches(rule, *this)) matching.push_back(&rule);
    // Least specific first, so the more specific and later rules overwrite.
    std::stable_sort(matching.begin(), matching.end(),
                     [](const auto* a, const auto* b) { return a->containers.size() < b->containers.size(); });
    const unsigned own = explicitLooks_;
    const bool ownTint = hasOwnTintColor();
    for (const auto* rule : matching) {
        const auto& l = *rule->looks;
        if (l.barTintColor && !(own & kBarTint)) barTintColor_ = *l.barTintColor;
        if (l.tintColor && !ownTint) setTintColor(*l.tintColor);
        if (l.barStyle && !(own & kBarStyle)) barStyle_ = *l.barStyle;
        if (l.translucent && !(own & kTranslucent)) translucent_ = *l.translucent;
        if (l.titleTextAttributes && !(own & kTitleAttributes)) titleTextAttributes_ = *l.titleTextAttributes;
        if (l.shadowImage && !(own & kShadow)) shadowImage_ = *l.shadowImage;
        if (l.backIndicatorImage && !(own & kBackIndicator)) backIndicatorImage_ = *l.backIndicatorImage;
        if (l.backIndicatorTransitionMaskImage && !(own & kBackMask))
            backIndicatorTransitionMaskImage_ = *l.backIndicatorTransitionMaskImage;
        for (const auto& [metrics, image] : l.backgroundImages) {
            if (backgroundImagesSet_.count(metrics)) continue;
            if (image) {
                backgroundImages_[metrics] = image;
            } else {
                backgroundImages_.erase(metrics);
            }
        }
    }
}

// MARK: The top item's views

namespace {

constexpr CGFloat kNavigationBarItemSpacing = 8;
constexpr CGFloat kNavigationBarBackButtonLeading = 8;
constexpr CGFloat kNavigationBarBackIndicatorWidth = 13;
constexpr CGFloat kNavigationBarBackIndicatorGap = 6;

CGFloat navigationBarTextWidth(const std::string& text, const NSAttributeDictionary& attributes) {
    NSAttributeDictionary measured = attributes;
    if (NSAttributeValueForName(measured, NSFontAttributeName).isNull())
        measured[NSFontAttributeName] = UIFont::systemFontOfSize(17);
    return std::ceil(sizeWithAttributes(text, measured).width);
}

// The view the bar shows for an item: its custom view, or the button of a
// system item; null for titled and image items and the spaces.
std::shared_ptr<UIView> navigationBarItemView(UIBarButtonItem& item) {
    if (const auto& view = item.customView()) return view;
    return item.platformSystemItemButton();
}

// The width an item takes on the bar (its view's, its image's or its
// title's).
CGFloat navigationBarItemWidth(UIBarButtonItem& item) {
    if (const auto view = navigationBarItemView(item)) return view->frame().size.width;
    if (const auto& image = item.image()) return image->size().width;
    return item.title() ? navigationBarTextWidth(*item.title(), item.titleTextAttributesForState(UIControlStateNormal))
                        : 0;
}

bool navigationBarIsFixedSpace(const UIBarButtonItem& item) {
    return item.systemItem() == UIBarButtonSystemItemFixedSpace;
}

}  // namespace

void UINavigationBar::layoutSubviews() {
    UIView::layoutSubviews();
    content_->setFrame(bounds());
    for (const auto& item : items_) applyItemAppearance(item);
    layoutItemViews();
}

UINavigationBar::TopItemPlacement UINavigationBar::placeTopItem() const {
    TopItemPlacement placement;
    const auto top = topItem();
    if (!top) return placement;
    const CGRect area = bounds();
    const CGFloat margin = area.size.width > 375 ? 20 : 16;
    const auto placed = [&](const std::shared_ptr<UIBarButtonItem>& item, const std::shared_ptr<UIView>& view,
                            CGFloat x, CGFloat width) {
        const CGRect frame = view ? CGRectMake(x, std::round((area.size.height - view->frame().size.height) / 2), width,
                                               view->frame().size.height)
                                  : CGRectMake(x, 0, width, area.size.height);
        placement.items.push_back({item, view, frame});
    };
    CGFloat left = margin;
    const auto back = backItem();
    if (back && !top->hidesBackButton() &&
        (top->leftBarButtonItems().empty() || top->leftItemsSupplementBackButton())) {
        const auto& backButton = back->backBarButtonItem();
        const auto backTitle = backButton && backButton->title() ? backButton->title() : back->title();
        placement.back = true;
        placement.backTitle = backTitle.value_or("Back");
        const CGFloat indicatorWidth =
            backIndicatorImage_ ? backIndicatorImage_->size().width : kNavigationBarBackIndicatorWidth;
        placement.backIndicator = CGRectMake(kNavigationBarBackButtonLeading, 0, indicatorWidth, area.size.height);
        const CGFloat titleX = kNavigationBarBackButtonLeading + indicatorWidth + kNavigationBarBackIndicatorGap;
        const CGFloat titleWidth = navigationBarTextWidth(
            placement.backTitle,
            backButton ? backButton->titleTextAttributesForState(UIControlStateNormal) : NSAttributeDictionary{});
        placement.backTitleFrame = CGRectMake(titleX, 0, titleWidth, area.size.height);
        left = titleX + titleWidth + kNavigationBarItemSpacing;
    }
    for (const auto& item : top->leftBarButtonItems()) {
        if (navigationBarIsFixedSpace(*item)) {
            left += item->width();
            continue;
        }
        const CGFloat width = navigationBarItemWidth(*item);
        if (!PlatformBarButtonItemIsSpace(*item)) placed(item, navigationBarItemView(*item), left, width);
        left += width + kNavigationBarItemSpacing;
    }
    CGFloat right = area.size.width - margin;
    for (const auto& item : top->rightBarButtonItems()) {
        if (navigationBarIsFixedSpace(*item)) {
            right -= item->width();
            continue;
        }
        const CGFloat width = navigationBarItemWidth(*item);
        right -= width;
        if (!PlatformBarButtonItemIsSpace(*item)) placed(item, navigationBarItemView(*item), right, width);
        right -= kNavigationBarItemSpacing;
    }
    CGFloat titleWidth = 0, titleHeight = area.size.height, titleY = 0;
    if (const auto& view = top->titleView()) {
        titleWidth = view->frame().size.width;
        titleHeight = view->frame().size.height;
        titleY = std::round((area.size.height - titleHeight) / 2);
    } else if (top->title()) {
        NSAttributeDictionary attributes = titleTextAttributes_;
        if (NSAttributeValueForName(attributes, NSFontAttributeName).isNull())
            attributes[NSFontAttributeName] = UIFont::boldSystemFontOfSize(17);
        titleWidth = std::min(std::ceil(sizeWithAttributes(*top->title(), attributes).width),
                              std::max<CGFloat>(0, right - left));
    }
    const CGFloat centred = std::round((area.size.width - titleWidth) / 2);
    placement.titleFrame =
        CGRectMake(std::max(left, std::min(centred, right - titleWidth)), titleY, titleWidth, titleHeight);
    return placement;
}

void UINavigationBar::layoutItemViews() {
    const TopItemPlacement placement = placeTopItem();
    std::vector<std::shared_ptr<UIView>> shown;
    const auto place = [&](const std::shared_ptr<UIView>& view, CGRect frame) {
        CGRect moved = view->frame();
        moved.origin = frame.origin;
        view->setFrame(moved);
        shown.push_back(view);
    };
    for (const auto& placed : placement.items) {
        if (placed.view) place(placed.view, placed.frame);
    }
    if (const auto top = topItem(); top && top->titleView()) place(top->titleView(), placement.titleFrame);
    for (const auto& view : itemViews_) {
        if (std::find(shown.begin(), shown.end(), view) == shown.end() && view->superview().get() == this) {
            view->removeFromSuperview();
        }
    }
    for (const auto& view : shown) {
        if (view->superview().get() != this) addSubview(view);
    }
    itemViews_ = std::move(shown);
}

// The top item's title and the titles of its bar button items, as the bar
// shows them.
std::string UINavigationBar::descriptionDetails() const {
    auto top = topItem();
    if (!top) return {};
    std::string details;
    auto add = [&details](const std::string& name, const std::string& text) {
        details += (details.empty() ? "" : "; ") + name + " = \"" + text + "\"";
    };
    if (top->title()) add("title", *top->title());
    for (const auto& item : top->leftBarButtonItems())
        if (item && item->title()) add("left", *item->title());
    for (const auto& item : top->rightBarButtonItems())
        if (item && item->title()) add("right", *item->title());
    return details;
}
