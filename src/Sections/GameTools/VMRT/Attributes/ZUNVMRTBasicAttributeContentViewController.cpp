#include "Sections/GameTools/VMRT/Attributes/ZUNVMRTBasicAttributeContentViewController.h"

#include "General/StyleSheets/Areas/ZUNVMRTAttributeStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Sections/GameTools/VMRT/Cards/ZUNVMRTCardView.h"
#include "Sections/GameTools/VMRT/Model/ZUNVMRTBasicAttributeModel.h"
#include "Support/Layout/ConstraintBuilder.h"

ZUNVMRTBasicAttributeContentViewController::ZUNVMRTBasicAttributeContentViewController() = default;

void ZUNVMRTBasicAttributeContentViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUIViewController::viewDidLoad();
    const auto& css = ZUNVMRTAttributeStyleSheet::currentStyleSheet();
    auto root = view();
    contentView_ = ZUNVMRTCardView::initWithFrame(root->bounds());
    contentView_->titleLabel()->setText("基本属性");
    contentView_->setIsShowModifyButton(true);
    contentView_->setModifyBlock(modifyButtonClickedBlock_);
    root->addSubview(contentView_);
    ConstraintBuilder::make(contentView_, [&root](ConstraintMaker& make) { make.edges().equalTo(root); });

    contentLabel_ = std::make_shared<UILabel>(CGRectZero);
    contentLabel_->setTextAlignment(NSTextAlignmentLeft);
    contentLabel_->setFont(css->fontOfH4());
    contentLabel_->setTextColor(css->colorOfDarkerText());
    contentLabel_->setBackgroundColor(UIColor::clearColor());
    contentView_->addContentView(contentLabel_);
    updateContentLabel();
}

void ZUNVMRTBasicAttributeContentViewController::setModifyButtonClickedBlock(ModifyButtonClickedBlock block) {
    ZUN_ASSERT_MAIN_THREAD();
    modifyButtonClickedBlock_ = std::move(block);
    if (contentView_) contentView_->setModifyBlock(modifyButtonClickedBlock_);
}

void ZUNVMRTBasicAttributeContentViewController::setAttribute(std::shared_ptr<ZUNVMRTBasicAttributeModel> attribute) {
    ZUN_ASSERT_MAIN_THREAD();
    attribute_ = std::move(attribute);
    updateContentLabel();
}

void ZUNVMRTBasicAttributeContentViewController::updateContentLabel() {
    if (!contentLabel_) return;
    contentLabel_->setText(attribute_ ? std::optional<std::string>(attribute_->selfDescription()) : std::nullopt);
}
