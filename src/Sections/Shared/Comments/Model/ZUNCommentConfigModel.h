#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "General/ServerConfig/ZUNServerConfigModel.h"

// The comment settings of the static-files package ("config/misc/comment.json";
// the app bundle ships a copy holding the defaults below). Each key present in
// the file replaces its default; values are taken as they stand. Readers take
// currentModel() at each use, so a new package counts from the next use.
class ZUNCommentConfigModel : public ZUNServerConfigModelOf<ZUNCommentConfigModel> {
public:
    static constexpr const char* kDefaultIntervalHint = "您发言太快了，请休息一下！";

    double interval = 200;                            // "interval": least seconds between two comments sent
    std::string intervalHint = kDefaultIntervalHint;  // "interval_hint": shown when one is sent sooner
    std::int64_t minimumCountToShowHotSection = 20;   // "minimum_count_to_show_hot_section"
    std::int64_t maximumHotCount = 3;                 // "maximum_hot_count": hot comments asked for
    std::int64_t minimumLikeCount = 5;                // "minimum_like_count": likes a hot comment needs

    ZUNCommentConfigModel() = default;
    ZUNCommentConfigModel(const ZUNCommentConfigModel&) = default;
    ~ZUNCommentConfigModel() override;

    static std::optional<std::string> configFilePath() { return "config/misc/comment.json"; }
    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};
