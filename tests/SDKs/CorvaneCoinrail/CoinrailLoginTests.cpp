#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "CoinrailTestFixture.h"
#include "Platform/Foundation/PlatformSandbox.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailStorage.h"
#include "TestBytes.h"

using nlohmann::json;

namespace {

class CoinrailLogin : public CoinrailServerTest {};

TEST_F(CoinrailLogin, DeviceRegistrationIssuesTheKey) {
    Outcome o;
    model()->initFromServer([&] { o.done = o.succeeded = true; }, messageFailure(o));
    wait(o);
    ASSERT_TRUE(o.succeeded) << o.message;
    ASSERT_TRUE(model()->isInit());
    EXPECT_EQ(sdk->keyOfDevice(*data().devId), data().encKey);
    const auto call = sdk->calls("devices").at(0);
    EXPECT_EQ(call.form.at("resolution"), "667*375");
    EXPECT_EQ(call.form.at("mac"), "02:00:00:00:00:00");
    EXPECT_EQ(call.form.at("unique_id"), *data().uniqueId);
}

TEST_F(CoinrailLogin, MailLoginRegistersFirstAndSendsSecretsOnlyEnciphered) {
    loginMail("ann@mail.example", "abc12");
    const auto calls = sdk->calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].route, "devices");
    const auto& login = calls[1];
    EXPECT_EQ(login.route, "users");
    EXPECT_EQ(login.params["password_level"], "1");
    EXPECT_EQ(login.params["password"], CorvaneCoinrailUtils::md5Digest("abc12"));
    EXPECT_EQ(login.form.size(), 3u);  // params, opt_fields, cv
    const json info = model()->getCurrentLoginUserInfo();
    EXPECT_EQ(info["uid"], "U1");
    EXPECT_EQ(info["nickname"], "Ann");
    EXPECT_EQ(info["userType"], "corvane");
    EXPECT_EQ(info["token"], sdk->tokenOf("U1"));
}

TEST_F(CoinrailLogin, TokenCheckKeepsFieldsTheAnswerLacks) {
    loginMail();
    data().userInfos["ann@mail.example"]["extAccessToken"] = "EXT";
    // The guest-typed check of a saved account sends neither username nor opt_fields.
    Outcome o;
    model()->checkTokenFromServer("ann@mail.example", userSuccess(o), codeFailure(o));
    wait(o);
    ASSERT_TRUE(o.succeeded) << o.message;
    EXPECT_EQ(o.user->nickname, "Ann");
    EXPECT_EQ(sdk->calls("check_token").at(0).query.at("opt_fields"), "nickname,avatar");
    // A login answer without nickname, avatar or access token keeps the stored ones.
    model()->updateUser("ann@mail.example", json{{"user", {{"id", "U1"}, {"token", "T2"}, {"login_type", 1}}}});
    const json record = data().userInfos["ann@mail.example"];
    EXPECT_EQ(record["nickname"], "Ann");
    EXPECT_EQ(record["avatar"], "https://img.example/a.png");
    EXPECT_EQ(record["extAccessToken"], "EXT");
    EXPECT_EQ(record["token"], "T2");
    // A new record gets empty texts for them.
    model()->updateUser("new", json{{"user", {{"id", "U7"}, {"token", "T7"}}}});
    EXPECT_EQ(data().userInfos["new"]["nickname"], "");
    EXPECT_EQ(data().userInfos["new"]["originGuestUid"], "");
}

