#include "Sections/Homepages/View/ZUNOtherHomepageHeaderView.h"

#include <algorithm>
#include <mutex>

#include <nlohmann/json.hpp>

#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Controls/UIControl+ZUNTransitionToNormalStateBehavior.h"
#include "General/Controls/ZUNAnimatedDigitLabelView.h"
#include "General/Media/UIImageView+ZUNDefaultPlaceholder.h"
#include "General/StyleSheets/Areas/ZUNHomepageStyleSheet.h"
#include "General/StyleSheets/Areas/ZUNOtherHomepageStyleSheet.h"
#include "Platform/CoreText/NSAttributeValue.h"
#include "Platform/CoreText/NSStringDrawing.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/QuartzCore/CATransaction.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/Homepages/View/ZUNItPlayGamesView.h"
#include "Sections/Homepages/View/ZUNTwoLineLabelWithStrokeControl.h"
#include "Sections/Shared/Friends/FindFriends/Cards/ZUNIntersectionGameView.h"
#include "Sections/Shared/Homepages/Model/ZUNOtherHomepageShowVennAndGamesLogic.h"
#include "Sections/Shared/VoiceIntroduction/Views/ZUNVoiceBubbleView.h"
#include "Support/ImageCache/ZUNImageCache.h"
#include "Support/ImageEffects/UIImage+ImageEffects.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

CGFloat headerUnit() {
    return UIScreen::mainScreen()->bounds().size.width / 720.0;
}

bool oldSystem() {
    return PlatformDevice::compareSystemVersion("8.0") == NSOrderedAscending;
}

std::shared_ptr<UIImage> defaultBackground() {
    return UIImage::imageNamed("bg_my_profile");
}

std::shared_ptr<UIImage> defaultAvatar() {
    return UIImage::imageNamed("default_avatar");
}

double clamp(double value, double low, double high) {
    return std::min(std::max(value, low), high);
}

std::shared_ptr<UIImage> blurred(const std::shared_ptr<UIImage>& image, const std::shared_ptr<UIColor>& tint) {
    if (!image) return nullptr;
    return applyBlurWithRadius(*image, 16, tint, 1.8, nullptr);
}

}  // namespace

ZUNOtherHomepageHeaderView::ZUNOtherHomepageHeaderView(PassKey<ZUNOtherHomepageHeaderView>, CGRect frame)
    : UIView(frame) {}

std::shared_ptr<ZUNOtherHomepageHeaderView> ZUNOtherHomepageHeaderView::initWithFrame(CGRect frame) {
    auto header = std::make_shared<ZUNOtherHomepageHeaderView>(PassKey<ZUNOtherHomepageHeaderView>(), frame);
    header->build();
    return header;
}

std::shared_ptr<ZUNOtherHomepageHeaderView> ZUNOtherHomepageHeaderView::initWithFrame(
    CGRect frame, long currentIndex, std::shared_ptr<ZUNOtherHomepageShowVennAndGamesLogic> showLogic) {
    auto header = initWithFrame(frame);
    header->showLogic_ = std::move(showLogic);
    header->setCurrentIndex(currentIndex);
    return header;
}

