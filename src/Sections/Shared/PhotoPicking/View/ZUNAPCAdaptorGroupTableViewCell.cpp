#include "Sections/Shared/PhotoPicking/View/ZUNAPCAdaptorGroupTableViewCell.h"

#include <cmath>

#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"

ZUNAPCAdaptorGroupTableViewCell::ZUNAPCAdaptorGroupTableViewCell(std::optional<std::string> reuseIdentifier)
    : UITableViewCell(UITableViewCellStyleDefault, std::move(reuseIdentifier)) {
    auto sheet = ZUNStyleSheet::currentStyleSheet();
    posterImageView_ = std::make_shared<UIImageView>(CGRectZero);
    posterImageView_->setContentMode(UIViewContentModeScaleAspectFill);
    posterImageView_->setClipsToBounds(true);
    contentView()->addSubview(posterImageView_);
    centerGuideView_ = std::make_shared<UIView>(CGRectZero);
    contentView()->addSubview(centerGuideView_);
    nameLabel_ = std::make_shared<UILabel>();
    nameLabel_->setFont(sheet->fontOfH3());
    nameLabel_->setTextColor(sheet->colorOfDarkerText());
    centerGuideView_->addSubview(nameLabel_);
    numberLabel_ = std::make_shared<UILabel>();
    numberLabel_->setFont(sheet->fontOfH6());
    numberLabel_->setTextColor(sheet->colorOfDarkText());
    centerGuideView_->addSubview(numberLabel_);
    indicatorImageView_ = std::make_shared<UIImageView>(UIImage::imageNamed("tableViewCellRightArrow"));
    indicatorImageView_->setContentMode(UIViewContentModeScaleAspectFit);
    contentView()->addSubview(indicatorImageView_);
}

CGFloat ZUNAPCAdaptorGroupTableViewCell::defaultHeight() {
    return ZUNStyleSheet::scaledLength(156);
}

void ZUNAPCAdaptorGroupTableViewCell::setGroupPosterImage(std::shared_ptr<UIImage> image) {
    posterImageView_->setImage(std::move(image));
}

void ZUNAPCAdaptorGroupTableViewCell::setGroupName(const std::string& name) {
    nameLabel_->setText(name);
    setNeedsLayout();
}

void ZUNAPCAdaptorGroupTableViewCell::setGroupNumberOfImage(long count) {
    numberLabel_->setText(std::to_string(count) + " 相片");
    setNeedsLayout();
}

void ZUNAPCAdaptorGroupTableViewCell::layoutSubviews() {
    UITableViewCell::layoutSubviews();
    auto sheet = ZUNStyleSheet::currentStyleSheet();
    const CGRect bounds = contentView()->bounds();
    const CGFloat hs1 = sheet->lengthOfHorizontalSpacing1();
    const CGFloat poster = ZUNStyleSheet::scaledLength(132);
    posterImageView_->setFrame(CGRectMake(hs1, (bounds.size.height - poster) / 2, poster, poster));
    const CGFloat arrowWidth = ZUNStyleSheet::scaledLength(16);
    const CGFloat arrowHeight = ZUNStyleSheet::scaledLength(28);
    indicatorImageView_->setFrame(CGRectMake(bounds.size.width - hs1 - arrowWidth,
                                             (bounds.size.height - arrowHeight) / 2, arrowWidth, arrowHeight));
    const CGFloat left = hs1 + poster + hs1;
    const CGFloat width = std::max<CGFloat>(0, bounds.size.width - ZUNStyleSheet::scaledLength(64) - left);
    const CGSize name = nameLabel_->sizeThatFits(CGSizeMake(width, 1e6));
    const CGSize number = numberLabel_->sizeThatFits(CGSizeMake(width, 1e6));
    const CGFloat gap = sheet->lengthOfVerticalSpacing4();
    const CGFloat height = name.height + gap + number.height;
    centerGuideView_->setFrame(CGRectMake(left, (bounds.size.height - height) / 2, width, height));
    nameLabel_->setFrame(CGRectMake(0, 0, width, name.height));
    numberLabel_->setFrame(CGRectMake(0, name.height + gap, width, number.height));
}
