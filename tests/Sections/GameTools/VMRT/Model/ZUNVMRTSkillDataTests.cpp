#include <gtest/gtest.h>

#include "Sections/GameTools/VMRT/Model/ZUNVMRTSkillDBModel.h"
#include "Sections/GameTools/VMRT/Model/ZUNVMRTSkillModel.h"
#include "VMRTPackageTest.h"

namespace {

const std::string kSkillsOfSchool7 = "u9-res/game/tzo/skills/7.json";

class VMRTSkillData : public VMRTPackageTest {
protected:
    void installSkills(const Json& entries, const Json& strings) {
        install(kSkillsOfSchool7, Json{{"skills", {{"skills", entries}, {"strings", strings}}}});
    }
    static std::vector<std::string> ids(const ZUNVMRTSkillItemModel::Array& items) {
        std::vector<std::string> result;
        for (const auto& item : items) result.push_back(item->identifier.value_or("?"));
        return result;
    }
};

// For every skill the highest level the character level reaches; between
// equal levels the earlier entry; nameless entries never; unknown groups in
// no list.
TEST_F(VMRTSkillData, FilterOffersTheHighestReachableLevelOfEachSkill) {
    installSkills(Json::array({entry("a1", "烈焰", "1", "10"), entry("a2", "烈焰", "2", "30"),
                               entry("a3", "烈焰", "3", "50"), entry("p1", "坚守", "1", "1", "2"),
                               entry("p1b", "坚守", "1", "1", "2"), entry("u1", "破军", "1", "20", "3"),
                               entry("n1", "", "9", "1"), entry("x1", "异类", "1", "1", "4")}),
                  Json::array({"等级%s"}));
    auto db = ZUNVMRTSkillDBModel::initWithSchoolId(7);
    ASSERT_TRUE(db);
    struct Case {
        const char* level;
        std::vector<std::string> active, passive, unique;
    };
    const Case cases[] = {
        {"0", {}, {}, {}},
        {"9", {}, {"p1"}, {}},
        {"29", {"a1"}, {"p1"}, {"u1"}},
        {"30", {"a2"}, {"p1"}, {"u1"}},
        {"99", {"a3"}, {"p1"}, {"u1"}},
        {"abc", {}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        auto skill = db->filterByRequestLevel(c.level);
        ASSERT_TRUE(skill);
        EXPECT_EQ(ids(skill->positiveSkills), c.active);
        EXPECT_EQ(ids(skill->negativeSkills), c.passive);
        EXPECT_EQ(ids(skill->stuntSkills), c.unique);
        EXPECT_TRUE(skill->talentSkills.empty());
        EXPECT_EQ(skill->isEmpty(), c.active.empty() && c.passive.empty() && c.unique.empty());
    }
}

// The filter hands out copies with their descriptions; the file's entries stay.
TEST_F(VMRTSkillData, FilterReturnsFilledCopies) {
    installSkills(Json::array({entry("a1", "烈焰", "1", "1")}), Json::array({"造成%s点伤害"}));
    auto db = ZUNVMRTSkillDBModel::initWithSchoolId(7);
    auto skill = db->filterByRequestLevel("10");
    ASSERT_EQ(skill->positiveSkills.size(), 1u);
    auto offered = skill->positiveSkills[0];
    EXPECT_EQ(offered->descString, "造成1点伤害");
    offered->name = "改名";
    EXPECT_NE(offered, db->skills[0]);
    EXPECT_EQ(db->skills[0]->name, "烈焰");
    EXPECT_FALSE(db->skills[0]->descString);
}

TEST_F(VMRTSkillData, DescriptionsFromTemplates) {
    Json withParams = entry("a1", "烈焰", "1", "1");
    withParams["desc_param"] = Json::array({"120", "5"});
    Json percent = entry("a2", "回春", "1", "1");
    percent["desc"] = 1;
    percent["desc_param"] = Json::array({"20"});
    Json bare = entry("a3", "无参", "1", "1");
    bare["desc"] = 2;
    bare["desc_param"] = Json::array();
    Json holdsPlace = entry("a4", "套娃", "1", "1");
    holdsPlace["desc_param"] = Json::array({"%s", "7"});
    Json outside = entry("a5", "越界", "1", "1");
    outside["desc"] = 9;
    Json numbers = entry("a6", "数字", "1", "1");
    numbers["desc_param"] = Json::array({3, 2.5});
    installSkills(Json::array({withParams, percent, bare, holdsPlace, outside, numbers}),
                  Json::array({"造成%s点伤害，持续%s秒", "提高%s%%生命", "无需参数%s"}));
    auto db = ZUNVMRTSkillDBModel::initWithSchoolId(7);
    ASSERT_EQ(db->descStrings, (std::vector<std::string>{"造成%s点伤害，持续%s秒", "提高%s%生命", "无需参数%s"}));
    struct Case {
        const char* id;
        std::optional<std::string> desc;
    };
    const Case cases[] = {
        {"a1", "造成120点伤害，持续5秒"},
        {"a2", "提高20%生命"},
        {"a3", "无需参数%s"},
        {"a4", "造成%s点伤害，持续7秒"},  // a parameter holding "%s" is shown as it is
        {"a5", std::nullopt},             // no such template
        {"a6", "造成3点伤害，持续2.5秒"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        auto item = db->skillItemWithId(c.id);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->descString, c.desc);
        EXPECT_EQ(item, db->skillItemWithId(c.id));  // the file's own entry
    }
    EXPECT_FALSE(db->skillItemWithId("missing"));
}

// An entry of a saved build (id, name, icon, level only) takes the file
// entry's template and parameters, not its own.
TEST_F(VMRTSkillData, SavedEntryTakesTheFileEntrysDescription) {
    Json noTemplate = entry("a1", "烈焰", "1", "1");
    noTemplate["desc"] = 5;
    Json second = entry("a1", "烈焰", "1", "1");
    second["desc_param"] = Json::array({"88"});
    installSkills(Json::array({noTemplate, second}), Json::array({"伤害%s"}));
    auto db = ZUNVMRTSkillDBModel::initWithSchoolId(7);

    auto saved = ZUNVMRTSkillItemModel::modelFromJSON({{"id", "a1"}, {"name", "烈焰"}, {"desc_param", {"1"}}});
    db->setDescStringOfSkill(saved);
    EXPECT_EQ(saved->descString, "伤害88");

    auto unknown = ZUNVMRTSkillItemModel::modelFromJSON({{"id", "zz"}});
    unknown->descString = "旧的";
    db->setDescStringOfSkill(unknown);
    EXPECT_EQ(unknown->descString, "旧的");
    db->setDescStringOfSkill(nullptr);
}

// A wrongly typed field is absent; the entry and the file stay usable.
TEST_F(VMRTSkillData, WronglyTypedFieldsAreAbsent) {
    Json odd = entry("a1", "烈焰", "1", "1");
    odd["lv"] = 3;
    odd["desc"] = "0";
    odd["name"] = Json::array();
    odd["desc_param"] = "x";
    installSkills(Json::array({odd, 5, "text", nullptr, entry("a2", "冰封", "2", "1")}), Json::array({"%s"}));
    auto db = ZUNVMRTSkillDBModel::initWithSchoolId(7);
    ASSERT_EQ(db->skills.size(), 2u);
    const auto& item = db->skills[0];
    EXPECT_FALSE(item->level);
    EXPECT_TRUE(item->descIndex.is_null());
    EXPECT_FALSE(item->name);
    EXPECT_TRUE(item->descParams.empty());
    EXPECT_EQ(item->identifier, "a1");
    EXPECT_EQ(ids(db->filterByRequestLevel("5")->positiveSkills), std::vector<std::string>{"a2"});
}

// Neither copy: empty lists, nil look-ups, an empty filter. A broken
// installed copy falls back to the bundle's.
TEST_F(VMRTSkillData, MissingOrBrokenFiles) {
    auto none = ZUNVMRTSkillDBModel::initWithSchoolId(99);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->skills.empty());
    EXPECT_TRUE(none->descStrings.empty());
    EXPECT_FALSE(none->skillItemWithId("a1"));
    EXPECT_TRUE(none->filterByRequestLevel("100")->isEmpty());

    write(installed_ / "u9-res/game/tzo/skills/8.json", "{\"skills\":");
    ship("u9-res/game/tzo/skills/8.json",
         Json{{"skills", {{"skills", Json::array({entry("b1", "随身", "1", "1")})}, {"strings", {"%s"}}}}});
    auto fallback = ZUNVMRTSkillDBModel::initWithSchoolId(8);
    ASSERT_EQ(fallback->skills.size(), 1u);
    EXPECT_EQ(fallback->skills[0]->identifier, "b1");

    install("u9-res/game/tzo/skills/9.json", Json{{"skills", "not an object"}});
    EXPECT_TRUE(ZUNVMRTSkillDBModel::initWithSchoolId(9)->skills.empty());
}

// The file is read once per process: a later change on disk is not seen,
// while every model gets entries of its own. A missing file is not
// remembered, so it is found once it arrives.
TEST_F(VMRTSkillData, FileIsReadOncePerProcess) {
    installSkills(Json::array({entry("a1", "烈焰", "1", "1")}), Json::array({"第一版%s"}));
    auto first = ZUNVMRTSkillDBModel::initWithSchoolId(7);
    installSkills(Json::array({entry("c1", "新技能", "1", "1")}), Json::array({"第二版%s"}));
    auto second = ZUNVMRTSkillDBModel::initWithSchoolId(7);
    ASSERT_EQ(second->skills.size(), 1u);
    EXPECT_EQ(second->skills[0]->identifier, "a1");
    EXPECT_NE(first->skills[0], second->skills[0]);
    first->skillItemWithId("a1");
    EXPECT_FALSE(second->skills[0]->descString);

    EXPECT_TRUE(ZUNVMRTSkillDBModel::initWithSchoolId(3)->skills.empty());
    install("u9-res/game/tzo/skills/3.json",
            Json{{"skills", {{"skills", Json::array({entry("d1", "迟到", "1", "1")})}, {"strings", {"%s"}}}}});
    EXPECT_EQ(ZUNVMRTSkillDBModel::initWithSchoolId(3)->skills.size(), 1u);
}

TEST_F(VMRTSkillData, ItemsCompareByIdentifier) {
    auto withId = [](Json id) { return ZUNVMRTSkillItemModel::modelFromJSON({{"id", id}, {"name", "x"}}); };
    auto a = withId("s1");
    auto sameIdOtherName = withId("s1");
    sameIdOtherName->name = "y";
    auto noId = ZUNVMRTSkillItemModel::modelFromJSON(Json::object());
    auto alsoNoId = ZUNVMRTSkillItemModel::modelFromJSON(Json::object());
    EXPECT_TRUE(a->isEqualToSkillItem(sameIdOtherName));
    EXPECT_FALSE(a->isEqualToSkillItem(withId("s2")));
    EXPECT_FALSE(a->isEqualToSkillItem(noId));
    EXPECT_TRUE(noId->isEqualToSkillItem(alsoNoId));
    EXPECT_FALSE(a->isEqualToSkillItem(nullptr));

    a->descString = "描述";
    a->descIndex = 3;
    a->descParams = {"1"};
    auto copy = a->mutableCopy();
    EXPECT_NE(copy, a);
    EXPECT_TRUE(copy->isEqual(*a));
}

}  // namespace
