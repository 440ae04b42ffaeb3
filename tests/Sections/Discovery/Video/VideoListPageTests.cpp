#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "FakeApplicationServer.h"
#include "FakeVideoRoutes.h"
#include "General/Base/Database/ZUNObjectViewCountDatabase.h"
#include "General/Controls/ZUNViewCountView.h"
#include "General/Lists/Loading/UIScrollView+ZUNInfiniteScrolling.h"
#include "General/Lists/PagingSwipeView/ZUNPageControl.h"
#include "General/Lists/PagingSwipeView/ZUNPagingSwipeView.h"
#include "General/Navigation/ZUNUINavigationController.h"
#include "General/Router/ZUNEntryHandler.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/Discovery/Video/ZUNDiscoveryVideoScreens.h"
#include "Sections/Discovery/Video/ZUNVideoDetailViewController.h"
#include "Sections/Discovery/Video/ZUNVideoListBanner.h"
#include "Sections/Discovery/Video/ZUNVideoListCell.h"
#include "Sections/Discovery/Video/ZUNVideoListViewController.h"
#include "Sections/Shared/Media/Model/ZUNVideoItem.h"

namespace {

using ListPage = ZUNVideoListViewController;
constexpr unsigned kListFooterNormal = 0;
constexpr unsigned kListFooterEnded = 3;

Json videoJson(const std::string& id, int plays = 1) {
    return Json{{"_id", id}, {"title", "视频 " + id}, {"duration", 65}, {"time", 1700000000}, {"play_count", plays}};
}
Json videosJson(const std::string& prefix, int count) {
    Json videos = Json::array();
    for (int i = 0; i < count; ++i) videos.push_back(videoJson(prefix + std::to_string(i)));
    return videos;
}

// The video list pushed over a plain root, opened through the router.
class VideoListPage : public ApplicationServerTest {
public:
    void SetUp() override {
        ApplicationServerTest::SetUp();
        ZUNDiscoveryVideoScreens::registerScreens();
        navigation = ZUNUINavigationController::initWithRootViewController(std::make_shared<UIViewController>());
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        runUntilIdle();
    }
    std::shared_ptr<ListPage> open(Json params) {
        auto page = std::dynamic_pointer_cast<ListPage>(ZUNEntryHandler::handler()->getViewControllerWithEntry(
            Json{{"type", "video_list"}, {"params", std::move(params)}, {"title", "视频"}}));
        EXPECT_TRUE(page);
        if (!page) return nullptr;
        navigation->pushViewController(page, false);
        runUntilIdle();
        EXPECT_TRUE(settle([&] { return page->hasFirstAnswer() || !page->isJustEnter(); }));
        return page;
    }
    // Runs the load-more handler and waits for the page it asked for.
    void loadMore(ListPage& page, std::size_t expectedRequests) {
        page.loadMoreData();
        ASSERT_TRUE(settle([&] { return server.requestCount() >= expectedRequests; }));
        ASSERT_TRUE(settle([] { return true; }));
    }
    static NSInteger rows(ListPage& page) { return page.tableView()->numberOfRowsInSection(1); }
    static unsigned footer(ListPage& page) { return zun_infiniteScrollingState(*page.tableView()); }

