#include "Sections/Shared/ExpertHelp/View/ZUNExpertHelpEntryCollectionViewCell.h"

#include <cmath>

#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Controls/NSNumber+ZUNDisplayString.h"
#include "General/Media/UIImageView+ZUNDefaultPlaceholder.h"
#include "General/StyleSheets/Areas/ZUNExpertHelpStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/Shared/ExpertHelp/Model/ZUNExpertHelpModel.h"
#include "Support/Layout/ConstraintBuilder.h"

ZUNExpertHelpEntryCollectionViewCell::ZUNExpertHelpEntryCollectionViewCell(CGRect frame) : UICollectionViewCell(frame) {
    createComponents();
}

double ZUNExpertHelpEntryCollectionViewCell::estimatedHeight() {
    return ZUNExpertHelpStyleSheet::currentStyleSheet()->helpEntryHeight();
}

void ZUNExpertHelpEntryCollectionViewCell::createComponents() {
    const auto& css = ZUNExpertHelpStyleSheet::currentStyleSheet();
    const CGFloat m = css->lengthOfGlobalLeftRightMargin();
    const CGFloat A = css->helpEntryHeaderImageSize();
    const CGSize banner = css->helpEntryBackgroundImageSize();
    setBackgroundColor(css->colorOfListOrCardBackground());
    auto selected = std::make_shared<UIView>();
    selected->setBackgroundColor(css->colorOfHighlightedMaskOnLightBackground());
    setSelectedBackgroundView(selected);
    const auto& content = contentView();
    UIView* box = content.get();

    bannerImageView_ = std::make_shared<UIImageView>();
    bannerImageView_->setContentMode(UIViewContentModeScaleAspectFill);
    bannerImageView_->setClipsToBounds(true);
    content->addSubview(bannerImageView_);
    ConstraintBuilder::make(bannerImageView_, [box, m, banner](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::leading(box)).offset(m);
        make.top().equalTo(ViewAttribute::top(box)).offset(m);
        make.size().equalTo(banner);
    });
    UIView* bannerView = bannerImageView_.get();
    // The title block sits above the banner's centre, clear of the avatar.
    const CGFloat centerOffset = std::round(UIScreen::mainScreen()->bounds().size.width * 8 / 720) - A / 4;
    auto label = [&](const std::shared_ptr<UIFont>& font) {
        auto made = std::make_shared<UILabel>();
        made->setFont(font);
        made->setTextColor(css->colorOfLighterText());
        made->setTextAlignment(NSTextAlignmentCenter);
        bannerImageView_->addSubview(made);
        return made;
    };
    topicLabel_ = label(css->fontOfH2());
    ConstraintBuilder::make(topicLabel_, [bannerView, centerOffset](ConstraintMaker& make) {
        make.centerX().equalTo(ViewAttribute::centerX(bannerView));
        make.bottom().equalTo(ViewAttribute::centerY(bannerView)).offset(centerOffset);
    });
    gameNameLabel_ = label(css->fontOfH4());
    UIView* topic = topicLabel_.get();
    ConstraintBuilder::make(gameNameLabel_, [bannerView, topic](ConstraintMaker& make) {
        make.centerX().equalTo(ViewAttribute::centerX(bannerView));
        make.top().equalTo(ViewAttribute::bottom(topic)).offset(4);
    });
    viewCountLabel_ = label(css->fontOfH6());
    ConstraintBuilder::make(viewCountLabel_, [bannerView, m](ConstraintMaker& make) {
        make.trailing().equalTo(ViewAttribute::trailing(bannerView)).offset(-m);
        make.top().equalTo(ViewAttribute::top(bannerView)).offset(m);
    });

    headerImageView_ = std::make_shared<UIImageView>();
    headerImageView_->layer()->setCornerRadius(A / 2);
    headerImageView_->setClipsToBounds(true);
    content->addSubview(headerImageView_);
    ConstraintBuilder::make(headerImageView_, [bannerView, A](ConstraintMaker& make) {
        make.centerY().equalTo(ViewAttribute::bottom(bannerView));
        make.centerX().equalTo(ViewAttribute::centerX(bannerView));
        make.width().height().equalTo(A);
    });
    UIView* avatar = headerImageView_.get();

    nameLabel_ = std::make_shared<UILabel>();
    nameLabel_->setFont(css->fontOfH3());
    nameLabel_->setTextColor(css->colorOfDarkerText());
    content->addSubview(nameLabel_);
    const CGFloat nameGap = css->helpEntryNameInnerMargin();
    ConstraintBuilder::make(nameLabel_, [avatar, nameGap](ConstraintMaker& make) {
        make.centerX().equalTo(ViewAttribute::centerX(avatar));
        make.top().equalTo(ViewAttribute::bottom(avatar)).offset(nameGap);
    });

    headerImageMaskView_ = std::make_shared<UIView>();
    headerImageMaskView_->setBackgroundColor(css->colorOfHighlightedMaskOnLightBackground());
    headerImageMaskView_->layer()->setCornerRadius(A / 2);
    headerImageMaskView_->setClipsToBounds(true);
    headerImageMaskView_->setHidden(true);
    content->addSubview(headerImageMaskView_);
    ConstraintBuilder::make(headerImageMaskView_, [avatar](ConstraintMaker& make) { make.edges().equalTo(avatar); });
}

void ZUNExpertHelpEntryCollectionViewCell::setModel(std::shared_ptr<ZUNExpertHelpModel> model) {
    ZUN_ASSERT_MAIN_THREAD();
    model_ = std::move(model);
    setupUI();
}

void ZUNExpertHelpEntryCollectionViewCell::setupUI() {
    if (!model_) return;
    topicLabel_->setText(model_->topic);
    gameNameLabel_->setText(model_->gameName);
    viewCountLabel_->setText(zun_displayStringAsCount(static_cast<std::int64_t>(model_->viewCount)));
    zun_setImageWithURL(bannerImageView_,
                        model_->listBannerURL ? NSURL::URLWithString(*model_->listBannerURL) : std::nullopt, nullptr,
                        nullptr);
    const CGFloat A = ZUNExpertHelpStyleSheet::currentStyleSheet()->helpEntryHeaderImageSize();
    zun_setImageWithDefaultUserAvatarPlaceholderWithURL(
        headerImageView_, model_->expert ? model_->expert->avatarURL() : std::nullopt, CGSizeMake(A, A), nullptr);
    nameLabel_->setText(model_->expertDesc);
}

void ZUNExpertHelpEntryCollectionViewCell::setSelected(bool selected) {
    UICollectionViewCell::setSelected(selected);
    headerImageMaskView_->setHidden(!selected);
}

void ZUNExpertHelpEntryCollectionViewCell::setHighlighted(bool highlighted) {
    UICollectionViewCell::setHighlighted(highlighted);
    headerImageMaskView_->setHidden(!highlighted);
}
