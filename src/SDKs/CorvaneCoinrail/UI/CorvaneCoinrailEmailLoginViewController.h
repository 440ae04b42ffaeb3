#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITextField.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailBaseViewController.h"

class CorvaneCoinrailLoginModel;
class CorvaneCoinrailTheme;
class UIButton;
class UIControl;

// Logging in with a mail account of the account system: the address (with
// completed addresses offered under it as it is typed) and the password;
// links to the account system's registration and forgotten-password pages
// (pushed web login pages). The login button works once both fields hold
// text; a failure shows the server's message and keeps both texts.
//
// Route parameter "username": the address filled in. Opened pushed (the bar
// button goes back) or as the root of a new stack (it closes the dialog).
//
// Main thread only.
class CorvaneCoinrailEmailLoginViewController : public CorvaneCoinrailBaseViewController,
                                                public UITextFieldDelegate,
                                                public UITableViewDataSource,
                                                public UITableViewDelegate {
public:
    // The completed addresses of a typed text: the part before the first "@"
    // (all of it without one), "@" and each domain in order, kept when it
    // starts with the whole typed text; none for an empty text.
    static std::vector<std::string> suggestionsForText(const std::string& text,
                                                       const std::vector<std::string>& domains);
    // The account system's mobile forgotten-password page on its
    // registration host (the origin of the configured mobile registration
    // page); none while that is not configured.
    static std::optional<std::string> forgetPasswordURLString();
    static const std::vector<std::string>& defaultSuggestionSuffix();

    const std::shared_ptr<UITextField>& usernameTextField() const { return usernameTextField_; }
    const std::shared_ptr<UITextField>& passwordTextField() const { return passwordTextField_; }
    const std::shared_ptr<UIView>& line1() const { return line1_; }
    const std::shared_ptr<UIView>& line2() const { return line2_; }
    const std::shared_ptr<UIButton>& loginButton() const { return loginButton_; }
    const std::shared_ptr<UIButton>& forgetPasswordButton() const { return forgetPasswordButton_; }
    const std::shared_ptr<UIButton>& registerButton() const { return registerButton_; }
    const std::shared_ptr<UIButton>& navigationButton() const { return navigationButton_; }
    const std::shared_ptr<UITableView>& suggestionTableView() const { return suggestionTableView_; }
    const std::shared_ptr<UIControl>& backgroundViewForTableView() const { return backgroundViewForTableView_; }
    const std::vector<std::string>& suggestionList() const { return suggestionList_; }
    const std::optional<std::string>& defaultUsername() const { return defaultUsername_; }

    void configureFromRoute(const std::string& nib, const Json& routeParams, long type) override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

    void loginButtonPress();
    void forgetPassword();
    void registerButtonPress();
    void backgroundTapped();
    void textFieldDidChange();
    void updateSuggestionList(const std::string& text);

    bool textFieldShouldChangeCharactersInRange(const std::shared_ptr<UITextField>& field, NSRange range,
                                                const std::string& replacement) override;
    void textFieldDidBeginEditing(const std::shared_ptr<UITextField>& field) override;
    void textFieldDidEndEditing(const std::shared_ptr<UITextField>& field) override;
    bool textFieldShouldReturn(const std::shared_ptr<UITextField>& field) override;
    bool textFieldShouldClear(const std::shared_ptr<UITextField>& field) override;

    NSInteger numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    CGFloat heightForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;

private:
    void updateSuggestionTableHeight();
    void pushWebLogin(const std::string& url, const std::string& title);

    std::shared_ptr<CorvaneCoinrailLoginModel> loginModel_;
    std::shared_ptr<CorvaneCoinrailTheme> theme_;
    std::shared_ptr<UIControl> background_;
    std::shared_ptr<UITextField> usernameTextField_;
    std::shared_ptr<UITextField> passwordTextField_;
    std::shared_ptr<UIView> line1_;
    std::shared_ptr<UIView> line2_;
    std::shared_ptr<UIButton> loginButton_;
    std::shared_ptr<UIButton> forgetPasswordButton_;
    std::shared_ptr<UIButton> registerButton_;
    std::shared_ptr<UIButton> navigationButton_;
    std::shared_ptr<UITableView> suggestionTableView_;
    std::shared_ptr<UIControl> backgroundViewForTableView_;
    std::vector<std::string> suggestionSuffix_;
    std::vector<std::string> suggestionList_;
    std::optional<std::string> defaultUsername_;
};
