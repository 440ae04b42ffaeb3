#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "FakeApplicationServer.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceFailureResponseObject.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/Lists/Loading/UIScrollView+ZUNInfiniteScrolling.h"
#include "General/Lists/Loading/UIScrollView+ZUNPullToRefresh.h"
#include "General/Lists/Loading/ZUNRemoteDataTableViewController.h"
#include "Platform/UIKit/PlatformScrollDragSimulator.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITableView.h"
#include "PlatformTest.h"

namespace {

// A ranking row: 50 points high; counts the height questions and keeps what
// it was filled with.
class RankingCell : public ZUNRemoteDataTableViewCell {
public:
    using ZUNRemoteDataTableViewCell::ZUNRemoteDataTableViewCell;
    static inline int heightQuestions = 0;
    static inline double widthAsked = 0;
    Json shown;
    void setRemoteData(const Json& data, const Json&) override { shown = data; }
    static double estimatedHeightForData(const Json&, const Json&, double width) {
        ++heightQuestions;
        widthAsked = width;
        return 50;
    }
};

std::shared_ptr<ZUNRemoteDataTableViewController> makeRankingTable() {
    auto controller =
        ZUNRemoteDataTableViewController::initWithRemoteDataCellClass(ZUNTableViewCellClass::of<RankingCell>());
    controller->view()->setFrame(CGRectMake(0, 0, 320, 568));
    return controller;
}

Json rankingRows(int start, int count) {
    Json rows = Json::array();
    for (int i = start; i < start + count; ++i)
        rows.push_back({{"rank", i + 1}, {"name", "player " + std::to_string(i)}});
    return rows;
}

using RemoteDataTable = PlatformTest;

TEST_F(RemoteDataTable, OnlyCellsOfTheRemoteDataFamilyMakeATable) {
    EXPECT_EQ(
        ZUNRemoteDataTableViewController::initWithRemoteDataCellClass(ZUNTableViewCellClass::of<UITableViewCell>()),
        nullptr);
    EXPECT_NE(ZUNRemoteDataTableViewController::initWithRemoteDataCellClass(
                  ZUNTableViewCellClass::of<ZUNRemoteDataTableViewCell>()),
              nullptr);
}

TEST_F(RemoteDataTable, RowsShowOnlyWithStyleAndHeightsAreAskedOncePerRowWithTheScreenWidth) {
    RankingCell::heightQuestions = 0;
    auto controller = makeRankingTable();
    auto table = controller->tableView();
    controller->setData(rankingRows(0, 5));
    EXPECT_EQ(controller->dataCount(), 5u);
    controller->addData(rankingRows(5, 5));
    controller->setStyleData(Json{{"theme", "dark"}});
    EXPECT_EQ(table->numberOfRowsInSection(0), 10);
    EXPECT_EQ(RankingCell::heightQuestions, 10);
    EXPECT_DOUBLE_EQ(RankingCell::widthAsked, UIScreen::mainScreen()->bounds().size.width);  // not the table's 320
    controller->setStyleData(Json{{"theme", "light"}});
    EXPECT_EQ(RankingCell::heightQuestions, 10);
    controller->addData(rankingRows(10, 3));
    EXPECT_EQ(table->numberOfRowsInSection(0), 13);
    EXPECT_EQ(RankingCell::heightQuestions, 13);
    auto cell =
        std::dynamic_pointer_cast<RankingCell>(table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->shown.at("rank"), 1);

    // An empty page shows an empty table and leaves the footer alone.
    zun_infiniteScrollingReachEnd(*table);
    controller->setData(Json::array());
    EXPECT_EQ(table->numberOfRowsInSection(0), 0);
    EXPECT_EQ(zun_infiniteScrollingState(*table), ZUNInfiniteScrollingView::NoMoreData);
}

TEST_F(RemoteDataTable, WithoutBlocksPullsEndAndRowsNeitherHighlightNorSelect) {
    auto controller = makeRankingTable();
    auto table = controller->tableView();
    controller->setStyleData(Json::object());
    controller->setData(rankingRows(0, 30));
    zun_triggerInfiniteScrolling(*table);
    EXPECT_EQ(zun_infiniteScrollingState(*table), ZUNInfiniteScrollingView::Normal);
    PlatformScrollDragSimulator::drag(table, {CGVectorMake(0, 200)}, 0.2);
    advance(1);
    EXPECT_EQ(pullToRefreshView(*table)->state(), ZUNPullToRefreshView::Idle);
    EXPECT_DOUBLE_EQ(table->contentInset().top, 0);

    table->platformTapRowAtIndexPath(NSIndexPath::indexPathForRow(2, 0));
    EXPECT_TRUE(table->indexPathsForSelectedRows().empty());

    std::vector<int> selected;
    controller->setShouldSelectedBlock([](NSIndexPath, const Json& item) { return item.at("rank") != 4; });
    controller->setItemSelectedBlock([&](NSIndexPath, const Json& item) { selected.push_back(item.at("rank")); });
    table->platformTapRowAtIndexPath(NSIndexPath::indexPathForRow(2, 0));
    table->platformTapRowAtIndexPath(NSIndexPath::indexPathForRow(3, 0));
    EXPECT_EQ(selected, std::vector<int>{3});
}

// A ranking screen as the app builds one: pages of 50 rows with "start" and
// "span" from the application server, refresh from the top.
class RankingScreen {
public:
    static constexpr int kSpan = 50;
    std::shared_ptr<ZUNRemoteDataTableViewController> controller = makeRankingTable();
    int generation = 0;  // a refresh makes answers to older requests stale
    int answered = 0;
    std::string lastFailure;

