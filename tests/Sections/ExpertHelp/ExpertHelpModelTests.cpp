#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Web/Share/ZUNShareWebPageModel.h"
#include "PlatformTest.h"
#include "Sections/Shared/ExpertHelp/Model/ZUNExpertHelpJoinedModel.h"
#include "Sections/Shared/ExpertHelp/Model/ZUNExpertHelpModel.h"
#include "Sections/Shared/ExpertHelp/Model/ZUNExpertHelpQuestionSnapshotModel.h"
#include "Sections/Shared/ExpertHelp/Model/ZUNExpertHelpQuestionsModel.h"

namespace {

using ExpertHelpModels = PlatformTest;

// Property name -> JSON key of every property whose key differs from its name.
std::map<std::string, std::string> renamedKeys(const JSONModelClass& cls) {
    std::map<std::string, std::string> renamed;
    for (const auto& [name, keyPath] : cls.JSONKeyPathsByPropertyKey()) {
        if (keyPath && *keyPath != name) renamed[name] = *keyPath;
    }
    return renamed;
}

TEST_F(ExpertHelpModels, KeyMapsRenameExactlyTheServerKeysThatDifferFromThePropertyNames) {
    const std::map<std::string, std::string> area{
        {"gameId", "game_id"},
        {"bannerURL", "banner"},
        {"listBannerURL", "list_banner"},
        {"expertDesc", "expert_desc"},
        {"expertDetail", "expert_detail"},
        {"attributes", "expert_attributes"},
        {"introductionId", "expert_introduction_article_id"},
        {"tabTitle", "tab_title"},
        {"expertTag", "expert_tag"},
        {"viewCount", "view_count"},
        {"gameName", "game_name"},
        {"identifier", "_id"},
        {"shareData", "share_data"},
        {"gameExpertHelpCount", "game_expert_help_count"},
    };
    EXPECT_EQ(renamedKeys(ZUNExpertHelpModel::modelClass()), area);
    EXPECT_EQ(renamedKeys(ZUNExpertHelpQuestionsModel::modelClass()),
              (std::map<std::string, std::string>{
                  {"titleName", "title"}, {"tabName", "tab_title"}, {"expertTag", "expert_tag"}}));
    EXPECT_EQ(renamedKeys(ZUNExpertHelpQuestionSnapshotModel::modelClass()),
              (std::map<std::string, std::string>{
                  {"identifier", "_id"}, {"commentCount", "comment_count"}, {"helpId", "expert_help_id"}}));
    EXPECT_EQ(renamedKeys(ZUNExpertHelpJoinedModel::modelClass()),
              (std::map<std::string, std::string>{{"usersCount", "users_count"}, {"users", "some_users"}}));
}

TEST_F(ExpertHelpModels, AnAreaCarriesEveryFieldOfItsAnswer) {
    const Json answer{{"game_id", "g7"},
                      {"banner", "https://img.lantingmail.com/b.jpg"},
                      {"list_banner", "https://img.lantingmail.com/l.jpg"},
                      {"topic", "本期话题"},
                      {"expert_desc", "desc"},
                      {"expert", {{"_id", "u-expert"}, {"nickname", "Expert"}}},
                      {"expert_detail", "detail"},
                      {"expert_attributes", Json::array({Json::array({"段位", "王者"}), "odd", Json::array({1})})},
                      {"expert_introduction_article_id", "a1"},
                      {"title", "T"},
                      {"tab_title", "大神"},
                      {"expert_tag", "大神"},
                      {"share_data", {{"title", "share"}, {"url", "https://m.lantingmail.com/x"}}},
                      {"view_count", 12},
                      {"game_name", "Game"},
                      {"_id", "h1"},
                      {"game_expert_help_count", 3}};
    const auto area = ZUNExpertHelpModel::modelFromJSON(answer);
    ASSERT_TRUE(area);
    EXPECT_EQ(area->gameId, "g7");
    EXPECT_EQ(area->bannerURL, "https://img.lantingmail.com/b.jpg");
    EXPECT_EQ(area->listBannerURL, "https://img.lantingmail.com/l.jpg");
    EXPECT_EQ(area->topic, "本期话题");
    EXPECT_EQ(area->expertDesc, "desc");
    ASSERT_TRUE(area->expert);
    EXPECT_EQ(area->expert->userId, "u-expert");
    EXPECT_EQ(area->expertDetail, "detail");
    // Malformed attributes reach the record as sent; the header filters them.
    EXPECT_EQ(area->attributes, answer["expert_attributes"]);
    EXPECT_EQ(area->introductionId, "a1");
    EXPECT_EQ(area->title, "T");
    EXPECT_EQ(area->tabTitle, "大神");
    EXPECT_EQ(area->expertTag, "大神");
    ASSERT_TRUE(area->shareData);
    EXPECT_EQ(area->shareData->urlText(), "https://m.lantingmail.com/x");
    EXPECT_EQ(area->viewCount, 12u);
    EXPECT_EQ(area->gameName, "Game");
    EXPECT_EQ(area->identifier, "h1");
    EXPECT_EQ(area->gameExpertHelpCount, 3);
}

TEST_F(ExpertHelpModels, AbsentOrOddValuesLeaveFieldsEmptyWhereTheAnswerMayOmitThem) {
    // An area without "share_data" or "expert".
    const auto area = ZUNExpertHelpModel::modelFromJSON(Json{{"_id", "h1"}});
    ASSERT_TRUE(area);
    EXPECT_EQ(area->shareData, nullptr);
    EXPECT_EQ(area->expert, nullptr);
    EXPECT_TRUE(area->attributes.is_null());

    // "questions": missing, empty, an object, or nothing that maps: no questions.
    for (const Json& questions : {Json(), Json::array(), Json{{"a", 1}}, Json::array({nullptr, "x", 3})}) {
        Json page{{"count", 5}};
        if (!questions.is_null()) page["questions"] = questions;
        const auto model = ZUNExpertHelpQuestionsModel::modelFromJSON(page);
        ASSERT_TRUE(model) << page.dump();
        EXPECT_TRUE(model->questions.empty()) << page.dump();
        EXPECT_EQ(model->count, 5);
    }
    // Elements that are no question are left out; the order is kept.
    const auto page = ZUNExpertHelpQuestionsModel::modelFromJSON(
        Json{{"questions", Json::array({{{"_id", "q1"}}, nullptr, {{"_id", "q2"}}})},
             {"title", "T"},
             {"tab_title", "问答"},
             {"expert_tag", "大神"},
             {"expert", {{"_id", "e"}}}});
    ASSERT_TRUE(page);
    ASSERT_EQ(page->questions.size(), 2u);
    EXPECT_EQ(page->questions[0]->identifier, "q1");
    EXPECT_EQ(page->questions[1]->identifier, "q2");
    EXPECT_EQ(page->titleName, "T");
    EXPECT_EQ(page->tabName, "问答");
    EXPECT_EQ(page->expertTag, "大神");
    ASSERT_TRUE(page->expert);

    // "some_users": [] gives no users, the count stays.
    const auto joined =
        ZUNExpertHelpJoinedModel::modelFromJSON(Json{{"users_count", 40}, {"some_users", Json::array()}});
    ASSERT_TRUE(joined);
    EXPECT_TRUE(joined->users.empty());
    EXPECT_EQ(joined->usersCount, 40);
    const auto some = ZUNExpertHelpJoinedModel::modelFromJSON(
        Json{{"users_count", 2}, {"some_users", Json::array({{{"_id", "u1"}}, {{"_id", "u2"}}})}});
    ASSERT_TRUE(some);
    ASSERT_EQ(some->users.size(), 2u);
    EXPECT_EQ(some->users[1]->userId, "u2");
}

TEST_F(ExpertHelpModels, AQuestionReadsItsIdsOnlyFromTheirServerKeysAndKeepsImagesApartFromItsAnswers) {
    const auto question = ZUNExpertHelpQuestionSnapshotModel::modelFromJSON(
        Json{{"_id", "q9"},
             {"identifier", "not-this"},
             {"helpId", "not-this"},
             {"user", {{"_id", "asker"}}},
             {"time", 1700000000.5},
             {"content", "怎么上分？"},
             {"featured", true},
             {"comment_count", 4},
             {"answer", {{"content", "多练"}, {"images", Json::array({"https://img.lantingmail.com/a.jpg"})}}}});
    ASSERT_TRUE(question);
    EXPECT_EQ(question->identifier, "q9");
    EXPECT_FALSE(question->helpId.has_value());  // no "expert_help_id"
    ASSERT_TRUE(question->user);
    EXPECT_EQ(question->user->userId, "asker");
    EXPECT_EQ(question->expert, nullptr);
    EXPECT_DOUBLE_EQ(question->time, 1700000000.5);
    EXPECT_EQ(question->content, "怎么上分？");
    EXPECT_TRUE(question->featured);
    EXPECT_EQ(question->commentCount, 4);
    EXPECT_TRUE(question->images.empty());
    EXPECT_EQ(question->answer["images"], Json::array({"https://img.lantingmail.com/a.jpg"}));

    const auto withImages = ZUNExpertHelpQuestionSnapshotModel::modelFromJSON(
        Json{{"expert_help_id", "h1"}, {"images", Json::array({"u1", "u2"})}, {"answer", "not an object"}});
    ASSERT_TRUE(withImages);
    EXPECT_EQ(withImages->helpId, "h1");
    EXPECT_EQ(withImages->images, (std::vector<std::string>{"u1", "u2"}));
    EXPECT_TRUE(withImages->answer.is_null());
}

TEST_F(ExpertHelpModels, AValueOfTheWrongKindFailsTheRecordAsTheBaseMappingDoes) {
    for (const Json& answer :
         {Json::array(), Json("text"), Json{{"_id", 5}}, Json{{"expert", {{"_id", Json::array()}}}}}) {
        EXPECT_EQ(ZUNExpertHelpModel::modelFromJSON(answer), nullptr) << answer.dump();
    }
    EXPECT_EQ(ZUNExpertHelpQuestionSnapshotModel::modelFromJSON(Json{{"images", Json::array({1})}}), nullptr);
}

TEST_F(ExpertHelpModels, RecordsWrittenBackReadAsTheSameJSON) {
    const Json question{{"_id", "q1"},       {"expert_help_id", "h1"},
                        {"content", "c"},    {"images", Json::array({"https://img.lantingmail.com/1.jpg"})},
                        {"featured", false}, {"comment_count", 2},
                        {"time", 3.0},       {"user", {{"_id", "u"}}}};
    const auto page = ZUNExpertHelpQuestionsModel::modelFromJSON(
        Json{{"questions", Json::array({question})}, {"count", 1}, {"expert", {{"_id", "e"}}}});
    ASSERT_TRUE(page);
    const Json written = page->JSONDictionary();
    const auto again = ZUNExpertHelpQuestionsModel::modelFromJSON(written);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->JSONDictionary(), written);
    ASSERT_EQ(again->questions.size(), 1u);
    EXPECT_EQ(again->questions[0]->images, (std::vector<std::string>{"https://img.lantingmail.com/1.jpg"}));
}

}  // namespace
