#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UIKit/UITextField.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailLoginCardViewController.h"

class CorvaneCoinrailLoginModel;
class UIButton;
class UIImageView;

// The returning player's login card: one of the accounts saved on the
// device, picked from a drop-down list (each row with its delete button),
// logs in again by its saved login, without a password. The account field
// never takes the keyboard. Built in code on a 290 × 240 panel centred on
// the screen; always the root of its SDK stack.
//
// Ending: a login hands its end to the flow scheduler (the game login runs
// when the dialog has closed) unless a guide of the mobile account or the
// guest-binding reminder comes first. A mail account whose saved login
// expired goes to the mail login card with the name and the message.
//
// Main thread only.
class CorvaneCoinrailOldUserLoginViewController : public CorvaneCoinrailLoginCardViewController,
                                                  public UITextFieldDelegate {
public:
    static constexpr const char* kClassName = "CorvaneCoinrailOldUserLoginViewController";

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Nib actions.
    void loginPressed();
    void pressShowTVButton();
    void backgroundTapped() override;
    void loginByOtherAccount();
    void cancelAndDismiss();
    void backAndCancel();
    // sender's tag: the index of the account in the list.
    void deleteUserInfo(const std::shared_ptr<UIControl>& sender);

    void updateUsernameTextFieldAndTitle(const std::optional<std::string>& username);
    void updateUserTextFieldAndTable();
    CGFloat calculateUserTableViewHeight() const;
    CorvaneCoinrailRouteResult gotoNewUserLoginViewController(const std::optional<std::string>& message,
                                                              const std::optional<std::string>& username);

    // The saved account names, sorted case-insensitively (the list's order).
    std::vector<std::string> sortedAccountNames() const;

    // UITextFieldDelegate
    bool textFieldShouldBeginEditing(const std::shared_ptr<UITextField>&) override { return false; }
    // UITableViewDataSource / UITableViewDelegate
    NSInteger numberOfRowsInSection(UITableView& table, NSInteger section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& table, NSIndexPath indexPath) override;
    void didSelectRowAtIndexPath(UITableView& table, NSIndexPath indexPath) override;

    // Outlets.
    std::shared_ptr<UIImageView> titleImageView;
    std::shared_ptr<UIButton> backButton;
    std::shared_ptr<UIView> usernameWrapperView;
    std::shared_ptr<UIImageView> usernameIcon;
    std::shared_ptr<UITextField> usernameTextField;
    std::shared_ptr<UIButton> showTableViewButton, loginButton, otherAccountButton, closeButton;
    std::shared_ptr<UIView> splitView;
    std::shared_ptr<UITableView> usersTableView;

    std::shared_ptr<CorvaneCoinrailLoginModel> model;
    std::map<std::string, std::string> loginTypeIconNames;
    // The icon shown now (the bundle ships no pictures yet).
    std::string usernameIconName;

private:
    void setupViews();
    void finishMobileLogin();
    // Hands the end of the login to the scheduler and closes the dialog.
    void leaveForGameLogin();
    void showHUD();
};