void ZUNOtherHomepageHeaderView::build() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto& O = *ZUNOtherHomepageStyleSheet::currentStyleSheet();
    const auto& H = *ZUNHomepageStyleSheet::currentStyleSheet();
    setBackgroundColor(O.colorOfBackground());

    backgroundImageView_ = std::make_shared<UIImageView>();
    backgroundImageView_->setContentMode(UIViewContentModeScaleAspectFill);
    backgroundImageView_->setClipsToBounds(true);
    backgroundImageView_->setUserInteractionEnabled(true);
    addSubview(backgroundImageView_);
    ConstraintBuilder::make(backgroundImageView_, [&](ConstraintMaker& make) {
        make.top().left().trailing().equalTo(this);
        make.height().equalTo(O.heightOfBackgroundImageView());
    });

    blurBackgroundImageView_ = std::make_shared<UIImageView>();
    blurBackgroundImageView_->setAlpha(0);
    blurBackgroundImageView_->setUserInteractionEnabled(true);
    insertSubviewAboveSubview(blurBackgroundImageView_, backgroundImageView_);
    ConstraintBuilder::make(blurBackgroundImageView_,
                            [&](ConstraintMaker& make) { make.edges().equalTo(backgroundImageView_); });

    maskBackgroundView_ = std::make_shared<UIView>();
    maskBackgroundView_->setBackgroundColor(O.maskBackgroundViewColor());
    insertSubviewAboveSubview(maskBackgroundView_, blurBackgroundImageView_);
    ConstraintBuilder::make(maskBackgroundView_,
                            [&](ConstraintMaker& make) { make.edges().equalTo(backgroundImageView_); });

    avatarBaseView_ = std::make_shared<UIView>();
    addSubview(avatarBaseView_);
    ConstraintBuilder::make(avatarBaseView_, [&](ConstraintMaker& make) {
        make.centerX().equalTo(this);
        make.top().equalTo(this).offset(O.avatarBaseViewTop());
        make.size().equalTo(O.decorateAvatarImageViewSize());
    });

    avatarOutsideRoundView_ = std::make_shared<UIView>();
    avatarOutsideRoundView_->layer()->setCornerRadius(H.avatarOutsideRoundViewWidth() / 2);
    avatarOutsideRoundView_->setClipsToBounds(true);
    avatarOutsideRoundView_->layer()->setBorderColor(H.avatarOutsideRoundViewBorderColor()->CGColor());
    avatarOutsideRoundView_->layer()->setBorderWidth(H.avatarOutsideRoundViewBorderWidth());
    avatarBaseView_->addSubview(avatarOutsideRoundView_);
    ConstraintBuilder::make(avatarOutsideRoundView_, [&](ConstraintMaker& make) {
        make.center().equalTo(avatarBaseView_);
        make.width().height().equalTo(H.avatarOutsideRoundViewWidth());
    });

    avatarButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    avatarButton_->layer()->setMasksToBounds(true);
    avatarButton_->layer()->setCornerRadius(H.sizeOfAvatarButton().width / 2);
    zun_addTransitionToNormalStateBehavior(avatarButton_);
    avatarBaseView_->addSubview(avatarButton_);
    ConstraintBuilder::make(avatarButton_, [&](ConstraintMaker& make) {
        make.center().equalTo(avatarBaseView_);
        make.size().equalTo(H.sizeOfAvatarButton());
    });

    decorateAvatarImageView_ = std::make_shared<UIImageView>();
    decorateAvatarImageView_->setContentMode(UIViewContentModeScaleAspectFit);
    avatarBaseView_->addSubview(decorateAvatarImageView_);
    ConstraintBuilder::make(decorateAvatarImageView_, [&](ConstraintMaker& make) {
        make.center().equalTo(avatarBaseView_);
        make.size().equalTo(O.decorateAvatarImageViewSize());
    });

    nicknameLabel_ = std::make_shared<UILabel>();
    nicknameLabel_->setTextAlignment(NSTextAlignmentCenter);
    nicknameLabel_->setFont(O.fontOfBoldH1());
    nicknameLabel_->setTextColor(O.colorOfLighterText());
    addSubview(nicknameLabel_);
    ConstraintBuilder::make(nicknameLabel_, [&](ConstraintMaker& make) {
        make.top().equalTo(ViewAttribute::bottom(avatarButton_)).offset(O.nicknameLabelTop());
        make.centerX().equalTo(this);
    });

    typeLabel_ = std::make_shared<UILabel>();
    typeLabel_->setTextAlignment(NSTextAlignmentCenter);
    typeLabel_->setFont(O.fontOfH6());
    typeLabel_->setTextColor(O.colorOfLighterText());
    typeLabel_->setBackgroundColor(O.colorOfBlackMask());
    typeLabel_->layer()->setCornerRadius(O.typeLabelLayerCornerRadius());
    typeLabel_->setClipsToBounds(true);
    addSubview(typeLabel_);
    ConstraintBuilder::make(typeLabel_, [&](ConstraintMaker& make) {
        make.top().equalTo(ViewAttribute::bottom(nicknameLabel_)).offset(O.typeLabelTop());
        make.centerX().equalTo(this);
    });

    genderImageView_ = std::make_shared<UIImageView>();
    genderImageView_->setHidden(true);
    addSubview(genderImageView_);
    ConstraintBuilder::make(genderImageView_, [&](ConstraintMaker& make) {
        make.centerY().equalTo(nicknameLabel_);
        make.leading().equalTo(ViewAttribute::trailing(nicknameLabel_)).offset(O.lengthOfVerticalSpacing2());
    });

    authenticationView_ = std::make_shared<UIImageView>();
    authenticationView_->setImage(UIImage::imageNamed("icn_badge_real"));
    authenticationView_->setHidden(true);
    addSubview(authenticationView_);
    ConstraintBuilder::make(authenticationView_, [&](ConstraintMaker& make) {
        make.centerY().equalTo(genderImageView_);
        make.leading().equalTo(ViewAttribute::trailing(genderImageView_)).offset(O.authenticationViewLeading());
    });

    auto flower = UIImage::imageNamed("gift_flower_short");
    const CGFloat flowerHeight = flower ? flower->size().height : O.flowerImageViewSize().height;
    flowerImageView_ = std::make_shared<UIImageView>();
    flowerImageView_->setImage(flower);
    addSubview(flowerImageView_);
    ConstraintBuilder::make(flowerImageView_, [&](ConstraintMaker& make) {
        make.trailing().equalTo(ViewAttribute::centerX(this)).offset(-O.lengthOfVerticalSpacing4());
        make.top().equalTo(ViewAttribute::bottom(typeLabel_)).offset(O.lengthOfVerticalSpacing4());
        make.size().equalTo(O.flowerImageViewSize());
    });

    flowerCountView_ =
        std::make_shared<ZUNAnimatedDigitLabelView>(CGRectMake(0, 0, O.flowerCountViewHeight(), flowerHeight));
    flowerCountView_->setTextColor(O.colorOfLighterText());
    addSubview(flowerCountView_);
    ConstraintBuilder::make(flowerCountView_, [&](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::trailing(flowerImageView_)).offset(O.lengthOfHorizontalSpacing2());
        make.centerY().equalTo(flowerImageView_);
        make.width().equalTo(O.flowerCountViewHeight());
        make.height().equalTo(flowerHeight);
    });

    buildTabControls();
}

