#pragma once
// The "技能" card of the build publish page: a VMRT card with the modify
// button whose content is the skill board in show mode. The host sets the
// skills again after adding the card's view (the inner board exists only once
// the card's view has loaded). Main thread only.

#include <memory>

#include "Sections/GameTools/VMRT/Cards/ZUNVMRTCardViewController.h"

class ZUNVMRTBasicAttributeModel;
class ZUNVMRTSkillCardStyleViewController;
class ZUNVMRTSkillModel;

class ZUNVMRTSkillContentViewController : public ZUNVMRTCardViewController {
public:
    static std::shared_ptr<ZUNVMRTSkillContentViewController> initWithBasicAttribute(
        std::shared_ptr<ZUNVMRTBasicAttributeModel> attribute, std::shared_ptr<ZUNVMRTSkillModel> displaySkill);
    ZUNVMRTSkillContentViewController(std::shared_ptr<ZUNVMRTBasicAttributeModel> attribute,
                                      std::shared_ptr<ZUNVMRTSkillModel> displaySkill);

    void viewDidLoad() override;
    // Pins the board's height to the grid's content height (when above 0).
    void viewDidAppear(bool animated) override;

    const std::shared_ptr<ZUNVMRTSkillModel>& displaySkill() const { return displaySkill_; }
    // Stores the skills and hands them to the inner board once it exists.
    void setDisplaySkill(std::shared_ptr<ZUNVMRTSkillModel> skill);

    const std::shared_ptr<ZUNVMRTBasicAttributeModel>& attribute() const { return attribute_; }
    const std::shared_ptr<ZUNVMRTSkillCardStyleViewController>& skillContentViewController() const {
        return skillContentViewController_;
    }

private:
    std::shared_ptr<ZUNVMRTSkillModel> displaySkill_;
    std::shared_ptr<ZUNVMRTBasicAttributeModel> attribute_;
    std::shared_ptr<ZUNVMRTSkillCardStyleViewController> skillContentViewController_;
};
