#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

#include "General/ServerConfig/ZUNValueTransformer+RegularExpression.h"
#include "General/StaticFiles/ZUNStaticFilesManager.h"
#include "General/Validators/ZUNInputValidatorLimitationModel.h"
#include "General/Validators/ZUNInputValidatorModel.h"
#include "Platform/Foundation/NSRegularExpression.h"
#include "PlatformTest.h"
#include "Support/Model/JSONAdapter.h"

namespace fs = std::filesystem;

namespace {

std::shared_ptr<ZUNInputValidatorLimitationModel> limits(const Json& json) {
    NSErrorPtr error;
    auto model = JSONAdapter::modelOfClass<ZUNInputValidatorLimitationModel>(json, &error);
    EXPECT_TRUE(model) << (error ? error->localizedDescription() : "");
    return model;
}

Json limitsJson(std::int64_t min, std::int64_t max, std::optional<std::string> regex = std::nullopt) {
    Json json = {{"length", {{"min", min}, {"max", max}}}};
    if (regex) json["regex"] = *regex;
    return json;
}

TEST(ZUNInputValidatorLimitationModelTest, CheckStringTable) {
    struct Case {
        const char* label;
        Json limits;
        std::string text;
        ZUNInputValidatorResult expected;
    };
    const Case cases[] = {
        {"one letter is too short", limitsJson(2, 10), "a", ZUNInputValidatorResultTooShort},
        {"two letters fit", limitsJson(2, 10), "ab", ZUNInputValidatorResultValid},
        {"eleven letters are too long", limitsJson(2, 10), "abcdefghijk", ZUNInputValidatorResultTooLong},
        {"blanks count as nothing", limitsJson(2, 10), "   ", ZUNInputValidatorResultTooShort},
        {"line ends count as nothing", limitsJson(1, 10), "\n\r\n\t", ZUNInputValidatorResultTooShort},
        {"blanks around a letter count", limitsJson(3, 3), " a ", ZUNInputValidatorResultValid},
        {"emoji of a surrogate pair is one character", limitsJson(1, 1), "😀", ZUNInputValidatorResultValid},
        {"two emoji are two", limitsJson(1, 1), "😀😀", ZUNInputValidatorResultTooLong},
        {"family joined by ZWJ is one", limitsJson(1, 1), "👨‍👩‍👧", ZUNInputValidatorResultValid},
        {"flag is one", limitsJson(1, 1), "🇨🇳", ZUNInputValidatorResultValid},
        {"skin-tone modifier is one", limitsJson(1, 1), "👍🏽", ZUNInputValidatorResultValid},
        {"letter with combining marks is one", limitsJson(2, 2), "e\u0301\u0302x", ZUNInputValidatorResultValid},
        {"Han characters count one each", limitsJson(2, 3), "小明", ZUNInputValidatorResultValid},
        {"zero limits: empty text", limitsJson(0, 0), "", ZUNInputValidatorResultValid},
        {"zero limits: blanks", limitsJson(0, 0), "  ", ZUNInputValidatorResultValid},
        {"zero limits: a letter", limitsJson(0, 0), "a", ZUNInputValidatorResultTooLong},
        {"missing limits are zero", Json::object(), "a", ZUNInputValidatorResultTooLong},
        {"anchored pattern, letters", limitsJson(1, 20, "^[a-z]+$"), "abc", ZUNInputValidatorResultValid},
        {"anchored pattern, a digit", limitsJson(1, 20, "^[a-z]+$"), "ab1", ZUNInputValidatorResultIllegalCharacters},
        {"anchored pattern, empty text is short first", limitsJson(1, 20, "^[a-z]+$"), "",
         ZUNInputValidatorResultTooShort},
        {"unanchored pattern: one match suffices", limitsJson(0, 20, "[a-z]"), "1a2", ZUNInputValidatorResultValid},
        {"pattern runs on the untrimmed text", limitsJson(0, 20, "^[a-z]+$"), " abc",
         ZUNInputValidatorResultIllegalCharacters},
        {"look-behind accepts", limitsJson(1, 40, "(?<=@)example\\.com$"), "li@example.com",
         ZUNInputValidatorResultValid},
        {"look-behind refuses", limitsJson(1, 40, "(?<=@)example\\.com$"), "example.com",
         ZUNInputValidatorResultIllegalCharacters},
        {"negative look-behind", limitsJson(1, 40, "^(?:(?<!_)[a-z_])+$"), "a__b",
         ZUNInputValidatorResultIllegalCharacters},
        {"Unicode class", limitsJson(1, 12, "^[\\p{Han}a-z]+$"), "小明abc", ZUNInputValidatorResultValid},
        {"pattern against an emoji", limitsJson(1, 12, "^[\\p{Han}a-z]+$"), "小明😀",
         ZUNInputValidatorResultIllegalCharacters},
        {"a pattern that does not compile checks nothing", limitsJson(0, 20, "([a-z"), "1?!",
         ZUNInputValidatorResultValid},
        {"lengths still count beside a broken pattern", limitsJson(5, 20, "([a-z"), "abc",
         ZUNInputValidatorResultTooShort},
        {"a pattern that is not text checks nothing", Json{{"length", {{"min", 0}, {"max", 5}}}, {"regex", 5}}, "abc",
         ZUNInputValidatorResultValid},
        {"JSON null pattern means none", Json{{"length", {{"min", 0}, {"max", 5}}}, {"regex", nullptr}}, "abc",
         ZUNInputValidatorResultValid},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const auto model = limits(c.limits);
        ASSERT_TRUE(model);
        EXPECT_EQ(model->checkString(c.text), c.expected);
    }
}

// A broken pattern is no pattern check, and reading it says so once.
TEST(ZUNInputValidatorLimitationModelTest, APatternThatDoesNotCompileIsLogged) {
    testing::internal::CaptureStderr();
    const auto model = limits(limitsJson(0, 20, "([a-z"));
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(model);
    EXPECT_NE(log.find("[validators] the pattern ([a-z does not compile"), std::string::npos) << log;
    EXPECT_EQ(model->regexPattern, std::optional<std::string>("([a-z"));
    testing::internal::CaptureStderr();
    EXPECT_TRUE(limits(limitsJson(0, 20, "^[a-z]+$")));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(ZUNInputValidatorLimitationModelTest, DefaultMessages) {
    const auto model = limits(limitsJson(5, 12));
    ASSERT_TRUE(model);
    EXPECT_EQ(model->defaultDescriptionForResult(ZUNInputValidatorResultValid), "符合");
    EXPECT_EQ(model->defaultDescriptionForResult(ZUNInputValidatorResultTooShort), "最少为5个字符");
    EXPECT_EQ(model->defaultDescriptionForResult(ZUNInputValidatorResultTooLong), "最多为12个字符");
    EXPECT_EQ(model->defaultDescriptionForResult(ZUNInputValidatorResultIllegalCharacters), "包含非法字符");
    EXPECT_FALSE(model->defaultDescriptionForResult(4));
    EXPECT_FALSE(model->defaultDescriptionForResult(7));
    EXPECT_EQ(model->defaultDescriptionForResult(ZUNInputValidatorResultTooShort, "昵称"), "昵称最少为5个字符");
    EXPECT_FALSE(model->defaultDescriptionForResult(7, "昵称"));
}

TEST(ZUNInputValidatorLimitationModelTest, WritingKeepsTheConfiguredPattern) {
    const auto good = limits(limitsJson(1, 2, "^a$"));
    EXPECT_EQ(JSONAdapter::JSONDictionaryFromModel(*good), limitsJson(1, 2, "^a$"));
    const auto broken = limits(limitsJson(1, 2, "(("));
    EXPECT_FALSE(broken->regex);
    EXPECT_EQ(JSONAdapter::JSONDictionaryFromModel(*broken), limitsJson(1, 2, "(("));
}

TEST(ZUNValueTransformerRegularExpressionTest, BothDirections) {
    const auto single = regularExpressionTransformer();
    const auto compiled = single.forward(Json("^[0-9]+$"), nullptr);
    ASSERT_TRUE(compiled && *compiled);
    EXPECT_EQ((*compiled)->pattern(), "^[0-9]+$");
    EXPECT_EQ((*compiled)->options(), 0u);
    EXPECT_FALSE(single.forward(Json(), nullptr));
    EXPECT_FALSE(single.forward(Json("(unclosed"), nullptr));
    EXPECT_FALSE(single.forward(Json(3), nullptr));
    Json out;
    single.reverse(*compiled, out);
    EXPECT_EQ(out, "^[0-9]+$");
    single.reverse(nullptr, out);
    EXPECT_TRUE(out.is_null());

    const auto array = regularExpressionArrayTransformer();
    const auto list = array.forward(Json::array({"^a", "(bad", 7, "b$"}), nullptr);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 2u);  // unusable elements are left out, order kept
    EXPECT_EQ((*list)[0]->pattern(), "^a");
    EXPECT_EQ((*list)[1]->pattern(), "b$");
    EXPECT_TRUE(array.forward(Json("^a"), nullptr)->empty());
    array.reverse(*list, out);
    EXPECT_EQ(out, Json::array({"^a", "b$"}));
}

// Members of these types without a transformer: the model layer's own coding.
class ZUNTestPatternsModel : public ZUNBaseModel {
public:
    std::shared_ptr<NSRegularExpression> pattern;
    std::vector<std::shared_ptr<NSRegularExpression>> patterns;
    static const JSONModelClass& modelClass() {
        static const JSONModelClass& cls =
            JSONModelClassBuilder<ZUNTestPatternsModel>("ZUNTestPatternsModel", &ZUNBaseModel::modelClass())
                .property("pattern", &ZUNTestPatternsModel::pattern)
                .property("patterns", &ZUNTestPatternsModel::patterns)
                .build();
        return cls;
    }
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};

TEST(ZUNValueTransformerRegularExpressionTest, DefaultCodingFailsTheModelOnAPatternThatDoesNotCompile) {
    const Json good = {{"pattern", "(?<=#)\\d+"}, {"patterns", {"^a", "b$"}}};
    const auto model = JSONAdapter::modelOfClass<ZUNTestPatternsModel>(good);
    ASSERT_TRUE(model && model->pattern);
    EXPECT_EQ(model->pattern->firstMatchInString("#12")->range().location, 1u);
    ASSERT_EQ(model->patterns.size(), 2u);
    EXPECT_EQ(JSONAdapter::JSONDictionaryFromModel(*model), good);
    for (const Json& bad :
         {Json{{"pattern", "("}}, Json{{"pattern", 1}}, Json{{"patterns", {"^a", "["}}}, Json{{"patterns", "^a"}}}) {
        NSErrorPtr error;
        EXPECT_FALSE(JSONAdapter::modelOfClass<ZUNTestPatternsModel>(bad, &error)) << bad.dump();
        EXPECT_TRUE(error);
    }
}

class ZUNInputValidatorModelTest : public PlatformTest {
protected:
    void install(const std::string& content) {
        const fs::path file = fs::path(ZUNStaticFilesManager::manager()->path()) / "config/validators.json";
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
    }
};

TEST_F(ZUNInputValidatorModelTest, MapsElevenFieldsFromTheShippedFile) {
    EXPECT_EQ(ZUNInputValidatorModel::configFilePath(), "config/validators.json");
    const auto keyPaths = ZUNInputValidatorModel::JSONKeyPathsByPropertyKeyForInputValidatorLimitationModel();
    EXPECT_EQ(keyPaths.size(), 11u);
    std::map<std::string, std::optional<std::string>> expected(keyPaths.begin(), keyPaths.end());
    EXPECT_EQ(ZUNInputValidatorModel::modelClass().JSONKeyPathsByPropertyKey(), expected);

    const auto model = ZUNInputValidatorModel::currentModel();
    ASSERT_TRUE(model);
    EXPECT_EQ(ZUNInputValidatorModel::currentModel(), model);
    for (const auto& limitation :
         {model->manifesto, model->comment, model->nickname, model->feedbackEmail, model->feedbackContent,
          model->displayWall, model->lineupTitle, model->lineupDescription, model->expertHelpQuestion,
          model->gameForumPostTitle, model->gameForumPostContent}) {
        ASSERT_TRUE(limitation);
        EXPECT_LE(limitation->minLength, limitation->maxLength);
        EXPECT_EQ(limitation->regex == nullptr, !limitation->regexPattern.has_value());
    }
    EXPECT_EQ(model->nickname->checkString("小明_01"), ZUNInputValidatorResultValid);
    EXPECT_EQ(model->nickname->checkString("小 明"), ZUNInputValidatorResultIllegalCharacters);
    EXPECT_EQ(model->feedbackEmail->checkString(""), ZUNInputValidatorResultValid);
    EXPECT_EQ(model->feedbackEmail->checkString("li@example.com"), ZUNInputValidatorResultValid);
    EXPECT_EQ(model->feedbackEmail->checkString("li@"), ZUNInputValidatorResultIllegalCharacters);
}

TEST_F(ZUNInputValidatorModelTest, InstalledFileWinsAndMissingFieldsHaveNoLimits) {
    install(R"({"comment": {"length": {"min": 1, "max": 3}}})");
    const auto model = ZUNInputValidatorModel::currentModel();
    ASSERT_TRUE(model && model->comment);
    EXPECT_EQ(model->comment->maxLength, 3);
    EXPECT_FALSE(model->nickname);
}

TEST_F(ZUNInputValidatorModelTest, AnInstalledFieldThatDoesNotMapFallsBackToTheShippedFile) {
    install(R"({"comment": {"length": 5}})");
    const auto model = ZUNInputValidatorModel::currentModel();
    ASSERT_TRUE(model && model->comment && model->nickname);
    EXPECT_EQ(model->comment->maxLength, 500);
}

}  // namespace
