#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "DiscoveryMainTestSupport.h"
#include "FakeApplicationServer.h"
#include "FakeDiscoveryRoutes.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Login/ZUNLoginUser.h"
#include "Platform/UIKit/UICollectionViewLayout.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/Discovery/Main/ZUNDiscoveryCellManager.h"
#include "Sections/Discovery/SectionManager/ZUNDiscoverySectionManager.h"
#include "Sections/Shared/Discovery/View/ZUNDiscoverySectionTitleView.h"

namespace {

using DiscoveryFeedNames = std::vector<std::string>;

class DiscoveryCellManager : public ApplicationServerTest {
protected:
    void SetUp() override {
        ApplicationServerTest::SetUp();
        host = DiscoveryTestHost::make();
    }
    std::shared_ptr<ZUNDiscoveryCellManager> build(const Json& answer) {
        return host->install(ZUNDiscoveryCellManager::initWithCollectionView(host->collectionView, answer, host,
                                                                             DiscoveryTestSection::factory()));
    }
    // A first page with the blocks "video" and "gift".
    std::shared_ptr<ZUNDiscoveryCellManager> buildVideoAndGift() {
        return build({{"fields", {"video", "gift"}},
                      {"video", DiscoveryTestSection::block(3)},
                      {"gift", DiscoveryTestSection::block(2)},
                      {"articles", Json::array()}});
    }
    static std::vector<Json> board(const std::vector<std::int64_t>& counts) {
        std::vector<Json> entries;
        for (std::size_t i = 0; i < counts.size(); ++i)
            entries.push_back(FakeDiscoveryRoutes::boardEntry("u" + std::to_string(i), counts[i]));
        return entries;
    }
    // The user ids and places of the flower block's two entries.
    static std::vector<std::pair<std::string, std::int64_t>> shownPlaces(const ZUNDiscoveryCellManager& manager) {
        std::vector<std::pair<std::string, std::int64_t>> places;
        for (const auto& section : manager.sections()) {
            if (section->name != ZUNDiscoveryCellManager::kPresentFlowerName) continue;
            for (const auto& entry : section->rawData()["board"])
                places.emplace_back(entry["user"]["_id"].get<std::string>(), entry["ranking"].get<std::int64_t>());
        }
        return places;
    }

