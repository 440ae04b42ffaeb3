#include <algorithm>
#include <set>

#include "CoinrailWeiboFixture.h"

namespace {

Json weiboFriendsEntry(const std::string& weiboUid, int fansType = 1, const std::string& status = "0",
                       const std::string& uid = "") {
    return Json{{"weibo_uid", weiboUid},  {"weibo_avatar", ""}, {"weibo_nickname", ""},
                {"fans_type", fansType},  {"status", status},   {"uid", uid},
                {"display_username", ""}, {"nickname", ""},     {"avatar", ""}};
}

std::vector<long long> weiboFriendsPages(const std::vector<FakeWeiboOpenAPI::Call>& calls, const char* key) {
    std::vector<long long> pages;
    for (const auto& call : calls) pages.push_back(std::stoll(call.query.at(key)));
    std::sort(pages.begin(), pages.end());
    return pages;
}

}  // namespace

using CoinrailWeiboFriends = CoinrailWeiboTest;

struct WeiboPagingCase {
    long long friendsCount, bilateralCount;
    std::vector<long long> cursors, pages;
};

class CoinrailWeiboFriendsPaging : public CoinrailWeiboTest, public ::testing::WithParamInterface<WeiboPagingCase> {};

TEST_P(CoinrailWeiboFriendsPaging, PagesFollowTheProfileCounts) {
    const auto& c = GetParam();
    loginWeibo();
    weibo->setFollows(FakeWeiboOpenAPI::contacts(1, static_cast<std::size_t>(c.friendsCount)));
    weibo->setMutuals(FakeWeiboOpenAPI::contacts(1, static_cast<std::size_t>(c.bilateralCount)));
    const auto q = queryFriends();
    EXPECT_EQ(q.code, -999) << q.message;
    EXPECT_EQ(weiboFriendsPages(weibo->calls("friends"), "cursor"), c.cursors);
    EXPECT_EQ(weiboFriendsPages(weibo->calls("bilateral"), "page"), c.pages);
    for (const auto& call : weibo->calls()) {
        if (call.route != "show") {
            EXPECT_EQ(call.query.at("count"), "200");
        }
    }
    EXPECT_EQ(store()->weiboQuerySuccessWithUid("W1"), 1);
    EXPECT_EQ(store()->friendListWithUid("W1").size(),
              static_cast<std::size_t>(std::max(c.friendsCount, c.bilateralCount)));
}

INSTANTIATE_TEST_SUITE_P(Counts, CoinrailWeiboFriendsPaging,
                         ::testing::Values(WeiboPagingCase{0, 0, {}, {}}, WeiboPagingCase{1, 0, {0}, {1}},
                                           WeiboPagingCase{401, 200, {0, 200, 400}, {1}},
                                           WeiboPagingCase{400, 201, {0, 200}, {1, 2}}),
                         [](const auto& info) {
                             return "F" + std::to_string(info.param.friendsCount) + "B" +
                                    std::to_string(info.param.bilateralCount);
                         });

