#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "FakeApplicationServer.h"
#include "FakeEncounterRoutes.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "Platform/Foundation/PlatformReachability.h"
#include "Sections/Friends/FindFriends/Manager/ZUNFriendEncounterManager.h"
#include "Sections/Shared/Friends/FindFriends/Model/ZUNFriendCorrelationModel.h"

namespace {

using Query = std::vector<std::pair<std::string, std::string>>;
using Marks = std::vector<std::pair<std::string, std::string>>;

ZUNFriendEncounterManager::Cards encounterCards(int from, int to, const std::string& type = "empty") {
    return ZUNFriendEncounterManager::cardsOfAnswer(Json{{"cards", FakeEncounterRoutes::cards(from, to, type)}});
}

std::vector<NSInteger> encounterIndexes(const ZUNFriendEncounterManager& manager) {
    std::vector<NSInteger> indexes;
    for (const auto& [index, card] : manager.data()) indexes.push_back(index);
    return indexes;
}

// A manager against the fake server's encounter routes, the network up; it
// records what it reports, with the state each block saw.
class FriendEncounterManager : public ApplicationServerTest {
protected:
    void SetUp() override {
        ApplicationServerTest::SetUp();
        PlatformReachability::setStatus(PlatformReachabilityStatusReachableViaWiFi);
        makeManager(std::nullopt, std::nullopt, std::nullopt);
    }

    void makeManager(const std::optional<std::string>& gameCode, const std::optional<std::string>& firstUserId,
                     const std::optional<std::string>& from) {
        states.clear();
        arrived.clear();
        finished.clear();
        manager = std::make_shared<ZUNFriendEncounterManager>(gameCode, firstUserId, from);
        manager->loadingStateChanged = [this](NSInteger state) {
            EXPECT_EQ(state, manager->loadingState());
            states.push_back(state);
        };
        manager->cardsArrived = [this](const ZUNFriendEncounterManager::Cards& cards) {
            EXPECT_EQ(manager->loadingState(), ZUNFindFriendLoadingStateLoading);
            EXPECT_EQ(manager->firstUserId(), std::nullopt);
            arrived.push_back(cards);
        };
        manager->loadFinished = [this](bool succeeded) { finished.push_back(succeeded); };
    }

    bool loaded() {
        return runUntil([&] { return !finished.empty(); }, 10);
    }

    FakeEncounterRoutes routes{server};
    std::shared_ptr<ZUNFriendEncounterManager> manager;
    std::vector<NSInteger> states;
    std::vector<ZUNFriendEncounterManager::Cards> arrived;
    std::vector<bool> finished;
};

}  // namespace

