#include <gtest/gtest.h>

#include "App/ZUNAppAccountScreenServices.h"
#include "App/ZUNAppComposition.h"
#include "General/Account/ZUNAccountScreenServices.h"
#include "General/Application/ZUNShellServices.h"
#include "General/Media/ZUNPhotoBrowserServices.h"
#include "General/Media/ZUNWebImageModel.h"
#include "General/Router/ZUNAppEventLog.h"
#include "General/Router/ZUNEntryHandler.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "General/Spotlight/ZUNSearchManager.h"
#include "General/Web/Screenshot/ZUNScreenShotServices.h"
#include "General/Web/Share/ZUNShareServices.h"
#include "General/Web/WebPage/ZUNWebPageServices.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/Photos/PHPhotoLibrary.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UICollectionView.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIViewController.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"
#include "SDKs/CorvaneShare/CorvaneShareManager.h"
#include "SDKs/CorvaneShare/CorvaneShareView.h"
#include "Sections/Chat/Tasks/ZUNChatTaskServices.h"
#include "Sections/DisplayWall/Activity/ZUNActivityByIDViewController.h"
#include "Sections/DisplayWall/MyUploads/ZUNMyUploadsViewController.h"
#include "Sections/DisplayWall/PastActivities/ZUNPastActivitiesTableViewController.h"
#include "Sections/ExpertHelp/Area/ZUNExpertHelpEntryListViewController.h"
#include "Sections/ExpertHelp/Area/ZUNExpertHelpRootViewController.h"
#include "Sections/Friends/FindFriends/Page/ZUNFindFriendViewController.h"
#include "Sections/Messages/Centre/ZUNMySpaceNewsViewController.h"
#include "Sections/Messages/MyMessages/ZUNMyMessageViewController.h"
#include "Sections/Messages/System/ZUNSystemNotificationViewController.h"
#include "Sections/MySpace/Bookmarks/ZUNMyBookmarksViewController.h"
#include "Sections/MySpace/Gifts/ZUNMyGiftsTableViewController.h"
#include "Sections/MySpace/MainTab/ZUNMySpaceMainServices.h"
#include "Sections/MySpace/MainTab/ZUNMySpaceMainTableViewController.h"
#include "Sections/Presents/FlowerAccount/ZUNPresentFlowerAccountViewController.h"
#include "Sections/Presents/FlowerRanking/ZUNPresentFlowerRankingListViewController.h"
#include "Sections/Recruitment/Foundation/AppInfo.h"
#include "Sections/Recruitment/ViewController/ZPMainViewController.h"
#include "Sections/Shared/Comments/ViewController/ZUNCommentViewController.h"
#include "Sections/Shared/Media/ViewController/ZUNWebImageModelPhotoBrowserViewController.h"
#include "Sections/Shared/PhotoPicking/Model/ZUNAPCALPhotoLibrary.h"
#include "Sections/Shared/PhotoPicking/Model/ZUNAPCPHPhotoLibrary.h"
#include "Sections/Shared/PhotoPicking/ViewController/ZUNAPCAdaptorAvatarCutterViewController.h"
#include "Sections/Shared/PhotoPicking/ViewController/ZUNPhotoPickerAlbumViewController.h"
#include "Sections/Shared/PhotoPicking/ViewController/ZUNPhotoPickerPostProcessNavigationController.h"
#include "Sections/Shared/PhotoPicking/ViewController/ZUNPhotoPickerViewController.h"
#include "Sections/Shared/Presents/Manager/ZUNPresentManager.h"
#include "Support/HTTP/NetworkReachabilityManager.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

class AppComposition : public PlatformTest {};