void ZUNOtherHomepageHeaderView::buildTabControls() {
    const auto& O = *ZUNOtherHomepageStyleSheet::currentStyleSheet();
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    std::weak_ptr<ZUNOtherHomepageHeaderView> weak = self<ZUNOtherHomepageHeaderView>();
    auto control = [&](const char* desc, long tab) {
        auto made = ZUNTwoLineLabelWithStrokeControl::initWithFrame(CGRectZero);
        made->setDesc(desc);
        made->setTouchAction(bindWeak(weak, &ZUNOtherHomepageHeaderView::tabControlTapped, tab));
        addSubview(made);
        ConstraintBuilder::make(made, [&](ConstraintMaker& make) {
            make.leading().equalTo(this).offset(W * static_cast<CGFloat>(tab) / 3);
            make.width().equalTo(W / 3);
            make.bottom().equalTo(ViewAttribute::bottom(backgroundImageView_)).offset(-O.twolineControlBottom());
            make.height().equalTo(O.twolineControlHeight());
        });
        return made;
    };
    twolineControlLeft_ = control("游戏", 0);
    twolineControlMiddle_ = control("私照", 1);
    twolineControlRight_ = control("发表", 2);

    auto line = [&] {
        auto view = std::make_shared<UIView>();
        view->setBackgroundColor(O.seperatorLineViewColor());
        addSubview(view);
        return view;
    };
    seperatorLineView_ = line();
    ConstraintBuilder::make(seperatorLineView_, [&](ConstraintMaker& make) {
        make.width().equalTo(1);
        make.height().equalTo(O.seperatorLineViewHeight());
        make.bottom().equalTo(ViewAttribute::bottom(backgroundImageView_)).offset(-O.seperatorLineViewBottom());
        make.leading().equalTo(ViewAttribute::trailing(twolineControlLeft_));
    });
    seperatorLineView2_ = line();
    ConstraintBuilder::make(seperatorLineView2_, [&](ConstraintMaker& make) {
        make.width().equalTo(1);
        make.height().equalTo(O.seperatorLineViewHeight());
        make.bottom().equalTo(ViewAttribute::bottom(backgroundImageView_)).offset(-O.seperatorLineViewBottom());
        make.trailing().equalTo(ViewAttribute::leading(twolineControlRight_));
    });
    setCurrentTab(currentIndex_);

    const auto& H = *ZUNHomepageStyleSheet::currentStyleSheet();
    voiceBubbleView_ = std::make_shared<ZUNVoiceBubbleView>();
    voiceBubbleView_->setHidden(true);
    addSubview(voiceBubbleView_);
    ConstraintBuilder::make(voiceBubbleView_, [&](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::trailing(avatarOutsideRoundView_)).offset(H.lengthOfHorizontalSpacing3());
        make.size().equalTo(H.sizeOfVoiceBubbleView());
        make.bottom().equalTo(ViewAttribute::bottom(avatarButton_));
    });
}

