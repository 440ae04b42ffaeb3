// A flower board answer ("board" of the ranking endpoint, or any JSON).
// Properties: the entries are the board's objects that map, never null; each
// writes JSON that maps to the same entry; numbered places start at 1, never
// fall, stay within the entry's position, and equal counts in a row share one.
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "FuzzCheck.h"
#include "FuzzRecords.h"
#include "Platform/Foundation/NSJSONSerialization.h"
#include "Sections/Shared/Presents/Model/ZUNPresentFlowerModel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    auto json = NSJSONSerialization::JSONObjectWithData(input);
    if (!json) return 0;
    zunFuzzDropKeyEverywhere(*json, "avatar");
    const Json board = json->is_object() && json->contains("board") ? (*json)["board"] : *json;
    const auto entries = ZUNPresentFlowerModel::modelsFromJSONArray(board);
    ZUN_FUZZ_CHECK(entries.size() <= (board.is_array() ? board.size() : 0));
    for (const auto& entry : entries) {
        ZUN_FUZZ_CHECK(entry != nullptr);
        ZUN_FUZZ_CHECK(entry->games.is_array());
        const Json written = entry->JSONDictionary();
        const auto again = ZUNPresentFlowerModel::modelFromJSON(written);
        ZUN_FUZZ_CHECK(again != nullptr);
        ZUN_FUZZ_CHECK(again->JSONDictionary() == written);
    }
    ZUNPresentFlowerModel::numberPlaces(entries);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto place = entries[i]->ranking;
        ZUN_FUZZ_CHECK(place >= 1 && place <= static_cast<std::int64_t>(i + 1));
        if (i == 0) {
            ZUN_FUZZ_CHECK(place == 1);
            continue;
        }
        ZUN_FUZZ_CHECK(place >= entries[i - 1]->ranking);
        if (entries[i]->count == entries[i - 1]->count) ZUN_FUZZ_CHECK(place == entries[i - 1]->ranking);
        if (entries[i]->count < entries[i - 1]->count) ZUN_FUZZ_CHECK(place == static_cast<std::int64_t>(i + 1));
    }
    return 0;
}