TEST_F(CoinrailLogin, TokenCheckRefusals) {
    loginMail();
    struct Case {
        const char* name;
        std::function<void()> arrange;
        long code;
        std::string message;
    };
    const std::vector<Case> cases{
        {"no record", [] {}, -1, "用户不存在"},
        {"server says the token is gone", [&] { sdk->failNext("check_token", 1306, "登录已失效x"); }, 1306,
         "登录已失效x"},
        {"answer not JSON", [&] { sdk->garbageNext("check_token"); }, 0, "服务器繁忙, 请稍候再试"},
        {"answer of 1 MB of nested arrays", [&] { sdk->garbageNext("check_token", nestedJSONArrays(1 << 20)); }, 0,
         "服务器繁忙, 请稍候再试"},
        {"no network", [&] { sdk->setOffline("check_token", true); }, 0, "网络不给力喔"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        Outcome o;
        model()->checkTokenFromServer(std::string(c.name) == "no record" ? "nobody" : "ann@mail.example",
                                      userSuccess(o), codeFailure(o));
        wait(o);
        EXPECT_FALSE(o.succeeded);
        EXPECT_EQ(o.code, c.code);
        EXPECT_EQ(o.message, c.message);
        sdk->setOffline("check_token", false);
    }
    data().userInfos["ann@mail.example"]["token"] = "";
    Outcome o;
    model()->checkTokenFromServer("ann@mail.example", userSuccess(o), codeFailure(o));
    wait(o);
    EXPECT_EQ(o.code, 1306);
}

TEST_F(CoinrailLogin, ReactedCodesOfTheMailLogin) {
    loginMail();
    // 1301: the saved token of that name is revoked on the server and dropped here.
    const std::string token = sdk->tokenOf("U1");
    sdk->failNext("users", 1301, "bad password");
    Outcome o;
    model()->login("ann@mail.example", "wrong", userSuccess(o), messageFailure(o));
    wait(o);
    EXPECT_EQ(o.message, "bad password");
    ASSERT_TRUE(runUntil([&] { return sdk->tokenRevoked(token); }, 10));
    EXPECT_FALSE(data().userInfos["ann@mail.example"].contains("token"));
    EXPECT_FALSE(model()->isInLogin());
    // 1311: the device is unknown: the data is reset and the next login registers again.
    sdk->forgetDevices();
    Outcome o2;
    model()->login("ann@mail.example", "secret88ab", userSuccess(o2), messageFailure(o2));
    wait(o2);
    EXPECT_EQ(o2.message, "invalid device");
    EXPECT_FALSE(model()->isInit());
    EXPECT_TRUE(data().userInfos.empty());
    Outcome o3;
    model()->login("ann@mail.example", "secret88ab", userSuccess(o3), messageFailure(o3));
    wait(o3);
    EXPECT_TRUE(o3.succeeded) << o3.message;
    EXPECT_EQ(sdk->calls("devices").size(), 2u);
}

TEST_F(CoinrailLogin, GuestLoginKeepsItsIdentityAndRepeats1314Once) {
    Outcome o;
    model()->guestLogin(userSuccess(o), messageFailure(o));
    wait(o);
    ASSERT_TRUE(o.succeeded) << o.message;
    EXPECT_TRUE(sdk->calls("by_guest").at(0).params.empty());
    const auto udid = data().udid;
    ASSERT_TRUE(udid);
    EXPECT_EQ(o.user->userType, "guest");
    EXPECT_NE(CorvaneCoinrailConfig::sharedInstance()->guestLoginTime, 0);
    Outcome again;
    model()->guestLogin(userSuccess(again), messageFailure(again));
    wait(again);
    EXPECT_EQ(sdk->calls("by_guest").at(1).params["udid"], *udid);
    EXPECT_EQ(again.user->uid, o.user->uid);
    // 1314 once: a new identity is asked for without the udid.
    sdk->forgetGuest(*udid);
    Outcome fresh;
    model()->guestLogin(userSuccess(fresh), messageFailure(fresh));
    wait(fresh);
    ASSERT_TRUE(fresh.succeeded) << fresh.message;
    EXPECT_TRUE(sdk->calls("by_guest").back().params.empty());
    EXPECT_NE(data().udid, udid);
    // 1314 again and again: one repeat, then the failure.
    sdk->failNext("by_guest", 1314, "unknown guest");
    sdk->failNext("by_guest", 1314, "unknown guest");
    sdk->failNext("by_guest", 1314, "unknown guest");
    const auto before = sdk->calls("by_guest").size();
    Outcome failed;
    model()->guestLogin(userSuccess(failed), messageFailure(failed));
    wait(failed);
    EXPECT_FALSE(failed.succeeded);
    EXPECT_EQ(failed.message, "unknown guest");
    EXPECT_EQ(sdk->calls("by_guest").size(), before + 2);
}

TEST_F(CoinrailLogin, GuestBindingBindsTheMostRecentGuest) {
    Outcome o;
    model()->guestLogin(userSuccess(o), messageFailure(o));
    wait(o);
    ASSERT_TRUE(o.succeeded);
    const std::string guestName = *data().currentUsername;
    // An older guest record that is not the one in use.
    data().userInfos["old guest"] = json{{"uid", "G0"}, {"token", "x"}, {"type", "guest"}, {"lastLoginTime", 1}};
    Outcome bound;
    model()->bindGuestUser("bob@mail.example", "abcdef", userSuccess(bound), messageFailure(bound));
    wait(bound);
    ASSERT_TRUE(bound.succeeded) << bound.message;
    const auto call = sdk->calls("bind").at(0);
    EXPECT_EQ(call.params["bind_user_id"], *o.user->uid);
    EXPECT_EQ(call.params["password_level"], "1");  // letters only
    EXPECT_EQ(call.params["password_plain"], "abcdef");
    EXPECT_EQ(bound.user->userType, "corvane");
    EXPECT_EQ(bound.user->originGuestUid(), o.user->uid);
    EXPECT_FALSE(bound.user->nickname);
    EXPECT_FALSE(data().userInfos.contains(guestName));
    EXPECT_TRUE(data().userInfos.contains("old guest"));
    EXPECT_EQ(data().currentUsername, "bob@mail.example");
}

TEST_F(CoinrailLogin, GameTokenExchange) {
    sdk->addOtherGameSession("G2", "D77", "OTHER",
                             json{{"id", "U9"},
                                  {"username", "13800000000"},
                                  {"login_type", 7},
                                  {"account", "SSN9"},
                                  {"ext_access_token", "PTOK"}});
    struct Case {
        const char* name;
        std::optional<std::string> token;
        long code;
    };
    Outcome missing;
    model()->exchangeGameToken("G2", "U9", "D77", std::nullopt, userSuccess(missing), codeFailure(missing));
    wait(missing);
    EXPECT_EQ(missing.code, 0);
    EXPECT_EQ(missing.message, "参数格式错误");
    Outcome wrong;
    model()->exchangeGameToken("G2", "U9", "D77", std::string("NOPE"), userSuccess(wrong), codeFailure(wrong));
    wait(wrong);
    EXPECT_EQ(wrong.code, 1306);
    Outcome o;
    model()->exchangeGameToken("G2", "U9", "D77", std::string("OTHER"), userSuccess(o), codeFailure(o));
    wait(o);
    ASSERT_TRUE(o.succeeded) << o.message;
    const std::string name = "13800000000@" + account->mobileDomain();
    EXPECT_EQ(data().currentUsername, name);
    EXPECT_EQ(data().mobileUserInfos[name], (json{{"passmereUid", "SSN9"}, {"passmereToken", "PTOK"}}));
    EXPECT_EQ(o.user->userType, "mobile");
    EXPECT_EQ(o.user->token, sdk->tokenOf("U9"));
}

TEST_F(CoinrailLogin, TicketsAndTheirFailureCodes) {
    Outcome out;
    model()->getUserTicket([&](const std::optional<std::string>&) { out.done = out.succeeded = true; },
                           codeFailure(out));
    wait(out);
    EXPECT_EQ(out.code, 1);
    loginMail();
    struct Case {
        const char* name;
        std::function<void()> arrange;
        long code;
        std::string message;
    };
    const std::vector<Case> cases{
        {"no network", [&] { sdk->setOffline("ticket", true); }, 2, "网络不给力喔"},
        {"login gone", [&] { sdk->failNext("ticket", 1306); }, 1, "用户登录失效"},
        {"other refusal", [&] { sdk->failNext("ticket", 1500); }, 3, "未知异常"},
        {"unreadable", [&] { sdk->garbageNext("ticket"); }, 0, "服务器繁忙, 请稍候再试"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        Outcome o;
        model()->getUserTicket([&](const std::optional<std::string>&) { o.done = o.succeeded = true; }, codeFailure(o));
        wait(o);
        EXPECT_EQ(o.code, c.code);
        EXPECT_EQ(o.message, c.message);
        sdk->setOffline("ticket", false);
    }
    Outcome o;
    model()->getUserTicket(
        [&](const std::optional<std::string>& ticket) {
            o.done = o.succeeded = true;
            o.text = ticket;
        },
        codeFailure(o));
    wait(o);
    ASSERT_TRUE(o.succeeded);
    EXPECT_EQ(o.text, sdk->lastTicket());
    EXPECT_EQ(sdk->calls("ticket").back().form.at("user_id"), "U1");
}

TEST_F(CoinrailLogin, OutgoingURLs) {
    Outcome notLogged;
    model()->fetchURLStringFromServer(
        std::string("mall"), [&](auto) { notLogged.done = true; }, codeFailure(notLogged));
    wait(notLogged);
    EXPECT_EQ(notLogged.code, -1);
    EXPECT_EQ(notLogged.message, "用户未登录!");
    loginMail();
    sdk->setOutgoing("mall", "https://mall.example/u");
    Outcome o;
    model()->fetchURLStringFromServer(
        std::string("mall"),
        [&](const std::optional<std::string>& url) {
            o.done = o.succeeded = true;
            o.text = url;
        },
        codeFailure(o));
    wait(o);
    EXPECT_EQ(o.text, "https://mall.example/u");
    EXPECT_EQ(sdk->calls("outgoing").at(0).query.at("token"), sdk->tokenOf("U1"));
    Outcome noEntry;
    model()->fetchURLStringFromServer(
        std::nullopt, [&](auto) { noEntry.done = true; }, codeFailure(noEntry));
    wait(noEntry);
    EXPECT_EQ(noEntry.message, "参数错误");
}

TEST_F(CoinrailLogin, OAuthURLDeciphersToTheLoginType) {
    Outcome o;
    model()->getOauthLoginURLString(
        3,
        [&](const std::optional<std::string>& url) {
            o.done = o.succeeded = true;
            o.text = url;
        },
        messageFailure(o));
    wait(o);
    ASSERT_TRUE(o.text);
    const std::string prefix = sdk->host() + "/coinrail/games/G1/devices/" + *data().devId + "/users/by_oauth?params=";
    ASSERT_EQ(o.text->rfind(prefix, 0), 0u) << *o.text;
    EXPECT_EQ(FakeCoinrailSDKServer::decipher(o.text->substr(prefix.size()), *data().encKey), "{\"login_type\":\"3\"}");
}

TEST_F(CoinrailLogin, OAuthLoginRemovesTheBoundGuestAndLogoutTellsTheHost) {
    Outcome o;
    model()->guestLogin(userSuccess(o), messageFailure(o));
    wait(o);
    const std::string guestToken = *o.user->token;
    model()->saveOauthLoginInfo("W1", "WT", "weibo fan", "sinaweibo", o.user->uid);
    EXPECT_EQ(data().currentUsername, "weibo fan");
    EXPECT_EQ(data().userInfos.size(), 1u);
    EXPECT_TRUE(runUntil([&] { return sdk->tokenRevoked(guestToken); }, 10));

    struct Host : CorvaneCoinrailDelegate {
        std::vector<std::optional<std::string>> logouts;
        void userDidLogin(const std::shared_ptr<CorvaneCoinrailUser>&) override {}
        void userDidLogout(const std::optional<std::string>& uid) override { logouts.push_back(uid); }
        void userDialogDidFinish() override {}
        void guestUserDidBind(const std::shared_ptr<CorvaneCoinrailUser>&) override {}
        void loginWithLumo() override {}
    };
    auto host = std::make_shared<Host>();
    CorvaneCoinrailHostDelegates::setDelegate(host);
    model()->logout();
    model()->logout();
    ASSERT_EQ(host->logouts.size(), 1u);
    EXPECT_EQ(host->logouts[0], "W1");
    EXPECT_EQ(data().currentUsername, "weibo fan");
}

TEST_F(CoinrailLogin, ThirdPartyLogin) {
    Outcome missing;
    model()->thirdpartyLoginFromServer("qq", "42", std::nullopt, userSuccess(missing), messageFailure(missing));
    wait(missing);
    EXPECT_EQ(missing.message, "can not thirdparty login with nil arguments");
    Outcome reg;
    model()->initFromServer([&] { reg.done = true; }, messageFailure(reg));
    wait(reg);
    Outcome o;
    model()->thirdpartyLoginFromServer("qq", "42", "Qi", userSuccess(o), messageFailure(o));
    wait(o);
    ASSERT_TRUE(o.succeeded) << o.message;
    EXPECT_EQ(o.user->userType, "thirdparty");
    EXPECT_EQ(sdk->calls("thirdparty").at(0).params,
              (json{{"channelid", "qq"}, {"uid", "42"}, {"display_username", "Qi"}}));
    sdk->failNext("thirdparty", 1311, "device?");
    Outcome reset;
    model()->thirdpartyLoginFromServer("qq", "42", "Qi", userSuccess(reset), messageFailure(reset));
    wait(reset);
    EXPECT_EQ(reset.message, "device?");
    EXPECT_FALSE(model()->isInit());
}

TEST_F(CoinrailLogin, RegistrationURLs) {
    Outcome o;
    model()->getRegisterURLString(
        false, false,
        [&](const std::optional<std::string>& url) {
            o.done = true;
            o.text = url;
        },
        messageFailure(o));
    wait(o);
    ASSERT_TRUE(o.text);
    EXPECT_EQ(o.text->rfind(sdk->host() + "/coinrail/register?", 0), 0u) << *o.text;
    EXPECT_NE(o.text->find("cv=i1.14.0"), std::string::npos);
    Outcome guest;
    model()->getRegisterURLString(
        true, false,
        [&](const std::optional<std::string>& url) {
            guest.done = true;
            guest.text = url;
        },
        messageFailure(guest));
    wait(guest);
    EXPECT_FALSE(guest.text);  // no guest saved
}

TEST_F(CoinrailLogin, ReinstallKeepsTheDeviceAndDropsTheAccounts) {
    loginMail();
    const auto devId = data().devId;
    const auto key = data().encKey;
    Outcome g;
    model()->guestLogin(userSuccess(g), messageFailure(g));
    wait(g);
    ASSERT_TRUE(data().udid);
    const auto udid = data().udid;
    PlatformSandbox::simulateReinstall();
    CorvaneCoinrailStorage::sharedInstance()->discardWorkingCopies();
    auto reinstalled = std::make_shared<CorvaneCoinrailAccountData>();
    reinstalled->env = "Production";
    reinstalled->loadData();
    EXPECT_TRUE(reinstalled->userInfos.empty());
    EXPECT_FALSE(reinstalled->inLogin);
    EXPECT_EQ(reinstalled->devId, devId);
    EXPECT_EQ(reinstalled->encKey, key);
    EXPECT_EQ(reinstalled->udid, udid);
    EXPECT_TRUE(reinstalled->appInstalled);
}

TEST_F(CoinrailLogin, SDKServerCodesOfMobileAccounts) {
    // 1340-1342 refuse the SDK-server login of a mobile account: the failure
    // carries the code, the login ends, and the account data can record the
    // state the code names.
    account->addAccount("13900000000", "S1", "pw1234");
    Outcome reg;
    model()->initFromServer([&] { reg.done = true; }, messageFailure(reg));
    wait(reg);
    const std::string name = "13900000000@" + account->mobileDomain();
    data().mobileUserInfos[name] = json{{"passmereUid", "S1"}, {"passmereToken", "PT"}};
    const std::vector<std::pair<int, const char*>> cases{
        {1340, "needSms"}, {1341, "needPassword"}, {1342, "needEmail"}};
    for (const auto& [code, flag] : cases) {
        SCOPED_TRACE(code);
        data().inLogin = true;
        sdk->failNext("by_mobile", code, "verify");
        Outcome o;
        model()->mobileLoginSDKServer(name, userSuccess(o), codeFailure(o));
        wait(o);
        EXPECT_EQ(o.code, code);
        EXPECT_FALSE(data().inLogin);
        data().updateMobileStatusFromSDKServerErrorCode(code, name);
        EXPECT_TRUE(data().mobileUserInfos[name][flag].get<bool>());
    }
}

}  // namespace
