#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "FakeApplicationServer.h"
#include "FakeBelfryServer.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Login/ZUNLoginUser.h"
#include "General/Base/Push/BelfryManager.h"
#include "Platform/Foundation/NSBundle.h"
#include "Platform/Foundation/NSUserDefaults.h"
#include "Platform/Foundation/PlatformClock.h"
#include "Platform/Foundation/PlatformKeychain.h"
#include "Platform/Foundation/PlatformSandbox.h"
#include "Platform/UIKit/UIApplication.h"
#include "SDKs/Belfry/Belfry.h"
#include "SDKs/Belfry/BelfryConfig.h"
#include "SDKs/Belfry/BelfryHttpClient.h"
#include "SDKs/Belfry/BelfryUtils.h"

namespace {

constexpr const char* kBelfryAppId = "5e0c7a19d4b2f6038a1e9c7d";
constexpr const char* kBelfryTicket = "1:1700000000:3b9f0c2d7e61a845:9c4e2a7f1b08d3e56a9f2c71b4e08d3a6f1c9e27";

// The app against the fake application server, with the push server's URL
// (and, when given, an embedded provisioning profile) in its bundle.
class BelfryTest : public ApplicationServerTest {
protected:
    void SetUp() override {
        ApplicationServerTest::SetUp();
        PlatformClock::setWallTime(1800000000.25);
        const auto path = PlatformSandbox::bundlePath() / "configuration.plist";
        std::stringstream text;
        text << std::ifstream(path).rdbuf();
        const std::string edited =
            std::regex_replace(text.str(), std::regex(R"((<key>ServerURL</key>\s*<string>)[^<]*(</string>))"),
                               "$1" + push.baseURL() + "$2");
        ASSERT_NE(edited, text.str());
        std::filesystem::remove(path);
        std::ofstream(path) << edited;
        server.answer("POST", "/messages/belfry-token-update", Json{{"status", "ok"}});
    }
    static void writeProfile(const std::string& environment) {
        std::ofstream(PlatformSandbox::bundlePath() / "embedded.mobileprovision")
            << "\x30\x82signed-envelope<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
               "<key>Entitlements</key><dict><key>aps-environment</key><string>"
            << environment << "</string></dict></dict></plist>\x00\x01trailer";
    }
    static void initialise() {
        Belfry::initWithAppId(BelfryConfig::configuredAppId(), BelfryConfig::configuredTicket());
    }

    // Runs an SDK call and waits for its one outcome: 0 for success, else the code.
    static long outcome(const std::function<void(Belfry::Success, Belfry::Failure)>& call) {
        std::optional<long> result;
        call([&] { result = 0; }, [&](long code) { result = code; });
        EXPECT_TRUE(runUntil([&] { return result.has_value(); }, 20));
        return result.value_or(-1);
    }
    std::vector<FakeApplicationRequest> tokenReports() const {
        std::vector<FakeApplicationRequest> reports;
        for (const auto& request : server.requests())
            if (request.path == "/messages/belfry-token-update") reports.push_back(request);
        return reports;
    }

    FakeBelfryServer push{kBelfryAppId, kBelfryTicket};
};

const NSData kToken = {0x00, 0xab, 0x10, 0xff};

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

// The keeper.

TEST_F(BelfryTest, KeeperRegistersKeepsAndReportsTheToken) {
    initialise();
    const auto keeper = BelfryManager::manager();
    keeper->registerOrDeleteBelfryDeviceTokenToAppServer();  // no token yet: nothing
    runUntilIdle();
    EXPECT_TRUE(tokenReports().empty());

    ZUNLoginManager::manager()->setCurrentUser(std::make_shared<ZUNLoginUser>("1001", "dev-1", "tok", "P"));
    keeper->setDeviceToken(kToken);
    ASSERT_TRUE(runUntil([&] { return push.registered().size() == 1 && tokenReports().size() == 1; }, 20));
    EXPECT_EQ(keeper->BelfryDeviceToken(), std::optional<std::string>("00ab10ff"));
    EXPECT_EQ(BelfryManager::storedDeviceToken(), kToken);
    // Kept as it is: the hex text in the keychain, no cipher.
    EXPECT_EQ(
        PlatformKeychain::stringForService(NSBundle::mainBundle()->bundleIdentifier(), BelfryManager::keychainAccount),
        std::optional<std::string>("00ab10ff"));
    const auto report = tokenReports()[0];
    EXPECT_TRUE(report.accepted()) << report.rejection;
    EXPECT_EQ(report.body, (Json{{"token", "00ab10ff"}, {"time", 1800000000}}));
    EXPECT_EQ(report.header("COINRAIL-USER-ID"), std::optional<std::string>("1001"));

    // The next launch delivers the same token: no delete, no keychain write.
    const auto changes = PlatformKeychain::changeCount();
    keeper->setDeviceToken(kToken);
    ASSERT_TRUE(runUntil([&] { return tokenReports().size() == 2; }, 20));
    EXPECT_EQ(PlatformKeychain::changeCount(), changes);
    // The report and the push registration travel side by side: wait for the
    // registration itself rather than assuming it arrived with the report.
    const auto count = [&](const char* operation) {
        std::size_t n = 0;
        for (const auto& request : push.requests()) n += request.operation == operation;
        return n;
    };
    ASSERT_TRUE(runUntil([&] { return count("register") == 2; }, 20));
    runUntilIdle();
    EXPECT_EQ(count("delete"), 0u);
    EXPECT_EQ(count("register"), 2u);

    // A new token replaces the old one on the server and in the keychain.
    const NSData next = {0x01, 0x02};
    keeper->setDeviceToken(next);
    ASSERT_TRUE(runUntil(
        [&] {
            return push.registered() == std::map<std::string, std::string>{{"0102", "prod"}};
        },
        20));
    EXPECT_EQ(BelfryManager::storedDeviceToken(), next);
    ASSERT_TRUE(runUntil([&] { return tokenReports().size() == 3; }, 20));
    EXPECT_EQ(tokenReports()[2].body["token"], "0102");
}

TEST_F(BelfryTest, KeeperReportsEveryLoginChangeAndForgetsTheTokenAtLogout) {
    initialise();
    const auto keeper = BelfryManager::manager();
    keeper->setDeviceToken(kToken);  // nobody logged in at launch: the token is kept
    ASSERT_TRUE(runUntil([&] { return tokenReports().size() == 1; }, 20));
    EXPECT_EQ(BelfryManager::storedDeviceToken(), kToken);

    ZUNLoginManager::manager()->setCurrentUser(std::make_shared<ZUNLoginUser>("1001", "dev-1", "tok", "P"));
    keeper->registerOrDeleteBelfryDeviceTokenToAppServer();
    ASSERT_TRUE(runUntil([&] { return tokenReports().size() == 2; }, 20));
    EXPECT_EQ(tokenReports()[1].header("COINRAIL-USER-ID"), std::optional<std::string>("1001"));
    EXPECT_EQ(BelfryManager::storedDeviceToken(), kToken);

    ZUNLoginManager::manager()->setCurrentUser(nullptr);
    keeper->registerOrDeleteBelfryDeviceTokenToAppServer();
    ASSERT_TRUE(runUntil([&] { return tokenReports().size() == 3; }, 20));
    EXPECT_FALSE(tokenReports()[2].header("COINRAIL-USER-ID").has_value());
    EXPECT_EQ(BelfryManager::storedDeviceToken(), std::nullopt);
}

}  // namespace
