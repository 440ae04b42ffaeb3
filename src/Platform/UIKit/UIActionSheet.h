#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UIKit/PlatformAlertRecorder.h"
#include "Platform/UIKit/UIView.h"

class PlatformAlertBox;
class UIActionSheet;

// Hears of an action sheet's buttons. Methods are named after their whole
// selectors.
class UIActionSheetDelegate {
public:
    virtual ~UIActionSheetDelegate() = default;
    virtual void actionSheetClickedButtonAtIndex(const std::shared_ptr<UIActionSheet>& sheet, long buttonIndex) {
        (void)sheet, (void)buttonIndex;
    }
    virtual void willPresentActionSheet(const std::shared_ptr<UIActionSheet>& sheet) { (void)sheet; }
    virtual void didPresentActionSheet(const std::shared_ptr<UIActionSheet>& sheet) { (void)sheet; }
    virtual void actionSheetWillDismissWithButtonIndex(const std::shared_ptr<UIActionSheet>& sheet, long buttonIndex) {
        (void)sheet, (void)buttonIndex;
    }
    virtual void actionSheetDidDismissWithButtonIndex(const std::shared_ptr<UIActionSheet>& sheet, long buttonIndex) {
        (void)sheet, (void)buttonIndex;
    }
    // The system takes the sheet away. When the delegate does not implement
    // it, the system taps the cancel button instead.
    virtual bool respondsToActionSheetCancel() const { return false; }
    virtual void actionSheetCancel(const std::shared_ptr<UIActionSheet>& sheet) { (void)sheet; }
};

// The older system sheet of buttons rising from the bottom: a title and
// buttons in the phone's order (the destructive button first, the others,
// the cancel button last), a weakly held delegate. showInView records it in
// PlatformAlertRecorder (kind "actionSheet") and puts it on screen as the
// device draws it: the sheet of PlatformAlertBox (the destructive button red,
// the cancel button in its own box at the bottom) in the alerts' window above
// the app (PlatformAlertWindow). A tap, on its drawn button or through the
// recorder, calls the delegate's clickedButtonAtIndex, willDismiss, then
// didDismiss. Showing needs a view in a window (otherwise refused, logged).
class UIActionSheet : public UIView, public PlatformRecordedAlert {
public:
    UIActionSheet(std::optional<std::string> title, const std::shared_ptr<UIActionSheetDelegate>& delegate,
                  std::optional<std::string> cancelButtonTitle, std::optional<std::string> destructiveButtonTitle,
                  std::vector<std::string> otherButtonTitles);

    const std::optional<std::string>& title() const { return title_; }
    void setTitle(std::optional<std::string> title) { title_ = std::move(title); }
    std::shared_ptr<UIActionSheetDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<UIActionSheetDelegate>& delegate) { delegate_ = delegate; }

    // The new button's index.
    long addButtonWithTitle(std::string title);
    long numberOfButtons() const { return static_cast<long>(buttons_.size()); }
    std::optional<std::string> buttonTitleAtIndex(long index) const;
    long cancelButtonIndex() const { return cancelButtonIndex_; }
    void setCancelButtonIndex(long index) { cancelButtonIndex_ = index; }
    long destructiveButtonIndex() const { return destructiveButtonIndex_; }
    void setDestructiveButtonIndex(long index) { destructiveButtonIndex_ = index; }
    // -1 when there are no other buttons.
    long firstOtherButtonIndex() const;
    bool isVisible() const { return visible_; }

    void showInView(const std::shared_ptr<UIView>& view);
    // Dismisses without calling clickedButtonAtIndex.
    void dismissWithClickedButtonIndex(long buttonIndex, bool animated);
    // The system takes the sheet away (see the delegate).
    void simulateSystemCancel();

    PlatformAlertRecord alertRecord() const override;
    bool tapButtonAtIndex(long index) override;

private:
    std::optional<std::string> title_;
    std::weak_ptr<UIActionSheetDelegate> delegate_;
    std::vector<std::string> buttons_;
    long cancelButtonIndex_ = -1;
    long destructiveButtonIndex_ = -1;
    bool visible_ = false;
    // On screen while shown.
    std::shared_ptr<PlatformAlertBox> box_;
};
