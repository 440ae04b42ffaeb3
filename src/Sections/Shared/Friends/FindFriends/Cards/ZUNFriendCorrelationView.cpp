#include "Sections/Shared/Friends/FindFriends/Cards/ZUNFriendCorrelationView.h"

#include <nlohmann/json.hpp>

#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Controls/UIButton+ZUNButtonStyle.h"
#include "General/Lists/Tabs/ZUNTabView.h"
#include "General/Media/UIImage+ZUNDefaultPlaceholder.h"
#include "General/StyleSheets/Areas/ZUNFriendStyleSheet.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/Shared/Friends/FindFriends/Cards/ZUNFriendEmptyView.h"
#include "Sections/Shared/Friends/FindFriends/Cards/ZUNFriendNoSameView.h"
#include "Sections/Shared/Friends/FindFriends/Cards/ZUNFriendSameGameArticleView.h"
#include "Sections/Shared/Friends/FindFriends/Cards/ZUNFriendSameGameTypeView.h"
#include "Sections/Shared/Friends/FindFriends/Cards/ZUNFriendSamePlaceView.h"
#include "Sections/Shared/Friends/FindFriends/Cards/ZUNFriendSamePlayedGameView.h"
#include "Sections/Shared/Friends/FindFriends/Model/ZUNFriendCorrelationModel.h"
#include "Support/ImageCache/UIImageView+WebCache.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

template <typename Body>
ZUNFriendCorrelationView::BodyFactory correlationBodyFactory() {
    return
        [](const std::shared_ptr<ZUNFriendCorrelationModel>& model) -> std::shared_ptr<ZUNFriendCorrelationBodyView> {
            return Body::initWithInfo(model);
        };
}

bool correlationIsSmallScreen() {
    return UIScreen::mainScreen()->bounds().size.height <= 480;
}

}  // namespace

ZUNFriendCorrelationView::ZUNFriendCorrelationView() : UIView() {
    setup();
}

ZUNFriendCorrelationView::ZUNFriendCorrelationView(CGRect frame) : UIView(frame) {
    setup();
}

const std::map<std::string, ZUNFriendCorrelationView::BodyFactory>& ZUNFriendCorrelationView::classDictonary() {
    static const std::map<std::string, BodyFactory> table = {
        {"no-common", correlationBodyFactory<ZUNFriendNoSameView>()},
        {"articles", correlationBodyFactory<ZUNFriendSameGameArticleView>()},
        {"location", correlationBodyFactory<ZUNFriendSamePlaceView>()},
        {"game-genres", correlationBodyFactory<ZUNFriendSameGameTypeView>()},
        {"liked-games", correlationBodyFactory<ZUNFriendSamePlayedGameView>()},
        {"played", correlationBodyFactory<ZUNFriendSamePlayedGameView>()},
        {"empty", correlationBodyFactory<ZUNFriendEmptyView>()},
    };
    return table;
}

void ZUNFriendCorrelationView::setup() {
    css_ = ZUNFriendStyleSheet::currentStyleSheet();
    setBackgroundColor(css_->colorOfLighterText());
    layer()->setShouldRasterize(true);
    layer()->setRasterizationScale(UIScreen::mainScreen()->scale());
    setupHeader();
    setupFooter();
    setupRedHeart();
}

std::shared_ptr<UIImage> ZUNFriendCorrelationView::getPlaceholderImageForAvatar() const {
    return zun_defaultPlaceholderImage(ZUNDefaultPlaceholderTypeDark, correlationIsSmallScreen()
                                                                          ? ZUNDefaultPlaceholderSizeSmall
                                                                          : ZUNDefaultPlaceholderSizeMedium);
}

