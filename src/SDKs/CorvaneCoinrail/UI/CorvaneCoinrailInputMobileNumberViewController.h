#pragma once
#include <memory>
#include <optional>
#include <string>

#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailBaseViewController.h"

class UIButton;
class UIControl;
class UILabel;
class UITextField;
class UIView;

// The first card of the mobile-account login: the player types a phone
// number, the account server says whether it has an account, and the card
// pushes the mobile login card (an account) or mobile registration (none).
// The number becomes the scheduler's number in operation before the check.
//
// Opened by the flow presenter: pushed onto the main login's stack
// ("inPushWay" true), or as the root of its own stack with "currentPhoneNumber"
// filled in, which the field shows again each time the card comes on screen.
// A number is valid when CorvaneCoinrailUtils::checkPhoneNumber accepts it
// (11 digits, the one rule of every mobile screen). Main thread only.
class CorvaneCoinrailInputMobileNumberViewController : public CorvaneCoinrailBaseViewController {
public:
    std::optional<std::string> currentPhoneNumber;
    bool inPushWay = false;

    void configureFromRoute(const std::string& nib, const Json& routeParams, long type) override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void keyboardWillShow() override;
    void keyboardWillHide() override;

    bool checkPhoneNumber() const;
    void nextPressed();
    void backgroundTapped();
    void goBack();
    void close();

    const std::shared_ptr<UIControl>& backgroundView() const { return backgroundView_; }
    const std::shared_ptr<UIView>& textFieldWrapperView() const { return textFieldWrapperView_; }
    const std::shared_ptr<UITextField>& textField() const { return textField_; }
    const std::shared_ptr<UILabel>& errorLabel() const { return errorLabel_; }
    const std::shared_ptr<UIButton>& nextButton() const { return nextButton_; }
    const std::shared_ptr<UIButton>& closeButton() const { return closeButton_; }
    const std::shared_ptr<UIButton>& backButton() const { return backButton_; }

private:
    void buildViews();
    void setupViews();
    std::shared_ptr<UIControl> backgroundView_;
    std::shared_ptr<UIView> textFieldWrapperView_;
    std::shared_ptr<UITextField> textField_;
    std::shared_ptr<UILabel> errorLabel_;
    std::shared_ptr<UIButton> nextButton_;
    std::shared_ptr<UIButton> closeButton_;
    std::shared_ptr<UIButton> backButton_;
};
