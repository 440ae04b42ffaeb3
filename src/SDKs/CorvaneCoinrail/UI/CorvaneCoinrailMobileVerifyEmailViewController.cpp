#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailMobileVerifyEmailViewController.h"

#include <nlohmann/json.hpp>

#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailAccountData.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailUtils.h"
#include "SDKs/CorvaneCoinrail/Login/CorvaneCoinrailLoginModel.h"
#include "SDKs/CorvaneCoinrail/Manager/CorvaneCoinrailScheduler.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailCommon.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailRichTextLabel.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailTheme.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

constexpr const char* kVerifyEmailUnconfirmed = "系统检测到你还没验证邮箱，请尽快登录邮箱进行验证";
constexpr const char* kVerifyEmailUnconfirmedMarkup = "系统检测到你还没验证邮箱，<b>请尽快登录邮箱进行验证</b>";
constexpr const char* kVerifyEmailLoginTitle = "登录\n邮箱";

}  // namespace

void CorvaneCoinrailMobileVerifyEmailViewController::configureFromRoute(const std::string& nib, const Json& routeParams,
                                                                        long type) {
    CorvaneCoinrailMobileFormViewController::configureFromRoute(nib, routeParams, type);
    if (!routeParams.is_object()) return;
    email_ = CorvaneCoinrail_text(routeParams, "email").value_or("");
    verifyFail_ = CorvaneCoinrail_bool(routeParams, "verifyFail");
    needMask_ = CorvaneCoinrail_bool(routeParams, "needMask");
}

void CorvaneCoinrailMobileVerifyEmailViewController::setupViews() {
    const auto panel = backgroundView();
    const CGFloat left = isLandscape() ? 56 : 11;
    std::weak_ptr<CorvaneCoinrailMobileVerifyEmailViewController> weak =
        self<CorvaneCoinrailMobileVerifyEmailViewController>();
    const auto on = [weak](void (CorvaneCoinrailMobileVerifyEmailViewController::*method)()) {
        return [weak, method] {
            if (const auto strong = weak.lock()) (strong.get()->*method)();
        };
    };
    auto title = std::make_shared<UILabel>(CGRectMake(left, 12, 288, 30));
    title->setText(std::string("验证密保邮箱"));
    title->setTextAlignment(NSTextAlignmentCenter);
    panel->addSubview(title);
    tipsView1_ = std::make_shared<UIView>(CGRectMake(left, 120, 288, 50));
    panel->addSubview(tipsView1_);
    tipsView2_ = std::make_shared<UIView>(CGRectMake(left, 180, 288, 50));
    panel->addSubview(tipsView2_);
    verifyButton_ =
        addPanelButton("我已验证", CGRectMake(left, 245, 288, 44),
                       on(&CorvaneCoinrailMobileVerifyEmailViewController::verifyEmail), "verifyButtonPressed");
    verifyButton1_ =
        addPanelButton("我已验证", CGRectMake(left, 245, 140, 44),
                       on(&CorvaneCoinrailMobileVerifyEmailViewController::verifyEmail), "verifyButton1Pressed");
    enterGameButton_ = addPanelButton("进入游戏", CGRectMake(left + 148, 245, 140, 44),
                                      on(&CorvaneCoinrailMobileVerifyEmailViewController::enterGame), "enterGame");
    enterGameButton_->setHidden(false);
    verifyButton1_->setHidden(false);
    verifyButton_->setHidden(true);
    setupTipsView();
}

void CorvaneCoinrailMobileVerifyEmailViewController::setupTipsView() {
    url_ = CorvaneCoinrailUtils::webviewUrlStringForEmail(email_);
    const std::string shown = needMask_ ? CorvaneCoinrailUtils::emailWithMask(email_).value_or(email_) : email_;
    if (tipLabel_) tipLabel_->removeFromSuperview();
    tipLabel_ = std::make_shared<CorvaneCoinrailRichTextLabel>(isLandscape() ? CGRectMake(105, 15, 288, 45)
                                                                             : CGRectMake(11, 65, 288, 45));
    tipLabel_->setRichFont(UIFont::systemFontOfSize(15));
    tipLabel_->setLineBreakMode(NSLineBreakByCharWrapping);
    backgroundView()->addSubview(tipLabel_);
    std::weak_ptr<CorvaneCoinrailMobileVerifyEmailViewController> weak =
        self<CorvaneCoinrailMobileVerifyEmailViewController>();
    const auto on = [weak](void (CorvaneCoinrailMobileVerifyEmailViewController::*method)()) {
        return [weak, method] {
            if (const auto strong = weak.lock()) (strong.get()->*method)();
        };
    };
    if (verifyFail_) {
        tipsView2_->setHidden(true);
        showUnconfirmedTip();
        return;
    }
    if (url_) {
        tipLabel_->setHidden(true);
        tipsView1_->setHidden(false);
        renderTipsView(tipsView1_, "邮箱验证已发送到你的邮箱" + shown + "，请登录邮箱进行验证。",
                       kVerifyEmailLoginTitle, on(&CorvaneCoinrailMobileVerifyEmailViewController::handleLoginEmail));
    } else {
        tipsView1_->setHidden(true);
        tipLabel_->setHidden(false);
        tipLabel_->setMarkup("邮箱验证已发送到你的邮箱<b>" + shown + "，请登录邮箱进行验证</b>。");
    }
    tipsView2_->setHidden(false);
    renderTipsView(tipsView2_, "如果没有收到邮件或邮箱地址错误，请重新发送", "重新\n发送",
                   on(&CorvaneCoinrailMobileVerifyEmailViewController::handleSendEmail));
}

