#include "Sections/Presents/FlowerRanking/ZUNPresentFlowerRankingTableViewCell.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Controls/UIButton+ZUNButtonStyle.h"
#include "General/Controls/UIControl+ZUNTransitionToNormalStateBehavior.h"
#include "General/Controls/ZUNAnimatedDigitLabelView.h"
#include "General/Lists/FlowLayout/ZUNFlowLayoutContainerView.h"
#include "General/Lists/Tabs/ZUNTabView.h"
#include "General/Media/UIImage+ZUNDefaultPlaceholder.h"
#include "General/Media/UIImageView+ZUNDefaultPlaceholder.h"
#include "General/StyleSheets/Areas/ZUNPresentStyleSheet.h"
#include "Platform/CommonCrypto/NSUUID.h"
#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/Shared/Presents/Model/ZUNPresentFlowerModel.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

ZUNPresentStyleSheet* rowSheet() {
    return ZUNPresentStyleSheet::currentStyleSheet();
}

CGFloat rowScreenWidth() {
    return UIScreen::mainScreen()->bounds().size.width;
}

// The flower picture's height for a width, keeping its aspect ratio.
CGFloat flowerHeightForWidth(CGFloat width) {
    auto flower = UIImage::imageNamed("gift_flower");
    if (!flower || flower->size().width <= 0) return width;
    return width * flower->size().height / flower->size().width;
}

}  // namespace

// MARK: Row

ZUNPresentFlowerRankingTableViewCell::ZUNPresentFlowerRankingTableViewCell(UITableViewCellStyle style,
                                                                           std::optional<std::string> reuseIdentifier)
    : ZUNUITableViewCell(style, std::move(reuseIdentifier)), animationSequenceId_(NSUUID::UUID().UUIDString()) {
    createComponents();
}

ZUNPresentFlowerRankingTableViewCell::~ZUNPresentFlowerRankingTableViewCell() = default;

CGPoint ZUNPresentFlowerRankingTableViewCell::flowerIconAnimationOffset() const {
    const CGFloat W = rowScreenWidth();
    const CGFloat a = std::round(W * 16 / 720);
    const CGFloat b = std::round(a * W / 720);
    return CGPointMake(-b, 0);
}

