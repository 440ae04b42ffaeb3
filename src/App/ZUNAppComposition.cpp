#include "App/ZUNAppComposition.h"

#include <typeinfo>

#include "App/ZUNAppAccountScreenServices.h"
#include "App/ZUNAppCompositionUserInfo.h"
#include "General/Application/AppDelegate.h"
#include "General/Application/ZUNShellServices.h"
#include "General/Base/Database/ZUNSharedDatabase.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/RootTabBar/ZUNUITabbarController.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "General/Spotlight/ZUNSearchManager.h"
#include "General/Web/Screenshot/ZUNScreenShotManager.h"
#include "General/Web/Screenshot/ZUNScreenShotServices.h"
#include "General/Web/Share/ZUNShareServices.h"
#include "General/Web/WebPage/ZUNWebPageServices.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/PlatformStoryboardRegistry.h"
#include "Platform/UIKit/UIViewController.h"
#include "Sections/Chat/Cells/ZUNChatMessageCellImageContentManager.h"
#include "Sections/Chat/Conversations/ZUNChatConversationListViewController.h"
#include "Sections/Chat/Login/ZUNChatLoginManager.h"
#include "Sections/Chat/Model/WrenletImageMessage+ZUN.h"
#include "Sections/Chat/Model/ZUNChatDatabase.h"
#include "Sections/Chat/Model/ZUNChatMessageAddedWatcher.h"
#include "Sections/Chat/Page/ZUNChatViewController.h"
#include "Sections/Chat/Tasks/ZUNChatNotificationHandler.h"
#include "Sections/Chat/Tasks/ZUNChatTaskServices.h"
#include "Sections/Discovery/Main/ZUNDiscoveryMainViewController.h"
#include "Sections/Discovery/Video/ZUNDiscoveryVideoScreens.h"
#include "Sections/DisplayWall/Activity/ZUNActivityByIDViewController.h"
#include "Sections/DisplayWall/Activity/ZUNWallImageViewController.h"
#include "Sections/DisplayWall/MyUploads/ZUNMyUploadsViewController.h"
#include "Sections/DisplayWall/OperationBar/ZUNOperationView.h"
#include "Sections/DisplayWall/PastActivities/ZUNPastActivitiesTableViewController.h"
#include "Sections/DisplayWall/SendPhoto/ZUNSendPhotoViewController.h"
#include "Sections/DisplayWall/Upload/ZUNDisplayWallUploadsDatabaseManager.h"
#include "Sections/ExpertHelp/Area/ZUNExpertHelpRootViewController.h"
#include "Sections/Friends/FindFriends/Entry/ZUNFindFriendEntryViewController.h"
#include "Sections/Friends/FindFriends/Page/ZUNFindFriendViewController.h"
#include "Sections/Friends/List/ZUNFriendListViewController.h"
#include "Sections/Friends/Manager/ZUNFriendRequestBadge.h"
#include "Sections/Friends/Notifications/ZUNFriendNotificationHandler.h"
#include "Sections/Friends/Notifications/ZUNFriendRequestNotificationHandler.h"
#include "Sections/Friends/Requests/ZUNFriendRequestListViewController.h"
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
#include "Sections/Games/MyGames/ZUNMyGamesViewController.h"
#include "Sections/Homepages/ViewController/ZUNHomepageScreens.h"
#include "Sections/Messages/Centre/ZUNMySpaceNewsViewController.h"
#include "Sections/Messages/InApp/ZUNInAppNotificationManager.h"
#include "Sections/Messages/Information/ZUNInfomationPostViewController.h"
#include "Sections/Messages/MyMessages/ZUNMyMessageViewController.h"
#include "Sections/Messages/Notifications/ZUNNotificationManager.h"
#include "Sections/Messages/System/ZUNSystemNotificationViewController.h"
#include "Sections/MySpace/Album/ZUNShowAlbumViewController.h"
#include "Sections/MySpace/Bookmarks/ZUNMyBookmarksViewController.h"
#include "Sections/MySpace/Gifts/ZUNMyGiftsTableViewController.h"
#include "Sections/MySpace/MainTab/ZUNMySpaceMainServices.h"
#include "Sections/MySpace/MainTab/ZUNMySpaceMainTableViewController.h"
#include "Sections/MySpace/Verification/ZUNAuthenticationCompletionDegreeViewController.h"
#include "Sections/MySpace/Verification/ZUNPersonAuthenticationViewController.h"
#include "Sections/Presents/Assets/ZUNUserAssetManager.h"
#include "Sections/Presents/Assets/ZUNUserAssetModel.h"
#include "Sections/Presents/Exchange/ZUNEarnDiamondViewController.h"
#include "Sections/Presents/Exchange/ZUNExchangeFlowerViewController.h"
#include "Sections/Presents/FlowerAccount/ZUNPresentFlowerAccountViewController.h"
#include "Sections/Presents/FlowerAccount/ZUNPresentFlowerReceivedViewController.h"
#include "Sections/Presents/FlowerRanking/ZUNPresentFlowerRankingListViewController.h"
#include "Sections/Presents/Ranking/ZUNRankingListEntryViewController.h"
#include "Sections/Presents/Ranking/ZUNRankingListViewController.h"
#include "Sections/Recruitment/ViewController/RecruitmentScreens.h"
#include "Sections/Shared/Comments/ViewController/ZUNCommentScreens.h"
#include "Sections/Shared/Discovery/ViewController/ZUNArticleListViewController.h"
#include "Sections/Shared/Discovery/ViewController/ZUNArticleViewController.h"
#include "Sections/Shared/Discovery/ViewController/ZUNDiscoveryActivityListViewController.h"
#include "Sections/Shared/Discovery/ViewController/ZUNGalleryViewController.h"
#include "Sections/Shared/Games/Model/ZUNAppScanner.h"
#include "Sections/Shared/Media/ViewController/ZUNAlbumOperationBar.h"
#include "Sections/Shared/Media/ViewController/ZUNMediaScreens.h"
#include "Sections/Shared/Media/ViewController/ZUNPhotoBrowserViewController.h"
#include "Sections/Shared/MySpace/Badges/ZUNMySpaceBadgeManager.h"
#include "Sections/Shared/PhotoPicking/ViewController/ZUNAPCAssetBrowsable.h"
#include "Sections/Shared/PhotoPicking/ViewController/ZUNLibraryImagePickerController.h"
#include "Sections/Shared/Presents/Manager/ZUNPresentManager.h"
#include "Sections/VoiceIntroduction/Recorder/ZUNMySpaceVoiceViewController.h"
#include "Sections/Zones/AddZones/ZUNMyGameEmptyViewController.h"
#include "Sections/Zones/List/ZUNSpecialAreaListViewController.h"
#include "Sections/Zones/Page/ZUNSpecialAreaViewController.h"
#include "Sections/Zones/RoleList/ZUNRoleListTableViewController.h"
#include "Sections/Zones/RootPage/ZUNSpecialAreaRootViewController.h"
#include "Sections/Zones/Services/ZUNZoneServices.h"
#include "Sections/Zones/StoreSheet/ZUNSKStoreProductViewController.h"
#include "Wrenlet/Account/WrenletAccount.h"
#include "Wrenlet/Messages/WrenletConversation.h"
#include "Wrenlet/Messages/WrenletConversationManager.h"
#include "Wrenlet/Messages/WrenletMessageManager.h"
#include "Wrenlet/SDK/WrenletLoginManager.h"
#include "Wrenlet/SDK/WrenletSDK.h"

