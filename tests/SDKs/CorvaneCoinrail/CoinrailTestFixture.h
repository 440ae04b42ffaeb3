#pragma once
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "FakeCoinrailServers.h"
#include "Platform/Foundation/PlatformClock.h"
#include "PlatformTest.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailAccountData.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailConfig.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailDeployment.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailUtils.h"
#include "SDKs/CorvaneCoinrail/Login/CorvaneCoinrailLoginModel.h"
#include "SDKs/CorvaneCoinrail/Login/CorvaneCoinrailUser.h"

// A device talking to the fake SDK server and account server: the deployment
// values point at them, the game id is "G1" and the environment the one the
// test names before it first touches the model.
class CoinrailServerTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        sdk = std::make_unique<FakeCoinrailSDKServer>(basePath());
        account = std::make_unique<FakeCoinrailAccountServer>(*sdk);
        CorvaneCoinrailDeployment d;
        d.serverHost = sdk->host();
        d.passmereBaseURL = account->baseURL();
        d.passmereSecurityRoot = "https://sec.fake.example";
        d.passmereSecureRoot = "https://www.fake.example";
        d.passmereCookieDomain = ".fake.example";
        d.passmereMobileDomain = account->mobileDomain();
        d.passmereMobileRegister = "https://www.fake.example/reg/mobile/mobileRegister.do?id=&product=coinrailios";
        d.tracerAppKeys = {{"Production", "PRODKEY"}, {"Sandbox", "SANDKEY"}, {"Test", "TESTKEY"}};
        CorvaneCoinrailDeployment::setCurrent(d);
        auto config = CorvaneCoinrailConfig::sharedInstance();
        config->gameId = "G1";
        config->environment = environment();
    }
    void TearDown() override {
        if (sdk) {
            EXPECT_TRUE(sdk->rejections().empty()) << ::testing::PrintToString(sdk->rejections());
        }
        if (account) {
            EXPECT_TRUE(account->rejections().empty()) << ::testing::PrintToString(account->rejections());
        }
        account.reset();
        sdk.reset();
        PlatformTest::TearDown();
    }
    virtual std::string environment() const { return "Production"; }
    virtual std::string basePath() const { return "/coinrail/"; }

    std::shared_ptr<CorvaneCoinrailLoginModel> model() { return CorvaneCoinrailLoginModel::sharedModel(); }
    CorvaneCoinrailAccountData& data() { return *model()->accountData(); }

    // Outcome of one call.
    struct Outcome {
        bool done = false;
        bool succeeded = false;
        long code = -999;
        std::string message;
        std::shared_ptr<CorvaneCoinrailUser> user;
        std::optional<std::string> text;
        nlohmann::json value;
        bool flag = false;
    };
    static void wait(const Outcome& o) {
        ASSERT_TRUE(runUntil([&] { return o.done; }, 15)) << "no callback";
    }

    CorvaneCoinrailLoginModel::UserSuccess userSuccess(Outcome& o) {
        return [&o](const std::shared_ptr<CorvaneCoinrailUser>& user) {
            o.done = o.succeeded = true;
            o.user = user;
        };
    }
    CorvaneCoinrailLoginModel::MessageFailure messageFailure(Outcome& o) {
        return [&o](const std::string& message) {
            o.done = true;
            o.message = message;
        };
    }
    CorvaneCoinrailLoginModel::CodeFailure codeFailure(Outcome& o) {
        return [&o](long code, const std::string& message) {
            o.done = true;
            o.code = code;
            o.message = message;
        };
    }

    // Registers the device and logs the mail account in.
    void loginMail(const std::string& name = "ann@mail.example", const std::string& password = "secret88ab") {
        sdk->addMailAccount(name, password, "U1", "Ann", "https://img.example/a.png");
        Outcome o;
        model()->login(name, password, userSuccess(o), messageFailure(o));
        wait(o);
        ASSERT_TRUE(o.succeeded) << o.message;
    }

    std::unique_ptr<FakeCoinrailSDKServer> sdk;
    std::unique_ptr<FakeCoinrailAccountServer> account;
};
