// The check for new system notifications against the strict fake server.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "MessagesTestSupport.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Sections/Messages/System/ZUNSystemNotificationModel.h"
#include "Sections/Messages/System/ZUNSystemNotificationViewController.h"
#include "Sections/Shared/MySpace/Badges/ZUNMySpaceBadgeManager.h"

namespace {

class SystemNotificationCheckTest : public MessagesServerTest {
protected:
    void SetUp() override {
        MessagesServerTest::SetUp();
        observer = NSNotificationCenter::defaultCenter()->addObserverForName(
            ZUNNewSystemNotificationNotificationName, ZUNSystemNotificationViewController::notificationSender(),
            nullptr, [this](const NSNotification&) { ++posted; });
        logIn("u1");
    }
    std::optional<bool> check() {
        std::optional<bool> result;
        ZUNSystemNotificationViewController::checkNewSystemNotificationWithCompletion(
            [&](bool hasNew) { result = hasNew; });
        EXPECT_TRUE(settle([&] { return result.has_value(); }));
        return result;
    }
    static int badge() { return ZUNMySpaceBadgeManager::manager()->systemNotificationBadge(); }

    std::shared_ptr<NSObject> observer;
    int posted = 0;
};

TEST_F(SystemNotificationCheckTest, TheBadgeRisesForANewVersionWithItems) {
    struct Case {
        const char* name;
        std::optional<std::string> readVersion;
        std::optional<Json> serverVersion;
        int items;
        bool failure;
        bool hasNew;
    };
    const Case cases[] = {
        {"nothing read yet", std::nullopt, Json("1"), 1, false, true},
        {"new version with items", "9", Json("10"), 2, false, true},
        {"same version", "10", Json("10"), 2, false, false},
        {"new version, no items", "9", Json("10"), 0, false, false},
        {"no version", "9", std::nullopt, 2, false, false},
        {"failure", "9", Json("10"), 2, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.readVersion) ZUNSystemNotificationViewController::setLocalVersion(*c.readVersion);
        routes->setList(FakeMessageRoutes::kNotifications, c.serverVersion, FakeMessageRoutes::items("s", c.items));
        server.setFailure(
            "GET", FakeMessageRoutes::kNotifications,
            c.failure ? FakeApplicationServer::Failure::ServerErrorHTML : FakeApplicationServer::Failure::None);
        ZUNMySpaceBadgeManager::manager()->setSystemNotificationBadge(c.hasNew ? 0 : 1);
        posted = 0;
        EXPECT_EQ(check(), c.hasNew);
        EXPECT_EQ(badge(), c.hasNew ? 1 : 0);
        EXPECT_EQ(posted, c.hasNew ? 1 : 0);
        const auto sent = routes->requests(FakeMessageRoutes::kNotifications);
        ASSERT_FALSE(sent.empty());
        EXPECT_TRUE(sent.back().accepted());
        EXPECT_EQ(sent.back().queryItem("last_version"), c.readVersion);
        EXPECT_EQ(sent.back().queryItem("start"), std::nullopt);
    }
}

TEST_F(SystemNotificationCheckTest, WithoutTheFunctionNothingIsAsked) {
    FakeMessageRoutes::offerFunctions({});
    ZUNMySpaceBadgeManager::manager()->setSystemNotificationBadge(1);
    EXPECT_EQ(check(), false);
    EXPECT_EQ(badge(), 0);
    EXPECT_TRUE(routes->requests(FakeMessageRoutes::kNotifications).empty());
}

TEST(SystemNotificationModel, ReadsTheItem) {
    auto model = ZUNSystemNotificationModel::modelFromJSON(
        Json{{"_id", "n1"},
             {"content", "标题"},
             {"detail", "正文"},
             {"time", 1500000000},
             {"image", Json{{"url", "https://img.lantingmail.com/n.jpg"}, {"class", "x"}}},
             {"entry", nullptr}});
    ASSERT_TRUE(model);
    EXPECT_EQ(model->identify, "n1");
    EXPECT_EQ(model->title, "标题");
    EXPECT_EQ(model->detail, "正文");
    EXPECT_DOUBLE_EQ(model->timestamp, 1500000000);
    EXPECT_TRUE(model->imageURL);
    EXPECT_EQ(model->type, "x");
    EXPECT_TRUE(model->entry.is_null());
}

}  // namespace
