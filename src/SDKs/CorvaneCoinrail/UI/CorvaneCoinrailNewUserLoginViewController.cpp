#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailNewUserLoginViewController.h"

#include <nlohmann/json.hpp>

#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/PlatformTextInput.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIDevice.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScreen.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailAccountData.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailConfig.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailDeployment.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailLog.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailUtils.h"
#include "SDKs/CorvaneCoinrail/Login/CorvaneCoinrailLoginModel.h"
#include "SDKs/CorvaneCoinrail/Login/CorvaneCoinrailTracer.h"
#include "SDKs/CorvaneCoinrail/Manager/CorvaneCoinrailScheduler.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailSuggestionTableViewCell.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailTheme.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailURLMasking.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

constexpr CGFloat kNewUserPanelWidth = 290;
constexpr CGFloat kNewUserPanelHeight = 250;
constexpr CGFloat kNewUserWrapperHeight = 40;

// "scheme://host[:port]" of a URL; empty when it has none.
std::string newUserLoginOrigin(const std::string& url) {
    const auto scheme = url.find("://");
    if (scheme == std::string::npos) return {};
    const auto end = url.find_first_of("/?#", scheme + 3);
    return url.substr(0, end);
}

std::shared_ptr<UIButton> newUserLoginButton(const std::shared_ptr<UIView>& parent, CGRect frame,
                                             const std::optional<std::string>& title) {
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setFrame(frame);
    if (title) {
        button->setTitle(*title, UIControlStateNormal);
        button->titleLabel()->setFont(UIFont::systemFontOfSize(13));
        button->setTitleColor(CorvaneCoinrailTheme::grayColor(), UIControlStateNormal);
    }
    parent->addSubview(button);
    return button;
}

}  // namespace

void CorvaneCoinrailNewUserLoginViewController::configureFromRoute(const std::string& nib, const Json& routeParams,
                                                                   long type) {
    CorvaneCoinrailBaseViewController::configureFromRoute(nib, routeParams, type);
    if (!routeParams.is_object()) return;
    if (const auto it = routeParams.find("hasBackButton"); it != routeParams.end() && it->is_boolean())
        hasBackButton = it->get<bool>();
    if (const auto it = routeParams.find("defaultUsername"); it != routeParams.end() && it->is_string())
        defaultUsername = it->get<std::string>();
    if (const auto it = routeParams.find("errorMessageFromPreviousView"); it != routeParams.end() && it->is_string())
        errorMessageFromPreviousView = it->get<std::string>();
}

void CorvaneCoinrailNewUserLoginViewController::viewDidLoad() {
    CorvaneCoinrailBaseViewController::viewDidLoad();
    suggestionSuffix = CorvaneCoinrailUtils::mailDomains();
    suggestionList.clear();
    config = CorvaneCoinrailConfig::sharedInstance();
    setupViews();
}

