/*
 * Fills one army position from a general and keeps its tactics in a map keyed by slot, where an
 * empty slot has no entry. The slot methods don't check the slot number or look for duplicates, so
 * callers settle both beforehand, for instance with hasSkill.
 */
#include "Sections/GameTools/PRXE/Army/ZUNPRXEArmConfigModel.h"

#include "Sections/GameTools/PRXE/Model/ZUNPRXEGeneralModel.h"
#include "Sections/GameTools/PRXE/Model/ZUNPRXESkillModel.h"

std::shared_ptr<ZUNPRXEArmConfigModel> ZUNPRXEArmConfigModel::initWithModel(const ZUNPRXEGeneralModel& general) {
    return std::make_shared<ZUNPRXEArmConfigModel>(general);
}

void ZUNPRXEArmConfigModel::setupWithModel(const ZUNPRXEGeneralModel& general) {
    // Clearing first keeps a previous general's tactics from surviving when the object is set up
    // again.
    skills.clear();
    identify = general.identifier;
    name = general.name;
    iconURL = general.icon;
    type = general.type;
    if (general.methodDetail) skills[1] = general.methodDetail;
    hasDefaultSkill = general.methodDetail != nullptr;
}

std::shared_ptr<ZUNPRXESkillModel> ZUNPRXEArmConfigModel::skillForIndex(unsigned long slot) const {
    // find, unlike operator[], adds no null entry for an empty slot.
    auto it = skills.find(slot);
    return it == skills.end() ? nullptr : it->second;
}

void ZUNPRXEArmConfigModel::addSkill(const std::shared_ptr<ZUNPRXESkillModel>& skill, unsigned long slot) {
    // Overwrites the tactic already in the slot; a null one leaves it in place.
    if (skill) skills[slot] = skill;
}

void ZUNPRXEArmConfigModel::deleteSkill(const std::shared_ptr<ZUNPRXESkillModel>& skill, unsigned long slot) {
    if (!skill) return;
    skills.erase(slot);
}

bool ZUNPRXEArmConfigModel::hasSkill(const std::shared_ptr<ZUNPRXESkillModel>& skill) const {
    if (!skill) return false;
    for (const auto& [slot, held] : skills) {
        // Matching by identifier also finds a tactic loaded as a different object.
        if (held && held->identifier == skill->identifier) return true;
    }
    return false;
}

const JSONModelClass& ZUNPRXEArmConfigModel::modelClass() {
    static const JSONModelClass& cls =
        JSONModelClassBuilder<ZUNPRXEArmConfigModel>("ZUNPRXEArmConfigModel", &ZUNBaseModel::modelClass()).build();
    return cls;
}
