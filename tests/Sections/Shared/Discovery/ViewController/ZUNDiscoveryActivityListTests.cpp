#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "FakeActivityRoutes.h"
#include "FakeApplicationServer.h"
#include "General/Base/Database/ZUNObjectViewCountDatabase.h"
#include "General/Lists/Loading/UIScrollView+ZUNInfiniteScrolling.h"
#include "General/Lists/Loading/ZUNLoadingView.h"
#include "General/Router/ZUNEntryHandler.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "General/StyleSheets/Areas/ZUNDiscoveryStyleSheet.h"
#include "Platform/Foundation/PlatformClock.h"
#include "Platform/UIKit/UICollectionView.h"
#include "Platform/UIKit/UICollectionViewFlowLayout.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/Shared/Discovery/Model/ZUNDiscoveryActivityModel.h"
#include "Sections/Shared/Discovery/View/ZUNDiscoveryActivityEntryCollectionViewCell.h"
#include "Sections/Shared/Discovery/ViewController/ZUNArticleViewController.h"
#include "Sections/Shared/Discovery/ViewController/ZUNDiscoveryActivityListViewController.h"

namespace {

using ActivityPage = ZUNDiscoveryActivityListViewController;
using ActivityCell = ZUNDiscoveryActivityEntryCollectionViewCell;

// Wed, 16 Dec 2026 04:00:00 GMT (noon on the device's Shanghai clock).
constexpr std::int64_t kActivityServerNow = 1797393600;
constexpr const char* kActivityServerDate = "Wed, 16 Dec 2026 04:00:00 GMT";
constexpr std::int64_t kActivityDay = 86400;

class ActivityListPage : public ApplicationServerTest {
protected:
    void SetUp() override {
        ApplicationServerTest::SetUp();
        ActivityPage::registerScreen();
        ZUNArticleViewController::registerScreen();
    }
    std::shared_ptr<ActivityPage> open() {
        auto page = std::dynamic_pointer_cast<ActivityPage>(
            ZUNEntryHandler::handler()->getViewControllerWithEntry({{"type", "activity_list"}, {"title", "全部活动"}}));
        navigation = UINavigationController::initWithRootViewController(page);
        window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        return page;
    }
    static std::vector<Json> activities(int count, const std::string& prefix = "act") {
        std::vector<Json> list;
        for (int i = 0; i < count; ++i)
            list.push_back(FakeActivityRoutes::activity(prefix + std::to_string(i), "活动" + std::to_string(i),
                                                        kActivityServerNow - kActivityDay,
                                                        kActivityServerNow + 3 * kActivityDay, 5));
        return list;
    }
    static std::shared_ptr<ActivityCell> cellAt(const std::shared_ptr<ActivityPage>& page, NSInteger item) {
        return std::dynamic_pointer_cast<ActivityCell>(
            page->cellForItemAtIndexPath(*page->collectionView(), NSIndexPath::indexPathForItem(item, 0)));
    }
    static bool hasFooter(const std::shared_ptr<ActivityPage>& page) {
        for (const auto& view : page->collectionView()->subviews()) {
            if (std::dynamic_pointer_cast<ZUNInfiniteScrollingView>(view)) return true;
        }
        return false;
    }