void CorvaneCoinrailNewUserLoginViewController::setupViews() {
    const auto root = view();
    const auto me = self<CorvaneCoinrailNewUserLoginViewController>();
    std::weak_ptr<CorvaneCoinrailNewUserLoginViewController> weak = me;
    const auto on = [&weak](const std::shared_ptr<UIButton>& button,
                            void (CorvaneCoinrailNewUserLoginViewController::*action)(), const char* id) {
        button->addTarget(
            nullptr,
            [weak, action](const std::shared_ptr<UIControl>&) {
                if (const auto strong = weak.lock()) ((*strong).*action)();
            },
            UIControlEventTouchUpInside, id);
    };

    addCardPanel(kNewUserPanelWidth, kNewUserPanelHeight);

    backButton = newUserLoginButton(contentView, CGRectMake(5, 5, 36, 36), std::nullopt);
    backButton->setImage(CorvaneCoinrailTheme::image("CorvaneCoinrail.bundle/icon_back.png"), UIControlStateNormal);
    on(backButton, &CorvaneCoinrailNewUserLoginViewController::backButtonPressed, "backButtonPressed");

    usernameWrapperView = std::make_shared<UIView>(CGRectMake(15, 45, 260, kNewUserWrapperHeight));
    passwordWrapperView = std::make_shared<UIView>(CGRectMake(15, 95, 260, kNewUserWrapperHeight));
    usernameTextField = std::make_shared<UITextField>(CGRectMake(10, 0, 240, kNewUserWrapperHeight));
    usernameTextField->setPlaceholder(std::string("澜庭邮箱"));
    usernameTextField->setKeyboardType(UIKeyboardType::EmailAddress);
    usernameTextField->setReturnKeyType(UIReturnKeyType::Next);
    usernameTextField->setClearButtonMode(UITextFieldViewMode::WhileEditing);
    passwordTextField = std::make_shared<UITextField>(CGRectMake(10, 0, 240, kNewUserWrapperHeight));
    passwordTextField->setPlaceholder(std::string("密码"));
    passwordTextField->setSecureTextEntry(true);
    passwordTextField->setReturnKeyType(UIReturnKeyType::Done);
    passwordTextField->setClearButtonMode(UITextFieldViewMode::WhileEditing);
    usernameWrapperView->addSubview(usernameTextField);
    passwordWrapperView->addSubview(passwordTextField);
    contentView->addSubview(usernameWrapperView);
    contentView->addSubview(passwordWrapperView);
    CorvaneCoinrailTheme::renderTextFieldWrapperView(usernameWrapperView);
    CorvaneCoinrailTheme::renderTextFieldWrapperView(passwordWrapperView);

    errorLabel = std::make_shared<UILabel>(CGRectMake(15, 137, 260, 16));
    contentView->addSubview(errorLabel);
    CorvaneCoinrailTheme::renderErrorMessageLabel(errorLabel);

    loginButton = newUserLoginButton(contentView, CGRectMake(15, 155, 260, kNewUserWrapperHeight), std::string("登录"));
    loginButton->titleLabel()->setFont(UIFont::systemFontOfSize(16));
    loginButton->setBackgroundImage(CorvaneCoinrailTheme::image("CorvaneCoinrail.bundle/btn-login.png"),
                                    UIControlStateNormal);
    on(loginButton, &CorvaneCoinrailNewUserLoginViewController::loginPressed, "loginPressed");

    splitLineView = std::make_shared<UIView>(CGRectMake(15, 205, 260, 1));
    contentView->addSubview(splitLineView);
    CorvaneCoinrailTheme::renderClassSplitLine(splitLineView);

    registerButton = newUserLoginButton(contentView, CGRectMake(15, 212, 80, 30), std::string("快速注册"));
    on(registerButton, &CorvaneCoinrailNewUserLoginViewController::registerPressed, "registerPressed");
    mobileRegisterButton = newUserLoginButton(contentView, CGRectMake(100, 212, 30, 30), std::nullopt);
    mobileRegisterButton->setImage(CorvaneCoinrailTheme::image("CorvaneCoinrail.bundle/icon-mobile"),
                                   UIControlStateNormal);
    mobileRegisterLabel = newUserLoginButton(contentView, CGRectMake(128, 212, 80, 30), std::string("手机号码注册"));
    on(mobileRegisterButton, &CorvaneCoinrailNewUserLoginViewController::registerWithTelephonePressed,
       "registerWithTelephonePressed");
    on(mobileRegisterLabel, &CorvaneCoinrailNewUserLoginViewController::registerWithTelephonePressed,
       "registerWithTelephonePressed");
    forgetPasswordButton = newUserLoginButton(contentView, CGRectMake(210, 212, 65, 30), std::string("忘记密码"));
    on(forgetPasswordButton, &CorvaneCoinrailNewUserLoginViewController::forgetPassword, "forgetPassword");

    closeButton = UIButton::buttonWithType(UIButtonTypeCustom);
    closeButton->setFrame(CGRectMake(0, 0, 30, 30));
    closeButton->setImage(CorvaneCoinrailTheme::image("CorvaneCoinrail.bundle/icon-close.png"), UIControlStateNormal);
    closeButton->setHidden(true);
    root->addSubview(closeButton);
    on(closeButton, &CorvaneCoinrailNewUserLoginViewController::cancelAndDismiss, "cancelAndDismiss");

    usernameTextField->setDelegate(me);
    passwordTextField->setDelegate(me);
    suggestionTableView = addDropDownList(usernameWrapperView, calculateSuggestionUserTableViewHeight());

    backButton->setHidden(!hasBackButton);
    if (defaultUsername) {
        usernameTextField->setText(*defaultUsername);
        defaultUsername.reset();
    }
    if (config->enableMobileLogin) {
        mobileRegisterButton->setHidden(true);
        mobileRegisterLabel->setHidden(true);
    }
}

