// The zone search's matching, on its own: it needs the game records only.
#include <algorithm>

#include "Sections/Shared/Games/Model/ZUNBaseGameModel.h"
#include "Sections/Zones/List/ZUNSpecialAreaListSearchDisplayController.h"

namespace {

bool contains(const std::optional<std::string>& value, const std::string& text) {
    return value && value->find(text) != std::string::npos;
}

bool matches(const ZUNBaseGameModel& game, const std::string& text) {
    return contains(game.namePinyin, text) || contains(game.namePinyinShort, text) || contains(game.name, text);
}

}  // namespace

ZUNSpecialAreaListSearchDisplayController::Games ZUNSpecialAreaListSearchDisplayController::gamesMatchingSearchText(
    const Games& games, const std::string& text) {
    Games results;
    if (text.empty()) return results;
    for (const auto& game : games) {
        if (game && matches(*game, text)) results.push_back(game);
    }
    return results;
}

ZUNSpecialAreaListSearchDisplayController::Games ZUNSpecialAreaListSearchDisplayController::gamesMatchingSearchText(
    const Games& games, const std::string& text, SearchNarrowing& narrowing) {
    const bool sameList = narrowing.source.size() == games.size() &&
                          std::equal(games.begin(), games.end(), narrowing.source.begin(),
                                     [](const auto& game, const ZUNBaseGameModel* seen) { return game.get() == seen; });
    if (!sameList) {
        narrowing = SearchNarrowing{};
        narrowing.source.reserve(games.size());
        for (const auto& game : games) narrowing.source.push_back(game.get());
    }
    const bool narrows = !narrowing.text.empty() && text.size() >= narrowing.text.size() &&
                         text.compare(0, narrowing.text.size(), narrowing.text) == 0;
    std::vector<std::uint32_t> found;
    const auto keep = [&](std::uint32_t index) {
        const auto* game = narrowing.source[index];
        if (game && matches(*game, text)) found.push_back(index);
    };
    if (text.empty()) {
    } else if (narrows) {
        for (const auto index : narrowing.matches) keep(index);
    } else {
        for (std::uint32_t index = 0; index < narrowing.source.size(); ++index) keep(index);
    }
    Games results;
    results.reserve(found.size());
    for (const auto index : found) results.push_back(games[index]);
    narrowing.text = text;
    narrowing.matches = std::move(found);
    return results;
}
