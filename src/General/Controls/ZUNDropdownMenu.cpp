#include "General/Controls/ZUNDropdownMenu.h"

#include "General/Controls/UIView+Copy.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/PlatformThreadCheck.h"

ZUNDropdownMenuItem::ZUNDropdownMenuItem() : DropdownMenuItem(std::make_shared<ZUNDropdownMenuItemView>(CGRectZero)) {}

std::shared_ptr<ZUNDropdownMenuItemView> ZUNDropdownMenuItem::contentView() const {
    ZUN_ASSERT_MAIN_THREAD();
    return std::dynamic_pointer_cast<ZUNDropdownMenuItemView>(customView());
}

ZUNDropdownMenu::ZUNDropdownMenu(std::vector<std::shared_ptr<DropdownMenuItem>> items)
    : DropdownMenu(std::move(items)) {}

std::shared_ptr<ZUNDropdownMenu> ZUNDropdownMenu::initWithTitles(const std::vector<std::string>& titles) {
    ZUN_ASSERT_MAIN_THREAD();
    return initWithTitles(titles, [] { return std::make_shared<ZUNDropdownMenuItem>(); });
}

std::shared_ptr<ZUNDropdownMenu> ZUNDropdownMenu::initWithTitles(const std::vector<std::string>& titles,
                                                                 const ItemFactory& menuItemClass) {
    ZUN_ASSERT_MAIN_THREAD();
    auto menu = std::make_shared<ZUNDropdownMenu>(PassKey<ZUNDropdownMenu>(), makeItems(titles, menuItemClass));
    wireMenu(menu, titles);
    return menu;
}

std::vector<std::shared_ptr<DropdownMenuItem>> ZUNDropdownMenu::makeItems(const std::vector<std::string>& titles,
                                                                          const ItemFactory& menuItemClass) {
    std::vector<std::shared_ptr<DropdownMenuItem>> items;
    for (const auto& title : titles) {
        auto item = menuItemClass ? menuItemClass() : nullptr;
        if (!item) continue;
        if (auto view = item->contentView()) view->setTitle(title);
        items.push_back(item);
    }
    return items;
}

void ZUNDropdownMenu::wireMenu(const std::shared_ptr<ZUNDropdownMenu>& menu, const std::vector<std::string>& titles) {
    menu->titles_ = titles;
    menu->applyStyle();
    const std::weak_ptr<ZUNDropdownMenu> weakMenu = menu;
    for (size_t i = 0; i < menu->items().size(); ++i) {
        menu->items()[i]->action = [weakMenu, i](const std::shared_ptr<DropdownMenuItem>&) {
            auto strong = weakMenu.lock();
            if (!strong) return;
            strong->setSelectedIndex(static_cast<long>(i));
            if (strong->menuItemCheckedBlock_) {
                auto block = strong->menuItemCheckedBlock_;
                block();
            }
        };
    }
}

long ZUNDropdownMenu::selectedIndex() const {
    ZUN_ASSERT_MAIN_THREAD();
    for (size_t i = 0; i < items().size(); ++i) {
        auto item = std::dynamic_pointer_cast<ZUNDropdownMenuItem>(items()[i]);
        if (item && item->contentView() && item->contentView()->checked()) return static_cast<long>(i);
    }
    return -1;
}

void ZUNDropdownMenu::setSelectedIndex(long index) {
    ZUN_ASSERT_MAIN_THREAD();
    for (size_t i = 0; i < items().size(); ++i) {
        auto item = std::dynamic_pointer_cast<ZUNDropdownMenuItem>(items()[i]);
        if (item && item->contentView()) item->contentView()->setChecked(static_cast<long>(i) == index);
    }
}

std::shared_ptr<ZUNDropdownMenuItem> ZUNDropdownMenu::menuItemAtIndex(long index) const {
    ZUN_ASSERT_MAIN_THREAD();
    if (index < 0 || index >= static_cast<long>(items().size())) return nullptr;
    return std::dynamic_pointer_cast<ZUNDropdownMenuItem>(items()[static_cast<size_t>(index)]);
}

void ZUNDropdownMenu::applyStyle() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto sheet = ZUNStyleSheet::currentStyleSheet();
    backgroundColor = sheet->colorOfSelectedSecondLevelNavigationBackground();
    separatorHeight = sheet->lengthOf1px();
    separatorOffset = CGSizeMake(sheet->lengthOfGlobalLeftRightMargin(), 0);
    separatorColor = sheet->colorOfSeperatorOnLightBackground();
    borderColor = UIColor::clearColor();
    highlightedBackgroundColor = sheet->colorOfHighlightedMaskOnLightBackground();
    highlightedSeparatorColor = UIColor::clearColor();
    itemHeight = sheet->dropdownMenuItemHeight();
    bounce = false;
    auto dimming = std::make_shared<UIView>();
    dimming->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    dimming->setBackgroundColor(UIColor::blackColor()->colorWithAlphaComponent(0.65));
    backgroundView = dimming;
}

std::shared_ptr<ZUNDropdownMenu> ZUNDropdownMenu::copy() const {
    ZUN_ASSERT_MAIN_THREAD();
    auto copied = std::make_shared<ZUNDropdownMenu>(PassKey<ZUNDropdownMenu>(), items());
    copied->separatorColor = separatorColor;
    copied->separatorHeight = separatorHeight;
    copied->separatorOffset = separatorOffset;
    copied->borderColor = borderColor;
    copied->highlightedBackgroundColor = highlightedBackgroundColor;
    copied->itemHeight = itemHeight;
    copied->bounce = bounce;
    copied->backgroundView = copyWithZone(backgroundView);
    return copied;
}
