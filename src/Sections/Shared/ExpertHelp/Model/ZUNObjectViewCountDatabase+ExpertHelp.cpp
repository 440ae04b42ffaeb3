#include "Sections/Shared/ExpertHelp/Model/ZUNObjectViewCountDatabase+ExpertHelp.h"

#include <algorithm>
#include <cstdint>

#include "General/Base/Database/ZUNObjectViewCountDatabase.h"
#include "Sections/Shared/ExpertHelp/Model/ZUNExpertHelpModel.h"

std::shared_ptr<ZUNViewCountUpdateSignal> updateForExpertHelpModels(
    ZUNObjectViewCountDatabase& database, const std::vector<std::shared_ptr<ZUNExpertHelpModel>>& models) {
    auto area = [](const std::shared_ptr<NSObject>& object) {
        return std::static_pointer_cast<ZUNExpertHelpModel>(object);
    };
    return database.updateForGeneralModels(
        std::vector<std::shared_ptr<NSObject>>(models.begin(), models.end()),
        [](const auto&) { return std::string("expert-help"); },
        [area](const auto& object) { return area(object)->identifier.value_or(""); },
        [area](const auto& object) {
            return static_cast<std::int64_t>(
                std::min<std::uint64_t>(area(object)->viewCount, static_cast<std::uint64_t>(INT64_MAX)));
        },
        [area](const auto& object, std::int64_t count) {
            area(object)->viewCount = static_cast<std::uint64_t>(std::max<std::int64_t>(count, 0));
        });
}
