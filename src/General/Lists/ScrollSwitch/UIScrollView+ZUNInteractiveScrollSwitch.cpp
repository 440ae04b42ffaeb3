#include "General/Lists/ScrollSwitch/UIScrollView+ZUNInteractiveScrollSwitch.h"

#include <any>
#include <cmath>

#include "General/BaseControllers/ZUNUITableViewController.h"
#include "General/Controls/UIControl+ZUNTransitionToNormalStateBehavior.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIPanGestureRecognizer.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Platform/UIKit/UITableViewController.h"

namespace {

const char kScrollSwitchHelperKey[] = "ZUNInteractiveScrollSwitchHelper";
const char kTableSwitchHelperKey[] = "ZUNUITableViewSwitchHelper";

}  // namespace

ZUNUIScrollViewInteractiveScrollSwitchHelper::~ZUNUIScrollViewInteractiveScrollSwitchHelper() = default;

void ZUNUIScrollViewInteractiveScrollSwitchHelper::setOwner(UIScrollView* owner) {
    ZUN_ASSERT_MAIN_THREAD();
    owner_ = owner;
    if (!owner) return;
    std::weak_ptr<ZUNUIScrollViewInteractiveScrollSwitchHelper> weak =
        std::static_pointer_cast<ZUNUIScrollViewInteractiveScrollSwitchHelper>(shared_from_this());
    owner->panGestureRecognizer()->addTarget(
        shared_from_this(),
        [weak](const std::shared_ptr<UIGestureRecognizer>& recognizer) {
            auto helper = weak.lock();
            if (!helper || !recognizer) return;
            switch (recognizer->state()) {
                case UIGestureRecognizerState::Began:
                    helper->scrollViewWillBeginDragging();
                    break;
                case UIGestureRecognizerState::Ended:
                case UIGestureRecognizerState::Cancelled:
                    helper->scrollViewWillBeginDecelerating();
                    break;
                default:
                    break;
            }
        },
        "panGestureRecognizer:");
    // The observation ends with this helper (it lives as long as the view).
    owner->addObserver(std::weak_ptr<const void>(weak), "contentOffset", NSKeyValueObservingOptions{},
                       bindWeak(weak, &ZUNUIScrollViewInteractiveScrollSwitchHelper::scrollViewDidScroll));
}

void ZUNUIScrollViewInteractiveScrollSwitchHelper::scrollViewWillBeginDragging() {
    ZUN_ASSERT_MAIN_THREAD();
    if (owner_) lastPosition = owner_->contentOffset().y;
}

void ZUNUIScrollViewInteractiveScrollSwitchHelper::scrollViewWillBeginDecelerating() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!owner_) return;
    const double distance = owner_->contentOffset().y - lastPosition;
    if (std::fabs(distance) <= threshold) return;
    if (distance > 0) {
        if (offBlock) offBlock();
    } else if (onBlock) {
        onBlock();
    }
}

void ZUNUIScrollViewInteractiveScrollSwitchHelper::scrollViewDidScroll() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!owner_) return;
    if (owner_->contentOffset().y - lastPosition < -threshold && onBlock) onBlock();
}

std::shared_ptr<ZUNUIScrollViewInteractiveScrollSwitchHelper> zun_existingInteractiveScrollSwitchHelper(
    const UIScrollView& scrollView) {
    ZUN_ASSERT_MAIN_THREAD();
    const std::any stored = scrollView.associatedObject(kScrollSwitchHelperKey);
    const auto* helper = std::any_cast<std::shared_ptr<ZUNUIScrollViewInteractiveScrollSwitchHelper>>(&stored);
    return helper ? *helper : nullptr;
}

std::shared_ptr<ZUNUIScrollViewInteractiveScrollSwitchHelper> zun_interactiveScrollSwitchHelper(
    UIScrollView& scrollView) {
    ZUN_ASSERT_MAIN_THREAD();
    if (auto existing = zun_existingInteractiveScrollSwitchHelper(scrollView)) return existing;
    auto helper = std::make_shared<ZUNUIScrollViewInteractiveScrollSwitchHelper>();
    scrollView.setAssociatedObject(kScrollSwitchHelperKey, helper);
    helper->setOwner(&scrollView);
    return helper;
}

std::function<void()> zun_interactiveScrollSwitchOnBlock(const UIScrollView& scrollView) {
    auto helper = zun_existingInteractiveScrollSwitchHelper(scrollView);
    return helper ? helper->onBlock : nullptr;
}

void setZun_interactiveScrollSwitchOnBlock(UIScrollView& scrollView, std::function<void()> block) {
    ZUN_ASSERT_MAIN_THREAD();
    zun_interactiveScrollSwitchHelper(scrollView)->onBlock = std::move(block);
}

std::function<void()> zun_interactiveScrollSwitchOffBlock(const UIScrollView& scrollView) {
    auto helper = zun_existingInteractiveScrollSwitchHelper(scrollView);
    return helper ? helper->offBlock : nullptr;
}

void setZun_interactiveScrollSwitchOffBlock(UIScrollView& scrollView, std::function<void()> block) {
    ZUN_ASSERT_MAIN_THREAD();
    zun_interactiveScrollSwitchHelper(scrollView)->offBlock = std::move(block);
}

ZUNUITableViewSwitchHelper::ZUNUITableViewSwitchHelper() : switchButton_(UIButton::buttonWithType(UIButtonTypeCustom)) {
    switchButton_->setFrame(CGRectZero);
    zun_addTransitionToNormalStateBehavior(switchButton_);
}

