#include "Sections/Shared/Media/Model/ZUNObjectViewCountDatabase+Video.h"

#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "General/Base/Database/ZUNObjectViewCountDatabase.h"
#include "Platform/Foundation/JsonNumber.h"
#include "Sections/Shared/Media/Model/ZUNVideoItem.h"
#include "Sections/Shared/Media/Model/ZUNVideoModel.h"

namespace {

constexpr const char* kVideoType = "video";

template <typename Model>
std::vector<std::shared_ptr<NSObject>> videoViewCountObjects(const std::vector<std::shared_ptr<Model>>& models) {
    return {models.begin(), models.end()};
}

}  // namespace

std::shared_ptr<ZUNViewCountUpdateSignal> updateForVideoItems(ZUNObjectViewCountDatabase& database,
                                                              const std::vector<std::shared_ptr<ZUNVideoItem>>& items) {
    auto item = [](const std::shared_ptr<NSObject>& model) { return std::static_pointer_cast<ZUNVideoItem>(model); };
    return database.updateForGeneralModels(
        videoViewCountObjects(items), [](const auto&) { return std::string(kVideoType); },
        [item](const auto& model) { return item(model)->videoId.value_or(""); },
        [item](const auto& model) {
            return std::max<std::int64_t>(0, JsonNumber::integerValue(item(model)->watchedCount));
        },
        [item](const auto& model, std::int64_t count) { item(model)->watchedCount = count; });
}

std::shared_ptr<ZUNViewCountUpdateSignal> updateForVideoModels(
    ZUNObjectViewCountDatabase& database, const std::vector<std::shared_ptr<ZUNVideoModel>>& models) {
    auto video = [](const std::shared_ptr<NSObject>& model) { return std::static_pointer_cast<ZUNVideoModel>(model); };
    return database.updateForGeneralModels(
        videoViewCountObjects(models), [](const auto&) { return std::string(kVideoType); },
        [video](const auto& model) { return video(model)->identitfier.value_or(""); },
        [video](const auto& model) {
            return static_cast<std::int64_t>(
                std::min<std::uint64_t>(video(model)->playCount, static_cast<std::uint64_t>(INT64_MAX)));
        },
        [video](const auto& model, std::int64_t count) {
            video(model)->playCount = static_cast<std::uint64_t>(std::max<std::int64_t>(count, 0));
        });
}
