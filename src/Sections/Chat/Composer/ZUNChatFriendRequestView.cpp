#include "Sections/Chat/Composer/ZUNChatFriendRequestView.h"

#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Controls/UIButton+ZUNButtonStyle.h"
#include "General/Controls/ZUNUserAvatarView.h"
#include "General/Lists/Loading/ZUNSpinningAnimationView.h"
#include "Platform/CoreText/NSParagraphStyle.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/Emoji/View/ZUNChatStyleSheet.h"
#include "Support/Layout/ConstraintBuilder.h"
#include "Support/Layout/ConstraintMaker.h"

namespace {

constexpr const char* kFriendRequestAskTitle = "申请添加对方为好友";
constexpr const char* kFriendRequestAskedTitle = "请求添加你为好友";
constexpr const char* kFriendRequestAdd = "添加";
constexpr const char* kFriendRequestAccept = "接受";
constexpr const char* kFriendRequestWaiting = "待接受";

}  // namespace

ZUNChatFriendRequestView::ZUNChatFriendRequestView() : ZUNChatFriendRequestView(CGRectZero) {}

ZUNChatFriendRequestView::ZUNChatFriendRequestView(CGRect frame) : UIView(frame) {
    createComponents();
}

void ZUNChatFriendRequestView::createComponents() {
    const auto css = ZUNChatStyleSheet::currentStyleSheet();
    setBackgroundColor(css->colorOfSecondLevelNavigationBackground());

    avatarView_ = std::make_shared<ZUNUserAvatarView>();
    titleLabel_ = std::make_shared<UILabel>();
    titleLabel_->setTextColor(css->colorOfDarkerText());
    titleLabel_->setFont(css->fontOfH3());

    button_ = UIButton::buttonWithType(UIButtonTypeCustom);
    applyHollowStyleWithTintColor(*button_, *css->colorOfDarkerText());
    button_->titleLabel()->setFont(css->fontOfH4());
    // The bar is the button's superview: the action finds it there.
    button_->addTarget(
        nullptr,
        [](const std::shared_ptr<UIControl>& sender) {
            if (auto bar = std::dynamic_pointer_cast<ZUNChatFriendRequestView>(sender->superview())) bar->touchButton();
        },
        UIControlEventTouchUpInside);

    rightLabel_ = std::make_shared<UILabel>();
    rightLabel_->setFont(css->fontOfH4());
    rightLabel_->setTextColor(css->colorOfDarkText());
    rightLabel_->setText(std::string(kFriendRequestWaiting));
    rightLabel_->setTextAlignment(NSTextAlignmentCenter);

    seperatorLineView_ = std::make_shared<UIView>();
    seperatorLineView_->setBackgroundColor(css->colorOfSeperatorOnLightBackground());

    addSubview(avatarView_);
    addSubview(titleLabel_);
    addSubview(button_);
    addSubview(rightLabel_);
    addSubview(seperatorLineView_);

    const CGFloat margin = css->lengthOfGlobalLeftRightMargin();
    ConstraintBuilder::make(avatarView_, [&](ConstraintMaker& make) {
        make.width().equalTo(css->headerImageViewSize());
        make.height().equalTo(css->headerImageViewSize());
        make.leading().equalTo(this).offset(margin);
        make.centerY().equalTo(this);
    });
    ConstraintBuilder::make(titleLabel_, [&](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::trailing(avatarView_)).offset(css->friendRequestTitleLeftMargin());
        make.centerY().equalTo(this);
    });
    ConstraintBuilder::make(button_, [&](ConstraintMaker& make) {
        make.size().equalTo(css->friendRequestButtonSize());
        make.trailing().equalTo(this).offset(-margin);
        make.centerY().equalTo(this);
    });
    ConstraintBuilder::make(rightLabel_, [&](ConstraintMaker& make) { make.edges().equalTo(button_); });
    ConstraintBuilder::make(seperatorLineView_, [&](ConstraintMaker& make) {
        make.leading().equalTo(this);
        make.trailing().equalTo(this);
        make.bottom().equalTo(this);
        make.height().equalTo(css->lengthOf1px());
    });
}

CGSize ZUNChatFriendRequestView::intrinsicContentSize() const {
    return CGSize{UIScreen::mainScreen()->bounds().size.width,
                  ZUNChatStyleSheet::currentStyleSheet()->friendRequestHeight()};
}

void ZUNChatFriendRequestView::setUser(const std::shared_ptr<ZUNUserInfoModel>& user,
                                       const std::optional<std::string>& relation) {
    ZUN_ASSERT_MAIN_THREAD();
    if (user) avatarView_->setupUIForUserInfoModel(*user);
    if (animationView_) animationView_->removeFromSuperview();
    const std::string value = relation.value_or("none");
    if (value == "requested") {
        titleLabel_->setText(std::string(kFriendRequestAskedTitle));
        button_->setTitle(std::string(kFriendRequestAccept), UIControlStateNormal);
        button_->setHidden(false);
        rightLabel_->setHidden(true);
    } else if (value == "requesting") {
        titleLabel_->setText(std::string(kFriendRequestAskTitle));
        button_->setTitle(std::string(kFriendRequestAdd), UIControlStateNormal);
        button_->setHidden(true);
        rightLabel_->setHidden(false);
    } else if (value == "friend") {
        button_->setHidden(true);
        rightLabel_->setHidden(true);
    } else {
        titleLabel_->setText(std::string(kFriendRequestAskTitle));
        button_->setTitle(std::string(kFriendRequestAdd), UIControlStateNormal);
        button_->setHidden(false);
        rightLabel_->setHidden(true);
    }
}

void ZUNChatFriendRequestView::touchButton() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!block) return;
    button_->setHidden(true);
    if (animationView_) animationView_->removeFromSuperview();
    const auto css = ZUNChatStyleSheet::currentStyleSheet();
    const CGRect frame =
        button_->superview() ? button_->superview()->convertRect(button_->frame(), self<UIView>()) : button_->frame();
    animationView_ =
        std::make_shared<ZUNSpinningAnimationView>(frame, css->colorOfDarkerText(), UIColor::clearColor(), 2u);
    addSubview(animationView_);
    animationView_->startSpinWithCompletionBlock(block);
}

void ZUNChatFriendRequestView::stopAnimationWithSuccess(bool success, std::function<void()> completion) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto spinner = animationView_;
    if (!spinner) {
        if (completion) completion();
        return;
    }
    std::weak_ptr<ZUNChatFriendRequestView> weak = std::static_pointer_cast<ZUNChatFriendRequestView>(self<UIView>());
    std::weak_ptr<ZUNSpinningAnimationView> weakSpinner = spinner;
    auto finish = [weak, weakSpinner, success, completion = std::move(completion)] {
        if (auto bar = weak.lock()) bar->button_->setHidden(success);
        if (auto view = weakSpinner.lock()) view->setHidden(true);
        if (completion) completion();
    };
    if (success) {
        spinner->endSpinShowTickThenHideWithCompletionBlock(std::move(finish));
    } else {
        spinner->endSpinWithCompletionBlock(std::move(finish));
    }
}
