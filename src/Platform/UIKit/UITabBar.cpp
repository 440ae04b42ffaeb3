#include "Platform/UIKit/UITabBar.h"

#include <algorithm>

#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITabBarItem.h"

UITabBar::UITabBar()
    : UITabBar(CGRectMake(0, UIScreen::mainScreen()->bounds().size.height - barHeight,
                          UIScreen::mainScreen()->bounds().size.width, barHeight)) {}

UITabBar::UITabBar(CGRect frame) : UIView(frame) {}

PlatformTabBarButton::PlatformTabBarButton(std::shared_ptr<UITabBarItem> item) : item_(std::move(item)) {}

std::optional<std::string> PlatformTabBarButton::title() const {
    auto item = item_.lock();
    return item ? item->title() : std::nullopt;
}

std::string PlatformTabBarButton::descriptionDetails() const {
    std::string details = UIControl::descriptionDetails();
    if (auto text = title()) details += std::string(details.empty() ? "" : "; ") + "title = \"" + *text + "\"";
    if (auto item = item_.lock(); item && item->badgeValue())
        details += std::string(details.empty() ? "" : "; ") + "badge = \"" + *item->badgeValue() + "\"";
    return details;
}

void UITabBar::setItems(std::vector<std::shared_ptr<UITabBarItem>> items, bool) {
    items.erase(std::remove(items.begin(), items.end(), nullptr), items.end());
    const bool sameItems = items == items_;
    items_ = std::move(items);
    applyItemAppearance();
    if (selectedItem_ && std::find(items_.begin(), items_.end(), selectedItem_) == items_.end()) selectedItem_.reset();
    // The same items keep their buttons (a finger may be on one).
    if (sameItems && itemButtons_.size() == items_.size()) {
        updateItemButtonSelection();
        return;
    }
    rebuildItemButtons();
}

void UITabBar::setSelectedItem(std::shared_ptr<UITabBarItem> item) {
    if (item && std::find(items_.begin(), items_.end(), item) == items_.end()) return;
    selectedItem_ = std::move(item);
    updateItemButtonSelection();
}

std::vector<std::shared_ptr<PlatformTabBarButton>> UITabBar::platformItemButtons() const {
    std::vector<std::shared_ptr<PlatformTabBarButton>> buttons;
    for (const auto& weak : itemButtons_) {
        if (auto button = weak.lock()) buttons.push_back(std::move(button));
    }
    return buttons;
}

void UITabBar::rebuildItemButtons() {
    const auto old = platformItemButtons();
    // What lies below the old buttons stays below the new ones.
    const auto first = std::find_if(subviews().begin(), subviews().end(), [&](const auto& view) {
        return std::find(old.begin(), old.end(), view) != old.end();
    });
    if (first != subviews().end()) {
        belowButtons_.clear();
        for (auto it = subviews().begin(); it != first; ++it) belowButtons_.push_back(*it);
    }
    for (const auto& button : old) {
        if (button->superview().get() == this) button->removeFromSuperview();
    }
    itemButtons_.clear();
    size_t place = 0;
    for (size_t i = 0; i < subviews().size(); ++i) {
        const auto& view = subviews()[i];
        if (std::any_of(belowButtons_.begin(), belowButtons_.end(),
                        [&](const auto& below) { return below.lock() == view; }))
            place = i + 1;
    }
    std::weak_ptr<UITabBar> weakBar = self<UITabBar>();
    for (size_t i = 0; i < items_.size(); ++i) {
        auto button = std::make_shared<PlatformTabBarButton>(items_[i]);
        std::weak_ptr<UITabBarItem> weakItem = items_[i];
        button->addTarget(
            nullptr,
            [weakBar, weakItem](const std::shared_ptr<UIControl>&) {
                auto bar = weakBar.lock();
                auto item = weakItem.lock();
                if (!bar || !item || !bar->itemTapHandler_) return;
                auto handler = bar->itemTapHandler_;
                handler(item);
            },
            UIControlEventTouchUpInside);
        insertSubview(button, place + i);
        itemButtons_.push_back(button);
    }
    layoutItemButtons();
    updateItemButtonSelection();
}

void UITabBar::layoutItemButtons() {
    const auto buttons = platformItemButtons();
    if (buttons.empty()) return;
    const CGRect area = bounds();
    const CGFloat width = area.size.width / static_cast<CGFloat>(buttons.size());
    for (size_t i = 0; i < buttons.size(); ++i)
        buttons[i]->setFrame(
            CGRectMake(area.origin.x + width * static_cast<CGFloat>(i), area.origin.y, width, area.size.height));
}

void UITabBar::updateItemButtonSelection() {
    for (const auto& button : platformItemButtons()) {
        auto item = button->item();
        button->setSelected(item && item == selectedItem_);
        button->setEnabled(item && item->isEnabled());
    }
}

void UITabBar::applyItemAppearance() {
    if (!window()) return;
    for (const auto& item : items_) item->platformApplyAppearance(*this);
}

void UITabBar::didMoveToWindow() {
    UIView::didMoveToWindow();
    applyItemAppearance();
}

void UITabBar::layoutSubviews() {
    UIView::layoutSubviews();
    applyItemAppearance();
    layoutItemButtons();
    updateItemButtonSelection();
}
