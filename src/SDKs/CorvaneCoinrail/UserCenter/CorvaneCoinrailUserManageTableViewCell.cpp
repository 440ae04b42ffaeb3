#include "SDKs/CorvaneCoinrail/UserCenter/CorvaneCoinrailUserManageTableViewCell.h"

#include "Platform/CoreText/NSParagraphStyle.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITableView.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailTheme.h"

CorvaneCoinrailUserManageTableViewCell::CorvaneCoinrailUserManageTableViewCell(
    UITableViewCellStyle style, std::optional<std::string> reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {
    logoImageView_ = std::make_shared<UIImageView>(CGRectMake(15, 12, 24, 24));
    titleLabel_ = std::make_shared<UILabel>(CGRectMake(50, 0, 160, 48));
    titleLabel_->setFont(UIFont::systemFontOfSize(15));
    indicatorButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    indicatorButton_->setFrame(CGRectMake(0, 0, 20, 20));
    indicatorButton_->setImage(CorvaneCoinrailTheme::image("CorvaneCoinrail.bundle/indicator.png"),
                               UIControlStateNormal);
    indicatorButton_->setUserInteractionEnabled(false);
    maintainLabel_ = std::make_shared<UILabel>(CGRectMake(0, 0, 80, 20));
    maintainLabel_->setFont(UIFont::systemFontOfSize(13));
    maintainLabel_->setTextColor(UIColor::grayColor());
    maintainLabel_->setTextAlignment(NSTextAlignmentRight);
    maintainLabel_->setHidden(true);
    separatorLine_ = std::make_shared<UIView>();
    separatorLine_->setBackgroundColor(UIColor::colorWithWhite(0.812, 1));
    for (const auto& view : std::vector<std::shared_ptr<UIView>>{logoImageView_, titleLabel_, indicatorButton_,
                                                                 maintainLabel_, separatorLine_})
        contentView()->addSubview(view);
}

std::shared_ptr<CorvaneCoinrailUserManageTableViewCell> CorvaneCoinrailUserManageTableViewCell::dequeueFromTableView(
    UITableView& table) {
    ZUN_ASSERT_MAIN_THREAD();
    auto cell = std::dynamic_pointer_cast<CorvaneCoinrailUserManageTableViewCell>(
        table.dequeueReusableCellWithIdentifier(kReuseIdentifier));
    if (cell) return cell;
    table.registerClass<CorvaneCoinrailUserManageTableViewCell>(kReuseIdentifier);
    return std::dynamic_pointer_cast<CorvaneCoinrailUserManageTableViewCell>(
        table.dequeueReusableCellWithIdentifier(kReuseIdentifier));
}

void CorvaneCoinrailUserManageTableViewCell::setHasNews(bool hasNews) {
    ZUN_ASSERT_MAIN_THREAD();
    hasNews_ = hasNews;
    if (newsImageView_) newsImageView_->setHidden(!hasNews_);
    setNeedsLayout();
}

void CorvaneCoinrailUserManageTableViewCell::prepareForReuse() {
    UITableViewCell::prepareForReuse();
    maintainLabel_->setHidden(true);
    indicatorButton_->setHidden(false);
    titleLabel_->setEnabled(true);
    setUserInteractionEnabled(true);
    setHasNews(false);
}

void CorvaneCoinrailUserManageTableViewCell::layoutSubviews() {
    UITableViewCell::layoutSubviews();
    const CGSize size = bounds().size;
    const CGFloat line = CorvaneCoinrailTheme::hairline();
    separatorLine_->setFrame(CGRectMake(0, size.height - line, size.width, line));
    indicatorButton_->setCenter(CGPointMake(size.width - 15, size.height / 2));
    logoImageView_->setCenter(CGPointMake(27, size.height / 2));
    CGRect title = titleLabel_->frame();
    title.size.height = size.height;
    title.size.width = std::max<CGFloat>(0, size.width - title.origin.x - 100);
    titleLabel_->setFrame(title);
    if (hasNews_) placeNews();
    maintainLabel_->setCenter(CGPointMake(size.width - 50, size.height / 2));
}

void CorvaneCoinrailUserManageTableViewCell::placeNews() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!newsImageView_) {
        newsImageView_ = std::make_shared<UIImageView>(CorvaneCoinrailTheme::image("CorvaneCoinrail.bundle/news.png"));
        newsImageView_->setFrame(CGRectMake(0, 0, 8, 8));
        contentView()->addSubview(newsImageView_);
    }
    const CGPoint indicator = indicatorButton_->center();
    newsImageView_->setCenter(CGPointMake(indicator.x - 15, indicator.y));
    newsImageView_->setHidden(!hasNews_);
}