void ZUNOtherHomepageHeaderView::tabControlTapped(long tab) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto& tapped = tab == 0 ? twolineControlLeft_ : tab == 1 ? twolineControlMiddle_ : twolineControlRight_;
    if (!tapped->select()) {
        NSNotificationCenter::defaultCenter()->postNotificationName(ZUNTwoLineLabelWithStrokeControlNotification,
                                                                    nullptr, Json{{"tab", tab}});
    }
    setCurrentTab(currentIndex_);
}

void ZUNOtherHomepageHeaderView::setCurrentIndex(long index) {
    ZUN_ASSERT_MAIN_THREAD();
    currentIndex_ = index;
    if (index == 0 && showLogic_) {
        const auto& O = *ZUNOtherHomepageStyleSheet::currentStyleSheet();
        if (!intersectionGameView_ && showLogic_->isShowVennDigram()) {
            intersectionGameView_ = std::make_shared<ZUNIntersectionGameView>(CGRectZero);
            insertSubviewBelowSubview(intersectionGameView_, backgroundImageView_);
            ConstraintBuilder::make(intersectionGameView_, [&](ConstraintMaker& make) {
                make.top().equalTo(ViewAttribute::bottom(backgroundImageView_)).offset(O.intersectionGameViewTop());
                make.size().equalTo(O.intersectionGameViewSize());
                make.centerX().equalTo(this);
            });
        }
        if (!itPlayGameView_ && showLogic_->isShowGames()) {
            itPlayGameView_ = ZUNItPlayGamesView::initWithFrame(CGRectZero, showLogic_);
            insertSubviewBelowSubview(itPlayGameView_, backgroundImageView_);
            const CGFloat top = intersectionGameView_ ? O.itPlayGameViewTopShort() : O.itPlayGameViewTopLong();
            const CGFloat height = showLogic_->getGamesHeight();
            ConstraintBuilder::make(itPlayGameView_, [&](ConstraintMaker& make) {
                make.top().equalTo(ViewAttribute::bottom(backgroundImageView_)).offset(top);
                make.width().equalTo(UIScreen::mainScreen()->bounds().size.width);
                make.height().equalTo(height);
                make.centerX().equalTo(this);
            });
        }
    }
    setCurrentTab(currentIndex_);
}

void ZUNOtherHomepageHeaderView::setCurrentTab(long tab) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!twolineControlLeft_) return;
    twolineControlLeft_->setSelect(false);
    twolineControlMiddle_->setSelect(false);
    twolineControlRight_->setSelect(false);
    if (tab == 0) twolineControlLeft_->setSelect(true);
    if (tab == 1) twolineControlMiddle_->setSelect(true);
    if (tab == 2) twolineControlRight_->setSelect(true);
}