TEST_F(AppComposition, InstallsTheSectionsScreensAndServices) {
    EXPECT_FALSE(ZUNScreenRegistry::isAvailable("ZUNWebImageModelPhotoBrowserViewController"));
    EXPECT_FALSE(ZUNPhotoBrowserServices::shared().makeWebImageModelBrowser);
    EXPECT_FALSE(ZUNScreenShotServices::shared().createDataSource);
    EXPECT_FALSE(ZUNScreenShotServices::shared().presentPhotoBrowser);
    EXPECT_FALSE(ZUNWebPageServices::shared().makeCommentList);
    EXPECT_FALSE(std::dynamic_pointer_cast<ZUNAppAccountScreenServices>(ZUNAccountScreenServices::shared()));
    EXPECT_FALSE(ZUNShellServices::shared().presentUpdateWhenUserChange);
    EXPECT_FALSE(ZUNShareServices::shared().sendChatMessage);
    EXPECT_FALSE(ZUNScreenShotServices::shared().sendImage);
    EXPECT_FALSE(ZUNScreenShotServices::shared().createMessageViewer);

    ZUNAppComposition::install();
    ZUNAppComposition::install();  // again: nothing changes

    // Sharing to a friend and the screenshot offer reach the chat library.
    EXPECT_TRUE(ZUNShareServices::shared().sendChatMessage);
    EXPECT_TRUE(ZUNScreenShotServices::shared().sendImage);
    EXPECT_TRUE(ZUNScreenShotServices::shared().createMessageViewer);

    EXPECT_TRUE(ZUNScreenRegistry::isAvailable("ZUNWebImageModelPhotoBrowserViewController"));
    EXPECT_TRUE(ZUNScreenRegistry::isAvailable("ZUNGalleryViewController"));
    EXPECT_TRUE(ZUNScreenRegistry::isAvailable("ZUNArticleViewController"));
    EXPECT_TRUE(ZUNScreenRegistry::isAvailable("ZUNArticleListViewController"));
    EXPECT_TRUE(ZUNScreenRegistry::isAvailable("ZUNDiscoveryActivityListViewController"));
    auto model = std::make_shared<ZUNWebImageModel>();
    model->icon = "https://img.example.com/0.png";
    auto browser = ZUNPhotoBrowserServices::shared().makeWebImageModelBrowser({model, model, model}, 1);
    ASSERT_TRUE(browser);
    auto controller =
        std::dynamic_pointer_cast<ZUNWebImageModelPhotoBrowserViewController>(browser->photoBrowserViewController());
    ASSERT_TRUE(controller);
    EXPECT_EQ(controller->models().size(), 3u);
    EXPECT_EQ(controller->startIndex(), 1);
    EXPECT_TRUE(ZUNScreenShotServices::shared().presentPhotoBrowser);
    EXPECT_TRUE(std::dynamic_pointer_cast<ZUNAppAccountScreenServices>(ZUNAccountScreenServices::shared()));
    // The launch's daily reward step reaches the flower store (nobody is
    // logged in: it asks nothing, and its midnight timer is armed).
    ASSERT_TRUE(ZUNShellServices::shared().presentUpdateWhenUserChange);
    ZUNShellServices::shared().presentUpdateWhenUserChange();
    EXPECT_TRUE(ZUNPresentManager::manager()->presentRequestTimer);
    // Web pages' "load_comment" gets the comment area.
    ASSERT_TRUE(ZUNWebPageServices::shared().makeCommentList);
    auto comments = ZUNWebPageServices::shared().makeCommentList();
    ASSERT_TRUE(comments);
    EXPECT_TRUE(std::dynamic_pointer_cast<ZUNCommentViewController>(comments->viewController()));
    EXPECT_TRUE(comments->commentTableView());
}

TEST_F(AppComposition, TheRecruitmentEntryOpensTheSubAppsRootAsTheCorvaneGameHost) {
    EXPECT_FALSE(ZUNScreenRegistry::isAvailable("ZPMainViewController"));
    ZUNAppComposition::install();
    auto screen = ZUNEntryHandler::handler()->getViewControllerWithEntry(
        {{"type", "my-recruitment"}, {"params", Json::object()}});
    auto root = std::dynamic_pointer_cast<ZPMainViewController>(screen);
    ASSERT_TRUE(root);
    EXPECT_TRUE(root->hidesBottomBarWhenPushed());
    EXPECT_EQ(AppInfo::share()->appName(), "corvaneGame");
    EXPECT_EQ(AppInfo::share()->passport(), "") << "nobody is logged in";
}

TEST_F(AppComposition, TheEncounterEntryOpensTheFindFriendsPageWithItsParameters) {
    EXPECT_FALSE(ZUNScreenRegistry::isAvailable("ZUNFindFriendViewController"));
    ZUNAppComposition::install();
    auto page =
        std::dynamic_pointer_cast<ZUNFindFriendViewController>(ZUNEntryHandler::handler()->getViewControllerWithEntry(
            {{"type", "encounter"}, {"params", {{"user_id", "u3"}, {"game_code", "g10"}, {"from", "zone"}}}}));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->firstUserId(), "u3");
    EXPECT_EQ(page->gameCode(), "g10");
    EXPECT_EQ(page->from(), "zone");
    EXPECT_EQ(ZUNScreenRegistry::screenClassName(page), "ZUNFindFriendViewController");
}

