#pragma once
// The four skill groups of one VMRT build: what the skill board shows and the
// publish page keeps. Each group is read leniently (a missing or wrongly typed
// group is empty; elements that are not objects are left out).

#include <memory>

#include "General/Base/HTTP/ZUNBaseModel.h"
#include "Sections/GameTools/VMRT/Model/ZUNVMRTSkillItemModel.h"

class ZUNVMRTSkillModel : public ZUNBaseModel {
public:
    ZUNVMRTSkillItemModel::Array positiveSkills;  // "positive": active skills
    ZUNVMRTSkillItemModel::Array negativeSkills;  // "negative": passive skills
    ZUNVMRTSkillItemModel::Array stuntSkills;     // "stunt": unique skills
    ZUNVMRTSkillItemModel::Array talentSkills;    // "talent": talents

    ZUNVMRTSkillModel() = default;
    ZUNVMRTSkillModel(const ZUNVMRTSkillModel&) = default;
    ~ZUNVMRTSkillModel() override;

    // All four groups empty.
    bool isEmpty() const;

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};
