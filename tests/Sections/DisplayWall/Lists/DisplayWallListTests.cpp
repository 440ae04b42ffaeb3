// The wall page with its list against the strict fake server: loading and
// paging both sorts, switching sorts, likes (online, refused, offline, on a
// photo the server has not named), deleting a photo with the table and the
// data kept in step, a finished wall, and the count a confirmed photo leaves
// under hottest.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "AppWindowTestDelegate.h"
#include "FakeApplicationServer.h"
#include "FakeDisplayWallRoutes.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Login/ZUNLoginUser.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Controls/ZUNLikeButton.h"
#include "General/Controls/ZUNTouchableImageView.h"
#include "General/Controls/ZUNUserHeaderControl.h"
#include "General/Lists/Loading/ZUNRingLoadingView.h"
#include "General/Lists/Tabs/ZUNTabControl.h"
#include "General/Media/ZUNImageProgressView.h"
#include "General/Navigation/UIViewController+ZUNNavigationBarStyle.h"
#include "General/Navigation/ZUNUINavigationController.h"
#include "NetworkReachabilityTestSupport.h"
#include "Platform/UIKit/PlatformAlertRecorder.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/DisplayWall/Activity/ZUNActivityByIDViewController.h"
#include "Sections/DisplayWall/Cells/ZUNDisplayTableViewCell.h"
#include "Sections/DisplayWall/Cells/ZUNDisplayWallHeadTableViewCell.h"
#include "Sections/DisplayWall/Lists/ZUNDisplayWallTableViewController.h"
#include "Sections/DisplayWall/PastActivities/ZUNPastActivitiesTableViewController.h"
#include "Sections/Shared/DisplayWall/Model/ZUNDisplayWallModels.h"
#include "Sections/Shared/Media/ViewController/ZUNWebImageModelPhotoBrowserViewController.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

using Page = ZUNActivityByIDViewController;
using List = ZUNDisplayWallTableViewController;
using Routes = FakeDisplayWallRoutes;

constexpr std::int64_t kRunning = 4102444800;  // 2100
constexpr std::int64_t kEnded = 1;             // long past

class DisplayWallListTest : public ApplicationServerTest {
protected:
    void SetUp() override {
        ApplicationServerTest::SetUp();
        routes = std::make_unique<Routes>(server);
        setReachable(true);
        logIn("u1");
    }
    void TearDown() override {
        advance(5.0);  // like celebrations and hides end
        window.reset();
        runUntilIdle();
        ApplicationServerTest::TearDown();
    }
    static void setReachable(bool reachable) { ASSERT_TRUE(setNetworkReachable(reachable)); }
    static void logIn(const std::string& userId) {
        ZUNLoginManager::manager()->setCurrentUser(
            std::make_shared<ZUNLoginUser>(userId, "d-" + userId, "t-" + userId));
        auto user = std::make_shared<ZUNUserInfoModel>();
        user->userId = userId;
        ZUNUserInfoManager::manager()->notifyUserInfoDidChangeWithUserInfo(user);
        runUntilIdle();
    }