    FakeActivityRoutes routes{server};
    std::shared_ptr<UINavigationController> navigation;
    std::shared_ptr<UIWindow> window;
};

TEST_F(ActivityListPage, AnActivityListEntryOpensTheListUnderTheEntryTitleInOneColumn) {
    routes.serveActivities(activities(2));
    auto page = open();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->title(), "全部活动");
    EXPECT_EQ(ZUNScreenRegistry::screenClassName(page), "ZUNDiscoveryActivityListViewController");
    ASSERT_TRUE(runUntil([&] { return page->data().size() == 2; }, 10));
    auto layout = std::dynamic_pointer_cast<UICollectionViewFlowLayout>(page->collectionView()->collectionViewLayout());
    ASSERT_TRUE(layout);
    const CGSize entry = ZUNDiscoveryStyleSheet::currentStyleSheet()->activityEntrySize();
    EXPECT_EQ(layout->itemSize().width, UIScreen::mainScreen()->bounds().size.width);
    EXPECT_EQ(layout->itemSize().height, entry.height);
    EXPECT_EQ(layout->minimumLineSpacing(), 0);
    EXPECT_EQ(layout->minimumInteritemSpacing(), 0);
    EXPECT_EQ(page->loadingView()->frame().origin.y,
              ZUNDiscoveryStyleSheet::currentStyleSheet()->lengthOfNavigationBarHeight());
    EXPECT_EQ(routes.pagesAsked(), (std::vector<std::pair<std::int64_t, std::int64_t>>{{0, 10}}));
    EXPECT_EQ(routes.refused, 0);
}

