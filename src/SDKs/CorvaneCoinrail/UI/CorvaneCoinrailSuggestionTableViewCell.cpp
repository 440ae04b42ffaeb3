#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailSuggestionTableViewCell.h"

#include <algorithm>

#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITableView.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailTheme.h"

CorvaneCoinrailSuggestionTableViewCell::CorvaneCoinrailSuggestionTableViewCell(
    UITableViewCellStyle style, std::optional<std::string> reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {
    usernameLabel_ = std::make_shared<UILabel>(CGRectMake(10, 0, 0, 0));
    usernameLabel_->setFont(UIFont::systemFontOfSize(14));
    contentView()->addSubview(usernameLabel_);
    separatorLine_ = std::make_shared<UIView>();
    separatorLine_->setBackgroundColor(UIColor::colorWithWhite(0.914, 1));
    separatorLine_->setHidden(true);
    addSubview(separatorLine_);
}

std::shared_ptr<CorvaneCoinrailSuggestionTableViewCell> CorvaneCoinrailSuggestionTableViewCell::dequeueFromTableView(
    UITableView& table) {
    ZUN_ASSERT_MAIN_THREAD();
    auto cell = std::dynamic_pointer_cast<CorvaneCoinrailSuggestionTableViewCell>(
        table.dequeueReusableCellWithIdentifier(kReuseIdentifier));
    if (cell) return cell;
    table.registerClass<CorvaneCoinrailSuggestionTableViewCell>(kReuseIdentifier);
    return std::dynamic_pointer_cast<CorvaneCoinrailSuggestionTableViewCell>(
        table.dequeueReusableCellWithIdentifier(kReuseIdentifier));
}

void CorvaneCoinrailSuggestionTableViewCell::setShowSeparatorLine(bool show) {
    ZUN_ASSERT_MAIN_THREAD();
    showSeparatorLine_ = show;
    setNeedsLayout();
}

void CorvaneCoinrailSuggestionTableViewCell::layoutSubviews() {
    UITableViewCell::layoutSubviews();
    const CGRect b = bounds();
    usernameLabel_->setFrame(CGRectMake(10, 0, std::max<CGFloat>(0, b.size.width - 20), b.size.height));
    separatorLine_->setFrame(CGRectMake(0, b.size.height - 0.5, b.size.width, CorvaneCoinrailTheme::hairline()));
    separatorLine_->setHidden(!showSeparatorLine_);
}