    RankingScreen() {
        controller->setRefreshingBlock([this] { requestPage(0); });
        controller->setLoadingMoreBlock([this] { requestPage(static_cast<int>(controller->dataCount())); });
    }
    std::shared_ptr<UITableView> table() const { return controller->tableView(); }

    void requestPage(int start) {
        if (start == 0) ++generation;
        const int asked = generation;
        ZUNHTTPInterfaceManager::manager()->GET(
            "/rankings/", Json{{"start", start}, {"span", kSpan}},
            [this, start, asked](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
                ++answered;
                if (asked != generation) return;
                const Json rows = response->objectForKey("rows");
                if (start == 0) {
                    controller->stopRefreshing();
                    controller->setStyleData(Json{{"columns", 2}});
                    controller->setData(rows);
                    controller->resetNoMoreData();
                } else {
                    controller->addData(rows);
                    controller->stopLoadingMore();
                }
                if (static_cast<int>(rows.size()) < kSpan) controller->setNoMoreData();
            },
            [this, start, asked](const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>& failure) {
                lastFailure = failure->status().value_or("") + " " + failure->message().value_or("");
                ++answered;
                if (asked != generation) return;
                if (start == 0)
                    controller->stopRefreshing();
                else
                    controller->failLoadingMore();
            });
    }
};

class RemoteDataTableAgainstServer : public ApplicationServerTest {
protected:
    static constexpr int kRows = 1000;
    std::atomic<bool> holdLaterPages{false};
    std::atomic<int> heldPages{0};
    // Holds the first page's answer: a refresh is seen under way however
    // fast the server answers.
    std::atomic<bool> holdFirstPage{false};

