#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailMobileBindGuideViewController.h"

#include <nlohmann/json.hpp>

#include "Platform/CoreText/NSMutableAttributedString.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailAccountData.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailUtils.h"
#include "SDKs/CorvaneCoinrail/Manager/CorvaneCoinrailScheduler.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailCommon.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailScreenAction.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailTheme.h"

std::string CorvaneCoinrailMobileBindGuideViewController::tipMarkupFor(long status, const std::string& phoneNumber) {
    ZUN_ASSERT_MAIN_THREAD();
    if (status == 5)
        return "你的<b>澜庭手机帐号: " + phoneNumber + "</b> 注册成功! 建议尽快绑定密保工具以保证帐号安全。";
    return "你的帐号 <b>" + phoneNumber + "</b> 信息尚未完善，请尽快补充完整以保证帐号的安全。";
}

std::shared_ptr<NSAttributedString> CorvaneCoinrailMobileBindGuideViewController::attributedTip(
    const std::string& markup, CGFloat fontSize) {
    ZUN_ASSERT_MAIN_THREAD();
    static const std::string open = "<b>";
    static const std::string shut = "</b>";
    auto text = std::make_shared<NSMutableAttributedString>();
    const NSAttributeDictionary plain{{NSFontAttributeName, UIFont::systemFontOfSize(fontSize)}};
    const NSAttributeDictionary bold{{NSFontAttributeName, UIFont::boldSystemFontOfSize(fontSize)}};
    size_t at = 0;
    bool inBold = false;
    while (at < markup.size()) {
        const std::string& tag = inBold ? shut : open;
        const size_t next = markup.find(tag, at);
        const size_t end = next == std::string::npos ? markup.size() : next;
        if (end > at)
            text->appendAttributedString(NSAttributedString(markup.substr(at, end - at), inBold ? bold : plain));
        if (next == std::string::npos) break;
        at = next + tag.size();
        inBold = !inBold;
    }
    return text;
}

void CorvaneCoinrailMobileBindGuideViewController::viewDidLoad() {
    CorvaneCoinrailBaseViewController::viewDidLoad();
    phoneNumber_ = CorvaneCoinrailScheduler::sharedInstance()->currentOperatingPhoneNumber();
    buildViews();
}

void CorvaneCoinrailMobileBindGuideViewController::buildViews() {
    const auto root = view();
    const auto me = self<CorvaneCoinrailMobileBindGuideViewController>();
    const bool landscape = nibName.ends_with("-lan");
    const CGSize card = landscape ? CGSizeMake(400, 195) : CGSizeMake(310, 286);
    const CGRect bounds = root->bounds();
    backgroundView_ = std::make_shared<UIControl>(CGRectMake(
        (bounds.size.width - card.width) / 2, (bounds.size.height - card.height) / 2, card.width, card.height));
    root->addSubview(backgroundView_);

    errorLabel_ = std::make_shared<UILabel>(CGRectMake(25, 10, card.width - 50, 30));
    backgroundView_->addSubview(errorLabel_);

    const auto button = [&](const char* title, CGRect frame,
                            void (CorvaneCoinrailMobileBindGuideViewController::*action)(), const char* actionId) {
        auto b = UIButton::buttonWithType(UIButtonTypeCustom);
        b->setFrame(frame);
        b->setTitle(std::string(title), UIControlStateNormal);
        CorvaneCoinrailAddScreenAction(b, me, action, UIControlEventTouchUpInside, actionId);
        backgroundView_->addSubview(b);
        return b;
    };
    const CGFloat buttonsY = landscape ? 135 : 200;
    const CGFloat buttonWidth = (card.width - 60) / 2;
    bindButton_ = button("完善帐号", CGRectMake(20, buttonsY, buttonWidth, 40),
                         &CorvaneCoinrailMobileBindGuideViewController::bindAccount, "bindAccount");
    bindButton_->setBackgroundColor(CorvaneCoinrailTheme::greenButtonColor());
    enterGameButton_ = button("进入游戏", CGRectMake(40 + buttonWidth, buttonsY, buttonWidth, 40),
                              &CorvaneCoinrailMobileBindGuideViewController::enterGame, "enterGame");
    enterGameButton_->setTitleColor(CorvaneCoinrailTheme::greenTextColor(), UIControlStateNormal);

    const CGRect cardFrame = backgroundView_->frame();
    closeButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    closeButton_->setFrame(CGRectMake(cardFrame.origin.x + cardFrame.size.width - 36, cardFrame.origin.y + 6, 30, 30));
    closeButton_->setImage(CorvaneCoinrailTheme::image("CorvaneCoinrail.bundle/icon_close.png"), UIControlStateNormal);
    CorvaneCoinrailAddScreenAction(closeButton_, me, &CorvaneCoinrailMobileBindGuideViewController::close,
                                   UIControlEventTouchUpInside, "close");
    root->addSubview(closeButton_);
}

