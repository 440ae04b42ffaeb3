#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailMobileLoginViewController.h"

#include <nlohmann/json.hpp>

#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIControl.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UITapGestureRecognizer.h"
#include "Platform/UIKit/UITextField.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailAccountData.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailLog.h"
#include "SDKs/CorvaneCoinrail/Login/CorvaneCoinrailLoginModel.h"
#include "SDKs/CorvaneCoinrail/Manager/CorvaneCoinrailScheduler.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailCardKeyboardLift.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailCommon.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailFootContainer.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailPhoneCodeView.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailTextFieldWrapper.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailTheme.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

using MobileLoginCard = CorvaneCoinrailMobileLoginViewController;

// A tap recogniser calling the card's action while the card lives.
std::shared_ptr<UITapGestureRecognizer> mobileLoginCardTap(const std::weak_ptr<MobileLoginCard>& weak,
                                                           std::function<void(MobileLoginCard&, UIView*)> action) {
    return std::make_shared<UITapGestureRecognizer>(
        nullptr, [weak, action = std::move(action)](const std::shared_ptr<UIGestureRecognizer>& recognizer) {
            if (const auto strong = weak.lock()) action(*strong, recognizer ? recognizer->view().get() : nullptr);
        });
}

}  // namespace

CorvaneCoinrailMobileLoginViewController::CorvaneCoinrailMobileLoginViewController() = default;

bool CorvaneCoinrailMobileLoginViewController::isLandscapeLayout() const {
    return nibName.size() > 4 && nibName.compare(nibName.size() - 4, 4, "-lan") == 0;
}

void CorvaneCoinrailMobileLoginViewController::viewDidLoad() {
    CorvaneCoinrailBaseViewController::viewDidLoad();
    buildViews();
    model_ = CorvaneCoinrailLoginModel::sharedModel();
    phoneNumber_ = CorvaneCoinrailScheduler::sharedInstance()->currentOperatingPhoneNumber();
    setupViews();
}

void CorvaneCoinrailMobileLoginViewController::buildViews() {
    const bool landscape = isLandscapeLayout();
    const CGFloat width = landscape ? 400 : 310;
    const CGFloat inner = width - 30;
    std::weak_ptr<MobileLoginCard> weak = self<MobileLoginCard>();
    const auto on = [weak](void (MobileLoginCard::*action)()) {
        return [weak, action](const std::shared_ptr<UIControl>&) {
            if (const auto strong = weak.lock()) ((*strong).*action)();
        };
    };

    backgroundView_ = std::make_shared<UIControl>(CGRectMake(0, 0, width, landscape ? 195 : 286));
    backgroundView_->addTarget(nullptr, on(&MobileLoginCard::backgroundTapped), UIControlEventTouchUpInside);
    view()->addSubview(backgroundView_);

    backButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    backButton_->setFrame(CGRectMake(8, 6, 44, 30));
    backButton_->setTitle(std::string("返回"), UIControlStateNormal);
    backButton_->addTarget(nullptr, on(&MobileLoginCard::goBack), UIControlEventTouchUpInside);
    backgroundView_->addSubview(backButton_);

    loginLabelWrapperView_ = std::make_shared<UIView>(CGRectMake(15, 40, inner, 36));
    authCodeLoginLabel_ = std::make_shared<UILabel>(CGRectMake(0, 0, inner / 2, 36));
    authCodeLoginLabel_->setText(std::string("验证码登录"));
    passwordLoginLabel_ = std::make_shared<UILabel>(CGRectMake(inner / 2, 0, inner / 2, 36));
    passwordLoginLabel_->setText(std::string("密码登录"));
    for (const auto& tab : {authCodeLoginLabel_, passwordLoginLabel_}) {
        tab->setTextAlignment(NSTextAlignmentCenter);
        tab->setFont(UIFont::systemFontOfSize(15));
        loginLabelWrapperView_->addSubview(tab);
    }
    backgroundView_->addSubview(loginLabelWrapperView_);

    phoneLabel_ = std::make_shared<UILabel>(CGRectMake(15, 80, inner, 20));
    phoneLabel_->setFont(UIFont::systemFontOfSize(13));
    backgroundView_->addSubview(phoneLabel_);

    textFieldWrapper_ = std::make_shared<CorvaneCoinrailTextFieldWrapper>(CGRectMake(15, 104, inner, 44));
    backgroundView_->addSubview(textFieldWrapper_);

    errorLabel_ = std::make_shared<UILabel>(CGRectMake(15, 150, inner, 18));
    backgroundView_->addSubview(errorLabel_);

    loginButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    loginButton_->setFrame(landscape ? CGRectMake(15, 150, inner - 130, 36) : CGRectMake(15, 170, inner, 44));
    loginButton_->setTitle(std::string("登录"), UIControlStateNormal);
    loginButton_->setBackgroundColor(CorvaneCoinrailTheme::greenButtonColor());
    loginButton_->addTarget(nullptr, on(&MobileLoginCard::loginButtonPressed), UIControlEventTouchUpInside);
    backgroundView_->addSubview(loginButton_);

    if (landscape) {
        questionImageView_ = std::make_shared<UIImageView>(CGRectMake(width - 130, 155, 25, 25));
        questionImageView_->setImage(CorvaneCoinrailTheme::image("CorvaneCoinrail.bundle/mobile-question.png"));
        questionLabel_ = std::make_shared<UILabel>(CGRectMake(width - 100, 155, 85, 25));
        questionLabel_->setText(std::string("遇到问题>"));
        questionLabel_->setFont(UIFont::systemFontOfSize(12));
        backgroundView_->addSubview(questionImageView_);
        backgroundView_->addSubview(questionLabel_);
    }

    closeButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    closeButton_->setFrame(CGRectMake(0, 0, 30, 30));
    closeButton_->setTitle(std::string("×"), UIControlStateNormal);
    closeButton_->addTarget(nullptr, on(&MobileLoginCard::close), UIControlEventTouchUpInside);
    view()->addSubview(closeButton_);
}