    void SetUp() override {
        ApplicationServerTest::SetUp();
        server.answer("GET", "/rankings/", [this](const FakeApplicationRequest& request) {
            const int start = std::stoi(request.queryItem("start").value_or("0"));
            const int span = std::stoi(request.queryItem("span").value_or("10"));
            if (start > 0 && holdLaterPages) {
                ++heldPages;
                while (holdLaterPages) std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            while (start == 0 && holdFirstPage) std::this_thread::sleep_for(std::chrono::milliseconds(2));
            const int count = std::max(0, std::min(span, kRows - start));
            return Json{{"status", "ok"}, {"rows", rankingRows(start, count)}};
        });
    }

    // A drag up the screen by `up` points, lifted without velocity.
    static void dragUp(const std::shared_ptr<UITableView>& table, double up) {
        PlatformScrollDragSimulator::drag(table, {CGVectorMake(0, -up)}, 0.3);
        advance(1);
    }
    static void pullDown(const std::shared_ptr<UITableView>& table, double finger) {
        PlatformScrollDragSimulator::drag(table, {CGVectorMake(0, finger)}, 0.3);
        advance(0.02);
    }
    static unsigned footerState(const std::shared_ptr<UITableView>& table) {
        return zun_infiniteScrollingState(*table);
    }
    static unsigned headerState(const std::shared_ptr<UITableView>& table) {
        return pullToRefreshView(*table)->state();
    }
};

TEST_F(RemoteDataTableAgainstServer, DragsLoadEveryPageToTheEndThroughFailureRetryAndRefresh) {
    RankingScreen screen;
    auto table = screen.table();

    // First page by a pull to refresh.
    holdFirstPage = true;
    pullDown(table, 180);
    EXPECT_EQ(headerState(table), ZUNPullToRefreshView::Refreshing);
    EXPECT_DOUBLE_EQ(table->contentInset().top, 66);
    holdFirstPage = false;
    ASSERT_TRUE(runUntil([&] { return headerState(table) == ZUNPullToRefreshView::Idle; }));
    advance(1);
    EXPECT_EQ(screen.controller->dataCount(), 50u);
    EXPECT_EQ(table->contentInset(), UIEdgeInsetsZero);
    EXPECT_EQ(screen.lastFailure, "");

    // Pages by dragging, one failed page on the way, retried from the footer.
    int pages = 1;
    bool failedOnce = false;
    while (footerState(table) != ZUNInfiniteScrollingView::NoMoreData) {
        ASSERT_LT(pages, 40) << "the end never came";
        if (pages == 7 && !failedOnce)
            server.setFailure("GET", "/rankings/", FakeApplicationServer::Failure::ServerErrorHTML);
        const int before = screen.answered;
        dragUp(table, 3000);
        // The page may already arrive while the finger is still down.
        ASSERT_TRUE(runUntil([&] { return screen.answered > before; }))
            << "page " << pages << " offset " << table->contentOffset().y << " size " << table->contentSize().height;
        if (footerState(table) == ZUNInfiniteScrollingView::Failed) {
            failedOnce = true;
            EXPECT_EQ(infiniteScrollingView(*table)->failureLabel()->text(), "网络不给力，请稍候");
            // Dragging does nothing now (no request goes out); the retry button does.
            const std::size_t sent = server.requestCount();
            dragUp(table, 500);
            EXPECT_EQ(server.requestCount(), sent);
            EXPECT_EQ(footerState(table), ZUNInfiniteScrollingView::Failed);
            server.setFailure("GET", "/rankings/", FakeApplicationServer::Failure::None);
            const int answeredBeforeRetry = screen.answered;
            infiniteScrollingView(*table)->failureButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
            advance(0.4);
            // Loading, unless the retried page has already come back.
            EXPECT_TRUE(footerState(table) == ZUNInfiniteScrollingView::Loading ||
                        screen.answered > answeredBeforeRetry)
                << "footer state " << footerState(table);
            ASSERT_TRUE(runUntil([&] { return screen.answered > answeredBeforeRetry; }));
        }
        ++pages;
        // The footer's space is reserved once, on top of a zero base.
        EXPECT_EQ(table->contentInset(), UIEdgeInsetsMake(0, 0, 60, 0)) << "page " << pages;
    }
    EXPECT_TRUE(failedOnce);
    EXPECT_EQ(screen.controller->dataCount(), static_cast<std::size_t>(kRows));
    EXPECT_EQ(table->numberOfRowsInSection(0), kRows);
    // Every page asked in order, the failed one twice, the last (empty) one
    // marking the end.
    std::vector<int> starts;
    for (const auto& request : server.requests()) {
        EXPECT_EQ(request.queryItem("span"), "50");
        starts.push_back(std::stoi(request.queryItem("start").value_or("-1")));
    }
    std::vector<int> expected;
    for (int start = 0; start <= kRows; start += RankingScreen::kSpan) expected.push_back(start);
    const auto repeated = std::adjacent_find(starts.begin(), starts.end());
    ASSERT_NE(repeated, starts.end());
    starts.erase(repeated);
    EXPECT_EQ(starts, expected);

    // At the end scrolling changes nothing; a refresh starts over.
    dragUp(table, 3000);
    EXPECT_EQ(footerState(table), ZUNInfiniteScrollingView::NoMoreData);
    table->setContentOffset(CGPointZero);
    pullDown(table, 180);
    ASSERT_TRUE(runUntil([&] { return headerState(table) == ZUNPullToRefreshView::Idle; }));
    advance(1);
    EXPECT_EQ(screen.controller->dataCount(), 50u);
    EXPECT_EQ(footerState(table), ZUNInfiniteScrollingView::Normal);
    EXPECT_EQ(table->contentInset(), UIEdgeInsetsMake(0, 0, 60, 0));
}

TEST_F(RemoteDataTableAgainstServer, RefreshWhileLoadingMoreWinsAndKeepsTheInsetsRight) {
    RankingScreen screen;
    auto table = screen.table();
    screen.requestPage(0);
    ASSERT_TRUE(runUntil([&] { return screen.controller->dataCount() == 50; }));

    holdLaterPages = true;
    dragUp(table, 3000);
    ASSERT_EQ(footerState(table), ZUNInfiniteScrollingView::Loading);
    ASSERT_TRUE(runUntil([&] { return heldPages == 1; }));

    // Pull to refresh from the top while the next page is on its way.
    table->setContentOffset(CGPointZero);
    holdFirstPage = true;
    pullDown(table, 180);
    EXPECT_EQ(headerState(table), ZUNPullToRefreshView::Refreshing);
    EXPECT_EQ(footerState(table), ZUNInfiniteScrollingView::Loading);
    EXPECT_EQ(table->contentInset(), UIEdgeInsetsMake(66, 0, 60, 0));
    holdFirstPage = false;
    ASSERT_TRUE(runUntil([&] { return headerState(table) == ZUNPullToRefreshView::Idle; }));
    advance(1);
    EXPECT_EQ(footerState(table), ZUNInfiniteScrollingView::Normal);
    EXPECT_EQ(table->contentInset(), UIEdgeInsetsMake(0, 0, 60, 0));

    // The stale page arrives after the refresh and is dropped.
    holdLaterPages = false;
    ASSERT_TRUE(runUntil([&] { return screen.answered == 3; }));
    EXPECT_EQ(screen.controller->dataCount(), 50u);
    EXPECT_EQ(table->numberOfRowsInSection(0), 50);

    // Several refreshes later the insets have not grown.
    for (int i = 0; i < 3; ++i) {
        table->setContentOffset(CGPointZero);
        pullDown(table, 180);
        ASSERT_TRUE(runUntil([&] { return headerState(table) == ZUNPullToRefreshView::Idle; }));
        advance(1);
    }
    EXPECT_EQ(table->contentInset(), UIEdgeInsetsMake(0, 0, 60, 0));
    EXPECT_EQ(zun_infiniteScrollingOriginalContentInset(*table), UIEdgeInsetsZero);
}

}  // namespace