// One GET of the cards with what the manager was given; the cards arrive
// while the state still says loading, then the state finishes and the first
// user is cleared. A finished load is not repeated.
TEST_F(FriendEncounterManager, LoadsTheCardsOnceWithWhatItWasGiven) {
    struct Case {
        const char* name;
        std::optional<std::string> gameCode, firstUserId, from;
        Query query;
    };
    const Case cases[] = {
        {"nothing", std::nullopt, std::nullopt, std::nullopt, {}},
        {"a source", std::nullopt, std::nullopt, "iOS_friends_menu", {{"from", "iOS_friends_menu"}}},
        {"a first user", std::nullopt, "u7", "discovery", {{"user_id", "u7"}, {"from", "discovery"}}},
        {"everything", "g10", "u7", "zone", {{"user_id", "u7"}, {"game_code", "g10"}, {"from", "zone"}}},
    };
    routes.setCards(FakeEncounterRoutes::cards(0, 3, "location"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        makeManager(c.gameCode, c.firstUserId, c.from);
        const auto before = routes.cardQueries().size();
        ASSERT_TRUE(manager->loadData());
        EXPECT_EQ(manager->loadingState(), ZUNFindFriendLoadingStateLoading);
        ASSERT_TRUE(loaded());
        ASSERT_EQ(routes.cardQueries().size(), before + 1);
        auto asked = routes.cardQueries().back();
        auto expected = c.query;
        std::sort(asked.begin(), asked.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(asked, expected);

        EXPECT_EQ(states,
                  (std::vector<NSInteger>{ZUNFindFriendLoadingStateLoading, ZUNFindFriendLoadingStateFinished}));
        ASSERT_EQ(arrived.size(), 1u);
        ASSERT_EQ(arrived[0].size(), 3u);
        EXPECT_EQ(arrived[0][2]->user->userId, "u2");
        EXPECT_EQ(arrived[0][2]->cardType, "location");
        EXPECT_EQ(finished, std::vector<bool>{true});
        EXPECT_EQ(manager->firstUserId(), std::nullopt);
        EXPECT_EQ(manager->gameCode(), c.gameCode);
        EXPECT_EQ(manager->from(), c.from);
        // Placing is the receiver's: nothing lies in the deck yet.
        EXPECT_TRUE(manager->data().empty());

        EXPECT_FALSE(manager->loadData());
        ASSERT_TRUE(settle([] { return true; }));
        EXPECT_EQ(routes.cardQueries().size(), before + 1);
        EXPECT_EQ(finished.size(), 1u);
    }
    EXPECT_EQ(routes.refused, 0);
}

// A failed load leaves the state failed, places nothing and keeps the first
// user; the next load asks again, for the same user.
TEST_F(FriendEncounterManager, AFailedLoadKeepsTheFirstUserAndMayBeRetried) {
    const FakeApplicationServer::Failure failures[] = {FakeApplicationServer::Failure::ServerErrorHTML,
                                                       FakeApplicationServer::Failure::NonSuccessJSON,
                                                       FakeApplicationServer::Failure::NonJSONSuccess};
    routes.setCards(FakeEncounterRoutes::cards(0, 2));
    for (const auto failure : failures) {
        SCOPED_TRACE(static_cast<int>(failure));
        makeManager(std::nullopt, "u7", std::nullopt);
        server.setFailure("GET", FakeEncounterRoutes::kCardsPath, failure);
        ASSERT_TRUE(manager->loadData());
        ASSERT_TRUE(loaded());
        EXPECT_EQ(manager->loadingState(), ZUNFindFriendLoadingStateFailed);
        EXPECT_EQ(states, (std::vector<NSInteger>{ZUNFindFriendLoadingStateLoading, ZUNFindFriendLoadingStateFailed}));
        EXPECT_EQ(finished, std::vector<bool>{false});
        EXPECT_TRUE(arrived.empty());
        EXPECT_EQ(manager->firstUserId(), "u7");
        EXPECT_EQ(manager->numberOfTotalCards(), std::numeric_limits<NSInteger>::max());

        server.setFailure("GET", FakeEncounterRoutes::kCardsPath, FakeApplicationServer::Failure::None);
        finished.clear();
        ASSERT_TRUE(manager->loadData());
        ASSERT_TRUE(loaded());
        EXPECT_EQ(finished, std::vector<bool>{true});
        ASSERT_EQ(arrived.size(), 1u);
        EXPECT_EQ(arrived[0].size(), 2u);
        EXPECT_EQ(routes.cardQueries().back(), (Query{{"user_id", "u7"}}));
        EXPECT_EQ(manager->firstUserId(), std::nullopt);
    }
}

// "cards" missing or not an array of cards makes no cards (and a finished
// load), never a failure of the parse.
TEST_F(FriendEncounterManager, AnAnswerOfTheWrongShapeHasNoCards) {
    const std::pair<const char*, Json> answers[] = {
        {"no cards", Json{{"status", "ok"}}},
        {"cards a text", Json{{"cards", "u0"}}},
        {"cards an object", Json{{"cards", {{"user", {{"_id", "u0"}}}}}}},
        {"cards of numbers", Json{{"cards", {1, 2}}}},
        {"an array", Json::array({FakeEncounterRoutes::card("u0", "empty")})},
        {"null", Json()},
    };
    for (const auto& [name, answer] : answers) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(ZUNFriendEncounterManager::cardsOfAnswer(answer).empty());
    }
    EXPECT_EQ(encounterCards(0, 2).size(), 2u);

    routes.setCards(Json("u0"));
    ASSERT_TRUE(manager->loadData());
    ASSERT_TRUE(loaded());
    EXPECT_EQ(finished, std::vector<bool>{true});
    ASSERT_EQ(arrived.size(), 1u);
    EXPECT_TRUE(arrived[0].empty());
    EXPECT_EQ(manager->loadingState(), ZUNFindFriendLoadingStateFinished);
    EXPECT_EQ(manager->numberOfTotalCards(), 0);
}

// While a load runs no second one goes out; a manager released before the
// answer reports nothing.
TEST_F(FriendEncounterManager, OneLoadAtATimeAndAReleasedManagerReportsNothing) {
    routes.setCards(FakeEncounterRoutes::cards(0, 2));
    server.holdRoute("GET", FakeEncounterRoutes::kCardsPath);  // the answer comes once the manager is gone
    ASSERT_TRUE(manager->loadData());
    ASSERT_TRUE(runUntil([&] { return server.requestCount() == 1; }));
    EXPECT_FALSE(manager->loadData());
    manager->setLoadingState(ZUNFindFriendLoadingStateLoading);  // no change, nothing reported
    EXPECT_EQ(states, std::vector<NSInteger>{ZUNFindFriendLoadingStateLoading});

    std::weak_ptr<ZUNFriendEncounterManager> weak = manager;
    manager.reset();
    EXPECT_TRUE(weak.expired()) << "the request keeps the manager alive";
    server.releaseRoute("GET", FakeEncounterRoutes::kCardsPath);
    // Until the held answer came in and was handed on.
    ASSERT_TRUE(settle([] { return true; }));
    EXPECT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(states.size(), 1u);
    EXPECT_TRUE(arrived.empty());
    EXPECT_TRUE(finished.empty());
}

// Cards lie from the larger of the given index and the cursor on; a null card
// keeps its place empty; a pass removes a card; clearing keeps the batch to
// deal again; reset forgets everything. The deck counts without end until the
// load finished.
TEST_F(FriendEncounterManager, PlacesCardsFromTheCursorOrTheGivenIndex) {
    EXPECT_EQ(manager->numberOfTotalCards(), std::numeric_limits<NSInteger>::max());
    manager->setupNewData(encounterCards(0, 3), 2);
    EXPECT_EQ(encounterIndexes(*manager), (std::vector<NSInteger>{2, 3, 4}));
    EXPECT_EQ(manager->maximumDataCursor(), 5);
    EXPECT_EQ(manager->modelAtIndex(2)->user->userId, "u0");
    EXPECT_FALSE(manager->modelAtIndex(0));

    auto later = encounterCards(3, 5);
    later.insert(later.begin() + 1, nullptr);
    manager->setupNewData(later, 0);
    EXPECT_EQ(encounterIndexes(*manager), (std::vector<NSInteger>{2, 3, 4, 5, 7}));
    EXPECT_EQ(manager->maximumDataCursor(), 8);
    EXPECT_EQ(manager->models().size(), 3u);

    manager->removeDataAtIndex(3);
    manager->removeDataAtIndex(6);
    EXPECT_EQ(encounterIndexes(*manager), (std::vector<NSInteger>{2, 4, 5, 7}));
    manager->setLoadingState(ZUNFindFriendLoadingStateFinished);
    EXPECT_EQ(manager->numberOfTotalCards(), 8);

    manager->clearData();
    EXPECT_TRUE(manager->data().empty());
    EXPECT_EQ(manager->maximumDataCursor(), 0);
    EXPECT_EQ(manager->models().size(), 3u);
    EXPECT_EQ(manager->numberOfTotalCards(), 0);

    manager->reset();
    EXPECT_EQ(manager->loadingState(), ZUNFindFriendLoadingStateIdle);
    EXPECT_TRUE(manager->models().empty());
    EXPECT_EQ(states.back(), ZUNFindFriendLoadingStateIdle);
}

// A like is sent once per card with its type and marks the card; a pass of an
// unliked card sends its dislike, a pass of a liked one nothing. Only cards
// without a like need the network to be passed. A card without a user id is
// marked but sends nothing.
TEST_F(FriendEncounterManager, LikesAndDislikesGoOutWithTheCardType) {
    Json cards = FakeEncounterRoutes::cards(0, 3, "location");
    cards.push_back({{"user", {{"nickname", "无名"}}}, {"type", "empty"}});
    routes.setCards(cards);
    manager->setupNewData(ZUNFriendEncounterManager::cardsOfAnswer(Json{{"cards", cards}}), 0);
    ASSERT_EQ(manager->data().size(), 4u);

    EXPECT_TRUE(manager->canBeSkippedWithoutNetwork(9)) << "no card there";
    EXPECT_FALSE(manager->canBeSkippedWithoutNetwork(0));
    auto liked = manager->likeCardAtIndex(0);
    ASSERT_TRUE(liked);
    EXPECT_TRUE(liked->liked());
    EXPECT_TRUE(manager->canBeSkippedWithoutNetwork(0));
    EXPECT_FALSE(manager->likeCardAtIndex(0)) << "liked already";
    EXPECT_FALSE(manager->likeCardAtIndex(9));
    ASSERT_TRUE(manager->likeCardAtIndex(3));
    EXPECT_TRUE(manager->modelAtIndex(3)->liked());
    ASSERT_TRUE(settle([&] { return routes.marks().size() >= 1; }));

    for (const NSInteger index : {0, 1, 2, 9}) manager->cardSkippedAtIndex(index);
    ASSERT_TRUE(settle([&] { return routes.marks().size() >= 3; }));
    // The requests run side by side: the server may see them in any order.
    Marks sent = routes.marks();
    std::sort(sent.begin(), sent.end());
    EXPECT_EQ(sent, (Marks{{FakeEncounterRoutes::likePath("u0"), "location"},
                           {FakeEncounterRoutes::dislikePath("u1"), "location"},
                           {FakeEncounterRoutes::dislikePath("u2"), "location"}}));
    EXPECT_EQ(encounterIndexes(*manager), (std::vector<NSInteger>{3}));
    EXPECT_EQ(manager->viewedCount(), 3) << "a pass of an empty place counts nothing";
    EXPECT_EQ(manager->continousDislikeCount(), 2);
    EXPECT_EQ(routes.refused, 0);
}

// The viewed count asks for the profile check from its maximum on, on every
// pass; the dislikes in a row ask for the settings hint from theirs, and a
// liked card ends the row.
TEST_F(FriendEncounterManager, PassesAskForThePromptsAtTheirMaxima) {
    routes.setCards(FakeEncounterRoutes::cards(0, 6));
    manager->maximumViewedCountBeforeCheckInformationCompletion = 3;
    manager->maximumContinousDislikeCountBeforeShowSettingGuidance = 2;
    manager->setupNewData(encounterCards(0, 6), 0);
    manager->likeCardAtIndex(2);
    struct Pass {
        bool check, hint;
        NSInteger row;
    };
    const Pass expected[] = {
        {false, false, 1}, {false, true, 2}, {true, false, 0}, {true, false, 1}, {true, true, 2}, {true, true, 3},
    };
    for (NSInteger index = 0; index < 6; ++index) {
        SCOPED_TRACE(index);
        const auto prompts = manager->cardSkippedAtIndex(index);
        EXPECT_EQ(prompts.checkInformationCompletion, expected[index].check);
        EXPECT_EQ(prompts.settingGuidance, expected[index].hint);
        EXPECT_EQ(manager->continousDislikeCount(), expected[index].row);
        EXPECT_EQ(manager->viewedCount(), index + 1);
    }
    ASSERT_TRUE(settle([&] { return routes.marks().size() >= 6; }));
    EXPECT_EQ(routes.marks().size(), 6u);  // one like, five dislikes

    manager->reset();
    EXPECT_EQ(manager->viewedCount(), 0);
    EXPECT_EQ(manager->continousDislikeCount(), 0);
}
