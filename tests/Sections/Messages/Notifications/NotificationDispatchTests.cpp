// The dispatcher of remote notifications: which handler a payload reaches in
// each application state, what the completions get, and what the default
// handler opens.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "General/Navigation/UIViewController+ZUNNavigationBarStyle.h"
#include "General/Router/ZUNEntryHandler.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "MessagesTestSupport.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/UIKit/PlatformAlertRecorder.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UIUserNotificationSettings.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/Messages/MyMessages/ZUNMyMessageViewController.h"
#include "Sections/Messages/Notifications/ZUNDefaultNotificationHandler.h"
#include "Sections/Messages/Notifications/ZUNNotificationManager.h"
#include "Sections/Messages/System/ZUNSystemNotificationViewController.h"
#include "Sections/Shared/MySpace/Badges/ZUNMySpaceBadgeManager.h"

namespace {

enum class DispatchState { Active, Inactive, Background };

class DispatchTestAppDelegate : public UIApplicationDelegate {
public:
    std::shared_ptr<UIWindow> mainWindow;
    std::shared_ptr<UIWindow> window() const override { return mainWindow; }
};

// A handler of the kind the launch adds: a type and an action.
class DispatchTestActionHandler : public ZUNNotificationHandler {
public:
    std::optional<std::string> notificationType() const override { return "chat"; }
    bool respondsToNotificationCategory() const override { return true; }
    std::shared_ptr<UIUserNotificationCategory> notificationCategory() const override {
        auto category = std::make_shared<UIMutableUserNotificationCategory>();
        category->setIdentifier("chat");
        return category;
    }
    bool respondsToHandleActionWithIdentifier() const override { return true; }
    void handleActionWithIdentifier(const std::string& identifier, const Json&, const Json& responseInfo,
                                    ActionCompletion completion) override {
        actions.push_back(identifier + ":" + responseInfo.dump());
        completion();
    }
    std::vector<std::string> actions;
};

class NotificationDispatchTest : public MessagesServerTest {
protected:
    void SetUp() override {
        MessagesServerTest::SetUp();
        delegate = std::make_shared<DispatchTestAppDelegate>();
        delegate->mainWindow = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
        root = std::make_shared<UIViewController>();
        delegate->mainWindow->setRootViewController(root);
        delegate->mainWindow->makeKeyAndVisible();
        UIApplication::sharedApplication()->setDelegate(delegate);
        ZUNScreenRegistry::registerScreen("ZUNGameViewController",
                                          [](const Json&) { return std::make_shared<UIViewController>(); });
        ZUNScreenRegistry::registerScreen("ZUNWebViewController",
                                          [](const Json&) { return std::make_shared<UIViewController>(); });
        ZUNEntryHandler::setWebHostTrustPolicy([](const NSURL& url) { return url.host() == "news.lantingmail.com"; });
        logIn("u1");
    }
    static void enter(DispatchState state) {
        auto application = UIApplication::sharedApplication();
        switch (state) {
            case DispatchState::Active:
                application->simulateBecomeActive();
                break;
            case DispatchState::Inactive:
                if (application->applicationState() == UIApplicationStateActive) application->simulateResignActive();
                break;
            case DispatchState::Background:
                application->simulateEnterBackground();
                break;
        }
    }
    // Dispatches; the completion's value once it came (none while it waits).
    std::optional<UIBackgroundFetchResult> dispatch(const Json& payload, bool* taken = nullptr) {
        std::optional<UIBackgroundFetchResult> result;
        const bool took =
            ZUNNotificationManager::manager()->handleNotification(payload, [&result](UIBackgroundFetchResult r) {
                EXPECT_FALSE(result.has_value()) << "completion called twice";
                result = r;
            });
        if (taken) *taken = took;
        (void)settle([&] { return result.has_value(); });
        return result;
    }
    std::shared_ptr<UIViewController> presented() const { return root->presentedViewController(); }

