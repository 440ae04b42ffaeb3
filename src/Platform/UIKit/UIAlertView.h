#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UIKit/PlatformAlertRecorder.h"
#include "Platform/UIKit/UIView.h"

class PlatformAlertBox;
class UIAlertView;
class UITextField;

enum UIAlertViewStyle : long {
    UIAlertViewStyleDefault = 0,
    UIAlertViewStyleSecureTextInput,
    UIAlertViewStylePlainTextInput,
    UIAlertViewStyleLoginAndPasswordInput,
};

// Hears of an alert view's buttons. Methods are named after their whole
// selectors.
class UIAlertViewDelegate {
public:
    virtual ~UIAlertViewDelegate() = default;
    virtual void alertViewClickedButtonAtIndex(const std::shared_ptr<UIAlertView>& alert, long buttonIndex) {
        (void)alert, (void)buttonIndex;
    }
    virtual void willPresentAlertView(const std::shared_ptr<UIAlertView>& alert) { (void)alert; }
    virtual void didPresentAlertView(const std::shared_ptr<UIAlertView>& alert) { (void)alert; }
    virtual void alertViewWillDismissWithButtonIndex(const std::shared_ptr<UIAlertView>& alert, long buttonIndex) {
        (void)alert, (void)buttonIndex;
    }
    virtual void alertViewDidDismissWithButtonIndex(const std::shared_ptr<UIAlertView>& alert, long buttonIndex) {
        (void)alert, (void)buttonIndex;
    }
    // Asked when the alert shows and after every edit of its text fields;
    // a disabled first other button takes no taps.
    virtual bool alertViewShouldEnableFirstOtherButton(const std::shared_ptr<UIAlertView>& alert) {
        (void)alert;
        return true;
    }
    // The system takes the alert away (not a button). When the delegate does
    // not implement it, the system taps the cancel button instead.
    virtual bool respondsToAlertViewCancel() const { return false; }
    virtual void alertViewCancel(const std::shared_ptr<UIAlertView>& alert) { (void)alert; }
};

// The older system alert: title, message, buttons (the cancel button first
// when given, then the others in order) and a weakly held delegate. show()
// records it in PlatformAlertRecorder and puts the alert on screen as the
// device draws it: the alert box of PlatformAlertBox (the cancel button
// bold; two buttons side by side, the cancel one on the left; more stacked,
// the cancel one last) in the alerts' window above the app
// (PlatformAlertWindow). A tap, on its drawn button or through the recorder,
// calls the delegate's clickedButtonAtIndex, willDismiss, then didDismiss.
//
// Styles with text input carry text fields (plain: one; secure: one with
// secure entry; login and password: a plain and a secure one). While shown
// they are in the box, the first one is first responder, and the first other
// button is enabled as the delegate's alertViewShouldEnableFirstOtherButton
// says, asked on show and after each edit of a field.
class UIAlertView : public UIView, public PlatformRecordedAlert {
public:
    UIAlertView(std::optional<std::string> title, std::optional<std::string> message,
                const std::shared_ptr<UIAlertViewDelegate>& delegate, std::optional<std::string> cancelButtonTitle,
                std::vector<std::string> otherButtonTitles);

    const std::optional<std::string>& title() const { return title_; }
    void setTitle(std::optional<std::string> title) { title_ = std::move(title); }
    const std::optional<std::string>& message() const { return message_; }
    void setMessage(std::optional<std::string> message) { message_ = std::move(message); }
    std::shared_ptr<UIAlertViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<UIAlertViewDelegate>& delegate) { delegate_ = delegate; }

    // The new button's index.
    long addButtonWithTitle(std::string title);
    long numberOfButtons() const { return static_cast<long>(buttons_.size()); }
    // Null when out of range.
    std::optional<std::string> buttonTitleAtIndex(long index) const;
    long cancelButtonIndex() const { return cancelButtonIndex_; }
    void setCancelButtonIndex(long index) { cancelButtonIndex_ = index; }
    // -1 when there are no other buttons.
    long firstOtherButtonIndex() const;
    bool isVisible() const { return visible_; }

    UIAlertViewStyle alertViewStyle() const { return style_; }
    // Makes the style's text fields (none for the default style).
    void setAlertViewStyle(UIAlertViewStyle style);
    // Null (logged) out of range.
    std::shared_ptr<UITextField> textFieldAtIndex(long index) const;
    // As last asked of the delegate (true before showing).
    bool isFirstOtherButtonEnabled() const { return firstOtherEnabled_; }
    // The system takes the alert away: the delegate's alertViewCancel and the
    // dismissal (with the cancel button's index), or, when it does not
    // implement it, a tap on the cancel button.
    void simulateSystemCancel();

    void show();
    // Dismisses without calling clickedButtonAtIndex.
    void dismissWithClickedButtonIndex(long buttonIndex, bool animated);

    PlatformAlertRecord alertRecord() const override;
    bool tapButtonAtIndex(long index) override;

private:
    void updateFirstOtherButton();

    std::optional<std::string> title_;
    std::optional<std::string> message_;
    std::weak_ptr<UIAlertViewDelegate> delegate_;
    std::vector<std::string> buttons_;
    long cancelButtonIndex_ = -1;
    bool visible_ = false;
    UIAlertViewStyle style_ = UIAlertViewStyleDefault;
    std::vector<std::shared_ptr<UITextField>> textFields_;
    // On screen while shown.
    std::shared_ptr<PlatformAlertBox> box_;
    bool firstOtherEnabled_ = true;
};
