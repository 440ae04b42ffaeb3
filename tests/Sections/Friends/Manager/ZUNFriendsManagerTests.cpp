// The friends manager and the request pager without a screen, against the
// strict fake application server: what they send, store and report, their
// failures, answers of the wrong shape, paging ends, the list's version and
// managers that go before their answers.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FakeApplicationServer.h"
#include "FriendRequestTestSupport.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/NSUserDefaults.h"
#include "Sections/Friends/Manager/ZUNFriendRequestBadge.h"
#include "Sections/Friends/Manager/ZUNFriendRequestModel.h"
#include "Sections/Friends/Manager/ZUNFriendRequestPager.h"
#include "Sections/Friends/Manager/ZUNFriendsManager.h"
#include "Sections/Friends/Search/ZUNFriendModel.h"
#include "Sections/Shared/Friends/Relations/ZUNFriendRelations.h"

namespace {

using Failure = FakeApplicationServer::Failure;
constexpr const char* kManagerStoredVersionKey = "ZUNFriendRequestListViewControllerVersionPrefixu-me";

Json managerFriend(const std::string& id, const std::string& nickname, const Json& initial) {
    Json record{{"user", {{"_id", id}, {"nickname", nickname}}}, {"pinyin", Json::array()}};
    if (!initial.is_null()) record["initial"] = initial;
    return record;
}

Json managerRequest(const std::string& id, const std::string& user) {
    return Json{{"request_id", id}, {"user", {{"_id", user}, {"nickname", "nick " + user}}}, {"status", "init"}};
}

// Requests "r<first>".."r<first+count-1>" from users "u-<n>".
Json managerRequests(int first, int count) {
    Json list = Json::array();
    for (int i = first; i < first + count; ++i) {
        list.push_back(managerRequest("r" + std::to_string(i), "u-" + std::to_string(i)));
    }
    return list;
}

// "u-me" logged in (the stored version is theirs), the badge counted here.
class FriendsManagerTest : public FriendRequestBadgeTest {
protected:
    // "GET /friends/requests/?span=10&start=0" and the like, in order (the
    // user-info refresh the login starts left out).
    std::vector<std::string> requestLines() const {
        std::vector<std::string> lines;
        for (const auto& request : server.requests()) {
            if (request.path.rfind("/friends/", 0) != 0) continue;
            lines.push_back(request.method + " " + request.path + (request.query ? "?" + *request.query : ""));
        }
        return lines;
    }
    static void store(const std::string& version) {
        ASSERT_TRUE(NSUserDefaults::standardUserDefaults()->setObject(Json(version), kManagerStoredVersionKey));
    }
    static std::optional<std::string> stored() {
        return NSUserDefaults::standardUserDefaults()->stringForKey(kManagerStoredVersionKey);
    }
};

// ---- The friend list ----

class FriendListManagerTest : public FriendsManagerTest {
protected:
    void SetUp() override {
        FriendsManagerTest::SetUp();
        manager = std::make_shared<ZUNFriendsManager>();
        manager->friendsChanged = [this] { ++changed; };
        manager->friendsLoadEnded = [this] { ++ended; };
    }
    void answerFriends(const Json& friends) {
        server.answer("GET", "/friends/", Json{{"status", "ok"}, {"friends", friends}});
    }
    // Loads and waits until the load ended `count` times in all.
    void load(bool usingCache, int count) {
        manager->loadFriends(usingCache);
        ASSERT_TRUE(settle([&] { return ended == count; }));
    }
    std::vector<std::string> nicknamesIn(const std::string& title) const {
        std::vector<std::string> names;
        for (const auto& member : manager->friendSections().at(title)) names.push_back(member->nickname());
        return names;
    }

