#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailMobileSettingPasswordViewController.h"

#include <nlohmann/json.hpp>

#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIDevice.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailAccountData.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailUtils.h"
#include "SDKs/CorvaneCoinrail/Login/CorvaneCoinrailLoginModel.h"
#include "SDKs/CorvaneCoinrail/Manager/CorvaneCoinrailScheduler.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailCommon.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailScreenAction.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailTheme.h"
#include "SDKs/CorvaneCoinrail/UI/UIAlertView+Block.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

constexpr const char* kSettingPasswordHide = "隐藏";
constexpr const char* kSettingPasswordShow = "显示";

// UTF-16 units, as the text field counts: a Chinese character is one.
size_t settingPasswordLength(const std::string& text) {
    size_t n = 0;
    for (const unsigned char c : text) {
        if ((c & 0xC0) == 0x80) continue;
        n += c >= 0xF0 ? 2 : 1;
    }
    return n;
}

}  // namespace

void CorvaneCoinrailMobileSettingPasswordViewController::viewDidLoad() {
    phoneNumber_ = CorvaneCoinrailScheduler::sharedInstance()->currentOperatingPhoneNumber();
    CorvaneCoinrailMobileFormViewController::viewDidLoad();
}

CGFloat CorvaneCoinrailMobileSettingPasswordViewController::liftForKeyboard() const {
    return cardLiftForKeyboard();
}

void CorvaneCoinrailMobileSettingPasswordViewController::setupViews() {
    const auto panel = backgroundView();
    const auto me = self<CorvaneCoinrailMobileSettingPasswordViewController>();
    std::weak_ptr<CorvaneCoinrailMobileSettingPasswordViewController> weak = me;
    const CGFloat hairline = CorvaneCoinrailTheme::hairline();
    const CGFloat left = isLandscape() ? 56 : 11;

    auto title = std::make_shared<UILabel>(CGRectMake(left, 12, 288, 30));
    title->setText(std::string("设置密码"));
    title->setTextAlignment(NSTextAlignmentCenter);
    panel->addSubview(title);

    passwordWrapper_ = std::make_shared<UIView>(CGRectMake(left, 60, 288, 44));
    passwordWrapper_->layer()->setBorderColor(CorvaneCoinrailTheme::borderColor()->CGColor());
    passwordWrapper_->layer()->setBorderWidth(hairline);
    panel->addSubview(passwordWrapper_);

    passwordIconImageView_ = std::make_shared<UIImageView>(CGRectMake(0, 0, 15, 15));
    passwordIconImageView_->setImage(CorvaneCoinrailTheme::image("CorvaneCoinrail.bundle/mobile-lock.png"));
    passwordIconImageView_->setCenter(CGPointMake(17.5, passwordWrapper_->bounds().size.height / 2));
    passwordWrapper_->addSubview(passwordIconImageView_);

    passwordTextField_ = std::make_shared<UITextField>(CGRectMake(35, 0, 193, 44));
    passwordTextField_->setPlaceholder(std::string("请输入6-16位密码"));
    // Shown in the clear at first: the button offers to hide it.
    passwordTextField_->setSecureTextEntry(false);
    passwordTextField_->setDelegate(me);
    CorvaneCoinrailAddScreenAction(passwordTextField_, me,
                                   &CorvaneCoinrailMobileSettingPasswordViewController::textFieldDidChange,
                                   UIControlEventEditingChanged, "textFieldDidChange");
    passwordWrapper_->addSubview(passwordTextField_);

    passwordHiddenButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    passwordHiddenButton_->setFrame(CGRectMake(228, 0, 60, 44));
    passwordHiddenButton_->layer()->setBorderWidth(0);
    passwordHiddenButton_->setTitle(std::string(kSettingPasswordHide), UIControlStateNormal);
    passwordHiddenButton_->setTitleColor(CorvaneCoinrailTheme::greenTextColor(), UIControlStateNormal);
    CorvaneCoinrailAddScreenAction(passwordHiddenButton_, me,
                                   &CorvaneCoinrailMobileSettingPasswordViewController::clickPasswordHiddenButton,
                                   UIControlEventTouchUpInside, "clickPasswordHiddenButton");
    passwordWrapper_->addSubview(passwordHiddenButton_);

    const CGRect hiddenFrame = passwordHiddenButton_->frame();
    auto rule = std::make_shared<UIView>(CGRectMake(hiddenFrame.origin.x, 5, hairline, hiddenFrame.size.height - 10));
    rule->setBackgroundColor(CorvaneCoinrailTheme::borderColor());
    passwordWrapper_->addSubview(rule);

    const CGRect box = passwordWrapper_->frame();
    passStrengthWrapperView_ = std::make_shared<UIView>(CGRectMake(left, box.origin.y + box.size.height + 6, 288, 16));
    for (size_t i = 0; i < passStrengthLabels_.size(); ++i) {
        auto bar = std::make_shared<UILabel>(CGRectMake(static_cast<CGFloat>(i) * 97, 0, 94, 16));
        bar->setTextAlignment(NSTextAlignmentCenter);
        bar->setFont(UIFont::systemFontOfSize(11));
        bar->setTextColor(UIColor::whiteColor());
        passStrengthWrapperView_->addSubview(bar);
        passStrengthLabels_[i] = bar;
    }
    panel->addSubview(passStrengthWrapperView_);

    conformButton_ = addPanelButton(
        "下一步", CGRectMake(left, 150, 288, 44),
        bindWeak(weak, &CorvaneCoinrailMobileSettingPasswordViewController::nextButtonPressed), "nextButtonPressed");
    if (currentStatus == 4) conformButton_->setTitle(std::string("确定"), UIControlStateNormal);
    updatePasswordStrengthLabel();
}