TEST_F(CoinrailWeiboFriends, SixteenHundredContactsAreMergedAndLookedUp) {
    loginWeibo();
    // 1,600 followed; the first 300 of them and 100 others follow back.
    weibo->setFollows(FakeWeiboOpenAPI::contacts(1, 1600));
    auto mutuals = FakeWeiboOpenAPI::contacts(1, 300);
    for (const auto& extra : FakeWeiboOpenAPI::contacts(5001, 100)) mutuals.push_back(extra);
    weibo->setMutuals(mutuals);
    // Every tenth contact has an SDK account.
    std::set<std::string> withAccounts;
    for (int id = 10; id <= 1600; id += 10) withAccounts.insert(std::to_string(id));
    for (int id = 5010; id <= 5100; id += 10) withAccounts.insert(std::to_string(id));
    for (const auto& id : withAccounts)
        sdk->setWeiboContactAccount(id, Json{{"user_id", "S" + id},
                                             {"display_username", "u" + id},
                                             {"nickname", nullptr},
                                             {"avatar", "https://sdk.example/" + id}});

    const auto q = queryFriends();
    ASSERT_EQ(q.code, -999) << q.message;

    // The merge: mutual followers first, each contact once.
    const Json cache = store()->friendListWithUid("W1");
    ASSERT_EQ(cache.size(), 1700u);
    // Pages land in the order they are answered: the 400 mutual followers come
    // first (in whatever page order), then the followed-only contacts.
    std::set<std::string> firstFour;
    for (std::size_t i = 0; i < 400; ++i) {
        EXPECT_EQ(cache[i]["fans_type"], 3);
        firstFour.insert(cache[i]["weibo_uid"].get<std::string>());
    }
    EXPECT_TRUE(firstFour.count("1") && firstFour.count("5001"));
    for (std::size_t i = 400; i < cache.size(); ++i) EXPECT_EQ(cache[i]["fans_type"], 1);
    std::set<std::string> unique;
    for (const auto& entry : cache) unique.insert(entry["weibo_uid"].get<std::string>());
    EXPECT_EQ(unique.size(), 1700u);

    // Nine batches of at most 200 first look-ups, every contact asked once.
    const auto batches = sdk->calls("friends_sync");
    ASSERT_EQ(batches.size(), 9u);
    std::size_t asked = 0;
    for (const auto& batch : batches) {
        EXPECT_LE(batch.params.size(), 200u);
        asked += batch.params.size();
        for (const auto& item : batch.params) EXPECT_EQ(item["op_type"], 1);
        EXPECT_EQ(batch.form.at("user_id"), "W1");
    }
    EXPECT_EQ(asked, 1700u);

    // The output: contacts with accounts, in cache order, with the microblog profile.
    ASSERT_EQ(q.friends.size(), withAccounts.size());
    for (std::size_t i = 0; i < q.friends.size(); ++i) {
        if (q.friends[i]->uid != "S10") continue;
        EXPECT_EQ(q.friends[i]->relationType, 3u);
        EXPECT_EQ(q.friends[i]->nickname, "c10");
        EXPECT_EQ(q.friends[i]->avatar, "https://img.fake.example/10.png");
        EXPECT_EQ(q.friends[i]->userType, "sinaweibo");
    }
    EXPECT_TRUE(std::any_of(q.friends.begin(), q.friends.end(), [](const auto& f) { return f->uid == "S10"; }));
    for (const auto& entry : cache) {
        EXPECT_EQ(entry["status"], "1") << "every contact was answered";
        if (withAccounts.count(entry["weibo_uid"])) {
            EXPECT_EQ(entry["nickname"], "") << "a null nickname is not taken";
        }
    }
    EXPECT_TRUE(store()->updateTimeWithUid("W1"));
    EXPECT_TRUE(friends()->queryEnded);
}

TEST_F(CoinrailWeiboFriends, MergeIsOrderedLinearAndBounded) {
    using M = CorvaneCoinrailWeiboManager;
    const Json bilateral = Json::array({weiboFriendsEntry("2", 3), weiboFriendsEntry("3", 3)});
    const Json follows = Json::array({weiboFriendsEntry("1"), weiboFriendsEntry("2"), weiboFriendsEntry("4")});
    const Json merged = M::mergedWeiboLists(bilateral, follows);
    ASSERT_EQ(merged.size(), 4u);
    EXPECT_EQ(merged[0]["weibo_uid"], "2");
    EXPECT_EQ(merged[0]["fans_type"], 3) << "a mutual follower stays a mutual follower";
    EXPECT_EQ(merged[2]["weibo_uid"], "1");

    // Cached entries keep their SDK fields; new ones follow; gone ones stay.
    const Json cache = Json::array({weiboFriendsEntry("9", 1, "1", "S9"), weiboFriendsEntry("2", 1, "1", "S2")});
    const Json updated = M::cacheWithMergedEntries(cache, merged);
    ASSERT_EQ(updated.size(), 5u);
    EXPECT_EQ(updated[1]["uid"], "S2");
    EXPECT_EQ(updated[1]["fans_type"], 1);
    EXPECT_EQ(updated[2]["weibo_uid"], "3");

    // 1990 cached and 20 new: over 2000, the merge alone is kept.
    Json big = Json::array(), fresh = Json::array();
    for (int i = 0; i < 1990; ++i) big.push_back(weiboFriendsEntry("old" + std::to_string(i)));
    for (int i = 0; i < 20; ++i) fresh.push_back(weiboFriendsEntry("new" + std::to_string(i)));
    EXPECT_EQ(M::cacheWithMergedEntries(big, fresh), fresh);
    fresh.erase(fresh.begin() + 10, fresh.end());
    EXPECT_EQ(M::cacheWithMergedEntries(big, fresh).size(), 2000u);
}

