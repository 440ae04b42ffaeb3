#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailMobileSMSLoginViewController.h"

#include <nlohmann/json.hpp>

#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/NSStringUnicode.h"
#include "Platform/Foundation/NSTimer.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIControl.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailAccountData.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailDeployment.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailLog.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailUtils.h"
#include "SDKs/CorvaneCoinrail/Login/CorvaneCoinrailLoginModel.h"
#include "SDKs/CorvaneCoinrail/Manager/CorvaneCoinrailScheduler.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailAttachToKeyboardController.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailCommon.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailTheme.h"
#include "SDKs/CorvaneCoinrail/UI/UIAlertView+Block.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

using SMSLoginScreen = CorvaneCoinrailMobileSMSLoginViewController;

std::string smsLoginStatusText(std::int64_t seconds) {
    return "接收短信大概需要" + std::to_string(seconds) + "s";
}

}  // namespace

CorvaneCoinrailMobileSMSLoginViewController::CorvaneCoinrailMobileSMSLoginViewController() = default;

CorvaneCoinrailMobileSMSLoginViewController::~CorvaneCoinrailMobileSMSLoginViewController() {
    if (timer_) timer_->invalidate();
}

void CorvaneCoinrailMobileSMSLoginViewController::viewDidLoad() {
    CorvaneCoinrailBaseViewController::viewDidLoad();
    buildViews();
    theme_ = CorvaneCoinrailTheme::sharedInstance();
    phoneNumber_ = CorvaneCoinrailScheduler::sharedInstance()->currentOperatingPhoneNumber();
    model_ = CorvaneCoinrailLoginModel::sharedModel();
    disablePasswordLogin_ = false;
    if (params.is_object()) {
        if (const auto it = params.find("disablePasswordLogin"); it != params.end()) {
            if (JsonNumber::isNumber(*it)) disablePasswordLogin_ = JsonNumber::boolValue(*it);
        }
    }
    counterNum_ = 60;
    didCheckRule_ = true;
    setupView();
    sendAuthCode();
}

void CorvaneCoinrailMobileSMSLoginViewController::buildViews() {
    const CGRect b = view()->bounds();
    const CGFloat w = b.size.width;
    std::weak_ptr<SMSLoginScreen> weak = self<SMSLoginScreen>();
    const auto on = [weak](void (SMSLoginScreen::*action)()) {
        return [weak, action](const std::shared_ptr<UIControl>&) {
            if (const auto strong = weak.lock()) ((*strong).*action)();
        };
    };
    view()->setBackgroundColor(UIColor::whiteColor());
    auto background = std::make_shared<UIControl>(b);
    background->addTarget(nullptr, on(&SMSLoginScreen::backgroundTapped), UIControlEventTouchUpInside);
    view()->addSubview(background);

    currentPhoneLabel_ = std::make_shared<UILabel>(CGRectMake(20, 20, w - 40, 20));
    currentPhoneLabel_->setFont(UIFont::systemFontOfSize(14));
    view()->addSubview(currentPhoneLabel_);

    authCodeTextField_ = std::make_shared<UITextField>(CGRectMake(20, 56, w - 170, 44));
    authCodeTextField_->setPlaceholder(std::string("请输入验证码"));
    authCodeTextField_->setKeyboardType(UIKeyboardType::NumberPad);
    authCodeTextField_->addTarget(nullptr, on(&SMSLoginScreen::textFieldDidChange), UIControlEventEditingChanged);
    view()->addSubview(authCodeTextField_);

    authCodeStatusLabel_ = std::make_shared<UILabel>(CGRectMake(w - 150, 56, 130, 44));
    authCodeStatusLabel_->setFont(UIFont::systemFontOfSize(12));
    authCodeStatusLabel_->setTextAlignment(NSTextAlignmentRight);
    view()->addSubview(authCodeStatusLabel_);
    getAuthCodeButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    getAuthCodeButton_->setFrame(CGRectMake(w - 150, 56, 130, 44));
    getAuthCodeButton_->addTarget(nullptr, on(&SMSLoginScreen::sendAuthCodeAgain), UIControlEventTouchUpInside);
    view()->addSubview(getAuthCodeButton_);

    line_ = std::make_shared<UIView>(CGRectMake(20, 100, w - 40, 1));
    view()->addSubview(line_);

    loginButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    loginButton_->setFrame(CGRectMake(20, 120, w - 40, 44));
    loginButton_->setTitle(std::string("登录"), UIControlStateNormal);
    loginButton_->addTarget(nullptr, on(&SMSLoginScreen::loginButtonPressed), UIControlEventTouchUpInside);
    view()->addSubview(loginButton_);

    passwordLoginButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    passwordLoginButton_->setFrame(CGRectMake(20, 176, w - 40, 30));
    passwordLoginButton_->setTitle(std::string("使用密码登录"), UIControlStateNormal);
    passwordLoginButton_->addTarget(nullptr, on(&SMSLoginScreen::passwordLogin), UIControlEventTouchUpInside);
    view()->addSubview(passwordLoginButton_);

    // The terms row sits at the bottom; it rides above the keyboard.
    ruleContainerView_ = std::make_shared<UIView>(CGRectMake(20, b.size.height - 44, w - 40, 24));
    ruleContainerView_->setAutoresizingMask(UIViewAutoresizingFlexibleTopMargin);
    checkButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    checkButton_->setFrame(CGRectMake(0, 0, 24, 24));
    ruleContainerView_->addSubview(checkButton_);
    view()->addSubview(ruleContainerView_);
}

