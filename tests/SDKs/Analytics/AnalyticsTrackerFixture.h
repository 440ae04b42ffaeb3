#pragma once
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "FakeAnalyticsReceiver.h"
#include "Platform/Foundation/PlatformClock.h"
#include "PlatformTest.h"
#include "SDKs/Analytics/DADatabase.h"
#include "SDKs/Analytics/RIVizodud.h"
#include "Support/Database/Database.h"
#include "Support/Database/DatabaseResultSet.h"

inline constexpr const char* kTrackerTestAppKey = "TEST-APP-KEY";
inline constexpr const char* kTrackerTestBatchKey = "B4tchK3y-16bytes";
inline constexpr const char* kTrackerTestCampaignKey = "C4mpK3y--16bytes";

// A tracker pointed at a fake receiver on loopback, on the manual clock.
class AnalyticsTrackerTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        PlatformClock::setWallTime(1700000000);
        receiver =
            std::make_unique<FakeAnalyticsReceiver>(kTrackerTestAppKey, kTrackerTestBatchKey, kTrackerTestCampaignKey);
        RIVizodud::setConfiguration(configuration());
        tracker = RIVizodud::sharedTracker();
    }

    // The tracker's queued work finishes before the receiver and the sandbox go.
    void TearDown() override {
        if (tracker) settle();
        PlatformTest::TearDown();
    }

    RIVizodudConfiguration configuration() const {
        RIVizodudConfiguration c;
        c.eventReceiverURL = receiver->receiverURL();
        c.campaignReceiverURL = receiver->receiverURL();
        c.batchKey = dataFromString(kTrackerTestBatchKey);
        c.campaignKey = dataFromString(kTrackerTestCampaignKey);
        c.requestTimeout = 10;
        return c;
    }

    // The stored records in the order they were stored, parsed as the
    // receiver reads them (after the work handed to the tracker so far).
    std::vector<nlohmann::ordered_json> storedRecords() {
        std::vector<nlohmann::ordered_json> records;
        tracker->performAndWait([&](DADatabase* store) {
            if (!store) return;
            auto db = Database::databaseWithPath(store->path());
            if (!db->open()) return;
            auto rs = db->executeQuery("SELECT json_str FROM events ORDER BY event_id");
            while (rs && rs->next()) {
                const std::string line = rs->stringForColumn(0).value_or("");
                EXPECT_FALSE(line.empty() || line.back() != '\n') << line;
                auto parsed = FakeAnalyticsReceiver::parseLine(line.substr(0, line.size() - 1));
                EXPECT_TRUE(parsed) << line;
                if (!parsed) continue;
                EXPECT_EQ(FakeAnalyticsReceiver::formatViolation(*parsed), "") << line;
                records.push_back(*parsed);
            }
        });
        return records;
    }

    static std::vector<std::string> kinds(const std::vector<nlohmann::ordered_json>& records) {
        std::vector<std::string> result;
        for (const auto& record : records) {
            const std::string type = record["dataType"];
            result.push_back(type == "e" ? record["eventId"].get<std::string>() : type);
        }
        return result;
    }

    // Waits until the tracker's group is done and the answer was handled.
    void settle() {
        tracker->waitForGroup();
        tracker->performAndWait([](DADatabase*) {});
    }

    std::unique_ptr<FakeAnalyticsReceiver> receiver;
    std::shared_ptr<RIVizodud> tracker;
};
