#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <thread>
#include <vector>

#include "PlatformTest.h"
#include "SDKs/Analytics/RIVizodud.h"

namespace {

class RIVizodudTest : public PlatformTest {};

std::vector<std::string> names(const std::vector<RIVizodudEvent>& events) {
    std::vector<std::string> result;
    for (const auto& event : events) result.push_back(event.name);
    return result;
}

TEST_F(RIVizodudTest, RecordsOnlyInsideASessionInCallOrder) {
    const auto tracker = RIVizodud::sharedTracker();
    EXPECT_EQ(tracker, RIVizodud::sharedTracker());
    tracker->trackEvent("before start");
    tracker->startTrackerWithAppKey("", "1.0", "AppStore");  // no key: the start is refused
    tracker->trackEvent("after refused start");
    EXPECT_FALSE(tracker->isStarted());

    tracker->startTrackerWithAppKey("KEY-1", "1.0", "AppStore");
    tracker->trackEvent("a");
    tracker->loginUser("u");
    tracker->trackEvent("b", Json{{"k", "v"}, {"n", 1}});
    tracker->logoutUser();
    tracker->trackEvent("c", Json("not a dictionary"));
    const auto events = tracker->events();
    EXPECT_EQ(names(events), (std::vector<std::string>{"a", "da_u_login", "b", "da_u_logout", "c"}));
    EXPECT_FALSE(events[0].userId);
    EXPECT_EQ(events[2].userId, "u");
    ASSERT_TRUE(events[2].attributes);
    EXPECT_EQ(*events[2].attributes, (Json{{"k", "v"}, {"n", 1}}));
    EXPECT_EQ(events[3].userId, "u");  // the logout is recorded for the user leaving
    EXPECT_FALSE(events[4].userId);
    EXPECT_FALSE(events[4].attributes);
    for (const auto& event : events) {
        EXPECT_EQ(event.costTime, 0);
        EXPECT_EQ(event.category, "");
        EXPECT_EQ(event.label, "");
        EXPECT_EQ(event.sessionNumber, 1);
    }
}

TEST_F(RIVizodudTest, ANewAppKeyDropsHeldEventsAndAStartClearsTheUser) {
    const auto tracker = RIVizodud::sharedTracker();
    tracker->startTrackerWithAppKey("KEY-1", "1.0", "AppStore");
    tracker->loginUser("u");
    tracker->trackEvent("kept?");
    tracker->startTrackerWithAppKey("KEY-1", "1.1", "AppStore");
    EXPECT_EQ(tracker->events().size(), 2u);
    EXPECT_FALSE(tracker->userId());
    tracker->startTrackerWithAppKey("KEY-2", "1.1", "Beta");
    tracker->trackEvent("x");
    const auto events = tracker->events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].sessionNumber, 3);
    EXPECT_EQ(tracker->appChannel(), "Beta");
}

TEST_F(RIVizodudTest, CallsFromManyThreadsKeepEachThreadsOrder) {
    const auto tracker = RIVizodud::sharedTracker();
    tracker->startTrackerWithAppKey("KEY", "1.0", "AppStore");
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([tracker, t] {
            for (int i = 0; i < 50; ++i) tracker->trackEvent("t" + std::to_string(t), Json{{"i", i}});
        });
    }
    for (auto& thread : threads) thread.join();
    const auto events = tracker->events();
    ASSERT_EQ(events.size(), 200u);
    int next[4] = {0, 0, 0, 0};
    for (const auto& event : events) {
        const int t = event.name[1] - '0';
        EXPECT_EQ((*event.attributes)["i"], next[t]++);
    }
}

}  // namespace
