#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

#include "General/Base/Upload/ZUNImageUploader.h"
#include "General/Base/UserInfo/ZUNUserInfoGameForumCapacityModel.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Controls/ZUNUserHeaderControl.h"
#include "General/StaticFiles/ZUNStaticFilesManager.h"
#include "General/StyleSheets/Areas/ZUNGameForumStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "PlatformTest.h"
#include "Sections/GameForum/Model/ZUNGameForumConfigModel.h"
#include "Sections/GameForum/Model/ZUNGameForumPostDetailModel.h"
#include "Sections/GameForum/Model/ZUNGameForumPostModel.h"
#include "Sections/GameForum/Model/ZUNUserHeaderControl+GameForumPost.h"

namespace fs = std::filesystem;

namespace {

Json post(Json extra = Json::object()) {
    Json json = {{"_id", "t1"},
                 {"game_id", "prxe"},
                 {"user", {{"_id", "u1"}, {"nickname", "小明"}, {"forum_perm_level", "senior"}}},
                 {"time", 1700000000},
                 {"title", "求助"},
                 {"content", "怎么过关"},
                 {"images",
                  {{{"url", "https://files.example.com/1.jpeg"}, {"width", 640}, {"height", 480}},
                   {{"url", "https://files.example.com/2.jpeg"}, {"width", 100}, {"height", 200}},
                   {{"url", "https://files.example.com/3.jpeg"}, {"width", 30}, {"height", 40}}}},
                 {"tags", {"reward_flower", "featured"}},
                 {"reward_flower_count", 10},
                 {"comment_count", 4},
                 {"like_count", 9},
                 {"entry", {{"type", "forum-thread"}, {"params", {{"thread_id", "t1"}}}}}};
    json.update(extra);
    return json;
}

TEST(ZUNGameForumPostModelTest, MapsAThreadWithItsAuthorImagesTagsAndCounts) {
    const auto model = ZUNGameForumPostModel::modelFromJSON(post());
    ASSERT_TRUE(model);
    EXPECT_EQ(model->identifier, "t1");
    EXPECT_EQ(model->gameId(), "prxe");
    ASSERT_TRUE(model->user());
    EXPECT_EQ(model->user()->nickname, "小明");
    EXPECT_EQ(model->time, 1700000000);
    EXPECT_EQ(model->title(), "求助");
    EXPECT_EQ(model->content(), "怎么过关");
    EXPECT_EQ(model->images,
              (std::vector<std::string>{"https://files.example.com/1.jpeg", "https://files.example.com/2.jpeg",
                                        "https://files.example.com/3.jpeg"}));
    const auto uploaders = model->imageUploaders();
    ASSERT_EQ(uploaders.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(uploaders[i]->URLString(), model->images[i]);
    EXPECT_EQ(model->tags, (std::vector<std::string>{"reward_flower", "featured"}));
    EXPECT_EQ(model->rewardFlowerCount(), 10);
    EXPECT_EQ(model->rewardType, ZUNGameForumPostRewardTypeAuto) << "no \"reward_type\" key keeps 0";
    EXPECT_EQ(model->forumLevel, ZUNGameForumCapacityLevelSenior);
    EXPECT_EQ(model->commentCount, 4);
    EXPECT_EQ(model->likeCount, 9);
    EXPECT_EQ(model->entry["type"], "forum-thread");
    EXPECT_TRUE(model->isFeatured());
    EXPECT_FALSE(model->isTop());

    // Written back and read again, it is the same record.
    const auto again = ZUNGameForumPostModel::modelFromJSON(model->JSONDictionary());
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->isEqual(*model));
}

TEST(ZUNGameForumPostModelTest, RewardTypeAndRewardingTable) {
    struct Case {
        const char* label;
        Json extra;
        bool removeKey;
        std::int64_t rewardType;
        bool rewarding;
    };
    const Case cases[] = {
        {"no key", Json::object(), true, 0, false},
        {"null", {{"reward_type", nullptr}}, false, 3, true},
        {"empty text", {{"reward_type", ""}}, false, 3, true},
        {"a number", {{"reward_type", 1}}, false, 3, true},
        {"an object", {{"reward_type", {{"a", 1}}}}, false, 3, true},
        {"auto", {{"reward_type", "auto"}}, false, 0, false},
        {"user", {{"reward_type", "user"}}, false, 1, false},
        {"timeout", {{"reward_type", "timeout"}}, false, 2, false},
        {"case differs", {{"reward_type", "Timeout"}}, false, 0, false},
        {"open, but no flowers", {{"reward_type", nullptr}, {"reward_flower_count", 0}}, false, 3, false},
        {"open, but not tagged", {{"reward_type", nullptr}, {"tags", {"featured"}}}, false, 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Json json = post(c.extra);
        if (c.removeKey) json.erase("reward_type");
        const auto model = ZUNGameForumPostModel::modelFromJSON(json);
        ASSERT_TRUE(model);
        EXPECT_EQ(model->rewardType, c.rewardType);
        EXPECT_EQ(model->isRewarding(), c.rewarding);
    }
}

TEST(ZUNGameForumPostModelTest, SetRewardTypeStringTable) {
    auto model = ZUNGameForumPostModel::modelFromJSON(post());
    ASSERT_TRUE(model);
    const std::pair<std::optional<std::string>, std::int64_t> cases[] = {{"user", 1}, {"", 3},        {std::nullopt, 3},
                                                                         {"auto", 0}, {"timeout", 2}, {"anything", 0}};
    for (const auto& [text, type] : cases) {
        SCOPED_TRACE(text.value_or("(none)"));
        model->setRewardTypeString(text);
        EXPECT_EQ(model->rewardType, type);
    }
}

TEST(ZUNGameForumPostModelTest, AuthorForumLevelTable) {
    const std::pair<Json, std::int64_t> cases[] = {
        {{{"forum_perm_level", "senior"}}, 2},
        {{{"forum_perm_level", "junior"}}, 1},
        {{{"forum_perm_level", "admin"}}, 0},
        {{{"forum_perm_level", "SENIOR"}}, 0},
        {{{"forum_perm_level", ""}}, 0},
        {{{"forum_perm_level", 2}}, 0},
        {Json::object(), 0},
    };
    for (const auto& [user, level] : cases) {
        SCOPED_TRACE(user.dump());
        const auto model = ZUNGameForumPostModel::modelFromJSON(post({{"user", user}}));
        ASSERT_TRUE(model);
        EXPECT_EQ(model->forumLevel, level);
    }
    Json noUser = post();
    noUser.erase("user");
    const auto model = ZUNGameForumPostModel::modelFromJSON(noUser);
    ASSERT_TRUE(model);
    EXPECT_EQ(model->forumLevel, 0);
    EXPECT_FALSE(model->user());
}

TEST(ZUNGameForumPostModelTest, EqualityByIdAndGame) {
    const auto a = ZUNGameForumPostModel::modelFromJSON(post());
    const auto sameOtherCounts = ZUNGameForumPostModel::modelFromJSON(post({{"like_count", 99}, {"title", "改"}}));
    const auto otherGame = ZUNGameForumPostModel::modelFromJSON(post({{"game_id", "hzsg"}}));
    const auto detail = ZUNGameForumPostDetailModel::modelFromJSON(post());
    Json noId = post();
    noId.erase("_id");
    const auto withoutId = ZUNGameForumPostModel::modelFromJSON(noId);
    ASSERT_TRUE(a && sameOtherCounts && otherGame && detail && withoutId);
    EXPECT_TRUE(a->isEqualToPost(*sameOtherCounts));
    EXPECT_FALSE(a->isEqualToPost(*otherGame));
    EXPECT_TRUE(a->isEqualToObject(detail)) << "a detail record is a post record";
    EXPECT_FALSE(withoutId->isEqualToPost(*withoutId)) << "a missing id never compares equal";
    EXPECT_FALSE(a->isEqualToObject(std::make_shared<NSObject>()));
    EXPECT_FALSE(a->isEqualToObject(nullptr));
}

TEST(ZUNGameForumPostModelTest, AddTagAppendsOnce) {
    auto model = ZUNGameForumPostModel::modelFromJSON(post());
    ASSERT_TRUE(model);
    model->addTag("featured");
    EXPECT_EQ(model->tags, (std::vector<std::string>{"reward_flower", "featured"}));
    model->addTag(ZUNGameForumPostTagTop);
    EXPECT_EQ(model->tags, (std::vector<std::string>{"reward_flower", "featured", "top"}));
    EXPECT_TRUE(model->isTop());

    Json untagged = post();
    untagged.erase("tags");
    auto bare = ZUNGameForumPostModel::modelFromJSON(untagged);
    ASSERT_TRUE(bare);
    EXPECT_TRUE(bare->tags.empty());
    bare->addTag(ZUNGameForumPostTagBlock);
    EXPECT_EQ(bare->tags, (std::vector<std::string>{"block"}));
}

TEST(ZUNGameForumPostModelTest, ImagesWithoutAUsableURLAreLeftOutAndOddValuesDoNotFailThePost) {
    const auto model = ZUNGameForumPostModel::modelFromJSON(
        post({{"images", {{{"url", "https://files.example.com/a.jpeg"}}, {{"url", 5}}, "text", {{"width", 3}}}},
              {"tags", {"top", 7, nullptr}},
              {"entry", "not an object"}}));
    ASSERT_TRUE(model);
    EXPECT_EQ(model->images, (std::vector<std::string>{"https://files.example.com/a.jpeg"}));
    EXPECT_EQ(model->tags, (std::vector<std::string>{"top"}));
    EXPECT_TRUE(model->entry.is_null());
    const auto noImages = ZUNGameForumPostModel::modelFromJSON(post({{"images", "none"}}));
    ASSERT_TRUE(noImages);
    EXPECT_TRUE(noImages->images.empty());
    EXPECT_TRUE(noImages->imageUploaders().empty());

    EXPECT_FALSE(ZUNGameForumPostModel::modelFromJSON(Json::array()));
    const auto list = ZUNGameForumPostModel::modelsFromJSONArray(Json{post(), 3, post({{"_id", "t2"}})});
    ASSERT_EQ(list.size(), 2u) << "an element that is not an object is left out";
    EXPECT_EQ(list[1]->identifier, "t2");
}

TEST(ZUNGameForumPostDetailModelTest, ReadsSizesShareDataAndFlagsInImageOrder) {
    const auto detail = ZUNGameForumPostDetailModel::modelFromJSON(
        post({{"share_data", {{"title", "分享"}}}, {"have_liked", 1}, {"have_bookmarked", "true"}}));
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->images.size(), 3u);
    EXPECT_EQ(detail->widths(), (std::vector<double>{640, 100, 30}));
    EXPECT_EQ(detail->heights(), (std::vector<double>{480, 200, 40}));
    EXPECT_EQ(detail->shareData()["title"], "分享");
    EXPECT_TRUE(detail->haveLiked);
    EXPECT_TRUE(detail->haveBookmarked);
    const auto again = ZUNGameForumPostDetailModel::modelFromJSON(detail->JSONDictionary());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->widths(), detail->widths()) << "the sizes survive writing back";
    const auto copy = std::dynamic_pointer_cast<ZUNGameForumPostDetailModel>(detail->copy());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->heights(), detail->heights());
}

