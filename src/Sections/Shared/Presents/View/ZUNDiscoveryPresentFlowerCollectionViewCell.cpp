#include "Sections/Shared/Presents/View/ZUNDiscoveryPresentFlowerCollectionViewCell.h"

#include <string>

#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Media/UIImageView+ZUNDefaultPlaceholder.h"
#include "General/StyleSheets/Areas/ZUNPresentStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Sections/Shared/Presents/Model/ZUNPresentFlowerModel.h"
#include "Support/Layout/ConstraintBuilder.h"

ZUNDiscoveryPresentFlowerCollectionViewCell::ZUNDiscoveryPresentFlowerCollectionViewCell(CGRect frame)
    : ZUNDiscoveryCell(frame) {
    createComponents();
}

void ZUNDiscoveryPresentFlowerCollectionViewCell::createComponents() {
    const auto& css = ZUNPresentStyleSheet::currentStyleSheet();
    const CGFloat M = css->lengthOfGlobalLeftRightMargin();
    const CGFloat S = css->discoveryFlowerAvatarSize();
    const auto& content = contentView();
    UIView* box = content.get();

    avatarImageView_ = std::make_shared<UIImageView>();
    avatarImageView_->layer()->setCornerRadius(S / 2);
    avatarImageView_->setClipsToBounds(true);
    highlightedView_ = std::make_shared<UIView>();
    highlightedView_->setBackgroundColor(css->colorOfHighlightedMaskOnLightBackground());
    highlightedView_->setHidden(true);
    highlightedView_->layer()->setCornerRadius(S / 2);
    highlightedView_->setClipsToBounds(true);
    avatarCrownImageView_ = std::make_shared<UIImageView>();
    nicknameLabel_ = std::make_shared<UILabel>();
    nicknameLabel_->setFont(css->fontOfH3());
    nicknameLabel_->setTextColor(css->colorOfDarkerText());
    flowerIconImageView_ = std::make_shared<UIImageView>(UIImage::imageNamed("gift_flower_short"));
    flowerCountLabel_ = std::make_shared<UILabel>();
    flowerCountLabel_->setFont(css->fontOfH6());
    flowerCountLabel_->setTextColor(css->colorOfDarkText());
    for (const auto& view :
         std::initializer_list<std::shared_ptr<UIView>>{avatarImageView_, highlightedView_, avatarCrownImageView_,
                                                        nicknameLabel_, flowerIconImageView_, flowerCountLabel_}) {
        content->addSubview(view);
    }

    UIView* avatar = avatarImageView_.get();
    ConstraintBuilder::make(avatarImageView_, [box, M, S](ConstraintMaker& make) {
        make.centerY().equalTo(ViewAttribute::centerY(box));
        make.leading().equalTo(ViewAttribute::leading(box)).offset(M);
        make.size().equalTo(CGSizeMake(S, S));
    });
    ConstraintBuilder::make(highlightedView_, [avatar](ConstraintMaker& make) { make.edges().equalTo(avatar); });
    const CGFloat ratio = css->flowerRankingListAvatarCrownWidthHeightRatio();
    UIView* crown = avatarCrownImageView_.get();
    ConstraintBuilder::make(avatarCrownImageView_, [avatar, crown, ratio](ConstraintMaker& make) {
        make.bottom().leading().trailing().equalTo(avatar);
        make.width().equalTo(ViewAttribute::height(crown)).multipliedBy(ratio);
    });
    const CGFloat spacing3 = css->lengthOfHorizontalSpacing3();
    ConstraintBuilder::make(nicknameLabel_, [avatar, box, M, spacing3](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::trailing(avatar)).offset(spacing3);
        make.top().equalTo(ViewAttribute::top(avatar));
        make.trailing().lessThanOrEqualTo(ViewAttribute::trailing(box)).offset(-M);
    });
    UIView* nickname = nicknameLabel_.get();
    ConstraintBuilder::make(flowerIconImageView_, [nickname](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::leading(nickname));
        make.top().equalTo(ViewAttribute::bottom(nickname));
    });
    UIView* icon = flowerIconImageView_.get();
    const CGFloat spacing4 = css->lengthOfHorizontalSpacing4();
    ConstraintBuilder::make(flowerCountLabel_, [icon, box, M, spacing4](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::trailing(icon)).offset(spacing4);
        make.centerY().equalTo(ViewAttribute::centerY(icon));
        make.trailing().lessThanOrEqualTo(ViewAttribute::trailing(box)).offset(-M);
    });
}

void ZUNDiscoveryPresentFlowerCollectionViewCell::setData(const std::shared_ptr<ZUNPresentFlowerModel>& data) {
    ZUN_ASSERT_MAIN_THREAD();
    data_ = data;
    const CGFloat S = ZUNPresentStyleSheet::currentStyleSheet()->discoveryFlowerAvatarSize();
    const auto& user = data ? data->user : nullptr;
    zun_setImageWithDefaultUserAvatarPlaceholderWithURL(avatarImageView_, user ? user->avatarURL() : std::nullopt,
                                                        CGSizeMake(S, S), nullptr);
    avatarCrownImageView_->setImage(data ? ZUNPresentFlowerModel::crownImageForRanking(data->ranking) : nullptr);
    nicknameLabel_->setText(user ? user->nickname : std::nullopt);
    flowerCountLabel_->setText(data ? std::optional<std::string>(std::to_string(data->count)) : std::nullopt);
}

void ZUNDiscoveryPresentFlowerCollectionViewCell::updateInfo(const std::shared_ptr<NSObject>& info) {
    setData(std::dynamic_pointer_cast<ZUNPresentFlowerModel>(info));
}

void ZUNDiscoveryPresentFlowerCollectionViewCell::setHighlighted(bool highlighted) {
    ZUNDiscoveryCell::setHighlighted(highlighted);
    highlightedView_->setHidden(!highlighted);
}

void ZUNDiscoveryPresentFlowerCollectionViewCell::setSelected(bool selected) {
    ZUNDiscoveryCell::setSelected(selected);
    highlightedView_->setHidden(!selected);
}