    FakeDiscoveryRoutes routes{server};
    std::shared_ptr<DiscoveryTestHost> host;
};

TEST_F(DiscoveryCellManager, BlocksComeFromFieldsInOrderAndTheArticlesFollowThem) {
    const Json video = DiscoveryTestSection::block(2);
    struct Case {
        const char* name;
        Json answer;
        DiscoveryFeedNames sections;
    };
    const Case cases[] = {
        {"a name without a manager is left out, the others keep their order",
         {{"fields", {"video", "lottery", "gift"}}, {"video", video}, {"lottery", video}, {"gift", video}},
         {"video", "gift"}},
        {"no object for the name", {{"fields", {"video", "gift"}}, {"gift", video}}, {"gift"}},
        {"an empty object", {{"fields", {"video", "gift"}}, {"video", Json::object()}, {"gift", video}}, {"gift"}},
        {"an object of another kind",
         {{"fields", {"video", "gift"}}, {"video", Json::array({1})}, {"gift", video}},
         {"gift"}},
        {"names that are not texts, empty, or the articles",
         {{"fields", {5, "", nullptr, "articles", "gift"}}, {"articles", Json::array({1})}, {"gift", video}},
         {"gift"}},
        {"a block that refuses its data",
         {{"fields", {"video", "gift"}}, {"video", {{"refuse", true}}}, {"gift", video}},
         {"gift"}},
        {"a name twice gives two blocks", {{"fields", {"gift", "gift"}}, {"gift", video}}, {"gift", "gift"}},
        {"fields missing", {{"gift", video}}, {}},
        {"fields empty", {{"fields", Json::array()}, {"gift", video}}, {}},
        {"fields not an array", {{"fields", "gift"}, {"gift", video}}, {}},
        {"not an object", Json::array({"gift"}), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto manager = build(c.answer);
        EXPECT_EQ(discoveryFeedSectionNames(*manager), c.sections);
        EXPECT_TRUE(discoveryFeedNumberedInOrder(*manager));
        const auto n = static_cast<NSInteger>(c.sections.size());
        EXPECT_EQ(manager->articleSection(), n + 1);
        const bool hasArticles = c.answer.is_object();
        EXPECT_EQ(manager->numberOfSections(), hasArticles ? n + 2 : n + 1);
        if (hasArticles) {
            EXPECT_EQ(host->collectionView->numberOfSections(), n + 2);
        }
    }
}

TEST_F(DiscoveryCellManager, QuestionsGoToTheBlockOfTheSectionAndTheArticlesHaveTheirTitle) {
    auto manager = build({{"fields", {"video", "gift"}},
                          {"video", DiscoveryTestSection::block(3)},
                          {"gift", DiscoveryTestSection::block(2)},
                          {"articles", FakeDiscoveryRoutes::articles(0, 4)}});
    ASSERT_TRUE(runUntil([&] { return manager->numberOfItemsInSection(3) == 4; }, 10));
    EXPECT_EQ(manager->numberOfItemsInSection(0), 0);
    EXPECT_EQ(manager->numberOfItemsInSection(1), 3);
    EXPECT_EQ(manager->numberOfItemsInSection(2), 2);
    EXPECT_EQ(manager->sizeForItemAtIndexPath(NSIndexPath::indexPathForItem(0, 0)), CGSizeZero);
    EXPECT_EQ(manager->sizeForItemAtIndexPath(NSIndexPath::indexPathForItem(0, 2)).height,
              DiscoveryTestSection::kItemHeight);
    EXPECT_TRUE(manager->shouldHighlightItemAtIndexPath(NSIndexPath::indexPathForItem(0, 0)));
    EXPECT_FALSE(manager->shouldShowSeperatorAtIndexPath(NSIndexPath::indexPathForItem(0, 0)));
    EXPECT_EQ(manager->referenceSizeForHeaderInSection(0), CGSizeZero);
    EXPECT_EQ(manager->minimumInteritemSpacingForSectionAtIndex(3), 0);
    EXPECT_EQ(manager->insetForSectionAtIndex(3), UIEdgeInsets{});
    EXPECT_EQ(manager->referenceSizeForFooterInSection(3), CGSizeZero);

    host->collectionView->layoutIfNeeded();
    auto header = std::dynamic_pointer_cast<ZUNDiscoverySectionTitleView>(manager->viewForSupplementaryElementOfKind(
        UICollectionElementKindSectionHeader, NSIndexPath::indexPathForItem(0, 3)));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->title(), "新闻八卦");
    EXPECT_EQ(manager->viewForSupplementaryElementOfKind(UICollectionElementKindSectionFooter,
                                                         NSIndexPath::indexPathForItem(0, 3)),
              nullptr);
    const CGSize headerSize = manager->referenceSizeForHeaderInSection(3);
    EXPECT_EQ(headerSize.width, UIScreen::mainScreen()->bounds().size.width);
    EXPECT_GT(headerSize.height, 0);
    // A tap on the title brings it to 20 points below the top.
    header->touched();
    const auto attributes = host->collectionView->layoutAttributesForSupplementaryElementOfKind(
        UICollectionElementKindSectionHeader, NSIndexPath::indexPathForItem(0, 3));
    ASSERT_TRUE(attributes);
    runUntilIdle();
    advance(1);
    EXPECT_DOUBLE_EQ(host->collectionView->contentOffset().y, attributes->frame().origin.y - 20);
}

TEST_F(DiscoveryCellManager, AnAnswerWithoutArticlesStillHasTheTitledArticleSection) {
    auto manager = build({{"fields", Json::array()}});
    runUntilIdle();
    EXPECT_EQ(manager->articleSection(), 1);
    EXPECT_EQ(manager->numberOfItemsInSection(1), 0);
    host->collectionView->layoutIfNeeded();
    auto header = std::dynamic_pointer_cast<ZUNDiscoverySectionTitleView>(manager->viewForSupplementaryElementOfKind(
        UICollectionElementKindSectionHeader, NSIndexPath::indexPathForItem(0, 1)));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->title(), "新闻八卦");
}

