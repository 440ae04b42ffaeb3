#include "Sections/Games/GameList/ZUNGamePageOpening.h"

#include "General/Router/ZUNLaunchLog.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Sections/Games/Model/ZUNBaseGameModel.h"
#include "Support/HUD/ZUNProgressHUD.h"

void ZUNOpenGamePage(UIViewController& from, const std::shared_ptr<ZUNBaseGameModel>& game) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!game) return;
    const Json id = game->identifier ? Json(*game->identifier) : Json();
    auto page = ZUNScreenRegistry::make("ZUNGameViewController", Json{{"gameId", id}});
    if (!page) {
        ZUNProgressHUD::showErrorWithStatus("not available: game page");
        return;
    }
    if (auto navigation = from.navigationController()) navigation->pushViewController(page, true);
}
