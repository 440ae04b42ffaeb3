#include "Sections/GameTools/VMRT/Attributes/ZUNVMRTBasicAttributeSquareCollectionViewCell.h"

#include "General/StyleSheets/Areas/ZUNVMRTAttributeStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UILabel.h"
#include "Support/Layout/ConstraintBuilder.h"

std::shared_ptr<ZUNVMRTBasicAttributeSquareCollectionViewCell>
ZUNVMRTBasicAttributeSquareCollectionViewCell::initWithFrame(CGRect frame) {
    return std::make_shared<ZUNVMRTBasicAttributeSquareCollectionViewCell>(frame);
}

ZUNVMRTBasicAttributeSquareCollectionViewCell::ZUNVMRTBasicAttributeSquareCollectionViewCell(CGRect frame)
    : UICollectionViewCell(frame) {
    const auto& css = ZUNVMRTAttributeStyleSheet::currentStyleSheet();
    titleLabel_ = std::make_shared<UILabel>(CGRectZero);
    titleLabel_->setFont(css->fontOfH4());
    titleLabel_->setTextAlignment(NSTextAlignmentCenter);
    auto content = contentView();
    content->addSubview(titleLabel_);
    ConstraintBuilder::make(titleLabel_, [&content](ConstraintMaker& make) { make.edges().equalTo(content); });
    applyStyle(false);
}

void ZUNVMRTBasicAttributeSquareCollectionViewCell::setTitle(const std::string& title, bool selected) {
    ZUN_ASSERT_MAIN_THREAD();
    titleLabel_->setText(title);
    setSelected(selected);
}

void ZUNVMRTBasicAttributeSquareCollectionViewCell::setSelected(bool selected) {
    ZUN_ASSERT_MAIN_THREAD();
    UICollectionViewCell::setSelected(selected);
    applyStyle(selected);
}

void ZUNVMRTBasicAttributeSquareCollectionViewCell::setHighlighted(bool highlighted) {
    ZUN_ASSERT_MAIN_THREAD();
    UICollectionViewCell::setHighlighted(highlighted);
}

void ZUNVMRTBasicAttributeSquareCollectionViewCell::prepareForReuse() {
    ZUN_ASSERT_MAIN_THREAD();
    UICollectionViewCell::prepareForReuse();
    titleLabel_->setText(std::nullopt);
}

void ZUNVMRTBasicAttributeSquareCollectionViewCell::applyStyle(bool selected) {
    const auto& css = ZUNVMRTAttributeStyleSheet::currentStyleSheet();
    auto box = layer();
    box->setCornerRadius(css->buttonCornerRadius());
    box->setMasksToBounds(true);
    if (selected) {
        titleLabel_->setTextColor(css->colorOfLighterText());
        box->setBorderColor(UIColor::clearColor()->CGColor());
        box->setBorderWidth(0);
        setBackgroundColor(css->colorOfBlueTint());
    } else {
        titleLabel_->setTextColor(css->colorOfDarkerText());
        box->setBorderColor(
            css->colorOfDarkerText()->colorWithAlphaComponent(css->hollowButtonBorderColorAlpha())->CGColor());
        box->setBorderWidth(css->lengthOf1px());
        setBackgroundColor(nullptr);
    }
}
