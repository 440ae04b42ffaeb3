#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppWindowTestDelegate.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Login/ZUNLoginUser.h"
#include "General/Router/ZUNAppEventLog.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSUserDefaults.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/UIKit/PlatformAlertRecorder.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UIUserNotificationSettings.h"
#include "Platform/UIKit/UIViewController.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"
#include "Sections/Chat/Tasks/ZUNChatNotificationHandler.h"
#include "Sections/Chat/Tasks/ZUNChatTaskManager.h"
#include "Sections/Chat/Tasks/ZUNChatTaskNavigationController.h"
#include "Sections/Chat/Tasks/ZUNChatTaskServices.h"
#include "Wrenlet/Account/WrenletAccount.h"

namespace {

// The quick reply's side of the chat library: sends wait for the test to
// answer them.
class ChatTasksFakeLibrary : public ZUNChatTaskLibrary {
public:
    struct Send {
        std::string body, to;
        std::function<void(NSErrorPtr)> completion;
    };
    std::vector<Send> sends;
    std::vector<std::string> read;

    void quickSendMessage(const std::string& body, const std::shared_ptr<WrenletAccount>& account,
                          std::function<void(NSErrorPtr)> completion) override {
        sends.push_back({body, account->full(), std::move(completion)});
    }
    void markMessageRead(const std::string& messageId) override { read.push_back(messageId); }
};

// A chat page as the tasks see it: a screen that knows its peer.
class ChatTasksChatPage : public UIViewController {
public:
    explicit ChatTasksChatPage(std::string userId) : userId(std::move(userId)) {}
    std::string userId;
};
class ChatTasksMessageCentre : public UIViewController {
public:
    std::vector<std::string> begun;
};

Json chatTasksPush(const Json& params) {
    return {{"type", "chat"}, {"entry", {{"type", "chat"}, {"params", params}}}};
}

class ChatTasksTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        library = std::make_shared<ChatTasksFakeLibrary>();
        ZUNChatTaskManager::manager()->setLibrary(library);
        auto& services = ZUNChatTaskServices::shared();
        services.makeChatPage = [](const std::string& userId) { return std::make_shared<ChatTasksChatPage>(userId); };
        services.chatPageUserId =
            [](const std::shared_ptr<UIViewController>& controller) -> std::optional<std::string> {
            if (auto page = std::dynamic_pointer_cast<ChatTasksChatPage>(controller)) return page->userId;
            return std::nullopt;
        };
        services.makeConversationList = [] { return std::make_shared<UIViewController>(); };
        services.isMessageCentre = [](const std::shared_ptr<UIViewController>& controller) {
            return std::dynamic_pointer_cast<ChatTasksMessageCentre>(controller) != nullptr;
        };
        services.beginOrSubstituteChat = [](const std::shared_ptr<UIViewController>& centre,
                                            const std::string& userId) {
            std::static_pointer_cast<ChatTasksMessageCentre>(centre)->begun.push_back(userId);
        };
        window = std::make_shared<UIWindow>(CGRect{{0, 0}, {375, 667}});
        AppWindowTestDelegate::install(window);
        ZUNLoginManager::manager()->setCurrentUser(std::make_shared<ZUNLoginUser>("me", "d1", "t1"));
    }
    void TearDown() override {
        ZUNChatTaskNavigationController::deleteSingleton();
        ZUNChatTaskServices::shared() = {};
        // Unanswered sends hold their completions (and through them the library).
        library->sends.clear();
        PlatformTest::TearDown();
    }
    void showRoot(const std::shared_ptr<UIViewController>& root) {
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        runUntilIdle();
    }
    void tapPush(const std::string& from) {
        bool completed = false;
        ZUNChatNotificationHandler::handler()->handleNotification(chatTasksPush({{"user_id_from", from}}),
                                                                  [&](UIBackgroundFetchResult result) {
                                                                      EXPECT_EQ(result, UIBackgroundFetchResultNoData);
                                                                      completed = true;
                                                                  });
        EXPECT_TRUE(completed);
        advance(1);
    }
    std::shared_ptr<ChatTasksFakeLibrary> library;
    std::shared_ptr<UIWindow> window;
};

