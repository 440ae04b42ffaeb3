#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "General/Base/HTTP/ZUNBaseModel.h"

class ZUNPRXEGeneralModel;
class ZUNPRXESkillModel;

// One position of an army being configured: its general and the tactics in
// slots 1 to 3 (slot 1 holds the general's innate tactic when he has one).
// Tactics are compared by identifier. Never read from JSON.
class ZUNPRXEArmConfigModel : public ZUNBaseModel {
public:
    ZUNPRXEArmConfigModel() = default;
    explicit ZUNPRXEArmConfigModel(const ZUNPRXEGeneralModel& general) { setupWithModel(general); }
    static std::shared_ptr<ZUNPRXEArmConfigModel> initWithModel(const ZUNPRXEGeneralModel& general);

    std::int64_t identify = 0;
    std::optional<std::string> name;
    std::optional<std::string> iconURL;
    std::optional<std::string> type;
    bool hasDefaultSkill = false;
    std::map<unsigned long, std::shared_ptr<ZUNPRXESkillModel>> skills;

    // Takes the general's fields; his innate tactic goes to slot 1.
    void setupWithModel(const ZUNPRXEGeneralModel& general);
    std::shared_ptr<ZUNPRXESkillModel> skillForIndex(unsigned long slot) const;
    void addSkill(const std::shared_ptr<ZUNPRXESkillModel>& skill, unsigned long slot);
    // Empties the slot whatever it holds; nothing for a null tactic.
    void deleteSkill(const std::shared_ptr<ZUNPRXESkillModel>& skill, unsigned long slot);
    bool hasSkill(const std::shared_ptr<ZUNPRXESkillModel>& skill) const;

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};