void CorvaneCoinrailMobileSMSLoginViewController::setupNavbar() {
    navigationItem()->setTitle(std::string("澜庭手机帐号登录"));
    theme_->renderNavigationController(self<CorvaneCoinrailBaseViewController>());
}

void CorvaneCoinrailMobileSMSLoginViewController::setupView() {
    setupNavbar();
    theme_->renderButton(loginButton_);
    theme_->renderSplitLine(line_);
    authCodeTextField_->setDelegate(std::dynamic_pointer_cast<UITextFieldDelegate>(shared_from_this()));

    const auto pretty = theme_->prettyPhoneNumber(phoneNumber_);
    currentPhoneLabel_->setText("即将登录手机号+86 " + pretty.value_or(phoneNumber_.value_or("")));

    checkButton_->setImage(CorvaneCoinrailTheme::image("CorvaneCoinrail.bundle/icon_check.png"), UIControlStateNormal);
    std::weak_ptr<SMSLoginScreen> weak = self<SMSLoginScreen>();
    checkButton_->addTarget(nullptr, bindWeak(weak, &SMSLoginScreen::checkBoxPressed), UIControlEventTouchUpInside);

    authCodeStatusLabel_->setText(smsLoginStatusText(counterNum_));
    getAuthCodeButton_->setTitle(std::string("点击获取验证码"), UIControlStateNormal);
    authCodeStatusLabel_->setHidden(false);
    getAuthCodeButton_->setHidden(true);
    startTimer();

    // The terms sentence; its two links are "rule" and "private".
    const CGRect check = checkButton_->frame();
    ruleLabel_ = std::make_shared<UILabel>(CGRectMake(check.size.width, 0, 300, 18));
    ruleLabel_->setCenter(CGPointMake(ruleLabel_->center().x, check.origin.y + check.size.height / 2));
    ruleLabel_->setText(std::string("我同意“服务条款”和“隐私政策”"));
    ruleLabel_->setFont(UIFont::systemFontOfSize(12));
    ruleLabel_->setTextColor(UIColor::blackColor());
    ruleLabel_->setUserInteractionEnabled(true);
    ruleContainerView_->addSubview(ruleLabel_);

    if (disablePasswordLogin_) passwordLoginButton_->setHidden(true);
}

void CorvaneCoinrailMobileSMSLoginViewController::viewDidAppear(bool animated) {
    CorvaneCoinrailBaseViewController::viewDidAppear(animated);
    if (attachController_) attachController_->detach();
    attachController_ = CorvaneCoinrailAttachToKeyboardController::initWithTargetView(ruleContainerView_);
    if (attachController_) attachController_->attach();
    authCodeTextField_->becomeFirstResponder();
}

void CorvaneCoinrailMobileSMSLoginViewController::viewDidDisappear(bool animated) {
    CorvaneCoinrailBaseViewController::viewDidDisappear(animated);
    if (attachController_) attachController_->detach();
}

