// A zone's description (GET "/zones/v2/<code>", JSON text). Properties: every
// object maps unless "role" or "game_desc" is there and no object; the role type is one of the four and follows
// "role.type" (the four names by index, another non-empty text "no role", anything else "no game data"); a URL is only
// made from a non-empty text; entrances are made exactly for the objects of "entrances" (no empty places), each with a
// colour text only when "background_color" is a non-empty text; tabs are the
// objects of "tabs"; the header height is one of its three values.
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "FuzzCheck.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/Foundation/NSJSONSerialization.h"
#include "Sections/Zones/Root/ZUNSpecialAreaEntranceModel.h"
#include "Sections/Zones/Root/ZUNSpecialAreaRootModel.h"
#include "Support/Model/JSONAdapter.h"

namespace {

const Json* zoneFuzzAt(const Json& object, std::initializer_list<const char*> path) {
    const Json* at = &object;
    for (const char* key : path) {
        if (!at->is_object()) return nullptr;
        const auto found = at->find(key);
        if (found == at->end()) return nullptr;
        at = &*found;
    }
    return at;
}

bool zoneFuzzIsText(const Json* value) {
    return value && value->is_string() && !value->get_ref<const std::string&>().empty();
}

std::size_t zoneFuzzObjects(const Json* value) {
    std::size_t count = 0;
    if (value && value->is_array()) {
        for (const auto& element : *value) count += element.is_object() ? 1 : 0;
    }
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    auto json = NSJSONSerialization::JSONObjectWithData(input);
    if (!json || !json->is_object()) return 0;
    auto model = JSONAdapter::modelOfClass<ZUNSpecialAreaRootModel>(*json);
    // A key path through "role" or "game_desc" that is there but no object
    // fails the whole answer (the page then shows its failure); anything
    // else maps.
    bool pathThroughNonObject = false;
    for (const char* key : {"role", "game_desc"}) {
        const auto found = json->find(key);
        if (found != json->end() && !found->is_object() && !found->is_null()) pathThroughNonObject = true;
    }
    ZUN_FUZZ_CHECK(static_cast<bool>(model) != pathThroughNonObject);
    if (!model) return 0;
    ZUN_FUZZ_CHECK(model->roleType >= 0 && model->roleType <= 3);
    const Json* type = zoneFuzzAt(*json, {"role", "type"});
    ZUN_FUZZ_CHECK(model->roleType == ZUNSpecialAreaRootModel::roleTypeOfValue(type ? *type : Json()));
    if (!zoneFuzzIsText(type)) ZUN_FUZZ_CHECK(model->roleType == ZUNSpecialAreaRootModel::NoGameData);
    if (model->roleIconURL) ZUN_FUZZ_CHECK(zoneFuzzIsText(zoneFuzzAt(*json, {"role", "icon"})));
    if (model->gameIconURL) ZUN_FUZZ_CHECK(zoneFuzzIsText(zoneFuzzAt(*json, {"game_desc", "icon"})));
    if (model->gameBackgroundURL) ZUN_FUZZ_CHECK(zoneFuzzIsText(zoneFuzzAt(*json, {"game_desc", "zone_background"})));

    const Json* entrances = zoneFuzzAt(*json, {"entrances"});
    ZUN_FUZZ_CHECK(model->entrances.size() == zoneFuzzObjects(entrances));
    std::size_t next = 0;
    for (const auto& entrance : model->entrances) {
        ZUN_FUZZ_CHECK(entrance);
        while (!(*entrances)[next].is_object()) ++next;
        const Json& object = (*entrances)[next++];
        const auto color = object.find("background_color");
        const bool colorText = color != object.end() && zoneFuzzIsText(&*color);
        ZUN_FUZZ_CHECK(entrance->colorText.has_value() == colorText);
        ZUN_FUZZ_CHECK((entrance->color() != nullptr) == colorText);
        ZUN_FUZZ_CHECK(entrance->entry.is_null() || entrance->entry.is_object());
    }
    ZUN_FUZZ_CHECK(model->tabs.size() == zoneFuzzObjects(zoneFuzzAt(*json, {"tabs"})));
    for (const auto& tab : model->tabs) ZUN_FUZZ_CHECK(tab.is_object());

    const CGFloat height = ZUNSpecialAreaRootModel::headerHeightForModel(model.get());
    ZUN_FUZZ_CHECK(height == ZUNStyleSheet::scaledLength(344) || height == ZUNStyleSheet::scaledLength(428) ||
                   height == ZUNStyleSheet::scaledLength(540));
    return 0;
}
