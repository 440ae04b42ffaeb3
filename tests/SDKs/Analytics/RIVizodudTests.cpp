#include <algorithm>
#include <thread>

#include "AnalyticsTrackerFixture.h"
#include "Platform/UIKit/UIApplication.h"
#include "SDKs/Analytics/DALog.h"

namespace {

using OrderedJson = nlohmann::ordered_json;
using Kinds = std::vector<std::string>;

class RIVizodudTest : public AnalyticsTrackerTest {
protected:
    // Starts and waits until the start has run (the clock moves only after).
    void start(const std::string& key = kTrackerTestAppKey) {
        tracker->startTrackerWithAppKey(key, "1.0", "AppStore", /*autoUpload*/ false);
        tracker->performAndWait([](DADatabase*) {});
    }
    void enterBackground() {
        UIApplication::sharedApplication()->simulateEnterBackground();
        ASSERT_TRUE(runUntil([] { return UIApplication::sharedApplication()->runningBackgroundTasks().empty(); }));
    }
    void enterForeground() {
        UIApplication::sharedApplication()->simulateEnterForeground();
        tracker->performAndWait([](DADatabase*) {});
    }
};

TEST_F(RIVizodudTest, StartOpensASessionAndEventsCarryIt) {
    const auto before = RIVizodud::sharedTracker();
    EXPECT_EQ(before, tracker);
    tracker->trackEvent("before start");  // no session: dropped
    start();
    tracker->trackEvent("a");
    tracker->trackEvent("", Json{{"k", "v"}});  // no name: dropped
    tracker->trackEvent("b", "cat", "lab", Json{{"k", "v"}, {"n", 2}});
    tracker->trackEvent("c", 1500, "", "");
    const auto records = storedRecords();
    ASSERT_EQ(kinds(records), (Kinds{"s", "a", "b", "c"}));
    EXPECT_EQ(records[0]["sessionNum"], 1);
    EXPECT_EQ(records[0]["sessionInterval"], 0);
    EXPECT_EQ(records[0]["sessionStartTime"], 1700000000);
    for (std::size_t i = 1; i < records.size(); ++i) {
        EXPECT_EQ(records[i]["sessionUuid"], records[0]["sessionUuid"]);
        EXPECT_EQ(records[i]["userId"], "");
    }
    EXPECT_EQ(records[0]["sessionUuid"].get<std::string>().size(), 36u);
    EXPECT_EQ(records[2]["category"], "cat");
    EXPECT_EQ(records[2]["attributes"], (OrderedJson{{"k", "v"}, {"n", "2"}}));
    EXPECT_EQ(records[3]["costTime"], 1500);
    EXPECT_EQ(tracker->appKey(), kTrackerTestAppKey);
}

TEST_F(RIVizodudTest, AnEmptyKeyLeavesTheTrackerUnstarted) {
    std::vector<std::string> lines;
    DALogSetSink([&](const std::string& line) { lines.push_back(line); });
    tracker->startTrackerWithAppKey("", "1.0", "AppStore");
    tracker->trackEvent("x");
    EXPECT_TRUE(storedRecords().empty());
    EXPECT_FALSE(tracker->isSessionOpen());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("(gaugewell) RIVizodud.cpp [L"), std::string::npos);
    EXPECT_NE(lines[0].find("App key is invalid, abort"), std::string::npos);
    DALogSetSink(nullptr);
}

TEST_F(RIVizodudTest, BackgroundUnderFifteenSecondsKeepsTheSession) {
    start();
    const std::string session = tracker->sessionUUID();
    enterBackground();
    tracker->trackEvent("in background");  // dropped: no session
    tracker->loginUser("u1");              // recorded in any state
    advance(10);
    enterForeground();
    tracker->trackEvent("back");
    const auto records = storedRecords();
    EXPECT_EQ(kinds(records), (Kinds{"s", "da_u_login", "back"}));
    EXPECT_EQ(records[2]["sessionUuid"], session);
    EXPECT_EQ(records[2]["userId"], "u1");
    tracker->performAndWait([](DADatabase* store) { EXPECT_FALSE(store->dequeueCloseEvent()); });
}

