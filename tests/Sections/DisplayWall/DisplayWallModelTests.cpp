// Display-wall records: an activity, its photos and past activities from
// server answers, a photo's wall state, and the head row's text and sizes.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Web/Share/ZUNShareWebPageModel.h"
#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/CoreText/NSMutableAttributedString.h"
#include "Platform/Foundation/PlatformClock.h"
#include "Platform/UIKit/UIScreen.h"
#include "PlatformTest.h"
#include "Sections/Shared/DisplayWall/Model/ZUNDisplayWallHeadModel.h"
#include "Sections/Shared/DisplayWall/Model/ZUNDisplayWallModels.h"

namespace {

constexpr double kNow = 1797422400;  // 2026-12-16 12:00 UTC

class DisplayWallModels : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        PlatformClock::setWallTime(kNow);
    }
    static Json photo(const std::string& id) {
        return Json{{"_id", id},
                    {"have_liked", 1},
                    {"like_count", 12},
                    {"comment_count", 3},
                    {"time", kNow - 60},
                    {"url", "https://img.lantingmail.com/" + id + ".jpg"},
                    {"desc", "我的截图"},
                    {"wall_id", "w1"},
                    {"user", {{"_id", "u1"}, {"nickname", "Lan"}}},
                    {"wall", {{"name", "夏日墙"}, {"end_time", kNow + 3600}}},
                    {"wall_name", "flat name"},
                    {"wall_end_time", kNow + 7200}};
    }
};

TEST_F(DisplayWallModels, AnActivityAnswerMapsWithItsPhotos) {
    const Json answer{{"status", "ok"},
                      {"_id", "w1"},
                      {"name", "夏日墙"},
                      {"desc", "晒出你的截图"},
                      {"begin_time", kNow - 86400},
                      {"end_time", kNow + 3 * 86400},
                      {"remain_desc", "还剩3天"},
                      {"icon", "https://img.lantingmail.com/poster.jpg"},
                      {"hot_images", {photo("p1"), nullptr, photo("p2")}},
                      {"new_images", {photo("p3")}},
                      {"rule_url", "https://www.lantingmail.com/rules"},
                      {"game_id", "g1"},
                      {"share_data", {{"title", "夏日墙"}}}};
    const auto activity = ZUNActivityModel::modelFromJSON(answer);
    ASSERT_TRUE(activity);
    EXPECT_EQ(activity->identifier, "w1");
    EXPECT_EQ(activity->title, "夏日墙");
    EXPECT_EQ(activity->subTitle, "晒出你的截图");
    EXPECT_EQ(activity->endTime, static_cast<std::int64_t>(kNow + 3 * 86400));
    EXPECT_EQ(activity->timeLeft, "还剩3天");
    EXPECT_EQ(activity->ruleUrl, "https://www.lantingmail.com/rules");
    EXPECT_EQ(activity->gameId, "g1");
    EXPECT_TRUE(activity->shareData);
    EXPECT_EQ(activity->status, ZUNDisplayWallStateRunning);
    ASSERT_EQ(activity->hotImages.size(), 2u);  // the null element is left out
    ASSERT_EQ(activity->latestImages.size(), 1u);

    const auto& p1 = *activity->hotImages[0];
    EXPECT_EQ(p1.identifier, "p1");
    EXPECT_TRUE(p1.liked);
    EXPECT_EQ(p1.likeCount, 12);
    EXPECT_EQ(p1.commentCount, 3);
    EXPECT_EQ(p1.picturePath, "https://img.lantingmail.com/p1.jpg");
    EXPECT_EQ(p1.pictureDescription, "我的截图");
    EXPECT_EQ(p1.belongActivity, "w1");
    EXPECT_EQ(p1.wallIdentifier, "w1");
    EXPECT_EQ(*p1.user->userId, "u1");
    // The wall's name and end come from the nested "wall" object only.
    EXPECT_EQ(p1.wallName, "夏日墙");
    EXPECT_EQ(p1.wallEndTime, static_cast<std::int64_t>(kNow + 3600));
    EXPECT_EQ(p1.status, ZUNDisplayPhotoSendStateSent);
    EXPECT_FALSE(p1.timeString);

    // A wrongly typed field fails the record.
    Json wrong = answer;
    wrong["hot_images"] = "none";
    EXPECT_FALSE(ZUNActivityModel::modelFromJSON(wrong));
    EXPECT_FALSE(ZUNDisplayModel::modelsFromJSONArray(Json::object()));
}

TEST_F(DisplayWallModels, PastActivitiesAndTheirPhotos) {
    const Json list = Json::parse(R"([
        {"_id": "w0", "name": "春日墙", "user_count": "1.2万", "hot_images": [{"_id": "x", "url": "https://img.lantingmail.com/a.jpg"}]},
        {"_id": "w9", "name": "冬日墙", "user_count": 35}
    ])");
    const auto past = ZUNPastActivityModel::modelsFromJSONArray(list);
    ASSERT_TRUE(past);
    ASSERT_EQ(past->size(), 2u);
    EXPECT_EQ((*past)[0]->participantsCount, "1.2万");
    EXPECT_EQ((*past)[1]->participantsCount, 35);
    ASSERT_EQ((*past)[0]->hotImages.size(), 1u);
    EXPECT_EQ((*past)[0]->hotImages[0]->image, "https://img.lantingmail.com/a.jpg");
    // A past photo never has an identifier, even when the server sends one.
    EXPECT_TRUE((*past)[0]->hotImages[0]->identifier.is_null());
    EXPECT_TRUE((*past)[1]->hotImages.empty());
}

