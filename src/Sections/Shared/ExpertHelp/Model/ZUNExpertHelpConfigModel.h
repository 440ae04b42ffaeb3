#pragma once

#include <optional>
#include <string>

#include "General/ServerConfig/ZUNServerConfigModel.h"

// The asking settings of the static-files package ("config/misc/expert_help.json";
// the app bundle ships a copy holding the defaults below). Each key present in
// the file replaces its default. Readers take currentModel() at each use.
class ZUNExpertHelpConfigModel : public ZUNServerConfigModelOf<ZUNExpertHelpConfigModel> {
public:
    static constexpr const char* kDefaultIntervalHint = "您提问太快了，请休息一下！";

    double interval = 30;                             // "interval": least seconds between two questions
    std::string intervalHint = kDefaultIntervalHint;  // "interval_hint": shown when one is asked sooner

    ZUNExpertHelpConfigModel() = default;
    ZUNExpertHelpConfigModel(const ZUNExpertHelpConfigModel&) = default;
    ~ZUNExpertHelpConfigModel() override;

    static std::optional<std::string> configFilePath() { return "config/misc/expert_help.json"; }
    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};
