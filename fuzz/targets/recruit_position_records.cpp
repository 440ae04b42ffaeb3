// The recruitment position records of a list reply's elements. Properties:
// a record exactly for an object; its texts have no "<br>" left where the
// reply's description and requirement had them, and nothing else of them
// changed; "citys" gives a list exactly for an array, no longer than it; the
// flags and 64-bit times are what the lenient getters read; the paging
// record and the sub-category builder follow the same rules.
#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "FuzzCheck.h"
#include "Sections/Recruitment/Foundation/NSDictionary+Extension.h"
#include "Sections/Recruitment/Model/PositionObj.h"

namespace {

std::string recruitPositionWithoutBreaks(std::string text) {
    for (const std::string from : {"<br><br><br>", "<br>"}) {
        for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + 2)) {
            text.replace(at, from.size(), "\r\n");
        }
    }
    return text;
}

void recruitPositionCheck(const Json& element) {
    const auto position = PositionObj::positionFromDictionary(element);
    ZUN_FUZZ_CHECK(static_cast<bool>(position) == element.is_object());
    ZUN_FUZZ_CHECK(static_cast<bool>(PageObj::pageFromDictionary(element)) == element.is_object());
    ZUN_FUZZ_CHECK(PositionSubTypeObj::positionSubTypeFromDictionary(element) != nullptr);
    if (!position) return;
    ZUN_FUZZ_CHECK(position->desc == recruitPositionWithoutBreaks(stringForKey(element, "description")));
    ZUN_FUZZ_CHECK(position->requirement == recruitPositionWithoutBreaks(stringForKey(element, "requirement")));
    const Json citys = arrayForKey(element, "citys");
    ZUN_FUZZ_CHECK(position->citys.has_value() == citys.is_array());
    if (position->citys) ZUN_FUZZ_CHECK(position->citys->size() <= citys.size());
    ZUN_FUZZ_CHECK(position->delivered == boolForKey(element, "delivered"));
    ZUN_FUZZ_CHECK(position->onlineDate == longlongForKey(element, "onlineDate"));
    ZUN_FUZZ_CHECK(position->Id == integerForKey(element, "id"));
    ZUN_FUZZ_CHECK(position->code == stringForKey(element, "code"));
    ZUN_FUZZ_CHECK(position->isArt() == (stringForKey(element, "dbType") == "art"));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Json parsed = Json::parse(data, data + size, nullptr, false);
    if (parsed.is_discarded()) return 0;
    recruitPositionCheck(parsed);
    // A list reply: each element of "data"."list".
    const Json list = arrayForKey(dictionaryForKey(parsed, "data"), "list");
    if (list.is_array()) {
        for (const auto& element : list) recruitPositionCheck(element);
    }
    return 0;
}
