#include "Platform/UIKit/UIAlertController.h"

#include <algorithm>
#include <limits>

#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/UIKit/PlatformUIKitLog.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"

namespace {
constexpr CGFloat kAlertWidth = 270;
constexpr CGFloat kAlertButtonHeight = 44;
constexpr CGFloat kSheetButtonHeight = 57;
constexpr CGFloat kSheetMargin = 10;
constexpr CGFloat kSheetCancelGap = 8;
constexpr CGFloat kTextInset = 16;
constexpr CGFloat kTextTopBottom = 20;

std::shared_ptr<UILabel> alertLabel(const std::string& text, std::shared_ptr<UIFont> font) {
    auto label = std::make_shared<UILabel>();
    label->setText(text);
    label->setFont(std::move(font));
    label->setNumberOfLines(0);
    label->setTextAlignment(NSTextAlignmentCenter);
    return label;
}

CGFloat alertLabelHeight(const std::shared_ptr<UILabel>& label, CGFloat width) {
    if (!label) return 0;
    return std::ceil(label->sizeThatFits(CGSizeMake(width, std::numeric_limits<CGFloat>::max())).height);
}
}  // namespace

std::shared_ptr<UIAlertAction> UIAlertAction::actionWithTitle(std::optional<std::string> title,
                                                              UIAlertActionStyle style, Handler handler) {
    auto action = std::make_shared<UIAlertAction>();
    action->title_ = std::move(title);
    action->style_ = style;
    action->handler_ = std::move(handler);
    return action;
}

std::shared_ptr<UIAlertController> UIAlertController::alertControllerWithTitle(std::optional<std::string> title,
                                                                               std::optional<std::string> message,
                                                                               UIAlertControllerStyle preferredStyle) {
    auto alert = std::make_shared<UIAlertController>();
    alert->setTitle(std::move(title));
    alert->message_ = std::move(message);
    alert->preferredStyle_ = preferredStyle;
    alert->setModalPresentationStyle(UIModalPresentationOverFullScreen);
    return alert;
}

void UIAlertController::addAction(const std::shared_ptr<UIAlertAction>& action) {
    if (!action) return;
    if (action->style() == UIAlertActionStyleCancel) {
        for (const auto& existing : actions_) {
            if (existing->style() == UIAlertActionStyleCancel) {
                platformUIKitLog("an alert controller can only have one cancel action; ignored");
                return;
            }
        }
    }
    actions_.push_back(action);
    if (isViewLoaded()) buildAlertContent();
}

void UIAlertController::setMessage(std::optional<std::string> message) {
    message_ = std::move(message);
    if (isViewLoaded()) buildAlertContent();
}

void UIAlertController::setTitle(std::optional<std::string> title) {
    UIViewController::setTitle(std::move(title));
    if (isViewLoaded()) buildAlertContent();
}

void UIAlertController::loadView() {
    auto root = std::make_shared<UIView>(UIScreen::mainScreen()->bounds());
    root->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    root->setBackgroundColor(UIColor::clearColor());
    dimmingView_ = std::make_shared<UIView>(root->bounds());
    dimmingView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    dimmingView_->setBackgroundColor(UIColor::colorWithWhite(0, 0.4));
    root->addSubview(dimmingView_);
    box_ = std::make_shared<UIView>();
    box_->setBackgroundColor(UIColor::colorWithWhite(0.97, 1));
    root->addSubview(box_);
    if (preferredStyle_ == UIAlertControllerStyleActionSheet) {
        cancelBox_ = std::make_shared<UIView>();
        cancelBox_->setBackgroundColor(UIColor::colorWithWhite(1, 1));
        root->addSubview(cancelBox_);
    }
    setView(root);
    buildAlertContent();
}

void UIAlertController::viewDidLayoutSubviews() {
    UIViewController::viewDidLayoutSubviews();
    layoutAlertBox();
}

void UIAlertController::buildAlertContent() {
    for (const auto& holder : {box_, cancelBox_}) {
        if (!holder) continue;
        for (const auto& subview : std::vector<std::shared_ptr<UIView>>(holder->subviews()))
            subview->removeFromSuperview();
    }
    titleLabel_ = nullptr;
    messageLabel_ = nullptr;
    buttons_.clear();
    if (title() && !title()->empty()) {
        titleLabel_ = alertLabel(*title(), UIFont::boldSystemFontOfSize(17));
        box_->addSubview(titleLabel_);
    }
    if (message_ && !message_->empty()) {
        messageLabel_ = alertLabel(*message_, UIFont::systemFontOfSize(13));
        box_->addSubview(messageLabel_);
    }
    std::weak_ptr<UIAlertController> weak = self<UIAlertController>();
    for (size_t i = 0; i < actions_.size(); ++i) {
        const auto& action = actions_[i];
        auto button = std::make_shared<UIButton>(UIButtonTypeCustom);
        button->setTitle(action->title(), UIControlStateNormal);
        const bool cancel = action->style() == UIAlertActionStyleCancel;
        button->titleLabel()->setFont(cancel || action == preferredAction_ ? UIFont::boldSystemFontOfSize(17)
                                                                           : UIFont::systemFontOfSize(17));
        button->setTitleColor(action->style() == UIAlertActionStyleDestructive ? UIColor::colorWithRed(1, 0.23, 0.19, 1)
                                                                               : UIColor::colorWithRed(0, 0.48, 1, 1),
                              UIControlStateNormal);
        button->setTitleColor(UIColor::colorWithWhite(0.6, 1), UIControlStateDisabled);
        button->setEnabled(action->isEnabled());
        const long index = static_cast<long>(i);
        button->addTarget(
            nullptr,
            [weak, index](const std::shared_ptr<UIControl>&) {
                if (auto alert = weak.lock()) alert->tapButtonAtIndex(index);
            },
            UIControlEventTouchUpInside, "alertAction");
        const bool ownBox = cancel && cancelBox_;
        (ownBox ? cancelBox_ : box_)->addSubview(button);
        buttons_.push_back(button);
    }
    layoutAlertBox();
}

