// Items of the discovery page's gift, activity and treasure blocks, the
// activity record and the recommended item (JSON text: one object, or an
// array of them read as the items of a block). Properties: every object maps
// to every class (an odd field never drops an item); texts are texts as sent,
// "entry" an object or nothing, counts a JSON number's count and 0 otherwise,
// times never negative; a game is made exactly for an object; an item
// written back maps to an equal item. An object is also read as a discovery
// answer's banners: one item per object of "banners", answered by index only
// within 0 … number − 1.
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "FuzzCheck.h"
#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/NSJSONSerialization.h"
#include "Sections/Shared/Discovery/Model/ZUNDiscoveryActivityModel.h"
#include "Sections/Shared/Discovery/Model/ZUNDiscoveryBannerModel.h"
#include "Sections/Shared/Discovery/Model/ZUNDiscoverySectionModels.h"
#include "Support/Model/JSONAdapter.h"

namespace {

std::optional<std::string> sectionFuzzText(const Json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

bool sectionFuzzIsKind(const Json& object, const char* key, bool (Json::*kind)() const) {
    const auto found = object.find(key);
    return found != object.end() && ((*found).*kind)();
}

void sectionFuzzCheckCount(const Json& object, const char* key, std::uint64_t count) {
    const auto found = object.find(key);
    if (found == object.end() || !JsonNumber::isNumber(*found)) ZUN_FUZZ_CHECK(count == 0);
    if (found != object.end() && found->is_number_unsigned()) ZUN_FUZZ_CHECK(count == found->get<std::uint64_t>());
}

template <typename T>
std::shared_ptr<T> sectionFuzzMapsBackEqual(const Json& object) {
    auto model = JSONAdapter::modelOfClass<T>(object);
    ZUN_FUZZ_CHECK(model);
    auto again = JSONAdapter::modelOfClass<T>(JSONAdapter::JSONDictionaryFromModel(*model));
    ZUN_FUZZ_CHECK(again);
    ZUN_FUZZ_CHECK(again->isEqual(*model));
    return model;
}

void sectionFuzzCheckOne(const Json& object) {
    const bool entryIsObject = sectionFuzzIsKind(object, "entry", &Json::is_object);

    auto gift = sectionFuzzMapsBackEqual<ZUNDiscoveryGiftSectionModel>(object);
    ZUN_FUZZ_CHECK(gift->title == sectionFuzzText(object, "title"));
    ZUN_FUZZ_CHECK(gift->banner == sectionFuzzText(object, "banner"));
    ZUN_FUZZ_CHECK(gift->entry.is_object() == entryIsObject);
    sectionFuzzCheckCount(object, "view_count", gift->viewCount);

    auto item = sectionFuzzMapsBackEqual<ZUNDiscoveryActivitySectionModel>(object);
    ZUN_FUZZ_CHECK(item->identifier == sectionFuzzText(object, "_id"));
    ZUN_FUZZ_CHECK(item->targetType == sectionFuzzText(object, "target_type"));
    ZUN_FUZZ_CHECK(static_cast<bool>(item->game) == sectionFuzzIsKind(object, "game", &Json::is_object));
    ZUN_FUZZ_CHECK(item->isActivity() == (!item->game || item->targetType != "game"));
    if (item->game) {
        const Json& game = object.at("game");
        sectionFuzzCheckCount(game, "player_count", item->game->playerCount);
        const auto detail = item->game->detail();
        if (item->game->playerCount == 0) ZUN_FUZZ_CHECK(detail == item->game->phase);
        if (item->game->playerCount != 0) ZUN_FUZZ_CHECK(detail && detail->ends_with("+人在玩"));
        for (const auto& label : item->game->labels) ZUN_FUZZ_CHECK(item->game->hasLabel(label));
    }

    auto treasure = sectionFuzzMapsBackEqual<ZUNDiscoveryTreasureSectionModel>(object);
    ZUN_FUZZ_CHECK(treasure->gameName == sectionFuzzText(object, "game_name"));
    ZUN_FUZZ_CHECK(treasure->desc == sectionFuzzText(object, "desc"));

    auto activity = sectionFuzzMapsBackEqual<ZUNDiscoveryActivityModel>(object);
    ZUN_FUZZ_CHECK(activity->banner == sectionFuzzText(object, "banner_url"));
    ZUN_FUZZ_CHECK(activity->type == sectionFuzzText(object, "type"));
    for (const char* key : {"begin_time", "end_time", "nowTime"}) {
        const auto found = object.find(key);
        const std::int64_t read = found == object.end() ? 0 : JsonNumber::integerValue(*found);
        const std::uint64_t kept = std::string_view(key) == "begin_time" ? activity->beginTime
                                   : std::string_view(key) == "end_time" ? activity->endTime
                                                                         : activity->nowTime;
        ZUN_FUZZ_CHECK(kept == (read < 0 ? 0u : static_cast<std::uint64_t>(read)));
    }

    auto recommended = sectionFuzzMapsBackEqual<ZUNDiscoveryRecommandItemModel>(object);
    ZUN_FUZZ_CHECK(recommended->rect.is_null() || recommended->rect.is_array());
    ZUN_FUZZ_CHECK(recommended->iconURL == sectionFuzzText(object, "cover_url"));
    ZUN_FUZZ_CHECK(recommended->visitedState == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    auto json = NSJSONSerialization::JSONObjectWithData(input);
    if (!json) return 0;
    if (json->is_object()) {
        sectionFuzzCheckOne(*json);
        const ZUNDiscoveryBannerModel banners(*json);
        ZUN_FUZZ_CHECK(banners.isReady());
        std::size_t objects = 0;
        const auto found = json->find("banners");
        if (found != json->end() && found->is_array()) {
            for (const auto& element : *found) objects += element.is_object() ? 1 : 0;
        }
        ZUN_FUZZ_CHECK(banners.number() == static_cast<NSInteger>(objects));
        for (NSInteger i = -1; i <= banners.number(); ++i) {
            const bool inside = i >= 0 && i < banners.number();
            const Json entry = banners.entryForIndex(i);
            ZUN_FUZZ_CHECK(entry.is_null() || (inside && entry.is_object()));
            if (!inside) ZUN_FUZZ_CHECK(!banners.titleForIndex(i) && !banners.imageURLForIndex(i));
        }
    } else if (json->is_array()) {
        std::size_t objects = 0;
        for (const auto& element : *json) {
            if (!element.is_object()) continue;
            ++objects;
            sectionFuzzCheckOne(element);
        }
        // A block's items: every object maps, other elements are left out
        // (nulls stay as null elements).
        const auto items = JSONAdapter::modelsOfClassLeavingOutFailures<ZUNDiscoveryActivitySectionModel>(*json);
        std::size_t made = 0;
        for (const auto& model : items) made += model ? 1 : 0;
        ZUN_FUZZ_CHECK(made == objects);
    }
    return 0;
}
