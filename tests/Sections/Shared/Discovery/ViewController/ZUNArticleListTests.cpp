#include <gtest/gtest.h>

#include <functional>

#include <nlohmann/json.hpp>

#include "ArticleRowFrames.h"
#include "FakeApplicationServer.h"
#include "FakeArticleListRoutes.h"
#include "General/Base/Database/ZUNObjectViewCountDatabase.h"
#include "General/Lists/Loading/UIScrollView+ZUNInfiniteScrolling.h"
#include "General/Lists/Loading/ZUNLoadingView.h"
#include "General/Router/ZUNEntryHandler.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/Shared/Discovery/Model/ZUNNewsModel.h"
#include "Sections/Shared/Discovery/View/ZUNArticleTableViewCell.h"
#include "Sections/Shared/Discovery/View/ZUNArticleViewBase.h"
#include "Sections/Shared/Discovery/ViewController/ZUNArticleCellManager.h"
#include "Sections/Shared/Discovery/ViewController/ZUNArticleListViewController.h"
#include "Sections/Shared/Discovery/ViewController/ZUNArticleViewController.h"
#include "Sections/Shared/Discovery/ViewController/ZUNColligateListTableViewController.h"

namespace {

using ArticleList = ZUNArticleListViewController;
using ZoneTabList = ZUNColligateListTableViewController;

std::vector<Json> articles(int count, const std::string& prefix = "a") {
    std::vector<Json> list;
    for (int i = 0; i < count; ++i)
        list.push_back(FakeArticleListRoutes::textArticle(prefix + std::to_string(i), "标题" + std::to_string(i)));
    return list;
}

TEST(ArticleListQuery, TheEntryQueryIsReencodedPairByPairWithoutItsFragment) {
    struct Case {
        const char* given;
        const char* sent;
    };
    const Case cases[] = {
        {"", ""},
        {"game_code=g1&tag=hot", "game_code=g1&tag=hot"},
        {"?game_code=g1", "game_code=g1"},
        {"tag=新 闻", "tag=%E6%96%B0%20%E9%97%BB"},
        {"tag=a+b", "tag=a%20b"},
        {"tag=a%20b", "tag=a%20b"},
        {"tag=50%", "tag=50%25"},
        {"tag=x#frag&y=1", "tag=x"},
        {"#only", ""},
        {"a=1&&b=2&", "a=1&b=2"},
        {"flag", "flag"},
        {"k=v=w&x=a;b", "k=v%3Dw&x=a%3Bb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        EXPECT_EQ(ArticleList::ListQueryString(c.given), c.sent);
    }
}

class ArticleLists : public ApplicationServerTest {
protected:
    void SetUp() override {
        ApplicationServerTest::SetUp();
        ArticleList::registerScreen();
        ZUNArticleViewController::registerScreen();
    }
    template <typename T>
    std::shared_ptr<T> show(std::shared_ptr<T> page) {
        navigation = UINavigationController::initWithRootViewController(page);
        window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        return page;
    }
    // As the zone page holds it: not under a navigation bar.
    template <typename T>
    std::shared_ptr<T> showBare(std::shared_ptr<T> page) {
        window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
        window->setRootViewController(page);
        window->makeKeyAndVisible();
        return page;
    }
    static std::size_t rows(const std::shared_ptr<ArticleList>& page) {
        return page->cellManager() ? page->cellManager()->datasource().size() : 0;
    }

    FakeArticleListRoutes routes{server};
    std::shared_ptr<UINavigationController> navigation;
    std::shared_ptr<UIWindow> window;
};

TEST_F(ArticleLists, AnArticleListEntryAsksItsQueryPageByPage) {
    struct Case {
        const char* name;
        Json params;
        std::vector<std::pair<std::string, std::string>> query;
        int total;
        std::size_t first;
        bool moreAfterFirst;  // a full first page: the next one is asked
        unsigned finalFooter;
    };
    const Case cases[] = {
        {"no querystring: only start and span", Json::object(), {}, 3, 3, true, 3},
        {"a query with a fragment and a space",
         {{"querystring", "tag=新 闻&game_code=g1#top"}},
         {{"tag", "新 闻"}, {"game_code", "g1"}},
         13,
         10,
         true,
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        routes.serveArticles(c.query, articles(c.total));
        auto page = std::dynamic_pointer_cast<ArticleList>(ZUNEntryHandler::handler()->getViewControllerWithEntry(
            {{"type", "article_list"}, {"params", c.params}, {"title", "资讯"}}));
        ASSERT_TRUE(page);
        EXPECT_EQ(page->title(), "资讯");
        show(page);
        ASSERT_TRUE(runUntil([&] { return rows(page) == c.first; }, 10));
        EXPECT_EQ(page->tableView()->numberOfRowsInSection(0), static_cast<NSInteger>(c.first));
        EXPECT_EQ(zun_infiniteScrollingState(*page->tableView()), 0u);
        EXPECT_EQ(page->start(), c.first);
        zun_triggerInfiniteScrolling(*page->tableView());
        ASSERT_TRUE(runUntil([&] { return zun_infiniteScrollingState(*page->tableView()) == c.finalFooter; }, 10));
        EXPECT_EQ(rows(page), static_cast<std::size_t>(c.total));
        const auto asked = routes.pagesAsked("/articles/");
        ASSERT_GE(asked.size(), 2u);
        EXPECT_EQ(asked[asked.size() - 2], (std::pair<int, int>{0, 10}));
        EXPECT_EQ(asked.back(), (std::pair<int, int>{static_cast<int>(c.first), 10}));
    }
    EXPECT_EQ(routes.refused, 0);
}

TEST_F(ArticleLists, RowsAreAsTallAsTheirArticles) {
    struct Case {
        const char* name;
        std::function<std::shared_ptr<ArticleList>()> open;
    };
    const Case cases[] = {
        {"an article list entry",
         [&] {
             routes.serveArticles({}, articles(3));
             return show(ArticleList::initWithEntryParams(Json::object()));
         }},
        {"a zone tab's list",
         [&]() -> std::shared_ptr<ArticleList> {
             routes.serveZoneTab("g1", "news", articles(3));
             return showBare(ZoneTabList::initWithYContentInset(0, "g1", "news"));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto page = c.open();
        ASSERT_TRUE(runUntil([&] { return rows(page) == 3; }, 10));
        expectArticleRowsAsTallAsTheirArticles(*page);
    }
}

TEST_F(ArticleLists, AnEmptyOrFailedFirstPageShowsThePlaceholderAndATapAsksAgainShowingLoadingAtOnce) {
    routes.serveArticles({}, {});
    auto page = show(ArticleList::initWithEntryParams(Json::object()));
    ASSERT_TRUE(runUntil([&] { return page->loadingView()->status() == ZUNLoadingView::Empty; }, 10));
    EXPECT_EQ(rows(page), 0u);

    routes.serveArticles({}, articles(2));
    server.setFailure("GET", "/articles/", FakeApplicationServer::Failure::ServerErrorHTML);
    page->queryData();
    ASSERT_TRUE(runUntil([&] { return page->loadingView()->status() == ZUNLoadingView::Failed; }, 10));
    server.setFailure("GET", "/articles/", FakeApplicationServer::Failure::None);
    const std::size_t before = server.requestCount();
    page->loadingViewDidTap(*page->loadingView());
    EXPECT_EQ(page->loadingView()->status(), ZUNLoadingView::Loading);
    EXPECT_FALSE(page->loadingView()->isHidden());
    ASSERT_TRUE(runUntil([&] { return rows(page) == 2; }, 10));
    EXPECT_GT(server.requestCount(), before);
}

TEST_F(ArticleLists, ATapOpensTheArticleMarksItReadAndAViewCountElsewhereUpdatesItsRows) {
    Json first = FakeArticleListRoutes::textArticle("a1", "标题");
    first["entry"]["webview_uri"] = "html://html/ps/html/article_detail.html";
    Json second = FakeArticleListRoutes::textArticle("a2", "另一篇");
    routes.serveArticles({}, {first, second, first});
    auto page = show(ArticleList::initWithEntryParams(Json::object()));
    ASSERT_TRUE(runUntil([&] { return rows(page) == 3; }, 10));
    std::vector<std::size_t> updated;
    page->cellManager()->shouldUpdateArticleBlock = [&](std::size_t index) { updated.push_back(index); };
    ZUNObjectViewCountDatabase::database()->increaseViewCountForObject("a1", "article",
                                                                       ZUNObjectViewCountDatabase::Increase{5});
    ASSERT_TRUE(runUntil([&] { return updated.size() == 2; }, 10));
    EXPECT_EQ(updated, (std::vector<std::size_t>{0, 2}));
    EXPECT_EQ(page->cellManager()->datasource()[1]->viewCount, 1u);

    page->tableView()->layoutIfNeeded();
    page->didSelectRowAtIndexPath(*page->tableView(), NSIndexPath::indexPathForRow(0, 0));
    EXPECT_EQ(page->cellManager()->datasource()[0]->visitedState, 2u);
    EXPECT_TRUE(std::dynamic_pointer_cast<ZUNArticleViewController>(navigation->topViewController()));
}

TEST_F(ArticleLists, AZoneTabListAsksItsTabFromCreationAndReportsScrolls) {
    routes.serveZoneTab("g 1", "news", articles(12));
    auto list = ZoneTabList::initWithYContentInset(180, "g 1", "news");
    ASSERT_TRUE(runUntil([&] { return list->start() == 10; }, 10)) << "answered before the view: start only";
    EXPECT_EQ(routes.pagesAsked(FakeArticleListRoutes::zoneTabPath("g 1", "news")).size(), 1u);
    EXPECT_FALSE(list->isInitScroll());

    showBare(list);
    ASSERT_TRUE(runUntil([&] { return rows(list) == 10; }, 10));
    EXPECT_EQ(routes.pagesAsked(FakeArticleListRoutes::zoneTabPath("g 1", "news")).size(), 2u);
    EXPECT_EQ(list->tableView()->contentInset().top, 180);
    EXPECT_FALSE(list->tableView()->scrollsToTop());
    EXPECT_EQ(list->loadingView()->superview(), nullptr);
    EXPECT_TRUE(list->isInitScroll());

    std::vector<bool> seen;
    list->scrollBlock = [&](UIScrollView&) { seen.push_back(list->isInitScroll()); };
    list->scrollViewDidScroll(*list->tableView());
    list->scrollViewDidScroll(*list->tableView());
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));

    zun_triggerInfiniteScrolling(*list->tableView());
    ASSERT_TRUE(runUntil([&] { return rows(list) == 12; }, 10));
    EXPECT_EQ(routes.pagesAsked(FakeArticleListRoutes::zoneTabPath("g 1", "news")).back(),
              (std::pair<int, int>{10, 10}));
    EXPECT_EQ(routes.refused, 0);
}

TEST_F(ArticleLists, AZoneTabListWithoutGameOrTabAsksNothingAndAFailedFirstPageRetriesClean) {
    auto idle = ZoneTabList::initWithYContentInset(0, "g1", "");
    showBare(idle);
    runUntilIdle();
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_FALSE(idle->isInitScroll() && idle->scrollBlock);

    routes.serveZoneTab("g1", "hot", articles(3));
    server.setFailure("GET", FakeArticleListRoutes::zoneTabPath("g1", "hot"),
                      FakeApplicationServer::Failure::ServerErrorHTML);
    auto list = showBare(ZoneTabList::initWithYContentInset(0, "g1", "hot"));
    ASSERT_TRUE(runUntil(
        [&] {
            return list->loadingView()->status() == ZUNLoadingView::Failed &&
                   list->loadingView()->superview() != nullptr;
        },
        10));
    server.setFailure("GET", FakeArticleListRoutes::zoneTabPath("g1", "hot"), FakeApplicationServer::Failure::None);
    list->loadingViewDidTap(*list->loadingView());
    ASSERT_TRUE(runUntil([&] { return rows(list) == 3; }, 10));
    EXPECT_EQ(list->loadingView()->superview(), nullptr);
}

}  // namespace
