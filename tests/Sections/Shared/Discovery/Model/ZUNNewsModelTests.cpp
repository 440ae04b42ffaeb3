#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Platform/Foundation/PlatformClock.h"
#include "PlatformTest.h"
#include "Sections/Shared/Discovery/Model/ZUNNewsModel.h"
#include "Sections/Shared/Discovery/Model/ZUNNewsModelKinds.h"
#include "Support/Model/JSONAdapter.h"

namespace {

class ZUNNewsModelTest : public PlatformTest {
protected:
    static std::shared_ptr<ZUNNewsModel> one(const Json& object) {
        auto models = JSONAdapter::modelsOfClass<ZUNNewsModel>(Json::array({object}));
        if (!models || models->size() != 1) return nullptr;
        return models->front();
    }
    static Json article(const std::string& style) {
        return Json{{"style", style},
                    {"identifier", "top"},
                    {"title", "标题"},
                    {"entry", {{"type", "article"}, {"params", {{"article_id", "a1"}, {"lineup_id", "l1"}}}}}};
    }
};

// Every style makes its class, keeps its style and takes its identifier from
// the kind's key path; unknown and missing styles make a text model.
TEST_F(ZUNNewsModelTest, EachStyleMakesItsClassWithItsIdentifier) {
    struct Case {
        std::optional<std::string> style;
        const char* className;
        const char* identifier;
    };
    const Case cases[] = {
        {"video", "ZUNTextVideoNewsModel", "a1"},
        {"graphic", "ZUNTextGraphicNewsModel", "a1"},
        {"album", "ZUNGalleryNewsModel", nullptr},  // "album_id" is not in the entry
        {"text", "ZUNTextNewsModel", "a1"},
        {"topic", "ZUNTextBannerNewsModel", "top"},
        {"vote", "ZUNVoteNewsModel", "a1"},
        {"pk", "ZUNPKNewsModel", "a1"},
        {"exam", "ZUNExamNewsModel", "a1"},
        {"forum-thread-graphic", "ZUNGameForumPostTextGraphicNewsModel", "a1"},
        {"forum-thread-text", "ZUNTextNewsModel", "a1"},
        {"lineup_g10", "ZUNLineupNewsModel", "l1"},
        {"lineup_g3", "ZUNLineupNewsModel", "l1"},
        {"lineup_l10", "ZUNLineupNewsModel", "l1"},
        {"activity", "ZUNActivityNewsModel", "top"},
        {"encounter", "ZUNEncountNewsModel", "top"},
        {"recommended-expert-help", "ZUNRecommandExpertHelpNewModel", "top"},
        {"tab-expert-help", "ZUNTabExpertHelpNewModel", "top"},
        // Matched exactly: letter case, hyphen for underscore and blanks count.
        {"Video", "ZUNTextNewsModel", "a1"},
        {"lineup-g10", "ZUNTextNewsModel", "a1"},
        {"forum_thread_text", "ZUNTextNewsModel", "a1"},
        {"", "ZUNTextNewsModel", "a1"},
        {"livestream", "ZUNTextNewsModel", "a1"},
        {std::nullopt, "ZUNTextNewsModel", "a1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style.value_or("<none>"));
        Json object = article(c.style.value_or(""));
        if (!c.style) object.erase("style");
        auto model = one(object);
        ASSERT_TRUE(model);
        EXPECT_EQ(model->jsonModelClass().name(), c.className);
        EXPECT_EQ(model->style, c.style);
        EXPECT_EQ(model->identifier, c.identifier ? std::optional<std::string>(c.identifier) : std::nullopt);
        EXPECT_EQ(ZUNNewsModel::classForParsingModelFromStyle(c.style).name(), c.className);
        // A kind asked the same question answers alike.
        EXPECT_EQ(ZUNTextGraphicNewsModel::classForParsingModelFromStyle(c.style).name(), c.className);
    }
    EXPECT_EQ(ZUNNewsModel::containerOfParsingModelClass().size(), 17u);
    // A style of another kind than text chooses by the missing style.
    EXPECT_EQ(one(Json{{"style", 3}})->jsonModelClass().name(), "ZUNTextNewsModel");
}

TEST_F(ZUNNewsModelTest, AMixedArrayKeepsItsOrder) {
    auto models = JSONAdapter::modelsOfClass<ZUNNewsModel>(
        Json::array({article("graphic"), article("lineup_g3"), article("zzz"), article("album")}));
    ASSERT_TRUE(models);
    ASSERT_EQ(models->size(), 4u);
    EXPECT_TRUE(std::dynamic_pointer_cast<ZUNTextGraphicNewsModel>((*models)[0]));
    EXPECT_TRUE(std::dynamic_pointer_cast<ZUNLineupNewsModel>((*models)[1]));
    EXPECT_TRUE(std::dynamic_pointer_cast<ZUNTextNewsModel>((*models)[2]));
    EXPECT_TRUE(std::dynamic_pointer_cast<ZUNGalleryNewsModel>((*models)[3]));
    // A null element still fails the array, as every model array does.
    EXPECT_FALSE(JSONAdapter::modelsOfClass<ZUNNewsModel>(Json::array({article("text"), nullptr})));
}

// Values of the wrong kind count as missing; the article still maps.
TEST_F(ZUNNewsModelTest, ViewCountAndWronglyTypedFields) {
    struct Case {
        Json value;
        std::uint64_t count;
    };
    const Case counts[] = {
        {12, 12},
        {"12", 0},
        {nullptr, 0},
        {-5, 0},
        {12.9, 12},
        {true, 1},
        {Json::array({12}), 0},
        {Json::object(), 0},
        {18446744073709551615ull, 18446744073709551615ull},
        {1e30, 18446744073709551615ull},
    };
    for (const auto& c : counts) {
        SCOPED_TRACE(c.value.dump());
        Json object = article("text");
        object["view_count"] = c.value;
        auto model = one(object);
        ASSERT_TRUE(model);
        EXPECT_EQ(model->viewCount, c.count);
    }
    auto absent = one(article("text"));
    EXPECT_EQ(absent->viewCount, 0u);

    Json odd = article("graphic");
    odd["title"] = 5;
    odd["label"] = Json::array({"hot"});
    odd["target"] = 7;
    odd["shareData"] = "x";
    odd["cover"] = Json::object();
    odd["duration"] = "12";
    odd["visitedState"] = 2;
    auto graphic = std::dynamic_pointer_cast<ZUNTextGraphicNewsModel>(one(odd));
    ASSERT_TRUE(graphic);
    EXPECT_FALSE(graphic->title);
    EXPECT_FALSE(graphic->label);
    EXPECT_FALSE(graphic->target);
    EXPECT_TRUE(graphic->shareData.is_null());
    EXPECT_FALSE(graphic->thumbURL);
    EXPECT_TRUE(graphic->duration.is_null());
    EXPECT_EQ(graphic->visitedState, 0u);  // never taken from the server
    EXPECT_EQ(graphic->identifier, "a1");

    // An entry without params leaves the identifier none.
    Json bare = article("vote");
    bare["entry"] = Json{{"type", "article"}};
    EXPECT_FALSE(one(bare)->identifier);
    // An entry or params of the wrong kind counts as missing: the article
    // stays in the feed without an identifier (a kind reading the top-level
    // identifier keeps it).
    for (const Json& entry : {Json("article"), Json(7), Json::array({"article"}),
                              Json{{"type", "article"}, {"params", "a1"}}, Json{{"params", Json::array()}}}) {
        SCOPED_TRACE(entry.dump());
        Json textEntry = article("text");
        textEntry["entry"] = entry;
        auto text = one(textEntry);
        ASSERT_TRUE(text);
        EXPECT_FALSE(text->identifier);
        EXPECT_EQ(text->title, "标题");
        Json activityEntry = article("activity");
        activityEntry["entry"] = entry;
        EXPECT_EQ(one(activityEntry)->identifier, "top");
    }
    // In a list it keeps its place.
    Json broken = article("album");
    broken["entry"] = "album";
    const auto list = JSONAdapter::modelsOfClass<ZUNNewsModel>(Json::array({article("text"), broken}));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->size(), 2u);
}

TEST_F(ZUNNewsModelTest, KindsReadTheirOwnFields) {
    Json vote = article("vote");
    vote["icon"] = "i.png";
    auto v = std::dynamic_pointer_cast<ZUNVoteNewsModel>(one(vote));
    ASSERT_TRUE(v);
    EXPECT_EQ(v->iconURL, "i.png");

    Json encounter = article("encounter");
    encounter["desc"] = "detail";
    encounter["abstract"] = "summary";
    encounter["avatar"] = "a.png";
    auto e = std::dynamic_pointer_cast<ZUNEncountNewsModel>(one(encounter));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->detail, "detail");
    EXPECT_EQ(e->desc, "summary");
    EXPECT_EQ(e->avatar, "a.png");

