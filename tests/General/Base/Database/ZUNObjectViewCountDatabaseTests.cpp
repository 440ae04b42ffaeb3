#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "General/Base/Database/ZUNObjectViewCountDatabase.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/NSPathUtilities.h"
#include "Platform/Foundation/NSThread.h"
#include "PlatformTest.h"

namespace {

struct Posted {
    std::string type;
    std::string identifier;
    std::int64_t viewCount;
    bool onMain;
    bool operator==(const Posted&) const = default;
};

// A model with a view count, as the list models carry it.
class CountedItem : public NSObject {
public:
    CountedItem(std::string type, std::string id, std::int64_t count)
        : type(std::move(type)), identifier(std::move(id)), viewCount(count) {}
    std::string type;
    std::string identifier;
    std::int64_t viewCount;
};

class ZUNObjectViewCountDatabaseTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        token_ = NSNotificationCenter::defaultCenter()->addObserverForName(
            ZUNObjectViewCountIncreasedNotificationName, nullptr, nullptr, [this](const NSNotification& n) {
                const Json& info = n.userInfo();
                posted.push_back({info[ZUNObjectViewCountIncreasedNotificationTypeKey].get<std::string>(),
                                  info[ZUNObjectViewCountIncreasedNotificationIdentifierKey].get<std::string>(),
                                  info[ZUNObjectViewCountIncreasedNotificationViewCountKey].get<std::int64_t>(),
                                  NSThread::isMainThread()});
            });
    }
    void TearDown() override {
        NSNotificationCenter::defaultCenter()->removeObserver(token_);
        PlatformTest::TearDown();
    }
    std::shared_ptr<ZUNObjectViewCountDatabase> open() {
        const std::string support =
            NSSearchPathForDirectoriesInDomains(NSApplicationSupportDirectory, NSUserDomainMask, true).front();
        return std::make_shared<ZUNObjectViewCountDatabase>(support + "/ZUNObjectViewCountDatabaseName.db");
    }
    // Records server counts for the pairs and answers the results.
    std::vector<std::int64_t> record(ZUNObjectViewCountDatabase& database, std::vector<std::string> pairs,
                                     std::vector<std::int64_t> counts) {
        std::optional<std::vector<std::int64_t>> results;
        database.increaseViewCountForObjectTypeAndIdentifiers(
            pairs, counts, [&](const auto&, const std::vector<std::int64_t>& r) { results = r; });
        EXPECT_TRUE(runUntil([&] { return results.has_value(); }));
        runUntilIdle();
        return results.value_or(std::vector<std::int64_t>{});
    }
    std::vector<Posted> posted;

private:
    std::shared_ptr<NSObject> token_;
};

TEST_F(ZUNObjectViewCountDatabaseTest, TheLargerCountWinsAndOnlyChangesArePosted) {
    auto database = open();
    database->increaseViewCountForObject("a1", "video", ZUNObjectViewCountDatabase::Increase{125});
    runUntilIdle();
    posted.clear();
    struct Case {
        std::int64_t server;
        std::int64_t result;
        bool posts;
    };
    for (const Case& c : {Case{120, 125, false}, Case{130, 130, true}, Case{130, 130, false}}) {
        SCOPED_TRACE(c.server);
        posted.clear();
        EXPECT_EQ(record(*database, {"video", "a1"}, {c.server}), std::vector<std::int64_t>{c.result});
        if (c.posts) {
            EXPECT_EQ(posted, (std::vector<Posted>{{"video", "a1", c.result, true}}));
        } else {
            EXPECT_TRUE(posted.empty());
        }
    }
    // No row: stored and posted, also for 0.
    posted.clear();
    EXPECT_EQ(record(*database, {"activity", "n", "video", "a1"}, {0, 1}), (std::vector<std::int64_t>{0, 130}));
    EXPECT_EQ(posted, (std::vector<Posted>{{"activity", "n", 0, true}}));
}

TEST_F(ZUNObjectViewCountDatabaseTest, OwnViewsAddToTheStoredCountAndSurviveARestart) {
    {
        auto database = open();
        record(*database, {"expert-help", "q1"}, {10});
        posted.clear();
        database->increaseViewCountForObject("q1", "expert-help", ZUNObjectViewCountDatabase::Increase{1});
        database->increaseViewCountForObject("q1", "expert-help", ZUNObjectViewCountDatabase::Increase{1});
        runUntilIdle();
        EXPECT_EQ(posted, (std::vector<Posted>{{"expert-help", "q1", 11, true}, {"expert-help", "q1", 12, true}}));
    }
    auto restarted = open();
    EXPECT_EQ(record(*restarted, {"expert-help", "q1"}, {5}), std::vector<std::int64_t>{12});
}

TEST_F(ZUNObjectViewCountDatabaseTest, MismatchedListsAnswerTheServerCountsUnchanged) {
    auto database = open();
    EXPECT_EQ(record(*database, {"video", "a", "video"}, {3, 4}), (std::vector<std::int64_t>{3, 4}));
    EXPECT_EQ(record(*database, {}, {}), std::vector<std::int64_t>{});
    EXPECT_TRUE(posted.empty());
}

TEST_F(ZUNObjectViewCountDatabaseTest, ModelsShowTheLargerCountWhenTheSignalCompletes) {
    auto database = open();
    database->increaseViewCountForObject("v1", "video", ZUNObjectViewCountDatabase::Increase{50});
    auto stored = std::make_shared<CountedItem>("video", "v1", 20);
    auto fresh = std::make_shared<CountedItem>("video", "v2", 7);
    auto anonymous = std::make_shared<CountedItem>("", "", 3);
    std::vector<std::shared_ptr<NSObject>> models{stored, fresh, anonymous};
    auto field = [](const std::shared_ptr<NSObject>& m) { return std::static_pointer_cast<CountedItem>(m); };
    bool completed = false;
    bool completedOnMain = false;
    auto signal = database->updateForGeneralModels(
        models, [&](const auto& m) { return field(m)->type; }, [&](const auto& m) { return field(m)->identifier; },
        [&](const auto& m) { return field(m)->viewCount; },
        [&](const auto& m, std::int64_t count) { field(m)->viewCount = count; });
    signal->subscribeCompleted([&] {
        completed = true;
        completedOnMain = NSThread::isMainThread();
    });
    ASSERT_TRUE(runUntil([&] { return completed; }));
    EXPECT_TRUE(completedOnMain);
    EXPECT_EQ(stored->viewCount, 50);
    EXPECT_EQ(fresh->viewCount, 7);
    EXPECT_EQ(anonymous->viewCount, 3);
    runUntilIdle();
    ASSERT_FALSE(posted.empty());
    EXPECT_EQ(posted.back().type, "exception type");
    EXPECT_EQ(posted.back().identifier.rfind("exception identifier ", 0), 0u);

    // An empty list completes with no changes.
    bool emptyCompleted = false;
    database->updateForGeneralModels({}, nullptr, nullptr, nullptr, nullptr)->subscribeCompleted([&] {
        emptyCompleted = true;
    });
    EXPECT_TRUE(runUntil([&] { return emptyCompleted; }));
}

TEST_F(ZUNObjectViewCountDatabaseTest, ActivityCountsAreRecordedUnderTheirId) {
    auto database = open();
    bool completed = false;
    database->updateForDiscoveryActivityModel("act-7", 42)->subscribeCompleted([&] { completed = true; });
    ASSERT_TRUE(runUntil([&] { return completed; }));
    runUntilIdle();
    EXPECT_EQ(posted, (std::vector<Posted>{{"activity", "act-7", 42, true}}));
}

}  // namespace
