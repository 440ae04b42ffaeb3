// Pushed information posts: the version check behind the "push" badge and
// the list that marks what the user has seen.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "ArticleRowFrames.h"
#include "FakeArticleListRoutes.h"
#include "General/Lists/Loading/ZUNLoadingView.h"
#include "MessagesTestSupport.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/Messages/Information/ZUNInfomationPostViewController.h"
#include "Sections/Shared/Discovery/ViewController/ZUNArticleCellManager.h"
#include "Sections/Shared/MySpace/Badges/ZUNMySpaceBadgeManager.h"

namespace {

Json infomationPostArticles(int count) {
    Json list = Json::array();
    for (int i = 0; i < count; ++i) {
        list.push_back(FakeArticleListRoutes::textArticle("p" + std::to_string(i), "资讯" + std::to_string(i)));
    }
    return list;
}

class InfomationPostTest : public MessagesServerTest {
protected:
    void SetUp() override {
        MessagesServerTest::SetUp();
        logIn("u1");
    }
    // Runs a check to its end (the pushed list asked once more).
    void check() {
        const std::size_t before = routes->requests(FakeMessageRoutes::kPushed).size();
        ZUNInfomationPostViewController::checkNewInformationPost();
        ASSERT_TRUE(settle([] { return true; }));
        EXPECT_EQ(routes->requests(FakeMessageRoutes::kPushed).size(), before + 1);
    }
    std::shared_ptr<ZUNInfomationPostViewController> show() {
        auto page = std::make_shared<ZUNInfomationPostViewController>();
        window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
        window->setRootViewController(UINavigationController::initWithRootViewController(page));
        window->makeKeyAndVisible();
        return page;
    }
    static int badge() { return ZUNMySpaceBadgeManager::manager()->pushBadge(); }
    std::shared_ptr<UIWindow> window;
};

TEST_F(InfomationPostTest, TheCheckRaisesTheBadgeForAVersionNotYetSeen) {
    struct Case {
        const char* name;
        std::optional<std::string> stored;
        std::optional<Json> server;
        int items;
        bool failure;
        int badge;
    };
    const Case cases[] = {
        {"nothing seen yet", std::nullopt, Json("3"), 1, false, 1},
        {"a new version, empty list", "2", Json("3"), 0, false, 1},
        {"the version seen", "3", Json("3"), 1, false, 0},
        {"no version", "2", std::nullopt, 1, false, 0},
        {"an empty version", "2", Json(""), 1, false, 0},
        {"a version that is no text", "2", Json(3), 1, false, 0},
        {"failure", "2", Json("3"), 1, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ZUNInfomationPostViewController::setLocalVersion(c.stored);
        routes->setList(FakeMessageRoutes::kPushed, c.server, infomationPostArticles(c.items));
        server.setFailure(
            "GET", FakeMessageRoutes::kPushed,
            c.failure ? FakeApplicationServer::Failure::ServerErrorHTML : FakeApplicationServer::Failure::None);
        ZUNMySpaceBadgeManager::manager()->setPushBadge(c.badge ? 0 : 1);
        check();
        EXPECT_EQ(badge(), c.badge);
        const auto sent = routes->requests(FakeMessageRoutes::kPushed).back();
        EXPECT_TRUE(sent.accepted());
        EXPECT_EQ(sent.query, "start=0&span=1");
    }
}

TEST_F(InfomationPostTest, WithoutTheFunctionNothingIsAsked) {
    FakeMessageRoutes::offerFunctions({"我的消息"});
    ZUNMySpaceBadgeManager::manager()->setPushBadge(1);
    ZUNInfomationPostViewController::checkNewInformationPost();
    runUntilIdle();
    EXPECT_EQ(badge(), 0);
    EXPECT_TRUE(routes->requests(FakeMessageRoutes::kPushed).empty());
}

TEST_F(InfomationPostTest, EveryPageMarksTheListRead) {
    routes->setList(FakeMessageRoutes::kPushed, Json("5"), infomationPostArticles(10));
    ZUNMySpaceBadgeManager::manager()->setPushBadge(1);
    auto page = show();
    ASSERT_TRUE(settle([&] { return page->targetVersion() == std::optional<std::string>("5"); }));
    EXPECT_EQ(ZUNInfomationPostViewController::getLocalVersion(), "5");
    EXPECT_EQ(badge(), 0);
    EXPECT_FALSE(page->cellManager()->needTagVisited());
    EXPECT_EQ(routes->requests(FakeMessageRoutes::kPushed).back().query, "start=0&span=10");

    // A later page without a version clears the badge and keeps what was
    // stored: the next check still knows what the user saw.
    routes->setList(FakeMessageRoutes::kPushed, std::nullopt, infomationPostArticles(3));
    ZUNMySpaceBadgeManager::manager()->setPushBadge(1);
    page->queryDataWithStart(page->start(), page->span());
    ASSERT_TRUE(settle([&] { return !page->targetVersion().has_value(); }));
    EXPECT_EQ(routes->requests(FakeMessageRoutes::kPushed).back().query, "start=10&span=10");
    EXPECT_EQ(badge(), 0);
    EXPECT_EQ(ZUNInfomationPostViewController::getLocalVersion(), "5");
    routes->setList(FakeMessageRoutes::kPushed, Json("5"), infomationPostArticles(1));
    check();
    EXPECT_EQ(badge(), 0);
}

TEST_F(InfomationPostTest, RowsAreAsTallAsTheirArticles) {
    routes->setList(FakeMessageRoutes::kPushed, Json("5"), infomationPostArticles(3));
    auto page = show();
    ASSERT_TRUE(settle([&] { return page->cellManager() && page->cellManager()->datasource().size() == 3; }));
    expectArticleRowsAsTallAsTheirArticles(*page);
}

TEST_F(InfomationPostTest, AnEmptyFirstPageShowsTheEmptyStateAndStillMarksRead) {
    routes->setList(FakeMessageRoutes::kPushed, Json("6"), Json::array());
    ZUNMySpaceBadgeManager::manager()->setPushBadge(1);
    auto page = show();
    ASSERT_TRUE(settle([&] { return page->targetVersion().has_value(); }));
    EXPECT_EQ(page->loadingView()->status(), ZUNLoadingView::Empty);
    EXPECT_EQ(ZUNInfomationPostViewController::getLocalVersion(), "6");
    EXPECT_EQ(badge(), 0);

    server.setFailure("GET", FakeMessageRoutes::kPushed, FakeApplicationServer::Failure::ServerErrorHTML);
    page->queryData();
    ASSERT_TRUE(settle([&] { return page->loadingView()->status() == ZUNLoadingView::Failed; }));
}

}  // namespace
