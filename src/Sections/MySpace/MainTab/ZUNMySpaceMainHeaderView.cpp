#include "Sections/MySpace/MainTab/ZUNMySpaceMainHeaderView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Controls/UIButton+ZUNButtonStyle.h"
#include "General/Controls/UIControl+ZUNTransitionToNormalStateBehavior.h"
#include "General/Controls/ZUNNewsBadgeView.h"
#include "General/StyleSheets/Areas/ZUNHomepageStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CABasicAnimation.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/QuartzCore/CATransaction.h"
#include "Platform/QuartzCore/CATransition.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/MySpace/MainTab/UIImage+MySpaceDefaultAvatar.h"
#include "Sections/Shared/MySpace/Badges/ZUNMySpaceBadgeManager.h"
#include "Sections/Shared/Presents/Manager/ZUNPresentManager.h"
#include "Sections/Shared/VoiceIntroduction/Views/ZUNVoiceBubbleView.h"
#include "Support/ImageCache/UIImageView+WebCache.h"

namespace {

ZUNHomepageStyleSheet* headerSheet() {
    return ZUNHomepageStyleSheet::currentStyleSheet();
}

CGSize labelSize(const UILabel& label) {
    return label.sizeThatFits(CGSizeMake(10000, 10000));
}

bool isLoggedIn() {
    return ZUNLoginManager::manager()->hasLogin();
}

std::shared_ptr<UILabel> makeLabel(const std::shared_ptr<UIFont>& font, const std::shared_ptr<UIColor>& color) {
    auto label = std::make_shared<UILabel>();
    label->setFont(font);
    label->setTextColor(color);
    return label;
}

CGRect grownVertically(CGRect rect, CGFloat by) {
    return CGRectMake(rect.origin.x, rect.origin.y - by, rect.size.width, rect.size.height + 2 * by);
}

void addFade(UIView& view, double duration) {
    auto transition = CATransition::animation();
    transition->type = kCATransitionFade;
    transition->duration = duration;
    view.layer()->addAnimation(transition, kCATransition);
}

}  // namespace

ZUNMySpaceMainHeaderView::ZUNMySpaceMainHeaderView(PassKey<ZUNMySpaceMainHeaderView>, CGRect frame) : UIView(frame) {
    setup();
}

ZUNMySpaceMainHeaderView::~ZUNMySpaceMainHeaderView() {
    NSNotificationCenter::defaultCenter()->removeObserver(this);
}

