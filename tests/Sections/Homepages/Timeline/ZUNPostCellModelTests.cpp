// Timeline items read from the server's JSON: every field, the lenient
// readers, the kind picture and the records an item stands for.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "PlatformTest.h"
#include "Sections/Shared/Comments/Model/ZUNCommentModel.h"
#include "Sections/Shared/Homepages/Model/ZUNPostCellModel.h"

namespace {

class PostCellModel : public PlatformTest {};

Json fullItem() {
    return Json::parse(R"({
        "id": "t1", "title": "发表了评论", "type": "comment", "game_name": "Game",
        "time": 1450000000.75, "prefix": "热",
        "target": {"entry": {"type": "article"}, "icon": "http://img.lantingmail.com/a.png", "type": "video",
                   "title": "#12 title", "image_count": 3},
        "comment": {"_id": "c1", "content": "hello", "images": ["http://img.lantingmail.com/1.png"],
                    "image_portrait": true,
                    "parent": {"_id": "c0", "content": "parent text",
                               "user": {"nickname": "Ann", "user_id": "u0"}}},
        "objects": [{"_id": "r1", "type": "comment"}, {"_id": "r2", "type": "article"}]
    })");
}

}  // namespace

TEST_F(PostCellModel, ReadsEveryField) {
    const auto item = ZUNPostCellModel::modelFromJSON(fullItem());
    ASSERT_TRUE(item);
    EXPECT_EQ(item->identifier, "t1");
    EXPECT_EQ(item->title, "发表了评论");
    EXPECT_EQ(item->type, "comment");
    EXPECT_EQ(item->gameName, "Game");
    EXPECT_DOUBLE_EQ(item->timestamp, 1450000000.75);  // the fraction is kept for sorting
    EXPECT_EQ(item->prefix, "热");
    EXPECT_EQ(item->target()["image_count"], 3);
    ASSERT_TRUE(item->comment);
    EXPECT_EQ(item->comment->content(), "hello");
    ASSERT_TRUE(item->comment->parent);
    EXPECT_EQ(item->comment->parent->content(), "parent text");
    EXPECT_TRUE(item->imagesPortrait);
    EXPECT_TRUE(item->holdsRecordWithIdentifier("r1"));
    EXPECT_TRUE(item->holdsRecordWithIdentifier("r2"));
    EXPECT_FALSE(item->holdsRecordWithIdentifier("r3"));
}

TEST_F(PostCellModel, MissingOrWrongKindsReadAsEmpty) {
    const auto bare = ZUNPostCellModel::modelFromJSON(Json::object());
    ASSERT_TRUE(bare);
    EXPECT_FALSE(bare->identifier);
    EXPECT_EQ(bare->timestamp, 0);
    EXPECT_TRUE(bare->target().is_null());
    EXPECT_FALSE(bare->comment);
    EXPECT_FALSE(bare->imagesPortrait);
    EXPECT_FALSE(bare->holdsRecordWithIdentifier("r1"));

    const auto odd = ZUNPostCellModel::modelFromJSON(
        Json{{"id", 5}, {"time", "soon"}, {"target", "x"}, {"prefix", 7}, {"objects", "r1"}, {"comment", Json()}});
    ASSERT_TRUE(odd);
    EXPECT_FALSE(odd->identifier);
    EXPECT_FALSE(odd->prefix);
    EXPECT_EQ(odd->timestamp, 0);
    EXPECT_TRUE(odd->target().is_null());
    EXPECT_FALSE(odd->holdsRecordWithIdentifier("r1"));

    // "image_portrait" missing or false: the zoom transition stays.
    Json item = fullItem();
    item["comment"].erase("image_portrait");
    EXPECT_FALSE(ZUNPostCellModel::modelFromJSON(item)->imagesPortrait);
    item["comment"]["image_portrait"] = false;
    EXPECT_FALSE(ZUNPostCellModel::modelFromJSON(item)->imagesPortrait);
}

TEST_F(PostCellModel, AListKeepsTheItemsThatMap) {
    const Json page = Json::array({fullItem(), Json{{"comment", "not an object"}}, 7, Json{{"id", "t2"}}});
    const auto items = ZUNPostCellModel::modelsFromJSONArrayLeavingOutFailures(page);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->identifier, "t1");
    EXPECT_EQ(items[1]->identifier, "t2");
    EXPECT_TRUE(ZUNPostCellModel::modelsFromJSONArrayLeavingOutFailures(Json("x")).empty());
}

TEST_F(PostCellModel, KindChoosesTheTimelinePicture) {
    struct Case {
        Json type;
        bool withComment;
        bool withParent;
        NSInteger icon;
    };
    const Case cases[] = {
        {"comment", true, true, 0},        {"comment", true, false, 3},
        {"comment", false, false, 3},      {"expert_help_question", true, false, 1},
        {"forum_thread", false, false, 4}, {"wall_image", false, false, 2},
        {"lineup", false, false, 2},       {"article", false, false, 5},
        {Json(), false, false, 5},         {7, false, false, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type.dump() + (c.withParent ? " with parent" : ""));
        Json item = Json::object();
        if (!c.type.is_null()) item["type"] = c.type;
        if (c.withComment) {
            item["comment"] = Json{{"_id", "c1"}, {"content", "x"}};
            if (c.withParent) item["comment"]["parent"] = Json{{"_id", "c0"}, {"content", "p"}};
        }
        const auto model = ZUNPostCellModel::modelFromJSON(item);
        ASSERT_TRUE(model);
        EXPECT_EQ(model->timelineIconType(), c.icon);
    }
}
