#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailInputMobileNumberViewController.h"

#include <nlohmann/json.hpp>

#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIControl.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UITextField.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailUtils.h"
#include "SDKs/CorvaneCoinrail/Login/CorvaneCoinrailLoginModel.h"
#include "SDKs/CorvaneCoinrail/Manager/CorvaneCoinrailScheduler.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailCardKeyboardLift.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailCommon.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailTheme.h"
#include "Support/HUD/ZUNProgressHUD.h"

void CorvaneCoinrailInputMobileNumberViewController::configureFromRoute(const std::string& nib, const Json& routeParams,
                                                                        long type) {
    CorvaneCoinrailBaseViewController::configureFromRoute(nib, routeParams, type);
    if (!routeParams.is_object()) return;
    if (const auto it = routeParams.find("inPushWay"); it != routeParams.end() && it->is_boolean())
        inPushWay = it->get<bool>();
    if (const auto it = routeParams.find("currentPhoneNumber"); it != routeParams.end() && it->is_string())
        currentPhoneNumber = it->get<std::string>();
}

void CorvaneCoinrailInputMobileNumberViewController::viewDidLoad() {
    CorvaneCoinrailBaseViewController::viewDidLoad();
    buildViews();
}

void CorvaneCoinrailInputMobileNumberViewController::buildViews() {
    const bool landscape = nibName.size() > 4 && nibName.compare(nibName.size() - 4, 4, "-lan") == 0;
    const CGFloat width = landscape ? 400 : 280;
    std::weak_ptr<CorvaneCoinrailInputMobileNumberViewController> weak =
        self<CorvaneCoinrailInputMobileNumberViewController>();
    const auto on = [weak](void (CorvaneCoinrailInputMobileNumberViewController::*action)()) {
        return [weak, action](const std::shared_ptr<UIControl>&) {
            if (const auto strong = weak.lock()) ((*strong).*action)();
        };
    };

    backgroundView_ = std::make_shared<UIControl>(CGRectMake(0, 0, width, 210));
    backgroundView_->addTarget(nullptr, on(&CorvaneCoinrailInputMobileNumberViewController::backgroundTapped),
                               UIControlEventTouchUpInside);
    view()->addSubview(backgroundView_);

    backButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    backButton_->setFrame(CGRectMake(8, 8, 44, 30));
    backButton_->setTitle(std::string("返回"), UIControlStateNormal);
    backButton_->addTarget(nullptr, on(&CorvaneCoinrailInputMobileNumberViewController::goBack),
                           UIControlEventTouchUpInside);
    backgroundView_->addSubview(backButton_);

    auto title = std::make_shared<UILabel>(CGRectMake(60, 8, width - 120, 30));
    title->setText(std::string("手机号登录"));
    title->setTextAlignment(NSTextAlignmentCenter);
    title->setFont(UIFont::systemFontOfSize(17));
    backgroundView_->addSubview(title);

    textFieldWrapperView_ = std::make_shared<UIView>(CGRectMake(20, 56, width - 40, 44));
    textField_ = std::make_shared<UITextField>(CGRectMake(10, 0, width - 60, 44));
    textField_->setFont(UIFont::systemFontOfSize(15));
    textField_->setPlaceholder(std::string("请输入手机号"));
    textField_->setKeyboardType(UIKeyboardType::NumberPad);
    textFieldWrapperView_->addSubview(textField_);
    backgroundView_->addSubview(textFieldWrapperView_);

    errorLabel_ = std::make_shared<UILabel>(CGRectMake(20, 106, width - 40, 24));
    backgroundView_->addSubview(errorLabel_);

    nextButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    nextButton_->setFrame(CGRectMake(20, 140, width - 40, 44));
    nextButton_->setTitle(std::string("下一步"), UIControlStateNormal);
    nextButton_->setBackgroundColor(CorvaneCoinrailTheme::greenButtonColor());
    nextButton_->addTarget(nullptr, on(&CorvaneCoinrailInputMobileNumberViewController::nextPressed),
                           UIControlEventTouchUpInside);
    backgroundView_->addSubview(nextButton_);

    // The close button sits on the card's top-right corner, outside the card.
    closeButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    closeButton_->setFrame(CGRectMake(0, 0, 30, 30));
    closeButton_->setTitle(std::string("×"), UIControlStateNormal);
    closeButton_->addTarget(nullptr, on(&CorvaneCoinrailInputMobileNumberViewController::close),
                            UIControlEventTouchUpInside);
    view()->addSubview(closeButton_);
}

