#include "Sections/GameTools/VMRT/Attributes/ZUNVMRTBasicAttributeLevelCollectionViewCell.h"

#include <string>

#include "Platform/Foundation/PlatformNumberText.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UITextInputTraits.h"
#include "Support/Layout/ConstraintBuilder.h"

std::shared_ptr<ZUNVMRTBasicAttributeLevelCollectionViewCell>
ZUNVMRTBasicAttributeLevelCollectionViewCell::initWithFrame(CGRect frame) {
    return std::make_shared<ZUNVMRTBasicAttributeLevelCollectionViewCell>(frame);
}

ZUNVMRTBasicAttributeLevelCollectionViewCell::ZUNVMRTBasicAttributeLevelCollectionViewCell(CGRect frame)
    : UICollectionViewCell(frame) {
    levelInput_ = std::make_shared<UITextField>(CGRectZero);
    levelInput_->setClearsOnBeginEditing(true);
    levelInput_->setBorderStyle(UITextBorderStyle::RoundedRect);
    levelInput_->setTextAlignment(NSTextAlignmentCenter);
    levelInput_->setKeyboardType(UIKeyboardType::NumberPad);
    levelInput_->setText("1");
    auto content = contentView();
    content->addSubview(levelInput_);
    ConstraintBuilder::make(levelInput_, [&content](ConstraintMaker& make) { make.edges().equalTo(content); });
}

std::uint64_t ZUNVMRTBasicAttributeLevelCollectionViewCell::level() const {
    ZUN_ASSERT_MAIN_THREAD();
    const std::string& text = levelInput_->text();
    if (text.empty()) return 1;
    const std::int64_t value = PlatformNumberText::integerValue(text);
    return value > 0 ? static_cast<std::uint64_t>(value) : 0;
}

void ZUNVMRTBasicAttributeLevelCollectionViewCell::setLevel(std::uint64_t level) {
    ZUN_ASSERT_MAIN_THREAD();
    levelInput_->setText(std::to_string(level));
}
