#include "Sections/Games/GameList/ZUNGamePageOpening.h"

#include "General/PageFlow/UIViewController+CommonPageFlow.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Sections/Shared/Games/Model/ZUNBaseGameModel.h"

void ZUNOpenGamePage(UIViewController& from, const std::shared_ptr<ZUNBaseGameModel>& game) {
    ZUN_ASSERT_MAIN_THREAD();
    if (game) gotoGamePageWithGameId(from, game->identifier);
}
