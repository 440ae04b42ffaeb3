#include "Sections/Zones/RoleList/ZUNRoleListTableViewCell.h"

#include "General/StyleSheets/Areas/ZUNSpecialAreaStyleSheet.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Support/Layout/ConstraintBuilder.h"

ZUNRoleListTableViewCell::ZUNRoleListTableViewCell(UITableViewCellStyle style,
                                                   std::optional<std::string> reuseIdentifier)
    : ZUNUITableViewCell(style, std::move(reuseIdentifier)) {
    setupSubviews();
}

void ZUNRoleListTableViewCell::setupSubviews() {
    const auto& css = ZUNSpecialAreaStyleSheet::currentStyleSheet();
    const auto content = contentView();
    const CGFloat margin = css->lengthOfGlobalLeftRightMargin();
    const CGFloat side = css->userHeaderImageViewMaximumSize();

    iconImageView_ = std::make_shared<UIImageView>();
    iconImageView_->setContentMode(UIViewContentModeScaleAspectFit);
    iconImageView_->layer()->setCornerRadius(side / 2);
    iconImageView_->setClipsToBounds(true);
    content->addSubview(iconImageView_);
    ConstraintBuilder::make(iconImageView_, [&](ConstraintMaker& make) {
        make.leading().equalTo(content).offset(margin);
        make.centerY().equalTo(content);
        make.width().height().equalTo(side);
    });

    levelLabel_ = std::make_shared<UILabel>(CGRectZero);
    levelLabel_->setFont(css->fontOfH4());
    levelLabel_->setTextColor(css->colorOfDarkText());
    content->addSubview(levelLabel_);
    ConstraintBuilder::make(levelLabel_, [&](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::trailing(iconImageView_)).offset(css->lengthOfVerticalSpacing1());
        make.centerY().equalTo(content);
    });

    roleNameLabel_ = std::make_shared<UILabel>(CGRectZero);
    roleNameLabel_->setFont(css->fontOfH2());
    roleNameLabel_->setTextColor(css->colorOfDarkerText());
    content->addSubview(roleNameLabel_);
    ConstraintBuilder::make(roleNameLabel_, [&](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::leading(levelLabel_));
        make.bottom().equalTo(ViewAttribute::top(levelLabel_)).offset(-css->lengthOfVerticalSpacing4());
    });

    serverLabel_ = std::make_shared<UILabel>(CGRectZero);
    serverLabel_->setFont(css->fontOfH4());
    serverLabel_->setTextColor(css->colorOfDarkText());
    content->addSubview(serverLabel_);
    ConstraintBuilder::make(serverLabel_, [&](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::leading(levelLabel_));
        make.top().equalTo(ViewAttribute::bottom(levelLabel_)).offset(css->lengthOfVerticalSpacing4());
    });

    rightIconImageView_ = std::make_shared<UIImageView>(UIImage::imageNamed("tableViewCellRightArrow"));
    rightIconImageView_->setHidden(true);
    content->addSubview(rightIconImageView_);
    ConstraintBuilder::make(rightIconImageView_, [&](ConstraintMaker& make) {
        make.trailing().equalTo(content).offset(-margin);
        make.centerY().equalTo(content);
    });
}

void ZUNRoleListTableViewCell::setHasDetail(bool hasDetail) {
    ZUN_ASSERT_MAIN_THREAD();
    hasDetail_ = hasDetail;
    rightIconImageView_->setHidden(!hasDetail);
}
