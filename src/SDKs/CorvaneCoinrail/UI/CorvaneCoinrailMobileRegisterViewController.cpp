#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailMobileRegisterViewController.h"

#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIDevice.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITapGestureRecognizer.h"
#include "Platform/UIKit/UITextField.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailDeployment.h"
#include "SDKs/CorvaneCoinrail/Login/CorvaneCoinrailLoginModel.h"
#include "SDKs/CorvaneCoinrail/Manager/CorvaneCoinrailScheduler.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailCommon.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailPhoneCodeView.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailRichTextLabel.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailTheme.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

std::shared_ptr<UITapGestureRecognizer> registerTap(std::function<void()> action) {
    return std::make_shared<UITapGestureRecognizer>(
        nullptr, [action = std::move(action)](const std::shared_ptr<UIGestureRecognizer>&) { action(); });
}

}  // namespace

void CorvaneCoinrailMobileRegisterViewController::viewDidLoad() {
    phoneNumber_ = CorvaneCoinrailScheduler::sharedInstance()->currentOperatingPhoneNumber();
    CorvaneCoinrailMobileFormViewController::viewDidLoad();
}

CGFloat CorvaneCoinrailMobileRegisterViewController::liftForKeyboard() const {
    if (!isLandscape()) return UI_USER_INTERFACE_IDIOM() == UIUserInterfaceIdiomPhone ? 70 : 0;
    return UIScreen::mainScreen()->bounds().size.height < 400 ? 60 : 40;
}

void CorvaneCoinrailMobileRegisterViewController::setupViews() {
    const auto panel = backgroundView();
    const bool landscape = isLandscape();
    const CGFloat dx = landscape ? 93 : 0;
    const CGFloat dy = landscape ? -47 : 0;
    std::weak_ptr<CorvaneCoinrailMobileRegisterViewController> weak =
        self<CorvaneCoinrailMobileRegisterViewController>();
    const auto on = [weak](void (CorvaneCoinrailMobileRegisterViewController::*method)()) {
        return [weak, method] {
            if (const auto strong = weak.lock()) (strong.get()->*method)();
        };
    };

    currentPhoneLabel_ = std::make_shared<UILabel>(CGRectMake(11 + dx, 40 + dy, 288, 30));
    currentPhoneLabel_->setFont(UIFont::systemFontOfSize(14));
    currentPhoneLabel_->setText("即将验证手机号：" + phoneNumber_.value_or(""));
    panel->addSubview(currentPhoneLabel_);

    phoneCodeView_ = CorvaneCoinrailPhoneCodeView::phoneCodeView();
    phoneCodeView_->setupSubviews();
    phoneCodeView_->sendAuthLabel()->addGestureRecognizer(
        registerTap(on(&CorvaneCoinrailMobileRegisterViewController::sendAuthCode)));
    phoneCodeView_->setFrame(landscape ? CGRectMake(104, 30, 288, 40) : CGRectMake(11, 77, 288, 40));
    panel->addSubview(phoneCodeView_);

    checkboxImageView_ = std::make_shared<UIImageView>(CGRectMake(11 + dx, 132 + dy, 18, 18));
    checkboxImageView_->setImage(CorvaneCoinrailTheme::image("CorvaneCoinrail.bundle/checkbox.png"));
    checkboxImageView_->setUserInteractionEnabled(true);
    checkboxImageView_->addGestureRecognizer(
        registerTap(on(&CorvaneCoinrailMobileRegisterViewController::checkboxImageViewTapped)));
    panel->addSubview(checkboxImageView_);
    yesImageView_ = std::make_shared<UIImageView>(checkboxImageView_->frame());
    yesImageView_->setImage(CorvaneCoinrailTheme::image("CorvaneCoinrail.bundle/checkbox-yes.png"));
    yesImageView_->setUserInteractionEnabled(true);
    yesImageView_->setHidden(true);
    yesImageView_->addGestureRecognizer(
        registerTap(on(&CorvaneCoinrailMobileRegisterViewController::yesImageViewTapped)));
    panel->addSubview(yesImageView_);

    const CGRect box = checkboxImageView_->frame();
    ruleLabel_ =
        std::make_shared<CorvaneCoinrailRichTextLabel>(CGRectMake(box.origin.x + 25, box.origin.y + 2, 270, 40));
    ruleLabel_->setRichFont(UIFont::systemFontOfSize(13));
    ruleLabel_->setLinkColor(UIColor::colorWithRed(0x29 / 255.0, 0xb4 / 255.0, 0x6f / 255.0, 1));
    ruleLabel_->setSelectedLinkColor(UIColor::colorWithWhite(0xaa / 255.0, 1));
    ruleLabel_->setMarkup("我同意“<a href='jump_rule'>服务条款</a>”和“<a href='jump_private'>隐私政策</a>”");
    ruleLabel_->setLinkHandler(bindWeak(weak, &CorvaneCoinrailMobileRegisterViewController::ruleLinkTapped));
    panel->addSubview(ruleLabel_);

    loginButton_ =
        addPanelButton("注册", CGRectMake(11 + dx, 190 + dy, 288, 44),
                       on(&CorvaneCoinrailMobileRegisterViewController::loginButtonPressed), "loginButtonPressed");
}

