#include "Platform/UIKit/UITabBar.h"

#include <algorithm>

#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITabBarItem.h"

UITabBar::UITabBar()
    : UITabBar(CGRectMake(0, UIScreen::mainScreen()->bounds().size.height - barHeight,
                          UIScreen::mainScreen()->bounds().size.width, barHeight)) {}

UITabBar::UITabBar(CGRect frame) : UIView(frame) {}

void UITabBar::setItems(std::vector<std::shared_ptr<UITabBarItem>> items, bool) {
    items.erase(std::remove(items.begin(), items.end(), nullptr), items.end());
    items_ = std::move(items);
    if (selectedItem_ && std::find(items_.begin(), items_.end(), selectedItem_) == items_.end()) selectedItem_.reset();
}

void UITabBar::setSelectedItem(std::shared_ptr<UITabBarItem> item) {
    if (item && std::find(items_.begin(), items_.end(), item) == items_.end()) return;
    selectedItem_ = std::move(item);
}
