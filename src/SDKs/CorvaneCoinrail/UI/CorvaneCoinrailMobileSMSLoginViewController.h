#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Platform/UIKit/UITextField.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailBaseViewController.h"

class CorvaneCoinrailAttachToKeyboardController;
class CorvaneCoinrailLoginModel;
class CorvaneCoinrailTheme;
class NSTimer;
class UIButton;
class UILabel;
class UIView;

// Logs a player into a mobile account with an SMS code, full screen under a
// navigation bar. Opening it sends a code to the scheduler's number in
// operation and starts the 60-second delivery countdown at once; when the
// count ends the player may ask again ("重新获取验证码"). The terms box starts
// ticked; the login button is enabled exactly while the field holds six
// characters, and a login needs the box ticked and six digits. Server
// failures go to the scheduler's error routing first. Parameter read:
// "disablePasswordLogin" (hides the way to password login). The terms row
// rides above the keyboard while the screen is shown. Main thread only.
class CorvaneCoinrailMobileSMSLoginViewController : public CorvaneCoinrailBaseViewController,
                                                    public UITextFieldDelegate {
public:
    CorvaneCoinrailMobileSMSLoginViewController();
    ~CorvaneCoinrailMobileSMSLoginViewController() override;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    void textFieldDidBeginEditing(const std::shared_ptr<UITextField>& field) override;
    void textFieldDidEndEditing(const std::shared_ptr<UITextField>& field) override;
    bool textFieldShouldReturn(const std::shared_ptr<UITextField>& field) override;
    void textFieldDidChange();

    void loginButtonPressed();
    // The get-code button (shown only while no countdown runs).
    void sendAuthCodeAgain();
    void passwordLogin();
    void backgroundTapped();
    void goBack();
    void checkBoxPressed();
    // A tap on a link of the terms text, with the link's target.
    void ruleLinkTapped(const std::string& target);

    std::int64_t counterNum() const { return counterNum_; }
    bool didCheckRule() const { return didCheckRule_; }
    bool disablePasswordLogin() const { return disablePasswordLogin_; }
    const std::optional<std::string>& phoneNumber() const { return phoneNumber_; }
    const std::shared_ptr<UILabel>& currentPhoneLabel() const { return currentPhoneLabel_; }
    const std::shared_ptr<UITextField>& authCodeTextField() const { return authCodeTextField_; }
    const std::shared_ptr<UIView>& line() const { return line_; }
    const std::shared_ptr<UIButton>& loginButton() const { return loginButton_; }
    const std::shared_ptr<UILabel>& authCodeStatusLabel() const { return authCodeStatusLabel_; }
    const std::shared_ptr<UIButton>& getAuthCodeButton() const { return getAuthCodeButton_; }
    const std::shared_ptr<UIButton>& checkButton() const { return checkButton_; }
    const std::shared_ptr<UIView>& ruleContainerView() const { return ruleContainerView_; }
    const std::shared_ptr<UILabel>& ruleLabel() const { return ruleLabel_; }
    const std::shared_ptr<UIButton>& passwordLoginButton() const { return passwordLoginButton_; }
    const std::shared_ptr<NSTimer>& timer() const { return timer_; }
    const std::shared_ptr<CorvaneCoinrailAttachToKeyboardController>& attachController() const {
        return attachController_;
    }

private:
    void buildViews();
    void setupView();
    void setupNavbar();
    // The request made when the screen opens.
    void sendAuthCode();
    void startTimer();
    void handleTimer();
    void resetTimer();
    void stopTimer();
    void loginSucceeded(bool needSDKLogin, const std::shared_ptr<CorvaneCoinrailUser>& user);
    void showFailure(long code, const std::string& message);

    std::shared_ptr<CorvaneCoinrailTheme> theme_;
    std::shared_ptr<CorvaneCoinrailLoginModel> model_;
    std::shared_ptr<CorvaneCoinrailAttachToKeyboardController> attachController_;
    std::optional<std::string> phoneNumber_;
    std::shared_ptr<NSTimer> timer_;
    std::int64_t counterNum_ = 60;
    bool didCheckRule_ = true;
    bool disablePasswordLogin_ = false;

    std::shared_ptr<UILabel> currentPhoneLabel_;
    std::shared_ptr<UITextField> authCodeTextField_;
    std::shared_ptr<UIView> line_;
    std::shared_ptr<UIButton> loginButton_;
    std::shared_ptr<UILabel> authCodeStatusLabel_;
    std::shared_ptr<UIButton> getAuthCodeButton_;
    std::shared_ptr<UIButton> checkButton_;
    std::shared_ptr<UIView> ruleContainerView_;
    std::shared_ptr<UILabel> ruleLabel_;
    std::shared_ptr<UIButton> passwordLoginButton_;
};
