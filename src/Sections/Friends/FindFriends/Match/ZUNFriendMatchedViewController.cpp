#include "Sections/Friends/FindFriends/Match/ZUNFriendMatchedViewController.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Controls/UIButton+ZUNButtonStyle.h"
#include "General/Controls/UIViewController+ZUNFrontmostChildViewController.h"
#include "General/Media/UIImageView+ZUNDefaultPlaceholder.h"
#include "General/Navigation/UIViewController+ZUNBlurTransition.h"
#include "General/RootTabBar/ZUNUnavailableScreenViewController.h"
#include "General/StyleSheets/Areas/ZUNFriendStyleSheet.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSDate.h"
#include "Platform/Foundation/NSTimer.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScreen.h"
#include "Support/Layout/ConstraintBuilder.h"

ZUNFriendMatchedViewController::ZUNFriendMatchedViewController(PassKey<ZUNFriendMatchedViewController>) {}

ZUNFriendMatchedViewController::~ZUNFriendMatchedViewController() {
    if (timer_) timer_->invalidate();
}

std::shared_ptr<ZUNFriendMatchedViewController> ZUNFriendMatchedViewController::initWithMatchedUser(
    const std::shared_ptr<ZUNUserInfoModel>& matchedUser, bool countingDown) {
    auto screen = std::make_shared<ZUNFriendMatchedViewController>(PassKey<ZUNFriendMatchedViewController>());
    screen->countingDown_ = countingDown;
    screen->matchedUser_ = matchedUser;
    zun_setupBlurTransition(*screen);
    return screen;
}

void ZUNFriendMatchedViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUIViewController::viewDidLoad();
    createComponents();
}

double ZUNFriendMatchedViewController::redHeartTopMargin() const {
    const auto& css = *ZUNFriendStyleSheet::currentStyleSheet();
    const CGFloat H = UIScreen::mainScreen()->bounds().size.height;
    return (H - 2 * css.friendPopupPageButtonSize().height - css.friendMatchedButtonBottomMargin() -
            css.lengthOfGlobalLeftRightMargin() - css.friendMatchedContentHeight()) /
           2;
}

void ZUNFriendMatchedViewController::createComponents() {
    const auto& css = *ZUNFriendStyleSheet::currentStyleSheet();
    auto root = view();
    std::weak_ptr<ZUNFriendMatchedViewController> weakSelf = self<ZUNFriendMatchedViewController>();

    auto heart = UIImage::imageNamed("red_heart");
    redHeartImageView_ = std::make_shared<UIImageView>(
        heart ? heart->imageWithRenderingMode(UIImageRenderingModeAlwaysTemplate) : nullptr);
    redHeartImageView_->setTintColor(css.colorOfRedTint());
    root->addSubview(redHeartImageView_);

    titleLabel1_ = std::make_shared<UILabel>();
    titleLabel1_->setText("相见恨晚");
    titleLabel1_->setFont(UIFont::systemFontOfSize(ZUNStyleSheet::scaledLength(48)));
    titleLabel1_->setTextColor(css.colorOfLighterText());
    root->addSubview(titleLabel1_);

    titleLabel2_ = std::make_shared<UILabel>();
    const std::string pronoun =
        matchedUser_ ? matchedUser_->thirdPersonGenderString() : ZUNUserInfoModel().thirdPersonGenderString();
    titleLabel2_->setText("原来" + pronoun + "也想认识你");
    titleLabel2_->setFont(css.fontOfH3());
    titleLabel2_->setTextColor(css.colorOfLighterText());
    root->addSubview(titleLabel2_);

    chatButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    applySolidStyleWithTintColor(*chatButton_, *css.colorOfBlueTint());
    chatButton_->titleLabel()->setFont(css.fontOfH2());
    chatButton_->setTitleColor(css.colorOfLighterText(), UIControlStateNormal);
    chatButton_->addTarget(nullptr, bindWeak(weakSelf, &ZUNFriendMatchedViewController::chatButtonTouched),
                           UIControlEventTouchUpInside);
    root->addSubview(chatButton_);

    exitButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    exitButton_->setImage(UIImage::imageNamed("fab_close_normal"), UIControlStateNormal);
    exitButton_->setImage(UIImage::imageNamed("fab_close_pressed"), UIControlStateHighlighted);
    exitButton_->setTitleColor(css.colorOfLighterText(), UIControlStateNormal);
    exitButton_->addTarget(nullptr, bindWeak(weakSelf, &ZUNFriendMatchedViewController::exitButtonTouched),
                           UIControlEventTouchUpInside);
    root->addSubview(exitButton_);

    ConstraintBuilder::make(exitButton_, [&](ConstraintMaker& make) {
        make.centerX().equalTo(root);
        make.bottom().equalTo(root).offset(-css.friendMatchedButtonBottomMargin());
    });
    ConstraintBuilder::make(chatButton_, [&](ConstraintMaker& make) {
        make.size().equalTo(css.friendPopupPageButtonSize());
        make.centerX().equalTo(root);
        make.bottom().equalTo(ViewAttribute::top(exitButton_)).offset(-css.lengthOfGlobalLeftRightMargin());
    });

    const CGFloat S = css.friendMatchedAvatarSize();
    auto makeAvatar = [&](const std::optional<NSURL>& url) {
        auto avatar = std::make_shared<UIImageView>(CGRectMake(0, 0, S, S));
        avatar->layer()->setCornerRadius(S / 2);
        avatar->setClipsToBounds(true);
        avatar->layer()->setBorderWidth(css.friendMatchedAvatarBorderWidth());
        avatar->layer()->setBorderColor(css.friendMatchedAvatarBorderColor()->CGColor());
        zun_setImageWithDefaultUserAvatarPlaceholderWithURL(avatar, url, CGSizeMake(S, S), nullptr);
        root->addSubview(avatar);
        return avatar;
    };
    leftImageView_ = makeAvatar(matchedUser_ ? matchedUser_->avatarURL() : std::nullopt);
    auto me = ZUNUserInfoManager::manager()->userInfo();
    rightImageView_ = makeAvatar(me ? me->avatarURL() : std::nullopt);

    updateButtonTitle();
    prepareForAnimation();
}

