#include <gtest/gtest.h>

#include <future>
#include <thread>

#include <nlohmann/json.hpp>

#include "FakeApplicationServer.h"
#include "FakeDiscoveryRoutes.h"
#include "General/Base/Cache/ZUNPermanentURLCache.h"
#include "General/Base/Database/ZUNObjectViewCountDatabase.h"
#include "General/BaseControllers/ZUNUITableView.h"
#include "General/Lists/Loading/UIScrollView+ZUNInfiniteScrolling.h"
#include "General/Lists/PagingSwipeView/ZUNPageControl.h"
#include "General/Lists/PagingSwipeView/ZUNPagingSwipeView.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/Discovery/Main/ZUNDiscoveryCellManager.h"
#include "Sections/Discovery/Main/ZUNDiscoveryMainViewController.h"
#include "Sections/Shared/Discovery/Model/ZUNDiscoveryBannerModel.h"
#include "Support/Database/DatabaseQueue.h"

namespace {

using DiscoveryMainPage = ZUNDiscoveryMainViewController;
using DiscoveryFeedRanges = std::vector<std::pair<int, int>>;

class DiscoveryPage : public ApplicationServerTest {
protected:
    void SetUp() override {
        ApplicationServerTest::SetUp();
        DiscoveryMainPage::registerScreen();
    }
    // The page as the tab bar makes it, in a navigation controller on screen;
    // waits for the first page.
    std::shared_ptr<DiscoveryMainPage> open() {
        // Each case starts without a stored first page.
        ZUNPermanentURLCache::sharedCache()->removeAllCachedResponses();
        auto page = std::dynamic_pointer_cast<DiscoveryMainPage>(
            ZUNScreenRegistry::make(DiscoveryMainPage::kScreenClassName, Json()));
        EXPECT_TRUE(page);
        if (!page) return nullptr;
        navigation = UINavigationController::initWithRootViewController(page);
        navigation->setNavigationBarHidden(true);  // as in the tab bar
        window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        EXPECT_TRUE(runUntil([&] { return page->cellManager() != nullptr && page->loadFromServer(); }, 10));
        settleArticles(page);
        return page;
    }
    // Waits until the article list and the collection view agree.
    void settleArticles(const std::shared_ptr<DiscoveryMainPage>& page) {
        ASSERT_TRUE(settle([&] { return page->cellManager() != nullptr; }));
        runUntilIdle();
        page->collectionView()->layoutIfNeeded();
    }
    static NSInteger shownArticles(const std::shared_ptr<DiscoveryMainPage>& page) {
        auto manager = page->cellManager();
        return page->collectionView()->numberOfItemsInSection(manager->articleSection());
    }
    static unsigned footer(const std::shared_ptr<DiscoveryMainPage>& page) {
        return zun_infiniteScrollingState(*page->collectionView());
    }
    // Triggers the load-more footer and waits until the footer is done.
    void loadMore(const std::shared_ptr<DiscoveryMainPage>& page) {
        zun_triggerInfiniteScrolling(*page->collectionView());
        ASSERT_TRUE(runUntil([&] { return footer(page) != ZUNInfiniteScrollingView::Loading; }, 10));
        ASSERT_TRUE(settle([] { return true; }));
        page->collectionView()->layoutIfNeeded();
    }
    static Json firstPage(int banners) {
        Json list = Json::array();
        for (int i = 0; i < banners; ++i)
            list.push_back({{"cover_url", "http://127.0.0.1:9/banners/" + std::to_string(i) + ".jpg"},
                            {"title", "横幅"},
                            {"entry", {{"type", "article"}, {"params", {{"article_id", "b"}}}}}});
        return {{"banners", list}, {"fields", Json::array()}};
    }
    static std::vector<Json> join(std::vector<std::vector<Json>> parts) {
        std::vector<Json> all;
        for (auto& part : parts) all.insert(all.end(), part.begin(), part.end());
        return all;
    }