void ZUNOtherHomepageHeaderView::updateWithInfo(const std::shared_ptr<ZUNUserInfoModel>& info, std::int64_t gameCount,
                                                std::int64_t postCount, std::int64_t flowerCount) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto& O = *ZUNOtherHomepageStyleSheet::currentStyleSheet();
    const ZUNUserInfoModel empty;
    const ZUNUserInfoModel& user = info ? *info : empty;
    auto fallback = defaultBackground();
    std::weak_ptr<ZUNOtherHomepageHeaderView> weak = self<ZUNOtherHomepageHeaderView>();

    if (user.backgroundURL) {
        auto placeholder =
            ZUNImageCache::sharedImageCache()->imageFromMemoryCacheForKey(user.backgroundURL->absoluteString());
        if (!placeholder) placeholder = backgroundImageView_->image();
        if (!placeholder) placeholder = fallback;
        zun_setImageWithURL(
            backgroundImageView_, user.backgroundURL, placeholder,
            [weak](std::shared_ptr<UIImage> image, NSErrorPtr, ZUNImageCacheType, std::optional<NSURL>) {
                if (!image || !weak.lock()) return;
                auto tint = ZUNOtherHomepageStyleSheet::currentStyleSheet()->blurImageTintColor();
                dispatch_async(dispatch_get_global_queue(0, 0), [weak, image, tint] {
                    auto result = blurred(image, tint);
                    if (!result) return;
                    dispatch_async(dispatch_get_main_queue(), [weak, result] {
                        auto header = weak.lock();
                        if (!header) return;
                        header->blurBackgroundImageView_->setImage(result);
                        addTransitionAnimationToImageView(*header->blurBackgroundImageView_);
                    });
                });
            });
    } else {
        backgroundImageView_->setImage(fallback);
        auto& shared = ZUNOtherHomepageHeaderBackgroundImageModel::shareModel();
        dispatch_async(dispatch_get_main_queue(), [weak, &shared] {
            if (auto header = weak.lock()) header->blurBackgroundImageView_->setImage(shared.blurBackgroundImage());
        });
    }

    if (user.avatarURL()) {
        zun_setImageWithDefaultUserAvatarPlaceholderWithURL(avatarButton_, user.avatarURL(), nullptr);
    } else {
        avatarButton_->setBackgroundImage(defaultAvatar(), UIControlStateNormal);
    }
    decorateAvatarImageView_->setImage(user.decorateImage());
    nicknameLabel_->setText(user.nickname ? *user.nickname : std::string("未设置昵称"));
    if (user.tag && !nicknameMovedForTag_) {
        nicknameMovedForTag_ = true;
        ConstraintBuilder::update(nicknameLabel_, [&](ConstraintMaker& make) {
            make.top().equalTo(ViewAttribute::bottom(avatarButton_)).offset(O.nicknameLabelTopMore());
        });
    }
    std::optional<std::string> desc;
    if (user.desc && !user.desc->empty()) desc = user.desc;
    typeLabel_->setText(desc);
    if (desc) {
        NSAttributeDictionary attributes{{NSFontAttributeName, O.fontOfH6()}};
        const CGFloat width = sizeWithAttributes(*desc, attributes).width;
        ConstraintBuilder::update(typeLabel_, [&](ConstraintMaker& make) {
            make.width().equalTo(width + O.typeLabelWidthExtern());
            make.height().equalTo(O.typeLabelHeight());
        });
    }
    setGender(user.gender);
    setIsAuthentication(user.personAuthenticationStatus && *user.personAuthenticationStatus == "pass");
    flowerCountView_->resetValue(flowerCount);
    updateFlowerView();
    twolineControlLeft_->setCount(static_cast<std::uint64_t>(std::max<std::int64_t>(gameCount, 0)));
    twolineControlRight_->setCount(static_cast<std::uint64_t>(std::max<std::int64_t>(postCount, 0)));
    twolineControlMiddle_->setCount(user.images.size());
    updateVoiceBubbleViewWithUserInfo(info);
}

void ZUNOtherHomepageHeaderView::updateVoiceBubbleViewWithUserInfo(const std::shared_ptr<ZUNUserInfoModel>& info) {
    const double duration = info ? info->audioDuration : 0;
    voiceBubbleView_->setHidden(!(duration > 0));
    if (duration > 0) {
        voiceBubbleView_->setType(ZUNVoiceBubbleView::kTypePlay);
        voiceBubbleView_->setTips(ZUNVoiceBubbleView::tipsWithSeconds(duration));
    }
}

