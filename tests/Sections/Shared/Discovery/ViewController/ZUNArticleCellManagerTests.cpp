#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FakeApplicationServer.h"
#include "FakeArticleListRoutes.h"
#include "General/Base/Database/ZUNObjectViewCountDatabase.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/UIKit/UICollectionView.h"
#include "Platform/UIKit/UICollectionViewFlowLayout.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/Shared/Discovery/Model/ZUNNewsModel.h"
#include "Sections/Shared/Discovery/View/ZUNArticleCollectionViewCell.h"
#include "Sections/Shared/Discovery/View/ZUNArticleViewBase.h"
#include "Sections/Shared/Discovery/ViewController/ZUNArticleCellManager.h"

namespace {

using Manager = ZUNArticleCellManager;

class ArticleCellManager : public ApplicationServerTest {
protected:
    void SetUp() override {
        ApplicationServerTest::SetUp();
        owner = std::make_shared<UIViewController>();
        navigation = UINavigationController::initWithRootViewController(owner);
        window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        collection = UICollectionView::initWithFrame(UIScreen::mainScreen()->bounds(),
                                                     std::make_shared<UICollectionViewFlowLayout>());
    }
    std::shared_ptr<Manager> make(const Json& infos) {
        bool done = false;
        auto manager = Manager::initWithCollectionView(collection, infos, owner, [&done] { done = true; });
        EXPECT_TRUE(runUntil([&] { return done; }, 10));
        return manager;
    }
    static NSIndexPath at(NSInteger item) { return NSIndexPath::indexPathForItem(item, 0); }

