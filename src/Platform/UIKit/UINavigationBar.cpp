#include "Platform/UIKit/UINavigationBar.h"

#include <algorithm>

#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UIScreen.h"

UINavigationBar::UINavigationBar()
    : UINavigationBar(CGRectMake(0, 0, UIScreen::mainScreen()->bounds().size.width, barHeight)) {}

UINavigationBar::UINavigationBar(CGRect frame) : UIView(frame) {}

void UINavigationBar::setItems(std::vector<std::shared_ptr<UINavigationItem>> items, bool) {
    items.erase(std::remove(items.begin(), items.end(), nullptr), items.end());
    items_ = std::move(items);
}

void UINavigationBar::pushNavigationItem(const std::shared_ptr<UINavigationItem>& item, bool) {
    if (!item) return;
    items_.push_back(item);
}

std::shared_ptr<UINavigationItem> UINavigationBar::popNavigationItemAnimated(bool) {
    if (items_.size() < 2) return nullptr;
    auto item = items_.back();
    items_.pop_back();
    return item;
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
    if (image) {
        backgroundImages_[metrics] = std::move(image);
    } else {
        backgroundImages_.erase(metrics);
    }
}

std::string UINavigationBar::descriptionDetails() const {
    auto top = topItem();
    if (!top || !top->title()) return {};
    return "title = \"" + *top->title() + "\"";
}
