#pragma once
#include <memory>
#include <optional>
#include <string>

#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailMobileFormViewController.h"

class UITextField;

// A mobile account names its security e-mail address and the mail is sent
// (then the verification screen follows). The address last sent for the
// account is offered masked; sending it unchanged sends to the full stored
// address.
class CorvaneCoinrailMobileBindEmailViewController : public CorvaneCoinrailMobileFormViewController {
public:
    const std::shared_ptr<UIView>& textFieldWrapper() const { return textFieldWrapper_; }
    const std::shared_ptr<UITextField>& emailTextField() const { return emailTextField_; }
    const std::shared_ptr<UILabel>& bindEmailTipLabel() const { return bindEmailTipLabel_; }
    const std::shared_ptr<UIButton>& sendEmailButton() const { return sendEmailButton_; }
    const std::optional<std::string>& email() const { return email_; }
    const std::optional<std::string>& phoneNumber() const { return phoneNumber_; }

    void viewDidLoad() override;
    void setupViews() override;
    void goBack() override;
    void sendEmailButtonPressed();
    void enterGame();

protected:
    CGFloat liftForKeyboard() const override { return cardLiftForKeyboard(); }

private:
    std::shared_ptr<UIView> textFieldWrapper_;
    std::shared_ptr<UITextField> emailTextField_;
    std::shared_ptr<UILabel> bindEmailTipLabel_;
    std::shared_ptr<UIButton> sendEmailButton_;
    std::optional<std::string> email_;
    std::optional<std::string> phoneNumber_;
};
