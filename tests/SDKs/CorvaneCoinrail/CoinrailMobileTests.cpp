#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "CoinrailTestFixture.h"
#include "SDKs/CorvaneCoinrail/Login/CorvaneCoinrailMobileErrorParser.h"
#include "SDKs/CorvaneCoinrail/Login/CorvaneCoinrailTracer.h"

using nlohmann::json;

namespace {

class RecordingAgent : public CorvaneTallylineAgentInterface {
public:
    void setUploadOnlyWifi(bool onlyWifi) override { wifiOnly = onlyWifi; }
    void recordEvent(const std::string& name, const json& segmentation) override {
        events.emplace_back(name, segmentation);
    }
    bool wifiOnly = false;
    std::vector<std::pair<std::string, json>> events;
};

class CoinrailMobile : public CoinrailServerTest {
protected:
    void SetUp() override {
        CoinrailServerTest::SetUp();
        account->addAccount(phone, "SSN1", "pw1234");
    }
    std::string accountName() const { return phone + "@" + account->mobileDomain(); }
    Outcome smsLogin(const std::string& code = "123456") {
        Outcome o;
        model()->mobileAccountCheckAuthCodeWithPhoneNumber(
            phone, code,
            [&o](const std::shared_ptr<CorvaneCoinrailUser>& user, bool needSDKLogin) {
                o.done = o.succeeded = true;
                o.user = user;
                o.flag = needSDKLogin;
            },
            codeFailure(o));
        wait(o);
        return o;
    }
    const std::string phone = "13800000000";
};

TEST(CoinrailMobileErrors, TablesAndFallbacks) {
    const std::vector<std::tuple<std::string, int, std::string>> cases{{"413", 1, "验证码错误"},
                                                                       {"413", 0, "下发验证码次数超出限制"},
                                                                       {"413", 4, "哎呀，出现错误了"},
                                                                       {"420", 9, "该用户不存在"},
                                                                       {"420", 3, "用户不存在"},
                                                                       {"604", 6, "移动帐号已存在"},
                                                                       {"", 2, "哎呀，出现错误了"},
                                                                       {"423", 7, "发送邮件超出限制"},
                                                                       {"6121", 5, "密保邮箱激活流水号错误"}};
    for (const auto& [code, method, message] : cases)
        EXPECT_EQ(CorvaneCoinrailMobileErrorParser::errorMessageForCode(code, method), message)
            << code << "/" << method;
}

TEST_F(CoinrailMobile, RegistrationRequestAndItsAnswers) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* outcome;  // "success", "upsms", "failure"
        long code;
        std::string message;
    };
    const std::vector<Case> cases{
        {"code sent", [] {}, "success", 0, ""},
        {"up-SMS",
         [&] {
             account->failNext("login1", "411", json{{"code", "C9"}, {"number", "10690000"}});
         },
         "upsms", 0, ""},
        {"too many", [&] { account->failNext("login1", "413"); }, "failure", 413, "下发验证码次数超出限制"},
        {"unreadable", [&] { account->garbageNext("login1"); }, "failure", 0, "服务器繁忙, 请稍候再试"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        Outcome o;
        std::string outcome, upCode, upNumber;
        model()->mobileAccountRegisterWithPhoneNumber(
            phone,
            [&] {
                o.done = true;
                outcome = "success";
            },
            [&](const std::string& code, const std::string& number) {
                o.done = true;
                outcome = "upsms";
                upCode = code;
                upNumber = number;
            },
            [&](long code, const std::string& message) {
                o.done = true;
                outcome = "failure";
                o.code = code;
                o.message = message;
            });
        wait(o);
        EXPECT_EQ(outcome, c.outcome);
        if (outcome == "failure") {
            EXPECT_EQ(o.code, c.code);
            EXPECT_EQ(o.message, c.message);
        }
        if (outcome == "upsms") {
            EXPECT_EQ(upCode, "C9");
            EXPECT_EQ(upNumber, "10690000");
        }
    }
    // The device was registered once, before the first request, and every
    // request carried its account-system id and the phone inside "params".
    EXPECT_EQ(sdk->calls("devices").size(), 1u);
    for (const auto& call : account->calls("login1")) EXPECT_EQ(call.params, (json{{"mobile", phone}}));
}

