#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FakeApplicationServer.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Login/ZUNLoginUser.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "NetworkReachabilityTestSupport.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/UIKit/UIViewController.h"
#include "Sections/Chat/Page/ZUNChatPeerManager.h"
#include "Sections/Shared/Friends/Relations/ZUNFriendRelations.h"

namespace {

// A peer manager for "peer" (owned by a page stand-in), "me" logged in, the
// application server answering the friendship routes.
class ChatPeerManager : public ApplicationServerTest {
protected:
    void SetUp() override {
        ApplicationServerTest::SetUp();
        ASSERT_TRUE(setNetworkReachable(true));
        ZUNLoginManager::manager()->setCurrentUser(std::make_shared<ZUNLoginUser>("me", "d1", "t1"));
        peer->owner = page;
        peer->userChanged = [this](const auto& user) { users.push_back(user); };
        peer->relationMayHaveChanged = [this] { ++changes; };
        peer->setUser(ZUNUserInfoModel::modelFromJSON({{"_id", "peer"}, {"nickname", "Ann"}}));
    }
    std::size_t requestsFor(const std::string& method, const std::string& path) const {
        std::size_t count = 0;
        for (const auto& request : server.requests()) count += request.method == method && request.path == path;
        return count;
    }

    std::shared_ptr<UIViewController> page = std::make_shared<UIViewController>();
    std::shared_ptr<ZUNChatPeerManager> peer = std::make_shared<ZUNChatPeerManager>();
    std::vector<std::shared_ptr<ZUNUserInfoModel>> users;
    int changes = 0;
};

// The relation the server names comes back answered; a failed request comes
// back unanswered.
TEST_F(ChatPeerManager, TheRelationIsAskedOfTheServer) {
    struct Answer {
        std::optional<std::string> relation;
        bool answered;
    };
    for (const Answer& a :
         {Answer{"friend", true}, Answer{"requesting", true}, Answer{"none", true}, Answer{std::nullopt, false}}) {
        SCOPED_TRACE(a.relation.value_or("failure"));
        if (a.relation) {
            server.setFailure("GET", "/friends/relation/peer", FakeApplicationServer::Failure::None);
            server.answer("GET", "/friends/relation/peer", Json{{"status", "ok"}, {"relation", *a.relation}});
        } else {
            server.setFailure("GET", "/friends/relation/peer", FakeApplicationServer::Failure::ServerErrorHTML);
        }
        std::optional<std::pair<bool, std::optional<std::string>>> got;
        peer->loadRelation([&](bool answered, const auto& relation) { got.emplace(answered, relation); });
        ASSERT_TRUE(settle([&] { return got.has_value(); }));
        EXPECT_EQ(got->first, a.answered);
        if (a.answered) EXPECT_EQ(got->second, a.relation);
    }
}

// A request reaches "friend" when the peer had asked, "requesting" when not,
// none when it fails; without a peer id nothing is sent.
TEST_F(ChatPeerManager, AFriendshipRequestAnswersTheRelationItReached) {
    struct Case {
        std::optional<bool> friendAnswer;  // none: the request fails
        std::optional<std::string> relation;
    };
    for (const Case& c : {Case{true, "friend"}, Case{false, "requesting"}, Case{std::nullopt, std::nullopt}}) {
        SCOPED_TRACE(c.relation.value_or("failure"));
        if (c.friendAnswer) {
            server.setFailure("POST", "/friends/requests/peer", FakeApplicationServer::Failure::None);
            server.answer("POST", "/friends/requests/peer", Json{{"status", "ok"}, {"friend", *c.friendAnswer}});
        } else {
            server.setFailure("POST", "/friends/requests/peer", FakeApplicationServer::Failure::ServerErrorHTML);
        }
        bool done = false;
        std::optional<std::string> reached;
        peer->requestFriendship(page, [&](const auto& relation) {
            done = true;
            reached = relation;
        });
        ASSERT_TRUE(settle([&] { return done; }));
        EXPECT_EQ(reached, c.relation);
    }
    const auto posts = requestsFor("POST", "/friends/requests/peer");
    peer->setUser(std::make_shared<ZUNUserInfoModel>());
    bool done = false;
    peer->requestFriendship(page, [&](const auto& relation) {
        done = true;
        EXPECT_FALSE(relation);
    });
    EXPECT_TRUE(done);
    runUntilIdle();
    EXPECT_EQ(requestsFor("POST", "/friends/requests/peer"), posts);
}

// Friend-list changes about the peer, or naming nobody, are reported; those
// about others, and the page's own, are not.
TEST_F(ChatPeerManager, FriendListChangesAboutThePeerAreReported) {
    struct Change {
        const char* what;
        bool byThePage;
        Json info;
        bool reported;
    };
    const auto about = [](const std::string& user) {
        return Json{{ZUNFriendListChangedRemoteNotificationUserKey, user},
                    {ZUNFriendListChangedRemoteNotificationRelationKey, "friend"}};
    };
    const Change changesPosted[] = {
        {"about the peer", false, about("peer"), true},
        {"about someone else", false, about("someone"), false},
        {"naming nobody", false, Json(nullptr), true},
        {"the page's own", true, about("peer"), false},
    };
    for (const auto& c : changesPosted) {
        SCOPED_TRACE(c.what);
        const int before = changes;
        NSNotificationCenter::defaultCenter()->postNotificationName(
            ZUNFriendListChangedRemoteNotificationName, c.byThePage ? page : std::make_shared<NSObject>(), c.info);
        EXPECT_EQ(changes, before + (c.reported ? 1 : 0));
    }
}

// A record set first stays: a fetch answering later is dropped; a fetch that
// fails gives a placeholder record with the id.
TEST_F(ChatPeerManager, AFetchedRecordNeverReplacesOneSet) {
    ASSERT_EQ(users.size(), 1u);
    EXPECT_EQ(peer->peerId(), "peer");
    auto fresh = std::make_shared<ZUNChatPeerManager>();
    std::vector<std::shared_ptr<ZUNUserInfoModel>> loaded;
    fresh->userChanged = [&](const auto& user) { loaded.push_back(user); };
    server.setFailure("GET", "/users/nobody", FakeApplicationServer::Failure::ServerErrorHTML);
    fresh->loadUser("nobody");
    ASSERT_TRUE(settle([&] { return !loaded.empty(); }));
    EXPECT_EQ(fresh->peerId(), "nobody");
    EXPECT_EQ(fresh->user()->nickname, std::optional<std::string>(ZUNChatPeerManager::kPlaceholderNickname));

    peer->loadUser("peer");
    runUntilIdle();
    advance(1);
    runUntilIdle();
    EXPECT_EQ(users.size(), 1u);
    EXPECT_EQ(peer->user()->nickname, std::optional<std::string>("Ann"));
    EXPECT_EQ(loaded.size(), 1u);
}

// The record the opening screen gave shows first; the server's profile
// replaces it when it comes, and a failed request keeps it.
TEST_F(ChatPeerManager, TheOpeningScreensRecordGivesWayToTheServersProfile) {
    server.setFailure("GET", "/user-info/multi", FakeApplicationServer::Failure::ServerErrorHTML);
    peer->refreshUser();
    ASSERT_TRUE(settle([&] { return requestsFor("GET", "/user-info/multi") == 1; }));
    EXPECT_EQ(users.size(), 1u);
    EXPECT_EQ(peer->user()->nickname, std::optional<std::string>("Ann"));

    server.setFailure("GET", "/user-info/multi", FakeApplicationServer::Failure::None);
    server.answer("GET", "/user-info/multi",
                  Json{{"status", "ok"}, {"user_infos", {{{"_id", "peer"}, {"nickname", "Ann Lee"}}}}});
    peer->refreshUser();
    ASSERT_TRUE(settle([&] { return users.size() == 2; }));
    EXPECT_EQ(peer->user()->nickname, std::optional<std::string>("Ann Lee"));
}

}  // namespace
