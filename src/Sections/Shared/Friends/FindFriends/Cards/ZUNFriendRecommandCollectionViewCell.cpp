#include "Sections/Shared/Friends/FindFriends/Cards/ZUNFriendRecommandCollectionViewCell.h"

#include "General/StyleSheets/Areas/ZUNFriendStyleSheet.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Support/Layout/ConstraintBuilder.h"

ZUNFriendRecommandCollectionViewCell::ZUNFriendRecommandCollectionViewCell(CGRect frame) : UICollectionViewCell(frame) {
    setup();
}

void ZUNFriendRecommandCollectionViewCell::setup() {
    css_ = ZUNFriendStyleSheet::currentStyleSheet();
    layer()->setShouldRasterize(true);
    layer()->setRasterizationScale(UIScreen::mainScreen()->scale());
    const CGSize icon = css_->recommandCellImageViewSize();
    auto content = contentView();
    iconImageView_ = std::make_shared<UIImageView>();
    iconImageView_->setClipsToBounds(true);
    iconImageView_->layer()->setCornerRadius(icon.width / 6);
    content->addSubview(iconImageView_);
    ConstraintBuilder::make(iconImageView_, [&](ConstraintMaker& make) {
        make.top().equalTo(content);
        make.centerX().equalTo(content);
        make.size().equalTo(icon);
    });
    titleLabel_ = std::make_shared<UILabel>();
    titleLabel_->setFont(css_->gameTitleFont());
    titleLabel_->setTextColor(css_->colorOfDarkText());
    titleLabel_->setTextAlignment(NSTextAlignmentCenter);
    content->addSubview(titleLabel_);
    ConstraintBuilder::make(titleLabel_, [&](ConstraintMaker& make) {
        make.top().equalTo(ViewAttribute::bottom(iconImageView_)).offset(ZUNStyleSheet::scaledLength(4));
        make.centerX().equalTo(content);
        make.width().lessThanOrEqualTo(content);
    });
}

void ZUNFriendRecommandCollectionViewCell::prepareForReuse() {
    ZUN_ASSERT_MAIN_THREAD();
    UICollectionViewCell::prepareForReuse();
    if (!iconImageView_) setup();
}
