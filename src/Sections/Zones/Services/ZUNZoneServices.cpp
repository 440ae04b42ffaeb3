#include "Sections/Zones/Services/ZUNZoneServices.h"

#include "General/RootTabBar/ZUNUITabbarController.h"
#include "General/Spotlight/ZUNSearchManager.h"
#include "General/Web/Bridge/ZUNUIWebViewDelegate.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Sections/Shared/Zones/Model/ZUNCurrentPlayerManager.h"
#include "Sections/Shared/Zones/Model/ZUNSAGameModel.h"
#include "Sections/Shared/Zones/Model/ZUNSpecialAreaShowLogic.h"
#include "Sections/Zones/Page/ZUNSpecialAreaViewController.h"

namespace {

std::optional<ZUNWebBridgeZoneGame> zoneServicesCurrentZoneGame() {
    const auto manager = ZUNCurrentPlayerManager::manager();
    const auto code = manager->currentGameCode();
    if (!code || code->empty()) return std::nullopt;
    const auto role = manager->roleForGameCode(code);
    return ZUNWebBridgeZoneGame{*code, role ? role->identifier : std::nullopt};
}

std::vector<ZUNSearchZone> zoneServicesSearchZones() {
    std::vector<ZUNSearchZone> zones;
    for (const auto& game : ZUNCurrentPlayerManager::manager()->zones()) {
        if (game) zones.push_back({game->code, game->name, game->icon});
    }
    return zones;
}

}  // namespace

void ZUNZoneServices::installServices() {
    ZUN_ASSERT_MAIN_THREAD();
    auto& tabBar = ZUNRootTabBarServices::shared();
    if (!tabBar.zoneIsFirstTime) tabBar.zoneIsFirstTime = [] { return ZUNSpecialAreaShowLogic::isFirstTime(); };
    if (!tabBar.zoneSetFirstTime)
        tabBar.zoneSetFirstTime = [](bool firstTime) { ZUNSpecialAreaShowLogic::setFirstTime(firstTime); };
    if (!tabBar.zoneSetLastSpecialArea) {
        tabBar.zoneSetLastSpecialArea = [](const std::optional<std::string>& code) {
            ZUNSpecialAreaShowLogic::setLastSpecialArea(code);
        };
    }
    ZUNUIWebViewDelegate::setZoneGameProvider(zoneServicesCurrentZoneGame);
    auto& search = ZUNSearchManager::sources();
    if (!search.zones) search.zones = zoneServicesSearchZones;
    if (!search.goToZone) {
        search.goToZone = [](const std::string& code) { ZUNSpecialAreaViewController::appGoToZone(code); };
    }
}
