// The homepage manager without a screen, against the strict fake application
// server: the record and its loading hooks, failures before and after a kept
// record, the relation and a friendship asked for, the voice play record,
// flowers taken back, and a manager released before its answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../HomepageTestSupport.h"
#include "FakeApplicationServer.h"
#include "FakeFlowerRoutes.h"
#include "NetworkReachabilityTestSupport.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Sections/Homepages/Manager/ZUNHomepageManager.h"
#include "Sections/Shared/Friends/Relations/ZUNFriendRelations.h"
#include "Sections/Shared/Homepages/Model/ZUNOtherHomepageGame.h"
#include "Sections/Shared/Presents/Manager/ZUNPresentManager.h"

namespace {

using Outcome = ZUNHomepageManager::FriendRequestOutcome;

// A manager for an owner of its own (homepages are kept in the permanent URL
// cache), the network up, nobody logged in; it counts what it reports.
class HomepageManager : public ApplicationServerTest {
protected:
    void SetUp() override {
        ApplicationServerTest::SetUp();
        ASSERT_TRUE(setNetworkReachable(true));
        homepageLogOut();
        makeManager();
    }
    // A new manager for a new owner, the counts back at zero.
    void makeManager() {
        static int serial = 0;
        owner = "u-owner-" + std::to_string(++serial);
        loaded = failed = started = ended = 0;
        takenBack.clear();
        manager = std::make_shared<ZUNHomepageManager>();
        manager->setOwnerId(owner);
        manager->loadingStarted = [this] { ++started; };
        manager->loadingEnded = [this] { ++ended; };
        manager->homepageLoaded = [this](const std::shared_ptr<ZUNOtherHomepageGame>& record) {
            ++loaded;
            EXPECT_EQ(record, manager->homepage());
        };
        manager->loadFailed = [this] { ++failed; };
        manager->flowerTakenBack = [this](std::int64_t total) { takenBack.push_back(total); };
    }
    std::string homepagePath() const { return "/shortcut/user-homepages/" + owner; }
    std::string relationPath() const { return "/friends/relation/" + owner; }
    std::string requestPath() const { return "/friends/requests/" + owner; }
    void serve(const Json& record) {
        Json envelope = record;
        envelope["status"] = "ok";
        server.answer("GET", homepagePath(), envelope);
    }
    void serveRelation(const std::optional<std::string>& relation) {
        Json envelope{{"status", "ok"}};
        if (relation) envelope["relation"] = *relation;
        server.answer("GET", relationPath(), envelope);
    }
    std::size_t count(const std::string& method, const std::string& path) const {
        const auto all = server.requests();
        return static_cast<std::size_t>(
            std::count_if(all.begin(), all.end(), [&](const auto& r) { return r.method == method && r.path == path; }));
    }
    // Loads the record of `record` and waits for it.
    void loadKept(const Json& record) {
        serve(record);
        manager->loadHomepage();
        ASSERT_TRUE(settle([&] { return loaded > 0; }));
    }
    void postFlowerFailure(const std::string& receiver) {
        NSNotificationCenter::defaultCenter()->postNotificationName(
            ZUNPresentManager::kFlowerSendingFailedNotification, ZUNPresentManager::manager(),
            Json{{ZUNPresentManager::kFlowerSendingFailedSenderKey, "u-me"},
                 {ZUNPresentManager::kFlowerSendingFailedReceiverKey, receiver}});
    }
    // Logged in as "u-me" with five flowers to give; the owner can receive.
    void readyToSendFlowers(FakeFlowerRoutes& flowers) {
        homepageLogIn("u-me");
        flowers.addUser("u-me", 5);
        flowers.addUser(owner, 0);
        ZUNPresentManager::manager()->setFlowerCountForUser("u-me", 5);
    }