TEST(CoinrailReplyMessage, PairsAndTextThatIsNotUTF8) {
    struct Case {
        const char* name;
        std::string text;
        std::optional<json> pairs;
    };
    const std::vector<Case> cases{
        {"pairs", "ydAccount=a@b&ssn=S1&token=T", json{{"ydAccount", "a@b"}, {"ssn", "S1"}, {"token", "T"}}},
        {"a value ends at a second =", "a=1=2&b=", json{{"a", "1"}, {"b", ""}}},
        {"a later key wins, a piece without = is skipped", "a=1&junk&a=2", json{{"a", "2"}}},
        {"UTF-8 text", "name=\xE4\xB8\xAD", json{{"name", "\xE4\xB8\xAD"}}},
        {"a broken value", "a=\xFF", std::nullopt},
        // Bytes the pairs do not keep still make the text what it is.
        {"a broken piece without =", "x\xFF&a=1", std::nullopt},
        {"broken bytes after a second =", "a=1=\xC3(", std::nullopt},
        {"a broken value replaced later", "a=\xE4\xB8&a=1", std::nullopt},
        {"an encoded surrogate", "a=\xED\xA0\x80", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CorvaneCoinrailLoginModel::pairsFromReplyMessage(c.text), c.pairs);
    }
}

TEST_F(CoinrailMobile, EncipheredRepliesThatAreNotUTF8ReadAsNothing) {
    ASSERT_TRUE(smsLogin().succeeded);  // the device is registered: it has its key
    EXPECT_EQ(model()->decryptMsgFromPassmereServer(model()->encrypt("ssn=S&token=T")),
              (json{{"ssn", "S"}, {"token", "T"}}));
    EXPECT_EQ(model()->decrypt(model()->encrypt("TICKET-1")), "TICKET-1");
    for (const std::string plain : {"ssn=S&token=T\xFF", "x=\xC0\xAF&ssn=S", "TICKET\xFE"}) {
        SCOPED_TRACE(plain);
        EXPECT_FALSE(model()->decryptMsgFromPassmereServer(model()->encrypt(plain)));
        EXPECT_FALSE(model()->decrypt(model()->encrypt(plain)));
    }
}

TEST_F(CoinrailMobile, SMSLoginThenSDKLoginThenTokenCheck) {
    const Outcome wrong = smsLogin("000000");
    EXPECT_EQ(wrong.code, 401);
    EXPECT_EQ(wrong.message, "验证码错误");
    const Outcome first = smsLogin();
    ASSERT_TRUE(first.succeeded) << first.message;
    EXPECT_TRUE(first.flag);   // needs the SDK-server login
    EXPECT_FALSE(first.user);  // no SDK token yet
    EXPECT_EQ(data().currentUsername, accountName());
    EXPECT_EQ(data().userInfos[accountName()],
              (json{{"type", "mobile"}, {"lastLoginTime", data().userInfos[accountName()]["lastLoginTime"]}}));
    EXPECT_EQ(account->calls("login2").back().params, (json{{"smscode", "123456"}, {"mobile", phone}}));
    EXPECT_EQ(data().mobileUserInfos[accountName()]["passmereToken"], account->tokenOf(phone));

    sdk->addMobileAccount("SSN1", account->tokenOf(phone), phone, "UM1");
    PlatformClock::setWallTime(5000);
    Outcome sdkLogin;
    model()->mobileLoginSDKServer(accountName(), userSuccess(sdkLogin), codeFailure(sdkLogin));
    wait(sdkLogin);
    ASSERT_TRUE(sdkLogin.succeeded) << sdkLogin.message;
    EXPECT_EQ(sdkLogin.user->uid, "UM1");
    EXPECT_EQ(data().mobileStatusNextVerifyTime, 5000 + 3600);
    EXPECT_EQ(data().verifyStatus()["next_verify"], 3600);
    const auto byMobile = sdk->calls("by_mobile").at(0);
    EXPECT_EQ(byMobile.form.at("passmere_ssn"), "SSN1");
    EXPECT_EQ(byMobile.form.at("passmere_device_id"), *data().passmereDeviceId);

    Outcome check;
    model()->mobileCheckToken(
        accountName(),
        [&](const std::shared_ptr<CorvaneCoinrailUser>& user, bool need) {
            check.done = check.succeeded = true;
            check.user = user;
            check.flag = need;
        },
        codeFailure(check));
    wait(check);
    ASSERT_TRUE(check.succeeded) << check.message;
    EXPECT_FALSE(check.flag);
    EXPECT_TRUE(data().inLogin);

    // Verify-status refresh.
    sdk->setVerifyStatus(json{{"next_verify", 60}, {"need_sms", true}});
    Outcome refresh;
    model()->mobileFetchGuideInfo(
        accountName(), [&] { refresh.done = refresh.succeeded = true; }, codeFailure(refresh));
    wait(refresh);
    EXPECT_TRUE(refresh.succeeded);
    EXPECT_EQ(data().mobileStatusNextVerifyTime, 5000 + 60);
    EXPECT_TRUE(data().verifyStatus()["need_sms"].get<bool>());
}

