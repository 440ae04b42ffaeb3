#include "Platform/UIKit/UIAlertView.h"

#include "Platform/Foundation/BindWeak.h"
#include "Platform/UIKit/PlatformAlertBox.h"
#include "Platform/UIKit/PlatformUIKitLog.h"
#include "Platform/UIKit/UITextField.h"

UIAlertView::UIAlertView(std::optional<std::string> title, std::optional<std::string> message,
                         const std::shared_ptr<UIAlertViewDelegate>& delegate,
                         std::optional<std::string> cancelButtonTitle, std::vector<std::string> otherButtonTitles)
    : title_(std::move(title)), message_(std::move(message)), delegate_(delegate) {
    if (cancelButtonTitle) {
        cancelButtonIndex_ = 0;
        buttons_.push_back(std::move(*cancelButtonTitle));
    }
    for (auto& other : otherButtonTitles) buttons_.push_back(std::move(other));
}

long UIAlertView::addButtonWithTitle(std::string title) {
    buttons_.push_back(std::move(title));
    return static_cast<long>(buttons_.size()) - 1;
}

std::optional<std::string> UIAlertView::buttonTitleAtIndex(long index) const {
    if (index < 0 || index >= numberOfButtons()) return std::nullopt;
    return buttons_[static_cast<size_t>(index)];
}

long UIAlertView::firstOtherButtonIndex() const {
    for (long i = 0; i < numberOfButtons(); ++i) {
        if (i != cancelButtonIndex_) return i;
    }
    return -1;
}

void UIAlertView::setAlertViewStyle(UIAlertViewStyle style) {
    if (style == style_) return;
    style_ = style;
    for (const auto& field : textFields_) field->removeFromSuperview();
    textFields_.clear();
    int count = style == UIAlertViewStyleDefault ? 0 : style == UIAlertViewStyleLoginAndPasswordInput ? 2 : 1;
    std::weak_ptr<UIAlertView> weak = self<UIAlertView>();
    for (int i = 0; i < count; ++i) {
        auto field = std::make_shared<UITextField>(CGRectMake(16, 60 + 30 * i, 238, 24));
        const bool secure =
            style == UIAlertViewStyleSecureTextInput || (style == UIAlertViewStyleLoginAndPasswordInput && i == 1);
        field->setSecureTextEntry(secure);
        field->addTarget(nullptr, bindWeak(weak, &UIAlertView::updateFirstOtherButton), UIControlEventEditingChanged);
        textFields_.push_back(field);
    }
}

std::shared_ptr<UITextField> UIAlertView::textFieldAtIndex(long index) const {
    if (index < 0 || index >= static_cast<long>(textFields_.size())) {
        platformUIKitLog("textFieldAtIndex: " + std::to_string(index) +
                         " is outside the bounds of the alert's text fields");
        return nullptr;
    }
    return textFields_[static_cast<size_t>(index)];
}

void UIAlertView::updateFirstOtherButton() {
    auto delegate = delegate_.lock();
    firstOtherEnabled_ = delegate ? delegate->alertViewShouldEnableFirstOtherButton(self<UIAlertView>()) : true;
    if (box_) box_->setButtonEnabled(firstOtherButtonIndex(), firstOtherEnabled_);
}

void UIAlertView::show() {
    if (visible_) return;
    auto me = self<UIAlertView>();
    auto delegate = delegate_.lock();
    if (delegate) delegate->willPresentAlertView(me);
    visible_ = true;
    std::weak_ptr<UIAlertView> weak = me;
    box_ = PlatformAlertWindow::show(PlatformAlertBox::Kind::alert, title_, message_, buttons_, cancelButtonIndex_, -1,
                                     textFields_, bindWeak(weak, &UIAlertView::tapButtonAtIndex));
    if (!textFields_.empty()) textFields_.front()->becomeFirstResponder();
    updateFirstOtherButton();
    PlatformAlertRecorder::alertShown(std::static_pointer_cast<PlatformRecordedAlert>(me));
    if (delegate) delegate->didPresentAlertView(me);
}

void UIAlertView::simulateSystemCancel() {
    if (!visible_) return;
    auto me = self<UIAlertView>();
    auto delegate = delegate_.lock();
    if (!delegate || !delegate->respondsToAlertViewCancel()) {
        if (cancelButtonIndex_ >= 0) {
            tapButtonAtIndex(cancelButtonIndex_);
        } else {
            dismissWithClickedButtonIndex(cancelButtonIndex_, false);
        }
        return;
    }
    delegate->alertViewCancel(me);
    dismissWithClickedButtonIndex(cancelButtonIndex_, false);
}

void UIAlertView::dismissWithClickedButtonIndex(long buttonIndex, bool) {
    if (!visible_) return;
    auto me = self<UIAlertView>();
    auto delegate = delegate_.lock();
    if (delegate) delegate->alertViewWillDismissWithButtonIndex(me, buttonIndex);
    visible_ = false;
    for (const auto& field : textFields_) field->resignFirstResponder();
    if (auto box = std::move(box_)) PlatformAlertWindow::remove(box);
    PlatformAlertRecorder::alertGone(this);
    if (delegate) delegate->alertViewDidDismissWithButtonIndex(me, buttonIndex);
}

PlatformAlertRecord UIAlertView::alertRecord() const {
    return {"alertView", title_, message_, buttons_, cancelButtonIndex_};
}

bool UIAlertView::tapButtonAtIndex(long index) {
    if (!visible_ || index < 0 || index >= numberOfButtons()) return false;
    if (index == firstOtherButtonIndex() && !firstOtherEnabled_) return false;
    auto me = self<UIAlertView>();
    if (auto delegate = delegate_.lock()) delegate->alertViewClickedButtonAtIndex(me, index);
    dismissWithClickedButtonIndex(index, true);
    return true;
}
