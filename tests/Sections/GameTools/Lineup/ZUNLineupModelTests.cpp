#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Controls/ZUNDateManager.h"
#include "General/Web/Share/ZUNShareWebPageModel.h"
#include "PlatformTest.h"
#include "Sections/GameTools/HeroForm/ZUNHeroFormModel.h"
#include "Sections/GameTools/Lineup/ZUNLineupModel.h"
#include "Support/Model/JSONAdapter.h"

namespace {

// A game's record that answers a plain formation model (the hook only).
class FormationLineup : public ZUNLineupModel {
public:
    std::shared_ptr<ZUNHeroFormModel> createHeroFormModel() const override {
        return std::make_shared<ZUNHeroFormModel>();
    }
    static const JSONModelClass& modelClass() {
        static const JSONModelClass& cls =
            JSONModelClassBuilder<FormationLineup>("FormationLineup", &ZUNLineupModel::modelClass()).build();
        return cls;
    }
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};

Json lineupObject() {
    return Json{
        {"_id", "l1"},
        {"like_count", 12},
        {"comment_count", 3},
        {"have_liked", 1},
        {"have_bookmarked", true},
        {"title", "三国骑兵流"},
        {"desc", "前排坦克，后排输出"},
        {"share_data", {{"title", "分享标题"}, {"url", "http://share.lantingmail.com/l1"}}},
        {"create_time", 1700000000},
        {"time", 1700000100},
        {"type", 1},
        {"player", {{"_id", "u1"}, {"nickname", "阿甲"}}},
        {"lineup", Json::array({{{"id", "h1"}, {"pos", 1}}, {{"id", "h2"}, {"pos", 0}}, {{"id", "h3"}, {"pos", 3}}})}};
}

class LineupRecord : public PlatformTest {};

TEST_F(LineupRecord, ReadsTheServersObject) {
    auto record = JSONAdapter::modelOfClass<FormationLineup>(lineupObject());
    ASSERT_TRUE(record);
    EXPECT_EQ(record->identifier, "l1");
    EXPECT_EQ(record->likeCount, 12);
    EXPECT_EQ(record->commentCount, 3);
    EXPECT_TRUE(record->liked);
    EXPECT_TRUE(record->bookmarked);
    EXPECT_EQ(record->lineupName, "三国骑兵流");
    EXPECT_EQ(record->lineupDesc, "前排坦克，后排输出");
    ASSERT_TRUE(record->shareData);
    EXPECT_EQ(record->createTime, 1700000000);
    EXPECT_EQ(record->time, 1700000100);
    ASSERT_TRUE(record->player);
    EXPECT_EQ(record->player->userId, "u1");
    // Only the list sets the kind; the server's "type" is not read.
    EXPECT_EQ(record->type, 0u);
    EXPECT_FALSE(record->canNotBeLiked);
    EXPECT_FALSE(record->simpleDesc);
    EXPECT_FALSE(record->cellFrame);
}

// The slots stay as received; the formation gets the non-empty ones in order.
TEST_F(LineupRecord, FormationTakesTheNonEmptySlotsInOrder) {
    auto record = JSONAdapter::modelOfClass<FormationLineup>(lineupObject());
    ASSERT_TRUE(record);
    EXPECT_EQ(record->lineup().size(), 3u);
    ASSERT_TRUE(record->heroFormModel);
    EXPECT_EQ(record->heroFormModel->lineup(), Json::array({{{"id", "h1"}, {"pos", 1}}, {{"id", "h3"}, {"pos", 3}}}));

    struct Case {
        const char* name;
        Json lineup;
        Json formation;
    };
    const Case cases[] = {
        {"no slot filled", Json::array({{{"id", "h1"}, {"pos", 0}}}), Json::array()},
        {"missing pos", Json::array({{{"id", "h1"}}, {{"id", "h2"}, {"pos", "2"}}}),
         Json::array({{{"id", "h2"}, {"pos", "2"}}})},
        {"empty", Json::array(), Json::array()},
        {"not an array", Json("h1"), Json::array()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FormationLineup lineup;
        lineup.setLineup(c.lineup);
        ASSERT_TRUE(lineup.heroFormModel);
        EXPECT_EQ(lineup.heroFormModel->lineup(), c.formation);
    }
}

// Without the game's hooks: no formation and no layout, but the four time
// strings are made.
TEST_F(LineupRecord, TheBaseHasNoFormationOrLayoutButItsTimes) {
    auto record = JSONAdapter::modelOfClass<ZUNLineupModel>(lineupObject());
    ASSERT_TRUE(record);
    EXPECT_FALSE(record->heroFormModel);
    EXPECT_FALSE(record->descriptionStringAttributes());
    record->calculateFrameWithWidth(320);
    EXPECT_FALSE(record->cellFrame);
    auto dates = ZUNDateManager::manager();
    EXPECT_EQ(record->timeString, dates->serverTimeToDetailDisplayString(1700000100, true));
    EXPECT_EQ(record->simplifiedTimeString, dates->serverTimeToDetailDisplayString(1700000100, false));
    EXPECT_EQ(record->createTimeString, dates->serverTimeToDetailDisplayString(1700000000, true));
    EXPECT_EQ(record->simplifiedCreateTimeString, dates->serverTimeToDetailDisplayString(1700000000, false));
}

// Values of the wrong kind: a count that is no number fails the record; a
// share object or slot list that cannot be read only goes missing.
TEST_F(LineupRecord, ValuesOfTheWrongKind) {
    struct Case {
        const char* name;
        const char* key;
        Json value;
        bool maps;
    };
    const Case cases[] = {
        {"null count", "like_count", nullptr, true},
        {"count as object", "like_count", Json::object(), false},
        {"share data a text", "share_data", "x", true},
        {"lineup an object", "lineup", Json::object(), true},
        {"id a number", "_id", 7, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Json object = lineupObject();
        object[c.key] = c.value;
        auto record = JSONAdapter::modelOfClass<FormationLineup>(object);
        EXPECT_EQ(static_cast<bool>(record), c.maps);
    }
}

}  // namespace
