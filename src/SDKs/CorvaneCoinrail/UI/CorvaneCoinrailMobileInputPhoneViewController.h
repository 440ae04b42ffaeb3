#pragma once
#include <memory>
#include <optional>
#include <string>

#include "Platform/UIKit/UITextField.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailBaseViewController.h"

class CorvaneCoinrailTheme;
class UIButton;

// The phone-number screen of mobile login (route "inputPhone", pushed):
// the number is typed in groups of 3-4-4 digits; "next" asks the account
// server whether the number's account has a password and goes on to the
// password login, else (no password, or no account yet) to the SMS login.
class CorvaneCoinrailMobileInputPhoneViewController : public CorvaneCoinrailBaseViewController,
                                                      public UITextFieldDelegate {
public:
    const std::shared_ptr<UITextField>& phoneTextField() const { return phoneTextField_; }
    const std::shared_ptr<UIView>& line1() const { return line1_; }
    const std::shared_ptr<UIButton>& nextButton() const { return nextButton_; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void setupView();
    void setupNavbar();
    void textFieldDidBeginEditing(const std::shared_ptr<UITextField>& field) override;
    void textFieldDidEndEditing(const std::shared_ptr<UITextField>& field) override;
    bool textFieldShouldReturn(const std::shared_ptr<UITextField>& field) override;
    void textFieldDidChange();
    void nextButtonPressed();
    void authCodeLoginWithPhone(const std::string& phone);
    void passwordLoginWithPhone(const std::string& phone);
    void backgroundTapped();

    // The field's text without its spaces.
    std::string digits() const;

private:
    std::shared_ptr<UITextField> phoneTextField_;
    std::shared_ptr<UIView> line1_;
    std::shared_ptr<UIButton> nextButton_;
    std::shared_ptr<CorvaneCoinrailTheme> theme_;
    std::string previousTextOfPhoneTextField_;
};
