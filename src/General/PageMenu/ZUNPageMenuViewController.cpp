#include "General/PageMenu/ZUNPageMenuViewController.h"

#include <algorithm>

#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"

ZUNPageMenuViewController::ZUNPageMenuViewController() = default;

std::shared_ptr<UIButton> ZUNPageMenuViewController::pageMenuItemAtIndex(std::size_t, const std::string& title) {
    ZUN_ASSERT_MAIN_THREAD();
    auto button = std::make_shared<UIButton>();
    button->setTitle(title, UIControlStateNormal);
    return button;
}

std::shared_ptr<UIButton> ZUNPageMenuViewController::dequeueReusableMenuItemWithIdentifier(
    const std::string& identifier) {
    ZUN_ASSERT_MAIN_THREAD();
    auto found = reusableItems_.find(identifier);
    if (found == reusableItems_.end()) return nullptr;
    auto item = found->second;
    reusableItems_.erase(found);
    return item;
}

void ZUNPageMenuViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUIViewController::viewDidLoad();
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    menuBar_ = std::make_shared<UIView>(CGRectMake(0, 0, W, menuBarHeight));
    menuBar_->setBackgroundColor(menuBarColor);
    sliderView_ = std::make_shared<UIView>(CGRectZero);
    sliderView_->setBackgroundColor(sliderColor);
    menuBar_->addSubview(sliderView_);
    view()->addSubview(menuBar_);
}

CGRect ZUNPageMenuViewController::pageFrame() const {
    const CGRect bounds = const_cast<ZUNPageMenuViewController*>(this)->view()->bounds();
    return CGRectMake(0, menuBarHeight, bounds.size.width, std::max<CGFloat>(0, bounds.size.height - menuBarHeight));
}

void ZUNPageMenuViewController::reloadData() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!isViewLoaded()) (void)view();
    // The old buttons become reusable under the identifiers they were given.
    const auto identifier = pageMenuItemReuseIdentifier();
    for (const auto& item : menuItems_) {
        item->removeFromSuperview();
        if (!identifier.empty()) reusableItems_.emplace(identifier, item);
    }
    menuItems_.clear();
    if (currentPage_ && *currentPage_ < pages_.size() && pages_[*currentPage_]) {
        auto shown = pages_[*currentPage_];
        if (shown->isViewLoaded()) shown->view()->removeFromSuperview();
    }
    pages_.clear();

    const auto titles = titlesForPageMenu();
    for (std::size_t i = 0; i < titles.size(); ++i) {
        auto item = pageMenuItemAtIndex(i, titles[i]);
        if (!item) item = ZUNPageMenuViewController::pageMenuItemAtIndex(i, titles[i]);
        menuItems_.push_back(item);
        item->setTitle(titles[i], UIControlStateNormal);
        std::weak_ptr<ZUNPageMenuViewController> weak = self<ZUNPageMenuViewController>();
        item->removeTarget(nullptr, UIControlEventTouchUpInside, "pageMenuSelect");
        item->addTarget(nullptr, bindWeak(weak, &ZUNPageMenuViewController::switchToPage, i, true),
                        UIControlEventTouchUpInside, "pageMenuSelect");
        menuBar_->addSubview(item);
        pages_.push_back(pageMenuViewControllerAtPage(i));
    }
    menuBar_->setBackgroundColor(menuBarColor);
    sliderView_->setBackgroundColor(sliderColor);
    if (currentPage_ && *currentPage_ >= pages_.size()) currentPage_.reset();
    layoutMenuItems();
    if (currentPage_) {
        const auto index = *currentPage_;
        currentPage_.reset();
        switchToPage(index, false);
    }
}

void ZUNPageMenuViewController::layoutMenuItems() {
    const CGFloat W = menuBar_->bounds().size.width;
    const std::size_t n = menuItems_.size();
    for (std::size_t i = 0; i < n; ++i) {
        const CGFloat w = W / static_cast<CGFloat>(n);
        menuItems_[i]->setFrame(CGRectMake(w * static_cast<CGFloat>(i), 0, w, menuBarHeight - sliderHeight));
        menuItems_[i]->setSelected(currentPage_ && *currentPage_ == i);
    }
    menuBar_->bringSubviewToFront(sliderView_);
    placeSlider();
}

void ZUNPageMenuViewController::placeSlider() {
    if (!currentPage_ || *currentPage_ >= menuItems_.size()) {
        sliderView_->setHidden(true);
        return;
    }
    const auto& item = menuItems_[*currentPage_];
    const CGRect frame = item->frame();
    CGFloat titleWidth = frame.size.width;
    if (item->titleLabel()) titleWidth = std::min(titleWidth, item->titleLabel()->sizeThatFits(frame.size).width);
    const CGFloat width = std::max<CGFloat>(0, titleWidth + 2 * sliderExtension);
    sliderView_->setHidden(false);
    sliderView_->setFrame(
        CGRectMake(frame.origin.x + (frame.size.width - width) / 2, menuBarHeight - sliderHeight, width, sliderHeight));
}

void ZUNPageMenuViewController::switchToPage(std::size_t index, bool) {
    ZUN_ASSERT_MAIN_THREAD();
    if (index >= pages_.size()) return;
    if (currentPage_ && *currentPage_ == index && pages_[index] && pages_[index]->isViewLoaded() &&
        pages_[index]->view()->superview() == view())
        return;
    if (currentPage_ && *currentPage_ < pages_.size()) {
        const auto old = *currentPage_;
        pageMenuPageWillDisappear(old);
        if (pages_[old] && pages_[old]->isViewLoaded()) pages_[old]->view()->removeFromSuperview();
    }
    currentPage_ = index;
    if (auto page = pages_[index]) {
        page->view()->setFrame(pageFrame());
        view()->insertSubview(page->view(), 0);
    }
    for (std::size_t i = 0; i < menuItems_.size(); ++i) menuItems_[i]->setSelected(i == index);
    placeSlider();
    view()->bringSubviewToFront(menuBar_);
    pageMenuPageDidAppear(index);
}

std::shared_ptr<UIViewController> ZUNPageMenuViewController::viewControllerAtPage(std::size_t index) const {
    ZUN_ASSERT_MAIN_THREAD();
    return index < pages_.size() ? pages_[index] : nullptr;
}

void ZUNPageMenuViewController::setMenuBarY(CGFloat y) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!menuBar_) return;
    CGRect frame = menuBar_->frame();
    frame.origin.y = y;
    menuBar_->setFrame(frame);
    view()->bringSubviewToFront(menuBar_);
}
