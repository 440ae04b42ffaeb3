#include "App/ZUNAppComposition.h"

#include <typeinfo>

#include "App/ZUNAppAccountScreenServices.h"
#include "General/Application/AppDelegate.h"
#include "General/Application/ZUNShellServices.h"
#include "General/Web/Screenshot/ZUNScreenShotManager.h"
#include "General/Web/Screenshot/ZUNScreenShotServices.h"
#include "General/Web/WebPage/ZUNWebPageServices.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIViewController.h"
#include "Sections/Chat/Conversations/ZUNChatConversationListViewController.h"
#include "Sections/Chat/Login/ZUNChatLoginManager.h"
#include "Sections/Chat/Model/ZUNChatDatabase.h"
#include "Sections/Chat/Tasks/ZUNChatTaskServices.h"
#include "Sections/Comments/ViewController/ZUNCommentScreens.h"
#include "Sections/Discovery/Main/ZUNDiscoveryMainViewController.h"
#include "Sections/Discovery/Video/ZUNDiscoveryVideoScreens.h"
#include "Sections/Discovery/ViewController/ZUNArticleListViewController.h"
#include "Sections/Discovery/ViewController/ZUNArticleViewController.h"
#include "Sections/Discovery/ViewController/ZUNDiscoveryActivityListViewController.h"
#include "Sections/Discovery/ViewController/ZUNGalleryViewController.h"
#include "Sections/ExpertHelp/Area/ZUNExpertHelpRootViewController.h"
#include "Sections/GameForum/Composer/ZUNGameForumPostComposerServices.h"
#include "Sections/GameForum/Detail/ZUNGameForumPostDetailNativeViewController.h"
#include "Sections/GameForum/Detail/ZUNGameForumPostDetailViewController.h"
#include "Sections/GameForum/Forum/ZUNGameForumViewController.h"
#include "Sections/GameForum/ForumList/ZUNGameForumListViewController.h"
#include "Sections/GameForum/Lists/ZUNGameForumMyPostListViewController.h"
#include "Sections/GameTools/KDLW/Database/ZUNDataBaseViewController.h"
#include "Sections/GameTools/KDLW/Formation/Editor/ZUNKDLWHeroFormPickingViewController.h"
#include "Sections/GameTools/KDLW/HeroPages/ZUNKDLWHeroFormHeroViewController.h"
#include "Sections/GameTools/KDLW/Lineup/ZUNKDLWLineupDetailViewController.h"
#include "Sections/GameTools/KDLW/Lineup/ZUNKDLWLineupRaidersViewController.h"
#include "Sections/GameTools/PRXE/Army/ZUNPRXEArmConfigCollectionViewController.h"
#include "Sections/GameTools/PRXE/Database/ZUNPRXEDatabaseEntryViewController.h"
#include "Sections/GameTools/PRXE/Lineups/ZUNGeneralCollocationViewController.h"
#include "Sections/GameTools/PRXE/Lineups/ZUNPRXELineupDetailViewController.h"
#include "Sections/GameTools/PRXE/Mine/ZUNDeployGeneralMineTableViewController.h"
#include "Sections/GameTools/Role/ZUNRoleDetailViewController.h"
#include "Sections/GameTools/VMRT/Builds/ZUNVMRTDetailViewController.h"
#include "Sections/GameTools/VMRT/Builds/ZUNVMRTRootViewController.h"
#include "Sections/GameTools/VMRT/Publish/ZUNVMRTSimulatorPublishViewController.h"
#include "Sections/Games/GameList/ZUNGameListViewController.h"
#include "Sections/Games/GamePage/ZUNGameViewController.h"
#include "Sections/Games/Model/ZUNAppScanner.h"
#include "Sections/Games/MyGames/ZUNMyGamesViewController.h"
#include "Sections/Media/ViewController/ZUNMediaScreens.h"
#include "Sections/Media/ViewController/ZUNPhotoBrowserViewController.h"
#include "Sections/PhotoPicking/ViewController/ZUNAPCAssetBrowsable.h"
#include "Sections/PhotoPicking/ViewController/ZUNLibraryImagePickerController.h"
#include "Sections/Presents/Manager/ZUNPresentManager.h"
#include "Sections/Recruitment/ViewController/RecruitmentScreens.h"
#include "Sections/Zones/AddZones/ZUNMyGameEmptyViewController.h"
#include "Sections/Zones/List/ZUNSpecialAreaListViewController.h"
#include "Sections/Zones/Page/ZUNSpecialAreaViewController.h"
#include "Sections/Zones/RoleList/ZUNRoleListTableViewController.h"
#include "Sections/Zones/RootPage/ZUNSpecialAreaRootViewController.h"
#include "Sections/Zones/Services/ZUNZoneServices.h"
#include "Sections/Zones/StoreSheet/ZUNSKStoreProductViewController.h"

