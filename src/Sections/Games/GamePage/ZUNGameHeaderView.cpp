#include "Sections/Games/GamePage/ZUNGameHeaderView.h"

#include <algorithm>

#include "General/Additions/NSURL+ZUNText.h"
#include "General/Controls/ZUNIconImageView.h"
#include "General/Controls/ZUNLikeButton.h"
#include "General/Media/UIImageView+ZUNDefaultPlaceholder.h"
#include "General/StyleSheets/Areas/ZUNGameListStyleSheet.h"
#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Sections/Games/GamePage/ZUNGameDetailCellSupport.h"
#include "Sections/Shared/Games/Model/ZUNBaseGameModel.h"
#include "Support/Layout/ConstraintBuilder.h"

ZUNGameHeaderView::ZUNGameHeaderView(PassKey<ZUNGameHeaderView>) : UIView(CGRectZero) {}

std::shared_ptr<ZUNGameHeaderView> ZUNGameHeaderView::initWithAnimationContainer(
    const std::shared_ptr<UIView>& container) {
    ZUN_ASSERT_MAIN_THREAD();
    auto header = std::make_shared<ZUNGameHeaderView>(PassKey<ZUNGameHeaderView>());
    header->backgroundImageView_ = std::make_shared<UIImageView>(CGRectZero);
    header->addSubview(header->backgroundImageView_);
    header->backgroundMaskView_ = std::make_shared<UIView>(CGRectZero);
    header->addSubview(header->backgroundMaskView_);
    header->iconImageView_ = std::make_shared<ZUNIconImageView>(CGRectZero, 1);
    header->iconImageView_->setBorderWidth(0);
    header->addSubview(header->iconImageView_);
    header->bottomView_ = std::make_shared<UIView>(CGRectZero);
    header->addSubview(header->bottomView_);
    header->nameLabel_ = std::make_shared<UILabel>(CGRectZero);
    header->bottomView_->addSubview(header->nameLabel_);
    header->firstLineView_ = std::make_shared<UIView>(CGRectZero);
    header->bottomView_->addSubview(header->firstLineView_);
    header->genreLabel_ = std::make_shared<UILabel>(CGRectZero);
    header->firstLineView_->addSubview(header->genreLabel_);
    header->sizeLabel_ = std::make_shared<UILabel>(CGRectZero);
    header->firstLineView_->addSubview(header->sizeLabel_);
    header->firstLineSeparator_ = std::make_shared<UIView>(CGRectZero);
    header->firstLineView_->addSubview(header->firstLineSeparator_);
    header->secondLineView_ = std::make_shared<UIView>(CGRectZero);
    header->bottomView_->addSubview(header->secondLineView_);
    header->likeButton_ = ZUNLikeButton::initWithStyle(1, 0, false);
    header->likeButton_->setType(kLikeType);
    header->likeButton_->setAnimationContainerView(container);
    header->secondLineView_->addSubview(header->likeButton_);
    header->playerCountLabel_ = std::make_shared<UILabel>(CGRectZero);
    header->secondLineView_->addSubview(header->playerCountLabel_);
    header->secondLineSeparator_ = std::make_shared<UIView>(CGRectZero);
    header->secondLineView_->addSubview(header->secondLineSeparator_);
    return header;
}

