#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "General/Base/Database/ZUNObjectViewCountDatabase.h"
#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/NSPathUtilities.h"
#include "PlatformTest.h"
#include "Sections/Shared/Media/Model/ZUNObjectViewCountDatabase+Video.h"
#include "Sections/Shared/Media/Model/ZUNVideoItem.h"
#include "Sections/Shared/Media/Model/ZUNVideoModel.h"
#include "Support/Model/JSONAdapter.h"

namespace {

class VideoModels : public PlatformTest {};

TEST_F(VideoModels, OneServerObjectReadsAsEitherKind) {
    const Json object = Json::parse(R"({"_id": "v1", "title": "新手教程", "cover": "https://img.example.com/c.jpg",
        "duration": 125, "play_count": 3200, "play_url": "https://media.example.com/v1.mp4", "time": 1480000000,
        "like_count": 12, "width_present": 640, "height_present": 360, "type_icon": "https://img.example.com/t.png",
        "desc": "d", "type": "guide", "orientation": "landscape", "source": "官方", "label": "hot"})");
    auto item = JSONAdapter::modelOfClass<ZUNVideoItem>(object);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->videoId, "v1");
    EXPECT_EQ(item->name, "新手教程");
    EXPECT_EQ(item->coverURL, "https://img.example.com/c.jpg");
    EXPECT_EQ(item->videoURL, "https://media.example.com/v1.mp4");
    EXPECT_EQ(item->duration, 125);
    EXPECT_EQ(item->watchedCount, 3200);
    EXPECT_EQ(item->publishDate, 1480000000);
    EXPECT_EQ(item->likeCount, 12);
    EXPECT_EQ(item->widthPresent, 640);
    EXPECT_EQ(item->heightPresent, 360);
    EXPECT_EQ(item->typeIconURL, "https://img.example.com/t.png");
    EXPECT_EQ(item->desc, "d");
    EXPECT_EQ(item->type, "guide");
    EXPECT_EQ(item->source, "官方");
    EXPECT_TRUE(item->isLandscape());

    auto model = JSONAdapter::modelOfClass<ZUNVideoModel>(object);
    ASSERT_TRUE(model);
    EXPECT_EQ(model->identitfier, "v1");
    EXPECT_EQ(model->name, "新手教程");
    EXPECT_EQ(model->thumbURL, "https://img.example.com/c.jpg");
    EXPECT_EQ(model->duration, 125);
    EXPECT_EQ(model->playCount, 3200u);
    EXPECT_EQ(model->label, "hot");
}

TEST_F(VideoModels, AbsentKeysLeaveInitialValues) {
    auto item = JSONAdapter::modelOfClass<ZUNVideoItem>(Json{{"_id", "v"}});
    auto model = JSONAdapter::modelOfClass<ZUNVideoModel>(Json{{"_id", "v"}});
    ASSERT_TRUE(item && model);
    EXPECT_TRUE(item->watchedCount.is_null());
    EXPECT_FALSE(item->videoURL);
    EXPECT_FALSE(item->isLandscape());
    EXPECT_EQ(model->playCount, 0u);
    EXPECT_EQ(model->visitedState, 0u);
}

TEST_F(VideoModels, DiscoveryItemKeepsItsFeedFields) {
    auto model = JSONAdapter::modelOfClass<ZUNVideoModel>(
        Json{{"_id", "v"}, {"target", "t1"}, {"action", "open"}, {"entry", {{"type", "video"}}}});
    ASSERT_TRUE(model);
    EXPECT_EQ(model->target, "t1");
    EXPECT_EQ(model->action, "open");
    EXPECT_EQ(model->entry, (Json{{"type", "video"}}));
    const auto keys = ZUNVideoModel::modelClass().JSONKeyPathsByPropertyKey();
    EXPECT_EQ(keys.at("identitfier"), "_id");
    EXPECT_EQ(keys.at("target"), "target");
    EXPECT_EQ(keys.at("playCount"), "play_count");
}

TEST_F(VideoModels, ExtraInfoRowByPlayCountAndLabel) {
    struct Case {
        Json playCount;
        Json label;
        bool extra;
    };
    const Case cases[] = {
        {0, "recommend", false}, {0, "hot", true},       {0, "new", true},   {0, "Hot", false},
        {0, nullptr, false},     {1, "recommend", true}, {5, nullptr, true}, {"12", "x", true},
    };
    for (const auto& c : cases) {
        Json object{{"_id", "v"}, {"play_count", c.playCount}};
        if (!c.label.is_null()) object["label"] = c.label;
        auto model = JSONAdapter::modelOfClass<ZUNVideoModel>(object);
        ASSERT_TRUE(model) << object.dump();
        EXPECT_EQ(model->hasExtraInfo(), c.extra) << object.dump();
    }
}

