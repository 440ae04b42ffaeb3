/*
 * Checks the bonus summary computed for the generals of a line-up: the arm bonus, the title of a
 * matching group, the lowest speed and the sums of siege and cost. Heroes and groups are installed
 * as game files, the ids go in as a list or inside a line-up record, and the summary comes back
 * later through a completion. Most tests therefore run the loop until the completion has been
 * called. Where no summary can be made, the completion still runs and gets null.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../Model/PRXEGameDataFiles.h"
#include "PlatformTest.h"
#include "Sections/GameTools/PRXE/Bonus/ZUNDetailOfAttributeModel.h"
#include "Sections/GameTools/PRXE/Model/ZUNPRXEGeneralModel.h"
#include "Sections/GameTools/PRXE/Model/ZUNPRXELineupModel.h"

namespace {

// Generals 1-3 ride horses ("骑"), 4 is a bowman, 5 a footman, 6 has no arm.
// Group 10 has an empty name; group 11 spreads 1, 2, 3 over its lists;
// group 12 holds them too but comes later.
class PRXEAttributeBonus : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        PRXEGameDataFiles::installHeroes(Json::array({
            {{"id", 1}, {"name", "甲"}, {"type", "骑"}, {"speed", 18}, {"siege", 3}, {"cost", 3.5}},
            {{"id", 2}, {"name", "乙"}, {"type", "骑"}, {"speed", 15}, {"siege", 4}, {"cost", 2}},
            {{"id", 3}, {"name", "丙"}, {"type", "骑"}, {"speed", 20}, {"siege", 5}, {"cost", 1.5}},
            {{"id", 4}, {"name", "丁"}, {"type", "弓"}, {"speed", 30}, {"siege", 1}, {"cost", 4}},
            {{"id", 5}, {"name", "戊"}, {"type", "步"}, {"speed", 25}, {"siege", 2}, {"cost", 2.5}},
            {{"id", 6}, {"name", "己"}, {"speed", 9}},
        }));
        // Groups 10 and 13 both hold 1, 2 and 4, but one lacks a name and the other an attr text.
        // Group 11 also lists a "9" that is no installed general, so a group may have more members
        // than the line-up. Group 14 has 4 as a number among texts.
        PRXEGameDataFiles::installGroups(Json::array({
            {{"groupId", 10}, {"groupDesc", {{"name", ""}, {"attr", "统率+1"}}}, {"groupImgId", {"1", "2", "4"}}},
            {{"groupId", 11},
             {"groupDesc", {{"name", "三骑"}, {"attr", "速度+3"}}},
             {"groupImgId", {"1"}},
             {"groupImgId2", {"2"}},
             {"groupImgId3", {"3", "9"}}},
            {{"groupId", 12}, {"groupDesc", {{"name", "后来"}, {"attr", "无用"}}}, {"groupImgId", {"1", "2", "3"}}},
            {{"groupId", 13}, {"groupDesc", {{"name", "名"}, {"attr", ""}}}, {"groupImgId", {"1", "2", "4"}}},
            {{"groupId", 14}, {"groupDesc", {{"name", "弓步"}, {"attr", "攻城+2"}}}, {"groupImgId", {4, "5", "3"}}},
        }));
    }

    // Turns the asynchronous call into a plain one for the tests. The completion writes to locals
    // of this function, so it must have run before the return. The two flags keep "finished with
    // null" apart from "never finished".
    static std::shared_ptr<ZUNDetailOfAttributeModel> summaryOf(const std::optional<std::vector<std::string>>& ids) {
        bool done = false;
        std::shared_ptr<ZUNDetailOfAttributeModel> summary;
        ZUNDetailOfAttributeModel::getDetailOfAttributeModelWithHeroIDs(
            ids, [&](std::shared_ptr<ZUNDetailOfAttributeModel> model) {
                summary = std::move(model);
                done = true;
            });
        EXPECT_FALSE(done);  // never inside the call
        EXPECT_TRUE(runUntil([&] { return done; }));
        return summary;
    }
};

TEST_F(PRXEAttributeBonus, ArmAndTitleTextsFollowTheGeneralsAndTheFirstFullGroup) {
    struct Case {
        const char* label;
        std::vector<std::string> ids;
        std::string arms;
        std::string name;
    };
    // The text expected whenever fewer than two generals share an arm.
    const std::string noArms = "配置不少于2个相同兵种武将可激活";
    const Case cases[] = {
        {"two of one arm, third position empty", {"1", "2"}, "攻击提高 5%，速度提高5%，甲、乙享受加成", "无"},
        {"three of one arm in one group spread over its lists",
         {"1", "2", "3"},
         "攻击提高 10%，速度提高10%，甲、乙、丙享受加成",
         "三骑(加成属性：速度+3)"},
        {"two of three share an arm; group with an empty name is none",
         {"1", "2", "4"},
         "攻击提高 5%，速度提高5%，甲、乙享受加成",
         "无"},
        {"three different arms; a number in the id list does not match", {"3", "4", "5"}, noArms, "无"},
        {"a general without an arm shares it with nobody", {"1", "6"}, noArms, "无"},
        {"one general", {"4"}, noArms, "无"},
        {"order of the ids does not matter; the data's order names",
         {"3", "1", "2"},
         "攻击提高 10%，速度提高10%，甲、乙、丙享受加成",
         "三骑(加成属性：速度+3)"},
    };
    // Generals 1, 2 and 4 show the rule for arms: two ride horses, so the bonus is 5% and names
    // just those two, while three riders raise it to 10%. Generals 1 and 2 alone get no title
    // although group 11 holds both.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto summary = summaryOf(c.ids);
        ASSERT_TRUE(summary);
        EXPECT_EQ(summary->arms, c.arms);
        EXPECT_EQ(summary->name, c.name);
        // The camp text does not depend on the generals and is the same for each line-up in the
        // table.
        EXPECT_EQ(summary->camp, "建造点将台&配置不少于2张同阵营武将可激活");
    }
}

TEST_F(PRXEAttributeBonus, SpeedIsTheMinimumSiegeAndCostTheSums) {
    // Speeds 18, 15 and 20 give 15; siege 3 + 4 + 5 gives 12, which is stored as attack; cost 3.5
    // + 2 + 1.5 gives 7.
    auto summary = summaryOf(std::vector<std::string>{"1", "2", "3"});
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->speed, 15u);
    EXPECT_EQ(summary->attack, 12u);
    EXPECT_DOUBLE_EQ(summary->cost, 7.0);

    // Siege is 3 + 1 = 4 and cost 3.5 + 4 = 7.5. Counting general 4 twice would give 5 and 11.5.
    summary = summaryOf(std::vector<std::string>{"1", "4", "4"});  // a general counts once
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->speed, 18u);
    EXPECT_EQ(summary->attack, 4u);
    EXPECT_DOUBLE_EQ(summary->cost, 7.5);
}

TEST_F(PRXEAttributeBonus, NoSummaryWithoutKnownGenerals) {
    EXPECT_EQ(summaryOf(std::nullopt), nullptr);
    EXPECT_EQ(summaryOf(std::vector<std::string>{"77", "78"}), nullptr);

    // A line-up whose general positions are all empty, and one of unknown generals.
    struct Case {
        const char* label;
        Json lineup;
        bool summary;
    };
    // Generals stand at pos 1, 5 and 9. The first case uses ids of real generals at pos 2 and 6,
    // where they are read as tactics, so no general is left.
    const Case cases[] = {
        {"tactics only", Json::array({{{"id", "1"}, {"pos", 2}}, {{"id", "2"}, {"pos", 6}}}), false},
        {"unknown generals", Json::array({{{"id", "77"}, {"pos", 1}}}), false},
        {"generals at 1, 5 and 9, ids as numbers and texts",
         Json::array(
             {{{"id", 1}, {"pos", 1}}, {{"id", "2"}, {"pos", "5"}}, {{"id", 3}, {"pos", 9}}, {{"id", 4}, {"pos", 3}}}),
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto record = ZUNPRXELineupModel::modelFromJSON({{"_id", "x"}, {"lineup", c.lineup}});
        bool done = false;
        std::shared_ptr<ZUNDetailOfAttributeModel> summary;
        ZUNDetailOfAttributeModel::getDetailOfAttributeModelWithLineupModel(
            record, [&](std::shared_ptr<ZUNDetailOfAttributeModel> model) {
                summary = std::move(model);
                done = true;
            });
        ASSERT_TRUE(runUntil([&] { return done; }));
        EXPECT_EQ(summary != nullptr, c.summary);
        if (summary) {
            // The title proves that exactly 1, 2 and 3 were collected: the numbers were turned
            // into texts, and id 4 at pos 3 was passed over.
            EXPECT_EQ(summary->name, "三骑(加成属性：速度+3)");
        }
    }
    EXPECT_EQ(ZUNDetailOfAttributeModel::getIdsWithLineupModel(Json::array({{{"id", 1}, {"pos", 1}}})),
              (std::vector<std::string>{"1"}));
    // A line-up that is not an array gives no list at all, rather than an empty one.
    EXPECT_EQ(ZUNDetailOfAttributeModel::getIdsWithLineupModel("1,5,9"), std::nullopt);
}

TEST_F(PRXEAttributeBonus, NothingWithoutACompletionAndNothingWithoutData) {
    // SetUp() only writes the files and fetches nothing, so a filled cache afterwards could only
    // come from this call.
    ZUNDetailOfAttributeModel::getDetailOfAttributeModelWithHeroIDs(std::vector<std::string>{"1"}, nullptr);
    runUntilIdle();
    EXPECT_EQ(ZUNPRXEGeneralModel::cachedHeros(), std::nullopt);  // no fetch was started
}

// Derives from PlatformTest directly, so the heroes and groups of the other fixture are not
// installed.
class PRXEAttributeBonusMissingData : public PlatformTest {};

TEST_F(PRXEAttributeBonusMissingData, AMissingGeneralFileGivesNoSummary) {
    bool done = false;
    // Starts with a real object, so the null at the end must have come from the completion.
    std::shared_ptr<ZUNDetailOfAttributeModel> summary = std::make_shared<ZUNDetailOfAttributeModel>();
    ZUNDetailOfAttributeModel::getDetailOfAttributeModelWithHeroIDs(
        std::vector<std::string>{"1", "2", "3"}, [&](std::shared_ptr<ZUNDetailOfAttributeModel> model) {
            summary = std::move(model);
            done = true;
        });
    ASSERT_TRUE(runUntil([&] { return done; }));
    EXPECT_EQ(summary, nullptr);
}

class PRXEAttributeBonusThreads : public PRXEAttributeBonus {};

// Computations started together each keep their own model.
TEST_F(PRXEAttributeBonusThreads, ComputationsStartedTogetherKeepTheirOwnModels) {
    std::vector<std::shared_ptr<ZUNDetailOfAttributeModel>> summaries(4);
    const std::vector<std::vector<std::string>> ids = {{"1", "2", "3"}, {"3", "4", "5"}, {"1", "2", "3"}, {"1", "2"}};
    int done = 0;
    // The index is captured by value because the loop variable is gone when the completions run.
    // The vector has its full size beforehand, so each completion writes to its own place in any
    // order.
    for (std::size_t i = 0; i < ids.size(); ++i) {
        ZUNDetailOfAttributeModel::getDetailOfAttributeModelWithHeroIDs(
            ids[i], [&, i](std::shared_ptr<ZUNDetailOfAttributeModel> model) {
                summaries[i] = std::move(model);
                ++done;
            });
    }
    // Waits for all four, since the completions refer to locals of this test.
    ASSERT_TRUE(runUntil([&] { return done == 4; }));
    // Runs 0 and 2 have the same ids, yet they must deliver two separate objects.
    EXPECT_NE(summaries[0], summaries[2]);
    EXPECT_EQ(summaries[0]->name, "三骑(加成属性：速度+3)");
    EXPECT_EQ(summaries[1]->name, "无");
    EXPECT_EQ(summaries[2]->name, "三骑(加成属性：速度+3)");
    EXPECT_EQ(summaries[3]->name, "无");
}

}  // namespace