void ZUNFriendCorrelationView::setupHeader() {
    const auto& css = *css_;
    const auto u = [](CGFloat n) { return ZUNStyleSheet::designLength(n); };

    avatarBackgroundView_ = std::make_shared<UIView>();
    const CGSize disc = css.avatarBackgroundSize();
    avatarBackgroundView_->layer()->setCornerRadius(disc.width / 2);
    avatarBackgroundView_->layer()->setBorderWidth(css.avatarBackgroundBordWidth());
    avatarBackgroundView_->layer()->setBorderColor(css.avatarBackgroundBordColor()->CGColor());
    avatarBackgroundView_->setBackgroundColor(css.colorOfLighterText());
    addSubview(avatarBackgroundView_);
    ConstraintBuilder::make(avatarBackgroundView_, [&](ConstraintMaker& make) {
        make.centerX().equalTo(this);
        make.top().equalTo(this).offset(css.avatarBackgroundViewToTop());
        make.size().equalTo(disc);
    });

    avatarButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    const CGSize avatar = css.avatarSize();
    avatarButton_->layer()->setCornerRadius(avatar.width / 2);
    avatarButton_->setClipsToBounds(true);
    avatarButton_->imageView()->setContentMode(UIViewContentModeScaleAspectFit);
    avatarButton_->setImage(getPlaceholderImageForAvatar(), UIControlStateNormal);
    avatarButton_->addTarget(
        nullptr,
        [this](const std::shared_ptr<UIControl>&) {
            if (showAvatarBlock) showAvatarBlock();
        },
        UIControlEventTouchUpInside);
    avatarBackgroundView_->addSubview(avatarButton_);
    ConstraintBuilder::make(avatarButton_, [&](ConstraintMaker& make) {
        make.center().equalTo(avatarBackgroundView_);
        make.size().equalTo(avatar);
    });

    photoCountView_ = std::make_shared<ZUNTabView>();
    photoCountView_->setSeperatorColor(css.colorOfDarkerText()->colorWithAlphaComponent(0.2));
    photoCountView_->setLeadingGap(u(16));
    photoCountView_->setBetweenGap(u(12));
    photoCountView_->setTrailingGap(u(16));
    photoCountView_->setBackgroundColor(css.colorOfListOrCardBackground());
    photoCountView_->setClipsToBounds(true);
    photoCountView_->layer()->setBorderWidth(u(2));
    photoCountView_->layer()->setBorderColor(UIColor::colorWithWhite(0.898, 1)->CGColor());
    photoCountView_->layer()->setCornerRadius(u(36) / 2);
    addSubview(photoCountView_);
    ConstraintBuilder::make(photoCountView_, [&](ConstraintMaker& make) {
        make.centerX().equalTo(avatarButton_);
        make.bottom().equalTo(ViewAttribute::bottom(avatarBackgroundView_));
        make.height().equalTo(u(36));
    });

    const auto alignment = static_cast<NSTextAlignment>(css.cardTextAlignment());
    nickNameLabel_ = std::make_shared<UILabel>();
    nickNameLabel_->setFont(css.nickNameFont());
    nickNameLabel_->setTextColor(UIColor::blackColor());
    nickNameLabel_->setTextAlignment(alignment);
    addSubview(nickNameLabel_);
    ConstraintBuilder::make(nickNameLabel_, [&](ConstraintMaker& make) {
        make.centerX().equalTo(this);
        make.top()
            .equalTo(ViewAttribute::bottom(avatarBackgroundView_))
            .offset(css.nickNameViewToAvatarBackgroundView());
    });

    genderImageView_ = std::make_shared<UIImageView>();
    addSubview(genderImageView_);
    ConstraintBuilder::make(genderImageView_, [&](ConstraintMaker& make) {
        make.centerY().equalTo(nickNameLabel_);
        make.leading().equalTo(ViewAttribute::trailing(nickNameLabel_)).offset(css.genderToNickNameLabel());
    });

    authenticationImageView_ = std::make_shared<UIImageView>(UIImage::imageNamed("icn_badge_real"));
    addSubview(authenticationImageView_);
    ConstraintBuilder::make(authenticationImageView_, [&](ConstraintMaker& make) {
        make.centerY().equalTo(nickNameLabel_);
        make.leading().equalTo(ViewAttribute::trailing(genderImageView_)).offset(ZUNStyleSheet::scaledLength(10));
    });

    tagLabel_ = std::make_shared<UILabel>();
    tagLabel_->setFont(css.tagFont());
    tagLabel_->setTextColor(css.colorOfVisitedDarkText());
    tagLabel_->setTextAlignment(alignment);
    addSubview(tagLabel_);
    ConstraintBuilder::make(tagLabel_, [&](ConstraintMaker& make) {
        make.centerX().equalTo(this);
        make.top().equalTo(ViewAttribute::bottom(nickNameLabel_)).offset(css.tagToNickNameLabel());
    });

    manifestoLabel_ = std::make_shared<UILabel>();
    manifestoLabel_->setFont(css.fontOfH6());
    manifestoLabel_->setTextColor(UIColor::blackColor());
    manifestoLabel_->setTextAlignment(alignment);
    manifestoLabel_->setNumberOfLines(css.manifestoNumber());
    addSubview(manifestoLabel_);
    ConstraintBuilder::make(manifestoLabel_, [&](ConstraintMaker& make) {
        make.top().equalTo(ViewAttribute::bottom(tagLabel_)).offset(css.manifestoToTagLabel());
        make.centerX().equalTo(this);
        make.leading().equalTo(this).offset(css.lengthOfHorizontalSpacing3());
    });
}