    Json activity = article("activity");
    activity.update(Json{{"cover", "c.png"}, {"begin_time", 100}, {"end_time", "200"}});
    auto a = std::dynamic_pointer_cast<ZUNActivityNewsModel>(one(activity));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->cover, "c.png");
    EXPECT_EQ(a->beginTime, 100);
    EXPECT_EQ(a->endTime, 200);

    Json album = article("album");
    album["entry"]["params"]["album_id"] = "al";
    album.update(Json{{"cover", {"1.png", 2, "2.png", "3.png"}},
                      {"images", Json::array({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})},
                      {"comment_count", 3},
                      {"like_count", "4"}});
    auto g = std::dynamic_pointer_cast<ZUNGalleryNewsModel>(one(album));
    ASSERT_TRUE(g);
    EXPECT_EQ(g->identifier, "al");
    EXPECT_EQ(g->gallery, (std::vector<std::string>{"1.png", "2.png", "3.png"}));
    EXPECT_EQ(g->imageDescs.size(), 12u);
    EXPECT_EQ(g->commentCount, 3u);
    EXPECT_EQ(g->likeCount, 0u);

    Json topic = article("topic");
    topic.update(Json{{"thumb", "t.png"}, {"isTopic", 1}});
    auto t = std::dynamic_pointer_cast<ZUNTextBannerNewsModel>(one(topic));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->bannerURL, "t.png");
    EXPECT_TRUE(t->isTopic);

    Json tab = article("tab-expert-help");
    tab.update(Json{{"banner", "b.png"}, {"expert_avatar", "x.png"}, {"desc", "d"}});
    Json recommended = tab;
    recommended["style"] = "recommended-expert-help";
    auto tabModel = std::dynamic_pointer_cast<ZUNTabExpertHelpNewModel>(one(tab));
    auto recModel = std::dynamic_pointer_cast<ZUNRecommandExpertHelpNewModel>(one(recommended));
    ASSERT_TRUE(tabModel && recModel);
    EXPECT_EQ(tabModel->banner, "x.png");
    EXPECT_EQ(recModel->banner, "b.png");
    EXPECT_EQ(tabModel->detail, "d");

    Json post = article("forum-thread-graphic");
    post.update(Json{{"forum_title", "F"}, {"images", {"p1", "p2"}}, {"cover", "c"}});
    auto p = std::dynamic_pointer_cast<ZUNGameForumPostTextGraphicNewsModel>(one(post));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->forumTitle, "F");
    EXPECT_EQ(p->imageURLs.size(), 2u);
    EXPECT_EQ(p->thumbURL, "c");
}

