#pragma once
#include <memory>
#include <optional>
#include <string>

#include "Platform/UIKit/UIActionSheet.h"
#include "Platform/UIKit/UITextField.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailBaseViewController.h"

class CorvaneCoinrailLoginModel;
class CorvaneCoinrailTheme;
class UIButton;
class UIControl;
class UILabel;
class UIView;

// Logs a mobile account in with its password: the number in operation (the
// scheduler's, read at load) is shown grouped, the player types the password
// and taps the login button (or return). The help sheet leads to the
// security centre's password recovery or to the SMS login. Full screen with
// the navigation bar; pushed by the router ("mobilePassowrdLogin").
//
// Main thread only.
class CorvaneCoinrailMobilePasswordLoginViewController : public CorvaneCoinrailBaseViewController,
                                                         public UITextFieldDelegate,
                                                         public UIActionSheetDelegate {
public:
    static constexpr const char* kClassName = "CorvaneCoinrailMobilePasswordLoginViewController";

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    const std::shared_ptr<UILabel>& currentPhoneLabel() const { return currentPhoneLabel_; }
    const std::shared_ptr<UITextField>& passwordTextField() const { return passwordTextField_; }
    const std::shared_ptr<UIView>& line() const { return line_; }
    const std::shared_ptr<UIButton>& loginButton() const { return loginButton_; }
    const std::shared_ptr<UIButton>& helpButton() const { return helpButton_; }
    const std::shared_ptr<UIControl>& backgroundControl() const { return backgroundControl_; }
    const std::optional<std::string>& phoneNumber() const { return phoneNumber_; }

    void loginButtonPressed();
    void askForHelp();
    void backgroundTapped();
    void goBack();

    void textFieldDidBeginEditing(const std::shared_ptr<UITextField>& field) override;
    void textFieldDidEndEditing(const std::shared_ptr<UITextField>& field) override;
    bool textFieldShouldReturn(const std::shared_ptr<UITextField>& field) override;
    void textFieldDidChange();
    void actionSheetClickedButtonAtIndex(const std::shared_ptr<UIActionSheet>& sheet, long buttonIndex) override;

private:
    void buildViews();
    void setupView();
    void setupNavbar();
    void finishLogin(const std::shared_ptr<CorvaneCoinrailUser>& user, bool needSDKLogin);
    void loginFailed(long code, const std::string& message);

    std::shared_ptr<CorvaneCoinrailTheme> theme_;
    std::shared_ptr<CorvaneCoinrailLoginModel> model_;
    std::optional<std::string> phoneNumber_;
    std::shared_ptr<UIControl> backgroundControl_;
    std::shared_ptr<UILabel> currentPhoneLabel_;
    std::shared_ptr<UITextField> passwordTextField_;
    std::shared_ptr<UIView> line_;
    std::shared_ptr<UIButton> loginButton_;
    std::shared_ptr<UIButton> helpButton_;
};