void ZUNFriendCorrelationView::setupFooter() {
    const auto& css = *css_;
    allInfoButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    allInfoButton_->setTitle("全部资料", UIControlStateNormal);
    allInfoButton_->setTitleColor(css.colorOfDarkerText(), UIControlStateNormal);
    allInfoButton_->titleLabel()->setFont(css.allInfoFont());
    applyHollowStyle(*allInfoButton_);
    const CGSize size = css.allInfoButtonSize();
    allInfoButton_->layer()->setCornerRadius(size.height / 2);
    allInfoButton_->setClipsToBounds(true);
    allInfoButton_->layer()->setBorderWidth(css.allInfoBordWidth());
    allInfoButton_->layer()->setBorderColor(css.colorOfLessDarkText()->CGColor());
    allInfoButton_->addTarget(
        nullptr,
        [this](const std::shared_ptr<UIControl>&) {
            if (showAllInfoBlock) showAllInfoBlock();
        },
        UIControlEventTouchUpInside);
    addSubview(allInfoButton_);
    ConstraintBuilder::make(allInfoButton_, [&](ConstraintMaker& make) {
        make.centerX().equalTo(this);
        make.size().equalTo(size);
        make.bottom().equalTo(this).offset(-css.allInfobuttonToBottom());
    });
}

void ZUNFriendCorrelationView::setupRedHeart() {
    const auto& css = *css_;
    redHeartImageView_ = std::make_shared<UIImageView>(
        UIImage::imageNamed("red_heart")
            ? UIImage::imageNamed("red_heart")->imageWithRenderingMode(UIImageRenderingModeAlwaysTemplate)
            : nullptr);
    redHeartImageView_->setTintColor(css.colorOfRedTint()->colorWithAlphaComponent(css.findFriendRedHeartAlpha()));
    redHeartImageView_->setHidden(true);
    addSubview(redHeartImageView_);
    const CGSize small = css.findFriendRedHeartSmallSize();
    const CGFloat scale = css.findFriendRedHeartScale();
    ConstraintBuilder::make(redHeartImageView_, [&](ConstraintMaker& make) {
        make.center().equalTo(this);
        make.size().equalTo(CGSizeMake(small.width * scale, small.height * scale));
    });
}

std::shared_ptr<UIView> ZUNFriendCorrelationView::lastHeadSubview(
    const std::shared_ptr<ZUNFriendCorrelationModel>&) const {
    return manifestoLabel_;
}