void CorvaneCoinrailMobileRegisterViewController::backgroundTapped() {
    phoneCodeView_->phoneCodeTextField()->resignFirstResponder();
}

void CorvaneCoinrailMobileRegisterViewController::sendAuthCode() {
    CorvaneCoinrailCommon::sendAuthCode(self<CorvaneCoinrailMobileRegisterViewController>(), phoneCodeView_,
                                        errorLabel(), phoneNumber_.value_or(""), true);
}

void CorvaneCoinrailMobileRegisterViewController::yesImageViewTapped() {
    if (!yesImageView_->isHidden()) yesImageView_->setHidden(true);
}

void CorvaneCoinrailMobileRegisterViewController::checkboxImageViewTapped() {
    if (yesImageView_->isHidden()) yesImageView_->setHidden(false);
}

void CorvaneCoinrailMobileRegisterViewController::ruleLinkTapped(const std::string& target) {
    std::string path, title;
    if (target == "jump_rule") {
        path = "/yd/agreement";
        title = "服务条款";
    } else if (target == "jump_private") {
        path = "/yd/agreementGame";
        title = "隐私保护";
    } else {
        return;
    }
    gotoLoginWebViewControllerWithURLString(CorvaneCoinrailDeployment::current().passmereSecurityRoot + path, title,
                                            std::nullopt);
}

void CorvaneCoinrailMobileRegisterViewController::loginButtonPressed() {
    const auto field = phoneCodeView_->phoneCodeTextField();
    field->resignFirstResponder();
    if (yesImageView_->isHidden()) {
        showErrorMsgInHUD("请确认服务条款");
        return;
    }
    if (field->text().empty()) {
        showErrorMsgInHUD("验证码格式错误");
        return;
    }
    ZUNProgressHUD::showWithMaskType(ZUNProgressHUDMaskType::Clear);
    const auto model = CorvaneCoinrailLoginModel::sharedModel();
    std::weak_ptr<CorvaneCoinrailMobileRegisterViewController> weak =
        self<CorvaneCoinrailMobileRegisterViewController>();
    model->mobileAccountCheckAuthCodeWithPhoneNumber(
        phoneNumber_.value_or(""), field->text(),
        [weak, model](const std::shared_ptr<CorvaneCoinrailUser>&, bool needSDKLogin) {
            ZUNProgressHUD::dismiss();
            const auto strong = weak.lock();
            if (!strong) return;
            if (!needSDKLogin) {
                strong->presentBindGuide();
                return;
            }
            model->mobileLoginSDKServer(model->currentUsername().value_or(""),
                                        bindWeak(weak, &CorvaneCoinrailMobileRegisterViewController::presentBindGuide),
                                        bindWeak(weak, &CorvaneCoinrailMobileRegisterViewController::failed));
        },
        [weak](long code, const std::string& message) {
            ZUNProgressHUD::dismiss();
            const auto strong = weak.lock();
            if (!strong) return;
            strong->phoneCodeView_->phoneCodeTextField()->setText(std::string());
            strong->failed(code, message);
        });
}

void CorvaneCoinrailMobileRegisterViewController::failed(long code, const std::string& message) {
    if (!CorvaneCoinrailScheduler::sharedInstance()->handleErrorCodeFromServer(code, self<UIViewController>()))
        showErrorMessage(message, errorLabel());
}

void CorvaneCoinrailMobileRegisterViewController::presentBindGuide() {
    CorvaneCoinrailCommon::presentMobileBindGuideFromViewController(self<UIViewController>(), 5);
    CorvaneCoinrailScheduler::sharedInstance()->actionAfterDialogDismiss = 1;
}
