#include "Platform/UIKit/UINavigationItem.h"

#include <algorithm>

#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UINavigationBar.h"

namespace {
std::vector<std::shared_ptr<UIBarButtonItem>> withoutNulls(std::vector<std::shared_ptr<UIBarButtonItem>> items) {
    items.erase(std::remove(items.begin(), items.end(), nullptr), items.end());
    return items;
}
}  // namespace

void UINavigationItem::setTitleView(std::shared_ptr<UIView> view) {
    titleView_ = std::move(view);
    itemViewsChanged();
}

void UINavigationItem::itemViewsChanged() {
    if (auto bar = bar_.lock()) bar->setNeedsLayout();
}

std::shared_ptr<UIBarButtonItem> UINavigationItem::leftBarButtonItem() const {
    return leftItems_.empty() ? nullptr : leftItems_.front();
}

void UINavigationItem::setLeftBarButtonItem(std::shared_ptr<UIBarButtonItem> item) {
    leftItems_.clear();
    if (item) leftItems_.push_back(std::move(item));
    itemViewsChanged();
}

std::shared_ptr<UIBarButtonItem> UINavigationItem::rightBarButtonItem() const {
    return rightItems_.empty() ? nullptr : rightItems_.front();
}

void UINavigationItem::setRightBarButtonItem(std::shared_ptr<UIBarButtonItem> item) {
    rightItems_.clear();
    if (item) rightItems_.push_back(std::move(item));
    itemViewsChanged();
}

void UINavigationItem::setLeftBarButtonItems(std::vector<std::shared_ptr<UIBarButtonItem>> items) {
    leftItems_ = withoutNulls(std::move(items));
    itemViewsChanged();
}

void UINavigationItem::setRightBarButtonItems(std::vector<std::shared_ptr<UIBarButtonItem>> items) {
    rightItems_ = withoutNulls(std::move(items));
    itemViewsChanged();
}

void UINavigationItem::setLeftBarButtonItem(std::shared_ptr<UIBarButtonItem> item, bool) {
    setLeftBarButtonItem(std::move(item));
}

void UINavigationItem::setRightBarButtonItem(std::shared_ptr<UIBarButtonItem> item, bool) {
    setRightBarButtonItem(std::move(item));
}