void ZUNMySpaceMainHeaderView::setup() {
    const auto& css = headerSheet();
    backgroundButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    backgroundButton_->setClipsToBounds(true);
    backgroundButton_->imageView()->setContentMode(UIViewContentModeScaleAspectFill);
    backgroundButton_->setContentHorizontalAlignment(UIControlContentHorizontalAlignment::Fill);
    backgroundButton_->setContentVerticalAlignment(UIControlContentVerticalAlignment::Fill);
    zun_addTransitionToNormalStateBehavior(backgroundButton_);
    addSubview(backgroundButton_);
    coverView_ = std::make_shared<UIView>();
    coverView_->setBackgroundColor(UIColor::colorWithWhite(0, 0.3));
    coverView_->setUserInteractionEnabled(false);
    addSubview(coverView_);

    containerView_ = std::make_shared<UIView>();
    addSubview(containerView_);
    avatarOutsideRoundView_ = std::make_shared<UIView>();
    avatarOutsideRoundView_->setClipsToBounds(true);
    avatarOutsideRoundView_->layer()->setCornerRadius(css->avatarOutsideRoundViewWidth() / 2);
    avatarOutsideRoundView_->layer()->setBorderWidth(css->avatarOutsideRoundViewBorderWidth());
    avatarOutsideRoundView_->layer()->setBorderColor(css->avatarOutsideRoundViewBorderColor()->CGColor());
    avatarOutsideRoundView_->setUserInteractionEnabled(false);
    containerView_->addSubview(avatarOutsideRoundView_);
    avatarButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    avatarButton_->setClipsToBounds(true);
    avatarButton_->layer()->setCornerRadius(css->sizeOfAvatarButton().width / 2);
    zun_addTransitionToNormalStateBehavior(avatarButton_);
    containerView_->addSubview(avatarButton_);
    decorateAvatarImageView_ = std::make_shared<UIImageView>();
    decorateAvatarImageView_->setContentMode(UIViewContentModeScaleAspectFit);
    containerView_->addSubview(decorateAvatarImageView_);
    voiceBubbleView_ = std::make_shared<ZUNVoiceBubbleView>();
    containerView_->addSubview(voiceBubbleView_);
    nicknameLabel_ = makeLabel(css->fontOfBoldH1(), css->colorOfLighterText());
    nicknameLabel_->setTextAlignment(NSTextAlignmentCenter);
    containerView_->addSubview(nicknameLabel_);
    authenticationButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    authenticationButton_->setContentHorizontalAlignment(UIControlContentHorizontalAlignment::Left);
    zun_addTransitionToNormalStateBehavior(authenticationButton_);
    containerView_->addSubview(authenticationButton_);

    incompleteInformationView_ = std::make_shared<UIView>();
    incompleteInformationImageView_ = std::make_shared<UIImageView>(UIImage::imageNamed("ic_profile_edit"));
    incompleteInformationView_->addSubview(incompleteInformationImageView_);
    incompleteInformationLabel_ = makeLabel(css->fontOfH6(), css->colorOfLightText());
    incompleteInformationView_->addSubview(incompleteInformationLabel_);
    containerView_->addSubview(incompleteInformationView_);

    flowerView_ = std::make_shared<UIView>();
    containerView_->addSubview(flowerView_);
    rewardedFlowerControl_ = std::make_shared<UIControl>();
    rewardedFlowerCountLabel_ = makeLabel(css->fontOfH6(), css->colorOfLighterText());
    setupFlowerControl(rewardedFlowerControl_, "可送", rewardedFlowerCountLabel_);
    receivedFlowerControl_ = std::make_shared<UIControl>();
    receivedFlowerCountLabel_ = makeLabel(css->fontOfH6(), css->colorOfLighterText());
    setupFlowerControl(receivedFlowerControl_, "已收", receivedFlowerCountLabel_);
    receivedFlowerBadgeView_ = std::make_shared<ZUNNewsBadgeView>(CGRectZero);
    flowerView_->addSubview(receivedFlowerBadgeView_);
    flowerSeparatorView_ = std::make_shared<UIView>();
    flowerSeparatorView_->setBackgroundColor(css->colorOfLightText());
    flowerView_->addSubview(flowerSeparatorView_);

    // The views belong to the header and never outlive it.
    backgroundButton_->addTarget(
        nullptr,
        [this](const std::shared_ptr<UIControl>&) {
            if (backgroundTouchedBlock) backgroundTouchedBlock();
        },
        UIControlEventTouchUpInside);
    avatarButton_->addTarget(
        nullptr,
        [this](const std::shared_ptr<UIControl>&) {
            if (headerTouchedBlock) headerTouchedBlock();
        },
        UIControlEventTouchUpInside);
    authenticationButton_->addTarget(
        nullptr,
        [this](const std::shared_ptr<UIControl>&) {
            if (authenticationBlock) authenticationBlock();
        },
        UIControlEventTouchUpInside);
    rewardedFlowerControl_->addTarget(
        nullptr,
        [this](const std::shared_ptr<UIControl>&) {
            if (rewardedFlowerTouchedBlock) rewardedFlowerTouchedBlock();
        },
        UIControlEventTouchUpInside);
    receivedFlowerControl_->addTarget(
        nullptr,
        [this](const std::shared_ptr<UIControl>&) {
            if (receivedFlowerTouchedBlock) receivedFlowerTouchedBlock();
        },
        UIControlEventTouchUpInside);

    auto slot = std::make_shared<UILabel>();
    slot->setText(std::string("ZUNIconTranlationView not available"));
    slot->setFont(css->fontOfH6());
    slot->setTextColor(css->colorOfLightText());
    slot->setTextAlignment(NSTextAlignmentCenter);
    setAlbumView(slot);

    rewardedFlowerCountLabel_->setText(std::to_string(ZUNPresentManager::manager()->flowerCount()));
}

