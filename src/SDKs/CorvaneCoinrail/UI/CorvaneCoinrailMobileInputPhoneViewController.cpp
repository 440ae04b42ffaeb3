#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailMobileInputPhoneViewController.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UITapGestureRecognizer.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailUtils.h"
#include "SDKs/CorvaneCoinrail/Login/CorvaneCoinrailLoginModel.h"
#include "SDKs/CorvaneCoinrail/Manager/CorvaneCoinrailScheduler.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailScreenAction.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailTheme.h"
#include "Support/HUD/ZUNProgressHUD.h"

void CorvaneCoinrailMobileInputPhoneViewController::viewDidLoad() {
    CorvaneCoinrailBaseViewController::viewDidLoad();
    theme_ = CorvaneCoinrailTheme::sharedInstance();
    const auto root = view();
    root->setBackgroundColor(UIColor::whiteColor());
    const CGFloat width = root->bounds().size.width;
    const auto me = self<CorvaneCoinrailMobileInputPhoneViewController>();
    std::weak_ptr<CorvaneCoinrailMobileInputPhoneViewController> weak = me;
    root->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>(
        nullptr, bindWeak(weak, &CorvaneCoinrailMobileInputPhoneViewController::backgroundTapped)));

    phoneTextField_ = std::make_shared<UITextField>(CGRectMake(15, 20, width - 30, 44));
    phoneTextField_->setPlaceholder(std::string("请输入手机号"));
    phoneTextField_->setKeyboardType(UIKeyboardType::NumberPad);
    phoneTextField_->setFont(UIFont::systemFontOfSize(17));
    CorvaneCoinrailAddScreenAction(phoneTextField_, me,
                                   &CorvaneCoinrailMobileInputPhoneViewController::textFieldDidChange,
                                   UIControlEventEditingChanged, "textFieldDidChange");
    root->addSubview(phoneTextField_);
    line1_ = std::make_shared<UIView>(CGRectMake(15, 64, width - 30, 1));
    root->addSubview(line1_);
    nextButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    nextButton_->setFrame(CGRectMake(15, 90, width - 30, 44));
    nextButton_->setTitle(std::string("下一步"), UIControlStateNormal);
    CorvaneCoinrailAddScreenAction(nextButton_, me, &CorvaneCoinrailMobileInputPhoneViewController::nextButtonPressed,
                                   UIControlEventTouchUpInside, "nextButtonPressed");
    root->addSubview(nextButton_);
    setupView();
}

void CorvaneCoinrailMobileInputPhoneViewController::setupView() {
    setupNavbar();
    theme_->renderButton(nextButton_);
    theme_->renderSplitLine(line1_);
    phoneTextField_->setDelegate(self<CorvaneCoinrailMobileInputPhoneViewController>());
}

void CorvaneCoinrailMobileInputPhoneViewController::setupNavbar() {
    setTitle(std::string("澜庭手机帐号登录"));
    theme_->renderNavigationController(self<CorvaneCoinrailMobileInputPhoneViewController>());
}

void CorvaneCoinrailMobileInputPhoneViewController::viewDidAppear(bool animated) {
    CorvaneCoinrailBaseViewController::viewDidAppear(animated);
    phoneTextField_->becomeFirstResponder();
}

void CorvaneCoinrailMobileInputPhoneViewController::textFieldDidBeginEditing(const std::shared_ptr<UITextField>&) {
    line1_->setBackgroundColor(theme_->splitLineHighlightColor);
}

void CorvaneCoinrailMobileInputPhoneViewController::textFieldDidEndEditing(const std::shared_ptr<UITextField>&) {
    line1_->setBackgroundColor(theme_->splitLineColor);
}

bool CorvaneCoinrailMobileInputPhoneViewController::textFieldShouldReturn(const std::shared_ptr<UITextField>&) {
    view()->endEditing(true);
    nextButtonPressed();
    return true;
}

std::string CorvaneCoinrailMobileInputPhoneViewController::digits() const {
    std::string text = phoneTextField_->text();
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return text;
}

void CorvaneCoinrailMobileInputPhoneViewController::textFieldDidChange() {
    const std::string raw = phoneTextField_->text();
    // The grouping works on ASCII digits and spaces; byte lengths are
    // character lengths for them.
    nextButton_->setEnabled(CorvaneCoinrailUtils::checkPhoneNumber(digits()) && raw.size() < 14);
    const bool grew = raw.size() > previousTextOfPhoneTextField_.size();
    if (raw.size() == 4 || raw.size() == 9) {
        if (grew)
            phoneTextField_->setText(raw.substr(0, raw.size() - 1) + " " + raw.back());
        else
            phoneTextField_->setText(raw.substr(0, raw.size() - 1));
    }
    previousTextOfPhoneTextField_ = phoneTextField_->text();
}

void CorvaneCoinrailMobileInputPhoneViewController::nextButtonPressed() {
    const std::string number = digits();
    if (!nextButton_->isEnabled() || number.empty()) return;
    view()->endEditing(true);
    ZUNProgressHUD::showWithStatus("验证手机号...");
    std::weak_ptr<CorvaneCoinrailMobileInputPhoneViewController> weak =
        self<CorvaneCoinrailMobileInputPhoneViewController>();
    CorvaneCoinrailLoginModel::sharedModel()->mobileCheckStatusForPhoneNumber(
        number,
        [weak, number](const Json& reply) {
            ZUNProgressHUD::dismiss();
            const auto strong = weak.lock();
            if (!strong) return;
            CorvaneCoinrailScheduler::sharedInstance()->setCurrentOperatingPhoneNumber(number);
            if (CorvaneCoinrail_bool(reply, "passSet"))
                strong->passwordLoginWithPhone(number);
            else
                strong->authCodeLoginWithPhone(number);
        },
        [weak, number](long code, const std::string& message) {
            ZUNProgressHUD::dismiss();
            const auto strong = weak.lock();
            if (!strong) return;
            if (code == 420)
                strong->authCodeLoginWithPhone(number);
            else
                strong->promptErrorMsg(message);
        });
}

void CorvaneCoinrailMobileInputPhoneViewController::authCodeLoginWithPhone(const std::string& phone) {
    CorvaneCoinrailScheduler::sharedInstance()->setCurrentOperatingPhoneNumber(phone);
    CorvaneCoinrailViewControllerRouter::sharedRouter()->routeToPath(
        std::string("mobileSMSLogin"), self<UIViewController>(),
        Json{{"didSendMessage", true}, {"disablePasswordLogin", true}}, 0);
}

void CorvaneCoinrailMobileInputPhoneViewController::passwordLoginWithPhone(const std::string&) {
    CorvaneCoinrailViewControllerRouter::sharedRouter()->routeToPath(std::string("mobilePassowrdLogin"),
                                                                     self<UIViewController>(), Json::object(), 0);
}

void CorvaneCoinrailMobileInputPhoneViewController::backgroundTapped() {
    phoneTextField_->resignFirstResponder();
}