TEST_F(ChatTasksTest, TheCategoryOffersATypedQuickReplyFromSystemNineOn) {
    const auto category = ZUNChatNotificationHandler::handler()->notificationCategory();
    ASSERT_TRUE(category);
    EXPECT_EQ(category->identifier(), "chat");
    for (auto context : {UIUserNotificationActionContextDefault, UIUserNotificationActionContextMinimal}) {
        const auto actions = category->actionsForContext(context);
        ASSERT_EQ(actions.size(), 1u);
        EXPECT_EQ(actions[0]->identifier(), "chat-quick-reply");
        EXPECT_EQ(actions[0]->title(), "回复");
        EXPECT_EQ(actions[0]->behavior(), UIUserNotificationActionBehaviorTextInput);
        EXPECT_EQ(actions[0]->activationMode(), UIUserNotificationActivationModeBackground);
        EXPECT_FALSE(actions[0]->isAuthenticationRequired());
        EXPECT_FALSE(actions[0]->isDestructive());
    }
    PlatformDevice::setSystemVersion("8.4");
    const auto older = ZUNChatNotificationHandler::handler()->notificationCategory();
    EXPECT_EQ(older->identifier(), "chat");
    EXPECT_TRUE(older->actionsForContext(UIUserNotificationActionContextDefault).empty());
}