TEST_F(CoinrailMobile, PasswordLoginReplacesAnOldNameOfTheSameAccount) {
    Outcome reg;
    model()->initFromServer([&] { reg.done = true; }, messageFailure(reg));
    wait(reg);
    data().mobileUserInfos["old@name"] = json{{"passmereUid", "SSN1"}, {"passmereToken", "OLD"}};
    data().userInfos["old@name"] = json{{"type", "mobile"}, {"token", "T"}};
    Outcome bad;
    model()->mobilePasswordLoginWithPhoneNumber(
        phone, "nope", [&](auto, bool) { bad.done = true; }, codeFailure(bad));
    wait(bad);
    EXPECT_EQ(bad.code, 413);
    EXPECT_EQ(bad.message, "密码不正确");
    Outcome o;
    model()->mobilePasswordLoginWithPhoneNumber(
        phone, "pw1234",
        [&](auto, bool need) {
            o.done = o.succeeded = true;
            o.flag = need;
        },
        codeFailure(o));
    wait(o);
    ASSERT_TRUE(o.succeeded) << o.message;
    EXPECT_FALSE(data().mobileUserInfos.contains("old@name"));
    EXPECT_FALSE(data().userInfos.contains("old@name"));
    EXPECT_EQ(account->calls("pwdlogin").back().params["password"], CorvaneCoinrailUtils::md5Digest("pw1234"));
}

TEST_F(CoinrailMobile, TransientFailuresDoNotLogTheUserOut) {
    ASSERT_TRUE(smsLogin().succeeded);
    sdk->addMobileAccount("SSN1", account->tokenOf(phone), phone, "UM1");
    Outcome sdkLogin;
    model()->mobileLoginSDKServer(accountName(), userSuccess(sdkLogin), codeFailure(sdkLogin));
    wait(sdkLogin);
    ASSERT_TRUE(model()->isInLogin());
    // The token check loses its connection: the SDK token stays.
    account->setOffline("checkToken", true);
    Outcome check;
    model()->mobileCheckToken(
        accountName(), [&](auto, bool) { check.done = true; }, codeFailure(check));
    wait(check);
    EXPECT_EQ(check.code, 0);
    EXPECT_TRUE(model()->isInLogin());
    account->setOffline("checkToken", false);
    // The verify-status refresh loses its connection: still logged in, the
    // status is due again at once.
    sdk->setOffline("verify_status", true);
    Outcome refresh;
    model()->mobileFetchGuideInfo(
        accountName(), [&] { refresh.done = true; }, codeFailure(refresh));
    wait(refresh);
    EXPECT_EQ(refresh.message, "网络不给力喔");
    EXPECT_TRUE(model()->isInLogin());
    sdk->setOffline("verify_status", false);
    // A definite refusal ends the login.
    sdk->failNext("verify_status", 1306, "gone");
    Outcome refused;
    model()->mobileFetchGuideInfo(
        accountName(), [&] { refused.done = true; }, codeFailure(refused));
    wait(refused);
    EXPECT_EQ(refused.code, 1306);
    EXPECT_FALSE(model()->isInLogin());
}

TEST_F(CoinrailMobile, UserTypedValuesCannotRewriteParameters) {
    ASSERT_TRUE(smsLogin().succeeded);
    Outcome o;
    model()->mobileAddSecuEmail(
        "me@x.cn&force=true", accountName(), false, [&] { o.done = o.succeeded = true; }, codeFailure(o));
    wait(o);
    ASSERT_TRUE(o.succeeded) << o.message;
    const auto call = account->calls("addSecuEmail").at(0);
    EXPECT_EQ(call.params["force"], "false");
    EXPECT_EQ(call.params["email"], "me@x.cn&force=true");
    Outcome none;
    model()->mobileAddSecuEmail(
        "a@b.c", "nobody", true, [&] { none.done = true; }, codeFailure(none));
    wait(none);
    EXPECT_EQ(none.code, -1);
    EXPECT_EQ(none.message, "用户名错误");
}

