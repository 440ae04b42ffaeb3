#include "Sections/GameTools/VMRT/Talents/ZUNVMRTTalentContentViewController.h"

#include "General/BaseControllers/ZUNUITableView.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Sections/GameTools/VMRT/Model/ZUNVMRTBasicAttributeModel.h"
#include "Sections/GameTools/VMRT/Model/ZUNVMRTSkillModel.h"
#include "Sections/GameTools/VMRT/Skills/ZUNVMRTSkillCardStyleViewController.h"
#include "Support/Layout/ConstraintBuilder.h"

std::shared_ptr<ZUNVMRTTalentContentViewController> ZUNVMRTTalentContentViewController::initWithAttribute(
    std::shared_ptr<ZUNVMRTBasicAttributeModel> attribute) {
    return std::make_shared<ZUNVMRTTalentContentViewController>(std::move(attribute));
}

ZUNVMRTTalentContentViewController::ZUNVMRTTalentContentViewController(
    std::shared_ptr<ZUNVMRTBasicAttributeModel> attribute)
    : attribute_(std::move(attribute)) {}

std::shared_ptr<ZUNVMRTSkillModel> ZUNVMRTTalentContentViewController::generateSkillByTalents(
    const ZUNVMRTSkillItemModel::Array& talents) {
    auto skill = std::make_shared<ZUNVMRTSkillModel>();
    skill->talentSkills = talents;
    return skill;
}

void ZUNVMRTTalentContentViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNVMRTCardViewController::viewDidLoad();
    setTitleString("天赋");
    setIsShowModifyButton(true);
    talentContentViewController_ = ZUNVMRTSkillCardStyleViewController::initWithBasicAttribute(attribute_, false);
    talentContentViewController_->setSkill(generateSkillByTalents(displayTalentSkills_));
    talentContentViewController_->view()->setBackgroundColor(UIColor::clearColor());
    addContentViewController(talentContentViewController_);
}

void ZUNVMRTTalentContentViewController::viewDidAppear(bool animated) {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNVMRTCardViewController::viewDidAppear(animated);
    if (!talentContentViewController_) return;
    const auto& grid = talentContentViewController_->collectionView();
    if (!grid) return;
    grid->layoutIfNeeded();
    const CGFloat height = grid->contentSize().height;
    if (height <= 0) return;
    ConstraintBuilder::update(talentContentViewController_->view(),
                              [height](ConstraintMaker& make) { make.height().equalTo(height); });
}

void ZUNVMRTTalentContentViewController::setDisplayTalentSkills(ZUNVMRTSkillItemModel::Array talents) {
    ZUN_ASSERT_MAIN_THREAD();
    displayTalentSkills_ = std::move(talents);
    if (talentContentViewController_)
        talentContentViewController_->setSkill(generateSkillByTalents(displayTalentSkills_));
}