    std::shared_ptr<DispatchTestAppDelegate> delegate;
    std::shared_ptr<UIViewController> root;
};

TEST_F(NotificationDispatchTest, TypesReachTheirHandlersInEveryState) {
    // A new message exists on the server; no system notification does.
    routes->setList(FakeMessageRoutes::kMine, Json("v2"), FakeMessageRoutes::items("m", 1));
    routes->setList(FakeMessageRoutes::kNotifications, Json("n1"), Json::array());
    struct Case {
        const char* name;
        Json payload;
        const char* handler;  // "default", "my-msg", "system-msg"
        UIBackgroundFetchResult result;
    };
    const Case cases[] = {
        {"no payload", Json(), "default", UIBackgroundFetchResultNoData},
        {"empty dictionary", Json::object(), "default", UIBackgroundFetchResultNoData},
        {"empty type", Json{{"type", ""}}, "default", UIBackgroundFetchResultNoData},
        {"unknown type", Json{{"type", "weather"}}, "default", UIBackgroundFetchResultNoData},
        {"type of another kind", Json{{"type", 7}}, "default", UIBackgroundFetchResultNoData},
        {"type in other case", Json{{"type", "MY-MSG"}}, "default", UIBackgroundFetchResultNoData},
        {"my-msg with something new", Json{{"type", "my-msg"}}, "my-msg", UIBackgroundFetchResultNewData},
        {"system-msg with nothing new", Json{{"type", "system-msg"}}, "system-msg", UIBackgroundFetchResultNoData},
    };
    for (auto state : {DispatchState::Background, DispatchState::Inactive, DispatchState::Active}) {
        enter(state);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " in state " + std::to_string(static_cast<int>(state)));
            ZUNMyMessageViewController::removeLocalVersion();
            const std::string expected = c.handler;
            auto handler = ZUNNotificationManager::manager()->handlerForNotification(c.payload);
            EXPECT_EQ(handler == ZUNNotificationManager::manager()->defaultNotificationHandler(),
                      expected == "default");
            if (expected != "default") {
                EXPECT_EQ(handler->notificationType(), expected);
            }
            const std::size_t mine = routes->requests(FakeMessageRoutes::kMine).size();
            bool taken = false;
            EXPECT_EQ(dispatch(c.payload, &taken), c.result);
            EXPECT_TRUE(taken);
            // The message check always asks the server when a push came.
            EXPECT_EQ(routes->requests(FakeMessageRoutes::kMine).size(), mine + (expected == "my-msg" ? 1 : 0));
        }
    }
}

TEST_F(NotificationDispatchTest, AMessagePushWaitsForTheCheck) {
    enter(DispatchState::Background);
    for (bool something : {true, false}) {
        SCOPED_TRACE(something);
        ZUNMyMessageViewController::removeLocalVersion();
        routes->setList(FakeMessageRoutes::kMine, Json(something ? "v2" : ""), FakeMessageRoutes::items("m", 1));
        std::optional<UIBackgroundFetchResult> result;
        server.holdRoute("GET", FakeMessageRoutes::kMine);
        ZUNNotificationManager::manager()->handleNotification(Json{{"type", "my-msg"}},
                                                              [&](UIBackgroundFetchResult r) { result = r; });
        runUntilIdle();
        EXPECT_FALSE(result.has_value());  // pending until the server answers
        server.releaseRoute("GET", FakeMessageRoutes::kMine);
        ASSERT_TRUE(settle([&] { return result.has_value(); }));
        EXPECT_EQ(*result, something ? UIBackgroundFetchResultNewData : UIBackgroundFetchResultNoData);
        EXPECT_EQ(ZUNMySpaceBadgeManager::manager()->messageBadge(), something ? 1 : 0);
    }
}

TEST_F(NotificationDispatchTest, ActionsReachOnlyHandlersThatTakeThem) {
    auto chat = std::make_shared<DispatchTestActionHandler>();
    ZUNNotificationManager::manager()->registerNotificationHandler(chat);
    ZUNNotificationManager::manager()->registerNotificationHandler(chat);  // once only
    int completed = 0;
    EXPECT_FALSE(ZUNNotificationManager::manager()->handleActionWithIdentifier("accept", Json{{"type", "my-msg"}},
                                                                               nullptr, [&] { ++completed; }));
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(
        ZUNNotificationManager::manager()->handleActionWithIdentifier("x", Json(), nullptr, [&] { ++completed; }));
    EXPECT_EQ(completed, 2);
    EXPECT_TRUE(ZUNNotificationManager::manager()->handleActionWithIdentifier(
        "chat-quick-reply", Json{{"type", "chat"}}, Json{{"UIUserNotificationActionResponseTypedTextKey", "hi"}},
        [&] { ++completed; }));
    EXPECT_EQ(completed, 3);
    EXPECT_EQ(chat->actions.size(), 1u);

    // Categories: the default handler's empty one and the registered one.
    const auto categories = ZUNNotificationManager::manager()->notificationCategorys();
    ASSERT_EQ(categories.size(), 2u);
    EXPECT_EQ(categories[0]->identifier(), std::nullopt);
    EXPECT_TRUE(categories[0]->actionsForContext(UIUserNotificationActionContextDefault).empty());
    EXPECT_EQ(categories[1]->identifier(), "chat");
    EXPECT_EQ(ZUNNotificationManager::manager()->notificationHandlers().size(), 4u);
}

TEST_F(NotificationDispatchTest, ClearingSetsTheBadgeToOneThenZero) {
    UIApplication::sharedApplication()->setApplicationIconBadgeNumber(5);
    ZUNNotificationManager::manager()->clearAllNotifications();
    const auto& history = UIApplication::sharedApplication()->applicationIconBadgeNumberHistory();
    ASSERT_GE(history.size(), 2u);
    EXPECT_EQ(history[history.size() - 2], 1);
    EXPECT_EQ(history.back(), 0);
}

