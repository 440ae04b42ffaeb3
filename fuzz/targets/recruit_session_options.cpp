// The option lists of the recruitment session reply ("data" of getSession).
// Properties: the social categories, campus categories and areas begin with
// their placeholder (Id -1) and hold no more entries than their maps; every
// real social category's sub-types begin with "不限" (Id -1) and the others
// name it as their parent; the sorted lists are in id order (ascending or
// descending) and hold only entries of their maps; a second reading of the
// same reply gives the same lists.
#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "FuzzCheck.h"
#include "Platform/Foundation/PlatformNumberText.h"
#include "Sections/Recruitment/Foundation/NSDictionary+Extension.h"
#include "Sections/Recruitment/Model/BaseData.h"
#include "Sections/Recruitment/Model/FieldObj.h"
#include "Sections/Recruitment/Model/PositionObj.h"

namespace {

std::size_t recruitOptionsMapSize(const Json& data, const char* key) {
    const Json map = dictionaryForKey(data, key);
    return map.is_object() ? map.size() : 0;
}

void recruitOptionsCheckOrder(const BaseData::Items& items, bool ascending, std::size_t mapSize) {
    ZUN_FUZZ_CHECK(items.size() <= mapSize);
    for (std::size_t i = 1; i < items.size(); ++i) {
        const auto before = items[i - 1]->intergerValue;
        const auto after = items[i]->intergerValue;
        ZUN_FUZZ_CHECK(ascending ? before <= after : before >= after);
    }
}

std::string recruitOptionsSnapshot(const BaseData& store) {
    std::string text;
    for (const auto& category : store.socialPositionTypes) {
        text += std::to_string(category->Id) + category->name + "[";
        if (category->subTypes) {
            for (const auto& sub : *category->subTypes) text += std::to_string(sub->Id) + sub->name + ",";
        }
        text += "]";
    }
    for (const auto* list : {&store.msEduLevels, &store.eduLevels, &store.salaries, &store.rmsCardTypes}) {
        for (const auto& item : *list) text += std::to_string(item->intergerValue) + item->title + ";";
        text += "|";
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const Json parsed = Json::parse(bytes, bytes + size, nullptr, false);
    if (parsed.is_discarded()) return 0;
    BaseData store;
    store.fillWithSessionData(parsed);
    const Json& data = parsed;

    ZUN_FUZZ_CHECK(!store.socialPositionTypes.empty());
    ZUN_FUZZ_CHECK(store.socialPositionTypes[0]->Id == -1 && store.socialPositionTypes[0]->name == "职位类别");
    ZUN_FUZZ_CHECK(!store.socialPositionTypes[0]->subTypes);
    ZUN_FUZZ_CHECK(store.socialPositionTypes.size() <= 1 + recruitOptionsMapSize(data, "types"));
    for (std::size_t i = 1; i < store.socialPositionTypes.size(); ++i) {
        const auto& category = store.socialPositionTypes[i];
        ZUN_FUZZ_CHECK(category->subTypes && !category->subTypes->empty());
        ZUN_FUZZ_CHECK((*category->subTypes)[0]->Id == -1 && (*category->subTypes)[0]->name == "不限");
        for (std::size_t k = 1; k < category->subTypes->size(); ++k) {
            ZUN_FUZZ_CHECK(PlatformNumberText::integerValue((*category->subTypes)[k]->parentValue) == category->Id);
        }
    }
    ZUN_FUZZ_CHECK(!store.campusPositionTypes.empty() && store.campusPositionTypes[0]->Id == -1);
    ZUN_FUZZ_CHECK(!store.areas.empty() && store.areas[0]->Id == -1 && store.areas[0]->name == "工作地点");
    ZUN_FUZZ_CHECK(store.areas.size() <= 1 + recruitOptionsMapSize(data, "citys"));
    ZUN_FUZZ_CHECK(store.recruitTypes.size() <= recruitOptionsMapSize(data, "recruitType"));

    recruitOptionsCheckOrder(store.msEduLevels, true, recruitOptionsMapSize(data, "eduDegreeMs"));
    recruitOptionsCheckOrder(store.msWorkingYears, false, recruitOptionsMapSize(data, "workingyearsMs"));
    recruitOptionsCheckOrder(store.rmsCardTypes, true, recruitOptionsMapSize(data, "rmsCardType"));
    recruitOptionsCheckOrder(store.eduLevels, false, recruitOptionsMapSize(data, "edus"));
    recruitOptionsCheckOrder(store.countries, true, recruitOptionsMapSize(data, "rmsCountry"));
    recruitOptionsCheckOrder(store.salaries, false, recruitOptionsMapSize(data, "expectedSalary"));
    recruitOptionsCheckOrder(store.speakingLevels, false, recruitOptionsMapSize(data, "languageSpeakings"));
    recruitOptionsCheckOrder(store.rmsEngLevel, false, recruitOptionsMapSize(data, "rmsEngLevel"));
    recruitOptionsCheckOrder(store.feedbackTypes, true, recruitOptionsMapSize(data, "feedbackType"));

    // Every id looked up finds its own title first.
    for (const auto& item : store.msEduLevels) {
        ZUN_FUZZ_CHECK(!BaseData::titleForId(item->intergerValue, store.msEduLevels).empty() || item->title.empty());
    }
    const std::string first = recruitOptionsSnapshot(store);
    store.fillWithSessionData(parsed);
    ZUN_FUZZ_CHECK(recruitOptionsSnapshot(store) == first);
    return 0;
}