    // The page of the wall in front on a navigation controller, its first
    // answer in.
    std::shared_ptr<Page> openWall(const std::string& id) {
        page = Page::initWithEntryParams(Json{{"wall_id", id}});
        window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
        AppWindowTestDelegate::install(window);
        navigation = ZUNUINavigationController::initWithRootViewController(page);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        EXPECT_TRUE(settle([&] {
            auto list = page->activityTableVC();
            if (!list || list->isRefreshing()) return false;
            const long status = list->loadingView()->status();
            return list->activity() != nullptr || status == ZUNLoadingView::Failed || status == ZUNLoadingView::Empty;
        }));
        return page;
    }
    std::shared_ptr<List> list() const { return page->activityTableVC(); }
    bool waitForRequests(const std::string& method, const std::string& path, std::size_t count) {
        return settle([&] { return routes->requests(method, path).size() >= count; });
    }
    // The table's rows of the photo section agree with the data.
    void expectTableInStep() const {
        auto table = list()->tableView();
        ASSERT_EQ(table->numberOfSections(), 2);
        EXPECT_EQ(static_cast<std::size_t>(table->numberOfRowsInSection(1)), list()->displayArray().size());
        // Every photo row on screen shows the photo of its row.
        table->layoutIfNeeded();
        for (const auto& visible : table->visibleCells()) {
            auto cell = std::dynamic_pointer_cast<ZUNDisplayTableViewCell>(visible);
            const auto path = cell ? table->indexPathForCell(*cell) : std::nullopt;
            if (!path || path->section != 1) continue;
            ASSERT_LT(static_cast<std::size_t>(path->row), list()->displayArray().size());
            EXPECT_EQ(cell->model(), list()->displayArray()[static_cast<std::size_t>(path->row)]) << path->row;
        }
    }
    static std::string idOf(const std::shared_ptr<ZUNDisplayModel>& model) {
        return model && model->identifier.is_string() ? model->identifier.get<std::string>() : std::string();
    }
    std::shared_ptr<ZUNDisplayTableViewCell> photoCell(NSInteger row) const {
        auto table = list()->tableView();
        table->layoutIfNeeded();
        return std::dynamic_pointer_cast<ZUNDisplayTableViewCell>(
            table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 1)));
    }

    std::unique_ptr<Routes> routes;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<ZUNUINavigationController> navigation;
    std::shared_ptr<Page> page;
};

TEST_F(DisplayWallListTest, TheWallOpensNewestAndPagesOnFromWhatItHolds) {
    routes->setWall("w1", kRunning, Routes::photos("n", "w1", 14), Routes::photos("h", "w1", 14));
    openWall("w1");
    const auto first = routes->requests("GET", Routes::wallPath("w1"));
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].queryItem("sort"), "new");
    EXPECT_EQ(first[0].queryItem("span"), "10");
    ASSERT_EQ(list()->displayArray().size(), 10u);
    EXPECT_EQ(idOf(list()->displayArray().front()), "n1");
    EXPECT_EQ(list()->startCount(), 10);
    advance(1.0);
    EXPECT_FALSE(list()->loadingView()->superview()) << "the placeholder left";
    expectTableInStep();

    list()->getMoreDisplays();
    ASSERT_TRUE(waitForRequests("GET", Routes::imagesPath("w1"), 1));
    ASSERT_TRUE(settle([&] { return list()->displayArray().size() == 14; }));
    const auto page2 = routes->requests("GET", Routes::imagesPath("w1")).back();
    EXPECT_EQ(page2.queryItem("start"), "10");
    EXPECT_EQ(page2.queryItem("sort"), "new");
    EXPECT_EQ(list()->startCount(), 14);
    expectTableInStep();
    EXPECT_EQ(routes->refused, 0);
}

TEST_F(DisplayWallListTest, SwitchingSortsShowsAKeptListOrLoadsTheWallAgain) {
    // The first answer carries both sorts' first pages.
    routes->setWall("w1", kRunning, Routes::photos("n", "w1", 3), Routes::photos("h", "w1", 12),
                    Json{{"hot_images", Routes::photos("h", "w1", 2)}});
    openWall("w1");
    ASSERT_EQ(list()->displayArray().size(), 3u);
    auto tabs = list()->headerView()->tabControl();

    // Hottest is kept: shown without asking.
    tabs->indexChangeBlock(1);
    ASSERT_TRUE(list()->activity()) << list()->loadingView()->status() << " refused " << routes->refused;
    EXPECT_EQ(list()->showtype(), List::kShowTypeHottest);
    ASSERT_EQ(list()->displayArray().size(), 2u);
    EXPECT_EQ(idOf(list()->displayArray().front()), "h1");
    EXPECT_EQ(list()->startCount(), 2);
    EXPECT_EQ(routes->requests("GET", Routes::wallPath("w1")).size(), 1u);
    expectTableInStep();

    // A wall whose answer has no hottest list reloads with "hot".
    routes->setWall("w2", kRunning, Routes::photos("n", "w2", 3), Routes::photos("h", "w2", 4));
    window.reset();
    runUntilIdle();
    openWall("w2");
    list()->headerView()->tabControl()->indexChangeBlock(1);
    ASSERT_TRUE(waitForRequests("GET", Routes::wallPath("w2"), 2));
    ASSERT_TRUE(settle([&] { return !list()->isRefreshing(); }));
    EXPECT_EQ(routes->requests("GET", Routes::wallPath("w2")).back().queryItem("sort"), "hot");
    ASSERT_EQ(list()->displayArray().size(), 4u);
    EXPECT_EQ(idOf(list()->displayArray().front()), "h1");
    EXPECT_EQ(list()->headerView()->selectedIndex(), 1);
    expectTableInStep();
    // Paging asks for the shown sort after what is held of it.
    list()->getMoreDisplays();
    ASSERT_TRUE(waitForRequests("GET", Routes::imagesPath("w2"), 1));
    const auto more = routes->requests("GET", Routes::imagesPath("w2")).back();
    EXPECT_EQ(more.queryItem("sort"), "hot");
    EXPECT_EQ(more.queryItem("start"), "4");
}