void ZUNPresentFlowerRankingTableViewCell::createComponents() {
    const auto css = rowSheet();
    const CGFloat W = rowScreenWidth();
    const CGFloat margin = css->lengthOfGlobalLeftRightMargin();
    const auto& content = contentView();
    UIView* box = content.get();
    layer()->setShouldRasterize(true);
    layer()->setRasterizationScale(UIScreen::mainScreen()->scale());
    registerHoldBackgroundColorUIViewSubClass<UILabel>();

    rankingLabel_ = std::make_shared<UILabel>();
    rankingLabel_->setTextColor(css->colorOfDarkText());
    rankingLabel_->setFont(css->fontOfH4());
    rankingLabel_->setAdjustsFontSizeToFitWidth(true);
    content->addSubview(rankingLabel_);
    const CGFloat rankWidth = css->flowerRankingListRankLabelWidth();
    ConstraintBuilder::make(rankingLabel_, [box, margin, rankWidth](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::leading(box)).offset(margin);
        make.centerY().equalTo(ViewAttribute::centerY(box));
        make.width().equalTo(rankWidth);
    });

    const CGFloat avatarSize = css->flowerRankingListAvatarSize();
    const CGFloat avatarGap = css->flowerRankingListAvatarRightMargin();
    avatarImageView_ = std::make_shared<UIImageView>();
    avatarImageView_->layer()->setCornerRadius(avatarSize / 2);
    avatarImageView_->setClipsToBounds(true);
    content->addSubview(avatarImageView_);
    UIView* rank = rankingLabel_.get();
    ConstraintBuilder::make(avatarImageView_, [box, rank, avatarSize, avatarGap](ConstraintMaker& make) {
        make.centerY().equalTo(ViewAttribute::centerY(box));
        make.leading().equalTo(ViewAttribute::trailing(rank)).offset(avatarGap);
        make.size().equalTo(CGSizeMake(avatarSize, avatarSize));
    });
    UIView* avatar = avatarImageView_.get();

    avatarCrownImageView_ = std::make_shared<UIImageView>();
    content->addSubview(avatarCrownImageView_);
    UIView* crown = avatarCrownImageView_.get();
    const CGFloat ratio = css->flowerRankingListAvatarCrownWidthHeightRatio();
    ConstraintBuilder::make(avatarCrownImageView_, [avatar, crown, ratio](ConstraintMaker& make) {
        make.leading().trailing().bottom().equalTo(avatar);
        make.width().equalTo(ViewAttribute::height(crown)).multipliedBy(ratio);
    });

    photoCountView_ = std::make_shared<ZUNTabView>();
    photoCountView_->setBackgroundColor(css->flowerRankingListPhotoCountLabelBackgroundColor());
    photoCountView_->setSeperatorColor(css->colorOfDarkerText()->colorWithAlphaComponent(0.2));
    photoCountView_->setLeadingGap(W * 16 / 720);
    photoCountView_->setTrailingGap(W * 16 / 720);
    photoCountView_->setBetweenGap(W * 12 / 720);
    photoCountView_->layer()->setCornerRadius(css->flowerRankingListPhotoCountLabelCornerRadius());
    photoCountView_->setClipsToBounds(true);
    content->addSubview(photoCountView_);
    const CGFloat pillHeight = css->flowerRankingListPhotoCountLabelSize().height;
    ConstraintBuilder::make(photoCountView_, [avatar, pillHeight](ConstraintMaker& make) {
        make.centerX().equalTo(ViewAttribute::centerX(avatar));
        make.centerY().equalTo(ViewAttribute::bottom(avatar));
        make.height().equalTo(pillHeight);
    });

    // Right column: flower, count, button.
    const CGSize buttonSize = css->flowerRankingListSendButtonSize();
    rightColumn_ = std::make_shared<UIView>();
    content->addSubview(rightColumn_);
    ConstraintBuilder::make(rightColumn_, [box, margin, buttonSize](ConstraintMaker& make) {
        make.trailing().equalTo(ViewAttribute::trailing(box)).offset(-margin);
        make.centerY().equalTo(ViewAttribute::centerY(box));
        make.width().equalTo(buttonSize.width);
    });
    UIView* right = rightColumn_.get();
    const CGFloat flowerWidth = css->flowerRankingListFlowerIconSize().width;
    flowerIconImageView_ = std::make_shared<UIImageView>(UIImage::imageNamed("gift_flower"));
    rightColumn_->addSubview(flowerIconImageView_);
    const CGFloat flowerHeight = flowerHeightForWidth(flowerWidth);
    ConstraintBuilder::make(flowerIconImageView_, [right, flowerWidth, flowerHeight](ConstraintMaker& make) {
        make.top().equalTo(ViewAttribute::top(right));
        make.centerX().equalTo(ViewAttribute::centerX(right));
        make.size().equalTo(CGSizeMake(flowerWidth, flowerHeight));
    });
    flowerCountLabel_ = std::make_shared<ZUNAnimatedDigitLabelView>();
    flowerCountLabel_->setTextColor(css->colorOfDarkText());
    flowerCountLabel_->setFont(css->fontOfH4());
    flowerCountLabel_->setDigitAlignment(0);
    rightColumn_->addSubview(flowerCountLabel_);
    UIView* flower = flowerIconImageView_.get();
    const CGFloat flowerGap = css->flowerRankingListFlowerIconBottomMargin();
    ConstraintBuilder::make(flowerCountLabel_, [right, flower, flowerGap](ConstraintMaker& make) {
        make.top().equalTo(ViewAttribute::bottom(flower)).offset(flowerGap);
        make.centerX().equalTo(ViewAttribute::centerX(right));
        make.width().equalTo(ViewAttribute::width(right));
    });
    sendButtonPlaceholderControl_ = std::make_shared<UIControl>();
    rightColumn_->addSubview(sendButtonPlaceholderControl_);
    sendButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    sendButton_->setTitle(std::string(kSendButtonTitle), UIControlStateNormal);
    sendButton_->titleLabel()->setFont(css->fontOfH4());
    applyHollowStyleWithTintColor(*sendButton_, *css->colorOfDarkerText());
    zun_addTransitionToNormalStateBehavior(sendButton_);
    // The controls belong to the cell and never outlive it.
    sendButton_->addTarget(
        nullptr, [this](const std::shared_ptr<UIControl>&) { sendButtonTouched(); }, UIControlEventTouchUpInside);
    rightColumn_->addSubview(sendButton_);
    UIView* button = sendButton_.get();
    ConstraintBuilder::make(sendButtonPlaceholderControl_,
                            [button](ConstraintMaker& make) { make.edges().equalTo(button); });

    // Middle column: nickname, manifesto, games.
    middleColumn_ = std::make_shared<UIView>();
    content->addSubview(middleColumn_);
    ConstraintBuilder::make(middleColumn_, [box, avatar, right, avatarGap, margin](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::trailing(avatar)).offset(avatarGap);
        make.centerY().equalTo(ViewAttribute::centerY(box));
        make.trailing().equalTo(ViewAttribute::leading(right)).offset(-margin);
    });
    UIView* middle = middleColumn_.get();
    nicknameLabel_ = std::make_shared<UILabel>();
    nicknameLabel_->setTextColor(css->colorOfDarkerText());
    nicknameLabel_->setFont(css->fontOfH3());
    middleColumn_->addSubview(nicknameLabel_);
    ConstraintBuilder::make(nicknameLabel_,
                            [middle](ConstraintMaker& make) { make.top().leading().trailing().equalTo(middle); });
    manifestoLabel_ = std::make_shared<UILabel>();
    manifestoLabel_->setTextColor(css->colorOfDarkText());
    manifestoLabel_->setFont(css->fontOfH4());
    middleColumn_->addSubview(manifestoLabel_);
    UIView* nickname = nicknameLabel_.get();
    const CGFloat nicknameGap = css->flowerRankingListNicknameButtonMargin();
    ConstraintBuilder::make(manifestoLabel_, [middle, nickname, nicknameGap](ConstraintMaker& make) {
        make.top().equalTo(ViewAttribute::bottom(nickname)).offset(nicknameGap);
        make.leading().trailing().equalTo(middle);
    });
    const CGFloat iconSize = css->flowerRankingListGameIconSize();
    for (int i = 0; i < 4; ++i) {
        auto icon = std::make_shared<UIImageView>();
        icon->layer()->setCornerRadius(iconSize / 6);
        icon->setClipsToBounds(true);
        icon->setHidden(true);
        middleColumn_->addSubview(icon);
        gameIcon_.push_back(std::move(icon));
    }
    remakeVariableConstraints();
}

