#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../../../Support/FakeApplicationServer.h"
#include "../../../Support/FakeRoutePaths.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Login/ZUNLoginUser.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/BaseControllers/ZUNUITableView.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "General/StyleSheets/Areas/ZUNGameForumStyleSheet.h"
#include "Platform/Foundation/NSDate.h"
#include "Platform/Foundation/NSUserDefaults.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIWindow.h"
#include "ScreenTesting.h"
#include "Sections/GameForum/Composer/ZUNGameForumPostViewController.h"
#include "Sections/GameForum/Forum/ZUNGameForumLastVisitGameModel.h"
#include "Sections/GameForum/Forum/ZUNGameForumViewController.h"
#include "Sections/GameForum/Lists/ZUNGameForumNewestPostListViewController.h"
#include "Sections/GameForum/Model/ZUNGameForumConfigModel.h"
#include "Sections/Shared/Media/Player/ZUNMediaEntryControl.h"
#include "Sections/Shared/Presents/Manager/ZUNPresentManager.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

using ForumScreen = ZUNGameForumViewController;
constexpr const char* kForumGame = "g7";

// The forum page of game g7 in a navigation controller, its three lists
// answered by a strict route: each tag's first page, the newest one with
// the forum's title, banner and the user's flower count when given.
class ForumPage : public ApplicationServerTest {
protected:
    void SetUp() override {
        ApplicationServerTest::SetUp();
        ZUNLoginManager::manager()->setCurrentUser(std::make_shared<ZUNLoginUser>("me", "d1", "t1"));
        ZUNUserInfoManager::manager()->notifyUserInfoDidChangeWithUserInfo(
            ZUNUserInfoModel::modelFromJSON({{"_id", "me"}, {"nickname", "我"}}));
        server.answer("GET", threadsPath(), [this](const FakeApplicationRequest& request) {
            const auto tag = request.queryItem("tag");
            if (!tag) return Json{{"status", "invalid range"}, {"message", "no tag"}};
            Json envelope = {{"status", "ok"}, {"threads", Json::array()}};
            if (tag->empty() && request.queryItem("start") == "0") envelope.update(forumData);
            return envelope;
        });
    }
    void TearDown() override {
        for (const auto& request : server.requests()) {
            if (request.path == "/shortcut/user-info/") continue;  // the profile manager's own refresh
            EXPECT_EQ(request.path, threadsPath()) << request.method << " " << request.path;
        }
        window.reset();
        ApplicationServerTest::TearDown();
    }
    std::size_t threadRequestCount() {
        std::size_t count = 0;
        for (const auto& request : server.requests()) count += request.path == threadsPath();
        return count;
    }
    static std::string threadsPath() { return "/forums/games/" + fakeRoutePathSegment(kForumGame) + "/threads/"; }
    void open() {
        page = ForumScreen::initWithGameId(kForumGame);
        ASSERT_NE(page, nullptr);
        window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
        window->setRootViewController(UINavigationController::initWithRootViewController(page));
        window->makeKeyAndVisible();
        settle();
        ASSERT_TRUE(runUntil([&] { return threadRequestCount() >= 3; }, 30));
        settle();
    }
    void settle() { settleScreens(window); }

    Json forumData = Json::object();
    std::shared_ptr<ForumScreen> page;
    std::shared_ptr<UIWindow> window;
};

// Entries make a page only for a game id; nothing visited reads as a model
// with no fields; opening a page stores it and publishes the quick action.
TEST_F(ForumPage, OpeningRemembersTheForumAndOffersTheQuickAction) {
    EXPECT_EQ(ZUNScreenRegistry::make("ZUNGameForumViewController", Json{{"game_id", nullptr}}), nullptr);
    EXPECT_EQ(ForumScreen::initWithGameId(""), nullptr);
    ForumScreen::registerScreen();
    EXPECT_NE(ZUNScreenRegistry::make("ZUNGameForumViewController", Json{{"game_id", kForumGame}}), nullptr);
    auto nothing = ForumScreen::lastVisitGame();
    ASSERT_NE(nothing, nullptr);
    EXPECT_EQ(nothing->gameId, std::nullopt);
    EXPECT_EQ(nothing->gameForumName, std::nullopt);

    open();
    EXPECT_EQ(page->title(), std::optional<std::string>("游戏圈"));
    auto visited = ForumScreen::lastVisitGame();
    ASSERT_NE(visited, nullptr);
    EXPECT_EQ(visited->gameId, std::optional<std::string>(kForumGame));
    EXPECT_EQ(visited->gameForumName, std::optional<std::string>("游戏圈"));
    const auto& items = UIApplication::sharedApplication()->shortcutItems();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_NE(items[0]->type.find(".lastVisitedGameForum"), std::string::npos);
    EXPECT_EQ(items[0]->localizedTitle, "游戏圈");
    EXPECT_EQ(items[0]->localizedSubtitle, std::optional<std::string>("最近浏览"));
    EXPECT_EQ(items[0]->userInfo, (Json{{"gameId", kForumGame}, {"forumName", "游戏圈"}}));
    // Without banners the title and the disabled banner stay.
    EXPECT_FALSE(page->bannerImageControl()->isEnabled());
}

