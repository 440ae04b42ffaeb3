// A game record as the catalogue, the game page and the zones send it (JSON
// text: one object, or an array of them), and a game page's answer ("game",
// "entrances"). Properties: every object maps (an odd field never drops a
// game); texts are texts as sent; the coded fields are 0, 1 or 2; a game
// written back maps to an equal game; the launch URL is never a web, file or
// app-own URL; activities come out sorted by their order.
// The "icon" key is left out: reading an icon queues a download with the
// shared prefetcher, which the fuzzer must not start.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "FuzzCheck.h"
#include "Platform/Foundation/NSJSONSerialization.h"
#include "Sections/Shared/Games/Model/ZUNBaseGameModel.h"
#include "Support/Model/JSONAdapter.h"

namespace {

std::optional<std::string> gameFuzzText(const Json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

void gameFuzzCheckOne(Json object) {
    object.erase("icon");
    auto game = JSONAdapter::modelOfClass<ZUNBaseGameModel>(object);
    ZUN_FUZZ_CHECK(game);
    ZUN_FUZZ_CHECK(game->name == gameFuzzText(object, "name"));
    ZUN_FUZZ_CHECK(game->code == gameFuzzText(object, "code"));
    ZUN_FUZZ_CHECK(game->scheme == gameFuzzText(object, "scheme"));
    ZUN_FUZZ_CHECK(game->gameType <= 2 && game->orientation <= 2 && game->videoOrientation <= 2 && game->status <= 1);
    auto again = JSONAdapter::modelOfClass<ZUNBaseGameModel>(JSONAdapter::JSONDictionaryFromModel(*game));
    ZUN_FUZZ_CHECK(again && again->isEqual(*game));
    if (game->canDownload()) ZUN_FUZZ_CHECK(!game->iTunesId->empty());
    if (const auto url = ZUNBaseGameModel::launchURLForScheme(game->scheme)) {
        ZUN_FUZZ_CHECK(url->scheme());
        const auto& scheme = *url->scheme();
        ZUN_FUZZ_CHECK(!scheme.empty());
        for (const char* refused : {"http", "https", "file", "zunapp"}) {
            ZUN_FUZZ_CHECK(scheme.size() != std::string_view(refused).size() ||
                           !std::equal(scheme.begin(), scheme.end(), refused, [](char a, char b) {
                               return std::tolower(static_cast<unsigned char>(a)) == b;
                           }));
        }
    }
    (void)game->downloaded();

    ZUNGameInfo info;
    info.baseModel = game;
    const auto entrances = object.find("entrances");
    if (entrances != object.end()) {
        info.setActivities(JSONAdapter::modelsOfClassLeavingOutFailures<ZUNGameInfoActivityModel>(*entrances));
        const auto& activities = info.activities();
        for (std::size_t i = 1; i < activities.size(); ++i) {
            if (activities[i - 1] && activities[i]) ZUN_FUZZ_CHECK(activities[i - 1]->order <= activities[i]->order);
        }
    }
    (void)info.desc();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    auto json = NSJSONSerialization::JSONObjectWithData(input);
    if (!json) return 0;
    if (json->is_object()) {
        gameFuzzCheckOne(*json);
        const auto game = json->find("game");
        if (game != json->end() && game->is_object()) gameFuzzCheckOne(*game);
    } else if (json->is_array()) {
        for (const auto& element : *json) {
            if (element.is_object()) gameFuzzCheckOne(element);
        }
    }
    return 0;
}
