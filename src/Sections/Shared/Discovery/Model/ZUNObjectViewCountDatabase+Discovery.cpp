#include "Sections/Shared/Discovery/Model/ZUNObjectViewCountDatabase+Discovery.h"

#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "General/Base/Database/ZUNObjectViewCountDatabase.h"
#include "General/Router/ZUNEntryHandler.h"
#include "Sections/Shared/Discovery/Model/ZUNDiscoverySectionModels.h"

namespace {

template <typename Model>
std::vector<std::shared_ptr<NSObject>> discoveryViewCountObjects(const std::vector<std::shared_ptr<Model>>& models) {
    return {models.begin(), models.end()};
}

std::int64_t discoveryStoredCount(std::uint64_t count) {
    return static_cast<std::int64_t>(std::min<std::uint64_t>(count, static_cast<std::uint64_t>(INT64_MAX)));
}

std::uint64_t discoveryModelCount(std::int64_t count) {
    return static_cast<std::uint64_t>(std::max<std::int64_t>(count, 0));
}

// Models counted under their entry's type and object id.
template <typename Model>
std::shared_ptr<ZUNViewCountUpdateSignal> updateForEntryModels(ZUNObjectViewCountDatabase& database,
                                                               const std::vector<std::shared_ptr<Model>>& models) {
    auto model = [](const std::shared_ptr<NSObject>& object) { return std::static_pointer_cast<Model>(object); };
    return database.updateForGeneralModels(
        discoveryViewCountObjects(models),
        [model](const auto& object) {
            return ZUNEntryHandler::typeOfEntry(model(object)->entry).value_or(std::string());
        },
        [model](const auto& object) {
            const Json identifier = ZUNEntryHandler::objectIdentifierOfEntry(model(object)->entry);
            return identifier.is_string() ? identifier.get<std::string>() : std::string();
        },
        [model](const auto& object) { return discoveryStoredCount(model(object)->viewCount); },
        [model](const auto& object, std::int64_t count) { model(object)->viewCount = discoveryModelCount(count); });
}

}  // namespace

std::shared_ptr<ZUNViewCountUpdateSignal> updateForDiscoveryGiftSectionModels(
    ZUNObjectViewCountDatabase& database, const std::vector<std::shared_ptr<ZUNDiscoveryGiftSectionModel>>& models) {
    return updateForEntryModels(database, models);
}

std::shared_ptr<ZUNViewCountUpdateSignal> updateForDiscoveryTreasureSectionModels(
    ZUNObjectViewCountDatabase& database,
    const std::vector<std::shared_ptr<ZUNDiscoveryTreasureSectionModel>>& models) {
    return updateForEntryModels(database, models);
}

std::shared_ptr<ZUNViewCountUpdateSignal> updateForDiscoveryActivityModels(
    ZUNObjectViewCountDatabase& database,
    const std::vector<std::shared_ptr<ZUNDiscoveryActivitySectionModel>>& models) {
    auto activity = [](const std::shared_ptr<NSObject>& object) {
        return std::static_pointer_cast<ZUNDiscoveryActivitySectionModel>(object);
    };
    return database.updateForGeneralModels(
        discoveryViewCountObjects(models), [](const auto&) { return std::string("activity"); },
        [activity](const auto& object) { return activity(object)->identifier.value_or(""); },
        [activity](const auto& object) { return discoveryStoredCount(activity(object)->viewCount); },
        [activity](const auto& object, std::int64_t count) {
            activity(object)->viewCount = discoveryModelCount(count);
        });
}