TEST_F(VideoModels, OnlyTheExactLandscapeTextTurnsTheVideo) {
    const std::pair<const char*, bool> cases[] = {
        {"landscape", true}, {"Landscape", false}, {"LANDSCAPE", false}, {"portrait", false}, {"", false}};
    for (const auto& [text, landscape] : cases) {
        auto item = JSONAdapter::modelOfClass<ZUNVideoItem>(Json{{"orientation", text}});
        ASSERT_TRUE(item);
        EXPECT_EQ(item->isLandscape(), landscape) << text;
    }
}

TEST_F(VideoModels, WrittenRecordsReadBackEqual) {
    const Json list = Json::parse(R"([{"_id": "a", "play_count": 9, "orientation": "landscape"},
        {"_id": "b", "title": "t", "like_count": 2.5}, {"_id": 7}])");
    auto items = JSONAdapter::modelsOfClassLeavingOutFailures<ZUNVideoItem>(list);
    ASSERT_EQ(items.size(), 2u) << "an id that is not text does not map";
    for (int i = 0; i < 2; ++i) {
        auto again = JSONAdapter::modelOfClass<ZUNVideoItem>(JSONAdapter::JSONDictionaryFromModel(*items[i]));
        ASSERT_TRUE(again);
        EXPECT_TRUE(again->isEqual(*items[i]));
    }
}

// Both video kinds show the larger of the server's count and the one stored
// on the device under "video" and their id; a larger server count is stored.
TEST_F(VideoModels, ViewCountsAreTheLargerOfTheServersAndTheStoredOne) {
    const std::string support =
        NSSearchPathForDirectoriesInDomains(NSApplicationSupportDirectory, NSUserDomainMask, true).front();
    auto database = std::make_shared<ZUNObjectViewCountDatabase>(support + "/ZUNObjectViewCountDatabaseName.db");
    database->increaseViewCountForObject("seen", "video", ZUNObjectViewCountDatabase::Increase{40});
    database->increaseViewCountForObject("other-kind", "article", ZUNObjectViewCountDatabase::Increase{90});
    struct Case {
        const char* id;
        Json serverCount;  // as the record holds it
        std::int64_t shown;
    };
    const Case cases[] = {
        {"seen", 12, 40},      // the device counted more
        {"other-kind", 5, 5},  // a count of another type does not count
        {"new", 7, 7},         // nothing stored
        {"text", "33", 33},    // a count sent as text
    };
    std::vector<std::shared_ptr<ZUNVideoItem>> items;
    std::vector<std::shared_ptr<ZUNVideoModel>> models;
    for (const auto& c : cases) {
        auto item = std::make_shared<ZUNVideoItem>();
        item->videoId = c.id;
        item->watchedCount = c.serverCount;
        items.push_back(item);
        auto model = std::make_shared<ZUNVideoModel>();
        model->identitfier = c.id;
        model->playCount = static_cast<std::uint64_t>(JsonNumber::integerValue(c.serverCount));
        models.push_back(model);
    }
    bool itemsDone = false;
    updateForVideoItems(*database, items)->subscribeCompleted([&] { itemsDone = true; });
    ASSERT_TRUE(runUntil([&] { return itemsDone; }));
    // The models read what the items' update stored (the server's 33 for "text").
    bool modelsDone = false;
    updateForVideoModels(*database, models)->subscribeCompleted([&] { modelsDone = true; });
    ASSERT_TRUE(runUntil([&] { return modelsDone; }));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(items[i]->watchedCount, cases[i].shown) << cases[i].id;
        EXPECT_EQ(models[i]->playCount, static_cast<std::uint64_t>(cases[i].shown)) << cases[i].id;
    }
    // The larger server count was stored: a later list with a smaller one shows it.
    auto later = std::make_shared<ZUNVideoModel>();
    later->identitfier = "new";
    later->playCount = 1;
    bool laterDone = false;
    updateForVideoModels(*database, {later})->subscribeCompleted([&] { laterDone = true; });
    ASSERT_TRUE(runUntil([&] { return laterDone; }));
    EXPECT_EQ(later->playCount, 7u);
}

}  // namespace