void CorvaneCoinrailNewUserLoginViewController::viewWillAppear(bool animated) {
    CorvaneCoinrailBaseViewController::viewWillAppear(animated);
    placeCloseButton(closeButton, contentView);
}

void CorvaneCoinrailNewUserLoginViewController::viewDidAppear(bool animated) {
    CorvaneCoinrailBaseViewController::viewDidAppear(animated);
    if (errorMessageFromPreviousView && !errorMessageFromPreviousView->empty()) {
        const std::string message = *errorMessageFromPreviousView;
        errorMessageFromPreviousView.reset();
        showErrorMessage(message, errorLabel);
    }
}

void CorvaneCoinrailNewUserLoginViewController::keyboardWillShow() {
    const CGFloat viewCenterY = CGRectGetMidY(view()->bounds());
    if (viewCenterY - contentView->center().y > 1) return;
    const bool phone = UI_USER_INTERFACE_IDIOM() != UIUserInterfaceIdiomPad;
    const CGFloat screenHeight = UIScreen::mainScreen()->bounds().size.height;
    CGFloat shift = 0;
    if (phone && isLandscape())
        shift = screenHeight < 400 ? 62 : 40;
    else if (phone && screenHeight < 481)
        shift = 40;
    if (shift == 0) return;
    const auto panel = contentView;
    const auto close = closeButton;
    UIView::animateWithDuration(0.2, [panel, close, shift] {
        panel->setCenter(CGPointMake(panel->center().x, panel->center().y - shift));
        close->setCenter(CGPointMake(close->center().x, close->center().y - shift));
    });
}

void CorvaneCoinrailNewUserLoginViewController::keyboardWillHide() {
    const CGFloat viewCenterY = CGRectGetMidY(view()->bounds());
    const CGFloat d = viewCenterY - contentView->center().y;
    if (static_cast<long>(d) < 2) return;
    const auto panel = contentView;
    const auto close = closeButton;
    UIView::animateWithDuration(0.3, [panel, close, d, viewCenterY] {
        panel->setCenter(CGPointMake(panel->center().x, viewCenterY));
        close->setCenter(CGPointMake(close->center().x, close->center().y + d));
    });
}

void CorvaneCoinrailNewUserLoginViewController::updateSuggestionList(const std::string& text) {
    ZUN_ASSERT_MAIN_THREAD();
    const std::string local = text.substr(0, text.find('@'));
    suggestionList.clear();
    if (!text.empty()) {
        for (const auto& domain : suggestionSuffix) {
            std::string candidate = local + "@" + domain;
            if (candidate.rfind(text, 0) == 0) suggestionList.push_back(std::move(candidate));
        }
    }
    suggestionTableView->reloadData();
    const bool hide = suggestionList.empty() || (suggestionList.size() == 1 && suggestionList.front() == text);
    suggestionTableView->setHidden(hide);
}

CGFloat CorvaneCoinrailNewUserLoginViewController::calculateSuggestionUserTableViewHeight() const {
    ZUN_ASSERT_MAIN_THREAD();
    return dropDownListHeight(suggestionList.size(), usernameWrapperView->frame().size.height);
}

void CorvaneCoinrailNewUserLoginViewController::resizeSuggestionTable() {
    CGRect frame = suggestionTableView->frame();
    frame.size.height = calculateSuggestionUserTableViewHeight();
    suggestionTableView->setFrame(frame);
}

void CorvaneCoinrailNewUserLoginViewController::dropFakePassword() {
    if (!fakePassword) return;
    fakePassword = false;
    passwordTextField->setText(std::string());
}

