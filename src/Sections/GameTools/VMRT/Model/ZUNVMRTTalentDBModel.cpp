#include "Sections/GameTools/VMRT/Model/ZUNVMRTTalentDBModel.h"

#include <algorithm>

#include "Platform/Foundation/PlatformNumberText.h"
#include "Platform/UIKit/UIImage.h"

ZUNVMRTTalentDBModel::~ZUNVMRTTalentDBModel() = default;

const JSONModelClass& ZUNVMRTTalentDBModel::modelClass() {
    static const JSONModelClass& cls =
        JSONModelClassBuilder<ZUNVMRTTalentDBModel>("ZUNVMRTTalentDBModel", &ZUNVMRTSkillDBModel::modelClass())
            .keyPath("skills", std::string("talents.skills"))
            .keyPath("descStrings", std::string("talents.strings"))
            .build();
    return cls;
}

std::string ZUNVMRTTalentDBModel::talentFilePath(std::int64_t schoolId) {
    return "u9-res/game/tzo/talents/" + std::to_string(schoolId) + ".json";
}

std::shared_ptr<ZUNVMRTTalentDBModel> ZUNVMRTTalentDBModel::initWithSchoolId(std::int64_t schoolId) {
    return std::dynamic_pointer_cast<ZUNVMRTTalentDBModel>(loadCached(modelClass(), talentFilePath(schoolId)));
}

const std::vector<std::string>& ZUNVMRTTalentDBModel::group() {
    static const std::vector<std::string> levels{"40", "60", "80", "100"};
    return levels;
}

bool ZUNVMRTTalentDBModel::isSlotOpen(std::int64_t index, std::int64_t characterLevel) {
    if (index < 0 || static_cast<std::size_t>(index) >= group().size()) return false;
    return characterLevel >= PlatformNumberText::integerValue(group()[static_cast<std::size_t>(index)]);
}

const std::vector<ZUNVMRTSkillItemModel::Array>& ZUNVMRTTalentDBModel::skillArrays() {
    if (!skillArrays_) {
        std::vector<ZUNVMRTSkillItemModel::Array> arrays;
        for (const auto& slotLevel : group()) {
            ZUNVMRTSkillItemModel::Array slot;
            for (const auto& item : skills) {
                // The exact text: "40 " or "040" belongs to no slot.
                if (item && item->requestCultivation == slotLevel) slot.push_back(item);
            }
            arrays.push_back(std::move(slot));
        }
        skillArrays_ = std::move(arrays);
    }
    return *skillArrays_;
}

void ZUNVMRTTalentDBModel::setSkillArrays(std::vector<ZUNVMRTSkillItemModel::Array> arrays) {
    arrays.resize(slotCount);
    skillArrays_ = std::move(arrays);
}

ZUNVMRTSkillItemModel::Array ZUNVMRTTalentDBModel::entriesOfSlot(std::size_t slot, std::int64_t level) {
    ZUNVMRTSkillItemModel::Array entries;
    if (slot >= slotCount) return entries;
    const std::string levelText = std::to_string(level);
    for (const auto& item : skillArrays()[slot]) {
        // The exact text: an entry of "lv" "01" is listed at no level.
        if (item->level == levelText) entries.push_back(item);
    }
    return entries;
}

std::int64_t ZUNVMRTTalentDBModel::maxLevelOfSlot(std::size_t slot) {
    std::int64_t highest = 0;
    if (slot >= slotCount) return highest;
    for (const auto& item : skillArrays()[slot]) highest = std::max(highest, item->levelValue());
    return highest;
}

std::shared_ptr<ZUNVMRTTalentTopItemData> ZUNVMRTTalentTopItemData::initWithIndex(std::int64_t index) {
    static const char* const names[] = {"天赋一", "天赋二", "天赋三", "天赋四"};
    if (index < 0 || index >= static_cast<std::int64_t>(std::size(names))) return nullptr;
    auto data = std::make_shared<ZUNVMRTTalentTopItemData>(PassKey<ZUNVMRTTalentTopItemData>());
    data->name = names[index];
    data->icon = UIImage::imageNamed("ic_add_small");
    return data;
}
