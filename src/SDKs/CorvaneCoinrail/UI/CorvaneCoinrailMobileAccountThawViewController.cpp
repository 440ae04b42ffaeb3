#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailMobileAccountThawViewController.h"

#include <nlohmann/json.hpp>

#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "SDKs/CorvaneCoinrail/Manager/CorvaneCoinrailScheduler.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailScreenAction.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailTheme.h"

std::string CorvaneCoinrailMobileAccountThawViewController::tipText(bool locked, const std::string& phoneNumber) {
    ZUN_ASSERT_MAIN_THREAD();
    if (locked) return "你好，你的帐号" + phoneNumber + "已被锁定，无法登录，请先解锁帐号。";
    return "你好，由于你长时间未进行帐号登录，你的帐号" + phoneNumber + "已被冻结，请先解冻帐号。";
}

std::string CorvaneCoinrailMobileAccountThawViewController::actionTitle(bool locked) {
    ZUN_ASSERT_MAIN_THREAD();
    return locked ? "解锁帐号" : "解冻帐号";
}

void CorvaneCoinrailMobileAccountThawViewController::configureFromRoute(const std::string& nib, const Json& routeParams,
                                                                        long type) {
    CorvaneCoinrailBaseViewController::configureFromRoute(nib, routeParams, type);
    if (!routeParams.is_object()) return;
    if (const auto it = routeParams.find("accountLocked"); it != routeParams.end() && it->is_boolean())
        accountLocked = it->get<bool>();
}

void CorvaneCoinrailMobileAccountThawViewController::viewDidLoad() {
    CorvaneCoinrailBaseViewController::viewDidLoad();
    phoneNumber_ = CorvaneCoinrailScheduler::sharedInstance()->currentOperatingPhoneNumber();
    buildViews();
    setupViews();
}

void CorvaneCoinrailMobileAccountThawViewController::buildViews() {
    const auto root = view();
    const auto me = self<CorvaneCoinrailMobileAccountThawViewController>();
    const bool landscape = nibName.ends_with("-lan");
    const CGSize card = landscape ? CGSizeMake(400, 195) : CGSizeMake(310, 286);
    const CGRect bounds = root->bounds();
    backgroundView_ = std::make_shared<UIControl>(CGRectMake(
        (bounds.size.width - card.width) / 2, (bounds.size.height - card.height) / 2, card.width, card.height));
    root->addSubview(backgroundView_);

    tipLabel_ = std::make_shared<UILabel>(CGRectMake(25, landscape ? 30 : 50, card.width - 50, 80));
    backgroundView_->addSubview(tipLabel_);

    actionButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    actionButton_->setFrame(CGRectMake(25, card.height - (landscape ? 64 : 84), card.width - 50, 44));
    actionButton_->setBackgroundColor(CorvaneCoinrailTheme::greenButtonColor());
    CorvaneCoinrailAddScreenAction(actionButton_, me,
                                   &CorvaneCoinrailMobileAccountThawViewController::thawButtonPressed,
                                   UIControlEventTouchUpInside, "thawButtonPressed");
    backgroundView_->addSubview(actionButton_);

    backButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    backButton_->setFrame(CGRectMake(6, 6, 30, 30));
    backButton_->setImage(CorvaneCoinrailTheme::image("CorvaneCoinrail.bundle/icon_back.png"), UIControlStateNormal);
    CorvaneCoinrailAddScreenAction(backButton_, me, &CorvaneCoinrailMobileAccountThawViewController::goBack,
                                   UIControlEventTouchUpInside, "goBack");
    backgroundView_->addSubview(backButton_);

    const CGRect cardFrame = backgroundView_->frame();
    closeButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    closeButton_->setFrame(CGRectMake(cardFrame.origin.x + cardFrame.size.width - 36, cardFrame.origin.y + 6, 30, 30));
    closeButton_->setImage(CorvaneCoinrailTheme::image("CorvaneCoinrail.bundle/icon_close.png"), UIControlStateNormal);
    CorvaneCoinrailAddScreenAction(closeButton_, me, &CorvaneCoinrailMobileAccountThawViewController::close,
                                   UIControlEventTouchUpInside, "close");
    root->addSubview(closeButton_);
}

void CorvaneCoinrailMobileAccountThawViewController::setupViews() {
    CorvaneCoinrailTheme::renderBackgroundView(backgroundView_);
    CorvaneCoinrailTheme::renderMobileTipLabel(tipLabel_);
    tipLabel_->setText(tipText(accountLocked, phoneNumber_.value_or("")));
    actionButton_->setTitle(actionTitle(accountLocked), UIControlStateNormal);
}

void CorvaneCoinrailMobileAccountThawViewController::viewWillAppear(bool animated) {
    CorvaneCoinrailBaseViewController::viewWillAppear(animated);
    // Going back from the first screen of a stack would leave nothing on screen.
    backButton_->setHidden(isRootOfNavigationStack());
    if (nibName.ends_with("-lan")) CorvaneCoinrailTheme::renderCloseButton(closeButton_, backgroundView_);
}

void CorvaneCoinrailMobileAccountThawViewController::thawButtonPressed() {
    ZUN_ASSERT_MAIN_THREAD();
    const std::string entry = accountLocked ? "offAccountUnlock" : "offAccountAppeal";
    std::weak_ptr<CorvaneCoinrailMobileAccountThawViewController> weak =
        self<CorvaneCoinrailMobileAccountThawViewController>();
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

void CorvaneCoinrailMobileAccountThawViewController::goBack() {
    ZUN_ASSERT_MAIN_THREAD();
    if (const auto navigation = navigationController()) navigation->popViewControllerAnimated(false);
}

void CorvaneCoinrailMobileAccountThawViewController::close() {
    ZUN_ASSERT_MAIN_THREAD();
    dismiss();
}
