#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailMobileAuthSmsViewController.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIDevice.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITapGestureRecognizer.h"
#include "Platform/UIKit/UITextField.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailAccountData.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailLog.h"
#include "SDKs/CorvaneCoinrail/Login/CorvaneCoinrailLoginModel.h"
#include "SDKs/CorvaneCoinrail/Manager/CorvaneCoinrailScheduler.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailCommon.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailFootContainer.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailPhoneCodeView.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailScreenAction.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailTheme.h"
#include "Support/HUD/ZUNProgressHUD.h"

CGFloat CorvaneCoinrailMobileAuthSmsViewController::keyboardLift(bool landscape) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto idiom = UI_USER_INTERFACE_IDIOM();
    if (!landscape) {
        const auto screen = UIScreen::mainScreen();
        const bool shortPhone = screen && screen->bounds().size.height < 481;
        return idiom == UIUserInterfaceIdiomPhone && shortPhone ? 40 : 0;
    }
    if (idiom == UIUserInterfaceIdiomPhone) return 62;
    if (idiom == UIUserInterfaceIdiomPad) return 90;
    return 0;
}

void CorvaneCoinrailMobileAuthSmsViewController::viewDidLoad() {
    CorvaneCoinrailBaseViewController::viewDidLoad();
    model_ = CorvaneCoinrailLoginModel::sharedModel();
    phoneNumber_ = CorvaneCoinrailScheduler::sharedInstance()->currentOperatingPhoneNumber();
    buildViews();
    setupView();
}

void CorvaneCoinrailMobileAuthSmsViewController::buildViews() {
    const auto root = view();
    const auto me = self<CorvaneCoinrailMobileAuthSmsViewController>();
    std::weak_ptr<CorvaneCoinrailMobileAuthSmsViewController> weak = me;
    const bool landscape = nibName.ends_with("-lan");
    const CGSize card = landscape ? CGSizeMake(400, 195) : CGSizeMake(310, 286);
    backgroundView_ = std::make_shared<UIControl>(CGRectMake(0, 0, card.width, card.height));
    CorvaneCoinrailAddScreenAction(backgroundView_, me, &CorvaneCoinrailMobileAuthSmsViewController::backgroundTapped,
                                   UIControlEventTouchUpInside, "backgroundTapped");
    root->addSubview(backgroundView_);

    tipLabel_ = std::make_shared<UILabel>(landscape ? CGRectMake(20, 8, 360, 44) : CGRectMake(25, 40, 260, 60));
    backgroundView_->addSubview(tipLabel_);
    errorLabel_ = std::make_shared<UILabel>(CGRectMake(25, 4, card.width - 50, 30));
    backgroundView_->addSubview(errorLabel_);
    // Where the code row goes.
    phoneCodeView_ = std::make_shared<CorvaneCoinrailPhoneCodeView>();
    phoneCodeView_->setFrame(landscape ? CGRectMake(60, 52, 280, 44) : CGRectMake(15, 110, 280, 44));

    verifyButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    verifyButton_->setFrame(landscape ? CGRectMake(60, 102, 280, 36) : CGRectMake(15, 166, 280, 44));
    verifyButton_->setTitle(std::string("验证"), UIControlStateNormal);
    verifyButton_->setBackgroundColor(CorvaneCoinrailTheme::greenButtonColor());
    CorvaneCoinrailAddScreenAction(verifyButton_, me, &CorvaneCoinrailMobileAuthSmsViewController::loginButtonPressed,
                                   UIControlEventTouchUpInside, "loginButtonPressed");
    backgroundView_->addSubview(verifyButton_);

    backButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    backButton_->setFrame(CGRectMake(6, 6, 30, 30));
    backButton_->setImage(CorvaneCoinrailTheme::image("CorvaneCoinrail.bundle/icon_back.png"), UIControlStateNormal);
    CorvaneCoinrailAddScreenAction(backButton_, me, &CorvaneCoinrailMobileAuthSmsViewController::goBack,
                                   UIControlEventTouchUpInside, "goBack");
    backgroundView_->addSubview(backButton_);

    closeButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    closeButton_->setImage(CorvaneCoinrailTheme::image("CorvaneCoinrail.bundle/icon_close.png"), UIControlStateNormal);
    CorvaneCoinrailAddScreenAction(closeButton_, me, &CorvaneCoinrailMobileAuthSmsViewController::close,
                                   UIControlEventTouchUpInside, "close");
    root->addSubview(closeButton_);
}

