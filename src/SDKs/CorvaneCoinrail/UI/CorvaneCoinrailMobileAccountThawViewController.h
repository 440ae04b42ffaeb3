#pragma once
#include <memory>
#include <optional>
#include <string>

#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailBaseViewController.h"

class UIButton;
class UIControl;
class UILabel;

// Tells the player that the mobile account (the scheduler's number in
// operation) is locked or frozen and leads to the security centre's page
// that unlocks it ("offAccountUnlock") or takes the appeal
// ("offAccountAppeal"), opened logged out in a new SDK stack. The opener
// hands "accountLocked" (a boolean; frozen without it). A card; the back
// button shows only when a screen lies beneath it in its stack.
//
// Main thread only.
class CorvaneCoinrailMobileAccountThawViewController : public CorvaneCoinrailBaseViewController {
public:
    static constexpr const char* kClassName = "CorvaneCoinrailMobileAccountThawViewController";

    void configureFromRoute(const std::string& nib, const Json& routeParams, long type) override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    bool accountLocked = false;
    const std::optional<std::string>& phoneNumber() const { return phoneNumber_; }
    const std::shared_ptr<UIControl>& backgroundView() const { return backgroundView_; }
    const std::shared_ptr<UILabel>& tipLabel() const { return tipLabel_; }
    const std::shared_ptr<UIButton>& closeButton() const { return closeButton_; }
    const std::shared_ptr<UIButton>& backButton() const { return backButton_; }
    const std::shared_ptr<UIButton>& actionButton() const { return actionButton_; }

    void thawButtonPressed();
    void goBack();
    void close();

    // The explanation and the action's title for a locked or a frozen account.
    static std::string tipText(bool locked, const std::string& phoneNumber);
    static std::string actionTitle(bool locked);

private:
    void buildViews();
    void setupViews();

    std::optional<std::string> phoneNumber_;
    std::shared_ptr<UIControl> backgroundView_;
    std::shared_ptr<UILabel> tipLabel_;
    std::shared_ptr<UIButton> closeButton_;
    std::shared_ptr<UIButton> backButton_;
    std::shared_ptr<UIButton> actionButton_;
};
