#include "Platform/UIKit/UIAlertView.h"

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

void UIAlertView::show() {
    if (visible_) return;
    auto me = self<UIAlertView>();
    auto delegate = delegate_.lock();
    if (delegate) delegate->willPresentAlertView(me);
    visible_ = true;
    PlatformAlertRecorder::alertShown(std::static_pointer_cast<PlatformRecordedAlert>(me));
    if (delegate) delegate->didPresentAlertView(me);
}

void UIAlertView::dismissWithClickedButtonIndex(long buttonIndex, bool) {
    if (!visible_) return;
    auto me = self<UIAlertView>();
    auto delegate = delegate_.lock();
    if (delegate) delegate->alertViewWillDismissWithButtonIndex(me, buttonIndex);
    visible_ = false;
    PlatformAlertRecorder::alertGone(this);
    if (delegate) delegate->alertViewDidDismissWithButtonIndex(me, buttonIndex);
}

PlatformAlertRecord UIAlertView::alertRecord() const {
    return {"alertView", title_, message_, buttons_, cancelButtonIndex_};
}

bool UIAlertView::tapButtonAtIndex(long index) {
    if (!visible_ || index < 0 || index >= numberOfButtons()) return false;
    auto me = self<UIAlertView>();
    if (auto delegate = delegate_.lock()) delegate->alertViewClickedButtonAtIndex(me, index);
    dismissWithClickedButtonIndex(index, true);
    return true;
}