void CorvaneCoinrailMobileAuthSmsViewController::setupView() {
    const auto root = view();
    CorvaneCoinrailTheme::renderBackgroundView(backgroundView_);
    CorvaneCoinrailTheme::renderErrorMessageLabel(errorLabel_);
    CorvaneCoinrailTheme::renderMobileTipLabel(tipLabel_);
    const CGRect bounds = root->bounds();
    backgroundView_->setCenter(CGPointMake(bounds.size.width / 2, bounds.size.height / 2));
    const CGRect cardFrame = backgroundView_->frame();
    closeButton_->setFrame(CGRectMake(cardFrame.origin.x + cardFrame.size.width - 36, cardFrame.origin.y + 6, 30, 30));

    // The row replaces its placeholder.
    const CGRect placeholder = phoneCodeView_->frame();
    phoneCodeView_ = CorvaneCoinrailPhoneCodeView::phoneCodeView();
    phoneCodeView_->setFrame(placeholder);
    phoneCodeView_->setupSubviews();
    phoneCodeView_->phoneCodeTextField()->setKeyboardType(UIKeyboardType::NumberPad);
    phoneCodeView_->phoneCodeTextField()->setPlaceholder(std::string("请输入验证码"));
    std::weak_ptr<CorvaneCoinrailMobileAuthSmsViewController> weak = self<CorvaneCoinrailMobileAuthSmsViewController>();
    auto tap = std::make_shared<UITapGestureRecognizer>(
        nullptr, bindWeak(weak, &CorvaneCoinrailMobileAuthSmsViewController::sendAuthCode));
    phoneCodeView_->sendAuthLabel()->addGestureRecognizer(tap);
    backgroundView_->addSubview(phoneCodeView_);

    if (model_->isInLogin())
        tipLabel_->setText(std::string("请验证手机号，确保帐号正常使用。如已更换手机号，请点击\"换号\"。"));
    else
        tipLabel_->setText(std::string("请验证手机号，确保帐号正常使用。"));
    backButton_->setHidden(true);
    setupFootContainer();
}

void CorvaneCoinrailMobileAuthSmsViewController::setupFootContainer() {
    const auto foot = CorvaneCoinrailFootContainer::commonFootContainer();
    backgroundView_->addSubview(foot);
    footContainer_ = foot;
    const bool afterLogin = currentStatus == 1;
    foot->renderViewWithCellCount(afterLogin ? 3 : 2);
    struct Entry {
        const char* caption;
        const char* image;
        void (CorvaneCoinrailMobileAuthSmsViewController::*action)();
    };
    const Entry entries[] = {
        {"遇到问题>", "CorvaneCoinrail.bundle/mobile-question.png",
         &CorvaneCoinrailMobileAuthSmsViewController::tapAskForHelp},
        {"换号>", "CorvaneCoinrail.bundle/mobile-change-account.png",
         &CorvaneCoinrailMobileAuthSmsViewController::tapChangeAccount},
        {"跳过>", "CorvaneCoinrail.bundle/mobile-jump.png", &CorvaneCoinrailMobileAuthSmsViewController::tapSkip},
    };
    std::weak_ptr<CorvaneCoinrailMobileAuthSmsViewController> weak = self<CorvaneCoinrailMobileAuthSmsViewController>();
    for (long i = 0; i < static_cast<long>(foot->cellCount()); ++i) {
        const Entry& entry = entries[i];
        foot->labelAtIndex(i)->setText(std::string(entry.caption));
        foot->imageViewAtIndex(i)->setImage(CorvaneCoinrailTheme::image(entry.image));
        const auto action = entry.action;
        foot->addTapGesture(
            std::make_shared<UITapGestureRecognizer>(nullptr,
                                                     [weak, action](const std::shared_ptr<UIGestureRecognizer>&) {
                                                         if (const auto strong = weak.lock()) ((*strong).*action)();
                                                     }),
            i);
    }
}

void CorvaneCoinrailMobileAuthSmsViewController::viewWillAppear(bool animated) {
    CorvaneCoinrailBaseViewController::viewWillAppear(animated);
    if (nibName.ends_with("-lan")) CorvaneCoinrailTheme::renderCloseButton(closeButton_, backgroundView_);
}

void CorvaneCoinrailMobileAuthSmsViewController::tapAskForHelp() {
    ZUN_ASSERT_MAIN_THREAD();
    openSecurityCentre("offline", false);
}

void CorvaneCoinrailMobileAuthSmsViewController::tapChangeAccount() {
    ZUN_ASSERT_MAIN_THREAD();
    if (model_->isInLogin())
        openSecurityCentre("accountChange", true);
    else
        openSecurityCentre("offAccountChange", false);
}

void CorvaneCoinrailMobileAuthSmsViewController::openSecurityCentre(const std::string& entry, bool isLogin) {
    std::weak_ptr<CorvaneCoinrailMobileAuthSmsViewController> weak = self<CorvaneCoinrailMobileAuthSmsViewController>();
    CorvaneCoinrailMobileSecurityCenter::getUrlStringForEntry(
        entry, isLogin,
        [weak](const std::string& url) {
            if (const auto strong = weak.lock())
                CorvaneCoinrailMobileSecurityCenter::gotoMobileSecurityWeb(url, strong);
        },
        [weak](long, const std::string& message) {
            if (const auto strong = weak.lock()) strong->showErrorMsgInHUD(message);
        });
}

