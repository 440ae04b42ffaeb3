#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "FakeCoinrailServers.h"
#include "Platform/Foundation/NSBundle.h"
#include "Platform/Foundation/NSUserDefaults.h"
#include "Platform/Foundation/PlatformClock.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/Foundation/PlatformKeychain.h"
#include "Platform/Foundation/PlatformSandbox.h"
#include "PlatformTest.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailAccountData.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailConfig.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailDeployment.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailStorage.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailUtils.h"
#include "TestBytes.h"

using nlohmann::json;

namespace {

// ------------------------------------------------------------------ utilities

TEST(CoinrailUtils, HexRoundTripAndOddDigits) {
    EXPECT_EQ(CorvaneCoinrailUtils::unhexlify("0aFF"), (NSData{0x0A, 0xFF}));
    EXPECT_EQ(CorvaneCoinrailUtils::hexlify(NSData{0x0A, 0xFF}), "0AFF");
    EXPECT_EQ(CorvaneCoinrailUtils::unhexlify("abc").size(), 1u);
    EXPECT_EQ(CorvaneCoinrailUtils::hexlify({}), "");
}

TEST(CoinrailUtils, AESMatchesTheServersCipher) {
    const std::string key = "00112233445566778899AABBCCDDEEFF";
    const auto cipher = CorvaneCoinrailUtils::AES128EncryptPadding(dataFromString("{\"a\":\"1\"}"),
                                                                   CorvaneCoinrailUtils::unhexlify(key));
    ASSERT_TRUE(cipher);
    EXPECT_EQ(CorvaneCoinrailUtils::hexlify(*cipher), FakeCoinrailSDKServer::encipher("{\"a\":\"1\"}", key));
    // A short key is zero-filled to 16 bytes.
    const auto shortCipher =
        CorvaneCoinrailUtils::AES128EncryptPadding(dataFromString("x"), CorvaneCoinrailUtils::unhexlify("AB"));
    EXPECT_EQ(CorvaneCoinrailUtils::hexlify(*shortCipher), FakeCoinrailSDKServer::encipher("x", "AB"));
    EXPECT_FALSE(CorvaneCoinrailUtils::AES128DecryptPadding(dataFromString("not sixteen"),
                                                            CorvaneCoinrailUtils::unhexlify(key)));
}

TEST(CoinrailUtils, EmailMasks) {
    const std::vector<std::pair<std::string, std::string>> cases{{"a@x.cn", "*@x.cn"},
                                                                 {"ab@x.cn", "a*@x.cn"},
                                                                 {"abcd@x.cn", "a***@x.cn"},
                                                                 {"abcde@x.cn", "ab*de@x.cn"},
                                                                 {"abcdef@x.cn", "ab**ef@x.cn"},
                                                                 {"a@b@c", "a@b@c"},
                                                                 {"plain", "plain"},
                                                                 {"@x.cn", "@x.cn"}};
    for (const auto& [in, out] : cases) EXPECT_EQ(CorvaneCoinrailUtils::emailWithMask(in), out) << in;
    EXPECT_EQ(CorvaneCoinrailUtils::emailWithMask(std::nullopt), std::nullopt);
}

TEST(CoinrailUtils, PasswordLevelsAndStrength) {
    const std::vector<std::pair<std::string, int>> levels{{"", 0},       {"ab1c2", 1},    {"abcdefgh", 1},
                                                          {"abc123", 2}, {"abcd1234", 3}, {"abc12!z", 1}};
    for (const auto& [password, level] : levels)
        EXPECT_EQ(CorvaneCoinrail_securityLevelAsPassword(password), level) << password;
    const std::vector<std::pair<std::string, int>> strengths{
        {"", -1}, {"abcde", 0}, {"abcdef", 0}, {"abc123", 1}, {"ab12!?", 2}};
    for (const auto& [password, strength] : strengths)
        EXPECT_EQ(CorvaneCoinrailUtils::passwordStrength(password), strength) << password;
}

TEST(CoinrailUtils, QueryTextsAndAgents) {
    EXPECT_EQ(CorvaneCoinrailUtils::parseQueryURLString("x://a?b=1&c=2"),
              (std::map<std::string, std::string>{{"b", "1"}, {"c", "2"}}));
    EXPECT_TRUE(CorvaneCoinrailUtils::parseQueryURLString("x://a").empty());
    EXPECT_EQ(CorvaneCoinrailUtils::parseQueryURLString("x://a?flag&b=2"),
              (std::map<std::string, std::string>{{"b", "2"}}));
    EXPECT_EQ(CorvaneCoinrailUtils::queryStringFromDict(json{{"k", "a b"}}), "k=a%2520b");
    EXPECT_EQ(CorvaneCoinrailUtils::customUserAgentString("App/1.0 (iPhone; iOS 9.3; Scale/2.00)"),
              "App/1.0 CorvaneMobileGame/i1.14.0 (iPhone; iOS 9.3; Scale/2.00)");
    EXPECT_EQ(CorvaneCoinrailUtils::customUserAgentString("Lonely"), "Lonely");
    EXPECT_EQ(CorvaneCoinrail_urlencode("a b&c~"), "a+b%26c~");
    EXPECT_EQ(CorvaneCoinrail_JSONRepresentation(json{{"a", 1}}), "{\"a\":1}");
    EXPECT_EQ(CorvaneCoinrail_JSONRepresentation(json("\xff\xfe")), std::nullopt);
    EXPECT_TRUE(CorvaneCoinrail_JSONObjectWithData(std::nullopt).is_null());
    EXPECT_TRUE(CorvaneCoinrail_JSONObjectWithData(dataFromString("[1]")).is_array());
    EXPECT_TRUE(CorvaneCoinrail_JSONObjectWithString("{}").is_object());
    EXPECT_TRUE(CorvaneCoinrail_JSONObjectWithString("7").is_null());  // an object or an array at the top
    // Nesting beyond the platform reader's 512 levels is no JSON, however deep.
    const std::string deep = nestedJSONArrays(1 << 20);
    EXPECT_TRUE(CorvaneCoinrail_JSONObjectWithString(deep).is_null());
    EXPECT_TRUE(CorvaneCoinrail_JSONObjectWithData(dataFromString(deep)).is_null());
    EXPECT_TRUE(CorvaneCoinrail_JSONObjectWithData(dataFromString(nestedJSONArrays(1024))).is_array());
    EXPECT_EQ(CorvaneCoinrailUtils::phoneNumberFromYdAccount("13800000000@m.x"), "13800000000");
    EXPECT_TRUE(CorvaneCoinrailUtils::checkPhoneNumber("13800000000"));
    EXPECT_FALSE(CorvaneCoinrailUtils::checkPhoneNumber("1380000000a"));
    EXPECT_TRUE(CorvaneCoinrailUtils::checkAuthCode("123456"));
}

class CoinrailUtilsDevice : public PlatformTest {};

TEST_F(CoinrailUtilsDevice, AcceptLanguageAndDeviceIdentifier) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"en", "en"}, {"en-US", "zh-cn"}, {"zh-Hant", "zh-hk"}, {"zh-Hans", "zh-cn"}};
    for (const auto& [language, header] : cases) {
        PlatformDevice::setPreferredLanguages({language});
        EXPECT_EQ(CorvaneCoinrailUtils::acceptLanguageHeader(), header) << language;
    }
    PlatformDevice::setIdentifierForVendor("abcdef01-2345-6789-abcd-ef0123456789");
    EXPECT_EQ(CorvaneCoinrailUtils::uniqueDeviceIdentifier(), "ABCDEF01-2345-6789-ABCD-EF0123456789");
    PlatformDevice::setIdentifierForVendor(std::nullopt);
    EXPECT_EQ(CorvaneCoinrailUtils::uniqueDeviceIdentifier().rfind("uuid_", 0), 0u);
}