void CorvaneCoinrailMobileSettingPasswordViewController::backgroundTapped() {
    passwordTextField_->resignFirstResponder();
}

void CorvaneCoinrailMobileSettingPasswordViewController::goBack() {
    if (currentStatus == 4) {
        closeDialog();
        return;
    }
    CorvaneCoinrailMobileFormViewController::goBack();
}

void CorvaneCoinrailMobileSettingPasswordViewController::clickPasswordHiddenButton() {
    if (passwordHiddenButton_->currentTitle() == std::optional<std::string>(kSettingPasswordHide)) {
        passwordTextField_->setSecureTextEntry(true);
        passwordHiddenButton_->setTitle(std::string(kSettingPasswordShow), UIControlStateNormal);
    } else {
        passwordTextField_->setSecureTextEntry(false);
        passwordHiddenButton_->setTitle(std::string(kSettingPasswordHide), UIControlStateNormal);
    }
}

void CorvaneCoinrailMobileSettingPasswordViewController::textFieldDidChange() {
    updatePasswordStrengthLabel();
}

void CorvaneCoinrailMobileSettingPasswordViewController::updatePasswordStrengthLabel() {
    static const std::array<const char*, 3> words{"弱", "中", "强"};
    const int strength = CorvaneCoinrailUtils::passwordStrength(passwordTextField_->text());
    for (int i = 0; i < 3; ++i) {
        const auto& bar = passStrengthLabels_[static_cast<size_t>(i)];
        const bool green = i <= strength;
        bar->setBackgroundColor(green ? CorvaneCoinrailTheme::greenButtonColor() : CorvaneCoinrailTheme::grayColor());
        bar->setText(i == strength ? std::optional<std::string>(words[static_cast<size_t>(i)]) : std::string());
    }
}

void CorvaneCoinrailMobileSettingPasswordViewController::nextButtonPressed() {
    passwordTextField_->resignFirstResponder();
    const std::string& text = passwordTextField_->text();
    const size_t length = settingPasswordLength(text);
    if (length < 6 || length > 16) {
        showErrorMessage("密码长度应控制在6-16个字符之内", errorLabel());
        return;
    }
    if (CorvaneCoinrailUtils::passwordStrength(text) == 0) {
        std::weak_ptr<CorvaneCoinrailMobileSettingPasswordViewController> weak =
            self<CorvaneCoinrailMobileSettingPasswordViewController>();
        showWithTitle(std::string("提示"),
                      std::string("密码强度较弱，建议使用字母、数字或符号混合的组合密码，确认设置这个密码吗？"),
                      std::string("返回"), {"确定"}, [weak](const std::shared_ptr<UIAlertView>& alert, long index) {
                          const auto strong = weak.lock();
                          if (strong && alert && alert->buttonTitleAtIndex(index) == std::optional<std::string>("确定"))
                              strong->setPassword();
                      });
        return;
    }
    setPassword();
}

void CorvaneCoinrailMobileSettingPasswordViewController::setPassword() {
    const auto model = CorvaneCoinrailLoginModel::sharedModel();
    const auto data = model->accountData();
    const std::string accountName = data->currentUsername.value_or("");
    const Json entry =
        data->mobileUserInfos.is_object() ? data->mobileUserInfos.value(accountName, Json::object()) : Json::object();
    if (!entry.is_object() || !entry.contains("passmereToken")) return;
    ZUNProgressHUD::showWithMaskType(ZUNProgressHUDMaskType::Clear);
    std::weak_ptr<CorvaneCoinrailMobileSettingPasswordViewController> weak =
        self<CorvaneCoinrailMobileSettingPasswordViewController>();
    model->mobileSetPassword(
        passwordTextField_->text(), accountName, "",
        [weak] {
            ZUNProgressHUD::dismiss();
            const auto strong = weak.lock();
            if (!strong) return;
            if (strong->currentStatus == 4) {
                strong->closeDialog();
            } else if (strong->currentStatus == 5 || strong->currentStatus == 3) {
                // After a registration, and before a recharge (which needs
                // both), the security e-mail comes next.
                CorvaneCoinrailCommon::presentMobileBindEmailFromViewController(strong, strong->currentStatus);
            } else {
                strong->checkIfNeedSetEmail([weak](bool needsEmail) {
                    const auto screen = weak.lock();
                    if (!screen) return;
                    if (needsEmail) {
                        CorvaneCoinrailCommon::presentMobileBindEmailFromViewController(screen, 1);
                        return;
                    }
                    const auto scheduler = CorvaneCoinrailScheduler::sharedInstance();
                    scheduler->bindResultStatus |= 1;
                    CorvaneCoinrailCommon::presentMobileEmailBindResultFromViewController(screen, "",
                                                                                          screen->currentStatus);
                });
            }
        },
        [weak](long code, const std::string& message) {
            ZUNProgressHUD::dismiss();
            const auto strong = weak.lock();
            if (!strong) return;
            if (!CorvaneCoinrailScheduler::sharedInstance()->handleErrorCodeFromServer(code, strong))
                strong->showErrorMessage(message, strong->errorLabel());
        });
}

void CorvaneCoinrailMobileSettingPasswordViewController::checkIfNeedSetEmail(
    const std::function<void(bool needsEmail)>& next) {
    bool needsEmail = false;
    if (currentStatus == 1) {
        const Json status = CorvaneCoinrailLoginModel::sharedModel()->accountData()->verifyStatus();
        needsEmail = status.is_object() && CorvaneCoinrail_bool(status, "need_email");
    }
    next(needsEmail);
}
