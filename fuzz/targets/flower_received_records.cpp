// The records of the received flowers ("ranking" or "records" of their
// answers, or any JSON).
// Properties: only objects become records, never null; the type is one of the
// three kinds and "thread_rewarded" alone is a thread reward; "count" and
// "flower_count" are a number's whole part, saturating at the 64-bit bounds
// (1e20, -1e20, 1e308 in the corpus), 0 for anything else; "time" is finite.
#include <cmath>
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "FuzzCheck.h"
#include "FuzzOracles.h"
#include "FuzzRecords.h"
#include "Platform/Foundation/NSJSONSerialization.h"
#include "Sections/Shared/Presents/Model/ZUNPresentFlowerReceivedRecordModel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    auto json = NSJSONSerialization::JSONObjectWithData(input);
    if (!json) return 0;
    zunFuzzDropKeyEverywhere(*json, "avatar");
    for (const char* key : {"records", "ranking"}) {
        const Json list = json->is_object() && json->contains(key) ? (*json)[key] : *json;
        std::size_t objects = 0;
        if (list.is_array())
            for (const auto& element : list) objects += element.is_object() ? 1 : 0;
        const auto records = ZUNPresentFlowerReceivedRecordModel::modelsFromJSONArray(list);
        ZUN_FUZZ_CHECK(records.size() <= objects);
        for (const auto& record : records) {
            ZUN_FUZZ_CHECK(record != nullptr);
            ZUN_FUZZ_CHECK(record->type >= ZUNPresentFlowerReceivedRecordModel::kRanking &&
                           record->type <= ZUNPresentFlowerReceivedRecordModel::kThreadRewarded);
            ZUN_FUZZ_CHECK(std::isfinite(record->time));
        }
        if (!list.is_array()) continue;
        for (const auto& element : list) {
            const auto one = ZUNPresentFlowerReceivedRecordModel::modelsFromJSONArray(Json::array({element}));
            if (one.size() != 1) continue;
            const auto number = [&](const char* name) { return element.contains(name) ? element[name] : Json(); };
            ZUN_FUZZ_CHECK(one[0]->count == zunFuzzReferenceWholeNumber(number("count")));
            ZUN_FUZZ_CHECK(one[0]->flowerCount == zunFuzzReferenceWholeNumber(number("flower_count")));
        }
    }
    return 0;
}
