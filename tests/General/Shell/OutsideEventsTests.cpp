#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "General/Application/UIApplication+ZUN.h"
#include "General/Application/ZUNShellServices.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Login/ZUNLoginUser.h"
#include "General/Controls/UIViewController+ZUNFrontmostChildViewController.h"
#include "General/Navigation/ZUNUINavigationController.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "General/StaticFiles/ZUNStaticFilesManager.h"
#include "Platform/Foundation/NSCharacterSet.h"
#include "Platform/Foundation/NSStringPercentEncoding.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/NSUserDefaults.h"
#include "Platform/ThirdParty/Flurry/Flurry.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UIWindow.h"
#include "ScreenTesting.h"
#include "ShellTestSupport.h"

namespace {

class OutsideEvents : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // A later launch, so that a login set up by a test stays.
        auto defaults = NSUserDefaults::standardUserDefaults();
        defaults->setBool(true, ZUNHasLaunchAppKey);
        defaults->setObject("1.0.0", ZUNApplicationVersionKey);
    }
    void launchApp() {
        launch();
        base_ = frontmost();
    }
    std::shared_ptr<UIViewController> base_;
    // Lets presentations and dismissals (animated or not) finish.
    static void settle() { settleScreens(); }
    std::shared_ptr<UIViewController> frontmost() const {
        return zun_frontmostViewControllerFrom(delegate_->window()->rootViewController());
    }
    static bool open(const std::string& url) {
        auto parsed = NSURL::URLWithString(url);
        EXPECT_TRUE(parsed.has_value()) << url;
        return parsed && UIApplication::sharedApplication()->simulateOpenURL(*parsed, std::string("other.app"));
    }
    static std::string commonEntry(const std::string& json) {
        return "zunapp://common_entry?" +
               stringByAddingPercentEncodingWithAllowedCharacters(json, NSCharacterSet::URLQueryAllowedCharacterSet());
    }
};

