#pragma once
// The "天赋" card of the build publish page: a VMRT card with the modify
// button whose content is the skill board in show mode, holding the chosen
// talents as its talent group. Main thread only.

#include <memory>

#include "Sections/GameTools/VMRT/Cards/ZUNVMRTCardViewController.h"
#include "Sections/GameTools/VMRT/Model/ZUNVMRTSkillItemModel.h"

class ZUNVMRTBasicAttributeModel;
class ZUNVMRTSkillCardStyleViewController;
class ZUNVMRTSkillModel;

class ZUNVMRTTalentContentViewController : public ZUNVMRTCardViewController {
public:
    static std::shared_ptr<ZUNVMRTTalentContentViewController> initWithAttribute(
        std::shared_ptr<ZUNVMRTBasicAttributeModel> attribute);
    explicit ZUNVMRTTalentContentViewController(std::shared_ptr<ZUNVMRTBasicAttributeModel> attribute);

    void viewDidLoad() override;
    // Pins the board's height to the grid's content height (when above 0).
    void viewDidAppear(bool animated) override;

    const std::shared_ptr<ZUNVMRTBasicAttributeModel>& attribute() const { return attribute_; }
    const ZUNVMRTSkillItemModel::Array& displayTalentSkills() const { return displayTalentSkills_; }
    // Stores the talents and hands the board a skill model holding only them.
    void setDisplayTalentSkills(ZUNVMRTSkillItemModel::Array talents);
    // A skill model whose talent group is the array and whose other groups are empty.
    static std::shared_ptr<ZUNVMRTSkillModel> generateSkillByTalents(const ZUNVMRTSkillItemModel::Array& talents);

    const std::shared_ptr<ZUNVMRTSkillCardStyleViewController>& talentContentViewController() const {
        return talentContentViewController_;
    }

private:
    std::shared_ptr<ZUNVMRTBasicAttributeModel> attribute_;
    ZUNVMRTSkillItemModel::Array displayTalentSkills_;
    std::shared_ptr<ZUNVMRTSkillCardStyleViewController> talentContentViewController_;
};