TEST(CoinrailDeployment, OnlyHTTPSOrLoopback) {
    EXPECT_TRUE(CorvaneCoinrailDeployment::isAllowedURL("https://sdk.example"));
    EXPECT_TRUE(CorvaneCoinrailDeployment::isAllowedURL("http://127.0.0.1:8080"));
    EXPECT_TRUE(CorvaneCoinrailDeployment::isAllowedURL("http://localhost"));
    EXPECT_FALSE(CorvaneCoinrailDeployment::isAllowedURL("http://sdk.example"));
    EXPECT_FALSE(CorvaneCoinrailDeployment::isAllowedURL("ftp://127.0.0.1"));
    CorvaneCoinrailDeployment d;
    d.serverHost = "http://sdk.example";
    d.qaGames = {{"9", "http://qa.example"}, {"8", "https://qa.example/"}};
    CorvaneCoinrailDeployment::setCurrent(d);
    const auto current = CorvaneCoinrailDeployment::current();
    EXPECT_EQ(current.serverHost, "");
    ASSERT_EQ(current.qaGames.size(), 1u);
    EXPECT_EQ(current.qaGames[0].second, "https://qa.example");
}

// -------------------------------------------------------------- configuration

class CoinrailConfig : public PlatformTest {
protected:
    CorvaneCoinrailConfig& config() { return *CorvaneCoinrailConfig::sharedInstance(); }
};