void ZUNMySpaceMainHeaderView::setupFlowerControl(const std::shared_ptr<UIControl>& control, const std::string& title,
                                                  const std::shared_ptr<UILabel>& countLabel) {
    const auto& css = headerSheet();
    auto titleLabel = makeLabel(css->fontOfH6(), css->colorOfLightText());
    titleLabel->setText(title);
    titleLabel->setUserInteractionEnabled(false);
    control->addSubview(titleLabel);
    auto flower = std::make_shared<UIImageView>(UIImage::imageNamed("gift_flower_short"));
    flower->setUserInteractionEnabled(false);
    control->addSubview(flower);
    countLabel->setUserInteractionEnabled(false);
    control->addSubview(countLabel);
    flowerView_->addSubview(control);
    UIControl* raw = control.get();
    control->addTarget(
        nullptr, [this, raw](const std::shared_ptr<UIControl>&) { setFlowerControlPressed(*raw, true); },
        UIControlEventTouchDown | UIControlEventTouchDragEnter);
    control->addTarget(
        nullptr, [this, raw](const std::shared_ptr<UIControl>&) { setFlowerControlPressed(*raw, false); },
        UIControlEventTouchDragExit | UIControlEventTouchUpInside | UIControlEventTouchUpOutside |
            UIControlEventTouchCancel);
}

void ZUNMySpaceMainHeaderView::setFlowerControlPressed(UIControl& control, bool pressed) {
    const auto& css = headerSheet();
    const auto& parts = control.subviews();
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const bool image = i == 1;
        parts[i]->setAlpha(pressed ? (image ? css->iconAlpha() : css->flowerCountLabelAlpha()) : css->alphaFull());
    }
}

std::shared_ptr<ZUNMySpaceMainHeaderView> ZUNMySpaceMainHeaderView::make(CGRect frame) {
    auto header = std::make_shared<ZUNMySpaceMainHeaderView>(PassKey<ZUNMySpaceMainHeaderView>(), frame);
    header->registerObservers();
    return header;
}

void ZUNMySpaceMainHeaderView::registerObservers() {
    if (observersRegistered_) return;
    observersRegistered_ = true;
    auto center = NSNotificationCenter::defaultCenter();
    auto header = self<ZUNMySpaceMainHeaderView>();
    auto presents = ZUNPresentManager::manager();
    center->addObserver(header, &ZUNMySpaceMainHeaderView::flowerCountChangedNotification,
                        ZUNPresentManager::kPresentCountChangedNotification, presents);
    center->addObserver(header, &ZUNMySpaceMainHeaderView::receivedFlowerCountChangedNotification,
                        ZUNPresentManager::kReceivedPresentCountChangedNotification, presents);
    center->addObserver(header, &ZUNMySpaceMainHeaderView::badgeNumberChangedNotification,
                        "ZUNMySpaceBadgeManagerNotificationBadgeChangedNotification",
                        ZUNMySpaceBadgeManager::manager());
}

void ZUNMySpaceMainHeaderView::setAlbumView(std::shared_ptr<UIView> albumView) {
    if (albumView_) albumView_->removeFromSuperview();
    albumView_ = std::move(albumView);
    if (albumView_) addSubview(albumView_);
    setNeedsLayout();
}

void ZUNMySpaceMainHeaderView::setVoicebubbleBlock(Block block) {
    voicebubbleBlock_ = block;
    voiceBubbleView_->setVoiceBubbleAction([block](long) {
        if (block) block();
    });
}

// MARK: Filling

std::string ZUNMySpaceMainHeaderView::incompleteInformationText(double completion) {
    const double missing = std::round((1 - completion) * 100);
    char text[64];
    std::snprintf(text, sizeof text, "%.f%%信息待完善", missing);
    return text;
}

bool ZUNMySpaceMainHeaderView::completionHintShown() const {
    return loggedIn_ && !incompleteInformationView_->isHidden();
}

