#pragma once
// One published VMRT build ("搭配", game code "l10") as the build lists and
// the build page receive it: the line-up record shared by the game tools plus
// the build's basic attributes and four skill groups, and the cached layout
// of its list row. The player's own list also builds one locally for a build
// that is still being uploaded.
//
// Every field of the reply is read leniently: a missing key, JSON null or a
// value of the wrong kind leaves the field empty (none, false, 0, an empty
// group), so one damaged field never drops the build from its list.
//
// Main thread only, like the lists and pages that hold it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/Json.h"
#include "Sections/GameTools/Lineup/ZUNLineupModel.h"
#include "Sections/GameTools/VMRT/Model/ZUNVMRTBasicAttributeModel.h"
#include "Sections/GameTools/VMRT/Model/ZUNVMRTSkillItemModel.h"

// The VMRT lists: the tab index is the list's type.
enum ZUNVMRTListType : std::uint64_t {
    ZUNVMRTListTypeRecommend = 0,  // server type "system"
    ZUNVMRTListTypeLatest = 1,     // other players' builds, "latest"
    ZUNVMRTListTypeMine = 2,       // the player's own, "mine"
};

class ZUNVMRTListModel : public ZUNLineupModel {
public:
    std::optional<std::string> style;                       // "style": server style tag
    bool isRecommand = false;                               // "recommend"
    Json entry;                                             // "entry": {type, params}; null when absent
    std::shared_ptr<ZUNVMRTBasicAttributeModel> attribute;  // "attributes"
    ZUNVMRTSkillItemModel::Array nagativeSkills;            // "negative": passive skills
    ZUNVMRTSkillItemModel::Array positiveSkills;            // "positive": active skills
    ZUNVMRTSkillItemModel::Array stuntSkills;               // "stunt": unique skills
    ZUNVMRTSkillItemModel::Array talentSkills;              // "talent": talents

    ZUNVMRTListModel() = default;
    ZUNVMRTListModel(const ZUNVMRTListModel&) = default;
    ~ZUNVMRTListModel() override;

    // Height of the whole skill card on the build page (0 until the page
    // measured it).
    double cardContentHeight() const { return cardContentHeight_; }
    // Stores the height; with a layout cache, also recomputes its
    // fullCellHeightWithShowAllSkills for the build page.
    void setCardContentHeight(double height);

    // Non-empty skill groups among active, passive, unique and talents (0-4).
    std::int64_t countOfSkillSections() const;

    // Justified, line spacing and font of the PRXE line-up sheet; made once
    // and kept for the life of the process.
    const NSAttributeDictionary* descriptionStringAttributes() const override;
    // The row layout at the screen width (the width given is not used): the
    // description heights (collapsed and expanded, as the row's label view
    // shows them), the skill strip and the row and page heights. displayMode
    // 0; stored in cellFrame.
    std::shared_ptr<ZUNLineupCellFrameModel> createLineupCellFrameModelWithWidth(CGFloat width) override;

    static std::shared_ptr<ZUNVMRTListModel> modelFromJSON(const Json& dictionary, NSErrorPtr* error = nullptr);
    // The objects of the array as records, in order (others left out); empty
    // for a value that is not an array.
    static std::vector<std::shared_ptr<ZUNVMRTListModel>> modelsFromJSONArray(const Json& array);

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }

private:
    // The part of the row height above and around the skill strip and text.
    static CGFloat baseHeight();

    double cardContentHeight_ = 0;
};