TEST_F(AppComposition, TheFlowerRankingEntryAndTheFlowerAccountOpenByName) {
    EXPECT_FALSE(ZUNScreenRegistry::isAvailable("ZUNPresentFlowerRankingListViewController"));
    EXPECT_FALSE(ZUNScreenRegistry::isAvailable("ZUNPresentFlowerAccountViewController"));
    ZUNAppComposition::install();
    struct Case {
        const char* name;
        Json params;
        std::optional<std::string> gameId;
    };
    const Case cases[] = {
        {"a game", {{"game_id", "123"}}, std::string("123")},
        {"an empty game id", {{"game_id", ""}}, std::nullopt},
        {"a number", {{"game_id", 123}}, std::nullopt},
        {"no params", Json::object(), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto ranking = std::dynamic_pointer_cast<ZUNPresentFlowerRankingListViewController>(
            ZUNEntryHandler::handler()->getViewControllerWithEntry({{"type", "flower-ranking"}, {"params", c.params}}));
        ASSERT_TRUE(ranking);
        EXPECT_EQ(ranking->initialGameId(), c.gameId);
    }
    auto account = std::dynamic_pointer_cast<ZUNPresentFlowerAccountViewController>(
        ZUNScreenRegistry::make("ZUNPresentFlowerAccountViewController", Json{{"beginWithReceivedFlowerTab", true}}));
    ASSERT_TRUE(account);
    EXPECT_TRUE(account->beginWithReceivedFlowerTab);
}

TEST_F(AppComposition, TheMessageEntriesOpenTheMessageCentreAndTheNotificationList) {
    EXPECT_FALSE(ZUNScreenRegistry::isAvailable("ZUNMySpaceNewsViewController"));
    EXPECT_FALSE(ZUNChatTaskServices::shared().isMessageCentre);
    ZUNAppComposition::install();
    auto centre = ZUNEntryHandler::handler()->getViewControllerWithEntry({{"type", "my_message"}});
    ASSERT_TRUE(std::dynamic_pointer_cast<ZUNMySpaceNewsViewController>(centre));
    EXPECT_TRUE(std::dynamic_pointer_cast<ZUNSystemNotificationViewController>(
        ZUNEntryHandler::handler()->getViewControllerWithEntry({{"type", "system_notification"}})));
    EXPECT_TRUE(std::dynamic_pointer_cast<ZUNMyMessageViewController>(
        ZUNScreenRegistry::make("ZUNMyMessageViewController", nullptr)));
    // The chat tasks know the centre, and only the centre.
    const auto& tasks = ZUNChatTaskServices::shared();
    ASSERT_TRUE(tasks.isMessageCentre);
    ASSERT_TRUE(tasks.beginOrSubstituteChat);
    EXPECT_TRUE(tasks.isMessageCentre(centre));
    EXPECT_FALSE(tasks.isMessageCentre(std::make_shared<UIViewController>()));
}

TEST_F(AppComposition, TheExpertHelpEntryOpensTheAreaPageWhenItNamesOne) {
    EXPECT_FALSE(ZUNScreenRegistry::isAvailable("ZUNExpertHelpRootViewController"));
    ZUNAppComposition::install();
    auto open = [](const Json& params) {
        return ZUNEntryHandler::handler()->getViewControllerWithEntry({{"type", "expert-help"}, {"params", params}});
    };
    auto page = std::dynamic_pointer_cast<ZUNExpertHelpRootViewController>(open({{"expert_help_id", "h 1/x"}}));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->helpId(), "h 1/x");
    EXPECT_FALSE(open(Json::object()));
    EXPECT_FALSE(open({{"expert_help_id", ""}}));
    EXPECT_FALSE(open({{"expert_help_id", 7}}));
    auto list = std::dynamic_pointer_cast<ZUNExpertHelpEntryListViewController>(
        ZUNEntryHandler::handler()->getViewControllerWithEntry(
            {{"type", "expert-help-list"}, {"params", {{"game_code", "g1"}}}}));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->gameId(), std::optional<std::string>("g1"));
}