TEST_F(CoinrailConfig, ItemStatuses) {
    EXPECT_EQ(config().configStatusForItem("anything"), 0);       // no modules yet
    EXPECT_EQ(config().configStatusForPaymentItem("alipay"), 3);  // empty payments
    config().applyConfigFromServer(json{{"modules",
                                         {{"a", {{"enabled", true}}},
                                          {"b", {{"enabled", false}, {"status", 2}}},
                                          {"c", {{"enabled", false}, {"status", 3}}},
                                          {"d", {{"enabled", false}, {"status", 7}}},
                                          {"e", {{"enabled", false}}}}}});
    const std::vector<std::pair<std::string, int>> cases{{"a", 0}, {"b", 1}, {"c", 2}, {"d", 3}, {"e", 3}, {"zz", 3}};
    for (const auto& [name, status] : cases) EXPECT_EQ(config().configStatusForItem(name), status) << name;
    EXPECT_EQ(config().configStatusForPaymentItem("alipay"), 0);  // payments absent → null
}

TEST_F(CoinrailConfig, LoginChannelsNeedTheHostsOption) {
    config().loginOption = 2;
    config().applyConfigFromServer(
        json{{"modules", {{"login.weibo", {{"enabled", true}}}, {"login.mobile", {{"enabled", false}}}}}});
    EXPECT_FALSE(config().enableSinaWeiboLogin);
    EXPECT_FALSE(config().enableMobileLogin);
    EXPECT_TRUE(config().onlySupportPassmere());
    config().applyConfigFromServer(json{{"modules", {{"login.mobile", {{"enabled", true}}}}}});
    EXPECT_TRUE(config().enableMobileLogin);
    EXPECT_FALSE(config().onlySupportPassmere());
}

TEST_F(CoinrailConfig, GuestReminderByTime) {
    PlatformClock::setWallTime(186399);
    config().applyConfigFromServer(
        json{{"modules", {{"login.guest", {{"enabled", true}, {"remind_from", 86400}, {"remind_interval", 3600}}}}}});
    config().guestLoginTime = 100000;
    EXPECT_FALSE(config().isGuestNeedBind());
    PlatformClock::setWallTime(186400);
    EXPECT_TRUE(config().isGuestNeedBind());
    EXPECT_EQ(config().lastGuideTime, 186400);
    PlatformClock::setWallTime(189999);
    EXPECT_FALSE(config().isGuestNeedBind());
    PlatformClock::setWallTime(190000);
    EXPECT_TRUE(config().isGuestNeedBind());
    config().needBind = false;
    EXPECT_FALSE(config().isGuestNeedBind());
}