TEST_F(DiscoveryCellManager, TheEncounterBlockComesFirstAndLeavesMovingEveryLaterBlock) {
    auto manager = buildVideoAndGift();
    routes.setEncounter(Json{{"users", {FakeDiscoveryRoutes::user("p1"), FakeDiscoveryRoutes::user("p2")}}});
    manager->reloadEncounterSection();
    ASSERT_TRUE(runUntil([&] { return manager->sections().size() == 3; }, 10));
    EXPECT_EQ(discoveryFeedSectionNames(*manager), (DiscoveryFeedNames{"encounter", "video", "gift"}));
    EXPECT_TRUE(discoveryFeedNumberedInOrder(*manager));
    EXPECT_EQ(host->collectionView->numberOfSections(), 5);
    EXPECT_EQ(host->collectionView->numberOfItemsInSection(1), 2);
    EXPECT_EQ(host->collectionView->numberOfItemsInSection(2), 3);

    // New users replace the block's data in place.
    routes.setEncounter(Json{{"users", {FakeDiscoveryRoutes::user("p3")}}});
    manager->reloadEncounterSection();
    ASSERT_TRUE(runUntil([&] { return host->collectionView->numberOfItemsInSection(1) == 1; }, 10));
    EXPECT_EQ(discoveryFeedSectionNames(*manager), (DiscoveryFeedNames{"encounter", "video", "gift"}));

    // A failure leaves it as it is.
    server.setFailure("GET", FakeDiscoveryRoutes::kEncounterPath, FakeApplicationServer::Failure::ServerErrorHTML);
    const auto asked = routes.encounterRequests();
    manager->reloadEncounterSection();
    ASSERT_TRUE(settle([&] { return routes.encounterRequests() == asked + 1; }));
    EXPECT_EQ(discoveryFeedSectionNames(*manager), (DiscoveryFeedNames{"encounter", "video", "gift"}));
    server.setFailure("GET", FakeDiscoveryRoutes::kEncounterPath, FakeApplicationServer::Failure::None);

    struct Case {
        const char* name;
        std::optional<Json> encounter;
    };
    const Case gone[] = {
        {"no users", Json{{"users", Json::array()}}},
        {"users not an array", Json{{"users", "p1"}}},
        {"no encounter at all", std::nullopt},
    };
    for (const Case& c : gone) {
        SCOPED_TRACE(c.name);
        routes.setEncounter(Json{{"users", {FakeDiscoveryRoutes::user("p1")}}});
        manager->reloadEncounterSection();
        ASSERT_TRUE(runUntil([&] { return manager->sections().size() == 3; }, 10));
        routes.setEncounter(c.encounter);
        manager->reloadEncounterSection();
        ASSERT_TRUE(runUntil([&] { return manager->sections().size() == 2; }, 10));
        EXPECT_EQ(discoveryFeedSectionNames(*manager), (DiscoveryFeedNames{"video", "gift"}));
        EXPECT_TRUE(discoveryFeedNumberedInOrder(*manager));
        EXPECT_EQ(host->collectionView->numberOfSections(), 4);
        EXPECT_EQ(host->collectionView->numberOfItemsInSection(1), 3);
    }
    EXPECT_EQ(routes.refused, 0);
}