TEST_F(DisplayWallListTest, LikesChangeThePhotoOnlyWhenTheButtonSendsThem) {
    Json newest = Routes::photos("n", "w1", 2);
    Json unnamed = Routes::photo("x", "w1", "sender", 5);
    unnamed.erase("_id");
    newest.push_back(unnamed);
    routes->setWall("w1", kRunning, newest, Json::array());
    openWall("w1");
    ASSERT_EQ(list()->displayArray().size(), 3u);
    auto button = ZUNLikeButton::initWithStyle(0, 0, false);
    auto likeRow = [&](std::size_t row) {
        const auto& model = list()->displayArray()[row];
        button->setLiked(model->liked);
        button->setCount(static_cast<std::uint64_t>(model->likeCount));
        button->setType("wall-image");
        button->setIdentifier(idOf(model));
        list()->likeButtonDoAction(button, NSIndexPath::indexPathForRow(static_cast<NSInteger>(row), 1), false);
    };

    // Online: at once, and the server hears of it.
    const auto first = list()->displayArray()[0];
    const auto before = first->likeCount;
    likeRow(0);
    EXPECT_TRUE(first->liked);
    EXPECT_EQ(first->likeCount, before + 1);
    ASSERT_TRUE(waitForRequests("PUT", Routes::likePath("n1"), 1));

    // Refused for the device: back as it was, and no more likes.
    server.answer("PUT", Routes::likePath("n2"),
                  Json{{"status", "like device limit reached"}, {"message", "今天点赞太多了"}});
    const auto second = list()->displayArray()[1];
    const auto secondBefore = second->likeCount;
    likeRow(1);
    ASSERT_TRUE(settle([&] { return second->canNotBeLiked; }));
    EXPECT_FALSE(second->liked);
    EXPECT_EQ(second->likeCount, secondBefore);

    // Offline: the button refuses, the photo stays.
    setReachable(false);
    const auto sent = server.requestCount();
    likeRow(0);
    EXPECT_TRUE(first->liked);
    EXPECT_EQ(first->likeCount, before + 1);
    setReachable(true);

    // A photo the server has not named yet cannot be liked.
    const auto third = list()->displayArray()[2];
    likeRow(2);
    EXPECT_FALSE(third->liked);
    EXPECT_EQ(third->likeCount, 5);
    EXPECT_FALSE(button->liked()) << "the button goes back too";
    runUntilIdle();
    EXPECT_EQ(server.requestCount(), sent);
}

TEST_F(DisplayWallListTest, ALikeWhileLoggedOutWaitsForTheLoginAndACancelChangesNothing) {
    routes->setWall("w1", kRunning, Routes::photos("n", "w1", 1), Json::array());
    openWall("w1");
    ZUNLoginManager::manager()->setCurrentUser(nullptr);
    const auto model = list()->displayArray()[0];
    auto button = ZUNLikeButton::initWithStyle(0, static_cast<std::uint64_t>(model->likeCount), false);
    button->setType("wall-image");
    button->setIdentifier("n1");
    list()->likeButtonDoAction(button, NSIndexPath::indexPathForRow(0, 1), false);
    runUntilIdle();
    EXPECT_FALSE(model->liked);
    EXPECT_TRUE(routes->requests("PUT", Routes::likePath("n1")).empty());
}

