// The zone list's game list as the server sends it ("games" of GET "/games/")
// and the search over it. Properties: reading any JSON returns; a list comes
// only from a non-empty array of objects, one game per element in order; the
// mobile and PC tabs hold exactly the games of their category in list order;
// the search, for texts taken from the games themselves, finds a subsequence
// of the list whose every game holds the text in its pinyin, short pinyin or
// name, and finds a game whose name is the text.
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "FuzzCheck.h"
#include "Platform/Foundation/NSJSONSerialization.h"
#include "Sections/Shared/Games/Model/ZUNBaseGameModel.h"
#include "Sections/Zones/List/ZUNSpecialAreaListSearchDisplayController.h"
#include "Sections/Zones/List/ZUNSpecialAreaListViewController.h"

namespace {

using Page = ZUNSpecialAreaListViewController;
using Search = ZUNSpecialAreaListSearchDisplayController;

bool holds(const std::optional<std::string>& value, const std::string& text) {
    return value && value->find(text) != std::string::npos;
}

void checkTab(const Page::Games& games, std::uint64_t type) {
    const auto tab = Page::gamesOfType(games, type);
    std::size_t next = 0;
    for (const auto& game : games) {
        if (game->gameType != type) continue;
        ZUN_FUZZ_CHECK(next < tab.size() && tab[next] == game);
        ++next;
    }
    ZUN_FUZZ_CHECK(next == tab.size());
}

void checkSearch(const Page::Games& games, const std::string& text) {
    const auto found = Search::gamesMatchingSearchText(games, text);
    if (text.empty()) {
        ZUN_FUZZ_CHECK(found.empty());
        return;
    }
    std::size_t at = 0;
    for (const auto& game : found) {
        ZUN_FUZZ_CHECK(holds(game->namePinyin, text) || holds(game->namePinyinShort, text) || holds(game->name, text));
        while (at < games.size() && games[at] != game) ++at;
        ZUN_FUZZ_CHECK(at < games.size());
        ++at;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    auto json = NSJSONSerialization::JSONObjectWithData(input);
    if (!json) return 0;
    const auto games = Page::gameListOfAnswer(*json);
    if (!games) return 0;
    ZUN_FUZZ_CHECK(json->is_array() && !json->empty());
    ZUN_FUZZ_CHECK(games->size() == json->size());
    for (const auto& element : *json) ZUN_FUZZ_CHECK(element.is_object());
    checkTab(*games, 1);
    checkTab(*games, 2);
    for (const auto& game : *games) {
        ZUN_FUZZ_CHECK(game);
        for (const auto* value : {&game->name, &game->namePinyin, &game->namePinyinShort}) {
            if (!*value) continue;
            checkSearch(*games, **value);
            checkSearch(*games, (*value)->substr(0, (*value)->size() / 2));
        }
        if (game->name && !game->name->empty()) {
            const auto found = Search::gamesMatchingSearchText(*games, *game->name);
            bool present = false;
            for (const auto& hit : found) present = present || hit == game;
            ZUN_FUZZ_CHECK(present);
        }
    }
    return 0;
}