TEST_F(AppComposition, KeepsWhatWasInstalledBefore) {
    struct OwnAccountServices : ZUNAccountScreenServices {};
    auto own = std::make_shared<OwnAccountServices>();
    ZUNAccountScreenServices::setShared(own);
    bool ownBrowser = false;
    ZUNPhotoBrowserServices::shared().makeWebImageModelBrowser = [&](auto, long) {
        ownBrowser = true;
        return std::shared_ptr<ZUNPhotoBrowserScreen>();
    };
    ZUNAppComposition::install();
    EXPECT_EQ(ZUNAccountScreenServices::shared(), own);
    ZUNPhotoBrowserServices::shared().makeWebImageModelBrowser({}, 0);
    EXPECT_TRUE(ownBrowser);
    ZUNPhotoBrowserServices::shared().makeWebImageModelBrowser = nullptr;
}

TEST_F(AppComposition, ThePhotoLibrarySourceIsThePhotosOneFromSystem8AndTheAssetsLibraryOneBelow) {
    ZUNAppComposition::install();
    const auto& create = ZUNScreenShotServices::shared().createDataSource;
    ASSERT_TRUE(create);
    const std::vector<std::pair<std::string, bool>> cases = {
        {"9.3", true}, {"8.0", true}, {"8.10", true}, {"7.1", false}, {"7.10", false}};
    for (const auto& [version, photos] : cases) {
        PlatformDevice::setSystemVersion(version);
        const auto source = create();
        EXPECT_EQ(std::dynamic_pointer_cast<ZUNAPCPHPhotoLibrary>(source) != nullptr, photos) << version;
        EXPECT_EQ(std::dynamic_pointer_cast<ZUNAPCALPhotoLibrary>(source) != nullptr, !photos) << version;
    }
}

TEST_F(AppComposition, TheAccountScreensShareThroughTheShareSheetAndPickTheAvatarThroughTheCutter) {
    auto window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
    auto controller = std::make_shared<UIViewController>();
    window->setRootViewController(controller);
    window->makeKeyAndVisible();
    window->layoutIfNeeded();
    NetworkReachabilityManager::sharedManager()->startMonitoring();
    ZUNAppComposition::install();
    auto services = ZUNAccountScreenServices::shared();

    EXPECT_TRUE(services->initShare());
    int completions = 0;
    EXPECT_FALSE(services->shareText("", controller, [&] { ++completions; })) << "nothing to share";
    ASSERT_TRUE(services->shareText("abc", controller, [&] { ++completions; }));
    advance(CorvaneShareView::kSlideDuration);
    runUntilIdle();
    auto sheet = CorvaneShareManager::sharedManager()->shareView();
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->superview()) << "the share sheet is on screen";
    EXPECT_EQ(completions, 0) << "nothing reported while the sheet is up";
    // Closed without a choice: the sheet reports, then the share ends cancelled.
    PlatformTouchSimulator(window).tap(CGPointMake(100, 40));
    advance(CorvaneShareView::kSlideDuration);
    runUntilIdle();
    EXPECT_EQ(completions, 2);

    // The avatar: a single pick (front camera first) through the avatar
    // cutter; the completion gets the cut square once the picker is gone.
    ASSERT_TRUE(ZUNShellServices::shared().configurePhotoPicker);
    PHPhotoLibrary::simulateAuthorizationStatus(PHAuthorizationStatus::Authorized);
    PHPhotoLibrary::sharedPhotoLibrary()->simulateSaveImage(std::make_shared<UIImage>(CGSizeMake(900, 600), 1));
    std::vector<std::shared_ptr<UIImage>> avatars;
    ASSERT_TRUE(services->pickAvatarPhoto(controller,
                                          [&](const std::shared_ptr<UIImage>& image) { avatars.push_back(image); }));
    auto settle = [] {
        runUntilIdle();
        advance(1);
        runUntilIdle();
    };
    settle();
    auto run = std::dynamic_pointer_cast<ZUNPhotoPickerViewController>(controller->presentedViewController());
    ASSERT_TRUE(run);
    EXPECT_TRUE(run->usingFrontCameraByDefault);
    EXPECT_FALSE(run->multiplePick());
    auto grid = std::dynamic_pointer_cast<ZUNPhotoPickerAlbumViewController>(run->topViewController());
    ASSERT_TRUE(grid);
    ASSERT_TRUE(grid->collectionView()->platformTapItemAtIndexPath(NSIndexPath::indexPathForItem(1, 0)));
    settle();
    auto wrapper =
        std::dynamic_pointer_cast<ZUNPhotoPickerPostProcessNavigationController>(run->presentedViewController());
    ASSERT_TRUE(wrapper);
    auto cutter = std::dynamic_pointer_cast<ZUNAPCAdaptorAvatarCutterViewController>(wrapper->topViewController());
    ASSERT_TRUE(cutter);
    ASSERT_TRUE(cutter->image());
    cutter->finish();
    settle();
    EXPECT_EQ(controller->presentedViewController(), nullptr);
    ASSERT_EQ(avatars.size(), 1u);
    ASSERT_TRUE(avatars[0]);
    EXPECT_EQ(avatars[0]->size().width, avatars[0]->size().height);
}

}  // namespace