    FakeDiscoveryRoutes routes{server};
    std::shared_ptr<UINavigationController> navigation;
    std::shared_ptr<UIWindow> window;
};

TEST_F(DiscoveryPage, TheFirstPageFillsBannerAndArticlesAndSetsTheFooter) {
    struct Case {
        const char* name;
        int banners;
        int articles;
        bool dotsShown;
        double paging;
        unsigned footerState;
    };
    const Case cases[] = {
        {"two banners and a page of articles", 2, 10, true, DiscoveryMainPage::kBannerPagingInterval,
         ZUNInfiniteScrollingView::Normal},
        {"one banner: no dots, no paging", 1, 3, false, 0, ZUNInfiniteScrollingView::Normal},
        {"no banners, no articles: the footer ends at once", 0, 0, false, 0, ZUNInfiniteScrollingView::NoMoreData},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        routes.setFirstPage(firstPage(c.banners));
        routes.setArticles(FakeDiscoveryRoutes::articles(0, c.articles));
        auto page = open();
        ASSERT_TRUE(page);
        ASSERT_TRUE(runUntil([&] { return shownArticles(page) == c.articles; }, 10));
        EXPECT_EQ(page->bannerModel()->number(), c.banners);
        EXPECT_EQ(page->bannerPageControl()->isHidden(), !c.dotsShown);
        EXPECT_EQ(page->bannerImageSwipeView()->pagingAutoscroll(), c.paging);
        EXPECT_EQ(page->bannerImageSwipeView()->numberOfItems(), c.banners);
        EXPECT_EQ(page->currentArticleCursor(), c.articles);
        EXPECT_EQ(footer(page), c.footerState);
        // The banner area keeps its height; the articles are the last section.
        EXPECT_DOUBLE_EQ(page->bannerView()->frame().size.height, DiscoveryMainPage::bannerHeight());
        EXPECT_EQ(page->collectionView()->numberOfSections(), 2);
        EXPECT_EQ(page->loadingView()->superview(), nullptr);
    }
    EXPECT_EQ(routes.refused, 0);
}

TEST_F(DiscoveryPage, LaterPagesSkipRepeatsAndAskOnUntilTenNewAShortPageOrThreeRoundsOfNothing) {
    struct Case {
        const char* name;
        std::vector<Json> feed;  // the first page is its first 10
        bool ignoresStart;
        DiscoveryFeedRanges asked;  // the later pages
        NSInteger shown;
        unsigned footerState;
    };
    const Case cases[] = {
        {"7 more: one page, all inserted",
         FakeDiscoveryRoutes::articles(0, 17),
         false,
         {{10, 10}},
         17,
         ZUNInfiniteScrollingView::Normal},
        {"10 with 3 repeats: the next 10 at once, 17 inserted together",
         join({FakeDiscoveryRoutes::articles(0, 10), FakeDiscoveryRoutes::articles(7, 10),
               FakeDiscoveryRoutes::articles(10, 27)}),
         false,
         {{10, 10}, {20, 10}},
         27,
         ZUNInfiniteScrollingView::Normal},
        {"two pages of repeats, then a short page of 5 new",
         join({FakeDiscoveryRoutes::articles(0, 10), FakeDiscoveryRoutes::articles(0, 10),
               FakeDiscoveryRoutes::articles(0, 10), FakeDiscoveryRoutes::articles(10, 15)}),
         false,
         {{10, 10}, {20, 10}, {30, 10}},
         15,
         ZUNInfiniteScrollingView::Normal},
        {"a short page of repeats ends the footer",
         join({FakeDiscoveryRoutes::articles(0, 10), FakeDiscoveryRoutes::articles(2, 6)}),
         false,
         {{10, 10}},
         10,
         ZUNInfiniteScrollingView::NoMoreData},
        {"a server that ignores start: three rounds of nothing, then the footer ends",
         FakeDiscoveryRoutes::articles(0, 30),
         true,
         {{10, 10}, {20, 10}, {30, 10}},
         10,
         ZUNInfiniteScrollingView::NoMoreData},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        routes.setFirstPage(firstPage(0));
        routes.setArticles(c.feed);
        routes.setIgnoresStart(c.ignoresStart);
        auto page = open();
        ASSERT_TRUE(page);
        ASSERT_TRUE(runUntil([&] { return shownArticles(page) == 10; }, 10));
        const std::size_t before = routes.pagesAsked().size();
        loadMore(page);
        const auto all = routes.pagesAsked();
        EXPECT_EQ(DiscoveryFeedRanges(all.begin() + static_cast<std::ptrdiff_t>(before), all.end()), c.asked);
        EXPECT_EQ(shownArticles(page), c.shown);
        EXPECT_EQ(page->cellManager()->numberOfItemsInSection(page->cellManager()->articleSection()), c.shown);
        EXPECT_EQ(footer(page), c.footerState);
        EXPECT_EQ(page->currentArticleCursor(), 10 + 10 * static_cast<std::int64_t>(c.asked.size()));
    }
    EXPECT_EQ(routes.refused, 0);
}

TEST_F(DiscoveryPage, AFailedLaterPageShowsTheFooterFailureAndTheRetryAsksTheSamePage) {
    routes.setFirstPage(firstPage(0));
    routes.setArticles(FakeDiscoveryRoutes::articles(0, 14));
    auto page = open();
    ASSERT_TRUE(page);
    ASSERT_TRUE(runUntil([&] { return shownArticles(page) == 10; }, 10));
    server.setFailure("GET", FakeDiscoveryRoutes::kFeedPath, FakeApplicationServer::Failure::ServerErrorHTML);
    loadMore(page);
    EXPECT_EQ(footer(page), ZUNInfiniteScrollingView::Failed);
    EXPECT_EQ(shownArticles(page), 10);
    server.setFailure("GET", FakeDiscoveryRoutes::kFeedPath, FakeApplicationServer::Failure::None);
    infiniteScrollingView(*page->collectionView())->retry();
    ASSERT_TRUE(runUntil([&] { return footer(page) != ZUNInfiniteScrollingView::Loading; }, 10));
    ASSERT_TRUE(settle([] { return true; }));
    page->collectionView()->layoutIfNeeded();
    EXPECT_EQ(shownArticles(page), 14);
    const auto asked = routes.pagesAsked();
    ASSERT_GE(asked.size(), 2u);
    EXPECT_EQ(asked.back(), (std::pair<int, int>{10, 10}));
}

// The view-count store's queue held by another thread: pages handed to the
// article list wait there until released.
class DiscoveryHeldViewCountStore {
public:
    DiscoveryHeldViewCountStore() {
        auto queue = ZUNObjectViewCountDatabase::database()->databaseQueue();
        holder_ = std::thread([queue, held = &held_, release = release_.get_future().share()] {
            queue->inDatabase([&](Database&) {
                held->set_value();
                release.wait();
            });
        });
        held_.get_future().wait();
    }
    ~DiscoveryHeldViewCountStore() { let(); }
    void let() {
        if (!holder_.joinable()) return;
        release_.set_value();
        holder_.join();
    }

private:
    std::promise<void> held_;
    std::promise<void> release_;
    std::thread holder_;
};

TEST_F(DiscoveryPage, ARefreshDuringLoadMoreInsertsNothingStale) {
    routes.setFirstPage(firstPage(0));
    routes.setArticles(FakeDiscoveryRoutes::articles(0, 30));
    auto page = open();
    ASSERT_TRUE(page);
    ASSERT_TRUE(runUntil([&] { return shownArticles(page) == 10; }, 10));
    const auto oldManager = page->cellManager();

    // The later page is answered and handed to the list, which waits on the
    // store; a first page comes meanwhile (the stored one, at once).
    {
        DiscoveryHeldViewCountStore held;
        zun_triggerInfiniteScrolling(*page->collectionView());
        ASSERT_TRUE(runUntil([&] { return page->currentArticleCursor() == 20; }, 10));
        page->fetchData();
        ASSERT_TRUE(runUntil([&] { return page->cellManager() != oldManager; }, 10));
        held.let();
    }
    ASSERT_TRUE(runUntil([&] { return shownArticles(page) == 10 && routes.pagesAsked().size() == 3; }, 10));
    ASSERT_TRUE(settle([] { return true; }));
    page->collectionView()->layoutIfNeeded();
    EXPECT_EQ(shownArticles(page), 10);
    EXPECT_EQ(page->cellManager()->numberOfItemsInSection(page->cellManager()->articleSection()), 10);
    EXPECT_EQ(page->currentArticleCursor(), 10);

    // A later page of the older feed that answers after the refresh is dropped.
    server.holdRoute("GET", FakeDiscoveryRoutes::kFeedPath);
    zun_triggerInfiniteScrolling(*page->collectionView());  // asks 10..19, held
    page->fetchData();                                      // the stored first page at once
    server.releaseRoute("GET", FakeDiscoveryRoutes::kFeedPath);
    // Both answers arrive (and are handled) before nothing is under way.
    ASSERT_TRUE(settle([&] { return routes.pagesAsked().size() == 5; }));
    page->collectionView()->layoutIfNeeded();
    EXPECT_EQ(shownArticles(page), 10);
    EXPECT_EQ(page->currentArticleCursor(), 10);
    EXPECT_EQ(routes.refused, 0);
}

TEST_F(DiscoveryPage, PullingDownStretchesTheBannerAroundItsCentre) {
    routes.setFirstPage(firstPage(2));
    routes.setArticles(FakeDiscoveryRoutes::articles(0, 10));
    auto page = open();
    ASSERT_TRUE(page);
    const CGRect rest = page->bannerView()->frame();
    EXPECT_EQ(rest, CGRectMake(0, 0, UIScreen::mainScreen()->bounds().size.width, DiscoveryMainPage::bannerHeight()));
    page->collectionView()->setContentOffset(CGPointMake(0, -100), false);
    const CGRect pulled = page->bannerView()->frame();
    EXPECT_DOUBLE_EQ(pulled.size.height, rest.size.height + 100);
    EXPECT_DOUBLE_EQ(pulled.size.width, rest.size.width + 180);
    EXPECT_DOUBLE_EQ(pulled.origin.x, -90);
    EXPECT_DOUBLE_EQ(pulled.origin.y, -100);
    page->collectionView()->setContentOffset(CGPointMake(0, 50), false);
    EXPECT_EQ(page->bannerView()->frame(), rest);
}

TEST_F(DiscoveryPage, TheEncounterAndFlowerBlocksAreAskedAfterTheServerAnswerAndOnTheTimers) {
    routes.setFirstPage(firstPage(0));
    routes.setArticles(FakeDiscoveryRoutes::articles(0, 3));
    routes.setBoard("weekly", {});
    auto page = open();
    ASSERT_TRUE(page);
    ASSERT_TRUE(page->loadFromServer());
    EXPECT_EQ(routes.encounterRequests(), 0u);
    advance(1);
    ASSERT_TRUE(
        runUntil([&] { return routes.encounterRequests() == 1 && routes.boardPagesAsked("weekly").size() == 1; }, 10));
    advance(29);  // the 30 s timer
    ASSERT_TRUE(runUntil([&] { return routes.encounterRequests() == 2; }, 10));
    advance(91);  // the 120 s timer asks the board again
    ASSERT_TRUE(runUntil([&] { return routes.boardPagesAsked("weekly").size() == 2; }, 10));
    EXPECT_EQ(routes.refused, 0);
}

}  // namespace
