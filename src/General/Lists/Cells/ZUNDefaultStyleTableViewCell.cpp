#include "General/Lists/Cells/ZUNDefaultStyleTableViewCell.h"

#include <cmath>

#include "General/Controls/ZUNNewsBadgeView.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UIScreen.h"
#include "Support/Layout/ConstraintBuilder.h"

ZUNDefaultStyleTableViewCell::ZUNDefaultStyleTableViewCell(UITableViewCellStyle,
                                                           std::optional<std::string> reuseIdentifier)
    : ZUNUITableViewCell(UITableViewCellStyleValue1, std::move(reuseIdentifier)) {
    setupForDefaultStyleCell();
}

void ZUNDefaultStyleTableViewCell::setupForDefaultStyleCell() {
    const CGFloat screenWidth = UIScreen::mainScreen()->bounds().size.width;
    // The cell's own layout places the content view (the row, less the
    // accessory's room); these constraints are what the arrow is solved
    // against, at the cell's origin: left alone, the solver may put the
    // content view, and the arrow with it, anywhere in the cell.
    UIView* cell = this;
    ConstraintBuilder::make(contentView(), [&](ConstraintMaker& make) {
        make.left().top().equalTo(cell);
        make.width().equalTo(screenWidth);
        make.height().equalTo(kContentHeight);
    });
    auto sheet = ZUNStyleSheet::currentStyleSheet();
    textLabel()->setTextColor(sheet->colorOfDarkerText());
    textLabel()->setFont(UIFont::systemFontOfSize(kTitleFontSize));
    detailTextLabel()->setTextColor(sheet->colorOfDarkText());
    detailTextLabel()->setFont(UIFont::systemFontOfSize(kDetailFontSize));

    badgeView_ = std::make_shared<ZUNNewsBadgeView>(CGRectZero);
    badgeView_->setExpandToRight(true);
    contentView()->addSubview(badgeView_);

    indicatorImageView_ = std::make_shared<UIImageView>(UIImage::imageNamed("tableViewCellRightArrow"));
    contentView()->addSubview(indicatorImageView_);
    ConstraintBuilder::make(indicatorImageView_, [&](ConstraintMaker& make) {
        make.centerY().equalTo(contentView());
        make.right().equalTo(contentView()).offset(-kArrowRightMargin);
    });
    setAccessoryType(UITableViewCellAccessoryNone);
}

void ZUNDefaultStyleTableViewCell::setUnreadNumber(long number) {
    ZUN_ASSERT_MAIN_THREAD();
    badgeView_->setBadgeNumber(static_cast<std::uint64_t>(number < 0 ? 0 : number), 1, true);
}

void ZUNDefaultStyleTableViewCell::setEmptyHintString() {
    ZUN_ASSERT_MAIN_THREAD();
    badgeView_->setBadgeNumber(1, 0, true);
}

void ZUNDefaultStyleTableViewCell::setAlertHint() {
    ZUN_ASSERT_MAIN_THREAD();
    badgeView_->setBadgeNumber(1, 3, true);
}

void ZUNDefaultStyleTableViewCell::hideHint() {
    ZUN_ASSERT_MAIN_THREAD();
    badgeView_->setBadgeNumber(0, badgeView_->style(), true);
}

void ZUNDefaultStyleTableViewCell::prepareForReuse() {
    ZUNUITableViewCell::prepareForReuse();
    badgeView_->prepareForReuse();
}

void ZUNDefaultStyleTableViewCell::setSelected(bool selected, bool animated) {
    ZUNUITableViewCell::setSelected(selected, animated);
}

void ZUNDefaultStyleTableViewCell::layoutSubviews() {
    ZUNUITableViewCell::layoutSubviews();
    contentView()->setBackgroundColor(UIColor::clearColor());
    const CGFloat height = bounds().size.height;
    const bool hasIcon = imageView()->image() != nullptr;
    if (hasIcon) imageView()->setFrame(CGRectMake(kIconLeft, (height - kIconSize) / 2, kIconSize, kIconSize));

    auto title = textLabel();
    CGRect titleFrame = title->frame();
    titleFrame.origin.x = hasIcon ? kTitleLeftWithIcon : kIconLeft;
    title->setFrame(titleFrame);

    const CGAffineTransform transform = badgeView_->transform();
    badgeView_->setTransform(CGAffineTransformIdentity);
    const CGSize badge = badgeView_->intrinsicContentSize();
    const CGFloat screenWidth = UIScreen::mainScreen()->bounds().size.width;
    badgeView_->setFrame(CGRectMake(CGRectGetMaxX(titleFrame) + std::round(screenWidth * 24 / 720),
                                    titleFrame.origin.y + (titleFrame.size.height - badge.height) / 2, badge.width,
                                    badge.height));
    badgeView_->setTransform(transform);

    auto detail = detailTextLabel();
    CGRect detailFrame = detail->frame();
    if (!indicatorImageView_->isHidden()) detailFrame.origin.x -= kArrowRightMargin;
    detailFrame.origin.y = CGRectGetMidY(titleFrame) - detailFrame.size.height / 2;
    detail->setFrame(detailFrame);

    setSeparatorInset(UIEdgeInsetsMake(0, hasIcon ? kSeparatorLeftWithIcon : kIconLeft, 0, 0));
}
