#include "Sections/Shared/Zones/Model/ZUNSpecialAreaShowLogic.h"

#include <nlohmann/json.hpp>

#include "Platform/Foundation/PlatformThreadCheck.h"

#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "Sections/Shared/Games/Model/ZUNAppScanner.h"
#include "Support/Model/JSONAdapter.h"

namespace {

// Records the codes of the first games of a seeding list, in list order.
void showLogicSeedRecentGames(const ZUNSpecialAreaShowLogic::GameList& games) {
    std::size_t recorded = 0;
    for (const auto& game : games) {
        if (recorded++ >= ZUNSpecialAreaShowLogic::kRecentReviewGamesSeedCount) break;
        if (game) ZUNSpecialAreaShowLogic::addRecentReviewGameWithCode(game->code);
    }
}

}  // namespace

void ZUNSpecialAreaShowLogic::recentGameList(RecentGameListBlock block) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!block) return;
    if (isFirstTime() && ZUNLoginManager::manager()->hasLogin()) {
        ZUNHTTPInterfaceManager::manager()->recentPlayingGamesWithSuccess(
            [block](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
                GameList games;
                for (auto& game : JSONAdapter::modelsOfClassLeavingOutFailures<ZUNAppScannerGameModel>(
                         response ? (*response)["games"] : Json())) {
                    if (game) games.push_back(std::move(game));
                }
                showLogicSeedRecentGames(games);
                block(games);
            },
            [block](const auto&) { block(std::nullopt); });
        return;
    }
    if (isFirstTime()) {
        GameList installed;
        if (const auto map = ZUNAppScannerGameMapModel::currentModel()) {
            for (const auto& game : map->games) {
                if (game && game->hasInstalled()) installed.push_back(game);
            }
        }
        showLogicSeedRecentGames(installed);
        block(installed);
        return;
    }
    const auto codes = recentReviewGames();
    if (!codes || codes->empty()) {
        block(std::nullopt);
        return;
    }
    GameList games;
    for (const auto& code : *codes) {
        auto game = std::make_shared<ZUNAppScannerGameModel>();
        game->code = code;
        games.push_back(std::move(game));
    }
    block(games);
}
