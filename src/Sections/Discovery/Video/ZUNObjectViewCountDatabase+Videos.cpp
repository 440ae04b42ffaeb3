#include "Sections/Discovery/Video/ZUNObjectViewCountDatabase+Videos.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "General/Base/Database/ZUNObjectViewCountDatabase.h"
#include "Platform/Foundation/JsonNumber.h"
#include "Sections/Media/Model/ZUNVideoItem.h"
#include "Sections/Media/Model/ZUNVideoModel.h"

namespace {

constexpr const char* kVideoType = "video";

template <typename Model>
std::vector<std::shared_ptr<NSObject>> asObjects(const std::vector<std::shared_ptr<Model>>& models) {
    std::vector<std::shared_ptr<NSObject>> objects;
    objects.reserve(models.size());
    for (const auto& model : models) objects.push_back(model);
    return objects;
}

}  // namespace

std::shared_ptr<ZUNViewCountUpdateSignal> updateForVideoItems(ZUNObjectViewCountDatabase& database,
                                                              const std::vector<std::shared_ptr<ZUNVideoItem>>& items) {
    return database.updateForGeneralModels(
        asObjects(items), [](const std::shared_ptr<NSObject>&) { return std::string(kVideoType); },
        [](const std::shared_ptr<NSObject>& model) {
            auto item = std::static_pointer_cast<ZUNVideoItem>(model);
            return item && item->videoId ? *item->videoId : std::string();
        },
        [](const std::shared_ptr<NSObject>& model) {
            auto item = std::static_pointer_cast<ZUNVideoItem>(model);
            return item ? std::max<std::int64_t>(0, JsonNumber::integerValue(item->watchedCount)) : 0;
        },
        [](const std::shared_ptr<NSObject>& model, std::int64_t count) {
            if (auto item = std::static_pointer_cast<ZUNVideoItem>(model)) item->watchedCount = count;
        });
}

std::shared_ptr<ZUNViewCountUpdateSignal> updateForVideoModels(
    ZUNObjectViewCountDatabase& database, const std::vector<std::shared_ptr<ZUNVideoModel>>& models) {
    return database.updateForGeneralModels(
        asObjects(models), [](const std::shared_ptr<NSObject>&) { return std::string(kVideoType); },
        [](const std::shared_ptr<NSObject>& model) {
            auto video = std::static_pointer_cast<ZUNVideoModel>(model);
            return video && video->identitfier ? *video->identitfier : std::string();
        },
        [](const std::shared_ptr<NSObject>& model) {
            auto video = std::static_pointer_cast<ZUNVideoModel>(model);
            if (!video) return std::int64_t{0};
            return static_cast<std::int64_t>(
                std::min<std::uint64_t>(video->playCount, static_cast<std::uint64_t>(INT64_MAX)));
        },
        [](const std::shared_ptr<NSObject>& model, std::int64_t count) {
            if (auto video = std::static_pointer_cast<ZUNVideoModel>(model))
                video->playCount = static_cast<std::uint64_t>(std::max<std::int64_t>(0, count));
        });
}