TEST_F(RIVizodudTest, BackgroundOverFifteenSecondsClosesAndOpensANewSession) {
    start();
    advance(30);
    enterBackground();
    advance(20);
    enterForeground();
    const auto records = storedRecords();
    ASSERT_EQ(kinds(records), (Kinds{"s", "c", "s"}));
    EXPECT_EQ(records[1]["sessionUuid"], records[0]["sessionUuid"]);
    EXPECT_EQ(records[1]["sessionTotalLength"], 30);
    EXPECT_NE(records[2]["sessionUuid"], records[0]["sessionUuid"]);
    EXPECT_EQ(records[2]["sessionNum"], 2);
    EXPECT_EQ(records[2]["sessionInterval"], 50);
}

TEST_F(RIVizodudTest, AnotherKeyResetsTheStoreAndTheSameKeyOnlyClearsTheUser) {
    start();
    tracker->loginUser("u1");
    start();  // same key: the session stays open, the user is cleared
    tracker->trackEvent("after second start");
    auto records = storedRecords();
    EXPECT_EQ(kinds(records), (Kinds{"s", "da_u_login", "after second start"}));
    EXPECT_EQ(records[2]["userId"], "");

    enterBackground();
    advance(20);
    start("OTHER-KEY");
    records = storedRecords();
    ASSERT_EQ(kinds(records), (Kinds{"s"}));
    EXPECT_EQ(records[0]["sessionNum"], 1);
    EXPECT_EQ(records[0]["sessionInterval"], 0);
}

TEST_F(RIVizodudTest, AFullStoreRefusesEachOpeningWithOneRecord) {
    auto config = configuration();
    config.openRefusalBytes = 1;
    RIVizodud::setConfiguration(config);
    start();
    tracker->trackEvent("dropped");
    tracker->open();
    const auto records = storedRecords();
    EXPECT_EQ(kinds(records), (Kinds{"da_db_full", "da_db_full"}));
    EXPECT_FALSE(tracker->isSessionOpen());
}

TEST_F(RIVizodudTest, TheStoreIsCappedOldestFirstAndTheDropCounted) {
    auto config = configuration();
    config.storeLimitBytes = 60000;
    RIVizodud::setConfiguration(config);
    start();
    const std::string padding(100, 'x');
    for (int i = 0; i < 1500; ++i) tracker->trackEvent("e" + std::to_string(i), Json{{"p", padding}});
    std::uint64_t size = 0;
    tracker->performAndWait([&](DADatabase* store) { size = store->databaseSize(); });
    EXPECT_LE(size, 60000u);
    const auto records = storedRecords();
    ASSERT_FALSE(records.empty());
    const auto newest = std::find_if(records.rbegin(), records.rend(), [](const OrderedJson& record) {
        return record["dataType"] == "e" && record["eventId"] != "da_db_full";
    });
    ASSERT_NE(newest, records.rend());
    EXPECT_EQ((*newest)["eventId"], "e1499");  // the newest survives
    std::int64_t dropped = 0;
    for (const auto& record : records) {
        if (record["dataType"] == "e" && record["eventId"] == "da_db_full") {
            dropped += std::stoll(record["attributes"]["droppedRecords"].get<std::string>());
        }
    }
    EXPECT_GT(dropped, 0);
    // Every record made is either stored or counted as dropped.
    const auto kept = std::count_if(records.begin(), records.end(), [](const OrderedJson& record) {
        return record["dataType"] != "e" || record["eventId"] != "da_db_full";
    });
    const auto counters = std::count_if(records.begin(), records.end(), [](const OrderedJson& record) {
        return record["dataType"] == "e" && record["eventId"] == "da_db_full";
    });
    EXPECT_EQ(kept + dropped, 1501);
    EXPECT_EQ(counters, 1);  // one counter, carrying every drop so far
}