    std::shared_ptr<ZUNFriendsManager> manager;
    int changed = 0;
    int ended = 0;
};

TEST_F(FriendListManagerTest, LoadsTheFriendsIntoSortedSections) {
    answerFriends(Json::array({managerFriend("1", "bob", "B"), managerFriend("2", "Zed", nullptr),
                               managerFriend("3", "Anna", "A"), managerFriend("4", "alice", "A"),
                               managerFriend("5", "Bea", "B"), managerFriend("6", "7up", "")}));
    EXPECT_TRUE(manager->haveNoFriend());
    load(false, 1);
    EXPECT_EQ(requestLines(), std::vector<std::string>{"GET /friends/"});
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(manager->sectionTitles(), (std::vector<std::string>{"#", "A", "B"}));
    EXPECT_EQ(nicknamesIn("#"), (std::vector<std::string>{"7up", "Zed"}));
    EXPECT_EQ(nicknamesIn("A"), (std::vector<std::string>{"alice", "Anna"}));
    EXPECT_EQ(nicknamesIn("B"), (std::vector<std::string>{"Bea", "bob"}));
    EXPECT_EQ(manager->friendTotalCount(), 6);
    EXPECT_FALSE(manager->haveNoFriend());

    // A new list replaces the sections; an empty one leaves none.
    answerFriends(Json::array({managerFriend("3", "Anna", "A")}));
    load(false, 2);
    EXPECT_EQ(manager->sectionTitles(), std::vector<std::string>{"A"});
    answerFriends(Json::array());
    load(false, 3);
    EXPECT_EQ(changed, 3);
    EXPECT_TRUE(manager->haveNoFriend());
    EXPECT_EQ(manager->friendTotalCount(), 0);
}

// With the cache the stored list comes at once and the network's after it.
TEST_F(FriendListManagerTest, WithTheCacheTheStoredListComesFirst) {
    answerFriends(Json::array({managerFriend("1", "bob", "B")}));
    load(true, 1);
    answerFriends(Json::array({managerFriend("1", "bob", "B"), managerFriend("2", "amy", "A")}));
    manager->loadFriends(true);
    EXPECT_EQ(changed, 2) << "the stored copy, before any answer";
    EXPECT_EQ(manager->friendTotalCount(), 1);
    ASSERT_TRUE(settle([&] { return ended == 3; }));
    EXPECT_EQ(changed, 3);
    EXPECT_EQ(manager->sectionTitles(), (std::vector<std::string>{"A", "B"}));
}

// A failed load reports its end and keeps the friends it had; an answer of
// the wrong shape is a list without friends.
TEST_F(FriendListManagerTest, FailuresKeepTheFriendsAndAWrongShapeGivesNone) {
    answerFriends(Json::array({managerFriend("1", "bob", "B")}));
    load(false, 1);
    int loads = 1;
    for (const auto failure : {Failure::ServerErrorHTML, Failure::NonJSONSuccess, Failure::DropConnection}) {
        server.setFailure("GET", "/friends/", failure);
        load(false, ++loads);
        EXPECT_EQ(changed, 1);
        EXPECT_EQ(manager->friendTotalCount(), 1);
    }
    server.setFailure("GET", "/friends/", Failure::None);
    server.answer("GET", "/friends/", Json{{"status", "ok"}, {"friends", "bob"}});
    load(false, ++loads);
    EXPECT_EQ(changed, 2);
    EXPECT_TRUE(manager->haveNoFriend());

    for (const Json& answer : {Json(nullptr), Json::array(), Json{{"friends", Json::object()}}}) {
        EXPECT_TRUE(ZUNFriendsManager::friendsOfAnswer(answer).empty()) << answer.dump();
    }
}

TEST_F(FriendListManagerTest, AManagerGoneBeforeTheAnswerReportsNothing) {
    answerFriends(Json::array({managerFriend("1", "bob", "B")}));
    server.holdRoute("GET", "/friends/");
    manager->loadFriends(false);
    manager.reset();
    server.releaseRoute("GET", "/friends/");
    EXPECT_TRUE(settle([&] { return !requestLines().empty(); }));
    EXPECT_TRUE(settle([] { return true; }));
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(ended, 0);
}

// ---- The count check, versions and relations ----

TEST_F(FriendsManagerTest, TheCountCheckAsksFromTheStoredVersion) {
    int updates = 0;
    auto token = NSNotificationCenter::defaultCenter()->addObserverForName(
        ZUNFriendRequestListUpdateNotification, ZUNFriendsManager::friendRequestListNotificationSender(), nullptr,
        [&](const NSNotification&) { ++updates; });
    store("9");
    server.answer("GET", "/friends/requests/new_count", Json{{"status", "ok"}, {"count", "3"}});
    std::optional<bool> result;
    ZUNFriendsManager::checkFriendRequestCountWithCompletion([&](bool ok) { result = ok; });
    EXPECT_EQ(updates, 1) << "posted at once";
    ASSERT_TRUE(settle([&] { return result.has_value(); }));
    EXPECT_EQ(result, true);
    EXPECT_EQ(requestLines(), std::vector<std::string>{"GET /friends/requests/new_count?last_version=9"});
    EXPECT_EQ(badgeCount, 3);
    NSNotificationCenter::defaultCenter()->removeObserver(token);

    struct Case {
        Json answer;
        long count;
    };
    const Case cases[] = {{Json{{"count", 4}}, 4},
                          {Json{{"count", "12abc"}}, 12},
                          {Json::object(), 0},
                          {Json::array({4}), 0},
                          {Json(nullptr), 0}};
    for (const auto& c : cases) EXPECT_EQ(ZUNFriendsManager::countOfAnswer(c.answer), c.count) << c.answer.dump();
}

TEST_F(FriendsManagerTest, AVersionIsANonEmptyText) {
    struct Case {
        Json answer;
        std::optional<std::string> version;
    };
    const Case cases[] = {{Json{{"version", "10"}}, "10"},
                          {Json{{"version", ""}}, std::nullopt},
                          {Json{{"version", 10}}, std::nullopt},
                          {Json::object(), std::nullopt},
                          {Json::array({"10"}), std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(ZUNFriendsManager::versionOfAnswer(c.answer), c.version) << c.answer.dump();
}

// The relation with a requester, or none on failure or without a text.
TEST_F(FriendsManagerTest, TheRelationWithARequester) {
    struct Case {
        const char* name;
        Json envelope;
        Failure failure;
        std::optional<std::string> relation;
    };
    const Case cases[] = {
        {"requested", Json{{"status", "ok"}, {"relation", "requested"}}, Failure::None, "requested"},
        {"no relation text", Json{{"status", "ok"}, {"relation", 1}}, Failure::None, std::nullopt},
        {"server error", Json{{"status", "ok"}, {"relation", "friend"}}, Failure::ServerErrorHTML, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.answer("GET", "/friends/relation/u-1", c.envelope);
        server.setFailure("GET", "/friends/relation/u-1", c.failure);
        const auto before = requestLines().size();
        std::optional<std::optional<std::string>> answered;
        ZUNFriendsManager::relationWithUser("u-1",
                                            [&](const std::optional<std::string>& relation) { answered = relation; });
        ASSERT_TRUE(settle([&] { return answered.has_value(); }));
        EXPECT_EQ(*answered, c.relation);
        EXPECT_EQ(requestLines().at(before), "GET /friends/relation/u-1");
    }
}

// ---- The request pager ----

class FriendRequestPagerTest : public FriendsManagerTest {
protected:
    void makePager() {
        pager = std::make_shared<ZUNFriendRequestPager>();
        pager->loadingStarted = [this] { loading.push_back("started"); };
        pager->loadingEnded = [this] { loading.push_back("ended"); };
        pager->firstPageLoaded = [this](const ZUNFriendRequestPager::Page& page) {
            events.push_back("first " + describe(page));
        };
        pager->firstPageFailed = [this] { events.push_back("first failed"); };
        pager->nextPageLoaded = [this](const ZUNFriendRequestPager::Page& page) {
            events.push_back("next " + describe(page));
        };
        pager->nextPageFailed = [this] { events.push_back("next failed"); };
        pager->headUpdated = [this](std::size_t inserted) { events.push_back("head " + std::to_string(inserted)); };
        pager->targetVersionChanged = [this] { events.push_back("version " + pager->targetVersion().value_or("")); };
        pager->acceptEnded = [this](std::size_t row, bool ok) {
            events.push_back("accepted " + std::to_string(row) + (ok ? " ok" : " failed"));
        };
    }
    // "3 [0 1]": received, then the rows added.
    static std::string describe(const ZUNFriendRequestPager::Page& page) {
        std::string text = std::to_string(page.received) + " [";
        for (std::size_t i = 0; i < page.addedRows.size(); ++i) {
            text += (i ? " " : "") + std::to_string(page.addedRows[i]);
        }
        return text + "]";
    }
    // GET "/friends/requests/" answers `pages` by their "start" (none: an
    // empty page) and the head refresh (span 30) with `head`.
    void answerPages(std::map<std::string, Json> pages, Json head = Json()) {
        server.answer("GET", "/friends/requests/", [pages, head](const FakeApplicationRequest& request) {
            if (request.queryItem("span") == "30" && !head.is_null()) return head;
            const auto found = pages.find(request.queryItem("start").value_or(""));
            return found == pages.end() ? Json{{"status", "ok"}, {"requests", Json::array()}} : found->second;
        });
    }
    std::vector<std::string> identifiers() const {
        std::vector<std::string> ids;
        for (const auto& request : pager->requests()) ids.push_back(request->identifier);
        return ids;
    }
    void waitForEvents(std::size_t count) {
        ASSERT_TRUE(settle([&] { return events.size() >= count; })) << ::testing::PrintToString(events);
    }

    std::shared_ptr<ZUNFriendRequestPager> pager;
    std::vector<std::string> events;   // what the pager reported
    std::vector<std::string> loading;  // its loading hooks
};

// Pages of 10 from a start that grows by the requests received; a request
// already listed is not added again; an empty page is the end. Only the first
// page reports its loading.
TEST_F(FriendRequestPagerTest, PagesFollowOneAnotherUntilAnEmptyOne) {
    Json second = managerRequests(10, 3);
    second.push_back(managerRequest("r9", "u-9"));
    answerPages({{"0", Json{{"status", "ok"}, {"requests", managerRequests(0, 10)}}},
                 {"10", Json{{"status", "ok"}, {"requests", second}}}});
    makePager();
    pager->loadFirstPage();
    waitForEvents(1);
    EXPECT_EQ(events, std::vector<std::string>{"first 10 [0 1 2 3 4 5 6 7 8 9]"});
    ASSERT_TRUE(settle([&] { return loading.size() == 2; }));
    EXPECT_EQ(loading, (std::vector<std::string>{"started", "ended"}));
    EXPECT_EQ(pager->start(), 10);
    EXPECT_EQ(pager->loadingFlags(), std::vector<bool>(10, false));

    events.clear();
    pager->loadNextPage();
    waitForEvents(1);
    EXPECT_EQ(events, std::vector<std::string>{"next 4 [10 11 12]"});
    EXPECT_EQ(pager->start(), 14) << "by the requests received";
    EXPECT_EQ(pager->requests().size(), 13u);

    events.clear();
    pager->loadNextPage();
    waitForEvents(1);
    EXPECT_EQ(events, std::vector<std::string>{"next 0 []"});
    EXPECT_EQ(pager->start(), 14);
    EXPECT_EQ(loading.size(), 2u) << "only the first page shows its loading";
    EXPECT_EQ(requestLines(), (std::vector<std::string>{"GET /friends/requests/?span=10&start=0",
                                                        "GET /friends/requests/?span=10&start=10",
                                                        "GET /friends/requests/?span=10&start=14"}));
}

// Failures report themselves and change nothing; a page of the wrong shape
// holds no requests.
TEST_F(FriendRequestPagerTest, FailuresAndAnswersOfTheWrongShape) {
    answerPages({{"0", Json{{"status", "ok"}, {"requests", managerRequests(0, 2)}}}});
    server.setFailure("GET", "/friends/requests/", Failure::ServerErrorHTML);
    makePager();
    pager->loadFirstPage();
    waitForEvents(1);
    EXPECT_EQ(events, std::vector<std::string>{"first failed"});
    ASSERT_TRUE(settle([&] { return loading.size() == 2; }));
    EXPECT_EQ(pager->start(), 0);
    server.setFailure("GET", "/friends/requests/", Failure::None);

    events.clear();
    pager->loadFirstPage();
    waitForEvents(1);
    ASSERT_EQ(pager->start(), 2);
    server.setFailure("GET", "/friends/requests/", Failure::DropConnection);
    events.clear();
    pager->loadNextPage();
    waitForEvents(1);
    EXPECT_EQ(events, std::vector<std::string>{"next failed"});
    EXPECT_EQ(pager->start(), 2);
    EXPECT_EQ(pager->requests().size(), 2u);

    for (const Json& answer : {Json(nullptr), Json::array(), Json{{"requests", Json::object()}}}) {
        EXPECT_TRUE(ZUNFriendRequestPager::requestsOfAnswer(answer).empty()) << answer.dump();
    }
}

// The head refresh puts the requests not listed yet in front. Versions: one
// newer than the target and the stored one becomes the target; an older one
// that arrives late changes nothing; storing it clears the badge.
TEST_F(FriendRequestPagerTest, TheHeadAndTheVersion) {
    store("9");
    badgeCount = 5;
    answerPages({{"0", Json{{"status", "ok"}, {"version", "10"}, {"requests", managerRequests(1, 2)}}}},
                Json{{"status", "ok"}, {"version", "9"}, {"requests", managerRequests(0, 3)}});
    makePager();
    EXPECT_EQ(pager->targetVersion(), "9") << "the stored version to begin with";
    pager->loadFirstPage();
    waitForEvents(2);
    EXPECT_EQ(events, (std::vector<std::string>{"first 2 [0 1]", "version 10"}));
    EXPECT_EQ(stored(), "9") << "stored only when told";
    pager->storeTargetVersion();
    EXPECT_EQ(stored(), "10");
    EXPECT_EQ(badgeCount, 0);
    EXPECT_EQ(pager->targetVersion(), std::nullopt);

    events.clear();
    badgeCount = 2;
    pager->updateHead();
    waitForEvents(1);
    EXPECT_EQ(events, std::vector<std::string>{"head 1"}) << "version 9 is older than the stored 10";
    EXPECT_EQ(identifiers(), (std::vector<std::string>{"r0", "r1", "r2"}));
    EXPECT_EQ(pager->loadingFlags(), std::vector<bool>(3, false));
    EXPECT_EQ(pager->start(), 2) << "the head does not move the pages";
    pager->storeTargetVersion();
    EXPECT_EQ(badgeCount, 2) << "nothing to store";
    ASSERT_FALSE(requestLines().empty());
    EXPECT_EQ(requestLines().back(), "GET /friends/requests/?span=30&start=0");

    // A target stored after the user saw a newer list leaves that one.
    answerPages({}, Json{{"status", "ok"}, {"version", "11"}, {"requests", Json::array()}});
    events.clear();
    pager->updateHead();
    waitForEvents(2);
    EXPECT_EQ(events, (std::vector<std::string>{"head 0", "version 11"}));
    store("12");
    pager->storeTargetVersion();
    EXPECT_EQ(stored(), "12");
}

// Accepting sends the friend request back with the given cause and marks the
// row; a failure leaves the status; a request not listed sends nothing.
TEST_F(FriendRequestPagerTest, AcceptingARequest) {
    answerPages({{"0", Json{{"status", "ok"}, {"requests", managerRequests(1, 2)}}}});
    server.answer("POST", "/friends/requests/u-2", Json{{"status", "ok"}, {"friend", true}});
    makePager();
    pager->loadFirstPage();
    waitForEvents(1);
    ASSERT_EQ(pager->requests().size(), 2u);
    std::vector<std::shared_ptr<NSObject>> causes;
    auto token = NSNotificationCenter::defaultCenter()->addObserverForName(
        ZUNFriendListChangedRemoteNotificationName, nullptr, nullptr,
        [&](const NSNotification& note) { causes.push_back(note.object()); });
    const auto cause = std::make_shared<NSObject>();

    const auto request = pager->requests()[1];
    EXPECT_TRUE(pager->setLoading(request.get(), true));
    EXPECT_FALSE(pager->canDeleteRow(1));
    events.clear();
    ASSERT_TRUE(pager->acceptRequest(request, cause));
    waitForEvents(1);
    EXPECT_EQ(events, std::vector<std::string>{"accepted 1 ok"});
    EXPECT_TRUE(request->accepted());
    EXPECT_FALSE(pager->loadingFlags()[1]);
    EXPECT_EQ(causes, std::vector<std::shared_ptr<NSObject>>{cause});
    ASSERT_FALSE(requestLines().empty());
    EXPECT_EQ(requestLines().back(), "POST /friends/requests/u-2");

    server.setFailure("POST", "/friends/requests/u-1", Failure::ServerErrorHTML);
    const auto first = pager->requests()[0];
    events.clear();
    ASSERT_TRUE(pager->acceptRequest(first, cause));
    waitForEvents(1);
    EXPECT_EQ(events, std::vector<std::string>{"accepted 0 failed"});
    EXPECT_FALSE(first->accepted());

    const auto before = requestLines().size();
    EXPECT_FALSE(pager->acceptRequest(ZUNFriendRequestModel::modelsFromJSONArray(managerRequests(7, 1)).at(0), cause));
    EXPECT_FALSE(pager->setLoading(nullptr, true));
    EXPECT_TRUE(settle([] { return true; }));
    EXPECT_EQ(requestLines().size(), before);
    NSNotificationCenter::defaultCenter()->removeObserver(token);
}

// Deleting sends the deletion and drops the row (its request may come back);
// a loading row or one past the end is not deleted.
TEST_F(FriendRequestPagerTest, DeletingARequest) {
    server.answer("DELETE", "/friends/requests/u-1", Json{{"status", "ok"}});
    makePager();
    const auto requests = ZUNFriendRequestModel::modelsFromJSONArray(managerRequests(0, 2));
    ASSERT_EQ(pager->appendRequests(requests), (std::vector<std::size_t>{0, 1}));
    EXPECT_TRUE(pager->appendRequests(requests).empty()) << "already listed";

    ASSERT_TRUE(pager->setLoading(requests[0].get(), true));
    EXPECT_FALSE(pager->deleteRequestAt(0));
    EXPECT_FALSE(pager->deleteRequestAt(2));
    EXPECT_TRUE(pager->deleteRequestAt(1));
    EXPECT_EQ(identifiers(), std::vector<std::string>{"r0"});
    ASSERT_TRUE(settle([&] { return !requestLines().empty(); }));
    EXPECT_EQ(requestLines(), std::vector<std::string>{"DELETE /friends/requests/u-1"});
    EXPECT_EQ(pager->appendRequests({requests[1]}), std::vector<std::size_t>{1});
    EXPECT_TRUE(settle([] { return true; }));
}

// A relation heard from elsewhere: "friend" marks the row and ends its
// loading, "none" drops it, another relation only becomes the status.
TEST_F(FriendRequestPagerTest, RelationChangesFromElsewhere) {
    using Change = ZUNFriendRequestPager::RelationChange;
    struct Case {
        const char* user;
        const char* relation;
        Change::Kind kind;
        std::size_t row;
        std::vector<std::string> left;
    };
    const Case cases[] = {
        {"u-1", "friend", Change::Updated, 1, {"r0", "r1", "r2"}},
        {"u-2", "requested", Change::Nothing, 0, {"r0", "r1", "r2"}},
        {"u-9", "none", Change::Nothing, 0, {"r0", "r1", "r2"}},
        {"u-0", "none", Change::Removed, 0, {"r1", "r2"}},
    };
    makePager();
    (void)pager->appendRequests(ZUNFriendRequestModel::modelsFromJSONArray(managerRequests(0, 3)));
    ASSERT_TRUE(pager->setLoading(pager->requests()[1].get(), true));
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.user) + " " + c.relation);
        const auto change = pager->applyRelationChange(c.user, c.relation);
        EXPECT_EQ(change.kind, c.kind);
        if (c.kind != Change::Nothing) EXPECT_EQ(change.row, c.row);
        EXPECT_EQ(identifiers(), c.left);
    }
    ASSERT_EQ(pager->requests().size(), 2u);
    EXPECT_TRUE(pager->requests()[0]->accepted());
    EXPECT_EQ(pager->loadingFlags(), (std::vector<bool>{false, false}));
    EXPECT_EQ(pager->requests()[1]->status, "requested");
}

TEST_F(FriendRequestPagerTest, APagerGoneBeforeTheAnswerReportsNothing) {
    answerPages({{"0", Json{{"status", "ok"}, {"version", "10"}, {"requests", managerRequests(0, 2)}}}});
    makePager();
    server.holdRoute("GET", "/friends/requests/");
    pager->loadFirstPage();
    pager->updateHead();
    loading.clear();
    pager.reset();
    server.releaseRoute("GET", "/friends/requests/");
    EXPECT_TRUE(settle([&] { return requestLines().size() == 2; }));
    EXPECT_TRUE(settle([] { return true; }));
    EXPECT_TRUE(events.empty()) << ::testing::PrintToString(events);
    EXPECT_TRUE(loading.empty()) << ::testing::PrintToString(loading);
    EXPECT_EQ(stored(), std::nullopt);
}

}  // namespace