void ZUNFriendMatchedViewController::viewDidLayoutSubviews() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUIViewController::viewDidLayoutSubviews();
    layout();
}

void ZUNFriendMatchedViewController::layout() {
    const auto& css = *ZUNFriendStyleSheet::currentStyleSheet();
    const CGRect bounds = view()->bounds();
    const CGFloat midX = CGRectGetMidX(bounds);
    auto place = [](const std::shared_ptr<UIView>& v, const std::function<void()>& placing) {
        const auto saved = v->transform();
        v->setTransform(CGAffineTransformIdentity);
        placing();
        v->setTransform(saved);
    };
    const CGSize heart = css.friendMatchedRedHeartSize();
    const CGFloat top = redHeartTopMargin();
    place(redHeartImageView_,
          [&] { redHeartImageView_->setFrame(CGRectMake(midX - heart.width / 2, top, heart.width, heart.height)); });
    place(titleLabel1_, [&] {
        titleLabel1_->sizeToFit();
        const CGSize s = titleLabel1_->bounds().size;
        titleLabel1_->setFrame(
            CGRectMake(midX - s.width / 2, top + heart.height + css.friendMatchedTopMargin1(), s.width, s.height));
    });
    place(titleLabel2_, [&] {
        titleLabel2_->sizeToFit();
        const CGSize s = titleLabel2_->bounds().size;
        const CGFloat y = CGRectGetMaxY(titleLabel1_->frame()) + css.friendMatchedTopMargin2();
        titleLabel2_->setFrame(CGRectMake(midX - s.width / 2, y, s.width, s.height));
    });
}

void ZUNFriendMatchedViewController::prepareForAnimation() {
    const auto& css = *ZUNFriendStyleSheet::currentStyleSheet();
    const CGFloat S = css.friendMatchedAvatarSize();
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    const CGRect left = CGRectMake(-S, redHeartTopMargin() + css.friendMatchedAvatarOffset().y, S, S);
    leftImageView_->setFrame(left);
    rightImageView_->setFrame(CGRectOffset(left, S + W, 0));
    for (const std::shared_ptr<UIView>& v : std::initializer_list<std::shared_ptr<UIView>>{
             redHeartImageView_, titleLabel1_, titleLabel2_, chatButton_, exitButton_})
        v->setAlpha(0);
    redHeartImageView_->setTransform(CGAffineTransformMakeScale(redHeartMinimumScale, redHeartMinimumScale));
    const auto titles =
        CGAffineTransformConcat(CGAffineTransformMakeScale(titleLabelMinimumScale, titleLabelMinimumScale),
                                CGAffineTransformMakeTranslation(0, titleLabelTranslationY));
    titleLabel1_->setTransform(titles);
    titleLabel2_->setTransform(titles);
}

void ZUNFriendMatchedViewController::viewDidAppear(bool animated) {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUIViewController::viewDidAppear(animated);
    prepareForAnimation();
    std::weak_ptr<ZUNFriendMatchedViewController> weakSelf = self<ZUNFriendMatchedViewController>();
    dispatch_async(dispatch_get_main_queue(), bindWeak(weakSelf, &ZUNFriendMatchedViewController::animate));
}