void CorvaneCoinrailMobileSMSLoginViewController::startTimer() {
    stopTimer();
    counterNum_ = 60;
    authCodeStatusLabel_->setText(smsLoginStatusText(counterNum_));
    authCodeStatusLabel_->setHidden(false);
    getAuthCodeButton_->setHidden(true);
    std::weak_ptr<SMSLoginScreen> weak = self<SMSLoginScreen>();
    timer_ = NSTimer::scheduledTimerWithTimeInterval(1.0, true, bindWeak(weak, &SMSLoginScreen::handleTimer));
}

void CorvaneCoinrailMobileSMSLoginViewController::handleTimer() {
    counterNum_ -= 1;
    if (counterNum_ != 0) {
        authCodeStatusLabel_->setText(smsLoginStatusText(counterNum_));
        return;
    }
    getAuthCodeButton_->setHidden(false);
    getAuthCodeButton_->setTitle(std::string("重新获取验证码"), UIControlStateNormal);
    authCodeStatusLabel_->setHidden(true);
    counterNum_ = 60;
    stopTimer();
}

void CorvaneCoinrailMobileSMSLoginViewController::resetTimer() {
    stopTimer();
    authCodeStatusLabel_->setHidden(true);
    getAuthCodeButton_->setHidden(false);
    counterNum_ = 60;
}

void CorvaneCoinrailMobileSMSLoginViewController::stopTimer() {
    if (timer_) timer_->invalidate();
    timer_.reset();
}

void CorvaneCoinrailMobileSMSLoginViewController::sendAuthCode() {
    std::weak_ptr<SMSLoginScreen> weak = self<SMSLoginScreen>();
    model_->mobileAccountRegisterWithPhoneNumber(
        phoneNumber_.value_or(""),
        [weak] {
            const auto strong = weak.lock();
            if (!strong) return;
            CorvaneCoinrailScheduler::sharedInstance()->setCurrentOperatingPhoneNumber(strong->phoneNumber_);
            CorvaneCoinrailLog::debug("send auth code succ");
        },
        [weak](const std::string& text, const std::string& number) {
            const auto strong = weak.lock();
            if (!strong) return;
            strong->resetTimer();
            CorvaneCoinrailCommon::promptForSendingMessage(text, number, strong, [weak] {
                showWithTitle(std::string("提示"), std::string("发送短信成功"), std::string("确定"), {},
                              [weak](const std::shared_ptr<UIAlertView>&, long) {
                                  const auto screen = weak.lock();
                                  if (!screen) return;
                                  CorvaneCoinrailScheduler::sharedInstance()->setCurrentOperatingPhoneNumber(
                                      screen->phoneNumber_);
                                  screen->startTimer();
                              });
            });
        },
        [weak](long code, const std::string&) {
            const auto strong = weak.lock();
            if (!strong) return;
            strong->resetTimer();
            if (CorvaneCoinrailScheduler::sharedInstance()->handleErrorCodeFromServer(code, strong)) return;
            strong->promptErrorMsg("发送验证码失败");
        });
}

void CorvaneCoinrailMobileSMSLoginViewController::sendAuthCodeAgain() {
    ZUN_ASSERT_MAIN_THREAD();
    std::weak_ptr<SMSLoginScreen> weak = self<SMSLoginScreen>();
    model_->mobileAccountRegisterWithPhoneNumber(
        phoneNumber_.value_or(""),
        [weak] {
            const auto strong = weak.lock();
            if (!strong) return;
            CorvaneCoinrailLog::debug("send auth code succ");
            strong->startTimer();
        },
        [weak](const std::string& text, const std::string& number) {
            if (const auto strong = weak.lock())
                CorvaneCoinrailCommon::promptForSendingMessage(text, number, strong, nullptr);
        },
        bindWeak(weak, &SMSLoginScreen::showFailure));
}

void CorvaneCoinrailMobileSMSLoginViewController::checkBoxPressed() {
    ZUN_ASSERT_MAIN_THREAD();
    didCheckRule_ = !didCheckRule_;
    checkButton_->setImage(CorvaneCoinrailTheme::image(didCheckRule_ ? "CorvaneCoinrail.bundle/icon_check.png"
                                                                     : "CorvaneCoinrail.bundle/icon_uncheck.png"),
                           UIControlStateNormal);
}