void ZUNPresentFlowerRankingTableViewCell::remakeVariableConstraints() {
    const auto css = rowSheet();
    UIView* middle = middleColumn_.get();
    UIView* manifesto = manifestoLabel_.get();
    if (showingGameIcon()) {
        const CGFloat size = css->flowerRankingListGameIconSize();
        const CGFloat gap = css->flowerRankingListGameIconMargin();
        const CGFloat top = css->flowerRankingListManifestoButtonMargin();
        ConstraintBuilder::remake(manifestoLabel_,
                                  [middle](ConstraintMaker& make) { make.leading().trailing().equalTo(middle); });
        UIView* before = nullptr;
        for (const auto& icon : gameIcon_) {
            ConstraintBuilder::remake(icon, [&](ConstraintMaker& make) {
                make.size().equalTo(CGSizeMake(size, size));
                make.top().equalTo(ViewAttribute::bottom(manifesto)).offset(top);
                make.bottom().equalTo(ViewAttribute::bottom(middle));
                if (before) {
                    make.leading().equalTo(ViewAttribute::trailing(before)).offset(gap);
                } else {
                    make.leading().equalTo(ViewAttribute::leading(middle));
                }
            });
            before = icon.get();
        }
    } else {
        for (const auto& icon : gameIcon_) ConstraintBuilder::uninstall(icon);
        ConstraintBuilder::remake(
            manifestoLabel_, [middle](ConstraintMaker& make) { make.leading().trailing().bottom().equalTo(middle); });
    }
    UIView* nickname = nicknameLabel_.get();
    const CGFloat nicknameGap = css->flowerRankingListNicknameButtonMargin();
    ConstraintBuilder::make(manifestoLabel_, [nickname, nicknameGap](ConstraintMaker& make) {
        make.top().equalTo(ViewAttribute::bottom(nickname)).offset(nicknameGap);
    });

    UIView* right = rightColumn_.get();
    UIView* count = flowerCountLabel_.get();
    if (showingSendButton()) {
        const CGSize buttonSize = css->flowerRankingListSendButtonSize();
        const CGFloat gap = css->flowerRankingListFlowerCountLabelBottomMargin();
        ConstraintBuilder::remake(sendButton_, [right, count, buttonSize, gap](ConstraintMaker& make) {
            make.centerX().equalTo(ViewAttribute::centerX(right));
            make.size().equalTo(buttonSize);
            make.top().equalTo(ViewAttribute::bottom(count)).offset(gap);
            make.bottom().equalTo(ViewAttribute::bottom(right));
        });
        ConstraintBuilder::uninstall(rightColumn_);
    } else {
        ConstraintBuilder::uninstall(sendButton_);
    }
    const CGFloat margin = css->lengthOfGlobalLeftRightMargin();
    const CGFloat width = css->flowerRankingListSendButtonSize().width;
    UIView* box = contentView().get();
    const bool buttonShown = showingSendButton();
    ConstraintBuilder::remake(rightColumn_, [box, margin, width, count, buttonShown](ConstraintMaker& make) {
        make.trailing().equalTo(ViewAttribute::trailing(box)).offset(-margin);
        make.centerY().equalTo(ViewAttribute::centerY(box));
        make.width().equalTo(width);
        if (!buttonShown) make.bottom().equalTo(ViewAttribute::bottom(count));
    });
}