std::shared_ptr<ZUNUITableViewSwitchHelper> zun_tableViewSwitchHelperSwitchHelper(UITableViewController& controller) {
    ZUN_ASSERT_MAIN_THREAD();
    const std::any stored = controller.associatedObject(kTableSwitchHelperKey);
    if (const auto* existing = std::any_cast<std::shared_ptr<ZUNUITableViewSwitchHelper>>(&stored)) return *existing;
    auto helper = std::make_shared<ZUNUITableViewSwitchHelper>();
    helper->owner = &controller;
    std::weak_ptr<ZUNUITableViewSwitchHelper> weak = helper;
    helper->switchButton()->addTarget(
        helper,
        [weak](const std::shared_ptr<UIControl>&) {
            auto holder = weak.lock();
            if (holder && holder->actionOfTouch) holder->actionOfTouch();
        },
        UIControlEventTouchUpInside);
    controller.setAssociatedObject(kTableSwitchHelperKey, helper);
    return helper;
}

void setZun_actionOfTouchSwitchButton(UITableViewController& controller, std::function<void()> action) {
    ZUN_ASSERT_MAIN_THREAD();
    zun_tableViewSwitchHelperSwitchHelper(controller)->actionOfTouch = std::move(action);
}

void setZun_normalTitleOfSwitchButton(UITableViewController& controller, std::optional<std::string> title) {
    ZUN_ASSERT_MAIN_THREAD();
    zun_tableViewSwitchHelperSwitchHelper(controller)->switchButton()->setTitle(std::move(title), UIControlStateNormal);
}

void setZun_highlightTitleOfSwitchButton(UITableViewController& controller, std::optional<std::string> title) {
    ZUN_ASSERT_MAIN_THREAD();
    zun_tableViewSwitchHelperSwitchHelper(controller)
        ->switchButton()
        ->setTitle(std::move(title), UIControlStateHighlighted);
}

void setZun_normalBackgroundOfSwitchButton(UITableViewController& controller, std::shared_ptr<UIImage> image) {
    ZUN_ASSERT_MAIN_THREAD();
    zun_tableViewSwitchHelperSwitchHelper(controller)
        ->switchButton()
        ->setBackgroundImage(std::move(image), UIControlStateNormal);
}

void setZun_highlightBackgroundOfSwitchButton(UITableViewController& controller, std::shared_ptr<UIImage> image) {
    ZUN_ASSERT_MAIN_THREAD();
    zun_tableViewSwitchHelperSwitchHelper(controller)
        ->switchButton()
        ->setBackgroundImage(std::move(image), UIControlStateHighlighted);
}

void zun_addSwitchButton(UITableViewController& controller) {
    ZUN_ASSERT_MAIN_THREAD();
    auto button = zun_tableViewSwitchHelperSwitchHelper(controller)->switchButton();
    controller.view()->addSubview(button);
    std::weak_ptr<UITableViewController> weak =
        std::static_pointer_cast<UITableViewController>(controller.shared_from_this());
    auto table = controller.tableView();
    setZun_interactiveScrollSwitchOnBlock(*table, [weak] {
        if (auto owner = weak.lock()) showQuestioningAskingButton(*owner);
    });
    setZun_interactiveScrollSwitchOffBlock(*table, [weak] {
        if (auto owner = weak.lock()) hideQuestioningAskingButton(*owner);
    });
    if (auto base = dynamic_cast<ZUNUITableViewController*>(&controller)) {
        base->adjustScrollSwitchButtonFrame = [weak] {
            if (auto owner = weak.lock()) zun_adjustSwitchButtonFrame(*owner);
        };
    }
}

void zun_adjustSwitchButtonFrame(UITableViewController& controller) {
    ZUN_ASSERT_MAIN_THREAD();
    auto sheet = ZUNStyleSheet::currentStyleSheet();
    const CGSize size = controller.view()->frame().size;
    const CGFloat s = sheet->addButtonWidthHeight(), m = sheet->addButtonBottomMargin();
    zun_tableViewSwitchHelperSwitchHelper(controller)
        ->switchButton()
        ->setFrame(CGRectMake((size.width - s) / 2, size.height - s - 2 * m, s, s));
}

void showQuestioningAskingButton(UITableViewController& controller) {
    ZUN_ASSERT_MAIN_THREAD();
    auto sheet = ZUNStyleSheet::currentStyleSheet();
    auto button = zun_tableViewSwitchHelperSwitchHelper(controller)->switchButton();
    const CGSize size = controller.view()->frame().size;
    const CGFloat s = sheet->addButtonWidthHeight(), m = sheet->addButtonBottomMargin();
    button->setHidden(false);
    if (button->frame().origin.y < size.height - sheet->lengthOfNavigationBarHeight()) return;
    UIView::animateWithDuration(sheet->addButtonShowDuration(), [button, size, s, m] {
        button->setCenter(CGPointMake(size.width / 2, size.height - s / 2 - m));
    });
}

void hideQuestioningAskingButton(UITableViewController& controller) {
    ZUN_ASSERT_MAIN_THREAD();
    auto sheet = ZUNStyleSheet::currentStyleSheet();
    auto button = zun_tableViewSwitchHelperSwitchHelper(controller)->switchButton();
    const CGSize size = controller.view()->frame().size;
    const CGFloat s = sheet->addButtonWidthHeight();
    button->setHidden(false);
    if (button->frame().origin.y >= size.height) return;
    UIView::animateWithDuration(sheet->addButtonDismissDuration(), [button, size, s] {
        button->setCenter(CGPointMake(size.width / 2, size.height + s / 2));
    });
}