TEST_F(RIVizodudTest, ReservedEventsBuildTheirAttributesInOrder) {
    start();
    tracker->trackEvent("ev", 3, std::vector<std::string>{"p1", "pl1", "s1"});
    std::vector<std::string> twelve;
    for (int i = 0; i < 12; ++i) twelve.push_back("x" + std::to_string(i));
    tracker->trackEvent("ev", 0, twelve);
    tracker->trackShare(std::string("content"), std::nullopt, std::string("to"));
    tracker->trackScreen(std::string("A"));
    tracker->trackScreen(std::string("B"));
    tracker->trackOnMissionFailed(std::string("m"), std::string("r"));
    tracker->setLocation(31.5, 121.25);
    const auto records = storedRecords();
    ASSERT_EQ(kinds(records), (Kinds{"s", "da_multi_cat", "da_multi_cat", "da_share", "da_screen", "da_screen",
                                     "da_f_mission", "da_location"}));
    EXPECT_EQ(records[1]["attributes"],
              (OrderedJson{{"eventId", "ev"}, {"primeId", "p1"}, {"primeLabel", "pl1"}, {"subId", "s1"}}));
    EXPECT_EQ(records[1]["costTime"], 3);
    EXPECT_EQ(records[2]["attributes"].size(), 11u);
    EXPECT_FALSE(records[2]["attributes"].contains("x10"));
    EXPECT_EQ(records[3]["attributes"], (OrderedJson{{"content", "content"}}));
    EXPECT_EQ(records[5]["attributes"], (OrderedJson{{"lastScreenName", "A"}, {"screenName", "B"}}));
    EXPECT_EQ(records[6]["attributes"], (OrderedJson{{"missionId", "m"}, {"reason", "r"}}));
    EXPECT_DOUBLE_EQ(records[7]["latitude"].get<double>(), 31.5);
    EXPECT_DOUBLE_EQ(records[7]["longitude"].get<double>(), 121.25);
}

TEST_F(RIVizodudTest, LogoutIsRecordedForTheLeavingUser) {
    start();
    tracker->loginUser("u1");
    tracker->logoutUser();
    tracker->trackEvent("after");
    const auto records = storedRecords();
    ASSERT_EQ(kinds(records), (Kinds{"s", "da_u_login", "da_u_logout", "after"}));
    EXPECT_EQ(records[1]["userId"], "u1");
    EXPECT_EQ(records[2]["userId"], "u1");
    EXPECT_EQ(records[3]["userId"], "");
}

TEST_F(RIVizodudTest, TerminationLeavesTheCloseLineForTheNextOpening) {
    start();
    advance(5);
    UIApplication::sharedApplication()->simulateTerminate();
    tracker->performAndWait([](DADatabase* store) {
        const auto line = store->dequeueCloseEvent();
        ASSERT_TRUE(line);
        EXPECT_NE(line->find("\"sessionTotalLength\":5"), std::string::npos);
    });
}

class RIVizodudThreads : public RIVizodudTest {};

TEST_F(RIVizodudThreads, CallsFromManyThreadsKeepEachThreadsOrder) {
    start();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([this, t] {
            for (int i = 0; i < 50; ++i) tracker->trackEvent("t" + std::to_string(t), Json{{"i", i}});
        });
    }
    // A second start while the steps run: it queues behind them.
    start();
    for (auto& thread : threads) thread.join();
    const auto records = storedRecords();
    ASSERT_EQ(records.size(), 201u);
    int next[4] = {0, 0, 0, 0};
    for (std::size_t i = 1; i < records.size(); ++i) {
        const int t = records[i]["eventId"].get<std::string>()[1] - '0';
        EXPECT_EQ(records[i]["attributes"]["i"], std::to_string(next[t]++));
    }
}

}  // namespace
