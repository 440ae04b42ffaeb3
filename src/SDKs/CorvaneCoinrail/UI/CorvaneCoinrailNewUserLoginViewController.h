#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UIKit/UITextField.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailLoginCardViewController.h"

class CorvaneCoinrailConfig;
class UIButton;
class UIControl;
class UILabel;

// The mail login card: an account-system mail address (with mail-domain
// completions in a drop-down list as it is typed) and a password, links to
// registration by mail or phone and to password recovery. Built in code on a
// 290 × 250 panel centred on the screen.
//
// Route parameters: "hasBackButton" (bool), "defaultUsername" (the address
// put into the mail field at load) and "errorMessageFromPreviousView" (shown
// once when the card has appeared); the same names as members, for openers
// that make the screen themselves.
//
// After a failed login the password field shows the placeholder "********"
// when the account has a saved login: pressing login then verifies that
// saved login instead of sending a password; any edit of either field drops
// the placeholder (a typed password never contains it).
//
// Main thread only.
class CorvaneCoinrailNewUserLoginViewController : public CorvaneCoinrailLoginCardViewController,
                                                  public UITextFieldDelegate {
public:
    static constexpr const char* kClassName = "CorvaneCoinrailNewUserLoginViewController";
    static constexpr const char* kFakePassword = "********";

    void configureFromRoute(const std::string& nib, const Json& routeParams, long type) override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void keyboardWillShow() override;
    void keyboardWillHide() override;

    // Nib actions.
    void loginPressed();
    void registerPressed();
    void registerWithTelephonePressed();
    void forgetPassword();
    void backgroundTapped() override;
    void backButtonPressed();
    void cancelAndDismiss();

    void updateSuggestionList(const std::string& text);
    void updateUsernameAndPasswordTextFieldByUsername(const std::optional<std::string>& username);
    CGFloat calculateSuggestionUserTableViewHeight() const;

    // UITextFieldDelegate
    bool textFieldShouldChangeCharactersInRange(const std::shared_ptr<UITextField>& field, NSRange range,
                                                const std::string& replacement) override;
    bool textFieldShouldClear(const std::shared_ptr<UITextField>& field) override;
    bool textFieldShouldReturn(const std::shared_ptr<UITextField>& field) override;
    // UITableViewDataSource / UITableViewDelegate
    NSInteger numberOfRowsInSection(UITableView& table, NSInteger section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& table, NSIndexPath indexPath) override;
    void didSelectRowAtIndexPath(UITableView& table, NSIndexPath indexPath) override;

    // Outlets.
    std::shared_ptr<UIButton> closeButton, backButton;
    std::shared_ptr<UIView> usernameWrapperView, passwordWrapperView;
    std::shared_ptr<UITextField> usernameTextField, passwordTextField;
    std::shared_ptr<UILabel> errorLabel;
    std::shared_ptr<UIView> splitLineView;
    std::shared_ptr<UIButton> loginButton, registerButton, forgetPasswordButton;
    std::shared_ptr<UIButton> mobileRegisterButton, mobileRegisterLabel;
    std::shared_ptr<UITableView> suggestionTableView;

    std::vector<std::string> suggestionSuffix;
    std::vector<std::string> suggestionList;
    bool fakePassword = false;
    std::shared_ptr<CorvaneCoinrailConfig> config;
    std::optional<std::string> errorMessageFromPreviousView;
    std::optional<std::string> defaultUsername;
    bool hasBackButton = false;

private:
    void setupViews();
    void resizeSuggestionTable();
    void dropFakePassword();
    void loginSucceeded();
    void openRegisterURL(bool forMobile);
};