void ZUNPresentFlowerRankingTableViewCell::updateConstraints() {
    remakeVariableConstraints();
    ZUNUITableViewCell::updateConstraints();
}

void ZUNPresentFlowerRankingTableViewCell::setData(const std::shared_ptr<ZUNPresentFlowerModel>& data, bool showButton,
                                                   bool canSend) {
    ZUN_ASSERT_MAIN_THREAD();
    const bool hadGames = showingGameIcon();
    const bool hadButton = showingSendButton();
    const auto css = rowSheet();
    const auto& user = data ? data->user : nullptr;
    const CGFloat avatarSize = css->flowerRankingListAvatarSize();
    zun_setImageWithDefaultUserAvatarPlaceholderWithURL(avatarImageView_, user ? user->avatarURL() : std::nullopt,
                                                        CGSizeMake(avatarSize, avatarSize), nullptr);
    updateWithData(data, showButton, canSend);

    std::vector<std::shared_ptr<UIView>> items;
    auto photos = ZUNTabItemView::createWithIcon(UIImage::imageNamed("ic_img_small"),
                                                 std::to_string(data ? data->photoCount : 0));
    photos->setTitleFont(css->fontOfH6());
    photos->setTitleColor(css->colorOfDarkText());
    items.push_back(photos);
    if (user && user->audioURL && user->audioDuration > 0)
        items.push_back(ZUNTabItemView::createWithIcon(UIImage::imageNamed("ic_voice_small")));
    photoCountView_->setTabItems(std::move(items));

    nicknameLabel_->setText(user ? user->nickname : std::nullopt);
    manifestoLabel_->setText(user ? user->manifesto : std::nullopt);
    const Json games = data && data->games.is_array() ? data->games : Json::array();
    for (std::size_t i = 0; i < gameIcon_.size(); ++i) {
        const auto& icon = gameIcon_[i];
        if (i < games.size()) {
            std::optional<NSURL> url;
            const Json& game = games[i];
            if (game.is_object() && game.contains("icon") && game["icon"].is_string())
                url = NSURL::URLWithString(game["icon"].get<std::string>());
            zun_setImageWithLightDefaultPlaceholderWithURL(icon, url, ZUNDefaultPlaceholderSizeTiny);
            icon->setHidden(false);
        } else {
            icon->setHidden(true);
        }
    }
    if (hadGames != showingGameIcon() || hadButton != showingSendButton()) setNeedsUpdateConstraints();
}

