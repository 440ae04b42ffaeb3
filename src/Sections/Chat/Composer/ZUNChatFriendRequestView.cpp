#include "Sections/Chat/Composer/ZUNChatFriendRequestView.h"

#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Controls/UIButton+ZUNButtonStyle.h"
#include "General/Controls/UIView+ZUNBlurryEffect.h"
#include "General/Controls/ZUNUserAvatarView.h"
#include "General/Lists/Loading/ZUNSpinningAnimationView.h"
#include "Platform/CoreText/NSParagraphStyle.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIVisualEffectView.h"
#include "Sections/Shared/Emoji/View/ZUNChatStyleSheet.h"
#include "Support/Layout/PixelFrames.h"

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
}

void ZUNChatFriendRequestView::layoutSubviews() {
    UIView::layoutSubviews();
    const auto css = ZUNChatStyleSheet::currentStyleSheet();
    const CGFloat scale = UIScreen::mainScreen()->scale();
    const CGSize size = bounds().size;
    const CGFloat margin = css->lengthOfGlobalLeftRightMargin();
    const CGFloat avatar = css->headerImageViewSize();
    avatarView_->setFrame(pixelAlignedFrame(margin, size.height / 2 - avatar / 2, CGSizeMake(avatar, avatar), scale));
    const CGSize title = intrinsicSizeOrZero(*titleLabel_);
    titleLabel_->setFrame(pixelAlignedFrame(margin + avatar + css->friendRequestTitleLeftMargin(),
                                            size.height / 2 - title.height / 2, title, scale));
    const CGSize buttonSize = css->friendRequestButtonSize();
    const CGRect buttonFrame = pixelAlignedFrame(size.width - margin - buttonSize.width,
                                                 size.height / 2 - buttonSize.height / 2, buttonSize, scale);
    button_->setFrame(buttonFrame);
    rightLabel_->setFrame(buttonFrame);
    const CGFloat line = css->lengthOf1px();
    seperatorLineView_->setFrame(pixelAlignedFrame(0, size.height - line, CGSizeMake(size.width, line), scale));
}

CGSize ZUNChatFriendRequestView::intrinsicContentSize() const {
    return CGSize{UIScreen::mainScreen()->bounds().size.width,
                  ZUNChatStyleSheet::currentStyleSheet()->friendRequestHeight()};
}

void ZUNChatFriendRequestView::setUser(const std::shared_ptr<ZUNUserInfoModel>& user,
                                       const std::optional<std::string>& relation) {
    ZUN_ASSERT_MAIN_THREAD();
    if (user) avatarView_->setupUIForUserInfoModel(*user);
    // The title's width and height are its text's.
    setNeedsLayout();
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

void ZUNChatFriendRequestView::installBlurryBackground() {
    ZUN_ASSERT_MAIN_THREAD();
    backgroundView_ = zun_createBlurryBackgroundView(self<ZUNChatFriendRequestView>(), UIBlurEffectStyle::Light);
    if (backgroundView_) backgroundEffect_ = backgroundView_->effect();
}

void ZUNChatFriendRequestView::setShown(bool shown) {
    ZUN_ASSERT_MAIN_THREAD();
    setAlpha(shown ? 1 : 0);
    if (backgroundView_) {
        backgroundView_->setHidden(!shown);
        backgroundView_->setEffect(shown ? backgroundEffect_ : nullptr);
    }
}

void ZUNChatFriendRequestView::finishRequest(const std::optional<std::string>& relation,
                                             std::function<std::shared_ptr<ZUNUserInfoModel>()> currentUser,
                                             std::function<void()> becameFriends) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!relation) {
        stopAnimationWithSuccess(false, nullptr);
        return;
    }
    if (*relation != "friend" && *relation != "requesting") return;
    std::weak_ptr<ZUNChatFriendRequestView> weak = self<ZUNChatFriendRequestView>();
    stopAnimationWithSuccess(true, [weak, reached = *relation, currentUser = std::move(currentUser),
                                    becameFriends = std::move(becameFriends)] {
        const auto bar = weak.lock();
        if (!bar) return;
        bar->setUser(currentUser ? currentUser() : nullptr, reached);
        if (reached == "friend" && becameFriends) becameFriends();
    });
}
