#include "Sections/GameTools/VMRT/Talents/ZUNVMRTTalentChooseTableViewCell.h"

#include "General/StyleSheets/Areas/ZUNPRXEStyleSheet.h"
#include "General/StyleSheets/Areas/ZUNVMRTStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Sections/GameTools/VMRT/Talents/ZUNAddAndMinusView.h"
#include "Support/Layout/ConstraintBuilder.h"

ZUNVMRTTalentChooseTableViewCell::ZUNVMRTTalentChooseTableViewCell(UITableViewCellStyle style,
                                                                   std::optional<std::string> reuseIdentifier)
    : ZUNUITableViewCell(style, std::move(reuseIdentifier)) {
    createComponents();
}

ZUNVMRTTalentChooseTableViewCell::~ZUNVMRTTalentChooseTableViewCell() = default;

void ZUNVMRTTalentChooseTableViewCell::createComponents() {
    const auto& css = ZUNVMRTStyleSheet::currentStyleSheet();
    const auto& content = contentView();
    const CGFloat margin = css->lengthOfGlobalLeftRightMargin();
    const CGFloat icon = css->heightOfTalentChooseTopView();

    auto selectedBackground = std::make_shared<UIView>(CGRectZero);
    selectedBackground->setBackgroundColor(css->colorOfIconAndTextView()->colorWithAlphaComponent(0.2));
    setSelectedBackgroundView(selectedBackground);

    skillIconImageView_ = std::make_shared<UIImageView>(CGRectZero);
    skillIconImageView_->layer()->setCornerRadius(css->cornerRadiusOfIconAndTextView());
    skillIconImageView_->layer()->setBorderWidth(css->borderWidthOfIconAndTextView());
    skillIconImageView_->layer()->setBorderColor(css->colorOfLessLightText()->CGColor());
    skillIconImageView_->setClipsToBounds(true);
    content->addSubview(skillIconImageView_);
    ConstraintBuilder::make(skillIconImageView_, [&](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::leading(content)).offset(margin);
        make.top().equalTo(ViewAttribute::top(content)).offset(2 * css->lengthOfVerticalSpacing2());
        make.width().equalTo(icon);
        make.height().equalTo(icon);
    });

    skillNameLabel_ = std::make_shared<UILabel>(CGRectZero);
    skillNameLabel_->setFont(css->fontOfH3());
    skillNameLabel_->setTextColor(css->colorOfDarkerText());
    content->addSubview(skillNameLabel_);
    ConstraintBuilder::make(skillNameLabel_, [&](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::trailing(skillIconImageView_)).offset(css->lengthOfHorizontalSpacing2());
        make.top().equalTo(ViewAttribute::top(content)).offset(css->contentViewToLeading());
        make.trailing().equalTo(ViewAttribute::trailing(content)).offset(-margin);
    });

    requireLevelKeyLabel_ = createAndLayoutTitleLabelForPropertyLabel(
        requireLevelLabel_, "需求等级", icon + css->lengthOfVerticalSpacing2(), css->lengthOfVerticalSpacing1());

    descLabel_ = std::make_shared<UILabel>(CGRectZero);
    descLabel_->setTextColor(css->colorOfDarkText());
    descLabel_->setFont(css->fontOfH4());
    descLabel_->setNumberOfLines(0);
    content->addSubview(descLabel_);
    ConstraintBuilder::make(descLabel_, [&](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::leading(content)).offset(margin);
        make.trailing().equalTo(ViewAttribute::trailing(content)).offset(-margin);
        make.top().equalTo(ViewAttribute::bottom(skillIconImageView_)).offset(css->lengthOfVerticalSpacing1());
    });

    addAndMinusView_ = ZUNAddAndMinusView::initWithFrame(CGRectZero);
    addAndMinusView_->setHidden(true);
    content->addSubview(addAndMinusView_);
    ConstraintBuilder::make(addAndMinusView_, [&](ConstraintMaker& make) {
        make.centerY().equalTo(ViewAttribute::centerY(skillNameLabel_));
        make.trailing().equalTo(ViewAttribute::trailing(content)).offset(-margin);
    });
}

std::shared_ptr<UILabel> ZUNVMRTTalentChooseTableViewCell::createAndLayoutTitleLabelForPropertyLabel(
    std::shared_ptr<UILabel>& valueLabel, const std::string& title, CGFloat leading, CGFloat top, bool isMultiLines) {
    const auto& css = ZUNVMRTStyleSheet::currentStyleSheet();
    const auto& prxe = ZUNPRXEStyleSheet::currentStyleSheet();
    const auto& content = contentView();

    auto key = std::make_shared<UILabel>(CGRectZero);
    key->setText(title);
    key->setTextColor(css->colorOfDarkerText());
    key->setFont(css->fontOfH6());
    key->setTextAlignment(NSTextAlignmentCenter);
    key->setBackgroundColor(css->skillTitleLabelBackgroundColor());
    key->layer()->setCornerRadius(css->skillTitleLabelCornerRadius());
    key->setClipsToBounds(true);
    content->addSubview(key);
    ConstraintBuilder::make(key, [&](ConstraintMaker& make) {
        make.size().equalTo(prxe->skillTitleLabelSize());
        make.leading().equalTo(ViewAttribute::leading(skillIconImageView_)).offset(leading);
        make.top().equalTo(ViewAttribute::bottom(skillNameLabel_)).offset(top);
    });

    valueLabel = std::make_shared<UILabel>(CGRectZero);
    valueLabel->setTextColor(prxe->colorOfDarkText());
    valueLabel->setFont(prxe->fontOfH4());
    valueLabel->setNumberOfLines(isMultiLines ? 0 : 1);
    content->addSubview(valueLabel);
    ConstraintBuilder::make(valueLabel, [&](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::trailing(key)).offset(prxe->lengthOfHorizontalSpacing2());
        if (isMultiLines) {
            make.top().equalTo(ViewAttribute::top(key));
            make.trailing().equalTo(ViewAttribute::trailing(content)).offset(-prxe->lengthOfGlobalLeftRightMargin());
        } else {
            make.centerY().equalTo(ViewAttribute::centerY(key));
        }
    });
    return key;
}

void ZUNVMRTTalentChooseTableViewCell::setSkillName(std::optional<std::string> text) {
    ZUN_ASSERT_MAIN_THREAD();
    skillName_ = std::move(text);
    skillNameLabel_->setText(skillName_);
}

void ZUNVMRTTalentChooseTableViewCell::setRequireLevel(std::optional<std::string> text) {
    ZUN_ASSERT_MAIN_THREAD();
    requireLevel_ = std::move(text);
    requireLevelLabel_->setText(requireLevel_);
}

void ZUNVMRTTalentChooseTableViewCell::setDesc(std::optional<std::string> text) {
    ZUN_ASSERT_MAIN_THREAD();
    desc_ = std::move(text);
    descLabel_->setText(desc_);
}
