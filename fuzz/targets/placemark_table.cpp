// The placemark table the app host reads from a file (a JSON array of
// places). Properties: a table is either refused with a reason or every
// entry has a valid coordinate, a positive radius and a placemark; and each
// accepted entry is what the geocoder finds at its own point.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "FuzzCheck.h"
#include "Platform/CoreLocation/CLGeocoder.h"
#include "Platform/Foundation/NSJSONSerialization.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    auto json = NSJSONSerialization::JSONObjectWithData(input);
    if (!json) return 0;
    std::string error;
    auto entries = PlatformPlacemarkTable::entriesFromJSON(*json, &error);
    if (!entries) {
        ZUN_FUZZ_CHECK(!error.empty());
        return 0;
    }
    ZUN_FUZZ_CHECK(json->is_array() && entries->size() == json->size());
    for (const auto& entry : *entries) {
        ZUN_FUZZ_CHECK(CLLocationCoordinate2DIsValid(entry.coordinate));
        ZUN_FUZZ_CHECK(entry.radius > 0 && std::isfinite(entry.radius));
        ZUN_FUZZ_CHECK(entry.placemark && entry.placemark->location);
    }
    PlatformPlacemarkTable::setEntries(*entries);
    for (const auto& entry : *entries) {
        const auto* found = PlatformPlacemarkTable::entryForCoordinate(entry.coordinate);
        ZUN_FUZZ_CHECK(found != nullptr);
        ZUN_FUZZ_CHECK(PlatformCoordinateDistance(found->coordinate, entry.coordinate) <= found->radius);
    }
    return 0;
}
