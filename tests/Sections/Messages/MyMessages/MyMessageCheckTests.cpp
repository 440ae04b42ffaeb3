// The check for new messages against the strict fake server: when it asks,
// what it stores, the badge it leaves and what it tells an open screen.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "MessagesTestSupport.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Sections/Messages/MyMessages/ZUNMyMessageModel.h"
#include "Sections/Messages/MyMessages/ZUNMyMessageViewController.h"
#include "Sections/Messages/Store/ZUNMySpaceDataBase.h"
#include "Sections/Shared/MySpace/Badges/ZUNMySpaceBadgeManager.h"

namespace {

class MyMessageCheckTest : public MessagesServerTest {
protected:
    void SetUp() override {
        MessagesServerTest::SetUp();
        observer = NSNotificationCenter::defaultCenter()->addObserverForName(
            ZUNMyMessageViewControllerNewMessageNotification, nullptr, nullptr,
            [this](const NSNotification&) { ++posted; });
        logIn("u1");
    }
    // Runs a check to its end; the completion's flag.
    std::optional<bool> check(bool updateDatabase) {
        std::optional<bool> result;
        ZUNMyMessageViewController::checkNewMessage([&](bool hasNew) { result = hasNew; }, updateDatabase);
        EXPECT_TRUE(settle([&] { return result.has_value(); }));
        return result;
    }
    static int badge() { return ZUNMySpaceBadgeManager::manager()->messageBadge(); }