void ZUNOtherHomepageHeaderView::updateFlowerView() {
    const CGFloat u = headerUnit();
    const CGFloat a = flowerCountView_->intrinsicContentSize().width;
    const CGFloat T = a + 28 * u + 16 * u;
    ConstraintBuilder::remake(flowerImageView_, [&](ConstraintMaker& make) {
        make.width().equalTo(28 * u);
        make.height().equalTo(31 * u);
        make.trailing().equalTo(ViewAttribute::centerX(avatarButton_)).offset(28 * u - T / 2);
        make.top().equalTo(ViewAttribute::bottom(typeLabel_)).offset(8 * u);
    });
    ConstraintBuilder::remake(flowerCountView_, [&](ConstraintMaker& make) {
        make.width().equalTo(200 * u);
        make.height().equalTo(31 * u);
        make.centerY().equalTo(flowerImageView_);
        make.leading().equalTo(ViewAttribute::centerX(avatarButton_)).offset(T / 2 - a - (200 * u - a) / 2);
    });
}

void ZUNOtherHomepageHeaderView::setGender(const std::optional<std::string>& gender) {
    if (gender && (*gender == "male" || *gender == "female")) {
        genderImageView_->setImage(UIImage::imageNamed(*gender == "male" ? "ic_male" : "ic_female"));
        genderImageView_->setHidden(false);
    } else {
        genderImageView_->setHidden(true);
    }
}

void ZUNOtherHomepageHeaderView::setIsAuthentication(bool authenticated) {
    isAuthentication_ = authenticated;
    authenticationView_->setHidden(!authenticated);
}

void ZUNOtherHomepageHeaderView::addForUserInfoWithTarget(const std::shared_ptr<NSObject>& target,
                                                          std::function<void()> action) {
    avatarButton_->addTarget(
        target,
        [action = std::move(action)](const auto&...) {
            if (action) action();
        },
        UIControlEventTouchUpInside);
}

void ZUNOtherHomepageHeaderView::setVoiceBubbleBlock(std::function<void()> block) {
    voiceBubbleBlock_ = std::move(block);
    voiceBubbleView_->setVoiceBubbleAction([block = voiceBubbleBlock_](long) {
        if (block) block();
    });
}

std::shared_ptr<UIImage> ZUNOtherHomepageHeaderView::applyBlurWithImage(const std::shared_ptr<UIImage>& image) {
    return blurred(image, ZUNOtherHomepageStyleSheet::currentStyleSheet()->blurImageTintColor());
}

void ZUNOtherHomepageHeaderView::addTransitionAnimationToImageView(UIImageView& imageView) {
    zun_addTransition(imageView);
}

void ZUNOtherHomepageHeaderView::stopBlurTransion() {
    blurBackgroundImageView_->layer()->removeAllAnimations();
    backgroundImageView_->layer()->removeAllAnimations();
}

double ZUNOtherHomepageHeaderView::alphaChangedArea(double x) {
    if (x > 0.5) return 0;
    if (x > 0) return 1 - 2 * x;
    return 1;
}

