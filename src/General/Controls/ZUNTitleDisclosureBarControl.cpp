#include "General/Controls/ZUNTitleDisclosureBarControl.h"

#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Support/Layout/ConstraintBuilder.h"

ZUNTitleDisclosureBarControl::ZUNTitleDisclosureBarControl() {
    createComponents();
}

ZUNTitleDisclosureBarControl::ZUNTitleDisclosureBarControl(CGRect frame) : UIControl(frame) {
    createComponents();
}

void ZUNTitleDisclosureBarControl::createComponents() {
    const auto sheet = ZUNStyleSheet::currentStyleSheet();
    const CGFloat margin = sheet->lengthOfGlobalLeftRightMargin();
    titleLabel_ = std::make_shared<UILabel>();
    titleLabel_->setFont(sheet->fontOfH3());
    titleLabel_->setTextColor(sheet->colorOfDarkerText());
    addSubview(titleLabel_);
    ConstraintBuilder::make(titleLabel_, [this, margin](ConstraintMaker& make) {
        make.centerY().equalTo(this);
        make.leading().equalTo(this).offset(margin);
    });
    disclosureImageView_ = std::make_shared<UIImageView>(UIImage::imageNamed("tableViewCellRightArrow"));
    addSubview(disclosureImageView_);
    ConstraintBuilder::make(disclosureImageView_, [this, margin](ConstraintMaker& make) {
        make.centerY().equalTo(this);
        make.trailing().equalTo(this).offset(-margin);
    });
    highlightedView_ = std::make_shared<UIView>();
    highlightedView_->setBackgroundColor(sheet->colorOfHighlightedMaskOnLightBackground());
    highlightedView_->setAlpha(0);
    highlightedView_->setUserInteractionEnabled(false);
    insertSubview(highlightedView_, 0);
    ConstraintBuilder::make(highlightedView_, [this](ConstraintMaker& make) { make.edges().equalTo(this); });
}

void ZUNTitleDisclosureBarControl::setHintView(std::shared_ptr<UIView> view) {
    ZUN_ASSERT_MAIN_THREAD();
    if (hintView_) hintView_->removeFromSuperview();
    hintView_ = std::move(view);
    if (!hintView_) return;
    addSubview(hintView_);
    const CGFloat spacing = ZUNStyleSheet::currentStyleSheet()->lengthOfHorizontalSpacing1();
    UIView* arrow = disclosureImageView_.get();
    ConstraintBuilder::make(hintView_, [this, arrow, spacing](ConstraintMaker& make) {
        make.centerY().equalTo(this);
        make.trailing().equalTo(ViewAttribute::leading(arrow)).offset(-spacing);
    });
}

std::optional<std::string> ZUNTitleDisclosureBarControl::title() const {
    ZUN_ASSERT_MAIN_THREAD();
    return titleLabel_->text();
}

void ZUNTitleDisclosureBarControl::setTitle(std::optional<std::string> title) {
    ZUN_ASSERT_MAIN_THREAD();
    titleLabel_->setText(std::move(title));
}

void ZUNTitleDisclosureBarControl::setHighlighted(bool highlighted) {
    UIControl::setHighlighted(highlighted);
    highlightedView_->setAlpha(highlighted ? 1 : 0);
}

void ZUNTitleDisclosureBarControl::setSelected(bool selected) {
    UIControl::setSelected(selected);
    highlightedView_->setAlpha(selected ? 1 : 0);
}
