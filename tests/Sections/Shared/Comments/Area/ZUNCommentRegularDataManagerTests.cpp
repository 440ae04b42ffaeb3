#include <gtest/gtest.h>

#include "CommentAreaTestSupport.h"
#include "General/BaseControllers/ZUNUITableView.h"
#include "General/Lists/Loading/UIScrollView+ZUNInfiniteScrolling.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/Shared/Comments/ViewController/ZUNCommentTableViewController.h"
#include "Sections/Shared/Comments/ViewController/ZUNCommentViewControllerRegularDataManager.h"

namespace {

using Manager = ZUNCommentViewControllerRegularDataManager;

// A regular manager on a shown comment table of the article "a1".
class RegularDataManager : public CommentAreaTest {
protected:
    void SetUp() override {
        CommentAreaTest::SetUp();
        posts = std::make_unique<FakeCommentRoutes>(server, "article", "a1");
        window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
        table = std::make_shared<ZUNCommentTableViewController>();
        manager = std::make_shared<Manager>();
        manager->setTableViewController(table);
        manager->objId = "a1";
        manager->type = "article";
        table->setDataManager(manager);
        window->setRootViewController(table);
        window->makeKeyAndVisible();
        table->view()->layoutIfNeeded();
    }
    void TearDown() override {
        manager.reset();
        table.reset();
        window.reset();
        CommentAreaTest::TearDown();
    }
    void setUp() {
        bool done = false;
        manager->setupWithCompletion([&] { done = true; });
        manager->totalCommentCountDidChanged();  // as the area does right after
        ASSERT_TRUE(runUntil([&] { return done; }));
    }
    std::string countText() const {
        auto label =
            std::dynamic_pointer_cast<UILabel>(table->tableView()->viewWithTag(Manager::kCommentCountLabelTag));
        if (!label || label->isHidden()) return "(hidden)";
        return label->text().value_or("");
    }

    std::unique_ptr<FakeCommentRoutes> posts;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<ZUNCommentTableViewController> table;
    std::shared_ptr<Manager> manager;
};

TEST_F(RegularDataManager, SetUpShowsHotAboveNewWithTheUsersStoredCommentsOnTopAndResendsThemQuietly) {
    count = 25;
    pages["0"] = Json::array({areaCommentJSON("n1"), areaCommentJSON("n2", 9)});
    hot = Json::array({areaCommentJSON("n2", 9), areaCommentJSON("h1", 2)});  // h1: too few likes
    stored("旧的");
    stored("别人的", "u2");
    stored("别处的", "u1", "a2");

    setUp();
    EXPECT_EQ(rowsOf(*table, "Hot"), (std::vector<std::string>{"n2"}));
    EXPECT_EQ(rowsOf(*table, "New"), (std::vector<std::string>{"+旧的", "n1", "n2"}));
    EXPECT_EQ(countText(), "共25条评论");
    ASSERT_TRUE(runUntil([&] { return posts->posted() == 1; }));
    auto resent = std::dynamic_pointer_cast<ZUNCommentModelUploader>(table->dataInSection("New")->front());
    ASSERT_TRUE(resent);
    EXPECT_FALSE(resent->shouldReportKnownFailure);
    EXPECT_EQ(posts->bodies().at(0)["content"], "旧的");
}

TEST_F(RegularDataManager, AnEmptyTargetShowsTwoEmptySectionsAndAHiddenCount) {
    setUp();
    EXPECT_EQ(table->allData().size(), 2u);
    EXPECT_TRUE(rowsOf(*table, "Hot").empty());
    EXPECT_TRUE(rowsOf(*table, "New").empty());
    EXPECT_EQ(countText(), "(hidden)");
    EXPECT_EQ(listStarts(), (std::vector<std::string>{"0"}));  // under 20 comments no hot request
}

TEST_F(RegularDataManager, StoredCommentsOfOtherUsersAndTargetsStayOutOfAnOpenList) {
    setUp();
    struct Case {
        const char* user;
        const char* target;
        bool taken;
    };
    const Case cases[] = {{"u1", "a1", true}, {"u2", "a1", false}, {"u1", "a2", false}};
    for (const auto& c : cases) {
        const std::string text = std::string(c.user) + c.target;
        stored(text, c.user, c.target);
        runUntilIdle();
        const auto rows = rowsOf(*table, "New");
        EXPECT_EQ(std::find(rows.begin(), rows.end(), "+" + text) != rows.end(), c.taken) << text;
    }
    ASSERT_TRUE(runUntil([&] { return posts->posted() == 1; }));
    auto taken = std::dynamic_pointer_cast<ZUNCommentModelUploader>(table->dataInSection("New")->front());
    ASSERT_TRUE(taken);
    EXPECT_TRUE(taken->shouldReportKnownFailure);
    advance(1);
    runUntilIdle();
    EXPECT_EQ(posts->postCount(), 1u);
}

TEST_F(RegularDataManager, ASentCommentGoesAboveOlderPendingOnes) {
    setUp();
    auto first = comment("一");
    auto second = comment("二");
    manager->willSendComment(first);
    manager->willSendComment(second);
    EXPECT_EQ(rowsOf(*table, "New"), (std::vector<std::string>{"+二", "+一"}));
    ASSERT_TRUE(runUntil([&] { return posts->posted() == 2; }));
}

TEST_F(RegularDataManager, LoadingMoreAsksOnePageAtATimeSkipsRepeatsAndEndsOnAnEmptyPage) {
    pages["0"] = Json::array({areaCommentJSON("n1"), areaCommentJSON("n2")});
    pages["2"] = Json::array({areaCommentJSON("n1"), areaCommentJSON("n2")});  // the list moved: repeats
    pages["4"] = Json::array({areaCommentJSON("n3")});
    count = 3;
    manager->commentBatchCount = 2;
    setUp();
    manager->setupLoadingMore();
    EXPECT_EQ(manager->currentCommentCursor, 2u);
    auto& tableView = *table->tableView();

    server.holdRoute("GET", kListPath);
    zun_triggerInfiniteScrolling(tableView);
    zun_infiniteScrollingSetNormal(tableView);
    zun_triggerInfiniteScrolling(tableView);  // while the first runs: nothing
    server.releaseRoute("GET", kListPath);
    ASSERT_TRUE(settle([&] { return rowsOf(*table, "New").size() == 3; }));
    EXPECT_EQ(rowsOf(*table, "New"), (std::vector<std::string>{"n1", "n2", "n3"}));
    EXPECT_EQ(listStarts(), (std::vector<std::string>{"0", "2", "4", "5"}));
    EXPECT_EQ(zun_infiniteScrollingState(tableView), ZUNInfiniteScrollingView::Normal);

    zun_triggerInfiniteScrolling(tableView);
    ASSERT_TRUE(
        runUntil([&] { return zun_infiniteScrollingState(tableView) == ZUNInfiniteScrollingView::NoMoreData; }));

    server.setFailure("GET", kListPath, FakeApplicationServer::Failure::ServerErrorHTML);
    zun_infiniteScrollingSetNormal(tableView);
    zun_triggerInfiniteScrolling(tableView);
    ASSERT_TRUE(runUntil([&] { return zun_infiniteScrollingState(tableView) == ZUNInfiniteScrollingView::Failed; }));
}

}  // namespace
