// The friendship operations against the strict fake application server: what
// each answer turns into, what is posted (once, with the causing object, the
// update first) and what a failure leaves alone.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FakeApplicationServer.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Sections/Shared/Friends/Relations/ZUNFriendRelations.h"

namespace {

// What one listener heard, in order: "update", or "change" with its object and
// user info.
struct FriendRelationsHeard {
    std::string name;
    std::shared_ptr<NSObject> object;
    Json userInfo;
};

class FriendRelationsTest : public ApplicationServerTest {
protected:
    void SetUp() override {
        ApplicationServerTest::SetUp();
        auto center = NSNotificationCenter::defaultCenter();
        for (const char* name : {ZUNFriendListUpdateNotificationName, ZUNFriendListChangedRemoteNotificationName}) {
            tokens.push_back(center->addObserverForName(name, nullptr, nullptr, [this](const NSNotification& note) {
                heard.push_back({note.name(), note.object(), note.userInfo()});
            }));
        }
    }
    void TearDown() override {
        for (const auto& token : tokens) NSNotificationCenter::defaultCenter()->removeObserver(token);
        ApplicationServerTest::TearDown();
    }

    // Runs an operation to its completion and answers the relation it gave.
    std::optional<std::string> finish(void (*operation)(const std::string&, const std::shared_ptr<NSObject>&,
                                                        ZUNFriendRelations::Completion),
                                      const std::string& user) {
        bool done = false;
        std::optional<std::string> relation;
        std::size_t heardBefore = 0;
        operation(user, causer, [&](const std::optional<std::string>& value) {
            done = true;
            relation = value;
            heardBefore = heard.size();
        });
        EXPECT_TRUE(runUntil([&] { return done; }));
        runUntilIdle();
        EXPECT_EQ(heardBefore, 0u) << "the completion runs before anything is posted";
        return relation;
    }