    std::shared_ptr<NSObject> observer;
    int posted = 0;
};

TEST_F(MyMessageCheckTest, TheServersAnswerAgainstTheReadVersion) {
    struct Case {
        const char* name;
        std::optional<std::string> readVersion;
        std::optional<Json> serverVersion;
        int items;
        bool hasNew;
    };
    const Case cases[] = {
        {"read version equals the server's", "v2", Json("v2"), 2, false},
        {"read version differs", "v1", Json("v2"), 2, true},
        {"nothing read yet", std::nullopt, Json("v2"), 1, true},
        {"a new version without items", "v1", Json("v2"), 0, false},
        {"no version", "v1", std::nullopt, 2, false},
        {"an empty version", std::nullopt, Json(""), 2, false},
        {"a version that is no text", std::nullopt, Json(7), 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ZUNMySpaceDataBase::removeAllMyMessage();
        if (c.readVersion) {
            ZUNMyMessageViewController::setLocalVersion(*c.readVersion);
        } else {
            ZUNMyMessageViewController::removeLocalVersion();
        }
        routes->setList(FakeMessageRoutes::kMine, c.serverVersion, FakeMessageRoutes::items("m", c.items));
        ZUNMySpaceBadgeManager::manager()->setMessageBadge(c.hasNew ? 0 : 1);
        const std::size_t requests = routes->requests(FakeMessageRoutes::kMine).size();
        posted = 0;

        EXPECT_EQ(check(false), c.hasNew);
        EXPECT_EQ(badge(), c.hasNew ? 1 : 0);
        EXPECT_EQ(posted, c.hasNew ? 1 : 0);
        const auto sent = routes->requests(FakeMessageRoutes::kMine);
        ASSERT_EQ(sent.size(), requests + 1);
        EXPECT_TRUE(sent.back().accepted());
        EXPECT_EQ(sent.back().query,
                  c.readVersion ? std::optional<std::string>("last_version=" + *c.readVersion) : std::nullopt);
        const auto stored = ZUNMySpaceDataBase::allMyMessage();
        EXPECT_EQ(stored.has_value(), c.hasNew);
        if (stored) {
            EXPECT_EQ((*stored)["items"].size(), static_cast<std::size_t>(c.items));
        }
        // The check never writes the read version.
        EXPECT_EQ(ZUNMyMessageViewController::getLocalVersion(), c.readVersion);
    }
}

TEST_F(MyMessageCheckTest, StoredMessagesAnswerWithoutARequestUnlessForced) {
    ASSERT_TRUE(
        ZUNMySpaceDataBase::saveMyMessage(Json{{"version", "v1"}, {"items", FakeMessageRoutes::items("m", 2)}}));
    EXPECT_EQ(check(false), true);
    EXPECT_EQ(badge(), 1);
    EXPECT_EQ(posted, 1);
    EXPECT_TRUE(routes->requests(FakeMessageRoutes::kMine).empty());

    // The push handler forces: the server is asked, and its answer counts.
    ZUNMyMessageViewController::setLocalVersion("v3");
    routes->setList(FakeMessageRoutes::kMine, Json("v3"), FakeMessageRoutes::items("m", 2));
    EXPECT_EQ(check(true), false);
    EXPECT_EQ(routes->requests(FakeMessageRoutes::kMine).size(), 1u);
    EXPECT_EQ(badge(), 0);
}

TEST_F(MyMessageCheckTest, WithoutTheFunctionTheBadgeIsClearedAndNothingIsAsked) {
    FakeMessageRoutes::offerFunctions({"推送资讯"});
    ZUNMySpaceBadgeManager::manager()->setMessageBadge(1);
    EXPECT_EQ(check(true), false);
    EXPECT_EQ(badge(), 0);
    EXPECT_TRUE(routes->requests(FakeMessageRoutes::kMine).empty());
}

// A failed request says nothing about new messages, so the badge keeps what
// the last successful check found.
TEST_F(MyMessageCheckTest, AFailedCheckLeavesTheBadgeAsItWas) {
    for (int before : {0, 1}) {
        SCOPED_TRACE(before);
        ZUNMySpaceBadgeManager::manager()->setMessageBadge(before);
        server.setFailure("GET", FakeMessageRoutes::kMine, FakeApplicationServer::Failure::ServerErrorHTML);
        posted = 0;
        EXPECT_EQ(check(true), false);
        EXPECT_EQ(badge(), before);
        EXPECT_EQ(posted, before);  // the badge is up: an open screen refreshes
    }
}

TEST(MyMessageModel, ReadsNestedKeysAndToleratesOddKinds) {
    const Json item{{"_id", "m1"},
                    {"time", 1500000000.5},
                    {"detail", "my post"},
                    {"image", Json{{"url", "https://img.lantingmail.com/a.jpg"}, {"count", 3}, {"class", "post"}}},
                    {"content", Json{{"text", "[呲牙]"},
                                     {"nickname", "Ann"},
                                     {"user_id", "u9"},
                                     {"avatar", "https://img.lantingmail.com/u9.jpg"},
                                     {"tag", "v"},
                                     {"event", "评论了你"},
                                     {"images", Json::array({"https://img.lantingmail.com/b.jpg"})},
                                     {"image_portrait", true}}},
                    {"comment_info", Json{{"type", "post"}, {"target_id", "p1"}, {"_id", "c1"}}},
                    {"entry", Json{{"type", "forum-thread"}}}};
    auto model = ZUNMyMessageModel::modelFromJSON(item);
    ASSERT_TRUE(model);
    EXPECT_EQ(model->identify, "m1");
    EXPECT_EQ(model->who, "Ann");
    EXPECT_EQ(model->whoId, "u9");
    EXPECT_EQ(model->behavior, "评论了你");
    EXPECT_EQ(model->title, "[呲牙]");
    EXPECT_DOUBLE_EQ(model->timestamp, 1500000000.5);
    ASSERT_TRUE(model->imageURL);
    EXPECT_EQ(model->type, "post");
    EXPECT_EQ(model->targetImageCount, 3);
    EXPECT_TRUE(model->imagesPortrait);
    EXPECT_EQ(model->images.size(), 1u);
    EXPECT_EQ(model->commentInfo["_id"], "c1");
    EXPECT_EQ(model->entry["type"], "forum-thread");

    const Json odd{
        {"_id", 5}, {"time", "soon"}, {"content", Json{{"text", 1}}}, {"entry", "x"}, {"image", Json{{"count", "3"}}}};
    auto lenient = ZUNMyMessageModel::modelFromJSON(odd);
    ASSERT_TRUE(lenient);
    EXPECT_EQ(lenient->identify, std::nullopt);
    EXPECT_EQ(lenient->timestamp, 0);
    EXPECT_TRUE(lenient->entry.is_null());
    EXPECT_TRUE(lenient->targetImageCount.is_null());
    EXPECT_EQ(lenient->title, std::nullopt);
    // A nested part that is no dictionary makes no model (and no crash).
    EXPECT_EQ(ZUNMyMessageModel::modelFromJSON(Json{{"_id", "m"}, {"content", "text"}}), nullptr);
}

}  // namespace