std::shared_ptr<UIView> ZUNFriendCorrelationView::firstFootSubview(
    const std::shared_ptr<ZUNFriendCorrelationModel>&) const {
    return allInfoButton_;
}

void ZUNFriendCorrelationView::updateWithData(const std::shared_ptr<ZUNFriendCorrelationModel>& model) {
    ZUN_ASSERT_MAIN_THREAD();
    updateHeader(model);
    setupBodyWithData(model);
    model_ = model;
}

void ZUNFriendCorrelationView::updateHeader(const std::shared_ptr<ZUNFriendCorrelationModel>& model) {
    const auto& css = *css_;
    const auto user = model ? model->user : nullptr;
    setImageWithURL(avatarButton_, user ? user->avatarURL() : std::nullopt, UIControlStateNormal,
                    getPlaceholderImageForAvatar());
    nickNameLabel_->setText(user ? user->nickname : std::nullopt);
    genderImageView_->setImage(user ? user->genderIcon() : nullptr);
    authenticationImageView_->setHidden(!(user && user->isAuthentication()));
    tagLabel_->setText(user ? user->tag : std::nullopt);
    manifestoLabel_->setText(user ? user->manifesto : std::nullopt);

    const bool empty = model && model->cardType == "empty";
    ConstraintBuilder::update(avatarBackgroundView_, [&](ConstraintMaker& make) {
        make.top().equalTo(this).offset(empty ? css.avatarBackgroundViewToTopBig() : css.avatarBackgroundViewToTop());
    });

    std::vector<std::shared_ptr<UIView>> items;
    auto photos = ZUNTabItemView::createWithIcon(UIImage::imageNamed("ic_img_small"),
                                                 std::to_string(model ? model->userImagesCount : 0));
    photos->setTitleFont(css.fontOfH6());
    photos->setTitleColor(css.colorOfDarkText()->colorWithAlphaComponent(0.6));
    items.push_back(photos);
    if (user && user->audioURL && user->audioDuration > 0)
        items.push_back(ZUNTabItemView::createWithIcon(UIImage::imageNamed("ic_voice_small"), std::nullopt));
    photoCountView_->setTabItems(std::move(items));
}

void ZUNFriendCorrelationView::setupBodyWithData(const std::shared_ptr<ZUNFriendCorrelationModel>& model) {
    const auto newType = model ? model->cardType : std::nullopt;
    if (bodyView_ && model_ && model_->cardType == newType) {
        bodyView_->updateInfo(model);
        return;
    }
    if (bodyView_) bodyView_->removeFromSuperview();
    bodyView_ = nullptr;
    if (!newType) return;
    const auto& table = classDictonary();
    auto it = table.find(*newType);
    if (it == table.end()) return;
    bodyView_ = it->second(model);
    if (!bodyView_) return;
    addSubview(bodyView_);
    // The heart stays in front of everything.
    bringSubviewToFront(redHeartImageView_);
    const auto head = lastHeadSubview(model);
    const auto foot = firstFootSubview(model);
    ConstraintBuilder::make(bodyView_, [&](ConstraintMaker& make) {
        make.leading().trailing().equalTo(this);
        make.top().equalTo(ViewAttribute::bottom(head));
        make.bottom().equalTo(ViewAttribute::top(foot));
    });
}

void ZUNFriendCorrelationView::hideRedheart(bool hidden) {
    ZUN_ASSERT_MAIN_THREAD();
    redHeartImageView_->setHidden(hidden);
    bringSubviewToFront(redHeartImageView_);
}

std::shared_ptr<UIView> ZUNFriendCorrelationView::hitTest(CGPoint point, const std::shared_ptr<UIEvent>& event) {
    ZUN_ASSERT_MAIN_THREAD();
    auto hit = UIView::hitTest(point, event);
    if (!hit) return hit;
    if (hit == photoCountView_ || hit->superview() == photoCountView_) return avatarButton_;
    return hit;
}