    std::shared_ptr<NSObject> causer = std::make_shared<NSObject>();
    std::vector<FriendRelationsHeard> heard;
    std::vector<std::shared_ptr<NSObject>> tokens;
};

using RelationOperation = void (*)(const std::string&, const std::shared_ptr<NSObject>&,
                                   ZUNFriendRelations::Completion);

struct FriendRelationsAnswerCase {
    const char* name;
    RelationOperation operation;
    const char* method;
    const char* path;
    Json envelope;
    const char* relation;
    bool listsReload;
};

TEST_F(FriendRelationsTest, AnswersGiveTheRelationAndPostItOnceWithTheCausingObject) {
    const std::vector<FriendRelationsAnswerCase> cases = {
        {"the other user had asked",
         &ZUNFriendRelations::requestFriendWithUser,
         "POST",
         "/friends/requests/u-7",
         {{"status", "ok"}, {"friend", true}},
         "friend",
         true},
        {"a new request",
         &ZUNFriendRelations::requestFriendWithUser,
         "POST",
         "/friends/requests/u-7",
         {{"status", "ok"}, {"friend", false}},
         "requesting",
         false},
        {"an answer without the flag",
         &ZUNFriendRelations::requestFriendWithUser,
         "POST",
         "/friends/requests/u-7",
         {{"status", "ok"}},
         "requesting",
         false},
        {"a deletion",
         &ZUNFriendRelations::deleteFriendWithUser,
         "DELETE",
         "/friends/u-7",
         {{"status", "ok"}},
         "none",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        heard.clear();
        const auto before = server.requestCount();
        server.answer(c.method, c.path, c.envelope);

        EXPECT_EQ(finish(c.operation, "u-7"), std::optional<std::string>(c.relation));

        const auto requests = server.requests();
        ASSERT_EQ(requests.size(), before + 1);
        EXPECT_EQ(requests.back().method, c.method);
        EXPECT_EQ(requests.back().path, c.path);
        EXPECT_TRUE(requests.back().accepted()) << requests.back().rejection;

        std::vector<std::string> names;
        for (const auto& h : heard) names.push_back(h.name);
        std::vector<std::string> expected;
        if (c.listsReload) expected.push_back(ZUNFriendListUpdateNotificationName);
        expected.push_back(ZUNFriendListChangedRemoteNotificationName);
        EXPECT_EQ(names, expected);

        const auto& change = heard.back();
        EXPECT_EQ(change.object, causer);
        EXPECT_EQ(change.userInfo, (Json{{ZUNFriendListChangedRemoteNotificationUserKey, "u-7"},
                                         {ZUNFriendListChangedRemoteNotificationRelationKey, c.relation}}));
        if (c.listsReload) {
            EXPECT_EQ(heard.front().object, ZUNFriendRelations::friendListNotificationSender());
        }
    }
}

TEST_F(FriendRelationsTest, AFailedOperationReportsNoRelationAndPostsNothing) {
    server.answer("POST", "/friends/requests/u-7", Json{{"status", "already_friends"}});
    EXPECT_EQ(finish(&ZUNFriendRelations::requestFriendWithUser, "u-7"), std::nullopt);

    server.answer("DELETE", "/friends/u-7", Json{{"status", "ok"}});
    server.setFailure("DELETE", "/friends/u-7", FakeApplicationServer::Failure::ServerErrorHTML);
    EXPECT_EQ(finish(&ZUNFriendRelations::deleteFriendWithUser, "u-7"), std::nullopt);

    // An empty id never reaches the server.
    EXPECT_EQ(finish(&ZUNFriendRelations::requestFriendWithUser, ""), std::nullopt);
    EXPECT_EQ(server.requestCount(), 2u);
    EXPECT_TRUE(heard.empty());
}

TEST_F(FriendRelationsTest, AChangeWithoutUserOrRelationCarriesNoUserInfoAndReloadsTheLists) {
    struct Case {
        const char* name;
        std::optional<std::string> user;
        std::optional<std::string> relation;
    };
    const std::vector<Case> cases = {
        {"user without relation", "u-7", std::nullopt},
        {"relation without user", std::nullopt, "requesting"},
        {"neither", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        heard.clear();
        ZUNFriendRelations::postFriendListChangedNotification(c.user, c.relation, causer);
        ASSERT_EQ(heard.size(), 2u);
        EXPECT_EQ(heard[0].name, ZUNFriendListUpdateNotificationName);
        EXPECT_EQ(heard[1].name, ZUNFriendListChangedRemoteNotificationName);
        EXPECT_TRUE(heard[1].userInfo.is_null());
        EXPECT_EQ(heard[1].object, causer);
    }
}

// A screen that caused a change hears it with itself as the object and skips
// it; every other listener acts on it.
class FriendRelationsListeningScreen : public NSObject {
public:
    void listen() {
        NSNotificationCenter::defaultCenter()->addObserver(
            std::static_pointer_cast<FriendRelationsListeningScreen>(shared_from_this()),
            &FriendRelationsListeningScreen::relationChanged, ZUNFriendListChangedRemoteNotificationName);
    }
    void relationChanged(const NSNotification& note) {
        ++heard;
        if (note.object().get() == this) return;
        acted.push_back(note.userInfo().value(ZUNFriendListChangedRemoteNotificationRelationKey, ""));
    }
    int heard = 0;
    std::vector<std::string> acted;
};

TEST_F(FriendRelationsTest, AScreenIgnoresItsOwnChange) {
    auto asking = std::make_shared<FriendRelationsListeningScreen>();
    auto other = std::make_shared<FriendRelationsListeningScreen>();
    asking->listen();
    other->listen();
    server.answer("POST", "/friends/requests/u-7", Json{{"status", "ok"}, {"friend", true}});

    bool done = false;
    ZUNFriendRelations::requestFriendWithUser("u-7", asking, [&](const auto&) { done = true; });
    ASSERT_TRUE(runUntil([&] { return done; }));
    runUntilIdle();

    EXPECT_EQ(asking->heard, 1);
    EXPECT_TRUE(asking->acted.empty());
    EXPECT_EQ(other->heard, 1);
    EXPECT_EQ(other->acted, std::vector<std::string>{"friend"});
}

TEST(FriendRelationsRecord, ReadsTheRelationTextOnly) {
    EXPECT_EQ(ZUNFriendRelations::relationOfRecord(Json{{"relation", "requested"}}), "requested");
    EXPECT_EQ(ZUNFriendRelations::relationOfRecord(Json{{"relation", 1}}), std::nullopt);
    EXPECT_EQ(ZUNFriendRelations::relationOfRecord(Json{{"status", "ok"}}), std::nullopt);
    EXPECT_EQ(ZUNFriendRelations::relationOfRecord(Json::array({"friend"})), std::nullopt);
}

}  // namespace
