// The zone search's matching, on its own: it needs the game records only.
#include "Sections/Games/Model/ZUNBaseGameModel.h"
#include "Sections/Zones/List/ZUNSpecialAreaListSearchDisplayController.h"

namespace {

bool contains(const std::optional<std::string>& value, const std::string& text) {
    return value && value->find(text) != std::string::npos;
}

}  // namespace

ZUNSpecialAreaListSearchDisplayController::Games ZUNSpecialAreaListSearchDisplayController::gamesMatchingSearchText(
    const Games& games, const std::string& text) {
    Games results;
    if (text.empty()) return results;
    for (const auto& game : games) {
        if (!game) continue;
        if (contains(game->namePinyin, text) || contains(game->namePinyinShort, text) || contains(game->name, text)) {
            results.push_back(game);
        }
    }
    return results;
}
