#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/StaticFiles/ZUNStaticFilesManager.h"
#include "PlatformTest.h"
#include "Sections/Shared/Comments/Model/ZUNCommentConfigModel.h"
#include "Sections/Shared/Comments/Model/ZUNCommentModel.h"

namespace fs = std::filesystem;

namespace {

const Json kAuthor = {{"_id", "u1"}, {"nickname", "小明"}};

TEST(ZUNCommentModelTest, MapsAReplyWithItsQuotedParentPicturesSideAndLikes) {
    const Json json = {{"_id", "c2"},
                       {"user", kAuthor},
                       {"time", 1700000000},
                       {"content", "同意"},
                       {"have_liked", true},
                       {"like_count", 7},
                       {"tag", "article-pk1"},
                       {"images", {"https://files.example.com/a.jpeg", "https://files.example.com/b.jpeg"}},
                       {"extra", {{"forum", {{"user_perm_level", "senior"}}}}},
                       {"parent", {{"_id", "c1"}, {"user", {{"_id", "u2"}}}, {"content", "原文"}}}};
    const auto comment = ZUNCommentModel::modelFromJSON(json);
    ASSERT_TRUE(comment);
    EXPECT_EQ(comment->identifier, "c2");
    ASSERT_TRUE(comment->user);
    EXPECT_EQ(comment->user->nickname, "小明");
    EXPECT_EQ(comment->time, 1700000000);
    EXPECT_EQ(comment->content(), "同意");
    EXPECT_TRUE(comment->haveLiked);
    EXPECT_EQ(comment->likeCount(), 7);
    EXPECT_EQ(comment->tag, "article-pk1");
    EXPECT_EQ(comment->images().size(), 2u);
    EXPECT_EQ(comment->extra["forum"]["user_perm_level"], "senior");
    ASSERT_TRUE(comment->parent);
    EXPECT_EQ(comment->parent->identifier, "c1");
    EXPECT_EQ(comment->parent->content(), "原文");
    EXPECT_TRUE(comment->parent->hasContent());

    // The stored form maps back to the same comment, parent included.
    const auto again = ZUNCommentModel::modelFromJSON(comment->JSONDictionary());
    ASSERT_TRUE(again && again->parent);
    EXPECT_EQ(again->JSONDictionary(), comment->JSONDictionary());
    EXPECT_EQ(again->parent->content(), "原文");
    EXPECT_EQ(again->likeCount(), 7);
}

TEST(ZUNCommentModelTest, ParentsAndMissingValuesTable) {
    struct Case {
        const char* label;
        Json json;
        bool maps;
        bool hasParent;
        std::int64_t likes;
        bool liked;
    };
    const Case cases[] = {
        {"a parent that does not map is dropped",
         {{"_id", "c"}, {"parent", {{"images", "not an array"}}}},
         true,
         false,
         0,
         false},
        {"a parent that is no object is none", {{"_id", "c"}, {"parent", "c0"}}, true, false, 0, false},
        {"a null parent", {{"_id", "c"}, {"parent", nullptr}}, true, false, 0, false},
        {"missing likes: 0 and not liked", {{"_id", "c"}}, true, false, 0, false},
        {"a like count as text", {{"_id", "c"}, {"like_count", "12"}}, true, false, 12, false},
        {"a parent's own parent",
         {{"_id", "c"}, {"parent", {{"_id", "p"}, {"parent", {{"_id", "pp"}}}}}},
         true,
         true,
         0,
         false},
        {"pictures that are not texts fail the comment", {{"_id", "c"}, {"images", {1, 2}}}, false, false, 0, false},
        {"not an object", Json::array({1}), false, false, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const auto comment = ZUNCommentModel::modelFromJSON(c.json);
        ASSERT_EQ(comment != nullptr, c.maps);
        if (!comment) continue;
        EXPECT_EQ(comment->parent != nullptr, c.hasParent);
        EXPECT_EQ(comment->likeCount(), c.likes);
        EXPECT_EQ(comment->haveLiked, c.liked);
    }
}

TEST(ZUNCommentModelTest, APageOfCommentsIsAllOrNothing) {
    EXPECT_EQ(ZUNCommentModel::modelsFromJSONArray(Json::array({{{"_id", "a"}}, {{"_id", "b"}}}))->size(), 2u);
    EXPECT_FALSE(ZUNCommentModel::modelsFromJSONArray(Json::array({{{"_id", "a"}}, 3})));
    EXPECT_FALSE(ZUNCommentModel::modelsFromJSONArray(Json::object()));
}

TEST(ZUNCommentModelTest, LegacyImagePrefixTable) {
    struct Case {
        const char* label;
        Json json;
        const char* content;
        bool adjusted;
        bool hasContent;
    };
    const Json pictures = {"https://files.example.com/a.jpeg"};
    const Case cases[] = {
        {"removed from a comment with pictures",
         {{"user", kAuthor}, {"content", "[图片] 好看"}, {"images", pictures}},
         "好看",
         true,
         true},
        {"kept on a comment without pictures",
         {{"user", kAuthor}, {"content", "[图片] 好看"}},
         "[图片] 好看",
         false,
         true},
        {"only the prefix: empty text, still content",
         {{"user", kAuthor}, {"content", "[图片] "}, {"images", pictures}},
         "",
         true,
         true},
        {"twice: only the first goes",
         {{"user", kAuthor}, {"content", "[图片] [图片] x"}, {"images", pictures}},
         "[图片] x",
         true,
         true},
        {"not at the start",
         {{"user", kAuthor}, {"content", "x [图片] "}, {"images", pictures}},
         "x [图片] ",
         false,
         true},
        {"an already adjusted comment stays as it is",
         {{"user", kAuthor},
          {"content", "[图片] x"},
          {"images", pictures},
          {"contentAdjustedDueToBackwardCompatibility", true}},
         "[图片] x",
         true,
         true},
        {"without author no content", {{"content", "text"}}, "text", false, false},
        {"an author without text or pictures", {{"user", kAuthor}, {"content", ""}}, "", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const auto comment = ZUNCommentModel::modelFromJSON(c.json);
        ASSERT_TRUE(comment);
        EXPECT_EQ(comment->content(), c.content);
        EXPECT_EQ(comment->contentAdjustedDueToBackwardCompatibility(), c.adjusted);
        EXPECT_EQ(comment->hasContent(), c.hasContent);
        // Written back and read again, the comment shows the same text.
        EXPECT_EQ(ZUNCommentModel::modelFromJSON(comment->JSONDictionary())->content(), c.content);
    }
}

TEST(ZUNCommentModelTest, TheSettersAdjustOnceWhicheverComesLast) {
    ZUNCommentModel textFirst;
    textFirst.setContent("[图片] a");
    EXPECT_EQ(textFirst.content(), "[图片] a");
    textFirst.setImages({"u"});
    EXPECT_EQ(textFirst.content(), "a");

    ZUNCommentModel picturesFirst;
    picturesFirst.setImages({"u"});
    picturesFirst.setContent("[图片] [图片] b");
    EXPECT_EQ(picturesFirst.content(), "[图片] b");
    picturesFirst.setContent("[图片] c");
    EXPECT_EQ(picturesFirst.content(), "[图片] c") << "removed at most once per model";

    // A mapped comment whose prefix went keeps the next text as it is.
    auto mapped = ZUNCommentModel::modelFromJSON({{"content", "[图片] d"}, {"images", {"u"}}});
    mapped->setContent("[图片] e");
    EXPECT_EQ(mapped->content(), "[图片] e");
}

TEST(ZUNCommentModelTest, EqualityIsByIdentifier) {
    auto a = ZUNCommentModel::modelFromJSON({{"_id", "c1"}, {"like_count", 1}});
    auto b = ZUNCommentModel::modelFromJSON({{"_id", "c1"}, {"like_count", 9}});
    auto c = ZUNCommentModel::modelFromJSON({{"_id", "c2"}});
    ZUNCommentModel noId1, noId2;
    EXPECT_TRUE(*a == *b);
    EXPECT_FALSE(*a == *c);
    EXPECT_FALSE(noId1 == noId2);
    EXPECT_TRUE(noId1 == noId1);
    a->setLikeCount(3);
    EXPECT_EQ(a->likeCount(), 3);
}

class ZUNCommentConfigModelTest : public PlatformTest {
protected:
    void install(const std::string& content) {
        const fs::path file = fs::path(ZUNStaticFilesManager::manager()->path()) / "config/misc/comment.json";
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
    }
};

TEST_F(ZUNCommentConfigModelTest, TheShippedCopyHoldsTheDefaults) {
    EXPECT_EQ(ZUNCommentConfigModel::configFilePath(), "config/misc/comment.json");
    const auto model = ZUNCommentConfigModel::currentModel();
    ASSERT_TRUE(model);
    EXPECT_EQ(model->interval, 200);
    EXPECT_EQ(model->intervalHint, "您发言太快了，请休息一下！");
    EXPECT_EQ(model->minimumCountToShowHotSection, 20);
    EXPECT_EQ(model->maximumHotCount, 3);
    EXPECT_EQ(model->minimumLikeCount, 5);
}

TEST_F(ZUNCommentConfigModelTest, AnInstalledFileReplacesOnlyTheKeysItHolds) {
    install(R"({"maximum_hot_count": 6})");
    const auto model = ZUNCommentConfigModel::currentModel();
    ASSERT_TRUE(model);
    EXPECT_EQ(model->maximumHotCount, 6);
    EXPECT_EQ(model->interval, 200);
    EXPECT_EQ(model->intervalHint, "您发言太快了，请休息一下！");
    EXPECT_EQ(model->minimumLikeCount, 5);
}

TEST_F(ZUNCommentConfigModelTest, AnEmptyOrBrokenInstalledFileFallsBackToTheShippedCopy) {
    for (const char* content : {"{}", "not json", R"({"interval": [1]})"}) {
        SCOPED_TRACE(content);
        install(content);
        const auto model = ZUNCommentConfigModel::initWithPath("config/misc/comment.json");
        ASSERT_TRUE(model);
        EXPECT_EQ(model->interval, 200);
        EXPECT_EQ(model->maximumHotCount, 3);
    }
}

}  // namespace