void CorvaneCoinrailMobileLoginViewController::viewWillAppear(bool animated) {
    CorvaneCoinrailBaseViewController::viewWillAppear(animated);
    const auto orientation = UIApplication::sharedApplication()->statusBarOrientation();
    if (orientation == UIInterfaceOrientationLandscapeLeft || orientation == UIInterfaceOrientationLandscapeRight)
        CorvaneCoinrailTheme::renderCloseButton(closeButton_, backgroundView_);
}

void CorvaneCoinrailMobileLoginViewController::setupViews() {
    CorvaneCoinrailTheme::renderBackgroundView(backgroundView_);
    CorvaneCoinrailTheme::renderErrorMessageLabel(errorLabel_);
    const CGRect b = view()->bounds();
    backgroundView_->setCenter(CGPointMake(b.origin.x + b.size.width / 2, b.origin.y + b.size.height / 2));
    CorvaneCoinrailTheme::renderCloseButton(closeButton_, backgroundView_);

    textFieldWrapper_->renderWithImageName("CorvaneCoinrail.bundle/mobile-password.png", "请输入登录密码");
    textFieldWrapper_->textFieldView()->setSecureTextEntry(true);
    textFieldWrapper_->textFieldView()->setClearButtonMode(UITextFieldViewMode::WhileEditing);

    std::weak_ptr<MobileLoginCard> weak = self<MobileLoginCard>();
    phoneCodeView_ = CorvaneCoinrailPhoneCodeView::phoneCodeView();
    phoneCodeView_->setupSubviews();
    phoneCodeView_->phoneCodeTextField()->setKeyboardType(UIKeyboardType::NumberPad);
    phoneCodeView_->sendAuthLabel()->addGestureRecognizer(
        mobileLoginCardTap(weak, [](MobileLoginCard& card, UIView*) { card.sendAuthCode(); }));
    phoneCodeView_->setFrame(textFieldWrapper_->frame());
    backgroundView_->addSubview(phoneCodeView_);

    authCodeLoginLabel_->setTag(1);
    passwordLoginLabel_->setTag(2);
    for (const auto& tab : {authCodeLoginLabel_, passwordLoginLabel_}) {
        tab->setUserInteractionEnabled(true);
        tab->addGestureRecognizer(mobileLoginCardTap(weak, [](MobileLoginCard& card, UIView* tapped) {
            card.handleTapLoginChannelLabel(tapped ? tapped->self<UIView>() : nullptr);
        }));
    }
    setupLoginLabels();
    updateLoginChannel();

    phoneLabel_->setText("即将登录手机号: " + phoneNumber_.value_or(""));
    setupFootView();
}