struct WeiboBatchCase {
    int batchLimit;
    std::size_t contacts;
    std::vector<std::size_t> batchSizes;
};

class CoinrailWeiboFriendsBatches : public CoinrailWeiboTest, public ::testing::WithParamInterface<WeiboBatchCase> {};

TEST_P(CoinrailWeiboFriendsBatches, BatchLimitCutsTheLookUps) {
    const auto& c = GetParam();
    sdk->setConfig(
        {{"modules", {{"friends", {{"enabled", true}, {"batch_limit", c.batchLimit}}}}}, {"expire_time", 600}});
    loginWeibo();
    Outcome configured;
    model()->fetchSDKConfFromServer(
        [&](const Json& config) {
            CorvaneCoinrailConfig::sharedInstance()->applyConfigFromServer(config);
            configured.done = true;
        },
        messageFailure(configured));
    wait(configured);
    weibo->setFollows(FakeWeiboOpenAPI::contacts(1, c.contacts));
    const auto q = queryFriends();
    EXPECT_EQ(q.code, -999) << q.message;
    std::vector<std::size_t> sizes;
    for (const auto& batch : sdk->calls("friends_sync")) sizes.push_back(batch.params.size());
    std::sort(sizes.rbegin(), sizes.rend());
    EXPECT_EQ(sizes, c.batchSizes);
}

INSTANTIATE_TEST_SUITE_P(Limits, CoinrailWeiboFriendsBatches,
                         ::testing::Values(WeiboBatchCase{50, 120, {50, 50, 20}}, WeiboBatchCase{0, 5, {0}},
                                           WeiboBatchCase{200, 200, {200}}),
                         [](const auto& info) {
                             return "Limit" + std::to_string(info.param.batchLimit) + "Items" +
                                    std::to_string(info.param.contacts);
                         });

