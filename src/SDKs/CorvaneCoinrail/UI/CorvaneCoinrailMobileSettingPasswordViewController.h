#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "Platform/UIKit/UITextField.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailMobileFormViewController.h"

class UIImageView;

// A mobile account registered by SMS code chooses its password: a live
// three-bar strength meter, 6 to 16 characters, a question before a weak
// (one-class) password, then the account server stores it. Afterwards the
// flow goes on by its status: 4 (user centre) closes, 5 (registration)
// binds a security e-mail, 1 (after a login) binds one when the account's
// verify status asks for it, else shows the result.
class CorvaneCoinrailMobileSettingPasswordViewController : public CorvaneCoinrailMobileFormViewController,
                                                           public UITextFieldDelegate {
public:
    const std::shared_ptr<UIView>& passwordWrapper() const { return passwordWrapper_; }
    const std::shared_ptr<UIButton>& passwordHiddenButton() const { return passwordHiddenButton_; }
    const std::shared_ptr<UITextField>& passwordTextField() const { return passwordTextField_; }
    const std::shared_ptr<UIImageView>& passwordIconImageView() const { return passwordIconImageView_; }
    const std::shared_ptr<UIButton>& conformButton() const { return conformButton_; }
    const std::shared_ptr<UIView>& passStrengthWrapperView() const { return passStrengthWrapperView_; }
    // Weakest first.
    const std::array<std::shared_ptr<UILabel>, 3>& passStrengthLabels() const { return passStrengthLabels_; }
    const std::optional<std::string>& phoneNumber() const { return phoneNumber_; }

    void viewDidLoad() override;
    void setupViews() override;
    void backgroundTapped() override;
    void goBack() override;
    void clickPasswordHiddenButton();
    void textFieldDidChange();
    void updatePasswordStrengthLabel();
    void nextButtonPressed();
    void setPassword();
    void checkIfNeedSetEmail(const std::function<void(bool needsEmail)>& next);

protected:
    CGFloat liftForKeyboard() const override;

private:
    std::shared_ptr<UIView> passwordWrapper_;
    std::shared_ptr<UIButton> passwordHiddenButton_;
    std::shared_ptr<UITextField> passwordTextField_;
    std::shared_ptr<UIImageView> passwordIconImageView_;
    std::shared_ptr<UIButton> conformButton_;
    std::shared_ptr<UIView> passStrengthWrapperView_;
    std::array<std::shared_ptr<UILabel>, 3> passStrengthLabels_;
    std::optional<std::string> phoneNumber_;
};
