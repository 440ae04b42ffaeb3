/*
 * Checks how a line-up, a JSON array of id and position pairs, is built from picked heroes, stored
 * in a model and cut down to the entries that have a place. Positions run from 1 to 9. The helpers
 * make heroes and entries whose ids follow one pattern, so the case tables can compare whole JSON
 * arrays instead of single fields. Building goes through the KDLW model's static factory, cutting
 * down through the base model, and reading through the JSON adapter.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "PlatformTest.h"
#include "Sections/GameTools/HeroForm/ZUNHeroFormModel.h"
#include "Sections/GameTools/KDLW/Heroes/Model/ZUNKDLWHeroFormModel.h"
#include "Sections/GameTools/KDLW/Heroes/Model/ZUNKDLWHeroModel.h"
#include "Support/Model/JSONAdapter.h"

namespace {

class HeroFormModel : public PlatformTest {};

std::vector<std::shared_ptr<ZUNKDLWHeroModel>> heroes(std::size_t count) {
    std::vector<std::shared_ptr<ZUNKDLWHeroModel>> list;
    // Ids count from 1, so a hero's number equals the position it is expected to get: the third
    // hero is "h3" and lands at position 3.
    for (std::size_t i = 0; i < count; ++i) {
        auto hero = std::make_shared<ZUNKDLWHeroModel>();
        hero->idString = "h" + std::to_string(i + 1);
        list.push_back(hero);
    }
    return list;
}

Json entry(const std::string& id, long pos) {
    return Json{{"id", id}, {"pos", pos}};
}

TEST_F(HeroFormModel, PickedHeroesFillTheFrontColumnFirstInPickOrderAndNeverMoreThanNineSlots) {
    struct Case {
        std::size_t picked;
        Json expected;
    };
    const Case cases[] = {
        {0, Json::array()},
        {2, Json::array({entry("h1", 1), entry("h2", 2)})},
        {6,
         Json::array({entry("h1", 1), entry("h2", 2), entry("h3", 3), entry("h4", 4), entry("h5", 5), entry("h6", 6)})},
        // The grid has nine places: the tenth and eleventh hero have none.
        {11, Json::array({entry("h1", 1), entry("h2", 2), entry("h3", 3), entry("h4", 4), entry("h5", 5),
                          entry("h6", 6), entry("h7", 7), entry("h8", 8), entry("h9", 9)})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picked);
        auto model = ZUNKDLWHeroFormModel::heroFormModelFromPickedHeroModels(heroes(c.picked));
        // Zero picked heroes still give a model, one with an empty line-up; null would fail here
        // before the line-up is read.
        ASSERT_TRUE(model);
        EXPECT_EQ(model->lineup(), c.expected);
    }
}

TEST_F(HeroFormModel, TheBaseRecordBuildsNoFormation) {
    EXPECT_EQ(ZUNHeroFormModel::heroFormModelFromPickedHeroModels({std::make_shared<ZUNKDLWHeroModel>()}), nullptr);
}

TEST_F(HeroFormModel, PlacedEntriesKeepOnlyThoseWithASlot) {
    struct Case {
        const char* name;
        Json lineup;
        Json placed;
    };
    // Entries come back unchanged: the position text "2" is read as 2 to find the slot but stays a
    // text in the result. In the last case "a" and "c" both claim position 4, so "a" is dropped
    // and "c" holds it.
    const Case cases[] = {
        {"positions 1, 0, 3, 10 keep 1 and 3",
         Json::array({entry("a", 1), entry("b", 0), entry("c", 3), entry("d", 10)}),
         Json::array({entry("a", 1), entry("c", 3)})},
        {"negative and huge positions", Json::array({entry("a", -1), entry("b", 9), entry("c", 1L << 40)}),
         Json::array({entry("b", 9)})},
        {"a numeric text reads as its number", Json::array({Json{{"id", "a"}, {"pos", "2"}}}),
         Json::array({Json{{"id", "a"}, {"pos", "2"}}})},
        {"no id text, no readable position, no object",
         Json::array({Json{{"pos", 1}}, Json{{"id", 7}, {"pos", 2}}, Json{{"id", "c"}},
                      Json{{"id", "d"}, {"pos", Json::object()}}, Json("e"), Json()}),
         Json::array()},
        {"a later entry of the same position takes its place",
         Json::array({entry("a", 4), entry("b", 2), entry("c", 4)}), Json::array({entry("b", 2), entry("c", 4)})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ZUNHeroFormModel model;
        model.setLineup(c.lineup);
        EXPECT_EQ(Json(model.placedEntries()), c.placed);
    }
}

TEST_F(HeroFormModel, LineupIsAlwaysAnArrayAndIsReadFromJSON) {
    ZUNHeroFormModel model;
    EXPECT_EQ(model.lineup(), Json::array());
    // An object is not an array, so storing it leaves the line-up empty instead of holding the
    // object.
    model.setLineup(Json{{"id", "a"}});
    EXPECT_EQ(model.lineup(), Json::array());

    auto read = JSONAdapter::modelOfClass<ZUNKDLWHeroFormModel>(Json{{"lineup", Json::array({entry("a", 5)})}});
    ASSERT_TRUE(read);
    EXPECT_EQ(read->lineup(), Json::array({entry("a", 5)}));
    auto odd = JSONAdapter::modelOfClass<ZUNKDLWHeroFormModel>(Json{{"lineup", "1,2"}});
    // A line-up of the wrong type does not fail the whole read: the model is made, with an empty
    // line-up.
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->lineup(), Json::array());
}

}  // namespace