void CorvaneCoinrailMobileLoginViewController::setupLoginLabels() {
    for (const auto& tab : {authCodeLoginLabel_, passwordLoginLabel_}) {
        tab->layer()->setBorderWidth(0);
        tab->setBackgroundColor(UIColor::clearColor());
    }
    loginLabelWrapperView_->setBackgroundColor(UIColor::clearColor());
    loginLabelWrapperView_->layer()->setBorderColor(UIColor::colorWithWhite(0.953, 1)->CGColor());
    loginLabelWrapperView_->layer()->setBorderWidth(CorvaneCoinrailTheme::hairline());
}

void CorvaneCoinrailMobileLoginViewController::updateLoginChannel() {
    const auto selectedText = UIColor::colorWithRed(0, 0.671, 0.345, 1);
    const auto selectedBackground = UIColor::colorWithWhite(0.953, 1);
    const auto& selected = isPasswordLogin_ ? passwordLoginLabel_ : authCodeLoginLabel_;
    const auto& other = isPasswordLogin_ ? authCodeLoginLabel_ : passwordLoginLabel_;
    selected->setTextColor(selectedText);
    selected->setBackgroundColor(selectedBackground);
    other->setTextColor(UIColor::blackColor());
    other->setBackgroundColor(UIColor::clearColor());
    textFieldWrapper_->setHidden(!isPasswordLogin_);
    phoneCodeView_->setHidden(isPasswordLogin_);
    const auto& password = textFieldWrapper_->textFieldView();
    const auto& code = phoneCodeView_->phoneCodeTextField();
    if (isPasswordLogin_) {
        code->resignFirstResponder();
        password->becomeFirstResponder();
    } else {
        password->resignFirstResponder();
        code->becomeFirstResponder();
    }
}

void CorvaneCoinrailMobileLoginViewController::handleTapLoginChannelLabel(const std::shared_ptr<UIView>& tab) {
    ZUN_ASSERT_MAIN_THREAD();
    if (tab && tab->tag() == 1) isPasswordLogin_ = false;
    if (tab && tab->tag() == 2) isPasswordLogin_ = true;
    updateLoginChannel();
}

void CorvaneCoinrailMobileLoginViewController::setupFootView() {
    std::weak_ptr<MobileLoginCard> weak = self<MobileLoginCard>();
    if (!isLandscapeLayout()) {
        container_ = CorvaneCoinrailFootContainer::commonFootContainer();
        container_->renderViewWithCellCount(2);
        container_->labelAtIndex(0)->setText(std::string("遇到问题>"));
        container_->imageViewAtIndex(0)->setImage(
            CorvaneCoinrailTheme::image("CorvaneCoinrail.bundle/mobile-question.png"));
        container_->addTapGesture(
            mobileLoginCardTap(weak, [](MobileLoginCard& card, UIView*) { card.tapAskForHelp(); }), 0);
        container_->labelAtIndex(1)->setText(std::string("换号>"));
        container_->imageViewAtIndex(1)->setImage(
            CorvaneCoinrailTheme::image("CorvaneCoinrail.bundle/mobile-change-account.png"));
        container_->addTapGesture(
            mobileLoginCardTap(weak, [](MobileLoginCard& card, UIView*) { card.tapChangeAccount(); }), 1);
        backgroundView_->addSubview(container_);
        return;
    }
    for (const std::shared_ptr<UIView>& view :
         {std::static_pointer_cast<UIView>(questionImageView_), std::static_pointer_cast<UIView>(questionLabel_)}) {
        view->setUserInteractionEnabled(true);
        view->addGestureRecognizer(
            mobileLoginCardTap(weak, [](MobileLoginCard& card, UIView*) { card.tapAskForHelp(); }));
    }
}

void CorvaneCoinrailMobileLoginViewController::tapAskForHelp() {
    ZUN_ASSERT_MAIN_THREAD();
    openSecurityEntry("offline");
}

void CorvaneCoinrailMobileLoginViewController::tapChangeAccount() {
    ZUN_ASSERT_MAIN_THREAD();
    openSecurityEntry("offAccountChange");
}

void CorvaneCoinrailMobileLoginViewController::openSecurityEntry(const std::string& entry) {
    std::weak_ptr<MobileLoginCard> weak = self<MobileLoginCard>();
    CorvaneCoinrailMobileSecurityCenter::getUrlStringForEntry(
        entry, false,
        [weak](const std::string& url) {
            if (const auto strong = weak.lock())
                CorvaneCoinrailMobileSecurityCenter::gotoMobileSecurityWeb(url, strong);
        },
        [weak](long, const std::string& message) {
            if (const auto strong = weak.lock()) strong->showErrorMsgInHUD(message);
        });
}