TEST_F(CoinrailMobile, AccountChecks) {
    ASSERT_TRUE(smsLogin().succeeded);
    account->setSecuEmail(phone, "me@x.cn", true);
    struct EmailCase {
        std::string email;
        bool active;
        bool expected;
    };
    for (const auto& c :
         std::vector<EmailCase>{{"me@x.cn", true, true}, {"me@x.cn", false, false}, {"other@x.cn", true, false}}) {
        account->setSecuEmail(phone, "me@x.cn", c.active);
        Outcome o;
        model()->mobileCheckIfBindEmail(
            accountName(), c.email,
            [&](bool bound) {
                o.done = true;
                o.flag = bound;
            },
            codeFailure(o));
        wait(o);
        EXPECT_EQ(o.flag, c.expected) << c.email << c.active;
    }
    Outcome exists;
    model()->mobileCheckIfAccountExist(
        "13111111111",
        [&](bool e) {
            exists.done = true;
            exists.flag = e;
        },
        codeFailure(exists));
    wait(exists);
    EXPECT_FALSE(exists.flag);
    Outcome status;
    model()->mobileCheckStatusForPhoneNumber(
        "13111111111", [&](const json&) { status.done = true; }, codeFailure(status));
    wait(status);
    EXPECT_EQ(status.code, 420) << "a number without an account is a new user";
    EXPECT_EQ(status.message, "该用户不存在");
    EXPECT_EQ(account->calls("checkAccountState").at(0).method, "POST");
    Outcome setPass;
    model()->mobileSetPassword(
        "newpass1", accountName(), "TKT", [&] { setPass.done = setPass.succeeded = true; }, codeFailure(setPass));
    wait(setPass);
    EXPECT_TRUE(setPass.succeeded) << setPass.message;
    EXPECT_EQ(account->calls("setPass").at(0).params["ticket"], "TKT");
}

TEST_F(CoinrailMobile, TicketAndSecurityCentreAddress) {
    ASSERT_TRUE(smsLogin().succeeded);
    CorvaneCoinrailConfig::sharedInstance()->passmereProduct = "prod1";
    Outcome o;
    model()->fetchURLStringForMobileWebEntry(
        std::nullopt, std::nullopt,
        [&](const std::optional<std::string>& url) {
            o.done = o.succeeded = true;
            o.text = url;
        },
        codeFailure(o));
    wait(o);
    ASSERT_TRUE(o.succeeded) << o.message;
    const auto query = CorvaneCoinrailUtils::parseQueryURLString(*o.text);
    EXPECT_EQ(o.text->rfind("https://www.fake.example/services/ticketlogin?", 0), 0u);
    EXPECT_EQ(query.at("ticket"), account->ticketFor(account->tokenOf(phone)));
    EXPECT_EQ(query.at("modules"), "");
    EXPECT_EQ(query.at("product"), "prod1");
    EXPECT_EQ(query.at("domains"), ".fake.example");
}

TEST_F(CoinrailMobile, AccountServerFailuresAreTracedWithoutSecrets) {
    auto agent = std::make_shared<RecordingAgent>();
    CorvaneCoinrailTracer::setAgentProvider([agent](const std::string& key) {
        EXPECT_EQ(key, "PRODKEY");
        return agent;
    });
    CorvaneCoinrailConfig::sharedInstance()->stats = json{{"enabled", true}, {"yd_account", true}};
    ASSERT_TRUE(smsLogin().succeeded);
    account->failNext("checkToken", "411");
    Outcome o;
    model()->mobileCheckToken(
        accountName(), [&](auto, bool) { o.done = true; }, codeFailure(o));
    wait(o);
    EXPECT_EQ(o.code, 411);
    EXPECT_EQ(o.message, "用户登录失效");
    ASSERT_EQ(agent->events.size(), 1u);
    const auto& [name, fields] = agent->events[0];
    EXPECT_EQ(name, "PassmereMobileAPIException");
    EXPECT_FALSE(fields["request_param"].contains("token"));
    EXPECT_EQ(fields["request_param"]["id"], *data().passmereDeviceId);
    EXPECT_EQ(fields["response"], (json{{"http_code", "200"}, {"error_code", "411"}}));
}

TEST_F(CoinrailMobile, TracerPathsAndRecharge) {
    auto agent = std::make_shared<RecordingAgent>();
    CorvaneCoinrailTracer::setAgentProvider([agent](const std::string&) { return agent; });
    CorvaneCoinrailConfig::sharedInstance()->stats = json{{"enabled", true}};
    loginMail();
    auto tracer = CorvaneCoinrailTracer::sharedInstance();
    tracer->path = "a;b;c";
    tracer->logLoginMvnxPageWithPath("b");
    EXPECT_EQ(tracer->path, "a;b");
    EXPECT_TRUE(agent->events.empty());
    tracer->path = "a;b;c";
    tracer->logLoginMvnxPageWithPath("d");
    ASSERT_EQ(agent->events.size(), 1u);
    EXPECT_EQ(agent->events[0].second["click_path"], "a;b;c;d");
    tracer->logRechargeAmountClicked("30");
    EXPECT_EQ(agent->events.size(), 1u);
    tracer->logRechargeAmountClicked("3000");
    EXPECT_EQ(agent->events.back().second["button_name"], "cz_3000");
    tracer->logPassmereRegisterStatus("coinrailjs://stats/passmere_register?register={\"status\":\"failure\"}");
    EXPECT_EQ(agent->events.back().first, "RegisterMvnx");
    EXPECT_EQ(agent->events.back().second["register_op"], "fail");
    EXPECT_EQ(agent->events.back().second["account_id"], "");
}

}  // namespace
