#pragma once
// A VMRT build as the player composed it on the publish page, handed to the
// player's own list, which uploads it (POST "/lineups/l10/") and shows it
// while it is being sent.

#include <memory>
#include <optional>
#include <string>

#include "General/Base/HTTP/ZUNBaseModel.h"
#include "Platform/Foundation/Json.h"
#include "Sections/GameTools/VMRT/Model/ZUNVMRTBasicAttributeModel.h"
#include "Sections/GameTools/VMRT/Model/ZUNVMRTSkillItemModel.h"
#include "Sections/GameTools/VMRT/Model/ZUNVMRTSkillModel.h"

class ZUNVMRTPublishModel : public ZUNBaseModel {
public:
    std::optional<std::string> name;                        // the title
    std::optional<std::string> desc;                        // the description
    std::shared_ptr<ZUNVMRTBasicAttributeModel> attribute;  // school, level, scene
    std::shared_ptr<ZUNVMRTSkillModel> skill;               // active, passive and unique groups
    ZUNVMRTSkillItemModel::Array talentSkills;              // the chosen talents, in slot order

    ZUNVMRTPublishModel() = default;
    ZUNVMRTPublishModel(const ZUNVMRTPublishModel&) = default;
    ~ZUNVMRTPublishModel() override;

    // The body of the publish request: "title" and "desc" (left out when
    // absent), "attributes" ({"school": id, "level", "scene"}; left out
    // without attributes) and "skills", always an object, with "positive",
    // "negative", "stunt" and "talent" arrays of the entries' ids, each only
    // when its list has an entry (entries without id are left out).
    Json JSONForUpload() const;

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};