void ZUNMySpaceMainHeaderView::setForCurrentUser() {
    ZUN_ASSERT_MAIN_THREAD();
    auto defaultAvatar = UIImageMySpaceDefaultAvatar::mySpaceDefaultAvatarImage();
    loggedIn_ = isLoggedIn();
    auto profile = ZUNUserInfoManager::manager()->userInfo();
    // Logged in before the profile arrived: an empty record until it does.
    if (loggedIn_ && !profile) profile = std::make_shared<ZUNUserInfoModel>();
    if (loggedIn_) {
        if (profile->avatarURL()) {
            std::weak_ptr<ZUNMySpaceMainHeaderView> weakSelf = self<ZUNMySpaceMainHeaderView>();
            ::setBackgroundImageWithURL(avatarButton_, profile->avatarURL(), UIControlStateNormal, nullptr, 0,
                                        [weakSelf](std::shared_ptr<UIImage> image, NSErrorPtr error,
                                                   ZUNImageCacheType cacheType, const std::optional<NSURL>&) {
                                            auto header = weakSelf.lock();
                                            if (header && image && !error && cacheType != ZUNImageCacheType::Memory)
                                                header->addTransitionToHeaderAvatarButton();
                                        });
        } else {
            avatarButton_->setBackgroundImage(defaultAvatar, UIControlStateNormal);
            addTransitionToHeaderAvatarButton();
        }
        nicknameLabel_->setText(profile->nickname ? *profile->nickname : std::string(kMissingNickname));
        setBackgroundImageWithURL(profile->backgroundURL);
        decorateAvatarImageView_->setHidden(false);
        decorateAvatarImageView_->setImage(profile->decorateImage());
        albumView_->setHidden(false);
        const double completion = profile->informationCompletion();
        incompleteInformationView_->setHidden(completion == 1.0);
        incompleteInformationLabel_->setText(incompleteInformationText(completion));
        flowerView_->setHidden(false);
        rewardedFlowerCountLabel_->setText(std::to_string(ZUNPresentManager::manager()->flowerCount()));
        receivedFlowerCountLabel_->setText(std::to_string(ZUNPresentManager::manager()->receivedFlowerCount()));
        updateReceivedFlowerBadge();
    } else {
        avatarButton_->setBackgroundImage(defaultAvatar, UIControlStateNormal);
        addTransitionToHeaderAvatarButton();
        nicknameLabel_->setText(std::string(kLoggedOutNickname));
        decorateAvatarImageView_->setHidden(true);
        decorateAvatarImageView_->setImage(nullptr);
        albumView_->setHidden(true);
        incompleteInformationView_->setHidden(true);
        flowerView_->setHidden(true);
        addTransitionToHeaderBackgroundButton();
        applyImage(*backgroundButton_, UIImageMySpaceDefaultAvatar::mySPaceDefaultBackgroundImage(),
                   headerSheet()->colorOfHighlightedMaskOnLightBackground());
    }
    updateVoiceBubbleView();
    updateAuthenticationButton();
    setNeedsLayout();
    invalidateIntrinsicContentSize();
}

void ZUNMySpaceMainHeaderView::setBackgroundImageWithURL(const std::optional<NSURL>& url) {
    const auto mask = headerSheet()->colorOfHighlightedMaskOnLightBackground();
    if (!url) {
        applyImage(*backgroundButton_, UIImageMySpaceDefaultAvatar::mySPaceDefaultBackgroundImage(), mask);
        addTransitionToHeaderBackgroundButton();
        return;
    }
    std::weak_ptr<ZUNMySpaceMainHeaderView> weakSelf = self<ZUNMySpaceMainHeaderView>();
    ::setImageWithURL(backgroundButton_, url, UIControlStateNormal,
                      backgroundButton_->imageForState(UIControlStateNormal), 0,
                      [weakSelf, mask](std::shared_ptr<UIImage> image, NSErrorPtr error, ZUNImageCacheType cacheType,
                                       const std::optional<NSURL>&) {
                          auto header = weakSelf.lock();
                          if (!header) return;
                          if (image && !error && cacheType != ZUNImageCacheType::Memory)
                              header->addTransitionToHeaderBackgroundButton();
                          applyImage(*header->backgroundButton_, image, mask);
                      });
}

void ZUNMySpaceMainHeaderView::updateVoiceBubbleView() {
    if (!loggedIn_) {
        voiceBubbleView_->setHidden(true);
        return;
    }
    voiceBubbleView_->setHidden(false);
    auto profile = ZUNUserInfoManager::manager()->userInfo();
    const double duration = profile ? profile->audioDuration : 0;
    if (profile && profile->audioURL && duration > 0) {
        voiceBubbleView_->setType(ZUNVoiceBubbleView::kTypeOwnRecording);
        voiceBubbleView_->setTips(ZUNVoiceBubbleView::tipsWithSeconds(duration));
    } else {
        voiceBubbleView_->setType(ZUNVoiceBubbleView::kTypeRecord);
        voiceBubbleView_->setTips(std::string(kRecordPrompt));
    }
}

