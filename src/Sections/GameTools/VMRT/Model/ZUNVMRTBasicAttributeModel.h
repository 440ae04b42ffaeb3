#pragma once
// The basic attributes of a VMRT build (school, character level, scene) and
// the school record they name. A build read from the server carries the
// school as an object {"id", "name"}; the body sent on publishing carries only
// its number. Fields are read leniently: a missing or wrongly typed value is
// absent (0 for numbers).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "General/Base/HTTP/ZUNBaseModel.h"

// One playable school of the configuration.
class ZUNVMRTSchool : public ZUNBaseModel {
public:
    std::uint64_t identifier = 0;     // "id": chooses the skill and talent files
    std::optional<std::string> name;  // "name"

    ZUNVMRTSchool() = default;
    ZUNVMRTSchool(const ZUNVMRTSchool&) = default;
    ~ZUNVMRTSchool() override;

    // Present, same identifier and same name (both absent counts as equal).
    bool isEqualToSchool(const ZUNVMRTSchool* other) const;

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};

// Bounds of the character level that may be entered.
class ZUNVMRTLevelLimits : public ZUNBaseModel {
public:
    std::int64_t min = 0;  // "min"
    std::int64_t max = 0;  // "max"

    ZUNVMRTLevelLimits() = default;
    ZUNVMRTLevelLimits(const ZUNVMRTLevelLimits&) = default;
    ~ZUNVMRTLevelLimits() override;

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};

class ZUNVMRTBasicAttributeModel : public ZUNBaseModel {
public:
    // "school": read from an object {"id", "name"}, written as the identifier
    // (a number).
    std::shared_ptr<ZUNVMRTSchool> school;
    std::uint64_t level = 0;           // "level": the character level
    std::optional<std::string> scene;  // "scene": one of the configuration's scenes

    ZUNVMRTBasicAttributeModel() = default;
    ZUNVMRTBasicAttributeModel(const ZUNVMRTBasicAttributeModel&) = default;
    ~ZUNVMRTBasicAttributeModel() override;

    // A copy with a copy of its school, so that changing one leaves the other.
    std::shared_ptr<ZUNVMRTBasicAttributeModel> deepCopy() const;

    // Present, equal schools (both absent counts as equal), equal levels and
    // equal scenes (both absent counts as equal).
    bool isEqualToAttribute(const ZUNVMRTBasicAttributeModel* other) const;

    // A school with a non-zero identifier and a non-empty name, a non-empty
    // scene and a level above 0.
    bool isValidAsInput() const;

    // The one-line display text: the school's name, the level as "%lu级" and
    // the scene, joined by " · "; an absent name or scene is left out, the
    // level is always there ("45级" alone, "0级" for level 0).
    std::string selfDescription() const;

    // The integer value of the level as decimal text (what the skill filter takes).
    std::string levelText() const;

    static std::shared_ptr<ZUNVMRTBasicAttributeModel> modelFromJSON(const Json& dictionary);

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};
