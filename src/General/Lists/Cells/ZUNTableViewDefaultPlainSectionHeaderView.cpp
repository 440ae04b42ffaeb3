#include "General/Lists/Cells/ZUNTableViewDefaultPlainSectionHeaderView.h"

#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UILabel.h"
#include "Support/Layout/ConstraintBuilder.h"

ZUNTableViewDefaultPlainSectionHeaderView::ZUNTableViewDefaultPlainSectionHeaderView(
    std::optional<std::string> reuseIdentifier)
    : UITableViewHeaderFooterView(std::move(reuseIdentifier)) {
    ZUN_ASSERT_MAIN_THREAD();
    createComponents();
}

void ZUNTableViewDefaultPlainSectionHeaderView::createComponents() {
    auto sheet = ZUNStyleSheet::currentStyleSheet();
    titleLabel_ = std::make_shared<UILabel>(CGRectZero);
    titleLabel_->setTextColor(sheet->colorOfBlueTint());
    titleLabel_->setFont(sheet->fontOfH3());
    contentView()->setBackgroundColor(sheet->colorOfBackground());
    contentView()->addSubview(titleLabel_);
    const CGFloat margin = sheet->lengthOfGlobalLeftRightMargin();
    ConstraintBuilder::make(titleLabel_, [&](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::leading(contentView())).offset(margin);
        make.centerY().equalTo(ViewAttribute::centerY(contentView()));
    });
}
