#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailMobilePasswordLoginViewController.h"

#include <nlohmann/json.hpp>

#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailAccountData.h"
#include "SDKs/CorvaneCoinrail/Login/CorvaneCoinrailLoginModel.h"
#include "SDKs/CorvaneCoinrail/Manager/CorvaneCoinrailScheduler.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailScreenAction.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailTheme.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

constexpr const char* kPasswordLoginRecoverTitle = "找回手机密码";
constexpr const char* kPasswordLoginBySmsTitle = "通过短信验证码登录";

}  // namespace

void CorvaneCoinrailMobilePasswordLoginViewController::viewDidLoad() {
    CorvaneCoinrailBaseViewController::viewDidLoad();
    theme_ = CorvaneCoinrailTheme::sharedInstance();
    phoneNumber_ = CorvaneCoinrailScheduler::sharedInstance()->currentOperatingPhoneNumber();
    model_ = CorvaneCoinrailLoginModel::sharedModel();
    buildViews();
    setupView();
}

void CorvaneCoinrailMobilePasswordLoginViewController::buildViews() {
    const auto root = view();
    root->setBackgroundColor(UIColor::whiteColor());
    const CGFloat width = root->bounds().size.width;
    const auto me = self<CorvaneCoinrailMobilePasswordLoginViewController>();
    std::weak_ptr<CorvaneCoinrailMobilePasswordLoginViewController> weak = me;

    backgroundControl_ = std::make_shared<UIControl>(root->bounds());
    backgroundControl_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    CorvaneCoinrailAddScreenAction(backgroundControl_, me,
                                   &CorvaneCoinrailMobilePasswordLoginViewController::backgroundTapped,
                                   UIControlEventTouchUpInside, "backgroundTapped");
    root->addSubview(backgroundControl_);

    currentPhoneLabel_ = std::make_shared<UILabel>(CGRectMake(20, 20, width - 40, 20));
    currentPhoneLabel_->setFont(UIFont::systemFontOfSize(14));
    root->addSubview(currentPhoneLabel_);

    passwordTextField_ = std::make_shared<UITextField>(CGRectMake(20, 56, width - 40, 44));
    passwordTextField_->setFont(UIFont::systemFontOfSize(15));
    passwordTextField_->setPlaceholder(std::string("请输入登录密码"));
    passwordTextField_->setSecureTextEntry(true);
    passwordTextField_->setClearButtonMode(UITextFieldViewMode::WhileEditing);
    passwordTextField_->setReturnKeyType(UIReturnKeyType::Go);
    CorvaneCoinrailAddScreenAction(passwordTextField_, me,
                                   &CorvaneCoinrailMobilePasswordLoginViewController::textFieldDidChange,
                                   UIControlEventEditingChanged, "textFieldDidChange");
    root->addSubview(passwordTextField_);

    line_ = std::make_shared<UIView>(CGRectMake(20, 100, width - 40, 1));
    root->addSubview(line_);

    loginButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    loginButton_->setFrame(CGRectMake(20, 124, width - 40, 44));
    loginButton_->setTitle(std::string("登录"), UIControlStateNormal);
    CorvaneCoinrailAddScreenAction(loginButton_, me,
                                   &CorvaneCoinrailMobilePasswordLoginViewController::loginButtonPressed,
                                   UIControlEventTouchUpInside, "loginButtonPressed");
    root->addSubview(loginButton_);

    helpButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    helpButton_->setFrame(CGRectMake(width - 120, 180, 100, 30));
    helpButton_->setTitle(std::string("遇到问题?"), UIControlStateNormal);
    helpButton_->titleLabel()->setFont(UIFont::systemFontOfSize(13));
    helpButton_->setTitleColor(CorvaneCoinrailTheme::textGreenColor(), UIControlStateNormal);
    CorvaneCoinrailAddScreenAction(helpButton_, me, &CorvaneCoinrailMobilePasswordLoginViewController::askForHelp,
                                   UIControlEventTouchUpInside, "askForHelp");
    root->addSubview(helpButton_);
}

void CorvaneCoinrailMobilePasswordLoginViewController::setupView() {
    setupNavbar();
    theme_->renderButton(loginButton_);
    theme_->renderSplitLine(line_);
    passwordTextField_->setDelegate(std::dynamic_pointer_cast<UITextFieldDelegate>(shared_from_this()));
    // A number the theme cannot group is shown as it is.
    const std::string number = theme_->prettyPhoneNumber(phoneNumber_).value_or(phoneNumber_.value_or(""));
    currentPhoneLabel_->setText("即将登录手机号+86 " + number);
}

void CorvaneCoinrailMobilePasswordLoginViewController::setupNavbar() {
    navigationItem()->setTitle(std::string("澜庭手机帐号登录"));
    theme_->renderNavigationController(self<CorvaneCoinrailBaseViewController>());
}

void CorvaneCoinrailMobilePasswordLoginViewController::viewDidAppear(bool animated) {
    CorvaneCoinrailBaseViewController::viewDidAppear(animated);
    passwordTextField_->becomeFirstResponder();
}

void CorvaneCoinrailMobilePasswordLoginViewController::textFieldDidBeginEditing(const std::shared_ptr<UITextField>&) {
    line_->setBackgroundColor(theme_->splitLineHighlightColor);
}