void ZUNFriendMatchedViewController::animate() {
    const auto& css = *ZUNFriendStyleSheet::currentStyleSheet();
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    const double rh = redHeartAnimationDuration;
    const double lb = labelAnimationDuration;
    const CGFloat outwards = css.friendMatchedAvatarOffset().x;
    auto left = leftImageView_;
    auto right = rightImageView_;
    auto heart = redHeartImageView_;
    UIView::animateWithDuration(
        rh, 0, UIViewAnimationOptionCurveEaseOut,
        [left, right, W] {
            left->setCenter(CGPointMake(left->center().x + W / 2, left->center().y));
            right->setCenter(CGPointMake(right->center().x - W / 2, right->center().y));
        },
        [left, right, heart, outwards,
         this_ = std::weak_ptr<ZUNFriendMatchedViewController>(self<ZUNFriendMatchedViewController>())](bool) {
            auto strong = this_.lock();
            if (!strong) return;
            UIView::animateWithDuration(
                strong->avatarViewAnimationDuration, 0, UIViewAnimationOptionCurveEaseOut,
                [left, right, heart, outwards] {
                    left->setCenter(CGPointMake(left->center().x - outwards, left->center().y));
                    right->setCenter(CGPointMake(right->center().x + outwards, right->center().y));
                    heart->setAlpha(1);
                },
                nullptr);
        });
    UIView::animateWithDuration(
        3 * lb, rh, 0.35, 0, 0, [heart] { heart->setTransform(CGAffineTransformIdentity); }, nullptr);
    auto title1 = titleLabel1_;
    auto title2 = titleLabel2_;
    UIView::animateWithDuration(
        3 * lb, rh + 0.3 * lb, 0.35, 0, 0,
        [title1] {
            title1->setAlpha(1);
            title1->setTransform(CGAffineTransformIdentity);
        },
        nullptr);
    UIView::animateWithDuration(
        3 * lb, rh + 0.3 * lb + 0.1, 0.35, 0, 0,
        [title2] {
            title2->setAlpha(1);
            title2->setTransform(CGAffineTransformIdentity);
        },
        nullptr);
    auto chat = chatButton_;
    auto exit = exitButton_;
    std::weak_ptr<ZUNFriendMatchedViewController> weakSelf = self<ZUNFriendMatchedViewController>();
    UIView::animateWithDuration(
        0.25, rh + 0.3 * lb + 0.1 + 0.5 * lb, 0,
        [chat, exit] {
            chat->setAlpha(1);
            exit->setAlpha(1);
        },
        [weakSelf](bool) {
            auto strong = weakSelf.lock();
            if (!strong || !strong->countingDown_) return;
            strong->beginTime_ = NSDate::date().timeIntervalSince1970();
            strong->startTimer();
        });
}

void ZUNFriendMatchedViewController::startTimer() {
    std::weak_ptr<ZUNFriendMatchedViewController> weakSelf = self<ZUNFriendMatchedViewController>();
    timer_ = NSTimer::scheduledTimerWithTimeInterval(0.5, true,
                                                     bindWeak(weakSelf, &ZUNFriendMatchedViewController::timerTicked));
    timer_->fire();
}

double ZUNFriendMatchedViewController::elapsed() const {
    return beginTime_ ? NSDate::date().timeIntervalSince1970() - *beginTime_ : 0;
}

void ZUNFriendMatchedViewController::timerTicked() {
    ZUN_ASSERT_MAIN_THREAD();
    const double e = elapsed();
    updateButtonTitle();
    if (e > static_cast<double>(secondsToWait)) {
        if (timer_) timer_->invalidate();
        beginChat();
    }
}

void ZUNFriendMatchedViewController::updateButtonTitle() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!countingDown_) {
        chatButton_->setTitle("发私信", UIControlStateNormal);
        return;
    }
    const long left = static_cast<long>(std::ceil(std::max(static_cast<double>(secondsToWait) - elapsed(), 0.0)));
    chatButton_->setTitle("发私信 (" + std::to_string(left) + "s)", UIControlStateNormal);
}

void ZUNFriendMatchedViewController::chatButtonTouched() {
    ZUN_ASSERT_MAIN_THREAD();
    beginChat();
}

void ZUNFriendMatchedViewController::beginChat() {
    ZUN_ASSERT_MAIN_THREAD();
    // The chat opens once, and never once the screen was closed.
    if (chatOpened_ || closed_) return;
    if (timer_) timer_->invalidate();
    std::weak_ptr<UIViewController> presenter = presentingViewController();
    auto strongPresenter = presenter.lock();
    if (!strongPresenter) return;
    chatOpened_ = true;
    auto user = matchedUser_;
    auto dismissed = dismissedBlock;
    strongPresenter->dismissViewControllerAnimated(true, [presenter, user, dismissed] {
        auto below = presenter.lock();
        auto front = below ? zun_frontmostViewControllerFrom(below) : nullptr;
        auto navigation = std::dynamic_pointer_cast<UINavigationController>(front);
        if (!navigation && front) navigation = front->navigationController();
        if (navigation && user && user->userId) {
            auto chat = ZUNUnavailableScreenViewController::screenOrUnavailable(
                "ZUNChatViewController", Json{{"user_id", *user->userId}, {"userInfo", user->JSONDictionary()}});
            if (chat) navigation->pushViewController(chat, true);
        }
        if (dismissed) dismissed();
    });
}

void ZUNFriendMatchedViewController::exitButtonTouched() {
    ZUN_ASSERT_MAIN_THREAD();
    if (chatOpened_ || closed_) return;
    closed_ = true;
    if (timer_) timer_->invalidate();
    auto presenter = presentingViewController();
    if (!presenter) return;
    auto dismissed = dismissedBlock;
    presenter->dismissViewControllerAnimated(true, [dismissed] {
        if (dismissed) dismissed();
    });
}