// What the default handler does with a payload's entry: ask first while the
// app is active, open at once otherwise; pushed web pages open only on
// trusted hosts, as entries from outside the app do.
TEST_F(NotificationDispatchTest, TheDefaultHandlerOpensPushedEntriesAsOutsideEntries) {
    const Json game{{"type", "game"}, {"params", Json{{"game_code", "g1"}}}};
    const Json trustedPage{{"type", "news"}, {"webview_uri", "https://news.lantingmail.com/a"}, {"title", "t"}};
    const Json untrustedPage{{"type", "news"}, {"webview_uri", "https://elsewhere.example/a"}, {"title", "t"}};
    struct Case {
        const char* name;
        DispatchState state;
        Json payload;
        std::optional<PlatformAlertRecord> alert;  // the alert expected, tapped on its action button
        bool opens;
    };
    auto alert = [](const char* title, std::optional<std::string> message, const char* action) {
        PlatformAlertRecord record;
        record.kind = "alertView";
        record.title = title;
        record.message = std::move(message);
        record.buttonTitles = {"取消", action};
        record.cancelButtonIndex = 0;
        return record;
    };
    const Case cases[] = {
        {"opened from the notification", DispatchState::Inactive, Json{{"entry", game}}, std::nullopt, true},
        {"in the background", DispatchState::Background, Json{{"entry", game}}, std::nullopt, true},
        {"trusted web page", DispatchState::Inactive, Json{{"entry", trustedPage}}, std::nullopt, true},
        {"untrusted web page", DispatchState::Inactive, Json{{"entry", untrustedPage}}, std::nullopt, false},
        {"untrusted web page, asked first", DispatchState::Active,
         Json{{"entry", untrustedPage}, {"aps", Json{{"alert", "看看"}}}}, alert("新消息提醒", "看看", "去看看"),
         false},
        {"no entry", DispatchState::Inactive, Json{{"aps", Json{{"alert", "x"}}}}, std::nullopt, false},
        {"entry not a dictionary", DispatchState::Inactive, Json{{"entry", "game"}}, std::nullopt, false},
        {"an entry the router cannot build", DispatchState::Inactive, Json{{"entry", Json{{"type", "nothing"}}}},
         std::nullopt, false},
        {"active, plain alert text", DispatchState::Active, Json{{"entry", game}, {"aps", Json{{"alert", "新版本"}}}},
         alert("新消息提醒", "新版本", "去看看"), true},
        {"active, alert dictionary", DispatchState::Active,
         Json{{"entry", game},
              {"aps", Json{{"alert", Json{{"title", "活动"}, {"body", "快来"}, {"action-loc-key", ""}}}}}},
         alert("活动", "快来", "去看看"), true},
        {"active, own button", DispatchState::Active,
         Json{{"entry", game}, {"aps", Json{{"alert", Json{{"body", "快来"}, {"action-loc-key", "打开"}}}}}},
         alert("新消息提醒", "快来", "打开"), true},
        {"active, alert of another kind", DispatchState::Active, Json{{"entry", game}, {"aps", Json{{"alert", 3}}}},
         alert("新消息提醒", std::nullopt, "去看看"), true},
        {"active, open_app", DispatchState::Active, Json{{"entry", Json{{"type", "open_app"}}}}, std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        enter(c.state);
        const std::size_t alertsBefore = PlatformAlertRecorder::shownAlerts().size();
        EXPECT_EQ(dispatch(c.payload), UIBackgroundFetchResultNoData);  // at once, without waiting for the user
        const auto alerts = PlatformAlertRecorder::shownAlerts();
        ASSERT_EQ(alerts.size(), alertsBefore + (c.alert ? 1 : 0));
        if (c.alert) {
            EXPECT_EQ(alerts.back().title, c.alert->title);
            EXPECT_EQ(alerts.back().message, c.alert->message);
            EXPECT_EQ(alerts.back().buttonTitles, c.alert->buttonTitles);
            EXPECT_EQ(presented(), nullptr);  // nothing before the user chose
            ASSERT_TRUE(PlatformAlertRecorder::tapButtonAtIndex(1));
            runUntilIdle();
        }
        advance(1);  // the presentation's animation
        auto navigation = std::dynamic_pointer_cast<UINavigationController>(presented());
        EXPECT_EQ(navigation != nullptr, c.opens);
        if (!navigation) continue;
        auto screen = navigation->topViewController();
        auto close = properNavigationItem(*screen)->leftBarButtonItem();
        ASSERT_TRUE(close);
        EXPECT_EQ(close->title(), "关闭");
        ASSERT_TRUE(close->simulateTap());
        advance(1);
        EXPECT_EQ(presented(), nullptr);
    }
}

TEST_F(NotificationDispatchTest, CancellingTheAlertOpensNothing) {
    enter(DispatchState::Active);
    EXPECT_EQ(dispatch(Json{{"entry", Json{{"type", "game"}, {"params", Json{{"game_code", "g1"}}}}}}),
              UIBackgroundFetchResultNoData);
    ASSERT_TRUE(PlatformAlertRecorder::tapButtonAtIndex(0));
    runUntilIdle();
    EXPECT_EQ(presented(), nullptr);
}

}  // namespace
