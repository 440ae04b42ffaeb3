/*
 * Checks the talent data of a school and the point budget that limits raising talents. The loading
 * tests write a JSON file with install, read it through initWithSchoolId and compare the entries
 * of each slot by identifier. The rules for slot opening and the four top items are static and
 * need no file. The budget tests share the one object that ZUNVMRTPoint::point() returns, so each
 * begins with beginWithCharacterLevel to replace whatever another test left in it.
 */
#include <gtest/gtest.h>

#include "Platform/UIKit/UIImage.h"
#include "Sections/GameTools/VMRT/Model/ZUNVMRTPoint.h"
#include "Sections/GameTools/VMRT/Model/ZUNVMRTTalentDBModel.h"
#include "VMRTPackageTest.h"

namespace {

class VMRTTalentData : public VMRTPackageTest {
protected:
    // The slot text comes before the required level here, the reverse of entry's order, so that a
    // test can name the slot and leave reqLv at "1".
    static Json talent(const std::string& id, const std::string& lv, const std::string& reqCul,
                       const std::string& reqLv = "1") {
        return entry(id, "天赋" + id, lv, reqLv, "", reqCul);
    }
    // The path is fixed to school 5, so a test that calls this has to load with
    // initWithSchoolId(5).
    void installTalents(const Json& entries) {
        install("u9-res/game/tzo/talents/5.json",
                Json{{"talents", {{"skills", entries}, {"strings", Json::array({"提升%s%%"})}}}});
    }
    // Keeps the order of the items, so comparing the result also checks that a slot lists its
    // entries in file order. An item with no identifier shows up as "?" instead of throwing.
    static std::vector<std::string> ids(const ZUNVMRTSkillItemModel::Array& items) {
        std::vector<std::string> result;
        for (const auto& item : items) result.push_back(item->identifier.value_or("?"));
        return result;
    }
};

// Slots by the exact "req_cul" text: no "60" entries leave the second slot
// empty while the later ones fill; "120" and "40 " belong to no slot.
TEST_F(VMRTTalentData, EntriesAreCutIntoFourSlots) {
    // The slots are interleaved in the file: b0 stands between a0 and a1, yet slot 0 must come out
    // as a0, a1.
    installTalents(Json::array({talent("a0", "0", "40"), talent("b0", "0", "80"), talent("a1", "1", "40"),
                                talent("c0", "0", "100"), talent("x0", "0", "120"), talent("y0", "0", "40 "),
                                talent("b1", "1", "80")}));
    auto db = ZUNVMRTTalentDBModel::initWithSchoolId(5);
    ASSERT_TRUE(db);
    EXPECT_EQ(ZUNVMRTTalentDBModel::group(), (std::vector<std::string>{"40", "60", "80", "100"}));
    const auto& slots = db->skillArrays();
    ASSERT_EQ(slots.size(), 4u);
    EXPECT_EQ(ids(slots[0]), (std::vector<std::string>{"a0", "a1"}));
    EXPECT_TRUE(slots[1].empty());
    EXPECT_EQ(ids(slots[2]), (std::vector<std::string>{"b0", "b1"}));
    EXPECT_EQ(ids(slots[3]), std::vector<std::string>{"c0"});
    EXPECT_EQ(&slots, &db->skillArrays());  // computed once

    auto entry = db->skillItemWithId("a1");
    ASSERT_TRUE(entry);
    // In the pattern "提升%s%%" the %s takes the value 1 and the doubled percent sign shrinks to
    // one.
    EXPECT_EQ(entry->descString, "提升1%");
}

// A slot's list at one level takes the exact "lv" text: "01" is listed at no
// level, yet raises the slot's highest level to 1.
TEST_F(VMRTTalentData, LevelsAreExactTexts) {
    // Two entries share slot 0 and level 0, and both must be listed. In slot 2 the level 2 entry
    // comes before level 0, so the highest level can't simply be that of the last entry.
    installTalents(Json::array({talent("a0", "0", "40"), talent("b0", "0", "40"), talent("a01", "01", "40"),
                                talent("c2", "2", "80"), talent("c0", "0", "80")}));
    auto db = ZUNVMRTTalentDBModel::initWithSchoolId(5);
    EXPECT_EQ(ids(db->entriesOfSlot(0, 0)), (std::vector<std::string>{"a0", "b0"}));
    EXPECT_TRUE(db->entriesOfSlot(0, 1).empty());
    EXPECT_EQ(db->maxLevelOfSlot(0), 1);
    // An empty slot reports 0, the same as a slot that has only level 0 entries.
    EXPECT_EQ(db->maxLevelOfSlot(1), 0);
    EXPECT_EQ(db->maxLevelOfSlot(2), 2);
    EXPECT_EQ(ids(db->entriesOfSlot(2, 2)), std::vector<std::string>{"c2"});
    // Index 4 is one past the last slot and must give an empty list and level 0.
    EXPECT_TRUE(db->entriesOfSlot(4, 0).empty());
    EXPECT_EQ(db->maxLevelOfSlot(4), 0);
}

TEST_F(VMRTTalentData, MissingFileGivesFourEmptySlots) {
    // No talent file is installed for 42, yet an object must still come back, so callers can read
    // four empty slots without a null check.
    auto db = ZUNVMRTTalentDBModel::initWithSchoolId(42);
    ASSERT_TRUE(db);
    EXPECT_TRUE(db->skills.empty());
    ASSERT_EQ(db->skillArrays().size(), 4u);
    for (std::size_t slot = 0; slot < 4; ++slot) {
        EXPECT_TRUE(db->skillArrays()[slot].empty());
        EXPECT_EQ(db->maxLevelOfSlot(slot), 0);
    }
    // The skill file's key paths are not the talent file's.
    install("u9-res/game/tzo/talents/6.json",
            Json{{"skills", {{"skills", Json::array({talent("a0", "0", "40")})}, {"strings", {"%s"}}}}});
    EXPECT_TRUE(ZUNVMRTTalentDBModel::initWithSchoolId(6)->skills.empty());
}

TEST_F(VMRTTalentData, SlotsOpenAt40To100) {
    struct Case {
        std::int64_t level;
        bool open[4];
    };
    // Each threshold is tried one level below and exactly on it, such as 59 and 60 for the second
    // slot; 180 shows that slots stay open far above the last one.
    const Case cases[] = {
        {0, {false, false, false, false}}, {39, {false, false, false, false}}, {40, {true, false, false, false}},
        {59, {true, false, false, false}}, {60, {true, true, false, false}},   {79, {true, true, false, false}},
        {80, {true, true, true, false}},   {99, {true, true, true, false}},    {100, {true, true, true, true}},
        {180, {true, true, true, true}},
    };
    for (const auto& c : cases) {
        for (std::int64_t slot = 0; slot < 4; ++slot) {
            EXPECT_EQ(ZUNVMRTTalentDBModel::isSlotOpen(slot, c.level), c.open[slot]) << c.level << " slot " << slot;
        }
        EXPECT_FALSE(ZUNVMRTTalentDBModel::isSlotOpen(4, c.level));
        EXPECT_FALSE(ZUNVMRTTalentDBModel::isSlotOpen(-1, c.level));
    }
}

TEST_F(VMRTTalentData, TopItemsOfTheFourSlots) {
    const char* const names[] = {"天赋一", "天赋二", "天赋三", "天赋四"};
    for (std::int64_t index = 0; index < 4; ++index) {
        auto item = ZUNVMRTTalentTopItemData::initWithIndex(index);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->name, names[index]);
    }
    // Indexes outside 0 to 3 give null.
    EXPECT_FALSE(ZUNVMRTTalentTopItemData::initWithIndex(4));
    EXPECT_FALSE(ZUNVMRTTalentTopItemData::initWithIndex(-1));
}

