/*
 * Covers the small helpers under the HTTP layer: checks on the type of remote values, JSON to text
 * and back, the model base class, and running a block on the main thread. The first three are
 * plain calls without a fixture. The last needs the platform fixture, since queued blocks run only
 * when the test runs the main loop.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <thread>

#include "General/Base/HTTP/NSJSONSerialization+Enhanced.h"
#include "General/Base/HTTP/ZUNBaseModel.h"
#include "General/Base/HTTP/ZUNRemoteDataValidation.h"
#include "General/Base/HTTP/ZUNRunBlockOnMainThread.h"
#include "Platform/Foundation/NSThread.h"
#include "PlatformTest.h"
#include "Support/Model/JSONAdapter.h"

namespace {

// Empty strings, arrays and dictionaries count as invalid, but zero is a valid number. A boolean
// passes as a number, and "12" stays a string. A dictionary holding just a null is valid, as its
// values are not looked at.
TEST(ZUNRemoteDataValidationTest, ValidationTable) {
    struct Case {
        Json value;
        bool string, array, dictionary, number;
    };
    const Case cases[] = {
        {"text", true, false, false, false},
        {"", false, false, false, false},
        {0, false, false, false, true},
        {-2.5, false, false, false, true},
        {true, false, false, false, true},
        {"12", true, false, false, false},
        {Json::array(), false, false, false, false},
        {Json::array({1}), false, true, false, false},
        {Json::object(), false, false, false, false},
        {Json{{"k", nullptr}}, false, false, true, false},
        {nullptr, false, false, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(zun_isValidStringAsRemoteData(c.value), c.string) << c.value.dump();
        EXPECT_EQ(zun_isValidArrayAsRemoteData(c.value), c.array) << c.value.dump();
        EXPECT_EQ(zun_isValidDictionaryAsRemoteData(c.value), c.dictionary) << c.value.dump();
        EXPECT_EQ(zun_isValidNumberAsRemoteData(c.value), c.number) << c.value.dump();
    }
}

TEST(NSJSONSerializationEnhancedTest, TextOperations) {
    EXPECT_FALSE(JSONObjectWithString(std::nullopt));
    EXPECT_EQ(JSONObjectWithString("[1,2]"), Json::array({1, 2}));
    EXPECT_FALSE(JSONObjectWithString("not json"));
    EXPECT_FALSE(JSONObjectWithString("3"));  // the top level must be an object or an array
    NSErrorPtr error;
    EXPECT_FALSE(JSONObjectWithString("{", 0, &error));
    EXPECT_TRUE(error);

    EXPECT_EQ(stringWithJSONObject(Json{{"name", "a b"}}), "{\"name\":\"a b\"}");
    // The pretty form indents by two spaces and puts a space on both sides of the colon.
    EXPECT_EQ(stringWithJSONObject(Json{{"k", 1}}, NSJSONWritingPrettyPrinted), "{\n  \"k\" : 1\n}");
    EXPECT_FALSE(stringWithJSONObject(Json(nullptr)));
    // The failed parse above left an error here; without the reset, the check after the next call
    // would pass on that old one.
    error.reset();
    EXPECT_FALSE(stringWithJSONObject(Json("bare"), 0, &error));
    EXPECT_TRUE(error);
    EXPECT_EQ(stringWithJSONObject(Json{{"u", "中"}}), "{\"u\":\"中\"}");
}

class ZUNTestGameModel : public ZUNBaseModel {
public:
    std::string gameId;
    std::int64_t viewCount = 0;
    // Built once, on first use, and chained to the base's class description, which is what
    // isSubclassOf relies on. The third argument of each property is its key in the JSON.
    static const JSONModelClass& modelClass() {
        static const JSONModelClass& cls =
            JSONModelClassBuilder<ZUNTestGameModel>("ZUNTestGameModel", &ZUNBaseModel::modelClass())
                .property("gameId", &ZUNTestGameModel::gameId, "game_id")
                .property("viewCount", &ZUNTestGameModel::viewCount, "view_count")
                .build();
        return cls;
    }
    // Virtual, so code holding a model by its base class reaches the mapping of the actual class.
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};

TEST(ZUNBaseModelTest, BaseHasNoPropertiesAndSubclassesMapThroughIt) {
    EXPECT_TRUE(ZUNBaseModel::modelClass().properties().empty());
    EXPECT_TRUE(ZUNBaseModel::modelClass().JSONKeyPathsByPropertyKey().empty());
    // The unknown key is ignored, not an error, and writing the model back gives an empty object
    // rather than null.
    const auto base = JSONAdapter::modelOfClass<ZUNBaseModel>(Json{{"anything", 1}});
    ASSERT_TRUE(base);
    EXPECT_EQ(JSONAdapter::JSONDictionaryFromModel(*base), Json::object());

    const auto game = JSONAdapter::modelOfClass<ZUNTestGameModel>(Json{{"game_id", "g1"}, {"view_count", 0}});
    ASSERT_TRUE(game);
    EXPECT_TRUE(ZUNTestGameModel::modelClass().isSubclassOf(ZUNBaseModel::modelClass()));
    EXPECT_EQ(game->gameId, "g1");
    // The cast shows that a copy made through the base interface keeps the subclass, not just
    // equal values.
    EXPECT_TRUE(std::dynamic_pointer_cast<ZUNTestGameModel>(game->copy())->isEqual(*game));
}

class ZUNRunBlockOnMainThreadTest : public PlatformTest {};

TEST_F(ZUNRunBlockOnMainThreadTest, RunsAtOnceOnMainAndQueuesFromOtherThreads) {
    ZUNRunBlockOnMainThread(nullptr);  // nothing happens

    bool ranAtOnce = false;
    ZUNRunBlockOnMainThread([&] { ranAtOnce = true; });
    // No loop has run in between, so the block ran inside the call.
    EXPECT_TRUE(ranAtOnce);

    // Needs no lock: the blocks that append to it run on the main thread, which also reads it.
    std::vector<int> order;
    std::atomic<bool> returned{false};
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i) {
            // The index is captured by value, because the loop has moved on or ended by the time
            // the block runs.
            ZUNRunBlockOnMainThread([&order, i] {
                EXPECT_TRUE(NSThread::isMainThread());
                order.push_back(i);
            });
        }
        returned = true;
    });
    // The main thread is blocked in this join, so a helper that waited for its block to finish
    // would hang here.
    worker.join();  // the worker returned without the main thread running anything
    EXPECT_TRUE(returned);
    EXPECT_TRUE(order.empty());
    runUntilIdle();
    // Queued blocks keep the order in which the worker handed them over.
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
}

}  // namespace