namespace {

// One photo, zooming out of the screenshot banner's thumbnail.
void appCompositionPresentScreenShot(const std::shared_ptr<ZUNAPCAsset>& asset,
                                     const std::shared_ptr<UIViewController>& from,
                                     const std::shared_ptr<ZUNScreenShotManager>& zoomSource) {
    if (!asset || !from) return;
    auto browser = ZUNPhotoBrowserViewController::initWithPhotos({ZUNAPCAssetBrowsable::initWithAsset(asset)}, 0);
    browser->setSaveImageWhenLongPress(false);
    browser->showPageNumber = false;
    browser->presentedWithImageZoomTransitionFromViewController(from, zoomSource);
}

void appCompositionInstallScreenShotServices() {
    auto& services = ZUNScreenShotServices::shared();
    if (!services.createDataSource) services.createDataSource = ZUNLibraryImagePickerController::createDataSource;
    if (!services.presentPhotoBrowser) services.presentPhotoBrowser = appCompositionPresentScreenShot;
}

void appCompositionInstallPhotoPicker() {
    auto& shell = ZUNShellServices::shared();
    if (!shell.configurePhotoPicker)
        shell.configurePhotoPicker = [] { ZUNLibraryImagePickerController::configureForApp(); };
}

// The daily login reward: the launch's step and its login listener ask the
// flower store (made, with its midnight timer, on first use).
void appCompositionInstallPresents() {
    auto& shell = ZUNShellServices::shared();
    if (!shell.presentUpdateWhenUserChange)
        shell.presentUpdateWhenUserChange = [] { ZUNPresentManager::manager()->updateWhenUserChange(); };
}

// The launch's choice of the first tab counts the installed publisher games
// (the scanner is made, and scans, at its first use).
void appCompositionInstallGameScanner() {
    auto& shell = ZUNShellServices::shared();
    if (!shell.installedAppsGameCode)
        shell.installedAppsGameCode = [] { return ZUNAppScanner::scanner()->installedAppsGameCode(); };
}

void appCompositionInstallAccountServices() {
    // The base class answers "not available" for everything: only that one is
    // replaced, so services a test or host installed stay.
    if (typeid(*ZUNAccountScreenServices::shared()) == typeid(ZUNAccountScreenServices)) {
        ZUNAccountScreenServices::setShared(std::make_shared<ZUNAppAccountScreenServices>());
    }
}

// Web pages' "download_game": the store sheet, closing itself when the player
// is done.
void appCompositionInstallStoreSheet() {
    auto& web = ZUNWebPageServices::shared();
    if (!web.showStoreProduct) {
        web.showStoreProduct = [](const std::shared_ptr<UIViewController>& from, const Json& iTunesId) {
            (void)ZUNSKStoreProductViewController::showClosingItself(from, iTunesId);
        };
    }
}

// The chat login at launch (it follows login changes by itself from then on),
// the drafts store's preload right after it, and the conversation list the
// chat tasks open.
void appCompositionInstallChat() {
    auto& shell = ZUNShellServices::shared();
    if (!shell.chatLogin) {
        shell.chatLogin = [] {
            ZUNChatLoginManager::manager()->loginIfNeeded();
            ZUNChatDatabase::database()->syncronize();
        };
    }
    auto& tasks = ZUNChatTaskServices::shared();
    if (!tasks.makeConversationList) {
        tasks.makeConversationList = []() -> std::shared_ptr<UIViewController> {
            return ZUNChatConversationListViewController::create();
        };
    }
}

}  // namespace

void ZUNAppComposition::install() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNMediaScreens::registerScreens();
    ZUNMediaScreens::installServices();
    ZUNCommentScreens::installServices();
    RecruitmentScreens::registerScreens();
    ZUNExpertHelpScreens::registerScreens();
    ZUNDiscoveryVideoScreens::registerScreens();
    ZUNGalleryViewController::registerScreen();
    ZUNArticleViewController::registerScreen();
    ZUNArticleListViewController::registerScreen();
    ZUNDiscoveryMainViewController::registerScreen();
    ZUNDiscoveryActivityListViewController::registerScreen();
    ZUNGameListViewController::registerScreen();
    ZUNSpecialAreaListViewController::registerScreen();
    ZUNMyGamesViewController::registerScreen();
    ZUNSpecialAreaRootViewController::registerScreen();
    ZUNSpecialAreaViewController::registerScreen();
    ZUNMyGameEmptyViewController::registerScreen();
    ZUNRoleListTableViewController::registerScreen();
    ZUNGameForumMyPostListViewController::registerScreen();
    ZUNGameForumViewController::registerScreen();
    ZUNGameViewController::registerScreen();
    ZUNRoleDetailViewController::registerScreen();
    ZUNKDLWLineupRaidersViewController::registerScreen();
    ZUNKDLWLineupDetailViewController::registerScreen();
    ZUNVMRTDetailViewController::registerScreen();
    ZUNVMRTRootViewController::registerScreen();
    ZUNVMRTSimulatorPublishViewController::registerScreen();
    ZUNKDLWDatabaseEntryViewController::registerScreen();
    ZUNGameForumPostDetailNativeViewController::registerScreen();
    ZUNGameForumPostDetailViewController::registerScreen();
    ZUNGameForumListViewController::registerScreen();
    ZUNGameForumListViewControllerWebVersion::registerScreen();
    ZUNKDLWHeroFormPickingViewController::registerScreen();
    ZUNKDLWHeroFormHeroViewController::registerScreen();
    ZUNPRXEDatabaseEntryViewController::registerScreens();
    ZUNGeneralCollocationViewController::registerScreen();
    ZUNPRXELineupDetailViewController::registerScreen();
    ZUNPRXEArmConfigCollectionViewController::registerScreen();
    ZUNDeployGeneralMineTableViewController::installInLineupHome();
    appCompositionInstallStoreSheet();
    appCompositionInstallScreenShotServices();
    appCompositionInstallAccountServices();
    appCompositionInstallPhotoPicker();
    appCompositionInstallPresents();
    appCompositionInstallGameScanner();
    appCompositionInstallChat();
    ZUNZoneServices::installServices();
    ZUNGameForumPostComposerServices::installServices();
}

std::shared_ptr<AppDelegate> ZUNAppComposition::makeApplicationDelegate() {
    install();
    return std::make_shared<AppDelegate>();
}