    std::string owner;
    std::shared_ptr<ZUNHomepageManager> manager;
    int loaded = 0, failed = 0, started = 0, ended = 0;
    std::vector<std::int64_t> takenBack;
};

// The answer becomes the record, reported once after it is stored, between
// the loading hooks.
TEST_F(HomepageManager, LoadsTheRecordBetweenTheLoadingHooks) {
    serve(homepageRecord(owner, 2, 1, 3));
    manager->loadHomepage();
    ASSERT_TRUE(settle([&] { return loaded == 1 && ended == 1; }));
    const auto& record = manager->homepage();
    ASSERT_TRUE(record && record->userInfo);
    EXPECT_EQ(record->userInfo->userId, owner);
    EXPECT_EQ(record->games.size(), 2u);
    EXPECT_EQ(record->postCount, 3);
    EXPECT_EQ(record->flowersTotal, 7);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(count("GET", homepagePath()), 1u);
}

// Before a record is kept each failure is reported; once one is kept a
// failure reports nothing and the record stays. An answer that is no
// homepage fails like an error.
TEST_F(HomepageManager, FailuresAreReportedOnlyWhileNoRecordIsKept) {
    struct Case {
        const char* name;
        FakeApplicationServer::Failure failure;
        Json envelope;  // served when there is no failure
    };
    const std::vector<Case> cases = {
        {"a server error", FakeApplicationServer::Failure::ServerErrorHTML, nullptr},
        {"an answer that is no JSON", FakeApplicationServer::Failure::NonJSONSuccess, nullptr},
        {"a refusal", FakeApplicationServer::Failure::None, Json{{"status", "error"}, {"message", "down"}}},
        {"an answer that is no object", FakeApplicationServer::Failure::None, Json::array({1, 2})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        makeManager();
        if (!c.envelope.is_null()) server.answer("GET", homepagePath(), c.envelope);
        server.setFailure("GET", homepagePath(), c.failure);
        manager->loadHomepage();
        ASSERT_TRUE(settle([&] { return failed == 1; }));
        EXPECT_FALSE(manager->homepage());

        server.setFailure("GET", homepagePath(), FakeApplicationServer::Failure::None);
        loadKept(homepageRecord(owner, 1, 0, 0));
        if (!c.envelope.is_null()) server.answer("GET", homepagePath(), c.envelope);
        server.setFailure("GET", homepagePath(), c.failure);
        manager->loadHomepage();
        ASSERT_TRUE(settle([&] { return count("GET", homepagePath()) == 3; }));
        EXPECT_EQ(failed, 1) << "a kept record stays as it is";
        ASSERT_TRUE(manager->homepage());
        EXPECT_EQ(manager->homepage()->games.size(), 1u);
    }
    EXPECT_FALSE(ZUNHomepageManager::homepageOfAnswer(Json::array()));
    EXPECT_FALSE(ZUNHomepageManager::homepageOfAnswer("text"));
    EXPECT_TRUE(ZUNHomepageManager::homepageOfAnswer(Json::object()));
}

// A second answer replaces the record and starts the count of flowers sent
// from here again: a failure notice for an earlier flower then takes nothing
// off the new total. (The second load reports the kept record first, then the
// server's: it waits for the request and what it set off, not for a count of
// reports that both may pass at once.)
TEST_F(HomepageManager, ASecondRecordStartsTheFlowerCountAgain) {
    FakeFlowerRoutes flowers(server);
    readyToSendFlowers(flowers);
    loadKept(homepageRecord(owner, 1, 0, 0));
    ASSERT_TRUE(manager->sendFlower());
    EXPECT_EQ(manager->flowersSentFromHere(), 1);
    EXPECT_EQ(manager->addFlowerToTotal(), 8);

    Json changed = homepageRecord(owner, 1, 0, 0);
    changed["flowers_total"] = 40;
    serve(changed);
    manager->loadHomepage();
    ASSERT_TRUE(settle([&] { return count("GET", homepagePath()) == 2; }));
    EXPECT_GE(loaded, 2);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(manager->homepage()->flowersTotal, 40);
    EXPECT_EQ(manager->flowersSentFromHere(), 0);
    postFlowerFailure(owner);
    EXPECT_EQ(manager->homepage()->flowersTotal, 40);
    EXPECT_TRUE(takenBack.empty());
}

// A flower the store finally gives up comes off the total, once per flower
// sent from here, never below 0; notices about another receiver change
// nothing. Without a record no flower is added to a total.
TEST_F(HomepageManager, AFlowerTheStoreGivesUpIsTakenOffTheTotal) {
    FakeFlowerRoutes flowers(server);
    readyToSendFlowers(flowers);
    EXPECT_FALSE(manager->addFlowerToTotal());
    loadKept(homepageRecord(owner, 1, 0, 0));
    ASSERT_TRUE(manager->sendFlower());
    ASSERT_TRUE(manager->sendFlower());
    EXPECT_EQ(manager->addFlowerToTotal(), 8);
    EXPECT_EQ(manager->addFlowerToTotal(), 9);

    postFlowerFailure("u-else");
    EXPECT_TRUE(takenBack.empty());
    postFlowerFailure(owner);
    postFlowerFailure(owner);
    postFlowerFailure(owner);
    EXPECT_EQ(takenBack, (std::vector<std::int64_t>{8, 7})) << "two flowers sent, two taken back";
    EXPECT_EQ(manager->homepage()->flowersTotal, 7);

    manager->homepage()->flowersTotal = 0;
    ASSERT_TRUE(manager->sendFlower());
    postFlowerFailure(owner);
    EXPECT_EQ(manager->homepage()->flowersTotal, 0);
    EXPECT_EQ(takenBack.back(), 0);
    EXPECT_TRUE(settle([&] { return flowers.sendCount(owner) == 3u; })) << "each flower went through the store";

    // Nobody logged in: the store takes no flower and none is counted.
    homepageLogOut();
    EXPECT_FALSE(manager->sendFlower());
    EXPECT_EQ(manager->flowersSentFromHere(), 0);
}

// The relation is asked for only while somebody is logged in; done gets the
// answer's relation, none when it names none, or the failure.
TEST_F(HomepageManager, TheRelationIsAskedForOnlyWithALogin) {
    EXPECT_FALSE(manager->loadRelation([](bool, const auto&) { ADD_FAILURE() << "nothing was asked"; }));
    EXPECT_EQ(count("GET", relationPath()), 0u);
    homepageLogIn("u-me");
    struct Case {
        const char* name;
        std::optional<std::string> relation;
        bool fails;
    };
    const std::vector<Case> cases = {
        {"friends", "friend", false},           {"waiting", "requesting", false},
        {"asked", "requested", false},          {"no relation named", std::nullopt, false},
        {"a server error", std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        serveRelation(c.relation);
        server.setFailure(
            "GET", relationPath(),
            c.fails ? FakeApplicationServer::Failure::ServerErrorHTML : FakeApplicationServer::Failure::None);
        std::optional<std::pair<bool, std::optional<std::string>>> answer;
        ASSERT_TRUE(manager->loadRelation([&](bool answered, const auto& relation) { answer = {answered, relation}; }));
        ASSERT_TRUE(settle([&] { return answer.has_value(); }));
        EXPECT_EQ(answer->first, !c.fails);
        EXPECT_EQ(answer->second, c.relation);
    }
}

// The relation decides whether a request goes out; the change it posts names
// the object given.
TEST_F(HomepageManager, AskingForAFriendshipFollowsTheRelation) {
    homepageLogIn("u-me");
    struct Case {
        const char* name;
        const char* relation;  // null: the relation fails
        Json requestAnswer;    // null: the request fails
        Outcome outcome;
        std::size_t requests;
    };
    const std::vector<Case> cases = {
        {"a stranger", "none", Json{{"status", "ok"}, {"friend", false}}, Outcome::Requested, 1},
        {"the owner had asked", "requested", Json{{"status", "ok"}, {"friend", true}}, Outcome::BecameFriends, 1},
        {"already waiting", "requesting", nullptr, Outcome::AlreadyRequesting, 0},
        {"already friends", "friend", nullptr, Outcome::AlreadyFriends, 0},
        {"the relation fails", nullptr, nullptr, Outcome::Failed, 0},
        {"the request fails", "none", nullptr, Outcome::Failed, 1},
    };
    auto sender = std::make_shared<NSObject>();
    std::vector<const NSObject*> posters;
    auto token = NSNotificationCenter::defaultCenter()->addObserverForName(
        ZUNFriendListChangedRemoteNotificationName, nullptr, nullptr,
        [&](const NSNotification& note) { posters.push_back(note.object().get()); });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        makeManager();
        posters.clear();
        serveRelation(c.relation ? std::optional<std::string>(c.relation) : std::nullopt);
        server.setFailure(
            "GET", relationPath(),
            c.relation ? FakeApplicationServer::Failure::None : FakeApplicationServer::Failure::ServerErrorHTML);
        server.answer("POST", requestPath(), c.requestAnswer.is_null() ? Json{{"status", "ok"}} : c.requestAnswer);
        server.setFailure("POST", requestPath(),
                          c.requestAnswer.is_null() ? FakeApplicationServer::Failure::ServerErrorHTML
                                                    : FakeApplicationServer::Failure::None);
        std::optional<Outcome> outcome;
        manager->addFriend(sender, [&](Outcome o) { outcome = o; });
        ASSERT_TRUE(settle([&] { return outcome.has_value(); }));
        EXPECT_EQ(*outcome, c.outcome);
        EXPECT_EQ(count("POST", requestPath()), c.requests);
        const bool changed = c.outcome == Outcome::Requested || c.outcome == Outcome::BecameFriends;
        EXPECT_EQ(posters, changed ? std::vector<const NSObject*>{sender.get()} : std::vector<const NSObject*>{});
    }
    NSNotificationCenter::defaultCenter()->removeObserver(token);
}

TEST_F(HomepageManager, APlayedVoiceIsRecordedForTheOwner) {
    const std::string path = "/user-info/" + owner + "/audio/play-records/";
    server.answer("POST", path, Json{{"status", "ok"}});
    manager->recordVoicePlayed();
    EXPECT_TRUE(settle([&] { return count("POST", path) == 1; }));
}

// Answers that arrive after the manager went report nothing and send no
// friendship request; a failed relation still ends what addFriend started.
TEST_F(HomepageManager, AManagerReleasedBeforeItsAnswersReportsNothing) {
    homepageLogIn("u-me");
    serve(homepageRecord(owner, 1, 0, 0));
    serveRelation("none");
    server.answer("POST", requestPath(), Json{{"status", "ok"}, {"friend", false}});
    server.holdAnswers();
    int relations = 0;
    std::vector<Outcome> outcomes;
    manager->loadHomepage();
    ASSERT_TRUE(manager->loadRelation([&](bool, const auto&) { ++relations; }));
    manager->addFriend(nullptr, [&](Outcome o) { outcomes.push_back(o); });
    ASSERT_TRUE(runUntil([&] { return count("GET", homepagePath()) == 1 && count("GET", relationPath()) == 2; }));
    manager.reset();
    server.releaseAnswers();
    (void)settle([] { return true; });
    EXPECT_EQ(loaded + failed + relations, 0);
    EXPECT_TRUE(outcomes.empty());
    EXPECT_EQ(count("POST", requestPath()), 0u) << "no request after the manager went";

    makeManager();
    server.setFailure("GET", relationPath(), FakeApplicationServer::Failure::ServerErrorHTML);
    server.holdAnswers();
    manager->addFriend(nullptr, [&](Outcome o) { outcomes.push_back(o); });
    ASSERT_TRUE(runUntil([&] { return count("GET", relationPath()) == 1; }));
    manager.reset();
    server.releaseAnswers();
    ASSERT_TRUE(settle([&] { return !outcomes.empty(); }));
    EXPECT_EQ(outcomes, std::vector<Outcome>{Outcome::Failed});
}

}  // namespace
