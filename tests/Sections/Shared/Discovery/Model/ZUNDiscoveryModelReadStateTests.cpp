#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "Platform/Foundation/NSDate.h"
#include "Platform/Foundation/NSDateFormatter.h"
#include "Platform/Foundation/NSTimeZone.h"
#include "Platform/Foundation/PlatformClock.h"
#include "PlatformTest.h"
#include "Sections/Shared/Discovery/Model/ZUNDiscoveryModelReadState.h"
#include "Sections/Shared/Discovery/Model/ZUNNewsModel.h"
#include "Sections/Shared/Media/Model/ZUNDiscoveryModel.h"
#include "Sections/Shared/Media/Model/ZUNVideoModel.h"
#include "Support/Database/DatabaseQueue.h"
#include "Support/Database/DatabaseResultSet.h"

namespace {

class ZUNDiscoveryModelReadStateTest : public PlatformTest {
protected:
    std::string path() const { return (sandboxRoot() / "ZUNDiscoveryModelVisitedState.db").string(); }
    std::shared_ptr<ZUNDiscoveryModelReadStateStore> open() {
        return std::make_shared<ZUNDiscoveryModelReadStateStore>(path());
    }
    // A store whose directory does not exist: it cannot open.
    std::shared_ptr<ZUNDiscoveryModelReadStateStore> unavailable() {
        return std::make_shared<ZUNDiscoveryModelReadStateStore>((sandboxRoot() / "missing" / "x.db").string());
    }
    static std::shared_ptr<ZUNDiscoveryModel> item(std::string target) {
        auto model = std::make_shared<ZUNDiscoveryModel>();
        model->target = std::move(target);
        return model;
    }
    // Fetches and waits for the answer.
    std::optional<bool> fetch(const std::shared_ptr<ZUNDiscoveryModel>& model,
                              const std::shared_ptr<ZUNDiscoveryModelReadStateStore>& store) {
        std::optional<bool> answer;
        ZUNDiscoveryModelFetchVisitedState(
            model, [&](bool visited) { answer = visited; }, store);
        EXPECT_TRUE(runUntil([&] { return answer.has_value(); }));
        return answer;
    }
    // The rows of the file: (uniqueID, visitedDate).
    std::vector<std::pair<std::string, std::string>> rows(ZUNDiscoveryModelReadStateStore& store) {
        std::vector<std::pair<std::string, std::string>> result;
        store.visitedStateDataBase()->inDatabase([&](Database& db) {
            auto rs = db.executeQuery("SELECT uniqueID, visitedDate FROM ZUNDiscoveryModelVisitedState");
            while (rs && rs->next()) {
                result.emplace_back(rs->stringForColumn(0).value_or(""), rs->stringForColumn(1).value_or(""));
            }
        });
        return result;
    }
    static std::string today() {
        NSDateFormatter formatter;
        formatter.setDateFormat("yyyy-MM-dd");
        return formatter.stringFromDate(NSDate::date());
    }
};

TEST_F(ZUNDiscoveryModelReadStateTest, VisitsSurviveARestartAndAreSharedByTarget) {
    {
        auto store = open();
        std::optional<bool> written;
        ZUNDiscoveryModelSetVisitedStateWithCompletion(
            item("article-7"), [&](bool ok) { written = ok; }, store);
        ASSERT_TRUE(runUntil([&] { return written.has_value(); }));
        EXPECT_TRUE(*written);
    }
    auto store = open();  // the app started again
    // A news item and a video with one target share one read state.
    struct Case {
        const char* name;
        std::shared_ptr<ZUNDiscoveryModel> model;
        bool visited;
        unsigned long state;
    };
    const Case cases[] = {
        {"item", item("article-7"), true, 2},
        {"news", std::make_shared<ZUNNewsModel>(), true, 2},
        {"video", std::make_shared<ZUNVideoModel>(), true, 2},
        {"other target", item("article-8"), false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.model->target) c.model->target = "article-7";
        EXPECT_EQ(fetch(c.model, store), c.visited);
        EXPECT_EQ(c.model->visitedState, c.state);
    }
}

TEST_F(ZUNDiscoveryModelReadStateTest, AKnownStateIsAnsweredAtOnceWithoutTheStore) {
    auto store = unavailable();
    auto model = item("a");
    ZUNDiscoveryModelSetVisitedStateWithCompletion(model, nullptr, store);
    std::optional<bool> answer;
    ZUNDiscoveryModelFetchVisitedState(
        model, [&](bool visited) { answer = visited; }, store);
    EXPECT_EQ(answer, true);  // synchronously
    ASSERT_TRUE(settle([] { return true; }));
    EXPECT_EQ(model->visitedState, 2u);  // kept in memory though nothing was stored
}

TEST_F(ZUNDiscoveryModelReadStateTest, TwoLookupsUnderWayAreBothAnswered) {
    auto store = open();
    ASSERT_TRUE(store->setVisitedStateForUniqueId("t"));
    auto model = item("t");
    std::vector<bool> answers;
    ZUNDiscoveryModelFetchVisitedState(
        model, [&](bool v) { answers.push_back(v); }, store);
    ZUNDiscoveryModelFetchVisitedState(
        model, [&](bool v) { answers.push_back(v); }, store);
    ASSERT_TRUE(runUntil([&] { return answers.size() == 2; }));
    EXPECT_EQ(answers, (std::vector<bool>{true, true}));
    EXPECT_EQ(model->visitedState, 2u);
}

TEST_F(ZUNDiscoveryModelReadStateTest, ALateLookupNeverMakesAVisitedItemUnvisited) {
    // The lookup answers "not visited" (nothing stored), after the item was tapped.
    auto store = unavailable();
    auto model = item("late");
    std::optional<bool> answer;
    ZUNDiscoveryModelFetchVisitedState(
        model, [&](bool visited) { answer = visited; }, store);
    ZUNDiscoveryModelSetVisitedStateWithCompletion(model, nullptr, store);
    ASSERT_TRUE(runUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(answer, true);
    EXPECT_EQ(model->visitedState, 2u);
}

TEST_F(ZUNDiscoveryModelReadStateTest, AVisitOnAnotherDayUpdatesTheOneRow) {
    auto store = open();
    ASSERT_TRUE(store->setVisitedStateForUniqueId("t"));
    const std::string first = today();
    advance(86400);
    ASSERT_NE(today(), first);
    ASSERT_TRUE(store->setVisitedStateForUniqueId("t"));
    EXPECT_EQ(rows(*store), (std::vector<std::pair<std::string, std::string>>{{"t", today()}}));
}

TEST_F(ZUNDiscoveryModelReadStateTest, TheVisitDateIsTheDevicesCalendarDate) {
    // Local dates in the device's zone; the last days of a year keep its
    // number (not that of the week the days belong to).
    struct Case {
        const char* zone;
        double wallTime;
        const char* date;
    };
    const Case cases[] = {
        {"Asia/Shanghai", 1767195000, "2025-12-31"},     // 23:30 on 31 December (15:30 UTC)
        {"Asia/Shanghai", 1767140000, "2025-12-31"},     // 08:13 local, the 31st in UTC too
        {"America/New_York", 1767229200, "2025-12-31"},  // 20:00 local, already 1 January in UTC
        {"Asia/Shanghai", 1767229200, "2026-01-01"},     // 09:00 local
    };
    auto store = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.date);
        const auto zone = NSTimeZone::timeZoneWithName(c.zone);
        ASSERT_TRUE(zone);
        NSTimeZone::setSystemTimeZone(*zone);
        PlatformClock::setWallTime(c.wallTime);
        ASSERT_TRUE(store->setVisitedStateForUniqueId("t"));
        EXPECT_EQ(rows(*store), (std::vector<std::pair<std::string, std::string>>{{"t", c.date}}));
    }
}

TEST_F(ZUNDiscoveryModelReadStateTest, EmptyTargetsAndAnUnavailableStoreAnswerFalse) {
    struct Case {
        const char* name;
        bool available;
        std::string target;
    };
    for (const Case& c : {Case{"empty target", true, ""}, Case{"unavailable", false, "t"}}) {
        SCOPED_TRACE(c.name);
        auto store = c.available ? open() : unavailable();
        EXPECT_FALSE(store->setVisitedStateForUniqueId(c.target));
        EXPECT_FALSE(store->visitedForUniqueId(c.target));
        auto model = item(c.target);
        EXPECT_EQ(fetch(model, store), false);
        EXPECT_EQ(model->visitedState, 1u);
        if (c.available) {
            EXPECT_TRUE(rows(*store).empty());
        }
    }
    EXPECT_EQ(unavailable()->visitedStateDataBase(), nullptr);
}

}  // namespace