TEST_F(DisplayWallListTest, ADeleteDropsTheRowOfThePhotoRemovedAndCountsDownOnlyThen) {
    Json newest = Json::array();
    for (int i = 1; i <= 4; ++i) newest.push_back(Routes::photo("p" + std::to_string(i), "w1", "u1", 0));
    routes->setWall("w1", kRunning, newest, Json::array());
    openWall("w1");
    ASSERT_EQ(list()->displayArray().size(), 4u);

    // The own photo p3 opens with a delete button, at row 2.
    list()->toDetailPageBlock(2);
    runUntilIdle();
    auto photoPage =
        std::dynamic_pointer_cast<ZUNWebImageModelPhotoBrowserViewController>(navigation->topViewController());
    ASSERT_TRUE(photoPage);
    ASSERT_TRUE(properNavigationItem(*photoPage)->rightBarButtonItem());
    EXPECT_EQ(list()->indexForOperation(), 2);

    // Meanwhile the wall was loaded again with a new photo in front: p3 is
    // row 3 now.
    Json refreshed = newest;
    refreshed.insert(refreshed.begin(), Routes::photo("p0", "w1", "u1", 0));
    routes->setWall("w1", kRunning, refreshed, Json::array());
    list()->sendRequest();
    ASSERT_TRUE(settle([&] { return list()->displayArray().size() == 5; }));
    ASSERT_EQ(list()->startCount(), 5);

    // Rows 2 to 4 on screen.
    auto table = list()->tableView();
    table->setContentOffset(CGPointMake(0, table->rectForRowAtIndexPath(NSIndexPath::indexPathForRow(2, 1)).origin.y));
    table->layoutIfNeeded();
    list()->detailBarButtonClickAction();
    auto sheet = PlatformAlertRecorder::frontmostAlert();
    ASSERT_TRUE(sheet);
    ASSERT_EQ(sheet->alertRecord().title, "确定删除图片？");
    ASSERT_TRUE(PlatformAlertRecorder::tapButtonAtIndex(0));  // "删除"
    ASSERT_TRUE(waitForRequests("DELETE", Routes::imagePath("w1", "p3"), 1));
    ASSERT_TRUE(settle([&] { return list()->displayArray().size() == 4; }));
    std::vector<std::string> left;
    for (const auto& model : list()->displayArray()) left.push_back(idOf(model));
    EXPECT_EQ(left, (std::vector<std::string>{"p0", "p1", "p2", "p4"}));
    EXPECT_EQ(list()->startCount(), 4);
    expectTableInStep();
    advance(1.0);
    EXPECT_EQ(navigation->topViewController(), page) << "back from the photo page";

    // A photo no longer in the list leaves rows and count alone.
    EXPECT_FALSE(list()->removePhotoWithIdentifier("p3"));
    EXPECT_EQ(list()->startCount(), 4);
    expectTableInStep();
}

TEST_F(DisplayWallListTest, AFailedDeleteKeepsTheList) {
    routes->setWall("w1", kRunning, Json::array({Routes::photo("p1", "w1", "u1", 0)}), Json::array());
    openWall("w1");
    list()->toDetailPageBlock(0);
    runUntilIdle();
    server.setFailure("DELETE", Routes::imagePath("w1", "p1"), FakeApplicationServer::Failure::ServerErrorHTML);
    list()->detailBarButtonClickAction();
    ASSERT_TRUE(PlatformAlertRecorder::tapButtonAtIndex(0));
    ASSERT_TRUE(settle([&] { return ZUNProgressHUD::isVisible(); }));
    EXPECT_EQ(list()->displayArray().size(), 1u);
    EXPECT_EQ(list()->startCount(), 1);
    expectTableInStep();
}

