// A game's other display-wall activities: thumbnail sizes per screen, the
// activity the user came from left out, the placeholder's looks, the strips
// and opening an activity.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "AppWindowTestDelegate.h"
#include "FakeApplicationServer.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/UIKit/PlatformStoryboardRegistry.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/DisplayWall/PastActivities/ZUNPastActivitiesTableViewController.h"
#include "Sections/DisplayWall/PastActivities/ZUNPastActivityTableViewCell.h"
#include "Sections/Shared/DisplayWall/Model/ZUNDisplayWallModels.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

Json pastActivity(const std::string& id, const std::string& name, Json count, int hotImages) {
    Json images = Json::array();
    for (int i = 0; i < hotImages; ++i) images.push_back({{"_id", id + "-" + std::to_string(i)}, {"url", ""}});
    Json activity = {{"_id", id}, {"name", name}, {"user_count", count}};
    if (hotImages >= 0) activity["hot_images"] = images;
    return activity;
}

class PastActivitiesList : public ApplicationServerTest {
protected:
    void SetUp() override {
        ApplicationServerTest::SetUp();
        ZUNPastActivitiesTableViewController::registerScene();
    }
    void answer(const Json& wallList) {
        server.answer("GET", "/walls/games/g1/", Json{{"status", "ok"}, {"wall_list", wallList}});
    }
    // The scene as the activity page pushes it, in a window.
    std::shared_ptr<ZUNPastActivitiesTableViewController> open(std::optional<std::string> gameId = "g1",
                                                               std::optional<std::string> from = "w1") {
        auto factory = PlatformStoryboardRegistry::sceneFactory("DisplayWall", "PastTableVC");
        EXPECT_TRUE(factory);
        auto list = std::dynamic_pointer_cast<ZUNPastActivitiesTableViewController>(factory());
        list->gameId = std::move(gameId);
        list->fromActivityIdentifier = std::move(from);
        window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
        navigation = UINavigationController::initWithRootViewController(list);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        AppWindowTestDelegate::install(window);
        window->layoutIfNeeded();
        return list;
    }
    bool loaded(const std::shared_ptr<ZUNPastActivitiesTableViewController>& list) {
        return runUntil(
            [&] {
                return list->loadingView()->status() != ZUNLoadingView::Loading || list->loadingView()->isHidden() ||
                       !list->loadingView()->superview();
            },
            10);
    }
    static std::shared_ptr<ZUNPastActivityTableViewCell> row(
        const std::shared_ptr<ZUNPastActivitiesTableViewController>& list, long index) {
        return std::dynamic_pointer_cast<ZUNPastActivityTableViewCell>(
            list->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(index, 0)));
    }
    bool placeholderGone(const std::shared_ptr<ZUNPastActivitiesTableViewController>& list) const {
        return list->loadingView()->isHidden() || !list->loadingView()->superview();
    }

    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UINavigationController> navigation;
};

TEST_F(PastActivitiesList, ThumbnailsAndRowsFollowTheScreenWidth) {
    struct Case {
        double width;
        std::int64_t side;
        double rowHeight;
    };
    for (const auto& c : std::vector<Case>{{375, 108, 203}, {320, 90, 185}, {414, 121, 216}}) {
        SCOPED_TRACE(c.width);
        PlatformDevice::setScreen(CGSize{c.width, c.width * 16 / 9}, 2);
        ZUNPastActivitiesTableViewController list;
        EXPECT_EQ(list.calculateHeightOfCollectionView(), c.side);
    }
    PlatformDevice::setScreen(CGSize{375, 667}, 2);
    answer(Json::array({pastActivity("w2", "最美截图", "12", 2)}));
    auto list = open();
    ASSERT_TRUE(runUntil([&] { return !list->pastActivityArray().empty(); }, 10));
    EXPECT_EQ(list->cellWH(), 108);
    EXPECT_EQ(list->heightForRowAtIndexPath(*list->tableView(), NSIndexPath::indexPathForRow(0, 0)), 203);
}

TEST_F(PastActivitiesList, ListsTheOtherActivitiesWithCountsAndStripsLeavingOutTheFirstOneTheUserCameFrom) {
    answer(Json::array({pastActivity("w2", "最美截图", "12", 2), pastActivity("w1", "本活动", 3, 1),
                        pastActivity("w3", "无图活动", 7, -1), pastActivity("w1", "同号活动", 5, 3)}));
    auto list = open();
    ASSERT_TRUE(runUntil([&] { return list->pastActivityArray().size() == 3; }, 10));
    EXPECT_TRUE(placeholderGone(list));
    EXPECT_TRUE(list->tableView()->isScrollEnabled());
    EXPECT_EQ(list->title(), std::optional<std::string>("其他活动"));
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 3);

    struct Row {
        const char* title;
        const char* count;
        long items;
    };
    const std::vector<Row> rows = {{"最美截图", "12人参与", 2}, {"无图活动", "7人参与", 0}, {"同号活动", "5人参与", 3}};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].title);
        auto cell = row(list, static_cast<long>(i));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->titleLabel()->text(), std::optional<std::string>(rows[i].title));
        EXPECT_EQ(cell->countLabel()->text(), std::optional<std::string>(rows[i].count));
        EXPECT_EQ(cell->collectionView()->tag(), static_cast<long>(i));
        EXPECT_EQ(cell->collectionView()->numberOfItemsInSection(0), rows[i].items);
        EXPECT_EQ(cell->collectionViewHeight(), 108);
    }
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/walls/games/g1/");
    EXPECT_TRUE(requests[0].queryItems().empty());
}