void CorvaneCoinrailMobileBindGuideViewController::viewWillAppear(bool animated) {
    CorvaneCoinrailBaseViewController::viewWillAppear(animated);
    if (nibName.ends_with("-lan")) CorvaneCoinrailTheme::renderCloseButton(closeButton_, backgroundView_);
}

void CorvaneCoinrailMobileBindGuideViewController::viewDidAppear(bool animated) {
    CorvaneCoinrailBaseViewController::viewDidAppear(animated);
    setupViews();
}

void CorvaneCoinrailMobileBindGuideViewController::setupViews() {
    CorvaneCoinrailTheme::renderBackgroundView(backgroundView_);
    CorvaneCoinrailTheme::renderErrorMessageLabel(errorLabel_);
    if (!tipLabel_) {
        tipLabel_ = std::make_shared<UILabel>(CGRectMake(0, 0, 250, 80));
        tipLabel_->setFont(UIFont::systemFontOfSize(14));
        tipLabel_->setNumberOfLines(0);
        tipLabel_->setLineBreakMode(NSLineBreakByCharWrapping);
        backgroundView_->addSubview(tipLabel_);
    }
    const auto app = UIApplication::sharedApplication();
    const auto orientation = app ? app->statusBarOrientation() : UIInterfaceOrientationPortrait;
    const bool portrait =
        orientation == UIInterfaceOrientationPortrait || orientation == UIInterfaceOrientationPortraitUpsideDown;
    tipLabel_->setCenter(portrait ? CGPointMake(backgroundView_->frame().size.width / 2, 140) : CGPointMake(249, 80));
    tipMarkup_ = tipMarkupFor(currentStatus, phoneNumber_.value_or(""));
    tipLabel_->setAttributedText(attributedTip(tipMarkup_, 14));
}

void CorvaneCoinrailMobileBindGuideViewController::bindAccount() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto me = self<UIViewController>();
    if (currentStatus == 5) {
        CorvaneCoinrailCommon::presentMobileSetPasswordFromViewController(me, 5);
        return;
    }
    const Json status = CorvaneCoinrailScheduler::sharedInstance()->accountData()->verifyStatus();
    if (!status.is_object()) {
        showErrorMessage("暂未能获取你的帐号密保状态，请稍后设置。", errorLabel_);
        return;
    }
    if (CorvaneCoinrail_bool(status, "need_passwd"))
        CorvaneCoinrailCommon::presentMobileSetPasswordFromViewController(me, 1);
    else if (CorvaneCoinrail_bool(status, "need_email"))
        CorvaneCoinrailCommon::presentMobileBindEmailFromViewController(me, 1);
}

void CorvaneCoinrailMobileBindGuideViewController::enterGame() {
    ZUN_ASSERT_MAIN_THREAD();
    dismiss();
}

void CorvaneCoinrailMobileBindGuideViewController::close() {
    ZUN_ASSERT_MAIN_THREAD();
    dismiss();
}
