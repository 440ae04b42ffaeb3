#pragma once
#include <memory>
#include <optional>
#include <string>

#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailBaseViewController.h"

class CorvaneCoinrailFootContainer;
class CorvaneCoinrailLoginModel;
class CorvaneCoinrailPhoneCodeView;
class CorvaneCoinrailTextFieldWrapper;
class UIButton;
class UIControl;
class UIImageView;
class UILabel;
class UIView;

// The card on which a player whose number already has a mobile account signs
// in, by SMS code (the first tab, the default) or by password (the second).
// The number is the scheduler's number in operation. The code row's
// countdown runs on its own: switching tabs neither stops nor resets it.
// Every server failure goes first to the scheduler's error routing; only what
// it declines is shown. A successful login closes the SDK dialog and
// completes the game login (the host hears userDidLogin, the welcome shows).
// The foot offers help and a change of number in portrait, help alone (the
// question icon and label) in landscape. Main thread only.
class CorvaneCoinrailMobileLoginViewController : public CorvaneCoinrailBaseViewController {
public:
    CorvaneCoinrailMobileLoginViewController();
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void keyboardWillShow() override;
    void keyboardWillHide() override;

    void loginButtonPressed();
    void backgroundTapped();
    void goBack();
    void close();
    void sendAuthCode();
    void handleTapLoginChannelLabel(const std::shared_ptr<UIView>& tab);
    void tapAskForHelp();
    void tapChangeAccount();
    void enterGame();

    bool isPasswordLogin() const { return isPasswordLogin_; }
    const std::optional<std::string>& phoneNumber() const { return phoneNumber_; }
    const std::shared_ptr<UIControl>& backgroundView() const { return backgroundView_; }
    const std::shared_ptr<UILabel>& authCodeLoginLabel() const { return authCodeLoginLabel_; }
    const std::shared_ptr<UILabel>& passwordLoginLabel() const { return passwordLoginLabel_; }
    const std::shared_ptr<UIView>& loginLabelWrapperView() const { return loginLabelWrapperView_; }
    const std::shared_ptr<CorvaneCoinrailTextFieldWrapper>& textFieldWrapper() const { return textFieldWrapper_; }
    const std::shared_ptr<CorvaneCoinrailPhoneCodeView>& phoneCodeView() const { return phoneCodeView_; }
    const std::shared_ptr<UILabel>& phoneLabel() const { return phoneLabel_; }
    const std::shared_ptr<UILabel>& errorLabel() const { return errorLabel_; }
    const std::shared_ptr<UIButton>& closeButton() const { return closeButton_; }
    const std::shared_ptr<UIButton>& backButton() const { return backButton_; }
    const std::shared_ptr<UIButton>& loginButton() const { return loginButton_; }
    const std::shared_ptr<UIImageView>& questionImageView() const { return questionImageView_; }
    const std::shared_ptr<UILabel>& questionLabel() const { return questionLabel_; }
    const std::shared_ptr<CorvaneCoinrailFootContainer>& container() const { return container_; }

private:
    bool isLandscapeLayout() const;
    void buildViews();
    void setupViews();
    void setupLoginLabels();
    void setupFootView();
    void updateLoginChannel();
    void openSecurityEntry(const std::string& entry);
    void loginSucceeded(bool needSDKLogin);
    void loginFailed(long code, const std::string& message);

    std::shared_ptr<CorvaneCoinrailLoginModel> model_;
    std::optional<std::string> phoneNumber_;
    bool isPasswordLogin_ = false;
    std::shared_ptr<UIControl> backgroundView_;
    std::shared_ptr<UILabel> authCodeLoginLabel_;
    std::shared_ptr<UILabel> passwordLoginLabel_;
    std::shared_ptr<UIView> loginLabelWrapperView_;
    std::shared_ptr<CorvaneCoinrailTextFieldWrapper> textFieldWrapper_;
    std::shared_ptr<CorvaneCoinrailPhoneCodeView> phoneCodeView_;
    std::shared_ptr<UILabel> phoneLabel_;
    std::shared_ptr<UILabel> errorLabel_;
    std::shared_ptr<UIButton> closeButton_;
    std::shared_ptr<UIButton> backButton_;
    std::shared_ptr<UIButton> loginButton_;
    std::shared_ptr<UIImageView> questionImageView_;
    std::shared_ptr<UILabel> questionLabel_;
    std::shared_ptr<CorvaneCoinrailFootContainer> container_;
};