void CorvaneCoinrailMobileLoginViewController::sendAuthCode() {
    ZUN_ASSERT_MAIN_THREAD();
    CorvaneCoinrailCommon::sendAuthCode(self<MobileLoginCard>(), phoneCodeView_, errorLabel_, phoneNumber_.value_or(""),
                                        true);
}

void CorvaneCoinrailMobileLoginViewController::loginButtonPressed() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto& password = textFieldWrapper_->textFieldView();
    const auto& code = phoneCodeView_->phoneCodeTextField();
    password->resignFirstResponder();
    code->resignFirstResponder();
    std::weak_ptr<MobileLoginCard> weak = self<MobileLoginCard>();
    const auto success = [weak](const std::shared_ptr<CorvaneCoinrailUser>&, bool needSDKLogin) {
        ZUNProgressHUD::dismiss();
        if (const auto strong = weak.lock()) strong->loginSucceeded(needSDKLogin);
    };
    const auto failure = [weak](long code, const std::string& message) {
        ZUNProgressHUD::dismiss();
        if (const auto strong = weak.lock()) strong->loginFailed(code, message);
    };
    if (isPasswordLogin_) {
        if (password->text().empty()) {
            showErrorMessage("密码不能为空", errorLabel_);
            return;
        }
        ZUNProgressHUD::showWithMaskType(ZUNProgressHUDMaskType::Clear);
        model_->mobilePasswordLoginWithPhoneNumber(phoneNumber_.value_or(""), password->text(), success, failure);
        return;
    }
    if (code->text().empty()) {
        showErrorMessage("验证码不能为空", errorLabel_);
        return;
    }
    ZUNProgressHUD::showWithMaskType(ZUNProgressHUDMaskType::Clear);
    model_->mobileAccountCheckAuthCodeWithPhoneNumber(phoneNumber_.value_or(""), code->text(), success, failure);
}

void CorvaneCoinrailMobileLoginViewController::loginSucceeded(bool needSDKLogin) {
    if (!needSDKLogin) {
        enterGame();
        return;
    }
    std::weak_ptr<MobileLoginCard> weak = self<MobileLoginCard>();
    model_->mobileLoginSDKServer(model_->accountData()->currentUsername.value_or(""),
                                 bindWeak(weak, &MobileLoginCard::enterGame),
                                 bindWeak(weak, &MobileLoginCard::loginFailed));
}

void CorvaneCoinrailMobileLoginViewController::loginFailed(long code, const std::string& message) {
    if (CorvaneCoinrailScheduler::sharedInstance()->handleErrorCodeFromServer(code, self<UIViewController>())) return;
    showErrorMessage(message, errorLabel_);
}

void CorvaneCoinrailMobileLoginViewController::enterGame() {
    ZUN_ASSERT_MAIN_THREAD();
    // The login is complete: the whole SDK dialog closes, and closing it
    // completes the game login the scheduler holds (the host hears
    // userDidLogin, the welcome shows).
    CorvaneCoinrailScheduler::sharedInstance()->actionAfterDialogDismiss = 1;
    dismissStack();
}

void CorvaneCoinrailMobileLoginViewController::backgroundTapped() {
    ZUN_ASSERT_MAIN_THREAD();
    textFieldWrapper_->textFieldView()->resignFirstResponder();
    phoneCodeView_->phoneCodeTextField()->resignFirstResponder();
}

void CorvaneCoinrailMobileLoginViewController::goBack() {
    ZUN_ASSERT_MAIN_THREAD();
    if (const auto navigation = navigationController()) navigation->popViewControllerAnimated(false);
}

void CorvaneCoinrailMobileLoginViewController::close() {
    ZUN_ASSERT_MAIN_THREAD();
    dismiss();
}

void CorvaneCoinrailMobileLoginViewController::keyboardWillShow() {
    CorvaneCoinrailLiftCardForKeyboard(view(), backgroundView_, closeButton_, true);
}

void CorvaneCoinrailMobileLoginViewController::keyboardWillHide() {
    CorvaneCoinrailLowerCardAfterKeyboard(view(), backgroundView_, closeButton_);
}
