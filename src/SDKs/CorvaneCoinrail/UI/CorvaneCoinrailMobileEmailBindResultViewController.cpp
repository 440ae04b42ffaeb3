#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailMobileEmailBindResultViewController.h"

#include <nlohmann/json.hpp>

#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailUtils.h"
#include "SDKs/CorvaneCoinrail/Manager/CorvaneCoinrailScheduler.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailTheme.h"

void CorvaneCoinrailMobileEmailBindResultViewController::configureFromRoute(const std::string& nib,
                                                                            const Json& routeParams, long type) {
    CorvaneCoinrailMobileFormViewController::configureFromRoute(nib, routeParams, type);
    if (routeParams.is_object()) email_ = CorvaneCoinrail_text(routeParams, "email").value_or("");
}

void CorvaneCoinrailMobileEmailBindResultViewController::setupViews() {
    const auto panel = backgroundView();
    const CGFloat left = isLandscape() ? 56 : 11;
    std::weak_ptr<CorvaneCoinrailMobileEmailBindResultViewController> weak =
        self<CorvaneCoinrailMobileEmailBindResultViewController>();
    tipLabel_ = std::make_shared<UILabel>(CGRectMake(left, 40, 288, 60));
    tipLabel_->setText(std::string(kInitialTip));
    panel->addSubview(tipLabel_);
    conformButton_ =
        addPanelButton("进入游戏", CGRectMake(left, 120, 288, 44),
                       bindWeak(weak, &CorvaneCoinrailMobileEmailBindResultViewController::conformButtonPressed),
                       "conformButtonPressed");
    realnameAuthWrapperView_ = std::make_shared<UIControl>(CGRectMake(left, 190, 288, 40));
    auto realname = std::make_shared<UILabel>(CGRectMake(0, 0, 288, 40));
    realname->setText(std::string("实名认证"));
    realname->setUserInteractionEnabled(false);
    realnameAuthWrapperView_->addSubview(realname);
    realnameAuthWrapperView_->addTarget(
        weak.lock(), bindWeak(weak, &CorvaneCoinrailMobileEmailBindResultViewController::pressRealnameAuth),
        UIControlEventTouchUpInside, "pressRealnameAuth");
    panel->addSubview(realnameAuthWrapperView_);
}

void CorvaneCoinrailMobileEmailBindResultViewController::viewDidAppear(bool animated) {
    CorvaneCoinrailMobileFormViewController::viewDidAppear(animated);
    renderResult();
}

void CorvaneCoinrailMobileEmailBindResultViewController::renderResult() {
    const auto panel = backgroundView();
    CorvaneCoinrailTheme::renderMobileTipLabel(tipLabel_);
    tipLabel_->setNumberOfLines(0);
    if (!splitLine_) {
        splitLine_ = std::make_shared<UIView>();
        panel->addSubview(splitLine_);
    }
    const CGRect button = conformButton_->frame();
    splitLine_->setFrame(CGRectMake(0, button.origin.y + button.size.height + 10, panel->bounds().size.width, 1));
    CorvaneCoinrailTheme::renderClassSplitLine(splitLine_);
    const long bits = CorvaneCoinrailScheduler::sharedInstance()->bindResultStatus;
    if ((bits & 3) == 3)
        tipLabel_->setText("恭喜你，成功设置密码并绑定邮箱" + email_);
    else if (bits & 1)
        tipLabel_->setText(std::string("恭喜你，成功设置密码"));
    else if (bits & 2)
        tipLabel_->setText("恭喜你，成功绑定邮箱" + email_);
    conformButton_->setTitle(std::string(currentStatus == 4 ? "确定" : "进入游戏"), UIControlStateNormal);
}

void CorvaneCoinrailMobileEmailBindResultViewController::conformButtonPressed() {
    if (currentStatus == 1 || currentStatus == 5)
        CorvaneCoinrailScheduler::sharedInstance()->actionAfterDialogDismiss = 1;
    if (currentStatus == 3) {
        // The flow a recharge started: the user centre goes on to the recharge.
        closeDialog([] {
            NSNotificationCenter::defaultCenter()->postNotificationName(
                CorvaneCoinrailScheduler::kBeginRechargeNotification);
        });
        return;
    }
    closeDialog();
}

void CorvaneCoinrailMobileEmailBindResultViewController::pressRealnameAuth() {
    std::weak_ptr<CorvaneCoinrailMobileEmailBindResultViewController> weak =
        self<CorvaneCoinrailMobileEmailBindResultViewController>();
    CorvaneCoinrailMobileSecurityCenter::getUrlStringForEntry(
        std::string("realNameSet"), true,
        [weak](const std::string& url) {
            if (const auto strong = weak.lock())
                CorvaneCoinrailMobileSecurityCenter::gotoMobileSecurityWeb(url, strong);
        },
        [weak](long, const std::string& message) {
            if (const auto strong = weak.lock()) strong->showErrorMsgInHUD(message);
        });
}