std::string ZUNMySpaceMainHeaderView::authenticationStateButtonImageName(const std::optional<std::string>& status) {
    if (status == "init") return "ic_badge_real_inprogress";
    if (status == "pass") return "icn_badge_real";
    return "ic_badge_real_fail";
}

std::shared_ptr<UIImage> ZUNMySpaceMainHeaderView::authenticationStateButtonImage() const {
    auto profile = ZUNUserInfoManager::manager()->userInfo();
    return UIImage::imageNamed(
        authenticationStateButtonImageName(profile ? profile->personAuthenticationStatus : std::nullopt));
}

CGSize ZUNMySpaceMainHeaderView::authenticationStateButtonSize() const {
    const CGFloat least = headerSheet()->heightOfSmallestTouchArea();
    auto image = authenticationButton_->imageForState(UIControlStateNormal);
    const CGSize size = image ? image->size() : CGSizeZero;
    return CGSizeMake(std::max(size.width, least), std::max(size.height, least));
}

void ZUNMySpaceMainHeaderView::updateAuthenticationButton() {
    if (!loggedIn_) {
        authenticationButton_->setHidden(true);
        return;
    }
    authenticationButton_->setHidden(false);
    authenticationButton_->setImage(authenticationStateButtonImage(), UIControlStateNormal);
}

void ZUNMySpaceMainHeaderView::updateReceivedFlowerBadge() {
    const auto badge = ZUNMySpaceBadgeManager::manager()->flowerReceivedBadge();
    receivedFlowerBadgeView_->setBadgeNumber(static_cast<std::uint64_t>(std::max<std::int32_t>(badge, 0)), 1, true);
    setNeedsLayout();
}

void ZUNMySpaceMainHeaderView::addTransitionToHeaderAvatarButton() {
    addFade(*avatarButton_, headerSheet()->defaultAnimationDuration());
}

void ZUNMySpaceMainHeaderView::addTransitionToHeaderBackgroundButton() {
    addFade(*backgroundButton_, headerSheet()->defaultAnimationDuration());
}

void ZUNMySpaceMainHeaderView::showAvatarButtonRoundedCorner(bool rounded, std::function<void()> completion) {
    auto layer = avatarButton_->layer();
    const CGFloat target = rounded ? headerSheet()->sizeOfAvatarButton().width / 2 : 0;
    auto animation = CABasicAnimation::animationWithKeyPath("cornerRadius");
    animation->fromValue = static_cast<double>(layer->cornerRadius());
    animation->toValue = static_cast<double>(target);
    animation->duration = 0.1;
    CATransaction::begin();
    CATransaction::setCompletionBlock(std::move(completion));
    layer->setCornerRadius(target);
    layer->addAnimation(animation, "corner radius animation");
    CATransaction::commit();
}

void ZUNMySpaceMainHeaderView::flowerCountChangedNotification(const NSNotification&) {
    rewardedFlowerCountLabel_->setText(std::to_string(ZUNPresentManager::manager()->flowerCount()));
    setNeedsLayout();
    layoutIfNeeded();
}

void ZUNMySpaceMainHeaderView::receivedFlowerCountChangedNotification(const NSNotification&) {
    receivedFlowerCountLabel_->setText(std::to_string(ZUNPresentManager::manager()->receivedFlowerCount()));
    setNeedsLayout();
    layoutIfNeeded();
}

void ZUNMySpaceMainHeaderView::badgeNumberChangedNotification(const NSNotification&) {
    updateReceivedFlowerBadge();
}

// MARK: Size and layout

CGSize ZUNMySpaceMainHeaderView::intrinsicContentSize() const {
    const auto& css = headerSheet();
    const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
    if (!loggedIn_) return CGSizeMake(width, css->unloginHeightOfHeader());
    return CGSizeMake(width, completionHintShown() ? css->fullHeightOfHeader()
                                                   : css->heightOfHeaderWhenIncompleteInformationViewHidden());
}