TEST_F(CoinrailWeiboFriends, FreshDataSkipsTheOpenAPIAndAsksOnlyNewEntries) {
    loginWeibo();
    weibo->setFollows(FakeWeiboOpenAPI::contacts(1, 30));
    sdk->setWeiboContactAccount("7", Json{{"user_id", "S7"}});
    ASSERT_EQ(queryFriends().friends.size(), 1u);
    const auto weiboCalls = weibo->calls().size();
    const auto batches = sdk->calls("friends_sync").size();

    // A day later: nothing asked of the open API, nothing left to look up.
    PlatformClock::setWallTime(1'800'000'000 + 86400);
    const auto again = queryFriends();
    ASSERT_EQ(again.friends.size(), 1u);
    EXPECT_EQ(again.friends[0]->uid, "S7");
    EXPECT_EQ(weibo->calls().size(), weiboCalls);
    EXPECT_EQ(sdk->calls("friends_sync").size(), batches);

    // Three days later the open API is read again and contacts without an
    // account are asked once more (op_type 2).
    PlatformClock::setWallTime(1'800'000'000 + 3 * 86400);
    ASSERT_EQ(queryFriends().friends.size(), 1u);
    EXPECT_GT(weibo->calls().size(), weiboCalls);
    const auto last = sdk->calls("friends_sync").back();
    EXPECT_EQ(last.params.size(), 29u);
    EXPECT_EQ(last.params[0]["op_type"], 2);

    // After fifteen days every entry is asked again, with the known account.
    PlatformClock::setWallTime(1'800'000'000 + 18 * 86400);
    ASSERT_EQ(queryFriends().friends.size(), 1u);
    const auto all = sdk->calls("friends_sync").back();
    EXPECT_EQ(all.params.size(), 30u);
    EXPECT_EQ(all.params[6]["user_id"], "S7");
}

TEST_F(CoinrailWeiboFriends, AStuckPageEndsTheWaitAfterFiftyTicks) {
    loginWeibo();
    weibo->setFollows(FakeWeiboOpenAPI::contacts(1, 450));
    weibo->hangPages("friends", {200});
    const auto q = queryFriends(70, 0.05);
    EXPECT_EQ(q.code, -999);
    EXPECT_EQ(store()->weiboQuerySuccessWithUid("W1"), 0) << "the next query reads the lists again";
    EXPECT_EQ(store()->friendListWithUid("W1").size(), 250u);
}

TEST_F(CoinrailWeiboFriends, FailuresReachTheHostWithTheirCodes) {
    // Nobody logged in with the microblog.
    auto q = queryFriends();
    EXPECT_EQ(q.code, 3);
    EXPECT_EQ(q.message, "当前登录用户为非微博授权用户");
    bool profileFailed = false;
    friends()->getWeiboUserInfoSuccess(nullptr, [&](long code, const std::string&) { profileFailed = code == 3; });
    EXPECT_TRUE(profileFailed);
    EXPECT_TRUE(weibo->calls().empty());

    loginWeibo();
    // The open API refuses the profile: 99, and the next query may start.
    weibo->failNext("show", 403);
    q = queryFriends();
    EXPECT_EQ(q.code, 99);
    EXPECT_EQ(q.message, "微博请求失败");
    EXPECT_TRUE(friends()->queryEnded);

    // A query under way turns the second one away.
    weibo->holdRoute("show");
    bool firstDone = false;
    friends()->getWeiboFriendListSuccess([&](const auto&) { firstDone = true; }, nullptr);
    long busy = 0;
    friends()->getWeiboFriendListSuccess(nullptr, [&](long code, const std::string&) { busy = code; });
    EXPECT_EQ(busy, 2);
    weibo->releaseRoute("show");
    EXPECT_TRUE(pumpTicks([&] { return firstDone; }));

    // Friends switched off by the server configuration.
    CorvaneCoinrailConfig::sharedInstance()->enableFriend = false;
    long off = 0;
    CorvaneCoinrailManager::sharedManagerWithGameId("G1")->getCurrentUserFriendList(
        nullptr, [&](long code, const std::string&) { off = code; });
    EXPECT_EQ(off, 1);
}

TEST_F(CoinrailWeiboFriends, WithoutNetworkTheCachedFriendsAndProfileAreAnswered) {
    loginWeibo();
    weibo->setFollows(FakeWeiboOpenAPI::contacts(1, 5));
    sdk->setWeiboContactAccount("3", Json{{"user_id", "S3"}});
    ASSERT_EQ(queryFriends().friends.size(), 1u);
    std::shared_ptr<CorvaneCoinrailFriend> profile;
    friends()->getWeiboUserInfoSuccess([&](const auto& f) { profile = f; }, nullptr);
    ASSERT_TRUE(runUntil([&] { return profile != nullptr; }, 10));
    EXPECT_EQ(profile->nickname, "Ann");
    EXPECT_EQ(profile->uid, "W1");
    EXPECT_EQ(profile->relationType, 0u);

    weibo->setOffline("show", true);
    CorvaneCoinrailWeiboData::sharedInstance()->setWeiboQuerySuccess(0, "W1");
    const auto q = queryFriends();
    ASSERT_EQ(q.friends.size(), 1u);
    EXPECT_EQ(q.friends[0]->uid, "S3");
    profile = nullptr;
    friends()->getWeiboUserInfoSuccess([&](const auto& f) { profile = f; }, nullptr);
    ASSERT_TRUE(runUntil([&] { return profile != nullptr; }, 10));
    EXPECT_EQ(profile->avatar, "https://img.fake.example/ann.png");
}