// A first page with the forum's title and banner names the page, enables the
// banner and reports the flower count; the same data again change nothing.
TEST_F(ForumPage, TheFirstPageBringsTheBannerOnce) {
    forumData = {{"title", "某游戏圈"},
                 {"banners", Json::array({{{"cover_url", "http://127.0.0.1:9/b.jpg"},
                                           {"entry", {{"type", "forum-thread"}, {"params", {{"thread_id", "1"}}}}}}})},
                 {"my_flower_count", 12}};
    open();
    EXPECT_EQ(page->title(), std::optional<std::string>("某游戏圈"));
    EXPECT_TRUE(page->bannerImageControl()->isEnabled());
    EXPECT_EQ(ZUNPresentManager::manager()->flowerCount(), 12);
    // The same data from another list: the count is not reported again.
    ZUNPresentManager::manager()->updateServerFlowerCount(3, "me");
    Json again = forumData;
    again["my_flower_count"] = 40;
    page->updateWithReceivedData(again);
    EXPECT_EQ(ZUNPresentManager::manager()->flowerCount(), 3);
}

// The tabs: one selected, tapping it again does nothing, another one shows
// its list alone and takes the header.
TEST_F(ForumPage, TabsShowOneListAndCarryTheHeader) {
    open();
    ASSERT_EQ(page->postListButtons().size(), 3u);
    EXPECT_EQ(page->currentIndex(), 0);
    EXPECT_TRUE(PlatformTouchSimulator::tap(page->postListButtons()[0]));
    settle();
    EXPECT_EQ(page->currentIndex(), 0);
    EXPECT_TRUE(PlatformTouchSimulator::tap(page->postListButtons()[1]));
    settle();
    advance(1);
    settle();
    EXPECT_EQ(page->currentIndex(), 1);
    const auto& lists = page->postListViewControllers();
    EXPECT_TRUE(lists[0]->view()->isHidden());
    EXPECT_FALSE(lists[1]->view()->isHidden());
    EXPECT_TRUE(lists[2]->view()->isHidden());
    EXPECT_EQ(page->headerView()->superview(), std::static_pointer_cast<UIView>(lists[1]->tableView()));
    EXPECT_EQ(page->headerView()->frame(), page->targetFrameForHeaderView());
    EXPECT_EQ(page->bannerImageControl()->frame(),
              page->bannerImageViewFrameForOffsetY(lists[1]->tableView()->contentOffset().y));
    EXPECT_FALSE(page->pointHitInOwnedNavigationBar(CGPointMake(200, 20)));
}

// The posting interval: 10 s after the last post of the device the hint
// shows and no composer opens; at 30 s it opens.
TEST_F(ForumPage, PostingIsThrottledByTheInterval) {
    open();
    auto config = ZUNGameForumConfigModel::currentModel();
    ASSERT_NE(config, nullptr);
    config->interval = 30;
    const auto defaults = NSUserDefaults::standardUserDefaults();
    (void)defaults->setObject(Json(NSDate::date().timeIntervalSince1970() - 10), ForumScreen::kPostTimeKey);
    EXPECT_TRUE(PlatformTouchSimulator::tap(page->postButton()));
    settle();
    EXPECT_EQ(ZUNProgressHUD::currentStatus(), std::optional<std::string>(config->intervalHint));
    EXPECT_EQ(page->presentedViewController(), nullptr);

    (void)defaults->setObject(Json(NSDate::date().timeIntervalSince1970() - 30), ForumScreen::kPostTimeKey);
    EXPECT_TRUE(PlatformTouchSimulator::tap(page->postButton()));
    settle();
    auto shown = page->presentedViewController() ? page->presentedViewController()
                                                 : page->navigationController()->presentedViewController();
    auto presented = std::dynamic_pointer_cast<UINavigationController>(shown);
    ASSERT_NE(presented, nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<ZUNGameForumPostViewController>(presented->topViewController()), nullptr);
}

}  // namespace
