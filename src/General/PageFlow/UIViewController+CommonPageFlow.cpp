#include "General/PageFlow/UIViewController+CommonPageFlow.h"

#include <nlohmann/json.hpp>

#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/RootTabBar/ZUNUnavailableScreenViewController.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIViewController.h"
#include "Support/HUD/ZUNProgressHUD.h"
#include "Support/Model/JSONAdapter.h"

namespace {

constexpr const char* kHomepageScreen = "ZUNOthersHomepageViewController";
constexpr const char* kAuthenticationScreen = "ZUNPersonAuthenticationViewController";
constexpr const char* kGameScreen = "ZUNGameViewController";

}  // namespace

void gotoUserHomePageWithUid(const std::shared_ptr<UIViewController>& controller, const std::string& uid,
                             bool showPhotosTabFirstIfPossible) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!controller) return;
    const auto navigation = controller->navigationController();
    if (!navigation) return;
    const auto homepage = ZUNUnavailableScreenViewController::screenOrUnavailable(
        kHomepageScreen, Json{{"user_id", uid}, {"priorAlbum", showPhotosTabFirstIfPossible}});
    if (homepage) navigation->pushViewController(homepage, true);
}

void gotoPersonAuthenticationWithUserInfo(const std::shared_ptr<UIViewController>& controller,
                                          const std::shared_ptr<ZUNUserInfoModel>& userInfo) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!controller) return;
    const Json record = userInfo ? JSONAdapter::JSONDictionaryFromModel(*userInfo) : Json(nullptr);
    std::weak_ptr<UIViewController> weakController = controller;
    ZUNLoginManager::manager()->checkLoginBeforeExecuteBlock(
        [weakController, record] {
            const auto from = weakController.lock();
            if (!from) return;
            const auto page = ZUNUnavailableScreenViewController::screenOrUnavailable(kAuthenticationScreen,
                                                                                      Json{{"userInfo", record}});
            if (!page) return;
            if (const auto navigation = from->navigationController()) {
                navigation->pushViewController(page, true);
            } else {
                from->presentViewController(page, true, nullptr);
            }
        },
        controller);
}

void gotoGamePageWithGameId(UIViewController& controller, const std::optional<std::string>& gameId,
                            bool hidesBottomBarWhenPushed) {
    ZUN_ASSERT_MAIN_THREAD();
    auto page = ZUNScreenRegistry::make(kGameScreen, Json{{"gameId", gameId ? Json(*gameId) : Json()}});
    if (!page) {
        ZUNProgressHUD::showErrorWithStatus("not available: game page");
        return;
    }
    if (hidesBottomBarWhenPushed) page->setHidesBottomBarWhenPushed(true);
    if (auto navigation = controller.navigationController()) navigation->pushViewController(page, true);
}
