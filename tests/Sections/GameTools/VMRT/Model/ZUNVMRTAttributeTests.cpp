#include <gtest/gtest.h>

#include "Sections/GameTools/VMRT/Model/ZUNVMRTBasicAttributeConfigModel.h"
#include "Sections/GameTools/VMRT/Model/ZUNVMRTBasicAttributeModel.h"
#include "Sections/GameTools/VMRT/Model/ZUNVMRTPublishModel.h"
#include "Support/Model/JSONAdapter.h"
#include "VMRTPackageTest.h"

namespace {

std::shared_ptr<ZUNVMRTBasicAttributeModel> vmrtAttribute(std::optional<std::string> schoolName, std::uint64_t level,
                                                          std::optional<std::string> scene,
                                                          std::uint64_t schoolId = 3) {
    auto attribute = std::make_shared<ZUNVMRTBasicAttributeModel>();
    if (schoolName) {
        attribute->school = std::make_shared<ZUNVMRTSchool>();
        attribute->school->identifier = schoolId;
        attribute->school->name = schoolName;
    }
    attribute->level = level;
    attribute->scene = std::move(scene);
    return attribute;
}

ZUNVMRTSkillItemModel::Array vmrtItems(std::initializer_list<const char*> identifiers) {
    ZUNVMRTSkillItemModel::Array items;
    for (const char* identifier : identifiers) {
        auto item = std::make_shared<ZUNVMRTSkillItemModel>();
        item->identifier = identifier;
        items.push_back(item);
    }
    return items;
}

using VMRTAttributes = VMRTPackageTest;

TEST_F(VMRTAttributes, SelfDescription) {
    struct Case {
        std::optional<std::string> school;
        std::uint64_t level;
        std::optional<std::string> scene;
        const char* expected;
    };
    const Case cases[] = {
        {"青岚", 45, "竞技场", "青岚 · 45级 · 竞技场"}, {std::nullopt, 45, std::nullopt, "45级"},
        {std::nullopt, 0, std::nullopt, "0级"},         {"青岚", 1, std::nullopt, "青岚 · 1级"},
        {std::nullopt, 80, "野外", "80级 · 野外"},
    };
    for (const auto& c : cases) EXPECT_EQ(vmrtAttribute(c.school, c.level, c.scene)->selfDescription(), c.expected);
}

TEST_F(VMRTAttributes, EqualityAndValidity) {
    auto a = vmrtAttribute("青岚", 45, "竞技场");
    EXPECT_TRUE(a->isEqualToAttribute(vmrtAttribute("青岚", 45, "竞技场").get()));
    EXPECT_FALSE(a->isEqualToAttribute(vmrtAttribute("青岚", 45, "野外").get()));
    EXPECT_FALSE(a->isEqualToAttribute(vmrtAttribute("赤霄", 45, "竞技场").get()));
    EXPECT_FALSE(a->isEqualToAttribute(vmrtAttribute("青岚", 46, "竞技场").get()));
    EXPECT_FALSE(a->isEqualToAttribute(nullptr));
    EXPECT_TRUE(vmrtAttribute(std::nullopt, 1, std::nullopt)
                    ->isEqualToAttribute(vmrtAttribute(std::nullopt, 1, std::nullopt).get()));

    struct Case {
        const char* label;
        std::shared_ptr<ZUNVMRTBasicAttributeModel> attribute;
        bool valid;
    };
    const Case cases[] = {
        {"complete", vmrtAttribute("青岚", 45, "竞技场"), true},
        {"level 0", vmrtAttribute("青岚", 0, "竞技场"), false},
        {"school 0", vmrtAttribute("青岚", 45, "竞技场", 0), false},
        {"empty school name", vmrtAttribute("", 45, "竞技场"), false},
        {"empty scene", vmrtAttribute("青岚", 45, ""), false},
        {"no scene", vmrtAttribute("青岚", 45, std::nullopt), false},
        {"no school", vmrtAttribute(std::nullopt, 45, "竞技场"), false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.attribute->isValidAsInput(), c.valid) << c.label;

    auto copy = a->deepCopy();
    copy->school->name = "别的";
    EXPECT_EQ(a->school->name, "青岚");
}

// The server's school object reads back into the same school; the body
// carries its number. Wrongly typed values are absent.
TEST_F(VMRTAttributes, SchoolReadsAsObjectAndWritesAsNumber) {
    auto read = ZUNVMRTBasicAttributeModel::modelFromJSON(
        {{"school", {{"id", 3}, {"name", "青岚"}}}, {"level", 45}, {"scene", "竞技场"}});
    ASSERT_TRUE(read && read->school);
    EXPECT_TRUE(read->school->isEqualToSchool(vmrtAttribute("青岚", 45, "竞技场")->school.get()));
    EXPECT_TRUE(read->isEqualToAttribute(vmrtAttribute("青岚", 45, "竞技场").get()));
    EXPECT_EQ(JSONAdapter::JSONDictionaryFromModel(*read), (Json{{"school", 3}, {"level", 45}, {"scene", "竞技场"}}));

    auto odd = ZUNVMRTBasicAttributeModel::modelFromJSON({{"school", 3}, {"level", "x"}, {"scene", 7}});
    ASSERT_TRUE(odd);
    EXPECT_FALSE(odd->school);
    EXPECT_EQ(odd->level, 0u);
    EXPECT_FALSE(odd->scene);
}

TEST_F(VMRTAttributes, UploadBody) {
    ZUNVMRTPublishModel publish;
    publish.name = "标题";
    publish.desc = "描述";
    publish.attribute = vmrtAttribute("青岚", 45, "竞技场");
    publish.skill = std::make_shared<ZUNVMRTSkillModel>();
    publish.skill->positiveSkills = vmrtItems({"a1", "a2"});
    EXPECT_EQ(publish.JSONForUpload(), (Json{{"title", "标题"},
                                             {"desc", "描述"},
                                             {"attributes", {{"school", 3}, {"level", 45}, {"scene", "竞技场"}}},
                                             {"skills", {{"positive", {"a1", "a2"}}}}}));

    publish.skill->negativeSkills = vmrtItems({"p1"});
    publish.skill->stuntSkills = vmrtItems({"u1"});
    publish.talentSkills = vmrtItems({"t1", "t2"});
    EXPECT_EQ(publish.JSONForUpload()["skills"],
              (Json{{"positive", {"a1", "a2"}}, {"negative", {"p1"}}, {"stunt", {"u1"}}, {"talent", {"t1", "t2"}}}));

    ZUNVMRTPublishModel empty;
    EXPECT_EQ(empty.JSONForUpload(), (Json{{"skills", Json::object()}}));
}

TEST_F(VMRTAttributes, ConfigurationFile) {
    install("config/misc/l10_lineup.json",
            Json{{"schools", Json::array({{{"id", 3}, {"name", "青岚"}}, "broken", {{"id", 5}, {"name", "赤霄"}}})},
                 {"levels", {{"min", 1}, {"max", 180}}},
                 {"scenes", Json::array({"竞技场", 4, "野外"})}});
    auto config = ZUNVMRTBasicAttributeConfigModel::currentModel();
    ASSERT_TRUE(config);
    ASSERT_EQ(config->schools.size(), 2u);
    ASSERT_TRUE(config->levelLimits);
    EXPECT_EQ(config->levelLimits->min, 1);
    EXPECT_EQ(config->levelLimits->max, 180);
    EXPECT_EQ(config->scenes, (std::vector<std::string>{"竞技场", "野外"}));
    EXPECT_EQ(config->indexOfSchoolByName("赤霄"), 1u);
    EXPECT_EQ(config->indexOfSchoolByName("无"), NSNotFound);
    EXPECT_EQ(config->indexOfSceneByName("野外"), 1u);
    EXPECT_EQ(config->indexOfSceneByName("无"), NSNotFound);
    EXPECT_EQ(config->findSchoolIdentifierByName("赤霄"), 5u);
    EXPECT_EQ(config->findSchoolIdentifierByName("无"), NSNotFound);
}

TEST_F(VMRTAttributes, LevelBoundsOnlyUnderLevels) {
    install("config/misc/l10_lineup.json",
            Json{{"schools", Json::array()}, {"levelLimits", {{"min", 1}, {"max", 180}}}, {"scenes", {"野外"}}});
    auto config = ZUNVMRTBasicAttributeConfigModel::currentModel();
    ASSERT_TRUE(config);
    EXPECT_FALSE(config->levelLimits);
    EXPECT_EQ(config->scenes.size(), 1u);
}

TEST_F(VMRTAttributes, MissingConfigurationIsEmpty) {
    auto config = ZUNVMRTBasicAttributeConfigModel::currentModel();
    ASSERT_TRUE(config);
    EXPECT_TRUE(config->schools.empty());
    EXPECT_FALSE(config->levelLimits);
    EXPECT_TRUE(config->scenes.empty());
}

}  // namespace
