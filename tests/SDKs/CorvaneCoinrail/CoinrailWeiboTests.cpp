/*
 * Checks how Weibo account data is stored and how a Weibo single sign-on becomes a logged-in user.
 * The store tests write through the store and then read the caches file as raw text or the
 * keychain item itself, so they see what was saved and not what is held in memory. The login tests
 * start a login, take the request recorded by the fake app, turn it into an answer URL, pass that
 * to handleOpenURL and then look at the calls the fake server received. Results land in an
 * Outcome, which a test waits for when a callback is due and checks after an idle run when none
 * is.
 */
#include <fstream>
#include <sstream>

#include "CoinrailWeiboFixture.h"
#include "Platform/Foundation/NSPathUtilities.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailFileCache.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailStorage.h"

namespace {

// Reads the bytes straight from the user's caches directory, going round the file cache class, so
// a test can judge the stored form itself. A file that cannot be opened gives an empty string.
std::string weiboTestFileText(const std::string& name) {
    std::ifstream in(NSSearchPathForDirectoriesInDomains(NSCachesDirectory, NSUserDomainMask, true).front() + "/" +
                     name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A keychain whose writes fail.
class WeiboTestBrokenKeychain : public CorvaneCoinrailKeychainBackend {
public:
    // Reads answer none and removals fail as well, so nothing in this backend can pass for a
    // stored token.
    std::optional<std::string> read(const std::string&) override { return std::nullopt; }
    bool write(const std::string&, const std::string&) override { return false; }
    bool remove(const std::string&) override { return false; }
};

}  // namespace

// ------------------------------------------------------------------ store

using CoinrailWeiboStore = CoinrailWeiboTest;

// The file is an 8-byte length in host byte order followed by the object. The prefix does not
// count itself: a file of 40 bytes would carry the length 32. The object is read back through a
// second cache instance, so it has to come from the disk.
TEST_F(CoinrailWeiboStore, FileCacheKeepsOneObjectBehindALengthPrefix) {
    auto cache = CorvaneCoinrailFileCache::initWithFilename("probe", CorvaneCoinrailFileCache::kCachesDirectory, false);
    EXPECT_TRUE(cache->getFileInfo().is_null()) << "a new file is empty";
    const Json object{{"a", "x"}, {"n", 3}, {"list", Json::array({1, 2})}};
    ASSERT_TRUE(cache->updateFileInfoWithDict(object));
    const std::string bytes = weiboTestFileText("probe");
    // This has to be an ASSERT, because the memcpy below reads 8 bytes and would run past the end
    // of a shorter text.
    ASSERT_GT(bytes.size(), 8u);
    std::uint64_t length = 0;
    std::memcpy(&length, bytes.data(), 8);
    EXPECT_EQ(length, bytes.size() - 8);
    // The number 13 opens the same directory as kCachesDirectory: what was written through the
    // constant is found again through the number. Other tests here rely on that.
    EXPECT_EQ(CorvaneCoinrailFileCache::initWithFilename("probe", 13, false)->getFileInfo(), object);
    ASSERT_TRUE(cache->reset());
    EXPECT_TRUE(cache->getFileInfo().is_null());
    // A name that climbs out of the directory gets no path at all.
    EXPECT_FALSE(CorvaneCoinrailFileCache::initWithFilename("../escape", 13, false)->filePathString());
}

// Two users are stored so that a write for one can be seen to leave the other alone. An unknown
// uid answers none, or a null Json for the friend list, and not a default value.
TEST_F(CoinrailWeiboStore, GettersAndSettersTouchOnlyTheirKeys) {
    auto s = store();
    EXPECT_FALSE(s->weiboIdWithUid("nobody"));
    EXPECT_FALSE(s->accessTokenWithUid("nobody"));
    EXPECT_FALSE(s->avatarWithUid("nobody"));
    EXPECT_TRUE(s->friendListWithUid("nobody").is_null());
    EXPECT_FALSE(s->updateTimeWithUid("nobody"));

    ASSERT_TRUE(s->setAvatar("https://a.example/1.png", "Ann", "U1"));
    ASSERT_TRUE(s->setAvatar("https://a.example/2.png", "Bob", "U2"));
    // The id is written after the avatar and nickname of the same user; the checks below need all
    // of them, so a setter must merge into the user's entry and not replace it.
    ASSERT_TRUE(s->setWeiboId("5001", "TOKEN-1", "U1"));
    EXPECT_EQ(s->avatarWithUid("U1"), "https://a.example/1.png");
    EXPECT_EQ(s->nicknameWithUid("U1"), "Ann");
    EXPECT_EQ(s->nicknameWithUid("U2"), "Bob");
    EXPECT_EQ(s->weiboIdWithUid("U1"), "5001");
    EXPECT_EQ(s->accessTokenWithUid("U1"), "TOKEN-1");

    ASSERT_TRUE(s->setAvatar(std::nullopt, "Ann", "U1"));
    EXPECT_FALSE(s->avatarWithUid("U1")) << "none removes the key";
    ASSERT_TRUE(s->setUpdateTime(100, "U1"));
    ASSERT_TRUE(s->setWeiboQuerySuccess(1, "U1"));
    ASSERT_TRUE(s->setFriendList(Json::array({Json{{"weibo_uid", "7"}}}), "U1"));
    EXPECT_EQ(s->updateTimeWithUid("U1"), 100);
    EXPECT_EQ(s->weiboQuerySuccessWithUid("U1"), 1);
    EXPECT_EQ(s->friendListWithUid("U1").size(), 1u);

    // resetData empties memory only; the files keep what was saved.
    s->resetData();
    EXPECT_FALSE(s->weiboIdWithUid("U1"));
    // The raw file is searched because the getters read the emptied memory and could not tell a
    // lost file from a cleared store.
    EXPECT_NE(weiboTestFileText(CorvaneCoinrailWeiboData::kUserFile).find("5001"), std::string::npos);
}

// Both halves are needed. The file check alone would also hold if the token had been dropped, so
// the keychain item must be shown to contain it.
TEST_F(CoinrailWeiboStore, AccessTokensLiveInTheKeychainNotInTheCachesFile) {
    ASSERT_TRUE(store()->setWeiboId("5001", "SECRET-TOKEN", "U1"));
    EXPECT_EQ(weiboTestFileText(CorvaneCoinrailWeiboData::kUserFile).find("SECRET-TOKEN"), std::string::npos);
    const auto item = CorvaneCoinrailStorage::keychainBackend()->read(CorvaneCoinrailWeiboData::kTokenKeychainItem);
    ASSERT_TRUE(item);
    EXPECT_NE(item->find("SECRET-TOKEN"), std::string::npos);
}

// The old file has to be in place before store() is called, since the move happens while the store
// loads. Afterwards the token is still served by the getter, the Weibo id has stayed, and the file
// has been rewritten without the token.
TEST_F(CoinrailWeiboStore, TokensOfAnOlderUserFileMoveToTheKeychainAtLoad) {
    auto old = CorvaneCoinrailFileCache::initWithFilename(CorvaneCoinrailWeiboData::kUserFile, 13, false);
    ASSERT_TRUE(old->updateFileInfoWithDict(Json{{"U1", {{"weiboId", "5001"}, {"accessToken", "OLD-TOKEN"}}}}));
    auto s = store();
    EXPECT_EQ(s->accessTokenWithUid("U1"), "OLD-TOKEN");
    EXPECT_EQ(s->weiboIdWithUid("U1"), "5001");
    EXPECT_EQ(weiboTestFileText(CorvaneCoinrailWeiboData::kUserFile).find("OLD-TOKEN"), std::string::npos);
}

TEST_F(CoinrailWeiboStore, AFailedKeychainWriteIsReported) {
    CorvaneCoinrailStorage::setKeychainBackend(std::make_shared<WeiboTestBrokenKeychain>());
    EXPECT_FALSE(store()->setWeiboId("5001", "TOKEN", "U1"));
    // A token that the keychain refuses must not fall back to the file. The search is
    // case-sensitive, so a key spelled accessToken would not count as a match for TOKEN.
    EXPECT_EQ(weiboTestFileText(CorvaneCoinrailWeiboData::kUserFile).find("TOKEN"), std::string::npos);
}

// storedEnv is the environment name an earlier run left in storage; kept says whether its data
// survives when the store is opened for "Production".
struct WeiboEnvCase {
    const char* storedEnv;
    bool kept;
};

class CoinrailWeiboStoreEnv : public CoinrailWeiboTest, public ::testing::WithParamInterface<WeiboEnvCase> {};

TEST_P(CoinrailWeiboStoreEnv, AnotherEnvironmentsAccountDataEmptiesTheStore) {
    // What an earlier run left behind.
    auto users = CorvaneCoinrailFileCache::initWithFilename(CorvaneCoinrailWeiboData::kUserFile, 13, false);
    auto friendsFile = CorvaneCoinrailFileCache::initWithFilename(CorvaneCoinrailWeiboData::kFriendFile, 13, false);
    // Users, friends and tokens are seeded separately, because they live in two files and one
    // keychain item and a switch of environment has to clear all three. The three checks at the
    // end look at one value from each.
    ASSERT_TRUE(users->updateFileInfoWithDict(Json{{"U1", {{"weiboId", "5001"}}}}));
    // The key is spelled "updatTime" in the stored format: updateTimeWithUid finds it in the row
    // that keeps its data. Correcting the spelling here would make that row fail.
    ASSERT_TRUE(friendsFile->updateFileInfoWithDict(Json{{"U1", {{"updatTime", 5}}}}));
    ASSERT_TRUE(CorvaneCoinrailStorage::keychainBackend()->write(CorvaneCoinrailWeiboData::kTokenKeychainItem,
                                                                 R"({"U1":"T"})"));
    // The stored name must be written before the store is created, which compares it with the
    // environment asked for. "Sandbox" against "Production" empties the store, while "Production"
    // against "Production" leaves it alone.
    CorvaneCoinrailStorage::sharedInstance()->setObject(GetParam().storedEnv, "env");

    auto s = CorvaneCoinrailWeiboData::sharedInstanceInEnv("Production");
    EXPECT_EQ(s->weiboIdWithUid("U1").has_value(), GetParam().kept);
    EXPECT_EQ(s->accessTokenWithUid("U1").has_value(), GetParam().kept);
    EXPECT_EQ(s->updateTimeWithUid("U1").has_value(), GetParam().kept);
}

// The environment name doubles as the test name. GoogleTest wants these names unique and made of
// letters, digits and underscores, so a further row for the same environment needs another name
// generator.
INSTANTIATE_TEST_SUITE_P(Environments, CoinrailWeiboStoreEnv,
                         ::testing::Values(WeiboEnvCase{"Sandbox", false}, WeiboEnvCase{"Production", true}),
                         [](const auto& info) { return std::string(info.param.storedEnv); });

// ------------------------------------------------------------------ login

using CoinrailWeiboLogin = CoinrailWeiboTest;

TEST_F(CoinrailWeiboLogin, SingleSignOnRegistersTradesTheTokenAndKeepsIt) {
    loginWeibo();
    ASSERT_EQ(app.requests.size(), 1u);
    const auto& request = app.requests.front();
    EXPECT_EQ(request.type, "authorize");
    EXPECT_EQ(request.appKey, "WBKEY");
    EXPECT_EQ(request.redirectURI, "https://redirect.fake.example/cb");
    EXPECT_EQ(request.scope, "all");
    EXPECT_EQ(request.userInfo, (Json{{"SSO_From", "CorvaneCoinrailWeiboLoginViewController"}}));

    // The device is registered first, then exactly one exchange.
    const auto calls = sdk->calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].route, "devices");
    EXPECT_EQ(calls[1].route, "by_weibo");
    // The path carries the id of the device that was registered just before. With no id stored,
    // the "?" makes the comparison fail instead of throwing.
    EXPECT_EQ(calls[1].path, "/coinrail/games/G1/devices/" + data().devId.value_or("?") + "/users/by_oauth/weibo");
    EXPECT_EQ(calls[1].form.at("ext_user_id"), "5001");
    EXPECT_EQ(calls[1].form.at("ext_access_token"), "WBTOKEN");

