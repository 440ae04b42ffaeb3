// A VMRT school's skill or talent file (JSON text), mapped the way the
// static-files loader maps it. Properties: mapping never fails loudly; the
// level filter offers each named skill once, only in the group of its type,
// as copies that leave the file's entries unchanged, with no talents; a
// look-up by id answers the first entry of that id; descriptions fill in one
// pass; the talent slots are always four, each holding only entries of its
// slot level text, and a slot's list at a level holds only entries of that
// exact level text.
#include <cstdint>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "FuzzCheck.h"
#include "Sections/GameTools/VMRT/Model/ZUNVMRTSkillDBModel.h"
#include "Sections/GameTools/VMRT/Model/ZUNVMRTSkillModel.h"
#include "Sections/GameTools/VMRT/Model/ZUNVMRTTalentDBModel.h"
#include "Support/Model/JSONAdapter.h"

namespace {

void checkGroup(const ZUNVMRTSkillItemModel::Array& group, const char* type, const ZUNVMRTSkillDBModel& db,
                std::set<std::string>& names) {
    for (const auto& item : group) {
        ZUN_FUZZ_CHECK(item != nullptr);
        ZUN_FUZZ_CHECK(item->type == type);
        ZUN_FUZZ_CHECK(item->name && !item->name->empty());
        ZUN_FUZZ_CHECK(names.insert(*item->name).second);
        for (const auto& entry : db.skills) ZUN_FUZZ_CHECK(entry != item);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const Json document = Json::parse(input, nullptr, false);
    if (document.is_discarded() || !document.is_object()) return 0;

    if (auto db = JSONAdapter::modelOfClass<ZUNVMRTSkillDBModel>(document)) {
        std::vector<std::optional<std::string>> before;
        for (const auto& entry : db->skills) before.push_back(entry->descString);
        for (const char* level : {"0", "1", "40", "100", "99999999999999999999"}) {
            const auto skill = db->filterByRequestLevel(level);
            ZUN_FUZZ_CHECK(skill != nullptr);
            ZUN_FUZZ_CHECK(skill->talentSkills.empty());
            std::set<std::string> names;
            checkGroup(skill->positiveSkills, "1", *db, names);
            checkGroup(skill->negativeSkills, "2", *db, names);
            checkGroup(skill->stuntSkills, "3", *db, names);
        }
        for (std::size_t i = 0; i < db->skills.size(); ++i) ZUN_FUZZ_CHECK(db->skills[i]->descString == before[i]);
        for (const auto& entry : db->skills) {
            if (!entry->identifier) continue;
            const auto found = db->skillItemWithId(*entry->identifier);
            ZUN_FUZZ_CHECK(found != nullptr && found->identifier == entry->identifier);
            auto saved = std::make_shared<ZUNVMRTSkillItemModel>();
            saved->identifier = entry->identifier;
            db->setDescStringOfSkill(saved);
        }
    }

    if (auto talents = JSONAdapter::modelOfClass<ZUNVMRTTalentDBModel>(document)) {
        const auto& slots = talents->skillArrays();
        ZUN_FUZZ_CHECK(slots.size() == ZUNVMRTTalentDBModel::slotCount);
        for (std::size_t slot = 0; slot < slots.size(); ++slot) {
            for (const auto& entry : slots[slot])
                ZUN_FUZZ_CHECK(entry->requestCultivation == ZUNVMRTTalentDBModel::group()[slot]);
            const std::int64_t highest = talents->maxLevelOfSlot(slot);
            ZUN_FUZZ_CHECK(highest >= 0);
            for (std::int64_t level = 0; level <= std::min<std::int64_t>(highest, 3); ++level) {
                for (const auto& entry : talents->entriesOfSlot(slot, level))
                    ZUN_FUZZ_CHECK(entry->level == std::to_string(level));
            }
        }
        for (const auto& entry : talents->skills) talents->setDescStringOfSkill(entry);
    }
    return 0;
}
