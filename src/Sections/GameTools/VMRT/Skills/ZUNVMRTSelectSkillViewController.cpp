/*
 * Builds the skill board page for one set of basic attributes. Creation first looks up the skills
 * that the attribute's school and level allow, then hands them to the board inherited from the
 * base class along with the selection limit. Once the view loads, only background and insets are
 * adjusted here; the rest of the board's behaviour comes from the base.
 */
#include "Sections/GameTools/VMRT/Skills/ZUNVMRTSelectSkillViewController.h"

#include "General/BaseControllers/ZUNUITableView.h"
#include "General/StyleSheets/Areas/ZUNVMRTSkillStyleSheet.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Sections/GameTools/VMRT/Model/ZUNVMRTBasicAttributeModel.h"
#include "Sections/GameTools/VMRT/Model/ZUNVMRTSkillDBModel.h"
#include "Sections/GameTools/VMRT/Model/ZUNVMRTSkillModel.h"

std::shared_ptr<ZUNVMRTSelectSkillViewController> ZUNVMRTSelectSkillViewController::initWithBasicAttribute(
    std::shared_ptr<ZUNVMRTBasicAttributeModel> attribute) {
    return initWithBasicAttribute(std::move(attribute), true);
}

std::shared_ptr<ZUNVMRTSelectSkillViewController> ZUNVMRTSelectSkillViewController::initWithBasicAttribute(
    std::shared_ptr<ZUNVMRTBasicAttributeModel> attribute, bool enableSelection) {
    // The pointer is copied here, not moved, because the skill lookup below still reads it.
    auto page = std::make_shared<ZUNVMRTSelectSkillViewController>(PassKey<ZUNVMRTSelectSkillViewController>(),
                                                                   attribute, enableSelection);
    page->setSkill(skillOfBasicAttribute(attribute));
    page->setTitle("选择技能");
    page->maxSelectionCount = 5;
    page->displaySectionTitleWhenThereIsOneSection = true;
    return page;
}

ZUNVMRTSelectSkillViewController::ZUNVMRTSelectSkillViewController(
    PassKey<ZUNVMRTSelectSkillViewController>, std::shared_ptr<ZUNVMRTBasicAttributeModel> attribute,
    bool enableSelection)
    : ZUNVMRTSkillCardStyleViewController(std::move(attribute), enableSelection) {}

std::shared_ptr<ZUNVMRTSkillModel> ZUNVMRTSelectSkillViewController::skillOfBasicAttribute(
    const std::shared_ptr<ZUNVMRTBasicAttributeModel>& attribute) {
    // Without attributes the page gets a default-built model instead of a null one.
    if (!attribute) return std::make_shared<ZUNVMRTSkillModel>();
    // Attributes without a school are looked up under id 0.
    const auto schoolId = static_cast<std::int64_t>(attribute->school ? attribute->school->identifier : 0);
    return ZUNVMRTSkillDBModel::initWithSchoolId(schoolId)->filterByRequestLevel(attribute->levelText());
}

void ZUNVMRTSelectSkillViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNVMRTSkillCardStyleViewController::viewDidLoad();
    view()->setBackgroundColor(css()->colorOfBackground());
    const CGFloat margin = css()->lengthOfGlobalLeftRightMargin();
    // Starts from the current insets and replaces three sides, so the bottom inset set earlier
    // survives.
    UIEdgeInsets insets = collectionView()->contentInset();
    insets.top = margin;
    insets.left = margin;
    insets.right = margin;
    collectionView()->setContentInset(insets);
}