void ZUNGameHeaderView::makeConstraints() {
    const auto& css = ZUNGameListStyleSheet::currentStyleSheet();
    auto top = self<UIView>();
    ConstraintBuilder::make(backgroundImageView_, [&](ConstraintMaker& make) {
        make.top().equalTo(top).offset(-500);
        make.bottom().leading().trailing().equalTo(top);
    });
    ConstraintBuilder::make(backgroundMaskView_,
                            [&](ConstraintMaker& make) { make.edges().equalTo(backgroundImageView_); });
    ConstraintBuilder::make(iconImageView_, [&](ConstraintMaker& make) {
        make.top().equalTo(top).offset(css->headerImageTopMargin());
        make.width().height().equalTo(css->headerImageViewSize());
        make.centerX().equalTo(top);
    });
    ConstraintBuilder::make(bottomView_, [&](ConstraintMaker& make) {
        make.leading().trailing().centerX().equalTo(top);
        make.top().equalTo(ViewAttribute::bottom(iconImageView_));
        make.bottom().equalTo(top);
    });
    ConstraintBuilder::make(nameLabel_, [&](ConstraintMaker& make) {
        make.top().equalTo(bottomView_).offset(css->nameLabelTopMargin());
        make.centerX().equalTo(bottomView_);
    });
    ConstraintBuilder::make(firstLineView_, [&](ConstraintMaker& make) {
        make.top().equalTo(ViewAttribute::bottom(nameLabel_)).offset(css->firstLineTopMargin());
        make.centerX().equalTo(top);
    });
    ConstraintBuilder::make(genreLabel_,
                            [&](ConstraintMaker& make) { make.leading().top().bottom().equalTo(firstLineView_); });
    ConstraintBuilder::make(sizeLabel_, [&](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::trailing(genreLabel_)).offset(15);
        make.trailing().top().bottom().equalTo(firstLineView_);
    });
    ConstraintBuilder::make(firstLineSeparator_, [&](ConstraintMaker& make) {
        make.top().equalTo(firstLineView_).offset(css->seperatorTopBottomMargin());
        make.bottom().equalTo(firstLineView_).offset(-css->seperatorTopBottomMargin());
        make.leading().equalTo(ViewAttribute::leading(sizeLabel_)).offset(-css->seperatorRightMargin());
        make.width().equalTo(css->lengthOf1px());
    });
    ConstraintBuilder::make(secondLineView_, [&](ConstraintMaker& make) {
        make.top().equalTo(ViewAttribute::bottom(firstLineView_)).offset(css->secondLineTopMargin());
        make.centerX().equalTo(bottomView_);
        make.leading().equalTo(ViewAttribute::leading(likeButton_->imageView()));
    });
    ConstraintBuilder::make(likeButton_, [&](ConstraintMaker& make) {
        make.centerY().equalTo(secondLineView_);
        make.width().height().equalTo(css->likeButtonWH());
    });
    ConstraintBuilder::make(playerCountLabel_, [&](ConstraintMaker& make) {
        make.top().bottom().equalTo(secondLineView_);
        make.leading().equalTo(ViewAttribute::trailing(likeButton_->titleLabel())).offset(css->labelSpace());
        make.trailing().equalTo(secondLineView_);
    });
    ConstraintBuilder::make(secondLineSeparator_, [&](ConstraintMaker& make) {
        make.top().equalTo(secondLineView_).offset(css->seperatorTopBottomMargin());
        make.bottom().equalTo(secondLineView_).offset(-css->seperatorTopBottomMargin());
        make.leading().equalTo(ViewAttribute::leading(playerCountLabel_)).offset(-css->seperatorRightMargin());
        make.width().equalTo(css->lengthOf1px());
    });
}

void ZUNGameHeaderView::applyStyle() {
    const auto& css = ZUNGameListStyleSheet::currentStyleSheet();
    backgroundImageView_->setContentMode(UIViewContentModeScaleAspectFill);
    backgroundImageView_->setClipsToBounds(true);
    backgroundMaskView_->setBackgroundColor(css->colorOfBlackMask());
    nameLabel_->setFont(UIFont::boldSystemFontOfSize(17));
    nameLabel_->setTextColor(css->colorOfLighterText());
    for (const auto& label : {genreLabel_, sizeLabel_, playerCountLabel_}) {
        label->setFont(css->fontOfH6());
        label->setTextColor(css->colorOfWhiteMask());
    }
    firstLineSeparator_->setBackgroundColor(css->colorOfWhiteMask());
    secondLineSeparator_->setBackgroundColor(css->colorOfWhiteMask());
    secondLineView_->setClipsToBounds(false);
}

void ZUNGameHeaderView::showGameInfo(const ZUNGameInfo& info) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto& game = info.baseModel;
    zun_setImageWithDarkDefaultPlaceholderWithURL(
        backgroundImageView_, zun_URLOfText(game ? game->backgroundURL : std::nullopt), ZUNDefaultPlaceholderSizeLarge);
    zun_setImageWithDarkDefaultPlaceholderWithURL(iconImageView_->contentImageView(),
                                                  zun_URLOfText(game ? game->icon : std::nullopt),
                                                  kZUNGameDetailCellPlaceholderSize);
    nameLabel_->setText(game ? game->name : std::nullopt);
    genreLabel_->setText(game ? game->genre : std::nullopt);
    sizeLabel_->setText(game ? game->size : std::nullopt);
    playerCountLabel_->setAttributedText(info.playerCountString());
    likeButton_->setCount(game ? static_cast<std::uint64_t>(std::max<std::int64_t>(0, game->likeCount)) : 0);
    likeButton_->setLiked(info.isLiked);
}

void ZUNGameHeaderView::collapseSizeLabel() {
    ConstraintBuilder::remake(sizeLabel_, [&](ConstraintMaker& make) {
        make.size().equalTo(CGSizeZero);
        make.top().trailing().equalTo(firstLineView_);
    });
    ConstraintBuilder::remake(firstLineSeparator_, [&](ConstraintMaker& make) {
        make.size().equalTo(CGSizeZero);
        make.top().trailing().equalTo(firstLineView_);
    });
    ConstraintBuilder::remake(genreLabel_, [&](ConstraintMaker& make) { make.edges().equalTo(firstLineView_); });
}