// The URLs another app may open: pages on the app's scheme carry a JSON
// entry of a white-listed type; any other scheme belongs to the share SDK.
TEST_F(OutsideEvents, OpenedURLs) {
    ZUNShellServices::shared().openAppWithCommonEntryTypes = [] {
        return std::vector<std::string>{"article", "video", "user-homepage"};
    };
    registerTestScreen("ZUNArticleViewController");
    registerTestScreen("ZUNVideoDetailViewController");
    launchApp();
    struct Case {
        const char* label;
        std::string url;
        bool handled;
        std::string presented;  // screen class, "" for nothing
    };
    const Case cases[] = {
        {"white-listed article", commonEntry(R"({"type":"article","params":{"article_id":"a1"}})"), true,
         "ZUNArticleViewController"},
        {"white-listed video", commonEntry(R"({"type":"video","params":{"video_id":"v1"},"title":"T+1"})"), true,
         "ZUNVideoDetailViewController"},
        {"type not white-listed", commonEntry(R"({"type":"my_gift"})"), true, ""},
        {"malformed JSON", commonEntry(R"({"type":"article")"), true, ""},
        {"no type", commonEntry(R"({"params":{}})"), true, ""},
        {"white-listed type missing its parameter", commonEntry(R"({"type":"user-homepage"})"), false, ""},
        {"other host", "zunapp://elsewhere?x=1", true, ""},
        {"scheme of another case", "ZUNAPP://common_entry?x", false, ""},
        {"share SDK's scheme", "wx0123456789://oauth?code=1", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(open(c.url), c.handled);
        settle();
        auto front = frontmost();
        if (c.presented.empty()) {
            EXPECT_EQ(front, base_);
            continue;
        }
        ASSERT_TRUE(ZUNScreenRegistry::isScreenOfClass(front, c.presented));
        auto close = front->navigationItem()->leftBarButtonItem();
        ASSERT_NE(close, nullptr);
        EXPECT_EQ(close->title(), "关闭");
        EXPECT_NE(std::dynamic_pointer_cast<ZUNUINavigationController>(front->navigationController()), nullptr);
        if (c.presented == "ZUNVideoDetailViewController") {
            EXPECT_EQ(front->title(), "T+1");
        }
        if (c.presented == "ZUNArticleViewController") {
            EXPECT_EQ(argumentsOf(front)["url"], "html://html/ps/html/article_detail.html");
            EXPECT_EQ(argumentsOf(front)["dataForSetup"], (Json{{"article_id", "a1"}}));
        }
        close->simulateTap();
        settle();
        EXPECT_EQ(frontmost(), base_);
    }
}

// Without a list of its own the launch follows the installed white list's
// "open_app_with_common_entry_types": listed types open, others do not.
TEST_F(OutsideEvents, TheInstalledWhiteListDecidesWhatOpens) {
    const std::filesystem::path file =
        std::filesystem::path(ZUNStaticFilesManager::manager()->path()) / "config/switches/white-list.json";
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << R"({"open_app_with_common_entry_types": ["article"]})";
    registerTestScreen("ZUNArticleViewController");
    registerTestScreen("ZUNVideoDetailViewController");
    launchApp();
    EXPECT_TRUE(open(commonEntry(R"({"type":"video","params":{"video_id":"v1"}})")));
    settle();
    EXPECT_EQ(frontmost(), base_);
    EXPECT_TRUE(open(commonEntry(R"({"type":"article","params":{"article_id":"a1"}})")));
    settle();
    EXPECT_TRUE(ZUNScreenRegistry::isScreenOfClass(frontmost(), "ZUNArticleViewController"));
}

std::shared_ptr<UIApplicationShortcutItem> quickAction(const std::string& id, Json userInfo = nullptr) {
    return std::make_shared<UIApplicationShortcutItem>(zun_composeTypeOfApplicationShortCutItemWithId(id), "T",
                                                       std::nullopt, std::nullopt, std::move(userInfo));
}

bool performQuickAction(const std::shared_ptr<UIApplicationShortcutItem>& item) {
    std::optional<bool> answer;
    UIApplication::sharedApplication()->simulateShortcutItem(item, [&answer](bool handled) { answer = handled; });
    runUntilIdle();
    advance(1);
    runUntilIdle();
    EXPECT_TRUE(answer.has_value());
    return answer.value_or(false);
}

// The home-screen quick actions, by item id.
TEST_F(OutsideEvents, QuickActions) {
    registerTestScreen("ZUNGameForumViewController");
    registerTestScreen("ZUNFindFriendViewController");
    ZUNLoginManager::manager()->loginDidFinishWithUser(std::make_shared<ZUNLoginUser>("u1", "d", "t", "Me"));
    launchApp();
    struct Case {
        const char* label;
        std::shared_ptr<UIApplicationShortcutItem> item;
        bool handled;
        std::string presented;
    };
    const Json forum{{"gameId", "g10"}, {"forumName", "Forum"}};
    const Case cases[] = {
        {"find friends", quickAction("findFriends"), true, "ZUNFindFriendViewController"},
        {"last visited forum", quickAction("lastVisitedGameForum", forum), true, "ZUNGameForumViewController"},
        {"forum without a name", quickAction("lastVisitedGameForum", Json{{"gameId", "g10"}}), false, ""},
        {"forum with an empty id", quickAction("lastVisitedGameForum", Json{{"gameId", ""}, {"forumName", "F"}}), false,
         ""},
        {"unknown item", quickAction("somethingElse"), false, ""},
        {"a type without a dot", std::make_shared<UIApplicationShortcutItem>("findFriends", "T"), true,
         "ZUNFindFriendViewController"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(performQuickAction(c.item), c.handled);
        auto front = frontmost();
        if (c.presented.empty()) {
            EXPECT_EQ(front, base_);
            continue;
        }
        ASSERT_TRUE(ZUNScreenRegistry::isScreenOfClass(front, c.presented));
        if (c.presented == "ZUNGameForumViewController") {
            EXPECT_EQ(front->title(), "Forum");
            EXPECT_EQ(argumentsOf(front), (Json{{"game_id", "g10"}}));
        } else {
            EXPECT_EQ(argumentsOf(front),
                      (Json{{"game_code", nullptr}, {"user_id", nullptr}, {"from", "iOS_homescreen"}}));
        }
        // A second action for the screen on top opens nothing more.
        EXPECT_FALSE(performQuickAction(c.item));
        EXPECT_EQ(frontmost(), front);
        ASSERT_NE(front->navigationItem()->leftBarButtonItem(), nullptr);
        front->navigationItem()->leftBarButtonItem()->simulateTap();
        settle();
        EXPECT_EQ(frontmost(), base_);
    }
}

TEST_F(OutsideEvents, ALaunchByAQuickActionHandlesItOnceAndAnswersNo) {
    registerTestScreen("ZUNGameForumViewController");
    auto item = quickAction("lastVisitedGameForum", Json{{"gameId", "g"}, {"forumName", "F"}});
    EXPECT_FALSE(installDelegate()->applicationDidFinishLaunchingWithOptions(
        UIApplication::sharedApplication(),
        Json{{UIApplicationLaunchOptionsShortcutItemKey, item->launchOptionValue()}}));
    settle();
    EXPECT_TRUE(ZUNScreenRegistry::isScreenOfClass(frontmost(), "ZUNGameForumViewController"));
}

TEST_F(OutsideEvents, RecentForumQuickActionsKeepOneItemPerType) {
    auto a = quickAction("lastVisitedGameForum", Json{{"gameId", "1"}});
    auto b = quickAction("findFriends");
    auto c = quickAction("lastVisitedGameForum", Json{{"gameId", "2"}});
    zun_insertOnDuplicateUpdateShortCutItems(nullptr);
    zun_insertOnDuplicateUpdateShortCutItems(a);
    zun_insertOnDuplicateUpdateShortCutItems(b);
    zun_insertOnDuplicateUpdateShortCutItems(c);
    const auto& items = UIApplication::sharedApplication()->shortcutItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0], c);
    EXPECT_EQ(items[1], b);
    EXPECT_EQ(c->type, "com.example.zunapp.lastVisitedGameForum");
}

