#pragma once
#include <memory>
#include <optional>
#include <string>

#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailMobileFormViewController.h"

class CorvaneCoinrailRichTextLabel;

// The security mail has gone out: the player opens the web mailbox (when
// the common configuration knows the address's provider), sends the mail
// again, or confirms having followed its link, which the account server
// checks; a confirmed address leads to the result screen.
class CorvaneCoinrailMobileVerifyEmailViewController : public CorvaneCoinrailMobileFormViewController {
public:
    const std::shared_ptr<CorvaneCoinrailRichTextLabel>& tipLabel() const { return tipLabel_; }
    const std::shared_ptr<UIView>& tipsView1() const { return tipsView1_; }
    const std::shared_ptr<UIView>& tipsView2() const { return tipsView2_; }
    const std::shared_ptr<UIButton>& verifyButton() const { return verifyButton_; }
    const std::shared_ptr<UIButton>& verifyButton1() const { return verifyButton1_; }
    const std::shared_ptr<UIButton>& enterGameButton() const { return enterGameButton_; }
    const std::string& email() const { return email_; }
    bool verifyFail() const { return verifyFail_; }
    bool needMask() const { return needMask_; }

    void configureFromRoute(const std::string& nib, const Json& routeParams, long type) override;
    void setupViews() override;
    void setupTipsView();
    void renderTipsView(const std::shared_ptr<UIView>& row, const std::string& tips, const std::string& buttonTitle,
                        std::function<void()> action);
    void handleLoginEmail();
    void handleSendEmail();
    void verifyEmail();
    void enterGame();

private:
    void showUnconfirmedTip();
    std::shared_ptr<CorvaneCoinrailRichTextLabel> tipLabel_;
    std::shared_ptr<UIView> tipsView1_;
    std::shared_ptr<UIView> tipsView2_;
    std::shared_ptr<UIButton> verifyButton_;
    std::shared_ptr<UIButton> verifyButton1_;
    std::shared_ptr<UIButton> enterGameButton_;
    std::string email_;
    std::optional<std::string> url_;
    bool verifyFail_ = false;
    bool needMask_ = false;
};
