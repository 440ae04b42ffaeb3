#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "General/Account/AutoCompleteSuffixView.h"
#include "General/BaseControllers/ZUNUIViewController.h"
#include "Platform/Foundation/Json.h"
#include "Platform/UIKit/UITextField.h"
#include "SDKs/CorvaneCoinrail/Login/CorvaneCoinrailUser.h"
#include "Support/Layout/ZUNKeyboardAvoidingScrollView.h"

class CorvaneCoinrailManager;
class HTTPRequestOperation;
class NSNotification;
class UIBarButtonItem;
class UIButton;
class UILabel;
class UIScrollView;
class ZUNLoginAutoCompleteSuffixView;
class ZUNLoginUser;
class ZUNSpinningAnimationView;
class ZUNTextField;
class ZUNUserInfoModel;

// The app's own passport login: account (an e-mail address of the passport)
// and password, domain suggestions under the account field, an inline format
// check, filling both fields from the user's password manager, and links to
// the forgotten-password page and the passport registration.
//
// A caller sets loginBlock, cancelBlock and (optionally)
// recentLoginPassmereArray, wraps the screen in a navigation controller and
// presents it. When the login SDK reports the user (the screen's own passport
// login, or a registration page through the background-login delegate), the
// screen asks the application server for the profile as that user and then
// opens the first-time settings screen, or posts
// "ZUNUserInfoHasGetFromLoginNotification" and closes, or opens the captcha
// page, or shows the server's message. After it has closed, loginBlock runs
// with the user: the caller decides what the login means for the session
// (the screen itself records nothing with the login manager).
//
// The login flow's services (ZUNLoginManager::flowServices) supply the
// profile request, the profile record, the first-time settings screen and
// the captcha page; a part that is not available ends the attempt with a
// visible error. Main thread only; spinner steps and request blocks run on
// the main queue.
class ZUNLoginViewController : public ZUNUIViewController,
                               public UITextFieldDelegate,
                               public AutoCompleteSuffixViewDelegate,
                               public CorvaneCoinrailBackgroundLoginDelegate {
public:
    using LoginBlock = std::function<void(const std::shared_ptr<ZUNLoginUser>& user)>;
    using CancelBlock = std::function<void()>;
    using UserInfoBlock = std::function<void(const std::shared_ptr<ZUNUserInfoModel>& userInfo)>;
    using CaptchaBlock = std::function<void(const Json& entry)>;
    using FailureBlock =
        std::function<void(const std::shared_ptr<HTTPRequestOperation>& operation, const std::string& message)>;
    using FinishBlock = std::function<void()>;

    static constexpr const char* kTitle = "澜庭通行证登录";
    static constexpr const char* kFormatErrorMessage = "格式错误，通行证格式为example@lantingmail.com";
    // The mail domains offered under the account field, in order.
    static const std::vector<std::string>& passmereMailDomains();
    // The site whose saved login the password manager is asked for.
    static constexpr const char* kPasswordManagerURLString = "http://m.lantinggames.com/m/";

    ZUNLoginViewController();
    ~ZUNLoginViewController() override;

    // The login SDK's manager for this app, set up on first use (any thread).
    static std::shared_ptr<CorvaneCoinrailManager> sharedCorvaneCoinrailManager();

    // Set before presenting.
    LoginBlock loginBlock;
    CancelBlock cancelBlock;
    // Read once, when the view loads, and handed to the suggestion list.
    std::vector<std::string> recentLoginPassmereArray;

    const std::shared_ptr<ZUNTextField>& passmereTextField() const { return passmereTextField_; }
    const std::shared_ptr<UILabel>& errorLabelUnderPassmere() const { return errorLabelUnderPassmere_; }
    const std::shared_ptr<ZUNTextField>& passwordTextField() const { return passwordTextField_; }
    const std::shared_ptr<UILabel>& errorLabelUnderPassword() const { return errorLabelUnderPassword_; }
    const std::shared_ptr<UIButton>& loginButton() const { return loginButton_; }
    const std::shared_ptr<ZUNLoginAutoCompleteSuffixView>& autoBindPassmere() const { return autoBindPassmere_; }
    const std::shared_ptr<UIButton>& forgetPasswordButton() const { return forgetPasswordButton_; }
    const std::shared_ptr<UIButton>& registerNewUserButton() const { return registerNewUserButton_; }
    const std::shared_ptr<ZUNKeyboardAvoidingScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<ZUNSpinningAnimationView>& loginAnimationView() const { return loginAnimationView_; }
    bool passmereHasError() const { return passmereHasError_; }
    const std::shared_ptr<ZUNLoginUser>& loginUser() const { return loginUser_; }
    // True while a captcha page this screen opened waits for its answer.
    bool isCaptchaPending() const { return captchaPending_; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // --- User actions ---
    void clickLoginButton();
    void login();
    void clickCancelButton();
    void forgetPassword();
    void registerNewUser();
    void clickPasswordManagerExtensionButton(const std::shared_ptr<UIBarButtonItem>& sender);

    // --- Checks ---
    // An empty account is valid; otherwise it must look like an e-mail address.
    bool checkPassmereValidation() const;
    void updatePassmereErrorMessage();
    void updateLoginButtonState();

    // --- Text events ---
    void passmereOrPasswordTextFieldDidChange(const NSNotification& notification);
    void passmereOrPasswordTextFieldDidEndEditing(const NSNotification& notification);
    bool textFieldShouldReturn(const std::shared_ptr<UITextField>& textField) override;
    void autoCompleteSuffixViewDidSelectItemWithSuffix(AutoCompleteSuffixView& view,
                                                       const std::string& suggestion) override;

    // Installs the screen as the SDK's background-login delegate (when it has
    // none) and asks the SDK for the registration page.
    void corvanePassportRegisterSuccess(std::function<void(const std::shared_ptr<UIViewController>&)> success,
                                        std::function<void(const std::string&)> failure);

    void createLoginAnimationView();
    void removeLoginAnimationView();
    void dismissKeyboard();

    // --- After the SDK reported a user ---
    // Both may be called on any thread: their work runs on the main queue.
    void userLoginSuccess(const Json& userInfo) override;
    void userLoginFail(const std::string& message) override;
    // The profile decision (see ZUNLoginManager::openFirstTimeLoginControllerIfNeededForUser).
    void openFirstTimeLoginControllerIfNeededForUser(const std::shared_ptr<ZUNLoginUser>& user, bool isFromRegist,
                                                     UserInfoBlock firstTimeLoginBlock,
                                                     UserInfoBlock notFirstTimeLoginBlock,
                                                     CaptchaBlock needCaptchaBlock, FailureBlock failure);
    void openFirstTimeLoginControllerWithUserInfo(const std::shared_ptr<ZUNUserInfoModel>& userInfo);
    void openFirstTimeLoginControllerWithUser(const std::shared_ptr<ZUNLoginUser>& user,
                                              const std::shared_ptr<ZUNUserInfoModel>& userInfo,
                                              FinishBlock finishBlock);
    void postLoginNotificationAndInvokeFinishBlockWithUserInfo(const std::shared_ptr<ZUNUserInfoModel>& userInfo);
    // Closes the screen, then runs loginBlock with the user and refreshes the
    // profile; does its work on the first run only.
    FinishBlock getFinishBlockWithLoginUser(const std::shared_ptr<ZUNLoginUser>& user);
    void openCaptchaViewControllerWithEntry(const Json& entry);
    // Continues from a verified captcha: only the captcha page this screen
    // opened, while it is pending, is heard.
    void captchaNotification(const NSNotification& notification);

private:
    void setupLoginButton();
    void setupHelperButton();
    void setupErrorLabel();
    void setupPasswordTextField();
    void setupPassmereTextField();
    void setupConstraints();
    void setupPasswordManagerExtension();
    std::shared_ptr<UIButton> makeLinkButton(const std::string& title, void (ZUNLoginViewController::*action)());
    // Runs the profile decision for a user the SDK reported.
    void continueLoginWithUser(const std::shared_ptr<ZUNLoginUser>& user, bool isFromRegist);
    // The attempt ended without a login: the spinner goes, the message shows.
    void endLoginAttemptWithErrorMessage(const std::string& message, bool inLabel);

    std::shared_ptr<ZUNTextField> passmereTextField_;
    std::shared_ptr<UILabel> errorLabelUnderPassmere_;
    std::shared_ptr<ZUNTextField> passwordTextField_;
    std::shared_ptr<UILabel> errorLabelUnderPassword_;
    std::shared_ptr<UIButton> loginButton_;
    std::shared_ptr<ZUNLoginAutoCompleteSuffixView> autoBindPassmere_;
    std::shared_ptr<UIButton> forgetPasswordButton_;
    std::shared_ptr<UIButton> registerNewUserButton_;
    std::shared_ptr<ZUNKeyboardAvoidingScrollView> scrollView_;
    std::shared_ptr<ZUNSpinningAnimationView> loginAnimationView_;
    bool passmereHasError_ = false;
    std::shared_ptr<ZUNLoginUser> loginUser_;
    std::weak_ptr<UIViewController> captchaPage_;
    bool captchaPending_ = false;
};