TEST_F(CoinrailConfig, UpdateMarksAndTheMavenDeadline) {
    PlatformClock::setWallTime(1000);
    config().applyConfigFromServer(json{{"modules", json::object()},
                                        {"updates",
                                         {{"mall", {{"enabled", true}, {"version", 3}}},
                                          {"maven", {{"enabled", true}, {"version", 1}, {"expire_time", 600}}}}}});
    EXPECT_TRUE(config().notificationStatus()["mall"].get<bool>());
    config().setNotificationStatusForKey("mall", false);
    config().applyConfigFromServer(
        json{{"modules", json::object()}, {"updates", {{"mall", {{"enabled", true}, {"version", 3}}}}}});
    EXPECT_FALSE(config().notificationStatus()["mall"].get<bool>());  // same version: not taken
    config().applyConfigFromServer(
        json{{"modules", json::object()}, {"updates", {{"mall", {{"enabled", true}, {"version", 4}}}}}});
    EXPECT_TRUE(config().notificationStatus()["mall"].get<bool>());
    PlatformClock::setWallTime(1600);
    EXPECT_TRUE(config().notificationStatus()["maven"].get<bool>());
    PlatformClock::setWallTime(1601);
    EXPECT_FALSE(config().notificationStatus()["maven"].get<bool>());
    EXPECT_FALSE(
        NSUserDefaults::standardUserDefaults()->dictionaryForKey("CorvaneCoinrail.notifications")["maven"].get<bool>());
}

// ------------------------------------------------------- storage and migration

class FailingKeychain : public CorvaneCoinrailKeychainBackend {
public:
    std::optional<std::string> read(const std::string&) override { return std::nullopt; }
    bool write(const std::string&, const std::string&) override { return false; }
    bool remove(const std::string&) override { return false; }
};

class CoinrailStorage : public PlatformTest {
protected:
    static std::string service() { return NSBundle::mainBundle()->bundleIdentifier(); }
    static void putItem(const std::string& item, const json& value) {
        ASSERT_TRUE(
            PlatformKeychain::setString(value.is_string() ? value.get<std::string>() : value.dump(), service(), item));
    }
    static json newItem() {
        return json::parse(
            PlatformKeychain::stringForService(service(), CorvaneCoinrailStorage::kKeychainItem).value_or("null"));
    }
};

TEST_F(CoinrailStorage, HalvesAndRemovals) {
    auto storage = CorvaneCoinrailStorage::sharedInstance();
    EXPECT_TRUE(storage->setPersistantObject("k", "both"));
    EXPECT_TRUE(storage->setObject("d", "both"));
    EXPECT_EQ(storage->objectForKey("both"), "d");
    EXPECT_FALSE(storage->setPersistantObject(nullptr, "absent"));
    EXPECT_EQ(newItem()["both"], "k");
}

TEST_F(CoinrailStorage, SaveDataReportsAFailedKeychainWrite) {
    CorvaneCoinrailStorage::setKeychainBackend(std::make_shared<FailingKeychain>());
    auto data = CorvaneCoinrailAccountData::sharedInstanceInEnv("Production");
    EXPECT_FALSE(data->saveData());
}

struct MigrationCase {
    const char* name;
    const char* env;
    std::function<void()> arrange;
    std::function<void(CorvaneCoinrailAccountData&)> check;
};