TEST(ZUNGameForumPostDetailModelTest, AMissingSizeIsZeroAndNeverIndexesPastTheEnd) {
    const auto detail = ZUNGameForumPostDetailModel::modelFromJSON(
        post({{"images",
               {{{"url", "https://files.example.com/1.jpeg"}, {"width", 640}, {"height", 480}},
                {{"url", "https://files.example.com/2.jpeg"}},
                {{"url", "https://files.example.com/3.jpeg"}, {"width", "wide"}, {"height", 9}}}},
              {"have_liked", nullptr},
              {"have_bookmarked", Json::array()}}));
    ASSERT_TRUE(detail);
    ASSERT_EQ(detail->images.size(), 3u);
    ASSERT_EQ(detail->widths().size(), 3u);
    EXPECT_EQ(detail->widthAtIndex(1), 0);
    EXPECT_EQ(detail->heightAtIndex(1), 0);
    EXPECT_EQ(detail->widthAtIndex(2), 0);
    EXPECT_EQ(detail->heightAtIndex(2), 9);
    EXPECT_EQ(detail->widthAtIndex(7), 0);
    EXPECT_FALSE(detail->haveLiked);
    EXPECT_FALSE(detail->haveBookmarked);
}

class ZUNGameForumBadgeTest : public PlatformTest {};