TEST_F(AppComposition, TheMyUploadEntryOpensTheUsersWallPhotos) {
    EXPECT_FALSE(ZUNScreenRegistry::isAvailable("ZUNMyUploadsViewController"));
    ZUNAppComposition::install();
    auto screen =
        ZUNEntryHandler::handler()->getViewControllerWithEntry({{"type", "my_upload"}, {"params", Json::object()}});
    EXPECT_TRUE(std::dynamic_pointer_cast<ZUNMyUploadsViewController>(screen));
}

// The search index's chat partners come from the chat library: a chat login
// indexes them (nobody is logged in to chat here, so none) and no longer logs
// the source as missing.
TEST_F(AppComposition, TheSearchIndexTakesItsChatPartnersFromTheChatLibrary) {
    auto& sources = ZUNSearchManager::sources();
    EXPECT_FALSE(sources.chatUserId);
    EXPECT_FALSE(sources.conversationPartnerIds);
    ZUNAppComposition::install();
    ASSERT_TRUE(sources.chatUserId);
    ASSERT_TRUE(sources.conversationPartnerIds);
    EXPECT_EQ(sources.chatUserId(), std::nullopt);
    EXPECT_TRUE(sources.conversationPartnerIds().empty());
    auto search = ZUNSearchManager::manager();
    ASSERT_TRUE(search);
    search->updateChatListIndexes();
    advance(search->delayTimeForStartup + 1);
    runUntilIdle();
    for (const auto& line : ZUNAppEventLog::shared().lines()) EXPECT_NE(line.step, "search: chat partners");
}

// A past activity opens its page without the game's other activities (the
// list it came from is those).
TEST_F(AppComposition, APastActivityOpensItsPageWithoutOtherActivities) {
    ZUNAppComposition::install();
    ASSERT_TRUE(ZUNPastActivitiesTableViewController::makeActivityPage());
    auto page = std::dynamic_pointer_cast<ZUNActivityByIDViewController>(
        ZUNPastActivitiesTableViewController::makeActivityPage()("w3"));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->activityId, "w3");
    EXPECT_FALSE(page->showOtherActivities);
}

TEST_F(AppComposition, TheMineTabAndItsListsOpenByNameAndTheDiamondRowReadsTheAssets) {
    EXPECT_FALSE(ZUNScreenRegistry::isAvailable("ZUNMySpaceMainTableViewController"));
    ZUNAppComposition::install();
    EXPECT_TRUE(std::dynamic_pointer_cast<ZUNMySpaceMainTableViewController>(
        ZUNScreenRegistry::make("ZUNMySpaceMainTableViewController", Json::object())));
    struct Case {
        const char* type;
        bool gifts;
    };
    for (const Case& c : {Case{"my_gift", true}, Case{"my_bookmark", false}}) {
        SCOPED_TRACE(c.type);
        auto screen = ZUNEntryHandler::handler()->getViewControllerWithEntry({{"type", c.type}, {"title", "我的"}});
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->title(), "我的");
        EXPECT_EQ(std::dynamic_pointer_cast<ZUNMyGiftsTableViewController>(screen) != nullptr, c.gifts);
        EXPECT_EQ(std::dynamic_pointer_cast<ZUNMyBookmarksViewController>(screen) != nullptr, !c.gifts);
    }
    // Nobody logged in: no asset model, 0 diamonds and no tasks.
    const auto& mine = ZUNMySpaceMainServices::shared();
    ASSERT_TRUE(mine.diamondCount && mine.remainTaskCount);
    EXPECT_EQ(mine.diamondCount(), 0);
    EXPECT_EQ(mine.remainTaskCount(), 0);
}
