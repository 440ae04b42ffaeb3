#pragma once
// The select-skill page of the publish flow ("选择技能"): the skill board in
// edit mode over the skills the attribute's school offers at its level (for
// each skill its highest level the character level allows), with one to
// five active skills to choose. Main thread only.

#include <memory>

#include "Platform/Foundation/PassKey.h"
#include "Sections/GameTools/VMRT/Skills/ZUNVMRTSkillCardStyleViewController.h"

class ZUNVMRTSelectSkillViewController : public ZUNVMRTSkillCardStyleViewController {
public:
    static std::shared_ptr<ZUNVMRTSelectSkillViewController> initWithBasicAttribute(
        std::shared_ptr<ZUNVMRTBasicAttributeModel> attribute);
    static std::shared_ptr<ZUNVMRTSelectSkillViewController> initWithBasicAttribute(
        std::shared_ptr<ZUNVMRTBasicAttributeModel> attribute, bool enableSelection);
    ZUNVMRTSelectSkillViewController(PassKey<ZUNVMRTSelectSkillViewController>,
                                     std::shared_ptr<ZUNVMRTBasicAttributeModel> attribute, bool enableSelection);

    // The school's skill file filtered by the level (empty groups without a school).
    static std::shared_ptr<ZUNVMRTSkillModel> skillOfBasicAttribute(
        const std::shared_ptr<ZUNVMRTBasicAttributeModel>& attribute);

    void viewDidLoad() override;
};
