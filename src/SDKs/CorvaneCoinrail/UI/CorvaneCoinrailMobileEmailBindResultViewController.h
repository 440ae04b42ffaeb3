#pragma once
#include <memory>
#include <optional>
#include <string>

#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailMobileFormViewController.h"

class UIControl;

// The end of the password and security e-mail flows: congratulates on what
// was done before the dialog closes (the scheduler's bind result bits: 1 the
// password, 2 the e-mail), then into the game (statuses 1 and 5: the game
// login runs when the dialog closes) or back to the user centre (status 4);
// offers the real-name verification page of the security centre.
class CorvaneCoinrailMobileEmailBindResultViewController : public CorvaneCoinrailMobileFormViewController {
public:
    static constexpr const char* kInitialTip = "恭喜你，设置成功";

    const std::shared_ptr<UIControl>& realnameAuthWrapperView() const { return realnameAuthWrapperView_; }
    const std::shared_ptr<UILabel>& tipLabel() const { return tipLabel_; }
    const std::shared_ptr<UIButton>& conformButton() const { return conformButton_; }
    const std::string& email() const { return email_; }

    void configureFromRoute(const std::string& nib, const Json& routeParams, long type) override;
    void setupViews() override;
    void viewDidAppear(bool animated) override;
    // Run each time the screen has appeared.
    void renderResult();
    void conformButtonPressed();
    void pressRealnameAuth();

private:
    std::shared_ptr<UIControl> realnameAuthWrapperView_;
    std::shared_ptr<UILabel> tipLabel_;
    std::shared_ptr<UIButton> conformButton_;
    std::shared_ptr<UIView> splitLine_;
    std::string email_;
};
