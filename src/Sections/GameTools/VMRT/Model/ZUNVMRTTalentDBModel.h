#pragma once
// The talent file of one VMRT school, "u9-res/game/tzo/talents/<school id>.json"
// ({"talents": {"skills": [entries], "strings": [templates]}}), read like the
// skill file (once per process, the bundle's copy as fallback, empty lists
// when neither yields it). An entry is one talent at one talent level: "lv"
// is that level ("0", "1", ... exactly as decimal text; it is also the points
// the entry costs) and "req_cul" the slot it belongs to ("40", "60", "80" or
// "100", exactly). Entries whose texts are written otherwise ("01", "40 ")
// are read but never listed.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/Foundation/PassKey.h"
#include "Sections/GameTools/VMRT/Model/ZUNVMRTSkillDBModel.h"

class UIImage;

class ZUNVMRTTalentDBModel : public ZUNServerConfigModelOf<ZUNVMRTTalentDBModel, ZUNVMRTSkillDBModel> {
public:
    // The number of talent slots.
    static constexpr std::size_t slotCount = 4;

    ZUNVMRTTalentDBModel() = default;
    ZUNVMRTTalentDBModel(const ZUNVMRTTalentDBModel&) = default;
    ~ZUNVMRTTalentDBModel() override;

    // The talent file of the school.
    static std::shared_ptr<ZUNVMRTTalentDBModel> initWithSchoolId(std::int64_t schoolId);
    static std::string talentFilePath(std::int64_t schoolId);

    // The slot levels as texts, in slot order: "40", "60", "80", "100".
    static const std::vector<std::string>& group();
    // Whether slot index (0-3) is open at that character level (at least the
    // slot's level); false for any other index.
    static bool isSlotOpen(std::int64_t index, std::int64_t characterLevel);

    // The entries of each slot (req_cul equal to the slot's level text), in
    // file order; always four lists. Computed on first read and kept.
    const std::vector<ZUNVMRTSkillItemModel::Array>& skillArrays();
    void setSkillArrays(std::vector<ZUNVMRTSkillItemModel::Array> arrays);

    // The slot's entries whose "lv" is exactly the decimal text of level, in
    // file order (empty for a slot index outside 0-3).
    ZUNVMRTSkillItemModel::Array entriesOfSlot(std::size_t slot, std::int64_t level);
    // The greatest integer value of "lv" among the slot's entries (0 without any).
    std::int64_t maxLevelOfSlot(std::size_t slot);

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }

private:
    std::optional<std::vector<ZUNVMRTSkillItemModel::Array>> skillArrays_;
};

// A row of the talent point list: its entry and its height in points.
class ZUNVMRTTalentItemModel {
public:
    std::shared_ptr<ZUNVMRTSkillItemModel> skillItemModel;
    CGFloat height = 0;
};

// The look of one slot in the talent chooser's top row.
class ZUNVMRTTalentTopItemData {
public:
    std::string name;
    std::shared_ptr<UIImage> icon;

    // Slots 0-3: "天赋一" ... "天赋四" with the image "ic_add_small"; none for
    // any other index.
    static std::shared_ptr<ZUNVMRTTalentTopItemData> initWithIndex(std::int64_t index);
    explicit ZUNVMRTTalentTopItemData(PassKey<ZUNVMRTTalentTopItemData>) {}
};