TEST_F(DisplayWallListTest, AConfirmedPhotoUnderHottestLeavesTheCountOfWhatIsListed) {
    routes->setWall("w1", kRunning, Routes::photos("n", "w1", 3), Routes::photos("h", "w1", 8),
                    Json{{"hot_images", Routes::photos("h", "w1", 3)}});
    openWall("w1");
    list()->headerView()->tabControl()->indexChangeBlock(1);
    ASSERT_EQ(list()->startCount(), 3);
    auto confirmed = ZUNDisplayModel::modelFromJSON(Routes::photo("c1", "w1", "u1", 0));
    list()->actionsAfterSendSuccess(confirmed);
    EXPECT_EQ(list()->displayArray().size(), 3u) << "not shown under hottest";
    EXPECT_EQ(list()->startCount(), 3);
    EXPECT_EQ(idOf(list()->latestImageArray().front()), "c1");
    list()->getMoreDisplays();
    ASSERT_TRUE(waitForRequests("GET", Routes::imagesPath("w1"), 1));
    EXPECT_EQ(routes->requests("GET", Routes::imagesPath("w1")).back().queryItem("start"), "3");
    // Under newest it shows first.
    list()->headerView()->tabControl()->indexChangeBlock(0);
    EXPECT_EQ(idOf(list()->displayArray().front()), "c1");
    EXPECT_EQ(list()->startCount(), 4);
}

TEST_F(DisplayWallListTest, AFinishedWallShowsItsHottestWithMedalsAndNoLikes) {
    Json hot = Json::array(
        {Routes::photo("h1", "w1", "a", 9), Routes::photo("h2", "w1", "b", 9), Routes::photo("h3", "w1", "c", 4)});
    routes->setWall("w1", kEnded, Json::array(), hot, Json{{"hot_images", hot}});
    openWall("w1");
    ASSERT_TRUE(list()->activity()) << list()->loadingView()->status() << " refused " << routes->refused;
    EXPECT_EQ(list()->showtype(), List::kShowTypeHottest);
    ASSERT_EQ(list()->displayArray().size(), 3u);
    EXPECT_EQ(list()->viewForHeaderInSection(*list()->tableView(), 1), list()->finishedSeperator());
    EXPECT_TRUE(page->takePictureButton()->isHidden());
    const auto medal = UIImage::imageNamed("ic_medal_1");
    for (NSInteger row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        auto cell = std::dynamic_pointer_cast<ZUNDisplayTableViewCell>(
            list()->cellForRowAtIndexPath(*list()->tableView(), NSIndexPath::indexPathForRow(row, 1)));
        ASSERT_TRUE(cell);
        EXPECT_FALSE(cell->likeButton()->isEnabled());
        EXPECT_EQ(cell->userHeaderControl()->userTagImage() != nullptr, row < 2) << "ties with the first row";
    }
    EXPECT_EQ(
        ZUNUploadsTableViewController::photoDetailParameters(*list()->displayArray()[0])["state"]["button_enable"],
        Json::array({true, false, true}));
}

