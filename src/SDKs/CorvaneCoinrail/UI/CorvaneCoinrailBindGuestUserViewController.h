#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITextField.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailBaseViewController.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailCommon.h"

class UIButton;
class UIControl;
class UILabel;

// Binds the saved guest account to a mail account of the account system:
// the address (completed addresses offered under it) and its password, on a
// panel centred on the screen that the keyboard lifts on small phones. Links
// to the registration and forgotten-password pages (web login pages in their
// own stack).
//
// A bind hands the now logged-in user to the host (the game login and its
// welcome), tells the delegate guestUserDidBind and closes the screen: as
// the first screen of its stack that closes the whole SDK dialog. Cancel runs
// the dismiss block its opener gave, then closes likewise; back (shown when
// the opener asks for it, route parameter "hasBackButton") announces
// "DialogDismiss" and leaves the dialog to the screen that presented it.
//
// Main thread only.
class CorvaneCoinrailBindGuestUserViewController : public CorvaneCoinrailBaseViewController,
                                                   public CorvaneCoinrailDismissBlockCarrier,
                                                   public UITextFieldDelegate,
                                                   public UITableViewDataSource,
                                                   public UITableViewDelegate {
public:
    // The mail domain named in the full-address hint.
    static constexpr const char* kMailDomain = "lantingmail.com";
    static const std::vector<std::string>& defaultSuggestionSuffix();
    // Points the keyboard lifts the panel by: landscape phones 62 below a
    // screen height of 400, else 40; other phones 40 below 481; else 0.
    static CGFloat keyboardLift(CGFloat screenHeight, bool landscape, bool phone);

    CorvaneCoinrailBindGuestUserViewController();

    bool hasBackButton() const { return hasBackButton_; }
    void setHasBackButton(bool has) { hasBackButton_ = has; }
    void setDismissBlock(std::function<void()> block) override { dismissBlock_ = std::move(block); }

    const std::shared_ptr<UIView>& contentView() const { return contentView_; }
    const std::shared_ptr<UIView>& usernameWrapperView() const { return usernameWrapperView_; }
    const std::shared_ptr<UITextField>& usernameTextField() const { return usernameTextField_; }
    const std::shared_ptr<UIView>& passwordWrapperView() const { return passwordWrapperView_; }
    const std::shared_ptr<UITextField>& passwordTextField() const { return passwordTextField_; }
    const std::shared_ptr<UIButton>& bindButton() const { return bindButton_; }
    const std::shared_ptr<UILabel>& errorLabel() const { return errorLabel_; }
    const std::shared_ptr<UIButton>& registerButton() const { return registerButton_; }
    const std::shared_ptr<UIButton>& forgetPasswordButton() const { return forgetPasswordButton_; }
    const std::shared_ptr<UIButton>& backButton() const { return backButton_; }
    const std::shared_ptr<UIButton>& closeButton() const { return closeButton_; }
    const std::shared_ptr<UITableView>& suggestionTableView() const { return suggestionTableView_; }
    const std::vector<std::string>& suggestionList() const { return suggestionList_; }

    void configureFromRoute(const std::string& nib, const Json& routeParams, long type) override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void keyboardWillShow() override;
    void keyboardWillHide() override;

    void bindPressed(const std::shared_ptr<UIButton>& sender);
    void registerPressed();
    void forgetPassword();
    void backgroundTapped();
    void backButtonPressed();
    void cancelAndDismiss();
    void updateSuggestionList(const std::string& text);

    bool textFieldShouldChangeCharactersInRange(const std::shared_ptr<UITextField>& field, NSRange range,
                                                const std::string& replacement) override;
    bool textFieldShouldClear(const std::shared_ptr<UITextField>& field) override;
    bool textFieldShouldReturn(const std::shared_ptr<UITextField>& field) override;

    NSInteger numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    CGFloat heightForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;

private:
    void updateSuggestionHeight();
    void openWebPage(const std::string& url, const std::string& title, const std::optional<std::string>& urlType);

    bool hasBackButton_ = true;
    std::function<void()> dismissBlock_;
    std::shared_ptr<UIControl> background_;
    std::shared_ptr<UIView> contentView_;
    std::shared_ptr<UIView> usernameWrapperView_;
    std::shared_ptr<UITextField> usernameTextField_;
    std::shared_ptr<UIView> passwordWrapperView_;
    std::shared_ptr<UITextField> passwordTextField_;
    std::shared_ptr<UIButton> bindButton_;
    std::shared_ptr<UILabel> errorLabel_;
    std::shared_ptr<UIView> splitLineView_;
    std::shared_ptr<UIButton> registerButton_;
    std::shared_ptr<UIButton> forgetPasswordButton_;
    std::shared_ptr<UIButton> backButton_;
    std::shared_ptr<UIButton> closeButton_;
    std::shared_ptr<UITableView> suggestionTableView_;
    std::vector<std::string> suggestionSuffix_;
    std::vector<std::string> suggestionList_;
};
