#pragma once
#include <memory>
#include <optional>
#include <string>

#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailMobileFormViewController.h"

class CorvaneCoinrailPhoneCodeView;
class CorvaneCoinrailRichTextLabel;
class UIImageView;

// Registers the number in operation (the scheduler's): an SMS code is
// requested and typed, the terms are agreed to (the tick starts cleared),
// the account server checks the code and makes the account, the SDK server
// logs it in, and the bind guide of the registration flow (status 5)
// follows; the game login runs when the dialog closes.
class CorvaneCoinrailMobileRegisterViewController : public CorvaneCoinrailMobileFormViewController {
public:
    const std::shared_ptr<UIButton>& loginButton() const { return loginButton_; }
    const std::shared_ptr<CorvaneCoinrailPhoneCodeView>& phoneCodeView() const { return phoneCodeView_; }
    const std::shared_ptr<UILabel>& currentPhoneLabel() const { return currentPhoneLabel_; }
    const std::shared_ptr<CorvaneCoinrailRichTextLabel>& ruleLabel() const { return ruleLabel_; }
    const std::shared_ptr<UIImageView>& yesImageView() const { return yesImageView_; }
    const std::shared_ptr<UIImageView>& checkboxImageView() const { return checkboxImageView_; }
    const std::optional<std::string>& phoneNumber() const { return phoneNumber_; }

    void viewDidLoad() override;
    void setupViews() override;
    void backgroundTapped() override;
    void sendAuthCode();
    void loginButtonPressed();
    void yesImageViewTapped();
    void checkboxImageViewTapped();
    void ruleLinkTapped(const std::string& target);

protected:
    CGFloat liftForKeyboard() const override;

private:
    void presentBindGuide();
    void failed(long code, const std::string& message);
    std::shared_ptr<UIButton> loginButton_;
    std::shared_ptr<CorvaneCoinrailPhoneCodeView> phoneCodeView_;
    std::shared_ptr<UILabel> currentPhoneLabel_;
    std::shared_ptr<CorvaneCoinrailRichTextLabel> ruleLabel_;
    std::shared_ptr<UIImageView> yesImageView_;
    std::shared_ptr<UIImageView> checkboxImageView_;
    std::optional<std::string> phoneNumber_;
};
