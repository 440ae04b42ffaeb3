// The game gift packs of the mine tab from the application server's JSON
// ("/gifts/mine/", key "gifts"). Properties: never more packs than elements;
// every object whose "timestamp" is a number (or missing) makes a pack, texts
// of another kind reading as missing; no pack is null. Image keys are left
// out: nothing here loads pictures, but the URL reader is covered elsewhere.
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "FuzzCheck.h"
#include "Platform/Foundation/NSJSONSerialization.h"
#include "Sections/MySpace/Gifts/ZUNMyGiftModel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    auto json = NSJSONSerialization::JSONObjectWithData(input);
    if (!json) return 0;
    const Json gifts = json->is_object() && json->contains("gifts") ? (*json)["gifts"] : *json;
    const auto packs = ZUNMyGiftModel::modelsFromJSONArray(gifts);
    if (!gifts.is_array()) {
        ZUN_FUZZ_CHECK(packs.empty());
        return 0;
    }
    ZUN_FUZZ_CHECK(packs.size() <= gifts.size());
    std::size_t mappable = 0;
    for (const auto& element : gifts) {
        if (!element.is_object()) continue;
        auto stamp = element.find("timestamp");
        if (stamp == element.end() || stamp->is_number()) ++mappable;
    }
    ZUN_FUZZ_CHECK(packs.size() >= mappable);
    for (const auto& pack : packs) {
        ZUN_FUZZ_CHECK(pack != nullptr);
    }
    return 0;
}
