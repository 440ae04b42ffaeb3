#include "Platform/UIKit/UIActionSheet.h"

#include "Platform/Foundation/BindWeak.h"
#include "Platform/UIKit/PlatformAlertBox.h"
#include "Platform/UIKit/PlatformUIKitLog.h"

UIActionSheet::UIActionSheet(std::optional<std::string> title, const std::shared_ptr<UIActionSheetDelegate>& delegate,
                             std::optional<std::string> cancelButtonTitle,
                             std::optional<std::string> destructiveButtonTitle,
                             std::vector<std::string> otherButtonTitles)
    : title_(std::move(title)), delegate_(delegate) {
    if (destructiveButtonTitle) {
        destructiveButtonIndex_ = 0;
        buttons_.push_back(std::move(*destructiveButtonTitle));
    }
    for (auto& other : otherButtonTitles) buttons_.push_back(std::move(other));
    if (cancelButtonTitle) {
        cancelButtonIndex_ = static_cast<long>(buttons_.size());
        buttons_.push_back(std::move(*cancelButtonTitle));
    }
}

long UIActionSheet::addButtonWithTitle(std::string title) {
    buttons_.push_back(std::move(title));
    return static_cast<long>(buttons_.size()) - 1;
}

std::optional<std::string> UIActionSheet::buttonTitleAtIndex(long index) const {
    if (index < 0 || index >= numberOfButtons()) return std::nullopt;
    return buttons_[static_cast<size_t>(index)];
}

long UIActionSheet::firstOtherButtonIndex() const {
    for (long i = 0; i < numberOfButtons(); ++i)
        if (i != cancelButtonIndex_ && i != destructiveButtonIndex_) return i;
    return -1;
}

void UIActionSheet::showInView(const std::shared_ptr<UIView>& view) {
    if (visible_) return;
    if (!view || !view->window()) {
        platformUIKitLog("Presenting action sheet clipped by its superview; a view in a window is needed.");
        return;
    }
    auto me = self<UIActionSheet>();
    auto delegate = delegate_.lock();
    if (delegate) delegate->willPresentActionSheet(me);
    visible_ = true;
    std::weak_ptr<UIActionSheet> weak = me;
    box_ = PlatformAlertWindow::show(PlatformAlertBox::Kind::sheet, title_, std::nullopt, buttons_, cancelButtonIndex_,
                                     destructiveButtonIndex_, {}, bindWeak(weak, &UIActionSheet::tapButtonAtIndex));
    PlatformAlertRecorder::alertShown(std::static_pointer_cast<PlatformRecordedAlert>(me));
    if (delegate) delegate->didPresentActionSheet(me);
}

void UIActionSheet::dismissWithClickedButtonIndex(long buttonIndex, bool) {
    if (!visible_) return;
    auto me = self<UIActionSheet>();
    auto delegate = delegate_.lock();
    if (delegate) delegate->actionSheetWillDismissWithButtonIndex(me, buttonIndex);
    visible_ = false;
    if (auto box = std::move(box_)) PlatformAlertWindow::remove(box);
    PlatformAlertRecorder::alertGone(this);
    if (delegate) delegate->actionSheetDidDismissWithButtonIndex(me, buttonIndex);
}

void UIActionSheet::simulateSystemCancel() {
    if (!visible_) return;
    auto delegate = delegate_.lock();
    if (delegate && delegate->respondsToActionSheetCancel()) {
        delegate->actionSheetCancel(self<UIActionSheet>());
        dismissWithClickedButtonIndex(cancelButtonIndex_, false);
    } else if (cancelButtonIndex_ >= 0) {
        tapButtonAtIndex(cancelButtonIndex_);
    } else {
        dismissWithClickedButtonIndex(cancelButtonIndex_, false);
    }
}

PlatformAlertRecord UIActionSheet::alertRecord() const {
    return {"actionSheet", title_, std::nullopt, buttons_, cancelButtonIndex_};
}

bool UIActionSheet::tapButtonAtIndex(long index) {
    if (!visible_ || index < 0 || index >= numberOfButtons()) return false;
    auto me = self<UIActionSheet>();
    if (auto delegate = delegate_.lock()) delegate->actionSheetClickedButtonAtIndex(me, index);
    dismissWithClickedButtonIndex(index, true);
    return true;
}
