#include "Sections/GameTools/VMRT/Skills/ZUNVMRTSkillContentViewController.h"

#include "General/BaseControllers/ZUNUITableView.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Sections/GameTools/VMRT/Model/ZUNVMRTBasicAttributeModel.h"
#include "Sections/GameTools/VMRT/Model/ZUNVMRTSkillModel.h"
#include "Sections/GameTools/VMRT/Skills/ZUNVMRTSkillCardStyleViewController.h"
#include "Support/Layout/ConstraintBuilder.h"

std::shared_ptr<ZUNVMRTSkillContentViewController> ZUNVMRTSkillContentViewController::initWithBasicAttribute(
    std::shared_ptr<ZUNVMRTBasicAttributeModel> attribute, std::shared_ptr<ZUNVMRTSkillModel> displaySkill) {
    return std::make_shared<ZUNVMRTSkillContentViewController>(std::move(attribute), std::move(displaySkill));
}

ZUNVMRTSkillContentViewController::ZUNVMRTSkillContentViewController(
    std::shared_ptr<ZUNVMRTBasicAttributeModel> attribute, std::shared_ptr<ZUNVMRTSkillModel> displaySkill)
    : displaySkill_(std::move(displaySkill)), attribute_(std::move(attribute)) {}

void ZUNVMRTSkillContentViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNVMRTCardViewController::viewDidLoad();
    setTitleString("技能");
    setIsShowModifyButton(true);
    skillContentViewController_ = ZUNVMRTSkillCardStyleViewController::initWithBasicAttribute(attribute_, false);
    skillContentViewController_->view()->setBackgroundColor(UIColor::clearColor());
    addContentViewController(skillContentViewController_);
}

void ZUNVMRTSkillContentViewController::viewDidAppear(bool animated) {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNVMRTCardViewController::viewDidAppear(animated);
    if (!skillContentViewController_) return;
    const auto& grid = skillContentViewController_->collectionView();
    if (!grid) return;
    grid->layoutIfNeeded();
    const CGFloat height = grid->contentSize().height;
    if (height <= 0) return;
    ConstraintBuilder::update(skillContentViewController_->view(),
                              [height](ConstraintMaker& make) { make.height().equalTo(height); });
}

void ZUNVMRTSkillContentViewController::setDisplaySkill(std::shared_ptr<ZUNVMRTSkillModel> skill) {
    ZUN_ASSERT_MAIN_THREAD();
    displaySkill_ = std::move(skill);
    if (skillContentViewController_) skillContentViewController_->setSkill(displaySkill_);
}