void UIAlertController::layoutAlertBox() {
    if (!isViewLoaded() || !box_) return;
    const CGRect bounds = view()->bounds();
    const bool sheet = preferredStyle_ == UIAlertControllerStyleActionSheet;
    const CGFloat boxWidth = sheet ? std::max<CGFloat>(0, bounds.size.width - 2 * kSheetMargin) : kAlertWidth;
    const CGFloat textWidth = std::max<CGFloat>(0, boxWidth - 2 * kTextInset);
    CGFloat y = 0;
    if (titleLabel_ || messageLabel_) {
        y = kTextTopBottom;
        if (titleLabel_) {
            const CGFloat height = alertLabelHeight(titleLabel_, textWidth);
            titleLabel_->setFrame(CGRectMake(kTextInset, y, textWidth, height));
            y += height + (messageLabel_ ? 2 : 0);
        }
        if (messageLabel_) {
            const CGFloat height = alertLabelHeight(messageLabel_, textWidth);
            messageLabel_->setFrame(CGRectMake(kTextInset, y, textWidth, height));
            y += height;
        }
        y += kTextTopBottom;
    }
    // The buttons in the order the device shows them: an alert's two actions
    // side by side with the cancel action on the left; otherwise stacked, the
    // cancel action last (an action sheet's in its own box).
    std::vector<size_t> order;
    long cancelIndex = -1;
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (actions_[i]->style() == UIAlertActionStyleCancel)
            cancelIndex = static_cast<long>(i);
        else
            order.push_back(i);
    }
    const bool sideBySide = !sheet && actions_.size() == 2;
    if (cancelIndex >= 0 && !sheet) {
        if (sideBySide)
            order.insert(order.begin(), static_cast<size_t>(cancelIndex));
        else
            order.push_back(static_cast<size_t>(cancelIndex));
    }
    const CGFloat rowHeight = sheet ? kSheetButtonHeight : kAlertButtonHeight;
    if (sideBySide) {
        for (size_t k = 0; k < order.size(); ++k)
            buttons_[order[k]]->setFrame(CGRectMake(k * boxWidth / 2, y, boxWidth / 2, rowHeight));
        y += rowHeight;
    } else {
        for (const size_t i : order) {
            buttons_[i]->setFrame(CGRectMake(0, y, boxWidth, rowHeight));
            y += rowHeight;
        }
    }
    const CGFloat boxHeight = y;
    if (!sheet) {
        box_->setFrame(CGRectMake(std::round((bounds.size.width - boxWidth) / 2),
                                  std::round((bounds.size.height - boxHeight) / 2), boxWidth, boxHeight));
        return;
    }
    CGFloat bottom = bounds.size.height - kSheetMargin;
    if (cancelIndex >= 0 && cancelBox_) {
        buttons_[static_cast<size_t>(cancelIndex)]->setFrame(CGRectMake(0, 0, boxWidth, rowHeight));
        cancelBox_->setFrame(CGRectMake(kSheetMargin, bottom - rowHeight, boxWidth, rowHeight));
        bottom -= rowHeight + kSheetCancelGap;
    }
    if (cancelBox_) cancelBox_->setHidden(cancelIndex < 0);
    box_->setHidden(boxHeight == 0);
    box_->setFrame(CGRectMake(kSheetMargin, bottom - boxHeight, boxWidth, boxHeight));
}

void UIAlertController::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    PlatformAlertRecorder::alertShown(std::static_pointer_cast<PlatformRecordedAlert>(self<UIAlertController>()));
}

void UIAlertController::viewDidDisappear(bool animated) {
    UIViewController::viewDidDisappear(animated);
    PlatformAlertRecorder::alertGone(this);
}

PlatformAlertRecord UIAlertController::alertRecord() const {
    PlatformAlertRecord record;
    record.kind = preferredStyle_ == UIAlertControllerStyleAlert ? "alert" : "actionSheet";
    record.title = title();
    record.message = message_;
    for (size_t i = 0; i < actions_.size(); ++i) {
        record.buttonTitles.push_back(actions_[i]->title().value_or(""));
        if (actions_[i]->style() == UIAlertActionStyleCancel) record.cancelButtonIndex = static_cast<long>(i);
    }
    return record;
}

bool UIAlertController::tapButtonAtIndex(long index) {
    if (index < 0 || index >= static_cast<long>(actions_.size())) return false;
    auto action = actions_[static_cast<size_t>(index)];
    if (!action->isEnabled()) return false;
    if (appearanceState() != PlatformAppearanceState::appeared || isBeingDismissed()) return false;
    auto keep = self<UIAlertController>();
    dismissViewControllerAnimated(false, nullptr);
    if (action->handler()) action->handler()(action);
    return true;
}