TEST_F(ChatTasksTest, TheQuickReplySendsATextBodyAndMarksReadOnlyAfterTheSendWent) {
    struct Case {
        const char* name;
        NSErrorPtr error;
        std::vector<std::string> read;
    };
    const Case cases[] = {
        {"sent", nullptr, {"m42"}},
        {"failed", NSError::errorWithDomain("WrenletLoginErrorDomain", 2), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        library->sends.clear();
        library->read.clear();
        int completions = 0;
        ZUNChatNotificationHandler::handler()->handleActionWithIdentifier(
            "chat-quick-reply", chatTasksPush({{"user_id_from", "peer"}, {"message_id", "m42"}}),
            {{UIUserNotificationActionResponseTypedTextKey, "on my way \"now\""}}, [&] { ++completions; });
        ASSERT_EQ(library->sends.size(), 1u);
        EXPECT_EQ(Json::parse(library->sends[0].body), (Json{{"type", "text"}, {"text", "on my way \"now\""}}));
        EXPECT_EQ(library->sends[0].to.substr(0, 5), "peer@");
        EXPECT_TRUE(library->read.empty()) << "read before the send reported";
        EXPECT_EQ(UIApplication::sharedApplication()->runningBackgroundTasks().size(), 1u);
        EXPECT_EQ(completions, 0);
        library->sends[0].completion(c.error);
        EXPECT_EQ(library->read, c.read);
        EXPECT_EQ(completions, 1);
        EXPECT_TRUE(UIApplication::sharedApplication()->runningBackgroundTasks().empty());
    }
}

TEST_F(ChatTasksTest, TheQuickReplyFinishesOnceWhenBackgroundTimeRunsOutFirst) {
    int completions = 0;
    ZUNChatNotificationHandler::handler()->handleActionWithIdentifier(
        "chat-quick-reply", chatTasksPush({{"user_id_from", "peer"}, {"message_id", "m1"}}),
        {{UIUserNotificationActionResponseTypedTextKey, "hi"}}, [&] { ++completions; });
    UIApplication::sharedApplication()->simulateBackgroundTimeExpiry();
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(UIApplication::sharedApplication()->runningBackgroundTasks().empty());
    ASSERT_EQ(library->sends.size(), 1u);
    library->sends[0].completion(nullptr);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(library->read, std::vector<std::string>{"m1"});
}

TEST_F(ChatTasksTest, AQuickReplyWithoutWhatItNeedsSendsNothingAndCompletes) {
    struct Case {
        const char* name;
        std::string identifier;
        Json params;
        Json responseInfo;
        bool loggedIn;
    };
    const Json typed = {{UIUserNotificationActionResponseTypedTextKey, "hi"}};
    const Case cases[] = {
        {"other action", "open", {{"user_id_from", "peer"}}, typed, true},
        {"logged out", "chat-quick-reply", {{"user_id_from", "peer"}}, typed, false},
        {"no sender", "chat-quick-reply", {{"message_id", "m"}}, typed, true},
        {"sender not text", "chat-quick-reply", {{"user_id_from", 7}}, typed, true},
        {"no typed text", "chat-quick-reply", {{"user_id_from", "peer"}}, Json::object(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ZUNLoginManager::manager()->setCurrentUser(c.loggedIn ? std::make_shared<ZUNLoginUser>("me", "d", "t")
                                                              : nullptr);
        int completions = 0;
        ZUNChatNotificationHandler::handler()->handleActionWithIdentifier(c.identifier, chatTasksPush(c.params),
                                                                          c.responseInfo, [&] { ++completions; });
        EXPECT_EQ(completions, 1);
        EXPECT_TRUE(library->sends.empty());
        EXPECT_TRUE(UIApplication::sharedApplication()->runningBackgroundTasks().empty());
    }
}

TEST_F(ChatTasksTest, APushForTheChatInFrontChangesNothing) {
    auto navigation = ZUNUINavigationController::initWithRootViewController(std::make_shared<UIViewController>());
    auto chat = std::make_shared<ChatTasksChatPage>("peer");
    navigation->pushViewController(chat, false);
    showRoot(navigation);
    tapPush("peer");
    EXPECT_EQ(navigation->viewControllers().back(), chat);
    EXPECT_FALSE(navigation->presentedViewController());
    EXPECT_FALSE(ZUNChatTaskNavigationController::instance());
}

TEST_F(ChatTasksTest, APushWhileTheAppIsActiveOpensNothing) {
    auto root = std::make_shared<UIViewController>();
    showRoot(root);
    UIApplication::sharedApplication()->simulateBecomeActive();
    tapPush("peer");
    EXPECT_FALSE(root->presentedViewController());
    EXPECT_FALSE(ZUNChatTaskNavigationController::instance());
}

TEST_F(ChatTasksTest, TheMessageCentreSwitchesToTheChatWhenItIsInFrontOrJustBelowAnotherChat) {
    auto centre = std::make_shared<ChatTasksMessageCentre>();
    auto navigation = ZUNUINavigationController::initWithRootViewController(centre);
    showRoot(navigation);
    tapPush("peer");
    EXPECT_EQ(centre->begun, std::vector<std::string>{"peer"});
    navigation->pushViewController(std::make_shared<ChatTasksChatPage>("someone"), false);
    runUntilIdle();
    tapPush("other");
    EXPECT_EQ(centre->begun, (std::vector<std::string>{"peer", "other"}));
    EXPECT_FALSE(ZUNChatTaskNavigationController::instance());
}

TEST_F(ChatTasksTest, FromAnyOtherScreenTheTaskNavigationShowsTheChatOverTheListAndClosesForGood) {
    auto root = std::make_shared<UIViewController>();
    showRoot(root);
    tapPush("peer");
    const auto navigation = ZUNChatTaskNavigationController::instance();
    ASSERT_TRUE(navigation);
    EXPECT_EQ(root->presentedViewController(), navigation);
    ASSERT_EQ(navigation->viewControllers().size(), 2u);
    const auto list = navigation->viewControllers()[0];
    EXPECT_EQ(list->title(), "私信");
    EXPECT_EQ(std::static_pointer_cast<ChatTasksChatPage>(navigation->viewControllers()[1])->userId, "peer");
    // A second push replaces the chat shown, in the same navigation.
    tapPush("other");
    EXPECT_EQ(ZUNChatTaskNavigationController::instance(), navigation);
    ASSERT_EQ(navigation->viewControllers().size(), 2u);
    EXPECT_EQ(std::static_pointer_cast<ChatTasksChatPage>(navigation->viewControllers()[1])->userId, "other");
    // "关闭" dismisses it and drops it.
    const auto close = list->navigationItem()->leftBarButtonItem();
    ASSERT_TRUE(close);
    EXPECT_EQ(close->title(), "关闭");
    navigation->touchExitBarButtonItem();
    advance(1);
    EXPECT_FALSE(root->presentedViewController());
    EXPECT_FALSE(ZUNChatTaskNavigationController::instance());
}

TEST_F(ChatTasksTest, WithoutTheChatPageInstalledTheTaskShowsNotAvailable) {
    ZUNChatTaskServices::shared().makeChatPage = nullptr;
    auto root = std::make_shared<UIViewController>();
    showRoot(root);
    tapPush("peer");
    const auto navigation = ZUNChatTaskNavigationController::instance();
    ASSERT_TRUE(navigation);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    EXPECT_NE(ZUNAppEventLog::shared().text().find("chat page"), std::string::npos);
}

TEST_F(ChatTasksTest, ThePermissionPromptShowsOncePerInstallAndOnlyWhileNotificationsAreOff) {
    auto app = UIApplication::sharedApplication();
    // Notifications on: nothing shown, nothing stored.
    app->simulateUserNotificationSettings(
        UIUserNotificationSettings::settingsForTypes(UIUserNotificationTypeAlert, {}));
    app->simulateRemoteNotificationRegistration(NSData(32, 0xab));
    ZUNChatTaskManager::manager()->askForUserNotificationPermission();
    EXPECT_TRUE(PlatformAlertRecorder::shownAlerts().empty());
    EXPECT_TRUE(
        NSUserDefaults::standardUserDefaults()->objectForKey(ZUNChatTaskManager::kPermissionAskedKey).is_null());
    // Off: shown once, however often it is asked.
    app->simulateUserNotificationSettings(UIUserNotificationSettings::settingsForTypes(UIUserNotificationTypeNone, {}));
    for (int i = 0; i < 3; ++i) ZUNChatTaskManager::manager()->askForUserNotificationPermission();
    const auto shown = PlatformAlertRecorder::shownAlerts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_FALSE(shown[0].title.has_value());
    ASSERT_TRUE(shown[0].message.has_value());
    EXPECT_NE(shown[0].message->find("请到系统“设置-通知-"), std::string::npos);
    EXPECT_EQ(shown[0].message->find("%@"), std::string::npos);
    EXPECT_EQ(shown[0].buttonTitles, (std::vector<std::string>{"确定", "设置"}));
    EXPECT_EQ(NSUserDefaults::standardUserDefaults()->objectForKey(ZUNChatTaskManager::kPermissionAskedKey), true);
    // "设置" opens the app's settings page.
    ASSERT_TRUE(PlatformAlertRecorder::frontmostAlert());
    PlatformAlertRecorder::frontmostAlert()->tapButtonAtIndex(1);
    runUntilIdle();
    ASSERT_FALSE(app->openedURLs().empty());
    EXPECT_EQ(app->openedURLs().back(), UIApplicationOpenSettingsURLString);
}

TEST_F(ChatTasksTest, BelowSystemEightThePromptHasNoSettingsButton) {
    PlatformDevice::setSystemVersion("7.1");
    ZUNChatTaskManager::manager()->askForUserNotificationPermission();
    const auto shown = PlatformAlertRecorder::shownAlerts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].buttonTitles, std::vector<std::string>{"确定"});
}

}  // namespace