TEST_F(OutsideEvents, NotificationsTokensAndTheirHandOff) {
    launchApp();
    auto application = UIApplication::sharedApplication();
    // Without the notification manager the completion still runs.
    bool completed = false;
    application->simulateRemoteNotification(Json{{"type", "chat"}},
                                            [&completed](UIBackgroundFetchResult) { completed = true; });
    runUntilIdle();
    EXPECT_TRUE(completed);
    Json handed;
    ZUNShellServices::shared().handleNotification = [&handed](const Json& payload,
                                                              std::function<void(UIBackgroundFetchResult)> done) {
        handed = payload;
        done(UIBackgroundFetchResultNewData);
    };
    application->simulateRemoteNotification(Json{{"type", "friend"}});
    runUntilIdle();
    EXPECT_EQ(handed, (Json{{"type", "friend"}}));
    std::string action;
    ZUNShellServices::shared().handleNotificationAction = [&action](const std::string& identifier, const Json&,
                                                                    const Json&, std::function<void()> done) {
        action = identifier;
        done();
    };
    application->simulateRemoteNotificationAction("reply", Json{{"type", "chat"}});
    runUntilIdle();
    EXPECT_EQ(action, "reply");
}

TEST_F(OutsideEvents, NullsBecomeEmptyTextsOutsideArrays) {
    const Json in{{"a", nullptr}, {"b", {{"c", nullptr}, {"d", 1}}}, {"e", Json::array({nullptr, 2})}, {"f", "x"}};
    EXPECT_EQ(dictionaryByReplacingNullsWithString(in),
              (Json{{"a", ""}, {"b", {{"c", ""}, {"d", 1}}}, {"e", Json::array({nullptr, 2})}, {"f", "x"}}));
}

}  // namespace