void ZUNMySpaceMainHeaderView::layoutFlowerControl(UIControl& control, CGFloat edgeX, bool trailing, CGFloat top) {
    const auto& css = headerSheet();
    const auto& parts = control.subviews();
    if (parts.size() < 3) return;
    auto& title = static_cast<UILabel&>(*parts[0]);
    auto& flower = *parts[1];
    auto& count = static_cast<UILabel&>(*parts[2]);
    const CGSize titleSize = labelSize(title);
    const CGSize countSize = labelSize(count);
    auto image = static_cast<UIImageView&>(flower).image();
    const CGSize flowerSize = image ? image->size() : CGSizeMake(titleSize.height, titleSize.height);
    const CGFloat s2 = css->lengthOfHorizontalSpacing2();
    const CGFloat s4 = css->lengthOfHorizontalSpacing4();
    const CGFloat height = std::max({titleSize.height, countSize.height, flowerSize.height});
    const CGFloat width = s2 + titleSize.width + s4 + flowerSize.width + s4 + countSize.width + s2;
    control.setFrame(CGRectMake(trailing ? edgeX - width : edgeX, top, width, height));
    title.setFrame(CGRectMake(s2, (height - titleSize.height) / 2, titleSize.width, titleSize.height));
    flower.setFrame(
        CGRectMake(s2 + titleSize.width + s4, (height - flowerSize.height) / 2, flowerSize.width, flowerSize.height));
    count.setFrame(
        CGRectMake(width - s2 - countSize.width, (height - countSize.height) / 2, countSize.width, countSize.height));
}

void ZUNMySpaceMainHeaderView::layoutSubviews() {
    UIView::layoutSubviews();
    const auto& css = headerSheet();
    const CGRect bounds = this->bounds();
    const CGFloat width = bounds.size.width;
    backgroundButton_->setFrame(bounds);
    coverView_->setFrame(bounds);

    // The container's content, from its top.
    const CGSize avatar = css->sizeOfAvatarButton();
    const CGRect avatarFrame = CGRectMake((width - avatar.width) / 2, 0, avatar.width, avatar.height);
    const CGFloat ring = css->avatarOutsideRoundViewWidth();
    const CGPoint centre = CGPointMake(CGRectGetMidX(avatarFrame), CGRectGetMidY(avatarFrame));
    const CGSize nickname = labelSize(*nicknameLabel_);
    const CGRect nicknameFrame =
        CGRectMake(centre.x - nickname.width / 2, avatarFrame.size.height + css->nicknameLabelTopMargin(),
                   nickname.width, nickname.height);
    CGFloat contentHeight = CGRectGetMaxY(nicknameFrame);
    const bool hint = completionHintShown();
    if (loggedIn_) {
        const CGSize hintLabel = labelSize(*incompleteInformationLabel_);
        auto hintImage = incompleteInformationImageView_->image();
        const CGSize hintImageSize = hintImage ? hintImage->size() : CGSizeZero;
        const CGFloat gap = css->lengthOfVerticalSpacing3();
        const CGFloat hintWidth = hintImageSize.width + gap + hintLabel.width;
        const CGFloat hintHeight = std::max(hintLabel.height, hintImageSize.height);
        incompleteInformationView_->setFrame(CGRectMake((width - hintWidth) / 2,
                                                        CGRectGetMaxY(nicknameFrame) + css->lengthOfVerticalSpacing4(),
                                                        hintWidth, hintHeight));
        incompleteInformationImageView_->setFrame(
            CGRectMake(0, (hintHeight - hintImageSize.height) / 2, hintImageSize.width, hintImageSize.height));
        incompleteInformationLabel_->setFrame(CGRectMake(hintImageSize.width + gap, (hintHeight - hintLabel.height) / 2,
                                                         hintLabel.width, hintLabel.height));
        const CGFloat flowerTop =
            CGRectGetMaxY(nicknameFrame) + (hint ? css->flowerControlTopMargin() : css->lengthOfHorizontalSpacing4());
        layoutFlowerControl(*rewardedFlowerControl_, width / 2, true, 0);
        layoutFlowerControl(*receivedFlowerControl_, width / 2, false, 0);
        const CGFloat rowHeight =
            std::max(rewardedFlowerControl_->frame().size.height, receivedFlowerControl_->frame().size.height);
        flowerView_->setFrame(CGRectMake(0, flowerTop, width, rowHeight));
        flowerSeparatorView_->setFrame(
            CGRectMake(width / 2, 0, css->lengthOf1px(), rewardedFlowerControl_->frame().size.height));
        const CGRect received = receivedFlowerControl_->frame();
        receivedFlowerBadgeView_->sizeToFit();
        receivedFlowerBadgeView_->setCenter(
            CGPointMake(CGRectGetMaxX(received) + css->newsBadgeViewHeight() / 2 + css->lengthOfHorizontalSpacing4(),
                        CGRectGetMidY(received)));
        contentHeight = CGRectGetMaxY(flowerView_->frame());
    }
    const CGFloat lift = loggedIn_ ? css->lengthOfGlobalLeftRightMargin() : 0;
    containerView_->setFrame(CGRectMake(0, (bounds.size.height - contentHeight) / 2 - lift, width, contentHeight));
    avatarButton_->setFrame(avatarFrame);
    avatarOutsideRoundView_->setFrame(CGRectMake(centre.x - ring / 2, centre.y - ring / 2, ring, ring));
    const CGSize decoration = css->sizeOfDecorateAvatarImageView();
    decorateAvatarImageView_->setFrame(CGRectMake(centre.x - decoration.width / 2, centre.y - decoration.height / 2,
                                                  decoration.width, decoration.height));
    const CGSize bubble = css->sizeOfVoiceBubbleView();
    voiceBubbleView_->setFrame(CGRectMake(centre.x + ring / 2 + css->lengthOfHorizontalSpacing3(),
                                          CGRectGetMaxY(avatarFrame) - bubble.height, bubble.width, bubble.height));
    nicknameLabel_->setFrame(nicknameFrame);
    const CGSize badge = authenticationStateButtonSize();
    authenticationButton_->setFrame(CGRectMake(CGRectGetMaxX(nicknameFrame) + css->lengthOfHorizontalSpacing4(),
                                               CGRectGetMidY(nicknameFrame) - badge.height / 2, badge.width,
                                               badge.height));
    if (albumView_) {
        const CGFloat stripHeight = css->iconSize().height + 2 * css->lengthOfHorizontalSpacing2();
        albumView_->setFrame(CGRectMake(0, bounds.size.height - stripHeight, width, stripHeight));
    }
}

