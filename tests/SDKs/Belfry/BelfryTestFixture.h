#pragma once
// The push SDK against the fake application and push servers, the push
// server's URL in the bundle configuration. Header-only, shared with the
// tests of the app's token keeper.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "FakeApplicationServer.h"
#include "FakeBelfryServer.h"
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

inline constexpr const char* kBelfryAppId = "5e0c7a19d4b2f6038a1e9c7d";
inline constexpr const char* kBelfryTicket = "1:1700000000:3b9f0c2d7e61a845:9c4e2a7f1b08d3e56a9f2c71b4e08d3a6f1c9e27";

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

inline const NSData kBelfryTestToken = {0x00, 0xab, 0x10, 0xff};