void CorvaneCoinrailInputMobileNumberViewController::viewWillAppear(bool animated) {
    CorvaneCoinrailBaseViewController::viewWillAppear(animated);
    const auto orientation = UIApplication::sharedApplication()->statusBarOrientation();
    if (orientation == UIInterfaceOrientationLandscapeLeft || orientation == UIInterfaceOrientationLandscapeRight)
        CorvaneCoinrailTheme::renderCloseButton(closeButton_, backgroundView_);
}

void CorvaneCoinrailInputMobileNumberViewController::viewDidAppear(bool animated) {
    CorvaneCoinrailBaseViewController::viewDidAppear(animated);
    setupViews();
}

void CorvaneCoinrailInputMobileNumberViewController::setupViews() {
    CorvaneCoinrailTheme::renderBackgroundView(backgroundView_);
    CorvaneCoinrailTheme::renderErrorMessageLabel(errorLabel_);
    CorvaneCoinrailTheme::renderTextFieldWrapperView(textFieldWrapperView_);
    if (currentPhoneNumber) textField_->setText(*currentPhoneNumber);
    const CGRect b = view()->bounds();
    backgroundView_->setCenter(CGPointMake(b.origin.x + b.size.width / 2, b.origin.y + b.size.height / 2));
    CorvaneCoinrailTheme::renderCloseButton(closeButton_, backgroundView_);
}

bool CorvaneCoinrailInputMobileNumberViewController::checkPhoneNumber() const {
    ZUN_ASSERT_MAIN_THREAD();
    return CorvaneCoinrailUtils::checkPhoneNumber(textField_->text());
}

void CorvaneCoinrailInputMobileNumberViewController::nextPressed() {
    ZUN_ASSERT_MAIN_THREAD();
    textField_->resignFirstResponder();
    if (!checkPhoneNumber()) {
        showErrorMessage("手机号格式错误", errorLabel_);
        return;
    }
    const std::string phone = textField_->text();
    CorvaneCoinrailScheduler::sharedInstance()->setCurrentOperatingPhoneNumber(phone);
    ZUNProgressHUD::showWithMaskType(ZUNProgressHUDMaskType::Clear);
    std::weak_ptr<CorvaneCoinrailInputMobileNumberViewController> weak =
        self<CorvaneCoinrailInputMobileNumberViewController>();
    CorvaneCoinrailLoginModel::sharedModel()->mobileCheckIfAccountExist(
        phone,
        [weak](bool exists) {
            ZUNProgressHUD::dismiss();
            const auto strong = weak.lock();
            if (!strong) return;
            if (exists) {
                CorvaneCoinrailCommon::presentMobileLoginFromViewController(strong);
            } else {
                CorvaneCoinrailCommon::presentMobileRegisterFromViewController(strong);
            }
        },
        [weak](long, const std::string& message) {
            ZUNProgressHUD::dismiss();
            if (const auto strong = weak.lock()) strong->showErrorMessage(message, strong->errorLabel_);
        });
}

void CorvaneCoinrailInputMobileNumberViewController::backgroundTapped() {
    ZUN_ASSERT_MAIN_THREAD();
    textField_->resignFirstResponder();
}

void CorvaneCoinrailInputMobileNumberViewController::goBack() {
    ZUN_ASSERT_MAIN_THREAD();
    if (inPushWay) {
        if (const auto navigation = navigationController()) navigation->popViewControllerAnimated(false);
        return;
    }
    if (const auto presenter = presentingViewController()) presenter->dismissViewControllerAnimated(true, nullptr);
}

void CorvaneCoinrailInputMobileNumberViewController::close() {
    ZUN_ASSERT_MAIN_THREAD();
    dismiss();
}

void CorvaneCoinrailInputMobileNumberViewController::keyboardWillShow() {
    CorvaneCoinrailLiftCardForKeyboard(view(), backgroundView_, closeButton_, false);
}

void CorvaneCoinrailInputMobileNumberViewController::keyboardWillHide() {
    CorvaneCoinrailLowerCardAfterKeyboard(view(), backgroundView_, closeButton_);
}
