#include "Sections/Friends/List/ZUNFriendListRequestTableViewCell.h"

#include <algorithm>

#include "General/Controls/ZUNNewsBadgeView.h"
#include "General/StyleSheets/Areas/ZUNFriendStyleSheet.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Support/Layout/ConstraintBuilder.h"

ZUNFriendListRequestTableViewCell::ZUNFriendListRequestTableViewCell(UITableViewCellStyle style,
                                                                     std::optional<std::string> reuseIdentifier)
    : ZUNUITableViewCell(style, std::move(reuseIdentifier)) {
    const auto css = ZUNFriendStyleSheet::currentStyleSheet();
    const auto content = contentView();
    iconImageView_ = std::make_shared<UIImageView>(UIImage::imageNamed("ic_friendlist_new"));
    iconImageView_->layer()->setCornerRadius(css->friendListAvatarSize() / 2);
    iconImageView_->setClipsToBounds(true);
    content->addSubview(iconImageView_);
    label_ = std::make_shared<UILabel>();
    label_->setText(std::string("新的朋友"));
    label_->setTextColor(css->colorOfDarkerText());
    label_->setFont(css->fontOfH3());
    content->addSubview(label_);
    badgeView_ = std::make_shared<ZUNNewsBadgeView>();
    badgeView_->setBadgeNumber(0, 1, false);
    content->addSubview(badgeView_);

    ConstraintBuilder::make(iconImageView_, [&](ConstraintMaker& make) {
        make.left().equalTo(content).offset(css->lengthOfGlobalLeftRightMargin());
        make.centerY().equalTo(content);
        make.width().height().equalTo(css->friendListAvatarSize());
    });
    ConstraintBuilder::make(label_, [&](ConstraintMaker& make) {
        make.left().equalTo(ViewAttribute::right(iconImageView_)).offset(css->friendListAvatarRightMargin());
        make.right().lessThanOrEqualTo(content).offset(-css->lengthOfGlobalLeftRightMargin());
        make.centerY().equalTo(content);
    });
}

ZUNFriendListRequestTableViewCell::~ZUNFriendListRequestTableViewCell() = default;

void ZUNFriendListRequestTableViewCell::setBadge(long badge) {
    ZUN_ASSERT_MAIN_THREAD();
    badgeView_->setBadgeNumber(static_cast<std::uint64_t>(std::max(0L, badge)), 1, true);
}

void ZUNFriendListRequestTableViewCell::layoutSubviews() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUITableViewCell::layoutSubviews();
    // Centred at a fixed distance from the screen's right edge, whatever the
    // content view's width (the section index narrows it).
    const auto css = ZUNFriendStyleSheet::currentStyleSheet();
    const CGFloat x = UIScreen::mainScreen()->bounds().size.width - 1.5 * css->lengthOfGlobalLeftRightMargin();
    const auto content = contentView();
    CGPoint point = CGPointMake(x, 0);
    if (content->window()) point = content->convertPointFrom(point, nullptr);
    badgeView_->setCenter(CGPointMake(point.x, content->bounds().size.height / 2));
}
