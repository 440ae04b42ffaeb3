#include "Sections/GameTools/KDLW/Heroes/Pickers/ZUNKDLWPickHeroDropdownMenu.h"

#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIView.h"

namespace {

constexpr CGFloat kHintWidth = 6;
constexpr CGFloat kHintHeight = 24;
constexpr CGFloat kHintCornerRadius = 5;

}  // namespace

ZUNKDLWPickHeroMenuItem::ZUNKDLWPickHeroMenuItem()
    : hintView_(std::make_shared<UIView>(CGRectMake(0, 0, kHintWidth, kHintHeight))) {
    ZUN_ASSERT_MAIN_THREAD();
    hintView_->layer()->setCornerRadius(kHintCornerRadius);
    hintView_->setBackgroundColor(UIColor::clearColor());
    if (auto view = contentView()) {
        view->setLeftViewSize(CGSizeMake(kHintWidth, kHintHeight));
        view->setLeftView(hintView_);
    }
}

ZUNKDLWPickHeroMenuItem::~ZUNKDLWPickHeroMenuItem() = default;

void ZUNKDLWPickHeroMenuItem::setHintColor(std::shared_ptr<UIColor> color) {
    ZUN_ASSERT_MAIN_THREAD();
    hintColor_ = std::move(color);
    hintView_->setBackgroundColor(hintColor_ ? hintColor_ : UIColor::clearColor());
}

ZUNKDLWPickHeroDropdownMenu::ZUNKDLWPickHeroDropdownMenu(PassKey<ZUNKDLWPickHeroDropdownMenu>,
                                                         std::vector<std::shared_ptr<DropdownMenuItem>> items)
    : ZUNDropdownMenu(std::move(items)) {}

ZUNKDLWPickHeroDropdownMenu::~ZUNKDLWPickHeroDropdownMenu() = default;

std::shared_ptr<ZUNKDLWPickHeroDropdownMenu> ZUNKDLWPickHeroDropdownMenu::initWithTitles(
    const std::vector<std::string>& titles) {
    ZUN_ASSERT_MAIN_THREAD();
    auto menu = std::make_shared<ZUNKDLWPickHeroDropdownMenu>(
        PassKey<ZUNKDLWPickHeroDropdownMenu>(),
        makeItems(titles, [] { return std::make_shared<ZUNKDLWPickHeroMenuItem>(); }));
    wireMenu(menu, titles);
    return menu;
}