void ZUNPresentFlowerRankingTableViewCell::updateWithData(const std::shared_ptr<ZUNPresentFlowerModel>& data,
                                                          bool showButton, bool canSend) {
    updateRankingUIWithData(data);
    flowerCountLabel_->resetValue(data ? data->count : 0);
    sendButton_->setHidden(!showButton);
    sendButton_->setEnabled(canSend);
}

void ZUNPresentFlowerRankingTableViewCell::updateWithCanSend(bool canSend) {
    sendButton_->setEnabled(canSend);
}

void ZUNPresentFlowerRankingTableViewCell::updateRankingUIWithData(const std::shared_ptr<ZUNPresentFlowerModel>& data) {
    const std::int64_t ranking = data ? data->ranking : 0;
    rankingLabel_->setText(std::to_string(ranking));
    auto crown = ZUNPresentFlowerModel::crownImageForRanking(ranking);
    avatarCrownImageView_->setImage(crown);
    avatarCrownImageView_->setHidden(!crown);
}

void ZUNPresentFlowerRankingTableViewCell::updateAnimatedWithData(const std::shared_ptr<ZUNPresentFlowerModel>& data) {
    updateRankingUIWithData(data);
    if (data) playSendFlowerAnimationWithNewCount(data->count);
}

void ZUNPresentFlowerRankingTableViewCell::playSendFlowerAnimationWithNewCount(std::int64_t count) {
    ZUN_ASSERT_MAIN_THREAD();
    const std::string sequence = animationSequenceId_;
    const CGFloat w = rowSheet()->flowerRankingListFlowerIconSize().width;
    const CGFloat h = flowerHeightForWidth(w);
    auto flower = std::make_shared<UIImageView>(UIImage::imageNamed("gift_flower"));
    flowerIconAnimatedImageViews_.insert(flower);
    flower->setAlpha(0);
    rightColumn_->addSubview(flower);
    layoutIfNeeded();
    const CGRect button = sendButton_->frame();
    const CGPoint buttonCentre = CGPointMake(CGRectGetMidX(button), CGRectGetMidY(button));
    const double begin = flowerIconAnimationBeginScale;
    const double maximum = flowerIconAnimationMaximumScale;
    flower->setFrame(CGRectMake(buttonCentre.x - w * begin / 2, buttonCentre.y - h * begin / 2, w * begin, h * begin));
    const CGPoint offset = flowerIconAnimationOffset();
    std::weak_ptr<ZUNPresentFlowerRankingTableViewCell> weakSelf = self<ZUNPresentFlowerRankingTableViewCell>();
    const double down = flowerIconAnimationScaleDownDuration;
    UIView::animateWithDuration(
        flowerIconAnimationScaleUpDuration, 0, UIViewAnimationOptionCurveEaseOut,
        [flower, button, w, h, maximum, offset] {
            const CGFloat width = w * maximum;
            const CGFloat height = h * maximum;
            const CGFloat x = CGRectGetMinX(button) + width / 2 + offset.x;
            const CGFloat y = CGRectGetMaxY(button) - height / 2 + offset.y;
            flower->setFrame(CGRectMake(x - width / 2, y - height / 2, width, height));
            flower->setAlpha(1);
        },
        [weakSelf, flower, sequence, count, down](bool) {
            auto cell = weakSelf.lock();
            if (!cell || cell->animationSequenceId_ != sequence) {
                flower->removeFromSuperview();
                if (cell) cell->flowerIconAnimatedImageViews_.erase(flower);
                return;
            }
            const CGRect target = cell->flowerIconImageView_->frame();
            UIView::animateWithDuration(
                down, [flower, target] { flower->setFrame(target); },
                [weakSelf, flower](bool) {
                    flower->removeFromSuperview();
                    if (auto later = weakSelf.lock()) later->flowerIconAnimatedImageViews_.erase(flower);
                });
            dispatch_after(dispatch_time(DISPATCH_TIME_NOW, static_cast<std::int64_t>(down / 2 * 1e9)),
                           dispatch_get_main_queue(), [weakSelf, sequence, count] {
                               auto later = weakSelf.lock();
                               if (later && later->animationSequenceId_ == sequence)
                                   later->flowerCountLabel_->enqueueValue(count);
                           });
        });
}

bool ZUNPresentFlowerRankingTableViewCell::showingGameIcon() const {
    for (const auto& icon : gameIcon_)
        if (!icon->isHidden()) return true;
    return false;
}