TEST_F(ZUNGameForumBadgeTest, LevelsShowTheirBadgeAndBorderOthersChangeNothing) {
    EXPECT_EQ(ZUNUserInfoGameForumCapacityModel::levelFromString("junior"), 1);
    EXPECT_EQ(ZUNUserInfoGameForumCapacityModel::levelFromString("senior"), 2);
    EXPECT_EQ(ZUNUserInfoGameForumCapacityModel::levelFromString("Senior"), 0);
    std::shared_ptr<ZUNUserInfoGameForumCapacityModel> capacity;
    ASSERT_TRUE(JSONCoding::decode(Json{{"game_id", "prxe"}, {"level", "junior"}}, capacity, nullptr));
    EXPECT_EQ(capacity->level, ZUNGameForumCapacityLevelJunior);

    const auto border = ZUNGameForumStyleSheet::currentStyleSheet()->postCapacityLevelUserHeaderBorderColor();
    const std::pair<std::int64_t, const char*> badges[] = {{2, "badge_admin_small"}, {1, "badge_viceadmin_small"}};
    for (const auto& [level, name] : badges) {
        SCOPED_TRACE(name);
        auto header = std::make_shared<ZUNUserHeaderControl>();
        setupUIForGameForumCapacityLevel(*header, level);
        ASSERT_TRUE(header->userTagImage());
        EXPECT_EQ(header->userTagImage(), UIImage::imageNamed(name));
        ASSERT_TRUE(border && header->userHeaderBoarderColor());
        EXPECT_TRUE(header->userHeaderBoarderColor()->isEqual(*border));
    }
    for (const std::int64_t level : {0, 3, -1}) {
        auto header = std::make_shared<ZUNUserHeaderControl>();
        const auto before = header->userHeaderBoarderColor();
        setupUIForGameForumCapacityLevel(*header, level);
        EXPECT_FALSE(header->userTagImage());
        const auto after = header->userHeaderBoarderColor();
        EXPECT_EQ(after == nullptr, before == nullptr);
        if (before && after) {
            EXPECT_TRUE(after->isEqual(*before));
        }
        if (after) {
            EXPECT_FALSE(after->isEqual(*border)) << "no forum border";
        }
    }
}