TEST_F(ActivityListPage, PagesAppendUntilAShortPageAndOnlyTheFirstEntryIsMarkedFirst) {
    struct Case {
        const char* name;
        int total;
        std::size_t firstShown;
        bool footer;  // installed after the first page
        std::size_t finalShown;
        std::vector<std::pair<std::int64_t, std::int64_t>> asked;
    };
    const Case cases[] = {
        {"none: the empty placeholder, no footer", 0, 0, false, 0, {{0, 10}}},
        {"3: then an empty page ends the list", 3, 3, true, 3, {{0, 10}, {3, 10}}},
        {"13: a full page, then the last 3", 13, 10, true, 13, {{0, 10}, {10, 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        routes.serveActivities(activities(c.total, "p" + std::to_string(c.total) + "-"));
        const std::size_t askedBefore = routes.pagesAsked().size();
        auto page = open();
        ASSERT_TRUE(runUntil(
            [&] {
                return c.firstShown > 0 ? page->data().size() == c.firstShown
                                        : page->loadingView()->status() == ZUNLoadingView::Empty;
            },
            10));
        EXPECT_EQ(page->collectionView()->numberOfItemsInSection(0), static_cast<NSInteger>(c.firstShown));
        EXPECT_EQ(hasFooter(page), c.footer);
        if (c.footer) {
            EXPECT_EQ(zun_infiniteScrollingState(*page->collectionView()), ZUNInfiniteScrollingView::Normal);
            zun_triggerInfiniteScrolling(*page->collectionView());
            ASSERT_TRUE(runUntil(
                [&] {
                    return zun_infiniteScrollingState(*page->collectionView()) == ZUNInfiniteScrollingView::NoMoreData;
                },
                10));
        }
        EXPECT_EQ(page->data().size(), c.finalShown);
        EXPECT_EQ(page->collectionView()->numberOfItemsInSection(0), static_cast<NSInteger>(c.finalShown));
        const auto asked = routes.pagesAsked();
        const std::vector<std::pair<std::int64_t, std::int64_t>> askedNow(
            asked.begin() + static_cast<std::ptrdiff_t>(askedBefore), asked.end());
        EXPECT_EQ(askedNow, c.asked);
        for (std::size_t i = 0; i < c.finalShown; ++i) {
            auto cell = cellAt(page, static_cast<NSInteger>(i));
            ASSERT_TRUE(cell);
            EXPECT_EQ(cell->isFirst(), i == 0) << i;
        }
    }
    EXPECT_EQ(routes.refused, 0);
}

TEST_F(ActivityListPage, CountDownsGoByTheServerClockAndByTheDeviceClockWhenTheAnswerHasNone) {
    std::vector<Json> list = {
        FakeActivityRoutes::activity("ended", "已结束的", kActivityServerNow - 9 * kActivityDay,
                                     kActivityServerNow - kActivityDay),
        FakeActivityRoutes::activity("today", "今天的", kActivityServerNow - kActivityDay, kActivityServerNow + 3600),
        FakeActivityRoutes::activity("later", "三天后的", kActivityServerNow - kActivityDay,
                                     kActivityServerNow + 3 * kActivityDay),
    };
    struct Case {
        const char* name;
        std::optional<std::string> date;
        double deviceClock;
        std::int64_t nowTime;  // -1: the device's clock
    };
    const Case cases[] = {
        // The device's clock is a year off: the server's counts.
        {"the server's date", std::string(kActivityServerDate), kActivityServerNow + 365.0 * kActivityDay,
         kActivityServerNow},
        {"no date: the device's clock", std::nullopt, kActivityServerNow + 0.5, -1},
        {"an unreadable date: the device's clock", std::string("yesterday"), kActivityServerNow + 0.5, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlatformClock::setWallTime(c.deviceClock);
        routes.serveActivities(list, c.date);
        auto page = open();
        ASSERT_TRUE(runUntil([&] { return page->data().size() == 3; }, 10));
        for (const auto& model : page->data()) {
            if (c.nowTime >= 0) {
                EXPECT_EQ(model->nowTime, static_cast<std::uint64_t>(c.nowTime));
            } else {
                EXPECT_GE(model->nowTime, static_cast<std::uint64_t>(kActivityServerNow));
                EXPECT_LE(model->nowTime, static_cast<std::uint64_t>(PlatformClock::wallTime()));
            }
        }
        EXPECT_EQ(cellAt(page, 0)->countDownLabel()->text(), "已结束");
        EXPECT_EQ(cellAt(page, 1)->countDownLabel()->text(), "今天结束");
        EXPECT_EQ(cellAt(page, 2)->countDownLabel()->text(), "3天后结束");
    }
}

TEST_F(ActivityListPage, ATapReportsTheVisitOpensTheEntryAndCountsTheViewKeepingTheSelection) {
    struct Case {
        const char* name;
        std::optional<std::int64_t> serverCount;  // in the visit's answer
        std::uint64_t finalCount;
    };
    const Case cases[] = {
        {"the server's higher count wins", 50, 50},
        {"no count in the answer: the local one", std::nullopt, 6},
        {"a lower server count changes nothing", 3, 6},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string id = "tap" + std::to_string(round++);
        routes.serveActivities(
            {FakeActivityRoutes::activity(id, "活动", kActivityServerNow, kActivityServerNow + kActivityDay, 5),
             FakeActivityRoutes::activity(id + "-other", "别的", kActivityServerNow, kActivityServerNow + kActivityDay,
                                          7)});
        routes.acceptVisits(id, c.serverCount);
        auto page = open();
        ASSERT_TRUE(runUntil([&] { return page->data().size() == 2; }, 10));
        const auto first = NSIndexPath::indexPathForItem(0, 0);
        page->collectionView()->selectItemAtIndexPath(first, false, UICollectionViewScrollPositionNone);
        page->didSelectItemAtIndexPath(*page->collectionView(), first);
        // The view counts at once (the server's count may follow at once too),
        // and the entry opens.
        ASSERT_TRUE(runUntil([&] { return page->data()[0]->viewCount >= 6; }, 10));
        advance(1);
        EXPECT_EQ(ZUNScreenRegistry::screenClassName(navigation->topViewController()), "ZUNArticleViewController");
        ASSERT_TRUE(runUntil([&] { return routes.visits(id).size() == 1; }, 10));
        EXPECT_EQ(routes.visits(id), std::vector<std::string>{"list"});
        runUntil([&] { return page->data()[0]->viewCount == c.finalCount; }, 10);
        runUntilIdle();
        EXPECT_EQ(page->data()[0]->viewCount, c.finalCount);
        EXPECT_EQ(page->data()[1]->viewCount, 7u);
        EXPECT_EQ(page->collectionView()->indexPathsForSelectedItems(), std::vector<NSIndexPath>{first});
    }
    EXPECT_EQ(routes.refused, 0);
}

TEST_F(ActivityListPage, StoredViewCountsWinOverLowerServerCountsBeforeTheListShows) {
    ZUNObjectViewCountDatabase::database()->increaseViewCountForObject("seen", "activity",
                                                                       ZUNObjectViewCountDatabase::Increase{20});
    routes.serveActivities(
        {FakeActivityRoutes::activity("seen", "看过的", kActivityServerNow, kActivityServerNow + kActivityDay, 5),
         FakeActivityRoutes::activity("new", "新的", kActivityServerNow, kActivityServerNow + kActivityDay, 9)});
    auto page = open();
    ASSERT_TRUE(runUntil([&] { return page->data().size() == 2; }, 10));
    EXPECT_EQ(page->data()[0]->viewCount, 20u);
    EXPECT_EQ(page->data()[1]->viewCount, 9u);
}

TEST_F(ActivityListPage, AFailedFirstPageOffersARetryAndAFailedLaterPageTheFooterRetry) {
    struct Case {
        const char* name;
        FakeApplicationServer::Failure failure;
        Json answer;  // used without a failure
    };
    const Case cases[] = {
        {"a server error", FakeApplicationServer::Failure::ServerErrorHTML, nullptr},
        {"no \"activities\"", FakeApplicationServer::Failure::None, Json{{"status", "ok"}}},
        {"an element that is no activity", FakeApplicationServer::Failure::None,
         Json{{"status", "ok"}, {"activities", Json::array({FakeActivityRoutes::activity("x", "x", 0, 0), 1})}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.failure != FakeApplicationServer::Failure::None) {
            routes.serveActivities(activities(12));
            server.setFailure("GET", FakeActivityRoutes::kListPath, c.failure);
        } else {
            server.answer("GET", FakeActivityRoutes::kListPath, c.answer);
        }
        auto page = open();
        ASSERT_TRUE(runUntil([&] { return page->loadingView()->status() == ZUNLoadingView::Failed; }, 10));
        EXPECT_TRUE(page->data().empty());
        EXPECT_FALSE(hasFooter(page));
        server.setFailure("GET", FakeActivityRoutes::kListPath, FakeApplicationServer::Failure::None);
        routes.serveActivities(activities(12));
        page->loadingViewDidTap(*page->loadingView());
        ASSERT_TRUE(runUntil([&] { return page->data().size() == 10; }, 10));
    }
    // A later page that fails, then one that cannot be read: the footer's
    // failed state, nothing appended; its retry asks from the same start.
    auto page = open();
    ASSERT_TRUE(runUntil([&] { return page->data().size() == 10; }, 10));
    for (const auto& broken : {Json(), Json{{"status", "ok"}, {"activities", "none"}}}) {
        if (broken.is_null()) {
            server.setFailure("GET", FakeActivityRoutes::kListPath, FakeApplicationServer::Failure::DropConnection);
        } else {
            server.setFailure("GET", FakeActivityRoutes::kListPath, FakeApplicationServer::Failure::None);
            server.answer("GET", FakeActivityRoutes::kListPath, broken);
        }
        zun_triggerInfiniteScrolling(*page->collectionView());
        ASSERT_TRUE(runUntil(
            [&] { return zun_infiniteScrollingState(*page->collectionView()) == ZUNInfiniteScrollingView::Failed; },
            10));
        EXPECT_EQ(page->data().size(), 10u);
    }
    server.setFailure("GET", FakeActivityRoutes::kListPath, FakeApplicationServer::Failure::None);
    routes.serveActivities(activities(12));
    const std::size_t askedBefore = routes.pagesAsked().size();
    zun_triggerInfiniteScrolling(*page->collectionView());
    ASSERT_TRUE(runUntil([&] { return page->data().size() == 12; }, 10));
    ASSERT_EQ(routes.pagesAsked().size(), askedBefore + 1);
    EXPECT_EQ(routes.pagesAsked().back(), (std::pair<std::int64_t, std::int64_t>{10, 10}));
}

}  // namespace