void CorvaneCoinrailMobileAuthSmsViewController::tapSkip() {
    ZUN_ASSERT_MAIN_THREAD();
    dismiss();
}

void CorvaneCoinrailMobileAuthSmsViewController::sendAuthCode() {
    ZUN_ASSERT_MAIN_THREAD();
    // Send failures are shown as they are: the scheduler's routing is for the
    // verification.
    CorvaneCoinrailCommon::sendAuthCode(self<CorvaneCoinrailMobileAuthSmsViewController>(), phoneCodeView_, errorLabel_,
                                        phoneNumber_.value_or(""), false);
}

void CorvaneCoinrailMobileAuthSmsViewController::loginButtonPressed() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto field = phoneCodeView_->phoneCodeTextField();
    field->resignFirstResponder();
    const std::string code = field->text();
    if (code.empty()) {
        showErrorMessage("验证码为空", errorLabel_);
        return;
    }
    ZUNProgressHUD::showWithMaskType(ZUNProgressHUDMaskType::Clear);
    std::weak_ptr<CorvaneCoinrailMobileAuthSmsViewController> weak = self<CorvaneCoinrailMobileAuthSmsViewController>();
    model_->mobileAccountCheckAuthCodeWithPhoneNumber(
        phoneNumber_.value_or(""), code,
        [weak](const std::shared_ptr<CorvaneCoinrailUser>&, bool needSDKLogin) {
            ZUNProgressHUD::dismiss();
            const auto strong = weak.lock();
            if (!strong) return;
            if (!needSDKLogin) {
                strong->verified();
                return;
            }
            strong->model_->mobileLoginSDKServer(
                strong->model_->accountData()->currentUsername.value_or(""),
                bindWeak(weak, &CorvaneCoinrailMobileAuthSmsViewController::verified),
                bindWeak(weak, &CorvaneCoinrailMobileAuthSmsViewController::verificationFailed));
        },
        [weak](long code, const std::string& message) {
            ZUNProgressHUD::dismiss();
            if (const auto strong = weak.lock()) strong->verificationFailed(code, message);
        });
}

void CorvaneCoinrailMobileAuthSmsViewController::verified() {
    CorvaneCoinrailScheduler::sharedInstance()->actionAfterDialogDismiss = 1;
    dismiss();
}

void CorvaneCoinrailMobileAuthSmsViewController::verificationFailed(long code, const std::string& message) {
    if (CorvaneCoinrailScheduler::sharedInstance()->handleErrorCodeFromServer(code, self<UIViewController>())) return;
    showErrorMessage(message, errorLabel_);
}

void CorvaneCoinrailMobileAuthSmsViewController::backgroundTapped() {
    ZUN_ASSERT_MAIN_THREAD();
    phoneCodeView_->phoneCodeTextField()->resignFirstResponder();
}

void CorvaneCoinrailMobileAuthSmsViewController::goBack() {
    ZUN_ASSERT_MAIN_THREAD();
    if (const auto navigation = navigationController()) navigation->popViewControllerAnimated(false);
}

void CorvaneCoinrailMobileAuthSmsViewController::close() {
    ZUN_ASSERT_MAIN_THREAD();
    dismiss();
}

void CorvaneCoinrailMobileAuthSmsViewController::keyboardWillShow() {
    const CGRect bounds = view()->bounds();
    const CGPoint viewCentre = CGPointMake(bounds.size.width / 2, bounds.size.height / 2);
    if (viewCentre.y - backgroundView_->center().y > 1) return;
    const CGFloat lift = keyboardLift(nibName.ends_with("-lan"));
    if (lift <= 0) return;
    const auto card = backgroundView_;
    const auto close = closeButton_;
    UIView::animateWithDuration(0.2, [card, close, lift] {
        CGPoint centre = card->center();
        centre.y -= lift;
        card->setCenter(centre);
        CGPoint closeCentre = close->center();
        closeCentre.y -= lift;
        close->setCenter(closeCentre);
    });
}

void CorvaneCoinrailMobileAuthSmsViewController::keyboardWillHide() {
    const CGRect bounds = view()->bounds();
    const CGPoint viewCentre = CGPointMake(bounds.size.width / 2, bounds.size.height / 2);
    const long offset = static_cast<long>(viewCentre.y - backgroundView_->center().y);
    if (offset < 2) return;
    const auto card = backgroundView_;
    const auto close = closeButton_;
    UIView::animateWithDuration(0.3, [card, close, viewCentre, offset] {
        card->setCenter(CGPointMake(card->center().x, viewCentre.y));
        CGPoint closeCentre = close->center();
        closeCentre.y += static_cast<CGFloat>(offset);
        close->setCenter(closeCentre);
    });
}