// One budget equal to the character level, shared by the four slots.
TEST_F(VMRTTalentData, PointsFollowTheRules) {
    auto point = ZUNVMRTPoint::point();
    ASSERT_EQ(point, ZUNVMRTPoint::point());
    point->beginWithCharacterLevel(65);
    EXPECT_EQ(point->availablePoint(), 65);
    EXPECT_EQ(point->currentPoint(), 0);
    EXPECT_EQ(point->pointsLeft(), 65);

    struct Case {
        const char* label;
        std::int64_t spent, slotLevel, maxLevel, rowRequest;
        std::optional<std::int64_t> nextRequest;
        bool accepted;
    };
    // With 65 as budget, a raise is refused for its requests only if the next level asks more than
    // 65 and the row asks 65 or more. So next 70 with row 65 fails, while next 70 with row 60
    // passes, as does next 65 with row 65.
    const Case cases[] = {
        {"a free point, below the highest level", 0, 0, 5, 40, 45, true},
        {"the slot at its highest level", 0, 5, 5, 40, 45, false},
        {"all points spent", 65, 0, 5, 40, 45, false},
        {"one point left", 64, 0, 5, 40, 45, true},
        {"next level asks too much, row needs the budget", 0, 1, 5, 65, 70, false},
        {"next level asks too much, row needs more", 0, 1, 5, 66, 70, false},
        {"next level asks too much, row needs less", 0, 1, 5, 60, 70, true},
        {"next level asks exactly the budget", 0, 1, 5, 65, 65, true},
        {"next level lists nothing", 0, 1, 5, 65, std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Resets the count that an accepted raise in the row before has changed. The final count
        // also shows that canRaise spends nothing: from 64 it must end at 65, not 66.
        point->setCurrentPoint(c.spent);
        EXPECT_EQ(point->canRaise(c.slotLevel, c.maxLevel, c.rowRequest, c.nextRequest), c.accepted);
        EXPECT_EQ(point->raise(c.slotLevel, c.maxLevel, c.rowRequest, c.nextRequest), c.accepted);
        EXPECT_EQ(point->currentPoint(), c.spent + (c.accepted ? 1 : 0));
    }

    point->setCurrentPoint(3);
    EXPECT_FALSE(point->lower(0));  // minus at level 0 does nothing
    EXPECT_EQ(point->currentPoint(), 3);
    EXPECT_TRUE(point->lower(1));
    EXPECT_EQ(point->currentPoint(), 2);

    // A second chooser starts again with its own level as budget.
    point->beginWithCharacterLevel(40);
    EXPECT_EQ(point->availablePoint(), 40);
    EXPECT_EQ(point->currentPoint(), 0);
}

// Two slots share the budget: with A - 2 points held elsewhere a slot rises
// two levels at most, whatever its highest level.
TEST_F(VMRTTalentData, SlotsShareTheBudget) {
    auto point = ZUNVMRTPoint::point();
    point->beginWithCharacterLevel(10);
    point->setCurrentPoint(8);
    // The slot's level is kept here because raise takes it as an argument and changes only the
    // shared count.
    std::int64_t level = 0;
    while (point->raise(level, 5, 1, std::nullopt)) ++level;
    // The count goes 8, 9, 10, and the third raise is refused although the slot is at 2 of 5.
    EXPECT_EQ(level, 2);
    EXPECT_EQ(point->pointsLeft(), 0);
}

}  // namespace