TEST_F(PastActivitiesList, AReusedCellShowsTheStripOfItsNewRow) {
    answer(Json::array({pastActivity("w2", "两张", 1, 2), pastActivity("w3", "四张", 1, 4)}));
    auto list = open();
    ASSERT_TRUE(runUntil([&] { return list->pastActivityArray().size() == 2; }, 10));
    auto cell = row(list, 0);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->collectionView()->numberOfItemsInSection(0), 2);
    cell->setCollectionViewDataSourceDelegate(std::static_pointer_cast<UICollectionViewDataSource>(list),
                                              std::static_pointer_cast<UICollectionViewDelegate>(list), 1);
    EXPECT_EQ(cell->collectionView()->numberOfItemsInSection(0), 4);
}

TEST_F(PastActivitiesList, NothingLeftToShowIsTheEmptyLookWithoutScrolling) {
    struct Case {
        const char* name;
        Json envelope;
    };
    for (const auto& c : std::vector<Case>{
             {"only the activity the user came from",
              {{"status", "ok"}, {"wall_list", Json::array({pastActivity("w1", "本活动", 3, 1)})}}},
             {"no wall_list", {{"status", "ok"}}},
         }) {
        SCOPED_TRACE(c.name);
        server.answer("GET", "/walls/games/g1/", c.envelope);
        auto list = open();
        ASSERT_TRUE(runUntil([&] { return list->loadingView()->status() == ZUNLoadingView::Empty; }, 10));
        EXPECT_FALSE(list->tableView()->isScrollEnabled());
        EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 0);
    }
}

TEST_F(PastActivitiesList, WithoutAGameNothingIsAskedAndTheListIsEmpty) {
    auto list = open(std::nullopt);
    ASSERT_TRUE(runUntil([&] { return list->loadingView()->status() == ZUNLoadingView::Empty; }, 10));
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(PastActivitiesList, AFailureShowsTheFailedLookAndATapLoadsAgain) {
    server.setFailure("GET", "/walls/games/g1/", FakeApplicationServer::Failure::ServerErrorHTML);
    answer(Json::array({pastActivity("w2", "最美截图", "12", 2)}));
    auto list = open();
    ASSERT_TRUE(runUntil([&] { return list->loadingView()->status() == ZUNLoadingView::Failed; }, 10));
    server.setFailure("GET", "/walls/games/g1/", FakeApplicationServer::Failure::None);
    list->loadingViewDidTap(*list->loadingView());
    ASSERT_TRUE(runUntil([&] { return list->pastActivityArray().size() == 1; }, 10));
    EXPECT_TRUE(placeholderGone(list));
    EXPECT_EQ(server.requestCount(), 2u);
}

TEST_F(PastActivitiesList, AHighlightShowsTheVeilAndATapOpensTheActivityPage) {
    answer(Json::array({pastActivity("w2", "最美截图", "12", 2)}));
    auto list = open();
    ASSERT_TRUE(runUntil([&] { return list->pastActivityArray().size() == 1; }, 10));
    window->layoutIfNeeded();
    auto cell = row(list, 0);
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->bgView()->isHidden());
    list->tableView()->platformTouchDownOnRow(NSIndexPath::indexPathForRow(0, 0));
    EXPECT_FALSE(cell->bgView()->isHidden());
    list->tableView()->platformTouchCancel();
    EXPECT_TRUE(cell->bgView()->isHidden());

    // Not installed yet: a visible refusal, nothing pushed.
    list->tableView()->platformTapRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0));
    ASSERT_TRUE(runUntil([] { return ZUNProgressHUD::currentKind() != ZUNProgressHUDKind::None; }, 10));
    EXPECT_EQ(ZUNProgressHUD::currentStatus(), std::optional<std::string>("not available: activity page"));
    EXPECT_EQ(navigation->viewControllers().size(), 1u);

    std::vector<std::string> opened;
    auto page = std::make_shared<UIViewController>();
    ZUNPastActivitiesTableViewController::makeActivityPage() = [&](const std::string& id) {
        opened.push_back(id);
        return page;
    };
    list->tableView()->platformTapRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0));
    EXPECT_EQ(opened, (std::vector<std::string>{"w2"}));
    ASSERT_TRUE(runUntil([&] { return navigation->topViewController() == page; }, 10));
    ZUNPastActivitiesTableViewController::makeActivityPage() = nullptr;
}

}  // namespace