TEST_F(CoinrailStorage, LayoutsAreReadOnceAndMigrated) {
    const auto accounts = json{{"ann", {{"uid", "U1"}, {"token", "T1"}, {"type", "corvane"}}}};
    const std::vector<MigrationCase> cases{
        {"current item, container wiped (reinstall)", "Production",
         [&] {
             putItem(CorvaneCoinrailStorage::kKeychainItem,
                     json{{"udid", "UD"},
                          {"devId", "D9"},
                          {"encKey", "AB"},
                          {"uniqueId", "UQ"},
                          {"env", "Production"},
                          {"userInfos", accounts},
                          {"mobileUserInfos", {{"m", {{"passmereToken", "x"}}}}}});
         },
         [&](CorvaneCoinrailAccountData& d) {
             EXPECT_TRUE(d.userInfos.empty());
             EXPECT_TRUE(d.mobileUserInfos.empty());
             EXPECT_EQ(d.udid, "UD");
             EXPECT_EQ(d.devId, "D9");
             EXPECT_EQ(d.encKey, "AB");
             EXPECT_EQ(d.uniqueId, "UQ");
             EXPECT_TRUE(d.appInstalled);
         }},
        {"older user-defaults dictionary and keychain item", "Production",
         [&] {
             NSUserDefaults::standardUserDefaults()->setObject(json{{"userInfos", accounts},
                                                                    {"passmereDeviceId", "P1"},
                                                                    {"uniqueId", "UQ"},
                                                                    {"devId", "D1"},
                                                                    {"mobileUserInfos", json::object()}},
                                                               "CorvaneCoinrailUserDefaultsKey");
             putItem("CorvaneCoinrailKeychainKey", json{{"encKey", "KEY"}, {"udid", "UD"}});
         },
         [&](CorvaneCoinrailAccountData& d) {
             EXPECT_EQ(d.userInfos, accounts);
             EXPECT_EQ(d.devId, "D1");
             EXPECT_EQ(d.passmereDeviceId, "P1");
             EXPECT_EQ(d.encKey, "KEY");
             EXPECT_EQ(d.udid, "UD");
             EXPECT_EQ(newItem()["devId"], "D1");  // the new item is written at the end of the load
         }},
        {"oldest per-value items, sandbox", "Sandbox",
         [&] {
             putItem("CorvaneCoinrailSandbox.U0k3ns", accounts);
             putItem("CorvaneCoinrailSandbox.1d", "D2");
             putItem("CorvaneCoinrailSandbox.k3y", "K2");
             putItem("CorvaneCoinrailSandbox.u34i34", "UD2");
             putItem("CorvaneCoinrailSandbox.2d4", "P2");
             putItem("CorvaneCoinrailSandbox.uniqueid34", "UQ2");
             putItem("CorvaneCoinrail.1d", "PRODUCTION-ONLY");
         },
         [&](CorvaneCoinrailAccountData& d) {
             EXPECT_EQ(d.userInfos, accounts);
             EXPECT_EQ(d.devId, "D2");
             EXPECT_EQ(d.encKey, "K2");
             EXPECT_EQ(d.udid, "UD2");
             EXPECT_EQ(d.passmereDeviceId, "P2");
             EXPECT_EQ(d.uniqueId, "UQ2");
         }},
        {"data of another environment", "Test",
         [&] {
             putItem(CorvaneCoinrailStorage::kKeychainItem, json{{"udid", "UD"},
                                                                 {"devId", "D9"},
                                                                 {"encKey", "AB"},
                                                                 {"uniqueId", "UQ"},
                                                                 {"env", "Production"},
                                                                 {"userInfos", accounts}});
             NSUserDefaults::standardUserDefaults()->setObject(json{{"inLogin", true}, {"appInstalled", true}},
                                                               CorvaneCoinrailStorage::kUserDefaultsEntry);
         },
         [&](CorvaneCoinrailAccountData& d) {
             EXPECT_TRUE(d.userInfos.empty());
             EXPECT_FALSE(d.inLogin);
             EXPECT_FALSE(d.devId);
             EXPECT_NE(d.uniqueId, "UQ");
             EXPECT_EQ(d.env, "Test");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh device for each case.
        PlatformSandbox::simulateReinstall();
        std::filesystem::remove_all(PlatformSandbox::keychainDirectory());
        CorvaneCoinrailStorage::sharedInstance()->discardWorkingCopies();
        c.arrange();
        CorvaneCoinrailStorage::sharedInstance()->discardWorkingCopies();
        auto data = std::make_shared<CorvaneCoinrailAccountData>();
        data->env = c.env;
        data->loadData();
        c.check(*data);
        // Read once: a second load in the same installation changes nothing.
        auto again = std::make_shared<CorvaneCoinrailAccountData>();
        again->env = c.env;
        again->loadData();
        EXPECT_EQ(again->userInfos, data->userInfos);
        EXPECT_EQ(again->devId, data->devId);
    }
}

TEST_F(CoinrailStorage, MostRecentlyUsedAccountWins) {
    auto data = std::make_shared<CorvaneCoinrailAccountData>();
    data->userInfos = json{{"a", {{"type", "guest"}, {"lastLoginTime", 5}}},
                           {"b", {{"type", "guest"}, {"lastLoginTime", 9}}},
                           {"c", {{"type", "guest"}}},
                           {"d", {{"type", "corvane"}, {"lastLoginTime", 99}}}};
    const auto guest = [](const json& r) { return r.value("type", "") == "guest"; };
    EXPECT_EQ(data->mostRecentAccount(guest), "b");
    data->touchAccount("c");
    EXPECT_EQ(data->mostRecentAccount(guest), "c");
}

}  // namespace
