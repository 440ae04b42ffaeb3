#include "Platform/UIKit/UIToolbar.h"

#include <algorithm>
#include <cmath>

#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"

namespace {
bool toolbarIsSpace(const UIBarButtonItem& item) {
    return PlatformBarButtonItemIsSpace(item);
}

bool toolbarIsFlexibleSpace(const UIBarButtonItem& item) {
    auto system = item.systemItem();
    return system && *system == UIBarButtonSystemItemFlexibleSpace;
}
}  // namespace

UIToolbar::UIToolbar() : UIToolbar(CGRectZero) {}

UIToolbar::UIToolbar(CGRect frame) : UIView(frame) {}

void UIToolbar::setItems(std::vector<std::shared_ptr<UIBarButtonItem>> items, bool) {
    ZUN_ASSERT_MAIN_THREAD();
    auto me = self<UIToolbar>();
    for (const auto& item : items_) {
        if (item && std::find(items.begin(), items.end(), item) == items.end()) item->platformSetToolbar({});
    }
    items_.clear();
    for (auto& item : items) {
        if (item) items_.push_back(std::move(item));
    }
    for (const auto& item : items_) item->platformSetToolbar(me);
    rebuildItemViews();
}

void UIToolbar::updateButton(const std::shared_ptr<UIButton>& button, const UIBarButtonItem& item) const {
    PlatformBarButtonItemUpdateButton(*button, item);
}

void UIToolbar::rebuildItemViews() {
    for (const auto& view : itemViews_) {
        if (view && view->superview().get() == this) view->removeFromSuperview();
    }
    itemViews_.clear();
    for (const auto& item : items_) {
        std::shared_ptr<UIView> view;
        if (item->customView()) {
            view = item->customView();
        } else if (!toolbarIsSpace(*item)) {
            view = PlatformBarButtonItemMakeButton(item);
        }
        if (view) addSubview(view);
        itemViews_.push_back(std::move(view));
    }
    setNeedsLayout();
}

void UIToolbar::platformItemDidChange(const UIBarButtonItem& item) {
    for (size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].get() != &item) continue;
        auto button = std::dynamic_pointer_cast<UIButton>(itemViews_[i]);
        const bool shownAsButton = button && !item.customView() && !toolbarIsSpace(item);
        if (shownAsButton) {
            updateButton(button, item);
            setNeedsLayout();
        } else {
            rebuildItemViews();
        }
        return;
    }
}

std::shared_ptr<UIView> UIToolbar::platformViewForItem(const std::shared_ptr<UIBarButtonItem>& item) const {
    for (size_t i = 0; i < items_.size(); ++i) {
        if (items_[i] == item) return itemViews_[i];
    }
    return nullptr;
}

void UIToolbar::layoutSubviews() {
    UIView::layoutSubviews();
    const CGRect b = bounds();
    std::vector<CGFloat> widths(items_.size(), 0);
    CGFloat used = 0;
    int flexible = 0;
    for (size_t i = 0; i < items_.size(); ++i) {
        const auto& item = *items_[i];
        if (toolbarIsFlexibleSpace(item)) {
            ++flexible;
            continue;
        }
        if (toolbarIsSpace(item)) {
            widths[i] = std::max<CGFloat>(0, item.width());
        } else if (item.customView()) {
            widths[i] = item.customView()->frame().size.width;
        } else if (const auto& view = itemViews_[i]) {
            widths[i] = std::max<CGFloat>(kMinimumItemWidth, std::ceil(view->sizeThatFits(b.size).width));
        }
        used += widths[i];
        if (i > 0 && !toolbarIsSpace(item) && !toolbarIsSpace(*items_[i - 1])) used += kItemSpacing;
    }
    const CGFloat left = std::max<CGFloat>(0, b.size.width - 2 * kEdgeMargin - used);
    const CGFloat flexibleWidth = flexible > 0 ? left / flexible : 0;
    CGFloat x = b.origin.x + kEdgeMargin;
    for (size_t i = 0; i < items_.size(); ++i) {
        const auto& item = *items_[i];
        if (i > 0 && !toolbarIsSpace(item) && !toolbarIsSpace(*items_[i - 1])) x += kItemSpacing;
        const CGFloat width = toolbarIsFlexibleSpace(item) ? flexibleWidth : widths[i];
        if (const auto& view = itemViews_[i]) {
            if (item.customView()) {
                const CGFloat height = view->frame().size.height;
                view->setFrame(CGRectMake(x, b.origin.y + (b.size.height - height) / 2, width, height));
            } else {
                view->setFrame(CGRectMake(x, b.origin.y, width, b.size.height));
            }
        }
        x += width;
    }
}

std::shared_ptr<UIImage> UIToolbar::backgroundImageForToolbarPosition(UIToolbarPosition position,
                                                                      UIBarMetrics metrics) const {
    if (auto it = backgroundImages_.find({position, metrics}); it != backgroundImages_.end()) return it->second;
    if (auto it = backgroundImages_.find({UIToolbarPositionAny, metrics}); it != backgroundImages_.end())
        return it->second;
    return nullptr;
}

void UIToolbar::setBackgroundImage(std::shared_ptr<UIImage> image, UIToolbarPosition position, UIBarMetrics metrics) {
    if (image) {
        backgroundImages_[{position, metrics}] = std::move(image);
    } else {
        backgroundImages_.erase({position, metrics});
    }
}

std::shared_ptr<UIImage> UIToolbar::shadowImageForToolbarPosition(UIToolbarPosition position) const {
    if (auto it = shadowImages_.find(position); it != shadowImages_.end()) return it->second;
    if (auto it = shadowImages_.find(UIToolbarPositionAny); it != shadowImages_.end()) return it->second;
    return nullptr;
}

void UIToolbar::setShadowImage(std::shared_ptr<UIImage> image, UIToolbarPosition position) {
    if (image) {
        shadowImages_[position] = std::move(image);
    } else {
        shadowImages_.erase(position);
    }
}
