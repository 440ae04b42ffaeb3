// Hero-form and KDLW hero records from JSON: a formation ("lineup" of a
// published line-up) and the hero database answer. Properties: reading any
// JSON returns; the placed entries of a formation are a subsequence of its
// lineup, each with an id text and its own position of 1 to 9; a loaded
// database serves whole classifiers (one colour per choice, the first choice
// chosen), heroes whose skills and recommended attributes alternate label and
// value, and filters that keep, in order, only heroes that pass.
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "FuzzCheck.h"
#include "Platform/Foundation/NSJSONSerialization.h"
#include "Sections/GameTools/KDLW/Heroes/Model/ZUNKDLWHeroFormModel.h"
#include "Sections/GameTools/KDLW/Heroes/Model/ZUNKDLWHeroModel.h"
#include "Sections/GameTools/KDLW/Heroes/Model/ZUNKDLWKeyValueIdentifier.h"
#include "Support/Model/JSONAdapter.h"

namespace {

void checkFormation(const Json& json) {
    auto model = JSONAdapter::modelOfClass<ZUNKDLWHeroFormModel>(json);
    if (!model) return;
    const Json& lineup = model->lineup();
    ZUN_FUZZ_CHECK(lineup.is_array());
    std::set<long> positions;
    std::size_t at = 0;
    for (const auto& entry : model->placedEntries()) {
        const auto position = ZUNHeroFormModel::positionOfEntry(entry);
        ZUN_FUZZ_CHECK(position && *position >= 1 && *position <= ZUNHeroFormModel::kSlotCount);
        ZUN_FUZZ_CHECK(positions.insert(*position).second);
        ZUN_FUZZ_CHECK(ZUNHeroFormModel::idOfEntry(entry).has_value());
        while (at < lineup.size() && lineup[at] != entry) ++at;
        ZUN_FUZZ_CHECK(at < lineup.size());
        ++at;
    }
}

void checkDatabase(const Json& json) {
    ZUNKDLWHeroModel::loadDataFromJsonObject(json);
    const auto classifiers = ZUNKDLWHeroModel::classifiers();
    for (const auto& classifier : classifiers) {
        const bool isColor = classifier->key == std::string("color");
        ZUN_FUZZ_CHECK(classifier->displayColors.size() ==
                       (isColor ? classifier->searchValues.size() : classifier->displayValues.size()));
        ZUN_FUZZ_CHECK(classifier->searchValues.empty() ? !classifier->value
                                                        : classifier->value == classifier->searchValues.front());
    }
    const auto heros = ZUNKDLWHeroModel::cachedHeros();
    if (!heros) return;
    for (const auto& hero : *heros) {
        if (!hero) continue;
        ZUN_FUZZ_CHECK(hero->skills().size() % 2 == 0);
        const Json attributes = hero->attributeRecommandations();
        ZUN_FUZZ_CHECK(attributes.size() % 2 == 0);
        for (std::size_t i = 0; i < attributes.size(); ++i) {
            ZUN_FUZZ_CHECK(i % 2 == 0 ? attributes[i].is_string() : attributes[i].is_number_integer());
        }
    }
    for (const auto& classifier : classifiers) {
        for (std::size_t choice = 0; choice < classifier->searchValues.size() && choice < 4; ++choice) {
            classifier->setCurrentIndexOfSection(static_cast<long>(choice));
            std::size_t at = 0;
            for (const auto& hero : classifier->selectFrom(*heros)) {
                ZUN_FUZZ_CHECK(classifier->passes(*hero));
                while (at < heros->size() && (*heros)[at] != hero) ++at;
                ZUN_FUZZ_CHECK(at < heros->size());
                ++at;
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    auto json = NSJSONSerialization::JSONObjectWithData(input);
    if (!json) return 0;
    checkFormation(*json);
    checkDatabase(*json);
    return 0;
}
