#include "General/Lists/RemoteParameters/ZUNRemoteParamViewControllerBase.h"

#include <algorithm>
#include <limits>

#include "General/Lists/RemoteParameters/ZUNRemoteParamItemModel.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIButton.h"

ZUNRemoteParamViewControllerBase::ZUNRemoteParamViewControllerBase() = default;
ZUNRemoteParamViewControllerBase::~ZUNRemoteParamViewControllerBase() = default;

void ZUNRemoteParamViewControllerBase::viewDidLoad() {
    ZUNUIViewController::viewDidLoad();
    createComponentsBase();
}

void ZUNRemoteParamViewControllerBase::createComponentsBase() {
    dismissButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    dismissButton_->setBackgroundColor(ZUNStyleSheet::currentStyleSheet()->colorOfHighlightedMaskOnDarkBackground());
    std::weak_ptr<ZUNRemoteParamViewControllerBase> weakSelf = self<ZUNRemoteParamViewControllerBase>();
    dismissButton_->addTarget(
        nullptr,
        [weakSelf](const auto&) {
            if (auto panel = weakSelf.lock()) panel->hide(true);
        },
        UIControlEventTouchUpInside, "dismiss");
    auto root = view();
    dismissButton_->setFrame(root->bounds());
    dismissButton_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    root->addSubview(dismissButton_);
    root->setClipsToBounds(true);
    root->setBackgroundColor(UIColor::clearColor());
}

double ZUNRemoteParamViewControllerBase::preferredHeight() const {
    ZUN_ASSERT_MAIN_THREAD();
    return std::numeric_limits<double>::max();
}

void ZUNRemoteParamViewControllerBase::viewDidLayoutSubviews() {
    ZUNUIViewController::viewDidLayoutSubviews();
    auto content = contentView();
    if (!content) return;
    const CGRect bounds = view()->bounds();
    const double height = std::min<double>(bounds.size.height, preferredHeight());
    content->setFrame(CGRectMake(0, isOpen() ? 0 : -height, bounds.size.width, height));
}

void ZUNRemoteParamViewControllerBase::setParam(const std::shared_ptr<ZUNRemoteParamItemModel>& param) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!isParamValid(param)) return;
    param_ = param;
    if (isViewLoaded()) view()->setNeedsLayout();
}

bool ZUNRemoteParamViewControllerBase::isParamValid(const std::shared_ptr<ZUNRemoteParamItemModel>& param) const {
    ZUN_ASSERT_MAIN_THREAD();
    return param && !param->choices.empty() && param->style && param->style == acceptedParamStyle();
}

bool ZUNRemoteParamViewControllerBase::isOpen() const {
    ZUN_ASSERT_MAIN_THREAD();
    return dismissButton_ && dismissButton_->alpha() > 0.5;
}

void ZUNRemoteParamViewControllerBase::show(bool animated) {
    ZUN_ASSERT_MAIN_THREAD();
    auto root = view();
    if (isOpen()) return;
    prepareForShow();
    root->setHidden(false);
    auto content = contentView();
    auto button = dismissButton_;
    auto openState = [content, button] {
        if (content) {
            CGRect frame = content->frame();
            frame.origin = CGPointZero;
            content->setFrame(frame);
        }
        button->setAlpha(1);
    };
    if (!animated) {
        openState();
        return;
    }
    UIView::animateWithDuration(kAnimationDuration, 0, UIViewAnimationOptionBeginFromCurrentState, openState, nullptr);
    if (showingBlock) showingBlock();
}

void ZUNRemoteParamViewControllerBase::hide(bool animated, std::function<void(bool finished)> completion) {
    ZUN_ASSERT_MAIN_THREAD();
    auto root = view();
    if (!isOpen()) return;
    auto content = contentView();
    auto button = dismissButton_;
    auto closedState = [content, button] {
        if (content) {
            CGRect frame = content->frame();
            frame.origin = CGPointMake(0, -frame.size.height);
            content->setFrame(frame);
        }
        button->setAlpha(0);
    };
    if (!animated) {
        closedState();
        root->setHidden(true);
        return;
    }
    std::weak_ptr<ZUNRemoteParamViewControllerBase> weakSelf = self<ZUNRemoteParamViewControllerBase>();
    UIView::animateWithDuration(kAnimationDuration, 0, UIViewAnimationOptionBeginFromCurrentState, closedState,
                                [weakSelf, completion](bool finished) {
                                    auto panel = weakSelf.lock();
                                    if (!panel) return;
                                    if (!finished || panel->isOpen()) return;
                                    panel->view()->setHidden(true);
                                    if (completion) completion(true);
                                });
    if (hidingBlock) hidingBlock();
}