    std::shared_ptr<UIViewController> owner;
    std::shared_ptr<UINavigationController> navigation;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UICollectionView> collection;
};

TEST_F(ArticleCellManager, NoFirstPageCompletesAtOnceAndRowsBeyondTheListAreNull) {
    bool done = false;
    auto manager = Manager::initWithCollectionView(collection, nullptr, owner, [&done] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_EQ(manager->numberOfItemsInSection(0), 0);
    EXPECT_EQ(manager->itemForIndexPath(at(0)), nullptr);
    EXPECT_EQ(manager->cellForItemAtIndexPath(at(0)), nullptr);
}

TEST_F(ArticleCellManager, EachStyleGetsItsCellAndHeightAndAnUnknownStyleAnEmptyRow) {
    Json unknown = FakeArticleListRoutes::textArticle("a9", "无");
    unknown["style"] = "hologram";
    auto manager = make(Json::array({FakeArticleListRoutes::textArticle("a1", "标题"), unknown}));
    ASSERT_EQ(manager->numberOfItemsInSection(0), 2);
    const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
    collection->reloadData();
    auto text = std::dynamic_pointer_cast<ZUNArticleCollectionViewCell>(manager->cellForItemAtIndexPath(at(0)));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->style(), std::optional<std::string>("text"));
    ASSERT_TRUE(text->articleView());
    EXPECT_EQ(manager->sizeForItemAtIndexPath(at(0)).width, width);
    EXPECT_EQ(manager->sizeForItemAtIndexPath(at(0)).height,
              ZUNArticleViewBase::estimatedHeightWithData(*manager->datasource()[0], width));
    EXPECT_GT(manager->sizeForItemAtIndexPath(at(0)).height, 0);
    auto dummy = std::dynamic_pointer_cast<ZUNArticleCollectionViewCell>(manager->cellForItemAtIndexPath(at(1)));
    ASSERT_TRUE(dummy);
    EXPECT_FALSE(dummy->articleView());
    EXPECT_EQ(manager->sizeForItemAtIndexPath(at(1)).height, 0);
    EXPECT_EQ(manager->minimumLineSpacingForSectionAtIndex(0), ZUNStyleSheet::currentStyleSheet()->lengthOf1px());
    EXPECT_EQ(manager->cellForItemAtIndexPath(at(2)), nullptr);
}

TEST_F(ArticleCellManager, RepeatsAreLeftOutAndAPageAskedBeforeACleanIsNotAppended) {
    auto manager = make(Json::array({FakeArticleListRoutes::textArticle("a1", "一")}));
    auto page = Manager::newsModelsOfArray(Json::array({FakeArticleListRoutes::textArticle("a1", "一again"),
                                                        FakeArticleListRoutes::textArticle("a2", "二"),
                                                        {{"style", "text"}, {"title", "无标识"}}}));
    const auto unique = manager->uniqueArticles(page);
    ASSERT_EQ(unique.size(), 2u);
    EXPECT_EQ(unique[0]->identifier, std::optional<std::string>("a2"));
    EXPECT_FALSE(unique[1]->identifier);

    bool stale = false;
    manager->addMoreNews(unique, [&stale] { stale = true; });
    manager->cleanAllData();  // a reload while that page waits for its counts
    ASSERT_TRUE(runUntil([&] { return stale; }, 10));
    EXPECT_EQ(manager->numberOfItemsInSection(0), 0);
    manager->removeItemAtIndexPath(at(0));  // collection variant: nothing
}

TEST_F(ArticleCellManager, AStoredCountAboveTheServersWinsAndLaterChangesReachEveryMatchingRow) {
    ZUNObjectViewCountDatabase::database()->increaseViewCountForObject("a1", "article",
                                                                       ZUNObjectViewCountDatabase::Increase{40});
    auto manager = make(
        Json::array({FakeArticleListRoutes::textArticle("a1", "一"), FakeArticleListRoutes::textArticle("a2", "二"),
                     FakeArticleListRoutes::textArticle("a1", "一again")}));
    EXPECT_EQ(manager->datasource()[0]->viewCount, 40u);
    EXPECT_EQ(manager->datasource()[1]->viewCount, 1u);
    std::vector<std::size_t> told;
    manager->shouldUpdateArticleBlock = [&](std::size_t index) { told.push_back(index); };
    ZUNObjectViewCountDatabase::database()->increaseViewCountForObject("a1", "article",
                                                                       ZUNObjectViewCountDatabase::Increase{1});
    ASSERT_TRUE(runUntil([&] { return told.size() == 2; }, 10));
    EXPECT_EQ(told, (std::vector<std::size_t>{0, 2}));
    EXPECT_EQ(manager->datasource()[2]->viewCount, 41u);
}

TEST_F(ArticleCellManager, AViewCountNoticeReachesTheMatchingRowsOfEveryList) {
    // A feed (collection) and a bookmark list (table) showing some of the same articles.
    auto feed = make(
        Json::array({FakeArticleListRoutes::textArticle("a1", "一"), FakeArticleListRoutes::textArticle("a2", "二"),
                     FakeArticleListRoutes::textArticle("a1", "一again")}));
    auto table = std::make_shared<UITableView>(UIScreen::mainScreen()->bounds());
    bool done = false;
    auto bookmarks = Manager::initWithTableView(
        table,
        Json::array({FakeArticleListRoutes::textArticle("a2", "二"), FakeArticleListRoutes::textArticle("a1", "一")}),
        owner, [&done] { done = true; });
    ASSERT_TRUE(runUntil([&] { return done; }, 10));
    runUntilIdle();  // the server counts' own notices
    std::vector<std::size_t> feedTold, bookmarksTold;
    feed->shouldUpdateArticleBlock = [&](std::size_t index) { feedTold.push_back(index); };
    bookmarks->shouldUpdateArticleBlock = [&](std::size_t index) { bookmarksTold.push_back(index); };

    struct Case {
        const char* type;
        const char* identifier;
        std::int64_t count;
        std::vector<std::size_t> feedRows;
        std::vector<std::size_t> bookmarkRows;
    };
    const Case cases[] = {
        {"article", "a1", 500, {0, 2}, {1}}, {"article", "a2", 600, {1}, {0}},
        {"album", "a1", 700, {}, {}},  // the same identifier of another type
        {"article", "a3", 800, {}, {}},      {"article", "a1", 900, {0, 2}, {1}},
    };
    std::map<std::string, std::int64_t> stored{{"article a1", 1}, {"article a2", 1}};
    std::vector<std::uint64_t> feedCounts{1, 1, 1}, bookmarkCounts{1, 1};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.identifier);
        feedTold.clear();
        bookmarksTold.clear();
        // The user's own views take the stored count (the server's 1 for the listed articles) to c.count.
        std::int64_t& count = stored[std::string(c.type) + " " + c.identifier];
        ZUNObjectViewCountDatabase::database()->increaseViewCountForObject(
            c.identifier, c.type, ZUNObjectViewCountDatabase::Increase{c.count - count});
        count = c.count;
        runUntilIdle();
        EXPECT_EQ(feedTold, c.feedRows);
        EXPECT_EQ(bookmarksTold, c.bookmarkRows);
        for (std::size_t row : c.feedRows) feedCounts[row] = static_cast<std::uint64_t>(c.count);
        for (std::size_t row : c.bookmarkRows) bookmarkCounts[row] = static_cast<std::uint64_t>(c.count);
        for (std::size_t row = 0; row < feedCounts.size(); ++row)
            EXPECT_EQ(feed->datasource()[row]->viewCount, feedCounts[row]) << "feed row " << row;
        for (std::size_t row = 0; row < bookmarkCounts.size(); ++row)
            EXPECT_EQ(bookmarks->datasource()[row]->viewCount, bookmarkCounts[row]) << "bookmark row " << row;
    }
}

TEST_F(ArticleCellManager, AnEncounterTapWhileLoggedOutMarksItReadAndOpensNothingYet) {
    Json encounter = FakeArticleListRoutes::textArticle("e1", "偶遇");
    encounter["style"] = "encounter";
    encounter["target"] = "encounter-e1";
    encounter["entry"] = {{"type", "encounter"}, {"params", {{"game_code", "g1"}}}};
    auto manager = make(Json::array({encounter}));
    manager->didSelectItemAtIndexPath(at(0));
    EXPECT_EQ(manager->datasource()[0]->visitedState, 2u);
    EXPECT_EQ(navigation->topViewController(), owner);
}

}  // namespace