TEST_F(ZUNNewsModelTest, PublishTimeBecomesItsDisplayText) {
    PlatformClock::setWallTime(1'700'000'000);
    struct Case {
        Json value;
        std::optional<std::string> text;
    };
    const Case cases[] = {
        {1'700'000'000 - 10, "刚刚"}, {1'700'000'000 - 300, "5分钟前"},
        {"1699999700", "5分钟前"},  // a text is read as the device's integerValue
        {nullptr, std::nullopt},      {Json::object(), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.dump());
        Json object = article("text");
        object["publish_time"] = c.value;
        auto model = one(object);
        ASSERT_TRUE(model);
        EXPECT_EQ(model->publishTimestamp, c.text);
    }
}

TEST_F(ZUNNewsModelTest, EqualityIsClassAndIdentifier) {
    Json a = article("text");
    Json b = article("text");
    b["title"] = "另一个";
    b["view_count"] = 9;
    Json graphic = article("graphic");
    Json noId = article("text");
    noId.erase("entry");
    struct Case {
        Json left;
        Json right;
        bool equal;
    };
    const Case cases[] = {
        {a, b, true},
        {a, graphic, false},  // same identifier, other class
        {noId, noId, false},  // no identifier never compares equal
        {article("lineup_g3"), article("lineup_l10"), true},
    };
    for (const auto& c : cases) {
        auto left = one(c.left);
        auto right = one(c.right);
        ASSERT_TRUE(left && right);
        EXPECT_EQ(left->isEqualToNews(*right), c.equal) << c.left.dump() << " / " << c.right.dump();
    }
}

TEST_F(ZUNNewsModelTest, GridCellSizeGrowsWithTheTitle) {
    auto topic = std::dynamic_pointer_cast<ZUNTextBannerNewsModel>(one(article("topic")));
    ASSERT_TRUE(topic);
    topic->title = "短";
    const CGSize shortSize = topic->cellSize();
    topic->title = std::string(400, 'x') + " " + std::string(400, 'y');
    const CGSize longSize = topic->cellSize();
    EXPECT_EQ(shortSize.width, 375);
    EXPECT_GT(longSize.height, shortSize.height);
    EXPECT_EQ(longSize.height - shortSize.height, topic->titleLabelHeight() - ZUNNewsModelGridTitleLabelHeight("短"));
}

}  // namespace