    EXPECT_EQ(data().currentUsername, "weibo_ann");
    EXPECT_TRUE(data().inLogin);
    const Json info = model()->getCurrentLoginUserInfo();
    EXPECT_EQ(info["uid"], "W1");
    EXPECT_EQ(info["userType"], "sinaweibo");
    EXPECT_EQ(store()->weiboIdWithUid("W1"), "5001");
    EXPECT_EQ(store()->accessTokenWithUid("W1"), "WBTOKEN");
    const auto config = CorvaneCoinrailConfig::sharedInstance();
    EXPECT_EQ(config->weiboStatus, 0);
    EXPECT_TRUE(config->isLoginEnterForground);
}

// One answer of the Weibo app and how the login must end. A row with expectCallback false leaves
// the message empty, and exchanges counts the token exchanges that reach the server.
struct WeiboAnswerCase {
    const char* name;
    long status;
    std::optional<std::string> uid, token;
    bool shareAnswer;
    bool expectCallback;
    const char* expectMessage;
    std::size_t exchanges;
};

class CoinrailWeiboLoginAnswers : public CoinrailWeiboTest, public ::testing::WithParamInterface<WeiboAnswerCase> {};

TEST_P(CoinrailWeiboLoginAnswers, EachAnswerEndsAsItShould) {
    const auto& c = GetParam();
    sdk->addWeiboAccount("5001", "WBTOKEN", "W1", "weibo_ann");
    app.install();
    CorvaneCoinrailManager::sharedManagerWithGameId("G1")->enableSinaWeiboSSOWithAppkey("WBKEY", "https://r.example");
    Outcome o;
    CorvaneCoinrailWeiboLoginModel::sharedModel()->sinaWeiboLogin(userSuccess(o), messageFailure(o));
    ASSERT_EQ(app.requests.size(), 1u);
    // This is a copy, so changing its type turns it into the answer to a share without touching
    // the request the app recorded.
    auto request = app.requests.back();
    if (c.shareAnswer) request.type = "message";
    // The URL is accepted in every row, the share answer included: being handled says nothing
    // about whether the login callbacks run.
    EXPECT_TRUE(CorvaneCoinrailManager::handleOpenURL(WeiboSDK::platformAnswerURL(request, c.status, c.uid, c.token)));
    // Waiting makes sense just for rows that expect a callback. The idle run that follows gives a
    // late callback or a stray exchange the chance to show up before the counts are checked.
    if (c.expectCallback) wait(o);
    runUntilIdle();
    EXPECT_EQ(o.done, c.expectCallback);
    EXPECT_EQ(o.message, c.expectMessage);
    EXPECT_EQ(sdk->calls("by_weibo").size(), c.exchanges);
    EXPECT_FALSE(data().inLogin);
    EXPECT_FALSE(store()->weiboIdWithUid("W1"));
}