    FakeVideoRoutes videos{server};
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
    std::shared_ptr<ZUNUINavigationController> navigation;
};

// Without a game code: the discovery list, later pages from "/videos/"; a page
// of exactly 10 leaves the footer ready, one of 9 ends the tab.
TEST_F(VideoListPage, PagesTheDiscoveryListWithoutAGame) {
    videos.setFirstScreen(std::nullopt, videosJson("n", 10), videosJson("h", 10), Json::array());
    Json newest = videosJson("n", 29);
    videos.setSortedVideos(std::nullopt, "new", newest);
    auto page = open(Json::object());
    ASSERT_TRUE(page && page->hasFirstAnswer());
    EXPECT_FALSE(page->gameCode());
    EXPECT_EQ(page->title(), std::optional<std::string>("视频"));
    EXPECT_EQ(rows(*page), 10);
    EXPECT_FALSE(page->sectionHeadView()->isHidden());
    EXPECT_EQ(footer(*page), kListFooterNormal);

    loadMore(*page, 2);
    EXPECT_EQ(rows(*page), 20);
    EXPECT_EQ(footer(*page), kListFooterNormal);
    loadMore(*page, 3);
    EXPECT_EQ(rows(*page), 29);
    EXPECT_EQ(footer(*page), kListFooterEnded);
    EXPECT_FALSE(page->hasMoreData(0));

    const auto more = videos.requestsTo("GET", "/videos/");
    ASSERT_EQ(more.size(), 2u);
    EXPECT_EQ(more[0].queryItem("sort"), "new");
    EXPECT_EQ(more[0].queryItem("start"), "10");
    EXPECT_EQ(more[0].queryItem("span"), "10");
    EXPECT_EQ(more[1].queryItem("start"), "20");
    EXPECT_EQ(videos.requestsTo("GET", FakeVideoRoutes::firstScreenPath(std::nullopt)).size(), 1u);
    // An ended tab asks for nothing more.
    page->loadMoreData();
    runUntilIdle();
    EXPECT_EQ(videos.requestsTo("GET", "/videos/").size(), 2u);
    EXPECT_EQ(videos.refused.load(), 0);
}

// Each tab keeps its own paging; the one footer follows the tab shown. A
// page that lands after its tab was left extends that tab only.
TEST_F(VideoListPage, TabsKeepTheirOwnPaging) {
    videos.setFirstScreen(std::string("g3"), videosJson("n", 10), videosJson("h", 10), Json::array());
    videos.setSortedVideos(std::string("g3"), "new", videosJson("n", 13));
    videos.setSortedVideos(std::string("g3"), "hot", videosJson("h", 30));
    auto page = open(Json{{"game_code", "g3"}});
    ASSERT_TRUE(page && page->hasFirstAnswer());
    loadMore(*page, 2);  // newest: 3 more, the tab has ended
    EXPECT_EQ(footer(*page), kListFooterEnded);
    page->selectTab(1);
    EXPECT_EQ(footer(*page), kListFooterNormal);
    EXPECT_EQ(rows(*page), 10);
    page->selectTab(0);
    EXPECT_EQ(footer(*page), kListFooterEnded);
    EXPECT_EQ(rows(*page), 13);

    // A hottest page asked for, then the tab switched before it came.
    page->selectTab(1);
    page->loadMoreData();
    page->selectTab(0);
    ASSERT_TRUE(settle([&] { return page->videosOfTab(1).size() == 20; }));
    EXPECT_EQ(rows(*page), 13);
    EXPECT_EQ(FakeVideoRoutes::morePath(std::string("g3")), "/videos/games/g3/");
    EXPECT_EQ(videos.requestsTo("GET", "/videos/games/g3/").back().queryItem("sort"), "hot");
}

// Both lists empty: the tab bar shows, no rows, the footer ends; without
// banners the banner area collapses.
TEST_F(VideoListPage, EmptyFirstAnswer) {
    videos.setFirstScreen(std::nullopt, Json::array(), Json::array(), Json::array());
    auto page = open(Json::object());
    ASSERT_TRUE(page && page->hasFirstAnswer());
    EXPECT_EQ(rows(*page), 0);
    EXPECT_FALSE(page->sectionHeadView()->isHidden());
    EXPECT_EQ(footer(*page), kListFooterEnded);
    EXPECT_EQ(page->topViewHeight(), 0);
}

// One banner: no dots, no paging, its length shows; two or more: dots,
// paging every 3 s, lengths hidden.
struct BannerCase {
    int banners;
    bool dotsHidden;
    double autoscroll;
    bool lengthHidden;
};

class VideoListPageBanners : public VideoListPage, public testing::WithParamInterface<BannerCase> {};

TEST_P(VideoListPageBanners, PageOnlyWhenThereAreSeveral) {
    const BannerCase& c = GetParam();
    videos.setFirstScreen(std::nullopt, videosJson("n", 2), Json::array(), videosJson("b", c.banners));
    auto page = open(Json::object());
    ASSERT_TRUE(page && page->hasFirstAnswer());
    EXPECT_EQ(page->bannerInfos().size(), static_cast<std::size_t>(c.banners));
    EXPECT_EQ(page->pageControl()->isHidden(), c.dotsHidden);
    EXPECT_EQ(page->pageControl()->numberOfPages(), c.banners);
    EXPECT_EQ(page->bannerView()->pagingAutoscroll(), c.autoscroll);
    EXPECT_GT(page->topViewHeight(), 0);
    auto banner = std::dynamic_pointer_cast<ZUNVideoListBanner>(
        page->swipeViewViewForItemAtIndex(*page->bannerView(), 0, nullptr));
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->durationLabel()->isHidden(), c.lengthHidden);
    EXPECT_EQ(banner->durationLabel()->text(), std::optional<std::string>("01:05"));
    // Its tap opens the video's page.
    banner->touch();
    runUntilIdle();
    auto detail = std::dynamic_pointer_cast<ZUNVideoDetailViewController>(navigation->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->videoId(), "b0");
}

INSTANTIATE_TEST_SUITE_P(Counts, VideoListPageBanners,
                         testing::Values(BannerCase{1, true, 0, false}, BannerCase{3, false, 3.0, true}),
                         [](const testing::TestParamInfo<BannerCase>& info) {
                             return std::to_string(info.param.banners);
                         });

// Rows show the record; a tap opens the video (a video without an id opens
// nothing); a view-count notice updates the row of the tab shown.
TEST_F(VideoListPage, RowsOpenTheirVideoAndFollowViewCounts) {
    Json newest = videosJson("n", 2);
    newest.push_back(Json{{"title", "no id"}});
    videos.setFirstScreen(std::nullopt, newest, Json::array(), Json::array());
    auto page = open(Json::object());
    ASSERT_TRUE(page && page->hasFirstAnswer());
    ASSERT_EQ(rows(*page), 3);
    auto cell = std::dynamic_pointer_cast<ZUNVideoListCell>(
        page->cellForRowAtIndexPath(*page->tableView(), NSIndexPath::indexPathForRow(0, 1)));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->titleLabel()->text(), std::optional<std::string>("视频 n0"));
    EXPECT_EQ(cell->durationLabel()->text(), std::optional<std::string>("01:05"));
    EXPECT_TRUE(cell->officalIconImageView()->isHidden());
    EXPECT_EQ(cell->selectionStyle(), UITableViewCellSelectionStyleGray);

    page->didSelectRowAtIndexPath(*page->tableView(), NSIndexPath::indexPathForRow(2, 1));
    runUntilIdle();
    EXPECT_EQ(navigation->topViewController(), page);

    ZUNObjectViewCountDatabase::database()->increaseViewCountForObject("n1", "video",
                                                                       ZUNObjectViewCountDatabase::ServerViewCount{40});
    runUntilIdle();
    EXPECT_EQ(page->videosOfTab(0)[1]->watchedCount, Json(40));
    EXPECT_EQ(page->videosOfTab(0)[0]->watchedCount, Json(1));

    page->didSelectRowAtIndexPath(*page->tableView(), NSIndexPath::indexPathForRow(1, 1));
    runUntilIdle();
    auto detail = std::dynamic_pointer_cast<ZUNVideoDetailViewController>(navigation->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->videoId(), "n1");
}

}  // namespace
