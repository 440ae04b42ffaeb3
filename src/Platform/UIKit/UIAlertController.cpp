#include "Platform/UIKit/UIAlertController.h"

#include "Platform/Foundation/BindWeak.h"
#include "Platform/UIKit/PlatformAlertBox.h"
#include "Platform/UIKit/PlatformUIKitLog.h"
#include "Platform/UIKit/UIScreen.h"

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
    box_ = std::make_shared<PlatformAlertBox>(preferredStyle_ == UIAlertControllerStyleActionSheet
                                                  ? PlatformAlertBox::Kind::sheet
                                                  : PlatformAlertBox::Kind::alert,
                                              UIScreen::mainScreen()->bounds());
    std::weak_ptr<UIAlertController> weak = self<UIAlertController>();
    box_->setButtonHandler(bindWeak(weak, &UIAlertController::tapButtonAtIndex));
    setView(box_);
    buildAlertContent();
}

void UIAlertController::buildAlertContent() {
    if (!box_) return;
    std::vector<PlatformAlertButton> buttons;
    for (const auto& action : actions_) {
        PlatformAlertButton button;
        button.title = action->title().value_or("");
        button.style = action->style() == UIAlertActionStyleCancel        ? PlatformAlertButtonStyle::cancel
                       : action->style() == UIAlertActionStyleDestructive ? PlatformAlertButtonStyle::destructive
                                                                          : PlatformAlertButtonStyle::normal;
        button.enabled = action->isEnabled();
        button.preferred = action == preferredAction_;
        buttons.push_back(std::move(button));
    }
    box_->setContent(title(), message_, buttons);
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
