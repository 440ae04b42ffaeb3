#include "Sections/Chat/Page/ZUNChatDateCell.h"

#include "General/Controls/ZUNDateManager.h"
#include "Platform/UIKit/UILabel.h"
#include "Sections/Shared/Emoji/View/ZUNChatStyleSheet.h"
#include "Support/Layout/ConstraintBuilder.h"

ZUNChatDateCell::ZUNChatDateCell(CGRect frame) : UICollectionViewCell(frame) {
    const auto& sheet = ZUNChatStyleSheet::currentStyleSheet();
    titleLabel_ = std::make_shared<UILabel>(CGRectZero);
    titleLabel_->setTextAlignment(NSTextAlignmentCenter);
    titleLabel_->setTextColor(sheet->colorOfDarkText());
    titleLabel_->setFont(sheet->fontOfBoldH6());
    contentView()->addSubview(titleLabel_);
    ConstraintBuilder::make(titleLabel_, [&](ConstraintMaker& make) { make.center().equalTo(contentView()); });
}

ZUNChatDateCell::~ZUNChatDateCell() = default;

const std::optional<std::string>& ZUNChatDateCell::title() const {
    return titleLabel_->text();
}

void ZUNChatDateCell::setTitle(std::optional<std::string> title) {
    titleLabel_->setText(std::move(title));
}

void ZUNChatDateCell::setTimeStamp(double timeStamp) {
    const auto dates = ZUNDateManager::manager();
    const auto seconds = static_cast<std::int64_t>(timeStamp - static_cast<double>(dates->serverTimeOffset()));
    setTitle(dates->serverTimeToDetailDisplayString(seconds, true, true));
}