// The encounter block shows a visitor its first player and a user all of them
// (ZUNDiscoveryEncounterSectionManager): a login changes its count while its
// data stays the same, and the collection must ask it again before the next
// batch update (here the flower block's), which would otherwise fail.
class DiscoveryLoginCountedSection : public DiscoveryTestSection {
public:
    NSInteger numberOfItems() const override {
        const NSInteger all = DiscoveryTestSection::numberOfItems();
        return ZUNLoginManager::manager()->hasLogin() ? all : std::min<NSInteger>(all, 1);
    }
};

TEST_F(DiscoveryCellManager, ALoginReloadsTheEncounterBlockWhoseCountDependsOnIt) {
    ZUNLoginManager::manager()->setCurrentUser(nullptr);
    const auto testSections = DiscoveryTestSection::factory();
    auto manager = host->install(ZUNDiscoveryCellManager::initWithCollectionView(
        host->collectionView,
        {{"fields", {"video"}}, {"video", DiscoveryTestSection::block(3)}, {"articles", Json::array()}}, host,
        [testSections](
            const std::string& name, const std::shared_ptr<UICollectionView>& view,
            const std::shared_ptr<UIViewController>& controller) -> std::shared_ptr<ZUNDiscoverySectionManager> {
            if (name != ZUNDiscoveryCellManager::kEncounterName) return testSections(name, view, controller);
            auto section = ZUNDiscoverySectionManager::create<DiscoveryLoginCountedSection>();
            section->name = name;
            section->collectionView = view;
            section->viewController = controller;
            return section;
        }));
    routes.setEncounter(Json{{"users", {FakeDiscoveryRoutes::user("p1"), FakeDiscoveryRoutes::user("p2")}}});
    manager->reloadEncounterSection();
    ASSERT_TRUE(runUntil([&] { return manager->sections().size() == 2; }, 10));
    EXPECT_EQ(host->collectionView->numberOfItemsInSection(1), 1);

    const auto asked = routes.encounterRequests();
    // A login as the login flows finish one: its listeners hear it.
    ZUNLoginManager::manager()->loginDidFinishWithUser(std::make_shared<ZUNLoginUser>("u1", "d1", "t1"));
    ASSERT_TRUE(settle([&] { return routes.encounterRequests() == asked + 1; }));
    EXPECT_EQ(host->collectionView->numberOfItemsInSection(1), 2);
    // The flower block goes in by a batch update after the encounter's.
    routes.setBoard("weekly", board({90, 80, 70, 60, 50, 40, 30, 20, 10, 5}));
    manager->reloadPresentFlowerSection();
    ASSERT_TRUE(runUntil([&] { return manager->sections().size() == 3; }, 10));
    EXPECT_EQ(discoveryFeedSectionNames(*manager), (DiscoveryFeedNames{"encounter", "present-flower", "video"}));
    EXPECT_EQ(host->collectionView->numberOfItemsInSection(1), 2);
    EXPECT_EQ(host->collectionView->numberOfItemsInSection(2), 2);
    ZUNLoginManager::manager()->setCurrentUser(nullptr);
}

TEST_F(DiscoveryCellManager, TheFlowerBlockGoesAfterTheEncounterAndTheEncounterBeforeIt) {
    routes.setBoard("weekly", board({90, 80, 70, 60, 50, 40, 30, 20, 10, 5}));
    routes.setEncounter(Json{{"users", {FakeDiscoveryRoutes::user("p1")}}});
    for (const bool encounterFirst : {true, false}) {
        SCOPED_TRACE(encounterFirst ? "encounter, then flowers" : "flowers, then encounter");
        auto manager = buildVideoAndGift();
        const auto load = [&](bool encounter) {
            const std::size_t before = manager->sections().size();
            if (encounter) {
                manager->reloadEncounterSection();
            } else {
                manager->reloadPresentFlowerSection();
            }
            ASSERT_TRUE(runUntil([&] { return manager->sections().size() == before + 1; }, 10));
        };
        load(encounterFirst);
        EXPECT_EQ(discoveryFeedSectionNames(*manager)[0], encounterFirst ? "encounter" : "present-flower");
        load(!encounterFirst);
        EXPECT_EQ(discoveryFeedSectionNames(*manager),
                  (DiscoveryFeedNames{"encounter", "present-flower", "video", "gift"}));
        EXPECT_TRUE(discoveryFeedNumberedInOrder(*manager));
        EXPECT_EQ(host->collectionView->numberOfSections(), 6);
        EXPECT_EQ(host->collectionView->numberOfItemsInSection(2), 2);
        EXPECT_EQ(host->collectionView->numberOfItemsInSection(3), 3);
    }
}