// The rows show the order of the checks. "Denied" brings an id and a token but status -3, and no
// exchange is made, so the status comes first. "NoToken" has status 0 and still stops before the
// server. "WrongToken" passes both checks, costs one exchange and ends with the server's message.
INSTANTIATE_TEST_SUITE_P(
    Answers, CoinrailWeiboLoginAnswers,
    ::testing::Values(WeiboAnswerCase{"ShareAnswerIgnored", 0, std::nullopt, std::nullopt, true, false, "", 0},
                      WeiboAnswerCase{"Cancelled", -1, std::nullopt, std::nullopt, false, true, "微博登录失败", 0},
                      WeiboAnswerCase{"Denied", -3, "5001", "WBTOKEN", false, true, "微博登录失败", 0},
                      WeiboAnswerCase{"NoToken", 0, "5001", std::nullopt, false, true,
                                      "can not exchange weibo token with nil arguments", 0},
                      WeiboAnswerCase{"WrongToken", 0, "5001", "STOLEN", false, true, "weibo authorisation invalid",
                                      1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CoinrailWeiboLogin, UnknownDeviceResetsTheModel) {
    loginMail();
    sdk->addWeiboAccount("5001", "WBTOKEN", "W1", "weibo_ann");
    // The login above left the model with a registered device. Forgetting it on the server makes
    // the next exchange fail although the Weibo account itself is valid.
    sdk->forgetDevices();
    Outcome o;
    model()->exchangeWeiboTokenFromServer("5001", "WBTOKEN", userSuccess(o), messageFailure(o));
    wait(o);
    EXPECT_FALSE(o.succeeded);
    EXPECT_FALSE(model()->isInit()) << "the next call registers again";
    Outcome again;
    model()->exchangeWeiboTokenFromServer("5001", "WBTOKEN", userSuccess(again), messageFailure(again));
    wait(again);
    EXPECT_TRUE(again.succeeded) << again.message;
    EXPECT_EQ(sdk->calls().back().route, "by_weibo");
    // The last two calls have to be "devices" and then "by_weibo": the second attempt registers
    // anew before it exchanges the token.
    EXPECT_EQ(sdk->calls()[sdk->calls().size() - 2].route, "devices");
}

// Two logins are started but one answer comes back. It must finish the second login, and the idle
// run gives the first callbacks time to appear if they were still held.
TEST_F(CoinrailWeiboLogin, ASecondLoginReplacesTheCallbacks) {
    sdk->addWeiboAccount("5001", "WBTOKEN", "W1", "weibo_ann");
    app.install();
    CorvaneCoinrailManager::sharedManagerWithGameId("G1")->enableSinaWeiboSSOWithAppkey("WBKEY", "https://r.example");
    Outcome first, second;
    auto weiboModel = CorvaneCoinrailWeiboLoginModel::sharedModel();
    weiboModel->sinaWeiboLogin(userSuccess(first), messageFailure(first));
    weiboModel->sinaWeiboLogin(userSuccess(second), messageFailure(second));
    ASSERT_TRUE(CorvaneCoinrailManager::handleOpenURL(app.answer(0, "5001", "WBTOKEN")));
    wait(second);
    runUntilIdle();
    EXPECT_TRUE(second.succeeded);
    EXPECT_FALSE(first.done);
}

// The fake app is not installed here. The outcome is checked without waiting, so the failure has
// to be delivered before sinaWeiboLogin returns.
TEST_F(CoinrailWeiboLogin, WithoutTheAppTheLoginFailsAtOnce) {
    CorvaneCoinrailManager::sharedManagerWithGameId("G1")->enableSinaWeiboSSOWithAppkey("WBKEY", "https://r.example");
    Outcome o;
    CorvaneCoinrailWeiboLoginModel::sharedModel()->sinaWeiboLogin(userSuccess(o), messageFailure(o));
    EXPECT_TRUE(o.done);
    EXPECT_EQ(o.message, "微博登录失败");
    EXPECT_EQ(CorvaneCoinrailConfig::sharedInstance()->weiboStatus, 0);
}

TEST_F(CoinrailWeiboLogin, AnAnswerToNoRequestOfOursIsRefused) {
    app.install();
    CorvaneCoinrailManager::sharedManagerWithGameId("G1")->enableSinaWeiboSSOWithAppkey("WBKEY", "https://r.example");
    Outcome o;
    CorvaneCoinrailWeiboLoginModel::sharedModel()->sinaWeiboLogin(userSuccess(o), messageFailure(o));
    // The answer copies a real pending request and differs in the request id alone, so its good
    // status and valid-looking credentials must not help it. Unlike the share answer, this URL is
    // reported as not handled.
    auto forged = app.requests.back();
    forged.requestID = "not-ours";
    EXPECT_FALSE(CorvaneCoinrailManager::handleOpenURL(WeiboSDK::platformAnswerURL(forged, 0, "5001", "WBTOKEN")));
    runUntilIdle();
    EXPECT_FALSE(o.done);
    EXPECT_TRUE(sdk->calls("by_weibo").empty());
}