TEST_F(DisplayWallModels, APhotosWallStateCountsWholeSecondsToItsEnd) {
    PlatformClock::setWallTime(kNow + 0.5);
    struct Case {
        const char* name;
        Json wall;  // the "wall" object, or null for none
        std::uint64_t state;
    };
    const Case cases[] = {
        {"no wall object", nullptr, ZUNDisplayWallStateNoEndTime},
        {"end time 0", {{"end_time", 0}}, ZUNDisplayWallStateNoEndTime},
        {"ends in an hour", {{"end_time", kNow + 3600}}, ZUNDisplayWallStateRunning},
        {"ends in 1.5 s", {{"end_time", kNow + 2}}, ZUNDisplayWallStateRunning},
        {"ends in half a second", {{"end_time", kNow + 1}}, ZUNDisplayWallStateEnded},
        {"ended", {{"end_time", kNow - 10}}, ZUNDisplayWallStateEnded},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Json json{{"_id", "p"}, {"time", kNow - 60}};
        if (!c.wall.is_null()) json["wall"] = c.wall;
        json["wall_end_time"] = kNow + 3600;  // flat keys are not read
        const auto model = ZUNDisplayModel::modelFromJSON(json);
        ASSERT_TRUE(model);
        model->addTimeInfos();
        EXPECT_EQ(model->activityStatus, c.state);
        ASSERT_TRUE(model->timeString);
        EXPECT_FALSE(model->timeString->empty());
    }
}

TEST_F(DisplayWallModels, TheCountdownText) {
    struct Case {
        std::int64_t seconds;
        const char* timeLeft;
        bool finished;
        const char* tail;
    };
    const Case cases[] = {
        {-5, "已结束", true, "   "},
        {0, "已结束", true, "   "},
        {1, "今天", false, "后结束   "},
        {86400, "今天", false, "后结束   "},
        {86401, "1天", false, "后结束   "},
        {172800, "2天", false, "后结束   "},
        {3 * 86400 + 5 * 3600, "3天", false, "后结束   "},
    };
    ZUNDisplayWallHeadModel head;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(head.createTimeLeftAttributedString(c.seconds)->string(), c.timeLeft);
        EXPECT_EQ(head.isFinishFlag, c.finished);
        EXPECT_EQ(head.createTimeTailString()->string(), c.tail);
    }
}

TEST_F(DisplayWallModels, TheHeadRowMeasuresItsText) {
    const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
    auto activity = std::make_shared<ZUNActivityModel>();
    activity->endTime = static_cast<std::int64_t>(kNow) + 3 * 86400 + 5 * 3600;
    activity->subTitle = "晒出你的截图";
    activity->posterPath = "https://img.lantingmail.com/poster.jpg";
    activity->ruleUrl = "https://www.lantingmail.com/rules";

    ZUNDisplayWallHeadModel presented;
    EXPECT_GT(presented.oneLineHeight, 0);
    EXPECT_GT(presented.twoLinesHeight, presented.oneLineHeight);
    presented.isPresent = true;
    presented.getHeadModelFromActivityModel(*activity);
    EXPECT_EQ(presented.subTitle->string(), "3天后结束      晒出你的截图\n\n\n");
    EXPECT_EQ(presented.labelHeight, presented.oneLineHeight + 5);
    EXPECT_EQ(presented.labelWidth, width - 20);
    EXPECT_EQ(presented.imageWidth, width);
    EXPECT_EQ(presented.imageHeight, width / 1.5);
    EXPECT_EQ(presented.cellHeight, width / 1.5 + 8 + 5 + presented.labelHeight);
    EXPECT_EQ(presented.imagePath, activity->posterPath);
    EXPECT_EQ(presented.detailUrl, activity->ruleUrl);
    // The divider sits after the countdown.
    const NSAttributedString countdown(*presented.createFirstSectionStringWithActivity(*activity));
    EXPECT_GT(presented.lineViewLeading, 0);
    EXPECT_EQ(countdown.string(), "3天后结束   ");

    // Pushed rather than presented: 64 points shorter, the same poster.
    ZUNDisplayWallHeadModel pushed;
    pushed.getHeadModelFromActivityModel(*activity);
    EXPECT_EQ(pushed.cellHeight, presented.cellHeight - 64);
    EXPECT_EQ(pushed.imageHeight, presented.imageHeight);

    // Three lines and more keep the two-line height.
    std::string wording;
    for (int i = 0; i < 40; ++i) wording += "晒出你的截图";
    activity->subTitle = wording;
    ZUNDisplayWallHeadModel longer;
    longer.getHeadModelFromActivityModel(*activity);
    EXPECT_EQ(longer.labelHeight, longer.twoLinesHeight + 6);

    // Without an end time the activity has ended.
    activity->endTime = 0;
    ZUNDisplayWallHeadModel ended;
    ended.getHeadModelFromActivityModel(*activity);
    EXPECT_TRUE(ended.isFinishFlag);
    EXPECT_EQ(ended.subTitle->string().rfind("已结束   ", 0), 0u);
}

}  // namespace
