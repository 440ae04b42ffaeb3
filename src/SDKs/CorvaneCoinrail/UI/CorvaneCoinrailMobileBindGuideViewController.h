#pragma once
#include <memory>
#include <optional>
#include <string>

#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailBaseViewController.h"

class NSAttributedString;
class UIButton;
class UIControl;
class UILabel;

// Urges the owner of a mobile account (the scheduler's number in operation)
// to complete its security: after a registration (flow status 5) it goes on
// to password setting; after a login (any other status) to what the stored
// verify status asks for, the password before the e-mail. "进入游戏" and the
// close button leave; the game login then completes through the scheduler's
// pending action when the dialog closes. A card.
//
// Main thread only.
class CorvaneCoinrailMobileBindGuideViewController : public CorvaneCoinrailBaseViewController {
public:
    static constexpr const char* kClassName = "CorvaneCoinrailMobileBindGuideViewController";

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    const std::optional<std::string>& phoneNumber() const { return phoneNumber_; }
    const std::shared_ptr<UIControl>& backgroundView() const { return backgroundView_; }
    const std::shared_ptr<UILabel>& errorLabel() const { return errorLabel_; }
    const std::shared_ptr<UIButton>& closeButton() const { return closeButton_; }
    const std::shared_ptr<UIButton>& bindButton() const { return bindButton_; }
    const std::shared_ptr<UIButton>& enterGameButton() const { return enterGameButton_; }
    // Null until the card first comes on screen.
    const std::shared_ptr<UILabel>& tipLabel() const { return tipLabel_; }
    // The tip in its markup ("<b>" … "</b>" for bold).
    const std::string& tipMarkup() const { return tipMarkup_; }

    void bindAccount();
    void enterGame();
    void close();

    // The tip's markup for the flow status and number.
    static std::string tipMarkupFor(long status, const std::string& phoneNumber);
    // The text of the markup, with the parts between "<b>" and "</b>" bold.
    static std::shared_ptr<NSAttributedString> attributedTip(const std::string& markup, CGFloat fontSize);

private:
    void buildViews();
    void setupViews();

    std::optional<std::string> phoneNumber_;
    std::string tipMarkup_;
    std::shared_ptr<UIControl> backgroundView_;
    std::shared_ptr<UILabel> errorLabel_;
    std::shared_ptr<UIButton> closeButton_;
    std::shared_ptr<UIButton> bindButton_;
    std::shared_ptr<UIButton> enterGameButton_;
    std::shared_ptr<UILabel> tipLabel_;
};
