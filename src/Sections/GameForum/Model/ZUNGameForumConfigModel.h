#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "General/ServerConfig/ZUNServerConfigModel.h"

// The forum settings of the static-files package
// ("config/misc/forum_thread.json"; the app bundle ships a copy holding the
// defaults below). Each key present in the file replaces its default. Readers
// take currentModel() at each use.
class ZUNGameForumConfigModel : public ZUNServerConfigModelOf<ZUNGameForumConfigModel> {
public:
    static constexpr const char* kDefaultIntervalHint = "您提问太快了，请休息一下！";

    double interval = 30;                                         // "interval": least seconds between two posts
    std::string intervalHint = kDefaultIntervalHint;              // "interval_hint": shown when one comes sooner
    std::vector<std::int64_t> rewardFlowerOptions{1, 5, 10, 20};  // "reward_flower_options", in order

    ZUNGameForumConfigModel() = default;
    ZUNGameForumConfigModel(const ZUNGameForumConfigModel&) = default;
    ~ZUNGameForumConfigModel() override;

    static std::optional<std::string> configFilePath() { return "config/misc/forum_thread.json"; }
    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }

    void modelDidReadJSON() override;

private:
    // "reward_flower_options" as read; its numbers become rewardFlowerOptions.
    Json rewardFlowerOptionsJSON_;
};
