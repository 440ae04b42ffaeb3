#include <gtest/gtest.h>

#include "BelfryTestFixture.h"
#include "TestBytes.h"

namespace {

const NSData& kToken = kBelfryTestToken;

TEST_F(BelfryTest, ChecksBeforeAnyRequestAnswerAtOnce) {
    EXPECT_EQ(outcome([](auto s, auto f) { Belfry::registerDeviceToken(kToken, s, f); }), BelfryErrorNotInitialised);
    EXPECT_EQ(Belfry::sharedInstance()->getDeviceToken(), std::nullopt);
    EXPECT_EQ(outcome([](auto s, auto f) { Belfry::setAlias("a", s, f); }), BelfryErrorNotInitialised);
    initialise();
    EXPECT_TRUE(Belfry::sharedInstance()->hasInit());
    EXPECT_EQ(outcome([](auto s, auto f) { Belfry::registerDeviceToken(std::nullopt, s, f); }),
              BelfryErrorNoDeviceToken);
    EXPECT_EQ(outcome([](auto s, auto f) { Belfry::deleteDeviceToken(std::nullopt, s, f); }), BelfryErrorNoDeviceToken);
    EXPECT_EQ(outcome([](auto s, auto f) { Belfry::setAlias("a", s, f); }), BelfryErrorNoStoredToken);
    EXPECT_EQ(outcome([](auto s, auto f) { Belfry::deleteAliasWithSuccess(s, f); }), BelfryErrorNoStoredToken);
    EXPECT_TRUE(push.requests().empty());
    EXPECT_EQ(BelfryUtils::serializeDeviceToken(NSData{0x00, 0xAB, 0x10}), "00ab10");
    std::string expected;
    for (int i = 0; i < 32; ++i) expected += "c3";
    EXPECT_EQ(Belfry::serializeDeviceToken(NSData(32, 0xC3)), expected);
}

TEST_F(BelfryTest, RegisterAliasAndDeleteAgainstThePushServer) {
    initialise();
    EXPECT_EQ(outcome([](auto s, auto f) { Belfry::registerDeviceToken(kToken, s, f); }), 0);
    EXPECT_EQ(push.registered(), (std::map<std::string, std::string>{{"00ab10ff", "prod"}}));
    EXPECT_EQ(Belfry::sharedInstance()->getDeviceToken(), kToken);
    EXPECT_EQ(outcome([](auto s, auto f) { Belfry::setAlias("", s, f); }), BelfryErrorBadReplyOrAlias);
    EXPECT_EQ(outcome([](auto s, auto f) { Belfry::setAlias("玩家 1&2=/?", s, f); }), 0);
    EXPECT_EQ(push.aliases(), (std::map<std::string, std::string>{{"00ab10ff", "玩家 1&2=/?"}}));
    EXPECT_EQ(outcome([](auto s, auto f) { Belfry::deleteAliasWithSuccess(s, f); }), 0);
    EXPECT_TRUE(push.aliases().empty());
    EXPECT_EQ(outcome([](auto s, auto f) { Belfry::deleteDeviceToken(kToken, s, f); }), 0);
    EXPECT_TRUE(push.registered().empty());
    EXPECT_EQ(Belfry::sharedInstance()->getDeviceToken(), kToken);  // the stored token stays
    for (const auto& request : push.requests())
        EXPECT_TRUE(request.accepted()) << request.target << ": " << request.rejection;
    EXPECT_EQ(push.requests().at(0).target, "/sdk/v1/device/5e0c7a19d4b2f6038a1e9c7d/00ab10ff/2/prod");
}

TEST_F(BelfryTest, TheProfileChoosesTheEnvironment) {
    writeProfile("development");
    initialise();
    EXPECT_FALSE(BelfryConfig::sharedInstance()->apsForProduction);
    EXPECT_EQ(outcome([](auto s, auto f) { Belfry::registerDeviceToken(kToken, s, f); }), 0);
    EXPECT_EQ(push.registered().at("00ab10ff"), "dev");
    // The profile is read once: a later initialisation keeps its answer.
    writeProfile("production");
    initialise();
    EXPECT_FALSE(BelfryConfig::sharedInstance()->apsForProduction);
}

TEST_F(BelfryTest, RepliesMapToSuccessOrACode) {
    initialise();
    struct Case {
        const char* name;
        FakeHTTPAnswer answer;
        long expected;
    };
    const std::vector<Case> cases = {
        {"code 0 with a description", FakeHTTPAnswer::json(200, R"({"code":0,"description":"fine"})"), 0},
        {"code 5", FakeHTTPAnswer::json(200, R"({"code":5})"), 5},
        {"code as the text 7", FakeHTTPAnswer::json(200, R"({"code":"7"})"), 7},
        {"code as other text", FakeHTTPAnswer::json(200, R"({"code":"ok"})"), 9},
        // A text code is the whole text: blanks around a zero are no success.
        {"code as the text 0", FakeHTTPAnswer::json(200, R"({"code":"0"})"), 0},
        {"code as the text -3", FakeHTTPAnswer::json(200, R"({"code":"-3"})"), -3},
        {"code with a leading blank", FakeHTTPAnswer::json(200, R"({"code":" 0"})"), 9},
        {"code with a trailing blank", FakeHTTPAnswer::json(200, R"({"code":"0 "})"), 9},
        {"code with a leading line feed", FakeHTTPAnswer::json(200, R"({"code":"\n0"})"), 9},
        {"code with text after it", FakeHTTPAnswer::json(200, R"({"code":"0x"})"), 9},
        {"code as an empty text", FakeHTTPAnswer::json(200, R"({"code":""})"), 9},
        {"code null", FakeHTTPAnswer::json(200, R"({"code":null})"), 9},
        {"empty object", FakeHTTPAnswer::json(200, "{}"), 9},
        {"an array", FakeHTTPAnswer::json(200, "[1]"), 1004},
        {"1 MB of nested arrays", FakeHTTPAnswer::json(200, nestedJSONArrays(1 << 20)), 1004},
        {"empty body", FakeHTTPAnswer::text(200, ""), 1004},
        {"status 500", FakeHTTPAnswer::json(500, R"({"code":0})"), 500},
        {"status 404", FakeHTTPAnswer::text(404, "no"), 404},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        push.queueAnswer(c.answer);
        EXPECT_EQ(outcome([](auto s, auto f) { Belfry::registerDeviceToken(kToken, s, f); }), c.expected);
    }
    // No server listening, and a server URL that is neither https nor loopback.
    for (const std::string& url : {std::string("http://127.0.0.1:1"), std::string("http://push.example.com")}) {
        SCOPED_TRACE(url);
        auto client = std::make_shared<BelfryHttpClient>(url);
        EXPECT_EQ(outcome([&](auto s, auto f) {
                      client->postRequestWithPath("device/x/00/2/prod", {{"v", "1.0.5"}}, {}, s, f);
                  }),
                  1000);
    }
}

TEST_F(BelfryTest, FormEncodingSortsAndEscapes) {
    EXPECT_EQ(BelfryHttpClient::formEncode({{"v", "1.0.5"}, {"Alias", "a b&c/d"}, {"x[].y", ":"}}),
              "Alias=a%20b%26c%2Fd&v=1.0.5&x[].y=%3A");
}

TEST_F(BelfryTest, RegistersForRemoteNotifications) {
    Belfry::registerForRemoteNotificationTypes(7);
    const auto app = UIApplication::sharedApplication();
    ASSERT_EQ(app->requestedUserNotificationSettings().size(), 1u);
    EXPECT_EQ(app->requestedUserNotificationSettings()[0]->types(), 7u);
    EXPECT_EQ(app->remoteNotificationRegistrationRequests(), 1);
}

}  // namespace