TEST_F(DiscoveryCellManager, FlowerLoadsShowTwoPlacesAtATimeFromOneBoardRankedWithTies) {
    routes.setBoard("weekly", board({90, 80, 80, 70, 70, 60, 50, 50, 40, 30}));
    auto manager = buildVideoAndGift();
    using Shown = std::vector<std::pair<std::string, std::int64_t>>;
    const Shown expected[] = {
        {{"u0", 1}, {"u1", 2}}, {{"u2", 2}, {"u3", 4}},  {{"u4", 4}, {"u5", 6}},
        {{"u6", 7}, {"u7", 7}}, {{"u8", 9}, {"u9", 10}}, {{"u0", 1}, {"u1", 2}},
    };
    for (std::size_t load = 0; load < std::size(expected); ++load) {
        SCOPED_TRACE("load " + std::to_string(load + 1));
        manager->reloadPresentFlowerSection();
        ASSERT_TRUE(runUntil([&] { return shownPlaces(*manager) == expected[load]; }, 10));
        EXPECT_EQ(manager->lastStartingIndexOfFlowerRankingData(), static_cast<std::int64_t>((load * 2 + 2) % 10));
    }
    EXPECT_EQ(discoveryFeedSectionNames(*manager), (DiscoveryFeedNames{"present-flower", "video", "gift"}));
    EXPECT_EQ(routes.boardPagesAsked("weekly"), (std::vector<std::pair<int, int>>{{0, 10}}));
    // A refresh asks again.
    manager->refreshPresentFlowerSection();
    ASSERT_TRUE(runUntil([&] { return routes.boardPagesAsked("weekly").size() == 2; }, 10));
    EXPECT_EQ(routes.refused, 0);
}

TEST_F(DiscoveryCellManager, ABoardOfNineAddsNoFlowerBlock) {
    routes.setBoard("weekly", board({9, 8, 7, 6, 5, 4, 3, 2, 1}));
    auto manager = buildVideoAndGift();
    manager->reloadPresentFlowerSection();
    ASSERT_TRUE(settle([&] { return routes.boardPagesAsked("weekly").size() == 1; }));
    EXPECT_EQ(discoveryFeedSectionNames(*manager), (DiscoveryFeedNames{"video", "gift"}));
    EXPECT_EQ(manager->lastStartingIndexOfFlowerRankingData(), 0);
    // The board is kept: no second request.
    manager->reloadPresentFlowerSection();
    runUntilIdle();
    EXPECT_EQ(routes.boardPagesAsked("weekly").size(), 1u);
}

TEST_F(DiscoveryCellManager, OffScreenChangesReloadTheWholeList) {
    host->collectionView->removeFromSuperview();
    routes.setEncounter(Json{{"users", {FakeDiscoveryRoutes::user("p1")}}});
    auto manager = buildVideoAndGift();
    manager->reloadEncounterSection();
    ASSERT_TRUE(runUntil([&] { return manager->sections().size() == 3; }, 10));
    EXPECT_EQ(host->collectionView->numberOfSections(), 5);
    routes.setEncounter(std::nullopt);
    manager->reloadEncounterSection();
    ASSERT_TRUE(runUntil([&] { return manager->sections().size() == 2; }, 10));
    EXPECT_EQ(host->collectionView->numberOfSections(), 4);
}

}  // namespace
