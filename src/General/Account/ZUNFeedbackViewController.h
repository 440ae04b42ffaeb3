#pragma once

#include <memory>
#include <string>

#include "General/BaseControllers/ZUNUIViewController.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UITextView.h"

class NSLayoutConstraint;
class NSNotification;
class UIBarButtonItem;
class UIButton;
class UILabel;
class ZUNCharacterLimitTextView;
class ZUNSpinningAnimationView;
class ZUNTextField;

// The feedback screen: an e-mail address and a free text, both checked
// against the server-configured limits; "发送" in the navigation bar is
// enabled only while both are valid. A logged-in user's passport account
// fills the address. Main thread only.
class ZUNFeedbackViewController : public ZUNUIViewController, public UITextFieldDelegate, public UITextViewDelegate {
public:
    // The e-mail error for a text that is not an address.
    static constexpr const char* kEmailFormatMessage = "格式错误，通行证格式为example@lantingmail.com";

    ZUNFeedbackViewController();
    ~ZUNFeedbackViewController() override;

    const std::shared_ptr<ZUNTextField>& emailTextField() const { return emailTextField_; }
    const std::shared_ptr<UILabel>& emailErrorLabel() const { return emailErrorLabel_; }
    const std::shared_ptr<ZUNCharacterLimitTextView>& contentTextView() const { return contentTextView_; }
    const std::shared_ptr<UILabel>& contentErrorLabel() const { return contentErrorLabel_; }
    const std::shared_ptr<UIButton>& sendButton() const { return sendButton_; }
    const std::shared_ptr<UIBarButtonItem>& sendBarButtonItem() const { return sendBarButtonItem_; }
    const std::shared_ptr<ZUNSpinningAnimationView>& spinningView() const { return spinningView_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // Whether both fields are valid; with showError the first problem found
    // is shown.
    bool validateInput(bool showError);
    void setEmailErrorLabelHidden(bool hidden);
    void setContentErrorLabelHidden(bool hidden);
    void setupSendBarButtonItem();
    void touchSend();
    void sendFeedback();
    void emailTextChanged(const NSNotification& notification);

    bool textFieldShouldReturn(const std::shared_ptr<UITextField>& textField) override;
    void textFieldDidEndEditing(const std::shared_ptr<UITextField>& textField) override;
    void textViewDidChange(const std::shared_ptr<UITextView>& textView) override;
    void touchesBegan(const Touches& touches, const std::shared_ptr<UIEvent>& event) override;

private:
    void createComponents();
    void setupUI();
    std::string emailText() const;
    std::string contentText() const;
    void removeSpinningView();

    std::shared_ptr<ZUNTextField> emailTextField_;
    std::shared_ptr<UILabel> emailErrorLabel_;
    std::shared_ptr<ZUNCharacterLimitTextView> contentTextView_;
    std::shared_ptr<UILabel> contentErrorLabel_;
    std::shared_ptr<UIButton> sendButton_;
    std::shared_ptr<UIBarButtonItem> sendBarButtonItem_;
    std::shared_ptr<ZUNSpinningAnimationView> spinningView_;
    std::shared_ptr<NSLayoutConstraint> contentTopConstraint_;
};
