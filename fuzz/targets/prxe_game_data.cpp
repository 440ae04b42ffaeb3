// The three PRXE game-data files of the static-files package ("heroes",
// "skills" and "groups"), each mapped from the same JSON document.
// Properties: every object maps (a wrongly typed field is only absent); an
// array under the key gives one record per object element, in order, and
// anything else none; the records' helpers answer for any content.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "FuzzCheck.h"
#include "Sections/GameTools/PRXE/Model/ZUNPRXEGameDataFiles.h"
#include "Support/Model/JSONAdapter.h"

namespace {

template <typename Records>
void prxeFuzzCheckArray(const Json& object, const char* key, const Records& records) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_array()) {
        ZUN_FUZZ_CHECK(!records);
        return;
    }
    ZUN_FUZZ_CHECK(records.has_value());
    std::size_t objects = 0;
    for (const auto& element : *found) objects += element.is_object() ? 1 : 0;
    ZUN_FUZZ_CHECK(records->size() == objects);
    for (const auto& record : *records) ZUN_FUZZ_CHECK(record != nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const Json object = Json::parse(input, nullptr, false);
    if (object.is_discarded() || !object.is_object()) return 0;

    auto generals = JSONAdapter::modelOfClass<ZUNPRXEGeneralDBModel>(object);
    ZUN_FUZZ_CHECK(generals != nullptr);
    prxeFuzzCheckArray(object, "heroes", generals->heroes);
    auto skills = JSONAdapter::modelOfClass<ZUNPRXESkillDBModel>(object);
    ZUN_FUZZ_CHECK(skills != nullptr);
    prxeFuzzCheckArray(object, "skills", skills->skills);
    auto groups = JSONAdapter::modelOfClass<ZUNPRXEGroupsModel>(object);
    ZUN_FUZZ_CHECK(groups != nullptr);
    prxeFuzzCheckArray(object, "groups", groups->groups);

    if (generals->heroes) {
        for (const auto& general : *generals->heroes) {
            if (general->methodDetail) (void)general->methodDetail->isMatchType(general->type);
        }
    }
    if (skills->skills) {
        for (const auto& skill : *skills->skills) {
            const bool matches = skill->isMatchType(skill->soldierType);
            // A non-empty arm text always matches itself.
            ZUN_FUZZ_CHECK(matches == (skill->soldierType && !skill->soldierType->empty()));
        }
    }
    if (groups->groups) {
        for (const auto& group : *groups->groups) {
            for (const auto& id : group->ids1) ZUN_FUZZ_CHECK(group->containsGeneralId(id));
        }
    }
    return 0;
}