namespace {

// The album browser's bar is the display walls' operation bar.
class AppCompositionAlbumOperationBar : public ZUNAlbumOperationBar {
public:
    explicit AppCompositionAlbumOperationBar(std::shared_ptr<ZUNOperationView> bar) : bar_(std::move(bar)) {}
    std::shared_ptr<UIView> view() const override { return bar_; }
    void updateData(const ZUNAlbumOperationState& state) override {
        copyState(state, *bar_->model());
        bar_->updateData();
    }
    static void copyState(const ZUNAlbumOperationState& state, ZUNCardCellOperationModel& model) {
        model.identifier = state.identifier ? Json(*state.identifier) : Json();
        model.targetType = state.targetType.value_or("");
        model.liked = state.liked;
        model.bookmarked = state.bookmarked;
        model.likeCount = state.likeCount;
        model.commentCount = state.commentCount;
        model.canNotBeLiked = state.canNotBeLiked;
    }

private:
    std::shared_ptr<ZUNOperationView> bar_;
};

void appCompositionInstallAlbumOperationBar() {
    ZUNAlbumOperationBarServices::shared().makeOperationBar =
        [](CGRect frame, const ZUNAlbumOperationState& state, const std::vector<std::string>& types,
           std::vector<ZUNAlbumOperationBar::ButtonBlock> blocks, std::vector<bool> enabled,
           long style) -> std::shared_ptr<ZUNAlbumOperationBar> {
        auto model = std::make_shared<ZUNCardCellOperationModel>();
        AppCompositionAlbumOperationBar::copyState(state, *model);
        std::vector<ZUNOperationView::Operation> operations(blocks.begin(), blocks.end());
        auto bar = ZUNOperationView::initWithFrame(frame, model, types, std::move(operations), enabled,
                                                   static_cast<std::uint8_t>(style));
        if (!bar) return nullptr;
        bar->updateData();
        return std::make_shared<AppCompositionAlbumOperationBar>(bar);
    };
}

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
// flower store (made, with its midnight timer, on first use) and the asset
// manager (diamonds and their reward). The flower ranking ("flower-ranking",
// the discovery feed's flower section), the flower account and the
// real-person verification page ("cert", "cert-ref", verification icons), its
// completion degree page ("cert-profile") and the diamond-to-flower exchange by
// name.
void appCompositionInstallPresents() {
    auto& shell = ZUNShellServices::shared();
    if (!shell.presentUpdateWhenUserChange) {
        shell.presentUpdateWhenUserChange = [] {
            ZUNPresentManager::manager()->updateWhenUserChange();
            ZUNUserAssetManager::manager()->updateWhenUserChange();
        };
    }
    // Once the profile of a newly logged-in user is current, the store asks
    // for that user (the login change may come before the profile).
    static bool profileListener = false;
    if (!profileListener) {
        profileListener = true;
        static const auto target = std::make_shared<NSObject>();
        ZUNUserInfoManager::manager()->addUserInfoDidChangeForTarget(target, [](const auto&) {
            ZUNPresentManager::manager()->updateWhenProfileChanges();
            ZUNUserAssetManager::manager()->updateWhenProfileChanges();
        });
    }
    ZUNPresentFlowerRankingListViewController::registerScreen();
    ZUNPresentFlowerAccountViewController::registerScreen();
    ZUNPersonAuthenticationViewController::registerScreen();
    ZUNAuthenticationCompletionDegreeViewController::registerScreen();
    ZUNExchangeFlowerViewController::registerScreen();
    ZUNEarnDiamondViewController::registerScreen();
}

// The friend list and its requests screen by name, and the friend picker that
// sharing and the screenshot offer use.
void appCompositionInstallFriends() {
    ZUNFriendListViewController::registerScreen();
    ZUNFriendRequestListViewController::registerScreen();
    // The entry card, as the friend list and the requests screen show it.
    ZUNScreenRegistry::registerScreen(
        "ZUNFindFriendEntryViewController", [](const Json& arguments) -> std::shared_ptr<UIViewController> {
            const bool darkStyle = arguments.is_object() && arguments.value("darkStyle", false);
            std::optional<std::string> from;
            if (arguments.is_object() && arguments.contains("from") && arguments["from"].is_string())
                from = arguments["from"].get<std::string>();
            return ZUNFindFriendEntryViewController::initWithDarkStyle(darkStyle, from);
        });
    // The friend-request count lives with the mine tab's other badges.
    auto& badge = ZUNFriendRequestBadgeServices::shared();
    if (!badge.friendRequestBadge)
        badge.friendRequestBadge = [] {
            return static_cast<long>(ZUNMySpaceBadgeManager::manager()->friendRequestBadge());
        };
    if (!badge.setFriendRequestBadge) {
        badge.setFriendRequestBadge = [](long count) {
            ZUNMySpaceBadgeManager::manager()->setFriendRequestBadge(static_cast<std::int32_t>(count));
        };
    }
    auto& share = ZUNShareServices::shared();
    if (!share.pickFriend) {
        share.pickFriend = [](const std::shared_ptr<UIViewController>& from, ZUNShareServices::FriendPicked picked) {
            ZUNFriendListViewController::pickFriendFromViewController(
                from, [picked](const std::shared_ptr<ZUNUserInfoModel>& user) {
                    if (picked) picked(user);
                });
        };
    }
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
    const auto installed = ZUNAccountScreenServices::shared();
    const ZUNAccountScreenServices* services = installed.get();
    if (typeid(*services) == typeid(ZUNAccountScreenServices)) {
        ZUNAccountScreenServices::setShared(std::make_shared<ZUNAppAccountScreenServices>());
    }
}

// Web pages' "download_game": the store sheet, closing itself when the player
// is done.
// The chat page, for the chat tasks (a pushed chat, the frontmost chat's peer).
void appCompositionInstallChatPage() {
    // By name, for the find-friends page, its match screen and the message
    // centre (the peer's id and, when known, the profile), with the
    // conversation list the message centre shows.
    ZUNChatViewController::registerScreen();
    ZUNChatConversationListViewController::registerScreen();
    auto& tasks = ZUNChatTaskServices::shared();
    tasks.makeChatPage = [](const std::string& userId) -> std::shared_ptr<UIViewController> {
        return ZUNChatViewController::initWithUserId(userId);
    };
    tasks.makeChatPageWithUser =
        [](const std::shared_ptr<ZUNUserInfoModel>& user) -> std::shared_ptr<UIViewController> {
        return ZUNChatViewController::initWithUserInfo(user);
    };
    tasks.chatPageUserId = [](const std::shared_ptr<UIViewController>& controller) -> std::optional<std::string> {
        if (const auto page = std::dynamic_pointer_cast<ZUNChatViewController>(controller)) return page->userId();
        return std::nullopt;
    };
}

void appCompositionInstallStoreSheet() {
    auto& web = ZUNWebPageServices::shared();
    if (!web.showStoreProduct) {
        web.showStoreProduct = [](const std::shared_ptr<UIViewController>& from, const Json& iTunesId) {
            (void)ZUNSKStoreProductViewController::showClosingItself(from, iTunesId);
        };
    }
}

// Remote notifications go to the dispatcher; the my-space checks of messages,
// system notifications and information posts, the badge counters and the
// in-app banner are the messages section's.
void appCompositionInstallMessages() {
    auto& shell = ZUNShellServices::shared();
    if (!shell.notificationCategories)
        shell.notificationCategories = [] { return ZUNNotificationManager::manager()->notificationCategorys(); };
    if (!shell.clearAllNotifications)
        shell.clearAllNotifications = [] { ZUNNotificationManager::manager()->clearAllNotifications(); };
    if (!shell.handleNotification) {
        shell.handleNotification = [](const Json& payload, std::function<void(UIBackgroundFetchResult)> completion) {
            (void)ZUNNotificationManager::manager()->handleNotification(payload, std::move(completion));
        };
    }
    if (!shell.handleNotificationAction) {
        shell.handleNotificationAction = [](const std::string& identifier, const Json& payload,
                                            const Json& responseInfo, std::function<void()> completion) {
            (void)ZUNNotificationManager::manager()->handleActionWithIdentifier(identifier, payload, responseInfo,
                                                                                std::move(completion));
        };
    }
    if (!shell.checkMySpaceNews) {
        shell.checkMySpaceNews = [] {
            ZUNMyMessageViewController::checkNewMessage(nullptr, false);
            ZUNSystemNotificationViewController::checkNewSystemNotificationWithCompletion(nullptr);
            ZUNInfomationPostViewController::checkNewInformationPost();
            ZUNFriendRequestListViewController::checkFriendRequestCountWithCompletion(nullptr);
            ZUNPresentFlowerReceivedViewController::checkReceivedCount();
        };
    }
    // The message centre ("my_message"), its lists by name, and the
    // notification list on its own ("system_notification").
    ZUNMySpaceNewsViewController::registerScreen();
    ZUNMyMessageViewController::registerScreen();
    ZUNSystemNotificationViewController::registerScreen();
    // A display wall ("wall") and one of its photos ("wall-image").
    ZUNActivityByIDViewController::registerScreen();
    appCompositionInstallAlbumOperationBar();
    ZUNWallImageViewController::registerScreen();
    ZUNMyUploadsViewController::registerScreen();
    // The chat tasks switch the message centre to a chat.
    auto& tasks = ZUNChatTaskServices::shared();
    if (!tasks.isMessageCentre) {
        tasks.isMessageCentre = [](const std::shared_ptr<UIViewController>& controller) {
            return std::dynamic_pointer_cast<ZUNMySpaceNewsViewController>(controller) != nullptr;
        };
    }
    if (!tasks.beginOrSubstituteChat) {
        tasks.beginOrSubstituteChat = [](const std::shared_ptr<UIViewController>& centre, const std::string& userId) {
            if (const auto news = std::dynamic_pointer_cast<ZUNMySpaceNewsViewController>(centre))
                news->beginOrSubstituteChatWithUserId(userId);
        };
    }
    // The chat and friend pushes are their sections' own handlers.
    auto notifications = ZUNNotificationManager::manager();
    notifications->registerNotificationHandler(ZUNChatNotificationHandler::handler());
    notifications->registerNotificationHandler(ZUNFriendRequestNotificationHandler::handler());
    notifications->registerNotificationHandler(ZUNFriendNotificationHandler::handler());
    if (!shell.clearMySpaceBadges) shell.clearMySpaceBadges = [] { ZUNMySpaceBadgeManager::manager()->clear(); };
    if (!shell.setUploadBadge) {
        shell.setUploadBadge = [](long count) {
            ZUNMySpaceBadgeManager::manager()->setUploadBadge(static_cast<std::int32_t>(count));
        };
    }
    auto& screenShot = ZUNScreenShotServices::shared();
    if (!screenShot.showNotification) {
        screenShot.showNotification = [](const std::shared_ptr<ZUNInAppNotificationDefaultItem>& item) {
            ZUNInAppNotificationManager::manager()->showNotification(item);
        };
    }
    if (!screenShot.cancleAutoDismiss)
        screenShot.cancleAutoDismiss = [] { ZUNInAppNotificationManager::manager()->cancleAutoDismiss(); };
    if (!screenShot.currentNotificationItem) {
        screenShot.currentNotificationItem = [] {
            return std::dynamic_pointer_cast<ZUNInAppNotificationDefaultItem>(
                ZUNInAppNotificationManager::manager()->currentNotificationItem());
        };
    }
    auto& tabBar = ZUNRootTabBarServices::shared();
    if (!tabBar.mySpaceBadgeCounters) {
        tabBar.mySpaceBadgeCounters = [] {
            auto badges = ZUNMySpaceBadgeManager::manager();
            ZUNRootTabBarServices::BadgeCounters counters;
            counters.chatBadge = badges->chatBadge();
            counters.friendRequestBadge = badges->friendRequestBadge();
            counters.flowerReceivedBadge = badges->flowerReceivedBadge();
            counters.messageBadge = badges->messageBadge();
            counters.systemNotificationBadge = badges->systemNotificationBadge();
            counters.pushBadge = badges->pushBadge();
            counters.uploadBadge = badges->uploadBadge();
            return counters;
        };
    }
}

// Display walls: the launch counts the user's stored wall-photo sends for the
// upload badge, the store follows every send's outcome from the start, and
// the send-photo screen and a game's past activities are scenes of the
// "DisplayWall" storyboard.
void appCompositionInstallDisplayWalls() {
    auto& shell = ZUNShellServices::shared();
    if (!shell.displayWallUploadCount) {
        shell.displayWallUploadCount = [](const std::string& userId) {
            return static_cast<long>(
                ZUNDisplayWallUploadsDatabaseManager::displayWallUploadsFromDatabase(userId).size());
        };
    }
    ZUNDisplayWallUploadsDatabaseManager::listenForSendResults();
    ZUNSendPhotoViewController::registerScene();
    ZUNPastActivitiesTableViewController::registerScene();
    // The activity page's picture goes to the send-photo screen; a past
    // activity opens its activity page.
    ZUNActivityByIDViewController::sendPhotoScreenMaker() =
        [](ZUNActivityByIDViewController::SendPhotoRequest request) -> std::shared_ptr<UIViewController> {
        const auto factory = PlatformStoryboardRegistry::sceneFactory(ZUNSendPhotoViewController::kStoryboardName,
                                                                      ZUNSendPhotoViewController::kSceneIdentifier);
        auto screen = factory ? std::dynamic_pointer_cast<ZUNSendPhotoViewController>(factory()) : nullptr;
        if (!screen) return nullptr;
        if (request.image) screen->imageArray = {request.image};
        screen->activity = request.activity;
        screen->fromType = request.fromType;
        screen->sendAction = std::move(request.sendAction);
        return screen;
    };
    ZUNPastActivitiesTableViewController::makeActivityPage() =
        [](const std::string& activityId) -> std::shared_ptr<UIViewController> {
        auto page = ZUNActivityByIDViewController::initWithEntryParams(Json{{"wall_id", activityId}});
        page->showOtherActivities = false;  // the list it came from is the other activities
        return page;
    };
}

// The chat login at launch (it follows login changes by itself from then on),
// the drafts store's preload right after it, the search index's chat partners
// and the conversation list the chat tasks open.
void appCompositionInstallChat() {
    auto& shell = ZUNShellServices::shared();
    if (!shell.chatLogin) {
        shell.chatLogin = [] {
            ZUNChatLoginManager::manager()->loginIfNeeded();
            ZUNChatDatabase::database()->syncronize();
        };
    }
    // The shared user table's one-time copy of the drafts store's old users.
    ZUNSharedDatabase::setChatStoreUsersProvider([] {
        std::vector<ZUNSharedDatabase::Record> users;
        for (auto& user : ZUNChatDatabase::database()->allUsers()) users.push_back(std::move(user));
        return users;
    });
    // The library's unread total is the mine tab's chat badge.
    auto& login = ZUNChatLoginServices::shared();
    if (!login.setChatBadge) {
        login.setChatBadge = [](unsigned long count) {
            ZUNMySpaceBadgeManager::manager()->setChatBadge(static_cast<std::int32_t>(count));
        };
    }
    // Thumbnails are made at the size the image bubble shows them.
    if (!login.thumbnailSizeForImageSize) {
        login.thumbnailSizeForImageSize = &ZUNChatMessageCellImageContentManager::thumbnailSizeForImageSize;
    }
    // Sharing to a friend and the screenshot offer send through the chat
    // library, and the offer watches the conversation for its picture.
    auto& share = ZUNShareServices::shared();
    if (!share.sendChatMessage) {
        share.sendChatMessage = [](const std::string& body, const ZUNChatAddress& address) {
            (void)WrenletSDK::sharedSDK()->messageManager()->sendMessage(
                body, WrenletAccount::accountWithUser(address.user, address.domain));
        };
    }
    auto& screenShot = ZUNScreenShotServices::shared();
    if (!screenShot.sendImage) {
        screenShot.sendImage = [](const std::shared_ptr<UIImage>& image, const ZUNChatAddress& address) {
            (void)WrenletSDK::sharedSDK()->messageManager()->sendImage(
                image, WrenletAccount::accountWithUser(address.user, address.domain),
                WrenletImageMessage_compatibleText());
        };
    }
    if (!screenShot.createMessageViewer) {
        screenShot.createMessageViewer = [](const ZUNChatAddress& address, std::uint64_t capacity,
                                            std::function<void()> messageAdded) -> std::shared_ptr<NSObject> {
            return ZUNChatMessageAddedWatcher::watch(*WrenletSDK::sharedSDK()->messageManager(),
                                                     WrenletAccount::accountWithUser(address.user, address.domain),
                                                     capacity, std::move(messageAdded));
        };
    }
    // The search index's chat partners: the library's logged-in user and the
    // partners of its conversations, most recent first.
    auto& search = ZUNSearchManager::sources();
    if (!search.chatUserId) {
        search.chatUserId = []() -> std::optional<std::string> {
            const auto account = WrenletSDK::sharedSDK()->loginManager()->userAccount();
            return account ? std::optional<std::string>(account->user()) : std::nullopt;
        };
    }
    if (!search.conversationPartnerIds) {
        search.conversationPartnerIds = [] {
            std::vector<std::string> partners;
            const auto viewer = WrenletSDK::sharedSDK()->conversationManager()->createConversationViewer();
            for (std::uint64_t i = 0; viewer && i < viewer->count(); ++i) {
                const auto conversation = viewer->objectAtIndex(i);
                if (conversation && conversation->chatAccount())
                    partners.push_back(conversation->chatAccount()->user());
            }
            return partners;
        };
    }
    auto& tasks = ZUNChatTaskServices::shared();
    if (!tasks.makeConversationList) {
        tasks.makeConversationList = []() -> std::shared_ptr<UIViewController> {
            return ZUNChatConversationListViewController::create();
        };
    }
}

// The mine tab and the screens its rows open by name.
void appCompositionInstallMine() {
    ZUNMyGiftsTableViewController::registerScreen();
    ZUNMyBookmarksViewController::registerScreen();
    ZUNMySpaceMainTableViewController::registerScreen();
    // The diamond row reads the user's assets (none while nobody is logged in).
    auto& mine = ZUNMySpaceMainServices::shared();
    if (!mine.diamondCount) {
        mine.diamondCount = []() -> std::int64_t {
            auto asset = ZUNUserAssetManager::manager()->userAsset;
            return asset ? asset->countOfAsset(0) : 0;
        };
    }
    if (!mine.remainTaskCount) {
        mine.remainTaskCount = []() -> std::int64_t {
            auto asset = ZUNUserAssetManager::manager()->userAsset;
            return asset ? asset->remainTaskCount() : 0;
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
    ZUNMySpaceVoiceViewController::registerScreen();
    ZUNRankingListViewController::registerScreen();
    ZUNRankingListEntryViewController::registerScreen();
    ZUNHomepageScreens::registerScreens();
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
    ZUNFindFriendViewController::registerScreen();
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
    appCompositionInstallMessages();
    appCompositionInstallDisplayWalls();
    ZUNInfomationPostViewController::registerScreen();
    appCompositionInstallFriends();
    appCompositionInstallChatPage();
    appCompositionInstallChat();
    ZUNZoneServices::installServices();
    ZUNGameForumPostComposerServices::installServices();
    appCompositionInstallUserInfo();
    appCompositionInstallAlbum();
    appCompositionInstallMine();
    ZUNShowAlbumViewController::registerScreen();
}

std::shared_ptr<AppDelegate> ZUNAppComposition::makeApplicationDelegate() {
    install();
    return std::make_shared<AppDelegate>();
}