// MARK: Touches

std::shared_ptr<UIView> ZUNMySpaceMainHeaderView::hitTest(CGPoint point, const std::shared_ptr<UIEvent>& event) {
    if (isHidden() || !isUserInteractionEnabled() || !pointInside(point, event)) return nullptr;
    const auto& css = headerSheet();
    const CGRect nickname = convertRectFrom(nicknameLabel_->frame(), containerView_);
    const CGRect avatar = convertRectFrom(avatarButton_->frame(), containerView_);
    if (CGRectContainsPoint(nickname, point)) return avatarButton_;
    const CGRect column =
        CGRectMake(avatar.origin.x, avatar.origin.y, avatar.size.width, CGRectGetMaxY(nickname) - avatar.origin.y);
    if (CGRectContainsPoint(column, point)) return avatarButton_;
    // The flower counters take their enlarged bands only while they show.
    if (!flowerView_->isHidden() && !containerView_->isHidden()) {
        const CGFloat band = css->lengthOfVerticalSpacing3();
        const CGRect rewarded = grownVertically(convertRectFrom(rewardedFlowerControl_->frame(), flowerView_), band);
        if (CGRectContainsPoint(rewarded, point)) return rewardedFlowerControl_;
        CGRect received = grownVertically(convertRectFrom(receivedFlowerControl_->frame(), flowerView_), band);
        if (receivedFlowerBadgeView_->badgeNumber() != 0)
            received = CGRectUnion(received, convertRectFrom(receivedFlowerBadgeView_->frame(), flowerView_));
        if (CGRectContainsPoint(received, point)) return receivedFlowerControl_;
    }
    auto hit = UIView::hitTest(point, event);
    if (hit == containerView_ || hit == flowerView_ || hit == incompleteInformationView_) return backgroundButton_;
    return hit;
}