class ZUNGameForumConfigModelTest : public PlatformTest {
protected:
    void install(const std::string& content) {
        const fs::path file = fs::path(ZUNStaticFilesManager::manager()->path()) / "config/misc/forum_thread.json";
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
    }
};

TEST_F(ZUNGameForumConfigModelTest, TheShippedCopyHoldsTheDefaults) {
    EXPECT_EQ(ZUNGameForumConfigModel::configFilePath(), "config/misc/forum_thread.json");
    const auto model = ZUNGameForumConfigModel::currentModel();
    ASSERT_TRUE(model);
    EXPECT_EQ(model->interval, 30);
    EXPECT_EQ(model->intervalHint, "您提问太快了，请休息一下！");
    EXPECT_EQ(model->rewardFlowerOptions, (std::vector<std::int64_t>{1, 5, 10, 20}));
}

TEST_F(ZUNGameForumConfigModelTest, AnInstalledFileReplacesOnlyTheKeysItHolds) {
    install(R"({"interval": 60})");
    const auto model = ZUNGameForumConfigModel::currentModel();
    ASSERT_TRUE(model);
    EXPECT_EQ(model->interval, 60);
    EXPECT_EQ(model->intervalHint, "您提问太快了，请休息一下！");
    EXPECT_EQ(model->rewardFlowerOptions, (std::vector<std::int64_t>{1, 5, 10, 20}));

    install(R"({"reward_flower_options": [2, "x", 8], "interval_hint": "慢一点"})");
    const auto options = ZUNGameForumConfigModel::initWithPath("config/misc/forum_thread.json");
    ASSERT_TRUE(options);
    EXPECT_EQ(options->rewardFlowerOptions, (std::vector<std::int64_t>{2, 8}));
    EXPECT_EQ(options->intervalHint, "慢一点");
    EXPECT_EQ(options->interval, 30);
}

TEST_F(ZUNGameForumConfigModelTest, ABrokenInstalledFileFallsBackToTheShippedCopy) {
    for (const char* content : {"{}", "not json", R"({"reward_flower_options": 5, "interval": 90})"}) {
        SCOPED_TRACE(content);
        install(content);
        const auto model = ZUNGameForumConfigModel::initWithPath("config/misc/forum_thread.json");
        ASSERT_TRUE(model);
        EXPECT_EQ(model->interval, 30);
        EXPECT_EQ(model->rewardFlowerOptions, (std::vector<std::int64_t>{1, 5, 10, 20}));
    }
}

}  // namespace