void CorvaneCoinrailMobileVerifyEmailViewController::showUnconfirmedTip() {
    if (url_) {
        tipLabel_->setHidden(true);
        tipsView1_->setHidden(false);
        std::weak_ptr<CorvaneCoinrailMobileVerifyEmailViewController> weak =
            self<CorvaneCoinrailMobileVerifyEmailViewController>();
        renderTipsView(tipsView1_, kVerifyEmailUnconfirmed, kVerifyEmailLoginTitle,
                       bindWeak(weak, &CorvaneCoinrailMobileVerifyEmailViewController::handleLoginEmail));
    } else {
        tipsView1_->setHidden(true);
        tipLabel_->setHidden(false);
        tipLabel_->setMarkup(kVerifyEmailUnconfirmedMarkup);
    }
}

void CorvaneCoinrailMobileVerifyEmailViewController::renderTipsView(const std::shared_ptr<UIView>& row,
                                                                    const std::string& tips,
                                                                    const std::string& buttonTitle,
                                                                    std::function<void()> action) {
    for (const auto& subview : std::vector<std::shared_ptr<UIView>>(row->subviews())) subview->removeFromSuperview();
    row->setBackgroundColor(UIColor::colorWithWhite(0.953, 1));
    row->layer()->setBorderWidth(0);
    const CGFloat height = row->bounds().size.height;
    auto label = std::make_shared<UILabel>(CGRectMake(10, 0, 200, height));
    label->setNumberOfLines(0);
    label->setBackgroundColor(UIColor::clearColor());
    label->setText(tips);
    label->setFont(UIFont::systemFontOfSize(15));
    row->addSubview(label);
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setFrame(CGRectMake(218, 0, 70, height));
    button->setBackgroundColor(UIColor::clearColor());
    button->layer()->setBorderWidth(0);
    button->setTitle(buttonTitle, UIControlStateNormal);
    button->setTitleColor(CorvaneCoinrailTheme::textGreenColor(), UIControlStateNormal);
    button->setTintColor(CorvaneCoinrailTheme::textGreenColor());
    button->titleLabel()->setNumberOfLines(0);
    button->titleLabel()->setFont(UIFont::boldSystemFontOfSize(16));
    button->addTarget(
        self<NSObject>(), [action = std::move(action)](const std::shared_ptr<UIControl>&) { action(); },
        UIControlEventTouchUpInside, "tipAction");
    row->addSubview(button);
    auto rule = std::make_shared<UIView>(CGRectMake(218, 5, CorvaneCoinrailTheme::hairline(), height - 10));
    rule->setBackgroundColor(UIColor::colorWithWhite(0.871, 1));
    row->addSubview(rule);
}

void CorvaneCoinrailMobileVerifyEmailViewController::handleLoginEmail() {
    if (url_) gotoLoginWebViewControllerWithURLString(*url_, std::string("邮箱登录"), std::nullopt);
}

void CorvaneCoinrailMobileVerifyEmailViewController::handleSendEmail() {
    std::weak_ptr<CorvaneCoinrailMobileVerifyEmailViewController> weak =
        self<CorvaneCoinrailMobileVerifyEmailViewController>();
    CorvaneCoinrailCommon::promptForSendEmail(
        email_, currentStatus, needMask_, self<UIViewController>(),
        bindWeak(weak, &CorvaneCoinrailMobileVerifyEmailViewController::enterGame),
        [weak](long, const std::string& message) {
            if (const auto strong = weak.lock()) strong->showErrorMessage(message, strong->errorLabel());
        });
}

void CorvaneCoinrailMobileVerifyEmailViewController::verifyEmail() {
    ZUNProgressHUD::showWithMaskType(ZUNProgressHUDMaskType::Clear);
    const auto model = CorvaneCoinrailLoginModel::sharedModel();
    std::weak_ptr<CorvaneCoinrailMobileVerifyEmailViewController> weak =
        self<CorvaneCoinrailMobileVerifyEmailViewController>();
    model->mobileCheckIfBindEmail(
        model->accountData()->currentUsername.value_or(""), email_,
        [weak](bool bound) {
            ZUNProgressHUD::dismiss();
            const auto strong = weak.lock();
            if (!strong) return;
            if (bound) {
                CorvaneCoinrailScheduler::sharedInstance()->bindResultStatus |= 2;
                CorvaneCoinrailCommon::presentMobileEmailBindResultFromViewController(strong, strong->email_,
                                                                                      strong->currentStatus);
                return;
            }
            strong->tipsView2_->setHidden(true);
            strong->showUnconfirmedTip();
        },
        [weak](long, const std::string& message) {
            ZUNProgressHUD::dismiss();
            if (const auto strong = weak.lock()) strong->showErrorMessage(message, strong->errorLabel());
        });
}

void CorvaneCoinrailMobileVerifyEmailViewController::enterGame() {
    const auto scheduler = CorvaneCoinrailScheduler::sharedInstance();
    scheduler->actionAfterDialogDismiss = 1;
    scheduler->resetBaseViewController();
    closeDialog();
}