void CorvaneCoinrailMobilePasswordLoginViewController::textFieldDidEndEditing(const std::shared_ptr<UITextField>&) {
    line_->setBackgroundColor(theme_->splitLineColor);
}

void CorvaneCoinrailMobilePasswordLoginViewController::textFieldDidChange() {
    ZUN_ASSERT_MAIN_THREAD();
    loginButton_->setEnabled(!passwordTextField_->text().empty());
}

bool CorvaneCoinrailMobilePasswordLoginViewController::textFieldShouldReturn(
    const std::shared_ptr<UITextField>& field) {
    if (field) field->resignFirstResponder();
    loginButtonPressed();
    return true;
}

void CorvaneCoinrailMobilePasswordLoginViewController::backgroundTapped() {
    ZUN_ASSERT_MAIN_THREAD();
    passwordTextField_->resignFirstResponder();
}

void CorvaneCoinrailMobilePasswordLoginViewController::goBack() {
    ZUN_ASSERT_MAIN_THREAD();
    if (const auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void CorvaneCoinrailMobilePasswordLoginViewController::loginButtonPressed() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!loginButton_->isEnabled()) return;
    const std::string password = passwordTextField_->text();
    if (password.empty()) return;
    passwordTextField_->resignFirstResponder();
    ZUNProgressHUD::showWithStatus("登录中...", ZUNProgressHUDMaskType::None);
    std::weak_ptr<CorvaneCoinrailMobilePasswordLoginViewController> weak =
        self<CorvaneCoinrailMobilePasswordLoginViewController>();
    model_->mobilePasswordLoginWithPhoneNumber(
        phoneNumber_.value_or(""), password,
        [weak](const std::shared_ptr<CorvaneCoinrailUser>& user, bool needSDKLogin) {
            ZUNProgressHUD::dismiss();
            if (const auto strong = weak.lock()) strong->finishLogin(user, needSDKLogin);
        },
        [weak](long code, const std::string& message) {
            ZUNProgressHUD::dismiss();
            if (const auto strong = weak.lock()) strong->loginFailed(code, message);
        });
}

void CorvaneCoinrailMobilePasswordLoginViewController::finishLogin(const std::shared_ptr<CorvaneCoinrailUser>& user,
                                                                   bool needSDKLogin) {
    if (!needSDKLogin) {
        loginSuccessWithUser(user);
        return;
    }
    std::weak_ptr<CorvaneCoinrailMobilePasswordLoginViewController> weak =
        self<CorvaneCoinrailMobilePasswordLoginViewController>();
    model_->mobileLoginSDKServer(
        model_->accountData()->currentUsername.value_or(""),
        bindWeak(weak, &CorvaneCoinrailMobilePasswordLoginViewController::loginSuccessWithUser),
        bindWeak(weak, &CorvaneCoinrailMobilePasswordLoginViewController::loginFailed));
}

void CorvaneCoinrailMobilePasswordLoginViewController::loginFailed(long code, const std::string& message) {
    if (CorvaneCoinrailScheduler::sharedInstance()->handleErrorCodeFromServer(code, self<UIViewController>())) return;
    promptErrorMsg(message);
}

void CorvaneCoinrailMobilePasswordLoginViewController::askForHelp() {
    ZUN_ASSERT_MAIN_THREAD();
    passwordTextField_->resignFirstResponder();
    auto sheet = std::make_shared<UIActionSheet>(
        std::nullopt, std::dynamic_pointer_cast<UIActionSheetDelegate>(shared_from_this()), std::string("取消"),
        std::nullopt, std::vector<std::string>{kPasswordLoginRecoverTitle, kPasswordLoginBySmsTitle});
    sheet->showInView(view());
}

void CorvaneCoinrailMobilePasswordLoginViewController::actionSheetClickedButtonAtIndex(
    const std::shared_ptr<UIActionSheet>& sheet, long buttonIndex) {
    const auto title = sheet ? sheet->buttonTitleAtIndex(buttonIndex) : std::nullopt;
    if (!title) return;
    std::weak_ptr<CorvaneCoinrailMobilePasswordLoginViewController> weak =
        self<CorvaneCoinrailMobilePasswordLoginViewController>();
    if (*title == kPasswordLoginRecoverTitle) {
        CorvaneCoinrailMobileSecurityCenter::getUrlStringForEntry(
            std::string("offline"), false,
            [weak](const std::string& url) {
                if (const auto strong = weak.lock())
                    CorvaneCoinrailViewControllerRouter::sharedRouter()->routeToPath(std::string("webMobile"), strong,
                                                                                     Json{{"urlString", url}}, 0);
            },
            [weak](long, const std::string& message) {
                if (const auto strong = weak.lock()) strong->promptErrorMsg(message);
            });
    } else if (*title == kPasswordLoginBySmsTitle) {
        CorvaneCoinrailViewControllerRouter::sharedRouter()->routeToPath(
            std::string("mobileSMSLogin"), self<UIViewController>(),
            Json{{"phoneNumber", phoneNumber_.value_or("")}, {"disablePasswordLogin", false}}, 0);
    }
}
