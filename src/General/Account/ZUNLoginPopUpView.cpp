#include "General/Account/ZUNLoginPopUpView.h"

#include "General/Account/ZUNAccountDesign.h"
#include "General/Account/ZUNLoginTypeView.h"
#include "General/Additions/UIColor+QelEnhanced.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Support/Layout/ConstraintBuilder.h"

ZUNLoginPopUpView::ZUNLoginPopUpView(CGRect frame) : ZUNPopUpView(frame) {}

std::shared_ptr<ZUNLoginPopUpView> ZUNLoginPopUpView::initWithFrame(CGRect frame,
                                                                    const std::shared_ptr<UIView>& backgroundView) {
    std::shared_ptr<ZUNLoginPopUpView> view(new ZUNLoginPopUpView(frame));
    view->setupWithBackgroundView(backgroundView);
    view->loginManager = ZUNLoginManager::manager();
    view->setButtons();
    return view;
}

void ZUNLoginPopUpView::setCornerRadius(double radius, const std::shared_ptr<UIView>& view) {
    view->layer()->setCornerRadius(radius);
    view->layer()->setMasksToBounds(true);
}

void ZUNLoginPopUpView::setButtons() {
    const auto content = contentView();
    const auto self = NSObject::self<ZUNLoginPopUpView>();
    const std::weak_ptr<ZUNLoginPopUpView> weakSelf = self;
    UIView* contentPtr = content.get();

    const CGFloat closeSide = ZUNAccountDesignLength(99);
    closeButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    closeButton_->setFrame(CGRectMake(0, 0, closeSide, closeSide));
    closeButton_->setImage(UIImage::imageNamed("fab_close_normal"), UIControlStateNormal);
    closeButton_->setImage(UIImage::imageNamed("fab_close_pressed"), UIControlStateHighlighted);
    closeButton_->addTarget(self, bindWeak(weakSelf, &ZUNLoginPopUpView::dismissPopUpView),
                            UIControlEventTouchUpInside);
    content->addSubview(closeButton_);
    ConstraintBuilder::make(closeButton_, [&](ConstraintMaker& make) {
        make.width().height().equalTo(closeSide);
        make.centerX().equalTo(contentPtr);
        make.centerY().equalTo(ViewAttribute::bottom(contentPtr)).offset(-ZUNAccountDesignLength(102));
    });

    const CGFloat buttonWidth = ZUNAccountDesignLength(528), buttonHeight = ZUNAccountDesignLength(96);
    corvaneLoginButton_ = ZUNLoginTypeView::initWithFrame(CGRectMake(0, 0, buttonWidth, buttonHeight));
    corvaneLoginButton_->setBackgroundColor(colorWithHex(0xE54358));
    corvaneLoginButton_->setImage(UIImage::imageNamed("ic_login_passmere"));
    corvaneLoginButton_->setText("澜庭通行证");
    corvaneLoginButton_->setClickAction(bindWeak(weakSelf, &ZUNLoginPopUpView::choosePassport));
    setCornerRadius(ZUNAccountDesignLength(48), corvaneLoginButton_);
    content->addSubview(corvaneLoginButton_);
    ConstraintBuilder::make(corvaneLoginButton_, [&](ConstraintMaker& make) {
        make.height().equalTo(buttonHeight);
        make.width().equalTo(buttonWidth);
        make.center().equalTo(contentPtr);
    });

    phoneLoginButton_ = ZUNLoginTypeView::initWithFrame(CGRectMake(0, 0, buttonWidth, buttonHeight));
    phoneLoginButton_->setBackgroundColor(colorWithHex(0x19AD33));
    phoneLoginButton_->setImage(UIImage::imageNamed("ic_login_phone"));
    phoneLoginButton_->setText("手机登录");
    phoneLoginButton_->setClickAction(bindWeak(weakSelf, &ZUNLoginPopUpView::loginTypeNotSupport));
    setCornerRadius(ZUNAccountDesignLength(48), phoneLoginButton_);
    content->addSubview(phoneLoginButton_);
    UIView* passport = corvaneLoginButton_.get();
    ConstraintBuilder::make(phoneLoginButton_, [&](ConstraintMaker& make) {
        make.height().equalTo(buttonHeight);
        make.width().equalTo(buttonWidth);
        make.centerX().equalTo(contentPtr);
        make.bottom().equalTo(ViewAttribute::top(passport)).offset(-ZUNAccountDesignLength(32));
    });

    label_ = std::make_shared<UILabel>(CGRectMake(0, 0, ZUNAccountDesignLength(200), ZUNAccountDesignLength(30)));
    label_->setBackgroundColor(UIColor::clearColor());
    label_->setTextColor(UIColor::whiteColor());
    label_->setText("选择登录方式");
    label_->setFont(UIFont::systemFontOfSize(ZUNAccountDesignLength(28)));
    content->addSubview(label_);
    UIView* phone = phoneLoginButton_.get();
    ConstraintBuilder::make(label_, [&](ConstraintMaker& make) {
        make.height().equalTo(13);
        make.leading().equalTo(ViewAttribute::leading(phone));
        make.bottom().equalTo(ViewAttribute::top(phone)).offset(-ZUNAccountDesignLength(48));
    });

    imageView_ = std::make_shared<UIImageView>(CGRectMake(0, 0, 188, 49));
    imageView_->setImage(UIImage::imageNamed("logo_zun"));
    imageView_->setBackgroundColor(UIColor::clearColor());
    content->addSubview(imageView_);
    ConstraintBuilder::make(imageView_, [&](ConstraintMaker& make) {
        make.width().equalTo(188);
        make.height().equalTo(49);
        make.centerX().equalTo(contentPtr);
        make.centerY().equalTo(contentPtr).offset(-ZUNAccountDesignLength(400));
    });

    content->setBackgroundColor(colorWithHex(0x101317, 0.75));
}

void ZUNLoginPopUpView::setHintInfo(std::optional<std::string> hint) {
    label_->setText(std::move(hint));
}

void ZUNLoginPopUpView::setSelectTypeString(std::optional<std::string> text) {
    selectTypeString_ = std::move(text);
    label_->setText(selectTypeString_);
}

void ZUNLoginPopUpView::loginTypeNotSupport() {
    auto alert = std::make_shared<UIAlertView>(std::nullopt, "该登录渠道暂不支持，请使用澜庭通行证登录。", nullptr,
                                               "确定", std::vector<std::string>{});
    alert->show();
}

void ZUNLoginPopUpView::dismissPopUpView() {
    ZUNPopUpView::dismissPopUpView();
    if (loginCancelBlock) loginCancelBlock();
}

void ZUNLoginPopUpView::choosePassport() {
    ZUN_ASSERT_MAIN_THREAD();
    dismissPopUpView();
    // The dismissed pop-up leaves the window and may be gone when the
    // animation has ended: the presentation keeps what it needs itself.
    const auto delay = static_cast<int64_t>(animationDuration() * NSEC_PER_SEC);
    dispatch_after(dispatch_time(DISPATCH_TIME_NOW, delay), dispatch_get_main_queue(),
                   [manager = loginManager, origin = originViewController, success = loginSuccessBlock,
                    cancel = loginCancelBlock] {
                       if (manager) manager->presentLoginPopUpViewControllerFromViewController(origin, success, cancel);
                   });
}