TEST_F(DisplayWallListTest, EmptyAndMissingWallsSaySo) {
    struct Case {
        const char* name;
        std::int64_t end;
        const char* title;
    };
    const Case cases[] = {{"running", kRunning, "等你上传，分享快乐"}, {"ended", kEnded, "活动已结束"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        routes->setWall(std::string("e-") + c.name, c.end, Json::array(), Json::array(),
                        Json{{"hot_images", Json::array()}});
        openWall(std::string("e-") + c.name);
        ASSERT_TRUE(list()->emptyTipsView());
        EXPECT_EQ(list()->emptyTipsView()->titleLabel()->text(), c.title);
        EXPECT_EQ(list()->tableView()->tableFooterView(), list()->footerView());
        window.reset();
        runUntilIdle();
    }
    openWall("gone");
    EXPECT_EQ(list()->loadingView()->status(), ZUNLoadingView::Empty);
    EXPECT_EQ(list()->loadingView()->titleLabel()->text(), "很抱歉，活动已被删除");
    EXPECT_TRUE(page->takePictureButton()->isHidden());
}

TEST_F(DisplayWallListTest, TheTakePictureButtonFollowsTheListsInstructions) {
    routes->setWall("w1", kRunning, Routes::photos("n", "w1", 2), Json::array());
    openWall("w1");
    auto button = page->takePictureButton();
    EXPECT_FALSE(button->isHidden()) << "shown after the merge of a running wall";
    const CGFloat height = page->view()->bounds().size.height;
    const CGRect rest = button->frame();
    list()->showTakePictureBlock(Json{{"type", "difference"}, {"difference", 1.0}});
    advance(1.0);
    EXPECT_GE(button->frame().origin.y, height);
    list()->showTakePictureBlock(Json{{"type", "difference"}, {"difference", 1.0}});
    advance(1.0);
    EXPECT_GE(button->frame().origin.y, height) << "already out";
    list()->showTakePictureBlock(Json{{"type", "difference"}, {"difference", -1.0}});
    advance(1.0);
    EXPECT_DOUBLE_EQ(button->frame().origin.y, rest.origin.y);
    list()->showTakePictureBlock(Json{{"type", "hide"}, {"difference", 0}});
    EXPECT_TRUE(button->isHidden());

    // Pull progress: half at 40 points, full from 80.
    list()->changeImageProgress(-40);
    EXPECT_FALSE(page->imageProgressView()->isHidden());
    EXPECT_DOUBLE_EQ(page->imageProgressView()->progress(), 0.5);
    list()->changeImageProgress(-100);
    EXPECT_DOUBLE_EQ(page->imageProgressView()->progress(), 1.0);
    list()->changeImageProgress(0);
    EXPECT_TRUE(page->imageProgressView()->isHidden());

    // Taking a picture without the send-photo screen says so.
    page->takePictureAction();
    EXPECT_EQ(ZUNProgressHUD::currentStatus(), "not available: send photo");
}

// A page opened from an entry offers the game's other activities once the
// game is known; its control pushes the past activities' scene without this
// activity. A page opened without other activities has no such control.
TEST_F(DisplayWallListTest, OtherActivitiesOpenTheGamesPastActivities) {
    routes->setWall("w1", kRunning, Routes::photos("n", "w1", 1), Json::array());
    openWall("w1");
    page->toPastActivityTableView();
    EXPECT_EQ(ZUNProgressHUD::currentStatus(), Page::kPastActivitiesNotAvailable);
    EXPECT_EQ(navigation->topViewController(), page);

    ZUNPastActivitiesTableViewController::registerScene();
    auto button = page->otherActivitiesButton();
    ASSERT_TRUE(button);
    EXPECT_FALSE(button->isHidden()) << "the game came with the wall";
    EXPECT_EQ(button->titleForState(UIControlStateNormal), "其他活动");
    EXPECT_TRUE(CGRectContainsRect(page->view()->bounds(), button->frame()));
    button->sendActionsForControlEvents(UIControlEventTouchUpInside);
    std::shared_ptr<ZUNPastActivitiesTableViewController> past;
    ASSERT_TRUE(settle([&] {
        past = std::dynamic_pointer_cast<ZUNPastActivitiesTableViewController>(navigation->topViewController());
        return past != nullptr;
    }));
    EXPECT_EQ(past->gameId, "g-w1");
    EXPECT_EQ(past->fromActivityIdentifier, "w1");

    auto fromList = std::make_shared<Page>();
    fromList->activityId = "w2";
    fromList->showOtherActivities = false;
    (void)fromList->view();
    EXPECT_FALSE(fromList->otherActivitiesButton());
}

TEST_F(DisplayWallListTest, TheEntrySetsTheBarAndTheIndicatorPlaces) {
    routes->setWall("w1", kRunning, Routes::photos("n", "w1", 1), Json::array());
    openWall("w1");
    EXPECT_EQ(page->preferredNavigationBarStyle(), 3);
    EXPECT_DOUBLE_EQ(page->ringLoadingView()->center().y, 42);
    EXPECT_DOUBLE_EQ(page->imageProgressView()->center().y, 40);
    auto presented = Page::initWithEntryParams(Json{{"wall_id", "w1"}, {"game_id", "g9"}, {"is_present", true}});
    EXPECT_TRUE(presented->isPresent);
    EXPECT_EQ(presented->preferredNavigationBarStyle(), 1);
    EXPECT_EQ(presented->gameId, "g9");
    // The game of the loaded wall fills an entry without one.
    EXPECT_EQ(page->gameId, "g-w1");
}

TEST_F(DisplayWallListTest, APullFarEnoughReloadsTheWallAndAFailureKeepsThePhotos) {
    routes->setWall("w1", kRunning, Routes::photos("n", "w1", 3), Json::array());
    openWall("w1");
    auto table = list()->tableView();
    bool ringShown = false;
    const auto showRing = list()->showIndicator;
    list()->showIndicator = [&ringShown, showRing](bool show) {
        if (show) ringShown = true;
        showRing(show);
    };
    // Short of the trigger: nothing asked.
    list()->scrollViewWillBeginDragging(*table);
    table->setContentOffset(CGPointMake(0, -60));
    list()->scrollViewDidEndDragging(*table, false);
    runUntilIdle();
    EXPECT_EQ(routes->requests("GET", Routes::wallPath("w1")).size(), 1u);
    EXPECT_FALSE(ringShown);

    server.setFailure("GET", Routes::wallPath("w1"), FakeApplicationServer::Failure::ServerErrorHTML);
    list()->scrollViewWillBeginDragging(*table);
    table->setContentOffset(CGPointMake(0, -100));
    list()->scrollViewDidEndDragging(*table, false);
    EXPECT_TRUE(ringShown);
    ASSERT_TRUE(settle([&] { return !list()->isRefreshing(); }));
    EXPECT_EQ(routes->requests("GET", Routes::wallPath("w1")).size(), 2u);
    EXPECT_EQ(list()->getDataType(), 1u);
    EXPECT_TRUE(ZUNProgressHUD::isVisible());
    EXPECT_EQ(list()->displayArray().size(), 3u) << "the photos stay";
    EXPECT_TRUE(page->ringLoadingView()->isHidden());
    EXPECT_TRUE(table->isScrollEnabled());
}

TEST_F(DisplayWallListTest, AFirmPressOnASentPhotoPreviewsItsPageAlone) {
    routes->setWall("w1", kRunning,
                    Json::array({Routes::photo("p1", "w1", "u2", 0), Routes::photo("p2", "w1", "u2", 0)}),
                    Json::array());
    openWall("w1");
    auto context = list()->previewingContext();
    ASSERT_TRUE(context);
    auto cell = photoCell(0);
    ASSERT_TRUE(cell);
    auto table = list()->tableView();
    const CGRect picture = cell->mainView()->convertRect(cell->mainImageView()->frame(), table);
    const CGPoint inside = CGPointMake(CGRectGetMidX(picture), CGRectGetMidY(picture));

    auto preview = std::dynamic_pointer_cast<ZUNWebImageModelPhotoBrowserViewController>(
        list()->previewingContextViewControllerForLocation(context, inside));
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->viewingMode(), ZUNPhotoBrowserViewingModeDedicated);
    EXPECT_EQ(list()->idForOperation(), "p1");
    EXPECT_TRUE(CGRectEqualToRect(context->sourceRect(), picture));
    // The preview's actions act through the cell: its like sends the like.
    auto source = std::dynamic_pointer_cast<ZUNAlbumPeekSource>(preview->peekSource());
    ASSERT_TRUE(source);
    EXPECT_EQ(preview->peekSource(), cell);
    EXPECT_EQ(source->peekPicturePath(), cell->model()->picturePath);
    source->peekLike();
    EXPECT_TRUE(waitForRequests("PUT", Routes::likePath("p1"), 1));
    // Beside the picture (on the button row), nothing.
    const CGPoint beside = CGPointMake(CGRectGetMidX(picture), CGRectGetMaxY(picture) + 60);
    EXPECT_FALSE(list()->previewingContextViewControllerForLocation(context, beside));
    // A photo still being sent, nothing.
    list()->displayArray()[0]->status = ZUNDisplayPhotoSendStateSending;
    EXPECT_FALSE(list()->previewingContextViewControllerForLocation(context, inside));

    list()->previewingContextCommitViewController(context, preview);
    advance(1.0);
    EXPECT_EQ(navigation->topViewController(), preview);
    EXPECT_EQ(preview->viewingMode(), ZUNPhotoBrowserViewingModeNormal);
}

}  // namespace
