#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailMobileBindEmailViewController.h"

#include <nlohmann/json.hpp>

#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITextField.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailAccountData.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailUtils.h"
#include "SDKs/CorvaneCoinrail/Login/CorvaneCoinrailLoginModel.h"
#include "SDKs/CorvaneCoinrail/Manager/CorvaneCoinrailScheduler.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailCommon.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailTheme.h"

void CorvaneCoinrailMobileBindEmailViewController::viewDidLoad() {
    phoneNumber_ = CorvaneCoinrailScheduler::sharedInstance()->currentOperatingPhoneNumber();
    CorvaneCoinrailMobileFormViewController::viewDidLoad();
}

void CorvaneCoinrailMobileBindEmailViewController::setupViews() {
    const auto panel = backgroundView();
    const CGFloat left = isLandscape() ? 56 : 11;
    auto title = std::make_shared<UILabel>(CGRectMake(left, 12, 288, 30));
    title->setText(std::string("绑定密保邮箱"));
    title->setTextAlignment(NSTextAlignmentCenter);
    panel->addSubview(title);

    textFieldWrapper_ = std::make_shared<UIView>(CGRectMake(left, 60, 288, 44));
    CorvaneCoinrailTheme::renderWrapperView(textFieldWrapper_);
    panel->addSubview(textFieldWrapper_);
    emailTextField_ = std::make_shared<UITextField>(CGRectMake(10, 0, 268, 44));
    emailTextField_->setPlaceholder(std::string("请输入常用邮箱"));
    emailTextField_->setClearsOnBeginEditing(true);
    emailTextField_->setKeyboardType(UIKeyboardType::EmailAddress);
    textFieldWrapper_->addSubview(emailTextField_);

    bindEmailTipLabel_ = std::make_shared<UILabel>(CGRectMake(left, 110, 288, 40));
    CorvaneCoinrailTheme::renderMobileTipLabel(bindEmailTipLabel_);
    bindEmailTipLabel_->setNumberOfLines(0);
    bindEmailTipLabel_->setText(
        std::string("邮箱绑定只用于验证帐号、找回密码，不作为帐号同时使用，邮箱绑定后不可更换。"));
    panel->addSubview(bindEmailTipLabel_);

    const auto data = CorvaneCoinrailLoginModel::sharedModel()->accountData();
    const std::string accountName = data->currentUsername.value_or("");
    if (data->bindEmails.is_object()) {
        const auto it = data->bindEmails.find(accountName);
        if (it != data->bindEmails.end() && it->is_string()) email_ = it->get<std::string>();
    }
    if (email_) emailTextField_->setText(CorvaneCoinrailUtils::emailWithMask(email_));

    std::weak_ptr<CorvaneCoinrailMobileBindEmailViewController> weak =
        self<CorvaneCoinrailMobileBindEmailViewController>();
    sendEmailButton_ =
        addPanelButton("发送验证邮件", CGRectMake(left, 160, 288, 44),
                       bindWeak(weak, &CorvaneCoinrailMobileBindEmailViewController::sendEmailButtonPressed),
                       "sendEmailButtonPressed");
}

void CorvaneCoinrailMobileBindEmailViewController::goBack() {
    if (currentStatus == 4) {
        closeDialog();
        return;
    }
    CorvaneCoinrailMobileFormViewController::goBack();
}

void CorvaneCoinrailMobileBindEmailViewController::sendEmailButtonPressed() {
    const std::string text = emailTextField_->text();
    if (!CorvaneCoinrailUtils::checkEmailFormat(text)) {
        showErrorMessage("邮箱格式错误", errorLabel());
        return;
    }
    const bool keptStored = email_ && CorvaneCoinrailUtils::emailWithMask(email_) == std::optional<std::string>(text);
    const std::string address = keptStored ? *email_ : text;
    std::weak_ptr<CorvaneCoinrailMobileBindEmailViewController> weak =
        self<CorvaneCoinrailMobileBindEmailViewController>();
    CorvaneCoinrailCommon::promptForSendEmail(address, currentStatus, keptStored, self<UIViewController>(),
                                              bindWeak(weak, &CorvaneCoinrailMobileBindEmailViewController::enterGame),
                                              [weak](long, const std::string& message) {
                                                  if (const auto strong = weak.lock())
                                                      strong->showErrorMessage(message, strong->errorLabel());
                                              });
}

void CorvaneCoinrailMobileBindEmailViewController::enterGame() {
    CorvaneCoinrailScheduler::sharedInstance()->actionAfterDialogDismiss = 1;
    closeDialog();
}