void ZUNOtherHomepageHeaderView::transformWithRatio(double x, bool needCompensation) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto& O = *ZUNOtherHomepageStyleSheet::currentStyleSheet();
    const CGFloat u = headerUnit();
    const bool old = oldSystem();
    const bool games = currentIndex_ == 0;
    ratio_ = x;
    if (intersectionGameView_) intersectionGameView_->setAlpha(clamp(2 * x, 0, 1));
    if (itPlayGameView_) itPlayGameView_->setAlpha(clamp(2 * x, 0, 1));
    const double c = clamp(x, 0.5, 1);
    const double g = 1 - c;
    if (games && !needCompensation) {
        const double m = O.intersectionGameViewTranslationY();
        const double dy = old ? -1.5 * (1 - x) * m : -(1 - x) * m;
        const auto t = CGAffineTransformMakeTranslation(0, dy);
        if (intersectionGameView_) intersectionGameView_->setTransform(t);
        if (itPlayGameView_) itPlayGameView_->setTransform(t);
    }
    const double e = games ? g : 1 - clamp(x, 0, 1);
    const double a = clamp(games ? 2 * c - 1 : 2 * x, 0, 1);
    const double B = games ? (old ? 1000 : 500) : (old ? 500 : 250);
    const double A = games ? (old ? 960 : 460) : (old ? 480 : 230);
    const auto T1 = CGAffineTransformMakeTranslation(0, -e * B * u);
    const auto T2 = CGAffineTransformMakeTranslation(0, -e * A * u);
    // Pulled down, the background, the blurred picture and the mask also
    // stretch about their centres; each transform is set once, so an
    // animated change starts from where the view was.
    auto stretched = T1;
    if (x >= 1) {
        const double k = games ? x : (old ? 0.4 * x + 0.6 : 0.85 * x + 0.15);
        stretched = CGAffineTransformScale(T1, k, k);
    }
    for (const auto& view :
         {std::static_pointer_cast<UIView>(twolineControlLeft_),
          std::static_pointer_cast<UIView>(twolineControlMiddle_),
          std::static_pointer_cast<UIView>(twolineControlRight_), seperatorLineView_, seperatorLineView2_}) {
        view->setTransform(T1);
    }
    for (const auto& view : {std::static_pointer_cast<UIView>(backgroundImageView_),
                             std::static_pointer_cast<UIView>(blurBackgroundImageView_), maskBackgroundView_}) {
        view->setTransform(stretched);
    }
    blurBackgroundImageView_->setAlpha(alphaChangedAreaInPost(x));
    std::vector<std::shared_ptr<UIView>> nameGroup = {nicknameLabel_,   typeLabel_,       flowerImageView_,
                                                      flowerCountView_, genderImageView_, authenticationView_};
    if (voiceBubbleView_) nameGroup.push_back(voiceBubbleView_);
    for (const auto& view : nameGroup) {
        view->setTransform(T2);
        view->setAlpha(a);
    }
    const double s = std::min(1.0, 1 - g * 22.0 / 43.0);
    avatarBaseView_->setTransform(
        CGAffineTransformTranslate(CGAffineTransformMakeScale(s, s), 0, -g * O.avatarBaseViewTranslateY()));
}

void ZUNOtherHomepageHeaderView::headOffsetFromRatio(double from, double to) {
    ZUN_ASSERT_MAIN_THREAD();
    CATransaction::begin();
    CATransaction::setDisableActions(true);
    transformWithRatio(from, true);
    CATransaction::commit();
    std::weak_ptr<ZUNOtherHomepageHeaderView> weak = self<ZUNOtherHomepageHeaderView>();
    UIView::animateWithDuration(oldSystem() ? 0 : 0.25,
                                bindWeak(weak, &ZUNOtherHomepageHeaderView::transformWithRatio, to, true));
}

// ---- Shared blurred default ----

struct ZUNOtherHomepageHeaderBackgroundImageModel::State {
    mutable std::mutex mutex;
    std::shared_ptr<UIImage> image;
};

ZUNOtherHomepageHeaderBackgroundImageModel::ZUNOtherHomepageHeaderBackgroundImageModel()
    : state_(std::make_shared<State>()) {
    auto picture = defaultBackground();
    auto state = state_;
    auto tint = UIColor::colorWithWhite(0.5, 0.3);
    dispatch_async(dispatch_get_global_queue(0, 0), [state, picture, tint] {
        auto result = blurred(picture, tint);
        std::lock_guard lock(state->mutex);
        state->image = std::move(result);
    });
}

ZUNOtherHomepageHeaderBackgroundImageModel& ZUNOtherHomepageHeaderBackgroundImageModel::shareModel() {
    static ZUNOtherHomepageHeaderBackgroundImageModel* model = new ZUNOtherHomepageHeaderBackgroundImageModel();
    return *model;
}

std::shared_ptr<UIImage> ZUNOtherHomepageHeaderBackgroundImageModel::blurBackgroundImage() const {
    std::lock_guard lock(state_->mutex);
    return state_->image;
}

// ---- Header cell ----

ZUNOtherHomepageHeaderViewCell::ZUNOtherHomepageHeaderViewCell(CGRect frame) : UICollectionViewCell(frame) {}

void ZUNOtherHomepageHeaderViewCell::setup() {
    if (headView_) return;
    headView_ = ZUNOtherHomepageHeaderView::initWithFrame(CGRectZero);
    contentView()->addSubview(headView_);
    ConstraintBuilder::make(headView_, [&](ConstraintMaker& make) { make.edges().equalTo(contentView()); });
}

void ZUNOtherHomepageHeaderViewCell::prepareForReuse() {
    setup();
}

void ZUNOtherHomepageHeaderViewCell::applyProgress(double progress) {
    if (headView_) headView_->transformWithRatio(progress, false);
}
