#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailAccountListMoreUserCell.h"

#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UILabel.h"

CorvaneCoinrailAccountListMoreUserCell::CorvaneCoinrailAccountListMoreUserCell(
    UITableViewCellStyle style, std::optional<std::string> reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {
    ZUN_ASSERT_MAIN_THREAD();
    titleLabel_ = std::make_shared<UILabel>();
    titleLabel_->setText(std::string("使用其他帐号登录"));
    titleLabel_->setFont(UIFont::systemFontOfSize(15));
    titleLabel_->setTextColor(UIColor::colorWithRed(35 / 255.0, 40 / 255.0, 43 / 255.0, 1));
    titleLabel_->setTextAlignment(NSTextAlignmentCenter);
    contentView()->addSubview(titleLabel_);
}

void CorvaneCoinrailAccountListMoreUserCell::layoutSubviews() {
    UITableViewCell::layoutSubviews();
    titleLabel_->setFrame(contentView()->bounds());
}
