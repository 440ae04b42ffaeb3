#include "Support/DropdownMenu/DropdownMenu.h"

#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIControl.h"
#include "Platform/UIKit/UIView.h"

DropdownMenuItem::DropdownMenuItem(std::shared_ptr<UIView> customView) : customView_(std::move(customView)) {}

DropdownMenu::DropdownMenu(std::vector<std::shared_ptr<DropdownMenuItem>> items) : items_(std::move(items)) {}

DropdownMenu::~DropdownMenu() {
    if (container_) container_->removeFromSuperview();
}

void DropdownMenu::showFromRect(CGRect rect, const std::shared_ptr<UIView>& view) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!view || open_ || animating_) return;
    const CGRect bounds = view->bounds();
    const CGFloat top = CGRectGetMaxY(rect);
    container_ = std::make_shared<UIControl>(CGRectMake(0, top, bounds.size.width, bounds.size.height - top));
    container_->setClipsToBounds(true);
    const std::weak_ptr<DropdownMenu> weakMenu = self<DropdownMenu>();
    std::static_pointer_cast<UIControl>(container_)
        ->addTarget(
            nullptr,
            [weakMenu](const std::shared_ptr<UIControl>&) {
                if (auto menu = weakMenu.lock()) {
                    if (!(menu->waitsForAnimationCompletion && menu->animating_)) menu->close();
                }
            },
            UIControlEventTouchUpInside, "dropdownMenuBackground");
    auto dimming = backgroundView ? backgroundView : std::make_shared<UIView>();
    dimming->setFrame(container_->bounds());
    dimming->setUserInteractionEnabled(false);
    container_->addSubview(dimming);

    const CGFloat height = itemHeight * static_cast<CGFloat>(items_.size());
    panel_ = std::make_shared<UIView>(CGRectMake(0, -height, bounds.size.width, height));
    panel_->setBackgroundColor(backgroundColor ? backgroundColor : UIColor::whiteColor());
    if (borderColor) {
        panel_->layer()->setBorderColor(borderColor->CGColor());
        panel_->layer()->setBorderWidth(separatorHeight);
    }
    container_->addSubview(panel_);
    rows_.clear();
    for (size_t i = 0; i < items_.size(); ++i) {
        auto row = std::make_shared<UIControl>(
            CGRectMake(0, itemHeight * static_cast<CGFloat>(i), bounds.size.width, itemHeight));
        if (const auto& custom = items_[i]->customView()) {
            custom->setFrame(row->bounds());
            custom->setUserInteractionEnabled(false);
            row->addSubview(custom);
        }
        if (i + 1 < items_.size() && separatorHeight > 0) {
            auto line = std::make_shared<UIView>(
                CGRectMake(separatorOffset.width, itemHeight - separatorHeight,
                           bounds.size.width - separatorOffset.width - separatorOffset.height, separatorHeight));
            line->setBackgroundColor(separatorColor ? separatorColor : UIColor::lightGrayColor());
            line->setUserInteractionEnabled(false);
            row->addSubview(line);
        }
        const auto pressed = highlightedBackgroundColor;
        row->addObserver("highlighted", NSKeyValueObservingOptionNew,
                         [weakRow = std::weak_ptr<UIControl>(row), pressed](const PlatformObservedChange& change) {
                             auto control = weakRow.lock();
                             const bool* on = change.newAs<bool>();
                             if (control && on) control->setBackgroundColor(*on ? pressed : nullptr);
                         });
        row->addTarget(nullptr, bindWeak(weakMenu, &DropdownMenu::tapRow, i), UIControlEventTouchUpInside,
                       "dropdownMenuRow");
        panel_->addSubview(row);
        rows_.push_back(row);
    }
    view->addSubview(container_);
    open_ = true;
    animating_ = true;
    dimming->setAlpha(0);
    const auto panel = panel_;
    UIView::animateWithDuration(
        kAnimationDuration, 0, 0,
        [panel, dimming] {
            CGRect frame = panel->frame();
            frame.origin.y = 0;
            panel->setFrame(frame);
            dimming->setAlpha(1);
        },
        [weakMenu](bool) {
            if (auto menu = weakMenu.lock()) menu->animating_ = false;
        });
}

void DropdownMenu::tapRow(size_t index) {
    if (waitsForAnimationCompletion && animating_) return;
    if (index >= items_.size()) return;
    auto item = items_[index];
    if (item->action) item->action(item);
    close();
}

void DropdownMenu::close() {
    close(nullptr);
}

void DropdownMenu::close(std::function<void()> completion) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!open_ || !container_) {
        if (completion) completion();
        return;
    }
    open_ = false;
    animating_ = true;
    if (closePreparationBlock) {
        auto prepare = closePreparationBlock;
        prepare();
    }
    const auto panel = panel_;
    const auto container = container_;
    const std::weak_ptr<DropdownMenu> weakMenu = self<DropdownMenu>();
    UIView::animateWithDuration(
        kAnimationDuration, 0, 0,
        [panel, container] {
            CGRect frame = panel->frame();
            frame.origin.y = -frame.size.height;
            panel->setFrame(frame);
            if (!container->subviews().empty()) container->subviews().front()->setAlpha(0);
        },
        [weakMenu, container, completion = std::move(completion)](bool) {
            container->removeFromSuperview();
            if (auto menu = weakMenu.lock()) {
                menu->animating_ = false;
                if (menu->container_ == container) menu->teardown();
            }
            if (completion) completion();
        });
}

void DropdownMenu::teardown() {
    for (auto& row : rows_) {
        const auto subviews = row->subviews();  // removing changes the list
        for (const auto& subview : subviews) subview->removeFromSuperview();
    }
    rows_.clear();
    panel_.reset();
    container_.reset();
}