bool CorvaneCoinrailNewUserLoginViewController::textFieldShouldChangeCharactersInRange(
    const std::shared_ptr<UITextField>& field, NSRange range, const std::string& replacement) {
    bool allow = true;
    if (field == usernameTextField) {
        const auto next = PlatformTextInput::replacing(field->text(), range, replacement);
        updateSuggestionList(next.value_or(field->text()));
        dropFakePassword();
    } else if (field == passwordTextField && fakePassword) {
        // The placeholder stands for a saved login, not for typed text: the
        // first edit starts a new password.
        dropFakePassword();
        passwordTextField->setText(replacement);
        allow = false;
    }
    resizeSuggestionTable();
    return allow;
}

bool CorvaneCoinrailNewUserLoginViewController::textFieldShouldClear(const std::shared_ptr<UITextField>& field) {
    if (field == usernameTextField) {
        updateSuggestionList(std::string());
        dropFakePassword();
    } else if (field == passwordTextField) {
        fakePassword = false;
    }
    resizeSuggestionTable();
    return true;
}

bool CorvaneCoinrailNewUserLoginViewController::textFieldShouldReturn(const std::shared_ptr<UITextField>& field) {
    if (field == usernameTextField)
        passwordTextField->becomeFirstResponder();
    else if (field == passwordTextField)
        field->resignFirstResponder();
    return true;
}

NSInteger CorvaneCoinrailNewUserLoginViewController::numberOfRowsInSection(UITableView&, NSInteger) {
    return static_cast<NSInteger>(suggestionList.size());
}

std::shared_ptr<UITableViewCell> CorvaneCoinrailNewUserLoginViewController::cellForRowAtIndexPath(
    UITableView& table, NSIndexPath indexPath) {
    auto cell = CorvaneCoinrailSuggestionTableViewCell::dequeueFromTableView(table);
    const auto row = static_cast<size_t>(indexPath.row);
    cell->usernameLabel()->setText(row < suggestionList.size() ? suggestionList[row] : std::string());
    return cell;
}

void CorvaneCoinrailNewUserLoginViewController::didSelectRowAtIndexPath(UITableView& table, NSIndexPath indexPath) {
    const auto row = static_cast<size_t>(indexPath.row);
    if (row < suggestionList.size()) usernameTextField->setText(suggestionList[row]);
    suggestionTableView->setHidden(true);
    table.deselectRowAtIndexPath(indexPath, true);
}

void CorvaneCoinrailNewUserLoginViewController::updateUsernameAndPasswordTextFieldByUsername(
    const std::optional<std::string>& username) {
    ZUN_ASSERT_MAIN_THREAD();
    fakePassword = false;
    if (!username) {
        usernameTextField->setText(std::string());
        passwordTextField->setText(std::string());
        return;
    }
    usernameTextField->setText(*username);
    const Json accounts = CorvaneCoinrailLoginModel::sharedModel()->getAllUserLoginInfo();
    bool hasToken = false;
    if (accounts.is_object()) {
        const auto record = accounts.find(*username);
        if (record != accounts.end() && record->is_object()) {
            const auto token = record->find("token");
            hasToken = token != record->end() && token->is_string() && !token->get<std::string>().empty();
        }
    }
    if (hasToken) {
        passwordTextField->setText(std::string(kFakePassword));
        fakePassword = true;
    } else {
        passwordTextField->setText(std::string());
    }
}

void CorvaneCoinrailNewUserLoginViewController::loginPressed() {
    ZUN_ASSERT_MAIN_THREAD();
    loginButton->setEnabled(false);
    const std::string username = usernameTextField->text();
    const std::string password = passwordTextField->text();
    std::optional<std::string> problem;
    if (username.empty())
        problem = "请输入澜庭邮箱";
    else if (username.find('@') == std::string::npos)
        problem = "请输入完整的帐号 如: " + username + "@" + suggestionSuffix.front();
    else if (password.empty())
        problem = "请输入登录密码";
    if (problem) {
        showErrorMessage(*problem, errorLabel);
        loginButton->setEnabled(true);
        return;
    }
    view()->endEditing(true);
    ZUNProgressHUD::showWithMaskType(ZUNProgressHUDMaskType::Clear);
    std::weak_ptr<CorvaneCoinrailNewUserLoginViewController> weak = self<CorvaneCoinrailNewUserLoginViewController>();
    const auto model = CorvaneCoinrailLoginModel::sharedModel();
    const auto succeeded = bindWeak(weak, &CorvaneCoinrailNewUserLoginViewController::loginSucceeded);
    if (fakePassword) {
        model->checkTokenFromServer(username, succeeded, [weak, username](long, const std::string& message) {
            const auto strong = weak.lock();
            if (!strong) return;
            strong->loginButton->setEnabled(true);
            ZUNProgressHUD::dismiss();
            strong->updateUsernameAndPasswordTextFieldByUsername(username);
            CorvaneCoinrailLog::debug("check token failed: " + message);
            strong->showErrorMsgInHUD(message);
        });
        return;
    }
    model->login(username, password, succeeded, [weak, username](const std::string& message) {
        const auto strong = weak.lock();
        if (!strong) return;
        strong->loginButton->setEnabled(true);
        ZUNProgressHUD::dismiss();
        strong->showErrorMessage(message, strong->errorLabel);
        strong->updateUsernameAndPasswordTextFieldByUsername(username);
    });
}