void CorvaneCoinrailMobileSMSLoginViewController::ruleLinkTapped(const std::string& target) {
    ZUN_ASSERT_MAIN_THREAD();
    authCodeTextField_->resignFirstResponder();
    std::string title;
    std::string path;
    if (target == "rule") {
        title = "服务条款";
        path = "/yd/agreement";
    } else if (target == "private") {
        title = "隐私保护";
        path = "/yd/agreementGame";
    } else {
        return;
    }
    // The agreement pages live on the account system's site (its configured
    // HTTPS root).
    const std::string url = CorvaneCoinrailDeployment::current().passmereSecureRoot + path;
    CorvaneCoinrailViewControllerRouter::sharedRouter()->routeToPath("webLogin", self<UIViewController>(),
                                                                     Json{{"title", title}, {"urlString", url}}, 0);
}

void CorvaneCoinrailMobileSMSLoginViewController::textFieldDidBeginEditing(const std::shared_ptr<UITextField>&) {
    line_->setBackgroundColor(theme_->splitLineHighlightColor);
}

void CorvaneCoinrailMobileSMSLoginViewController::textFieldDidEndEditing(const std::shared_ptr<UITextField>&) {
    line_->setBackgroundColor(theme_->splitLineColor);
}

bool CorvaneCoinrailMobileSMSLoginViewController::textFieldShouldReturn(const std::shared_ptr<UITextField>& field) {
    if (field) field->resignFirstResponder();
    loginButtonPressed();
    return true;
}

void CorvaneCoinrailMobileSMSLoginViewController::textFieldDidChange() {
    ZUN_ASSERT_MAIN_THREAD();
    loginButton_->setEnabled(utf16Length(authCodeTextField_->text()) == 6);
}

void CorvaneCoinrailMobileSMSLoginViewController::loginButtonPressed() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!loginButton_->isEnabled()) return;
    if (!didCheckRule_) {
        promptErrorMsg("请确认服务条款");
        return;
    }
    const std::string code = authCodeTextField_->text();
    if (!CorvaneCoinrailUtils::checkAuthCode(code)) {
        promptErrorMsg("验证码格式错误");
        return;
    }
    authCodeTextField_->resignFirstResponder();
    ZUNProgressHUD::showWithStatus("登录中...", ZUNProgressHUDMaskType::None);
    std::weak_ptr<SMSLoginScreen> weak = self<SMSLoginScreen>();
    model_->mobileAccountCheckAuthCodeWithPhoneNumber(
        phoneNumber_.value_or(""), code,
        [weak](const std::shared_ptr<CorvaneCoinrailUser>& user, bool needSDKLogin) {
            ZUNProgressHUD::dismiss();
            if (const auto strong = weak.lock()) strong->loginSucceeded(needSDKLogin, user);
        },
        [weak](long failureCode, const std::string& message) {
            ZUNProgressHUD::dismiss();
            if (const auto strong = weak.lock()) strong->showFailure(failureCode, message);
        });
}

void CorvaneCoinrailMobileSMSLoginViewController::loginSucceeded(bool needSDKLogin,
                                                                 const std::shared_ptr<CorvaneCoinrailUser>& user) {
    if (!needSDKLogin) {
        loginSuccessWithUser(user);
        return;
    }
    std::weak_ptr<SMSLoginScreen> weak = self<SMSLoginScreen>();
    model_->mobileLoginSDKServer(model_->accountData()->currentUsername.value_or(""),
                                 bindWeak(weak, &SMSLoginScreen::loginSuccessWithUser),
                                 bindWeak(weak, &SMSLoginScreen::showFailure));
}

void CorvaneCoinrailMobileSMSLoginViewController::showFailure(long code, const std::string& message) {
    if (CorvaneCoinrailScheduler::sharedInstance()->handleErrorCodeFromServer(code, self<UIViewController>())) return;
    promptErrorMsg(message);
}

void CorvaneCoinrailMobileSMSLoginViewController::passwordLogin() {
    ZUN_ASSERT_MAIN_THREAD();
    authCodeTextField_->resignFirstResponder();
    CorvaneCoinrailViewControllerRouter::sharedRouter()->routeToPath("mobilePassowrdLogin", self<UIViewController>(),
                                                                     Json::object(), 0);
}

void CorvaneCoinrailMobileSMSLoginViewController::backgroundTapped() {
    ZUN_ASSERT_MAIN_THREAD();
    authCodeTextField_->resignFirstResponder();
}

void CorvaneCoinrailMobileSMSLoginViewController::goBack() {
    ZUN_ASSERT_MAIN_THREAD();
    if (const auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}
