#include "Sections/Shared/Discovery/Model/ZUNObjectViewCountDatabase+Activity.h"

#include <algorithm>
#include <cstdint>

#include "General/Base/Database/ZUNObjectViewCountDatabase.h"
#include "Sections/Shared/Discovery/Model/ZUNDiscoveryActivityModel.h"

std::shared_ptr<ZUNViewCountUpdateSignal> updateForDiscoveryActivityModels(
    ZUNObjectViewCountDatabase& database, const std::vector<std::shared_ptr<ZUNDiscoveryActivityModel>>& models) {
    auto activity = [](const std::shared_ptr<NSObject>& model) {
        return std::static_pointer_cast<ZUNDiscoveryActivityModel>(model);
    };
    return database.updateForGeneralModels(
        {models.begin(), models.end()}, [](const auto&) { return std::string("activity"); },
        [activity](const auto& model) { return activity(model)->identifier.value_or(""); },
        [activity](const auto& model) {
            return static_cast<std::int64_t>(
                std::min<std::uint64_t>(activity(model)->viewCount, static_cast<std::uint64_t>(INT64_MAX)));
        },
        [activity](const auto& model, std::int64_t count) {
            activity(model)->viewCount = static_cast<std::uint64_t>(std::max<std::int64_t>(count, 0));
        });
}
