// The game map of the static-files package (JSON text of the file). Properties:
// any object maps; "iOS.games" gives one entry per object of its array, in
// order, and none when it is not an array; an entry's code and scheme are the
// texts sent and nothing otherwise; with no game installed on the device no
// entry counts as installed.
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "FuzzCheck.h"
#include "Platform/Foundation/NSJSONSerialization.h"
#include "Sections/Shared/Games/Model/ZUNAppScanner.h"
#include "Support/Model/JSONAdapter.h"

namespace {

std::optional<std::string> gameMapFuzzText(const Json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    auto json = NSJSONSerialization::JSONObjectWithData(input);
    if (!json || !json->is_object()) return 0;
    auto map = JSONAdapter::modelOfClass<ZUNAppScannerGameMapModel>(*json);
    // A file whose "iOS" is not an object is no game map (the bundle's copy
    // serves instead).
    const auto platform = json->find("iOS");
    if (platform != json->end() && !platform->is_object()) return 0;
    ZUN_FUZZ_CHECK(map);
    std::vector<const Json*> objects;
    if (platform != json->end() && platform->is_object()) {
        const auto games = platform->find("games");
        if (games != platform->end() && games->is_array()) {
            for (const auto& element : *games) {
                if (element.is_object()) objects.push_back(&element);
            }
        }
    }
    ZUN_FUZZ_CHECK(map->games.size() == objects.size());
    for (std::size_t i = 0; i < objects.size(); ++i) {
        ZUN_FUZZ_CHECK(map->games[i]);
        ZUN_FUZZ_CHECK(map->games[i]->code == gameMapFuzzText(*objects[i], "code"));
        ZUN_FUZZ_CHECK(map->games[i]->scheme == gameMapFuzzText(*objects[i], "scheme"));
        ZUN_FUZZ_CHECK(!map->games[i]->hasInstalled());
    }
    return 0;
}
