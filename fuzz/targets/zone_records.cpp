// The zone records of the application server's zone list answer: the zone
// games with their common content and roles, each role's entrances, banners
// and columns; the same input also as one role, one lighter role and one
// player record.
// Properties: no list holds a null record; a column's target is its
// identifier; every record that maps writes JSON that maps again to the same
// JSON. "icon" keys are left out: mapping a game or a role with one starts an
// image download.
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "FuzzCheck.h"
#include "FuzzRecords.h"
#include "Platform/Foundation/NSJSONSerialization.h"
#include "Sections/Shared/Zones/Model/ZUNSAGameModel.h"
#include "Support/Model/JSONAdapter.h"

namespace {

template <typename Record>
void zoneRecordsRoundTrip(const Record& record) {
    const Json written = JSONAdapter::JSONDictionaryFromModel(record);
    const auto again = JSONAdapter::modelOfClass<Record>(written);
    ZUN_FUZZ_CHECK(again != nullptr);
    ZUN_FUZZ_CHECK(JSONAdapter::JSONDictionaryFromModel(*again) == written);
}

void zoneRecordsCheckRole(const ZUNSARoleModel& role) {
    if (role.entrances) {
        for (const auto& item : role.entrances->entranceItems) ZUN_FUZZ_CHECK(item != nullptr);
    }
    if (role.banners) {
        for (const auto& item : role.banners->bannerItems) ZUN_FUZZ_CHECK(item != nullptr);
    }
    if (role.columns) {
        for (const auto& item : role.columns->columnItems) {
            ZUN_FUZZ_CHECK(item != nullptr);
            ZUN_FUZZ_CHECK(item->target == item->identifier);
        }
    }
    ZUN_FUZZ_CHECK(role.entry.is_null() || role.entry.is_object());
    ZUN_FUZZ_CHECK(!role.levelString || !role.levelString->empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    auto json = NSJSONSerialization::JSONObjectWithData(input);
    if (!json) return 0;
    zunFuzzDropKeyEverywhere(*json, "icon");
    if (json->is_object() && json->contains("zones")) {
        for (const auto& game : JSONAdapter::modelsOfClassLeavingOutFailures<ZUNSAGameModel>((*json)["zones"])) {
            if (!game) continue;
            if (game->common) zoneRecordsCheckRole(*game->common);
            for (const auto& role : game->roles) {
                ZUN_FUZZ_CHECK(role != nullptr);
                zoneRecordsCheckRole(*role);
            }
            zoneRecordsRoundTrip(*game);
        }
    }
    if (const auto role = JSONAdapter::modelOfClass<ZUNSARoleModel>(*json)) {
        zoneRecordsCheckRole(*role);
        zoneRecordsRoundTrip(*role);
    }
    if (const auto role = JSONAdapter::modelOfClass<ZUNSpecialAreaRoleModel>(*json)) zoneRecordsRoundTrip(*role);
    if (const auto player = JSONAdapter::modelOfClass<ZUNPlayerModel>(*json)) zoneRecordsRoundTrip(*player);
    return 0;
}