bool ZUNPresentFlowerRankingTableViewCell::showingSendButton() const {
    return sendButton_ && !sendButton_->isHidden();
}

void ZUNPresentFlowerRankingTableViewCell::sendButtonTouched() {
    if (sendButtonTouchedBlock) sendButtonTouchedBlock();
}

void ZUNPresentFlowerRankingTableViewCell::prepareForReuse() {
    ZUNUITableViewCell::prepareForReuse();
    animationSequenceId_ = NSUUID::UUID().UUIDString();
    flowerCountLabel_->prepareForReuse();
    for (const auto& flower : flowerIconAnimatedImageViews_) flower->removeFromSuperview();
    flowerIconAnimatedImageViews_.clear();
    setUserInteractionEnabled(true);
}

void ZUNPresentFlowerRankingTableViewCell::setHighlighted(bool highlighted, bool animated) {
    ZUNUITableViewCell::setHighlighted(highlighted, animated);
    photoCountView_->setBackgroundColor(rowSheet()->flowerRankingListPhotoCountLabelBackgroundColor());
}

void ZUNPresentFlowerRankingTableViewCell::setSelected(bool selected, bool animated) {
    ZUNUITableViewCell::setSelected(selected, animated);
    photoCountView_->setBackgroundColor(rowSheet()->flowerRankingListPhotoCountLabelBackgroundColor());
}

// MARK: Standing header

ZUNPresentFlowerRankingUserInfoView::ZUNPresentFlowerRankingUserInfoView(CGRect frame) : UIView(frame) {
    createComponents();
}

ZUNPresentFlowerRankingUserInfoView::~ZUNPresentFlowerRankingUserInfoView() = default;

void ZUNPresentFlowerRankingUserInfoView::createComponents() {
    const auto css = rowSheet();
    setBackgroundColor(css->colorOfListOrCardBackground());
    containerView_ = std::make_shared<ZUNFlowLayoutContainerView>();
    addSubview(containerView_);
    UIView* box = this;
    ConstraintBuilder::make(containerView_, [box](ConstraintMaker& make) { make.center().equalTo(box); });
    label_ = std::make_shared<UILabel>();
    containerView_->addSubview(label_, UIEdgeInsets{0, 0, 0, 0});
    loginButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    applyHollowStyle(*loginButton_);
    loginButton_->titleLabel()->setFont(css->fontOfH4());
    const CGSize buttonSize = css->flowerRankingUserInfoViewButtonSize();
    ConstraintBuilder::make(loginButton_, [buttonSize](ConstraintMaker& make) { make.size().equalTo(buttonSize); });
    containerView_->addSubview(loginButton_, UIEdgeInsets{0, css->lengthOfHorizontalSpacing2(), 0, 0});
    containerView_->setSubviewHidden(loginButton_, true);
    loginButton_->addTarget(
        nullptr, [this](const std::shared_ptr<UIControl>&) { buttonTouched(); }, UIControlEventTouchUpInside);
    auto line = std::make_shared<UIView>();
    line->setBackgroundColor(css->colorOfSeperatorOnLightBackground());
    addSubview(line);
    const CGFloat margin = css->lengthOfGlobalLeftRightMargin();
    const CGFloat thickness = css->lengthOf1px();
    ConstraintBuilder::make(line, [box, margin, thickness](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::leading(box)).offset(margin);
        make.trailing().equalTo(ViewAttribute::trailing(box)).offset(-margin);
        make.bottom().equalTo(ViewAttribute::bottom(box));
        make.height().equalTo(thickness);
    });
}

void ZUNPresentFlowerRankingUserInfoView::setTitle(std::shared_ptr<NSAttributedString> title) {
    label_->setAttributedText(std::move(title));
}

void ZUNPresentFlowerRankingUserInfoView::setButtonTitle(const std::optional<std::string>& title) {
    loginButton_->setTitle(title, UIControlStateNormal);
    containerView_->setSubviewHidden(loginButton_, !title || title->empty());
}

void ZUNPresentFlowerRankingUserInfoView::buttonTouched() {
    if (buttonTouchedBlock) buttonTouchedBlock();
}