void CorvaneCoinrailNewUserLoginViewController::loginSucceeded() {
    loginButton->setEnabled(true);
    ZUNProgressHUD::dismiss();
    CorvaneCoinrailScheduler::sharedInstance()->loginGame();
    // A login closes the whole SDK dialog, also when this card was pushed
    // onto another login screen.
    dismissStack();
}

void CorvaneCoinrailNewUserLoginViewController::openRegisterURL(bool forMobile) {
    std::weak_ptr<CorvaneCoinrailNewUserLoginViewController> weak = self<CorvaneCoinrailNewUserLoginViewController>();
    CorvaneCoinrailLoginModel::sharedModel()->getRegisterURLString(
        false, forMobile,
        [weak](const std::optional<std::string>& url) {
            const auto strong = weak.lock();
            if (!strong || !url) return;
            CorvaneCoinrailLog::debug("register url is " + CorvaneCoinrailMaskedURLForLog(*url));
            strong->gotoLoginWebViewControllerWithURLString(*url, std::string("快速注册"), std::string("register"));
        },
        [weak](const std::string& message) {
            if (const auto strong = weak.lock()) strong->showErrorMessage(message, strong->errorLabel);
        });
}

void CorvaneCoinrailNewUserLoginViewController::registerPressed() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!config->enablePassmereRegister) return;
    openRegisterURL(false);
    CorvaneCoinrailTracer::sharedInstance()->logRegisterClicked("email");
}

void CorvaneCoinrailNewUserLoginViewController::registerWithTelephonePressed() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!config->enableMobileRegister) return;
    const std::string defaultAddress = CorvaneCoinrailDeployment::current().passmereMobileRegister;
    if (config->mobileRegister && !defaultAddress.empty() && *config->mobileRegister == defaultAddress)
        gotoLoginWebViewControllerWithURLString(defaultAddress, std::string("手机号码注册"), std::nullopt);
    else
        openRegisterURL(true);
    CorvaneCoinrailTracer::sharedInstance()->logRegisterClicked("mobile");
}

void CorvaneCoinrailNewUserLoginViewController::forgetPassword() {
    ZUN_ASSERT_MAIN_THREAD();
    const std::string origin = newUserLoginOrigin(CorvaneCoinrailDeployment::current().passmereMobileRegister);
    if (origin.rfind("https://", 0) != 0) {
        CorvaneCoinrailLog::always("password recovery page not configured");
        showErrorMessage("找回密码页面暂不可用", errorLabel);
        return;
    }
    gotoLoginWebViewControllerWithURLString(origin + "/reg/reg_mob2_retake_pw.jsp", std::string("忘记密码"),
                                            std::nullopt);
}

void CorvaneCoinrailNewUserLoginViewController::backgroundTapped() {
    ZUN_ASSERT_MAIN_THREAD();
    view()->endEditing(true);
}

void CorvaneCoinrailNewUserLoginViewController::backButtonPressed() {
    ZUN_ASSERT_MAIN_THREAD();
    if (const auto navigation = navigationController()) navigation->popViewControllerAnimated(false);
}

void CorvaneCoinrailNewUserLoginViewController::cancelAndDismiss() {
    ZUN_ASSERT_MAIN_THREAD();
    view()->endEditing(true);
    dismiss();
}
