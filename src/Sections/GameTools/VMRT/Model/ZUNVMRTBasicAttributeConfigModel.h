#pragma once
// The build tool's configuration, "config/misc/l10_lineup.json" of the
// static-files package: the schools in display order, the bounds of the
// character level ("levels") and the scenes. Missing or wrongly typed parts
// read as empty (schools and scenes) or none (levelLimits); school objects
// that do not map and scenes that are not texts are left out.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "General/ServerConfig/ZUNServerConfigModel.h"
#include "Platform/Foundation/NSRange.h"
#include "Sections/GameTools/VMRT/Model/ZUNVMRTBasicAttributeModel.h"

class ZUNVMRTBasicAttributeConfigModel : public ZUNServerConfigModelOf<ZUNVMRTBasicAttributeConfigModel> {
public:
    std::vector<std::shared_ptr<ZUNVMRTSchool>> schools;  // "schools"
    std::shared_ptr<ZUNVMRTLevelLimits> levelLimits;      // "levels"
    std::vector<std::string> scenes;                      // "scenes"

    ZUNVMRTBasicAttributeConfigModel() = default;
    ZUNVMRTBasicAttributeConfigModel(const ZUNVMRTBasicAttributeConfigModel&) = default;
    ~ZUNVMRTBasicAttributeConfigModel() override;

    static std::optional<std::string> configFilePath() { return "config/misc/l10_lineup.json"; }

    // Look-ups by exact name, first match in order; NSNotFound when none.
    NSUInteger indexOfSchoolByName(const std::string& name) const;
    NSUInteger indexOfSceneByName(const std::string& name) const;
    // The identifier of the first school of that name; NSNotFound when none
    // (never 0 for a missing name).
    NSUInteger findSchoolIdentifierByName(const std::string& name) const;

    // The level bounds as levels: none without "levels" or when min > max (a
    // negative bound counts as 0).
    std::optional<std::pair<std::uint64_t, std::uint64_t>> levelBounds() const;
    // The level kept within the bounds (unchanged without bounds).
    std::uint64_t levelWithinBounds(std::uint64_t level) const;
    // Whether a build of that level may be published (true without bounds).
    bool isLevelWithinBounds(std::uint64_t level) const;

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};
