#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "../../../SDKs/Belfry/BelfryTestFixture.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Login/ZUNLoginUser.h"
#include "General/Base/Push/BelfryManager.h"

namespace {

const NSData& kToken = kBelfryTestToken;

// The app's push-token keeper over the push SDK.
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

// A logout keeps the token: a later, different token still has the old one
// deleted on the push server.
TEST_F(BelfryTest, KeeperReportsEveryLoginChangeAndKeepsTheTokenAtLogout) {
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
    const auto changes = PlatformKeychain::changeCount();
    keeper->registerOrDeleteBelfryDeviceTokenToAppServer();
    ASSERT_TRUE(runUntil([&] { return tokenReports().size() == 3; }, 20));
    EXPECT_FALSE(tokenReports()[2].header("COINRAIL-USER-ID").has_value());
    EXPECT_EQ(BelfryManager::storedDeviceToken(), kToken);
    EXPECT_EQ(PlatformKeychain::changeCount(), changes);

    // The system hands out another token later: the old one is deleted.
    keeper->setDeviceToken(NSData{0x01, 0x02});
    ASSERT_TRUE(runUntil([&] { return push.registered().count("0102") == 1; }, 20));
    ASSERT_TRUE(runUntil(
        [&] {
            for (const auto& request : push.requests()) {
                if (request.operation == "delete") return true;
            }
            return false;
        },
        20));
    std::vector<std::string> deleted;
    for (const auto& request : push.requests()) {
        if (request.operation == "delete") deleted.push_back(request.token);
    }
    EXPECT_EQ(deleted, std::vector<std::string>{"00ab10ff"});
}

}  // namespace
