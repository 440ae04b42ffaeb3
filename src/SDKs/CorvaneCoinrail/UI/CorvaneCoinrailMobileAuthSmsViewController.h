#pragma once
#include <memory>
#include <optional>
#include <string>

#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailBaseViewController.h"

class CorvaneCoinrailFootContainer;
class CorvaneCoinrailLoginModel;
class CorvaneCoinrailPhoneCodeView;
class UIButton;
class UIControl;
class UILabel;
class UIView;

// Asks the player who has just logged into a mobile account to prove again,
// with an SMS code sent to the number in operation, that the phone is
// theirs. The foot offers help and a change of number and, after a login
// (flow status 1), skipping; a verified or skipped card leaves the game login
// to the scheduler's pending action when the dialog closes. A card.
//
// Main thread only.
class CorvaneCoinrailMobileAuthSmsViewController : public CorvaneCoinrailBaseViewController {
public:
    static constexpr const char* kClassName = "CorvaneCoinrailMobileAuthSmsViewController";

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void keyboardWillShow() override;
    void keyboardWillHide() override;

    const std::optional<std::string>& phoneNumber() const { return phoneNumber_; }
    const std::shared_ptr<UIControl>& backgroundView() const { return backgroundView_; }
    const std::shared_ptr<CorvaneCoinrailPhoneCodeView>& phoneCodeView() const { return phoneCodeView_; }
    const std::shared_ptr<UILabel>& tipLabel() const { return tipLabel_; }
    const std::shared_ptr<UIButton>& backButton() const { return backButton_; }
    const std::shared_ptr<UIButton>& closeButton() const { return closeButton_; }
    const std::shared_ptr<UIButton>& verifyButton() const { return verifyButton_; }
    const std::shared_ptr<UILabel>& errorLabel() const { return errorLabel_; }
    const std::shared_ptr<CorvaneCoinrailFootContainer>& footContainer() const { return footContainer_; }

    void loginButtonPressed();
    void backgroundTapped();
    void goBack();
    void close();
    void sendAuthCode();
    void tapAskForHelp();
    void tapChangeAccount();
    void tapSkip();

    // How far the card rises for the keyboard.
    static CGFloat keyboardLift(bool landscape);

private:
    void buildViews();
    void setupView();
    void setupFootContainer();
    void openSecurityCentre(const std::string& entry, bool isLogin);
    void verified();
    void verificationFailed(long code, const std::string& message);

    std::shared_ptr<CorvaneCoinrailLoginModel> model_;
    std::optional<std::string> phoneNumber_;
    std::shared_ptr<UIControl> backgroundView_;
    std::shared_ptr<CorvaneCoinrailPhoneCodeView> phoneCodeView_;
    std::shared_ptr<UILabel> tipLabel_;
    std::shared_ptr<UIButton> backButton_;
    std::shared_ptr<UIButton> closeButton_;
    std::shared_ptr<UIButton> verifyButton_;
    std::shared_ptr<UILabel> errorLabel_;
    std::shared_ptr<CorvaneCoinrailFootContainer> footContainer_;
};
