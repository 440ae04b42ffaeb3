#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Foundation/NSURL.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIUserNotificationSettings.h"
#include "PlatformTest.h"

namespace {

// Keeps what reaches it; the completion is the test's to call.
class ActionDelegate : public UIApplicationDelegate {
public:
    explicit ActionDelegate(bool withResponseInfo) : withResponseInfo_(withResponseInfo) {}
    bool respondsToHandleActionWithIdentifierForRemoteNotificationWithResponseInfo() const override {
        return withResponseInfo_;
    }
    void applicationHandleActionWithIdentifierForRemoteNotificationWithResponseInfo(
        const std::shared_ptr<UIApplication>&, const std::string& identifier, const Json& payload,
        const Json& responseInfo, std::function<void()> completion) override {
        calls.push_back(identifier + " with response info " + responseInfo.dump() + " for " + payload.dump());
        completions.push_back(std::move(completion));
    }
    void applicationHandleActionWithIdentifierForRemoteNotification(const std::shared_ptr<UIApplication>&,
                                                                    const std::string& identifier, const Json&,
                                                                    std::function<void()> completion) override {
        calls.push_back(identifier);
        completions.push_back(std::move(completion));
    }
    std::vector<std::string> calls;
    std::vector<std::function<void()>> completions;

private:
    bool withResponseInfo_;
};

std::shared_ptr<UIMutableUserNotificationCategory> chatCategory(std::shared_ptr<UIMutableUserNotificationAction>* out) {
    auto reply = std::make_shared<UIMutableUserNotificationAction>();
    reply->setIdentifier("chat-quick-reply");
    reply->setTitle("回复");
    reply->setBehavior(UIUserNotificationActionBehaviorTextInput);
    reply->setActivationMode(UIUserNotificationActivationModeBackground);
    reply->setAuthenticationRequired(false);
    reply->setDestructive(false);
    auto category = std::make_shared<UIMutableUserNotificationCategory>();
    category->setIdentifier("chat");
    category->setActions({reply}, UIUserNotificationActionContextDefault);
    category->setActions({reply}, UIUserNotificationActionContextMinimal);
    if (out) *out = reply;
    return category;
}

class UserNotifications : public PlatformTest {
protected:
    void registerAndGrant() {
        auto accept = std::make_shared<UIMutableUserNotificationAction>();
        accept->setIdentifier("accept");
        accept->setTitle("接受");
        accept->setActivationMode(UIUserNotificationActivationModeForeground);
        auto friends = std::make_shared<UIMutableUserNotificationCategory>();
        friends->setIdentifier("friend-request");
        friends->setActions({accept}, UIUserNotificationActionContextDefault);
        auto settings = UIUserNotificationSettings::settingsForTypes(
            UIUserNotificationTypeAlert | UIUserNotificationTypeBadge | UIUserNotificationTypeSound,
            {chatCategory(&reply), friends, std::make_shared<UIMutableUserNotificationCategory>()});
        app->registerUserNotificationSettings(settings);
        // The user allows notifications.
        app->simulateUserNotificationSettings(app->requestedUserNotificationSettings().back());
    }
    std::shared_ptr<UIApplication> app = UIApplication::sharedApplication();
    std::shared_ptr<UIMutableUserNotificationAction> reply;
    const Json chatPush = Json{{"type", "chat"}, {"aps", {{"alert", "新消息"}, {"category", "chat"}}}};
};

TEST_F(UserNotifications, RegistrationKeepsTheCategoriesActionsAsTheyWereRegistered) {
    registerAndGrant();
    reply->setTitle("changed later");  // the registration keeps its own copy
    auto granted = app->currentUserNotificationSettings();
    ASSERT_TRUE(granted);
    EXPECT_EQ(granted->types(), 7u);
    ASSERT_EQ(granted->categories().size(), 3u);
    EXPECT_FALSE(granted->categories()[2]->identifier());  // the default handler's empty category
    auto chat = granted->categoryWithIdentifier("chat");
    ASSERT_TRUE(chat);
    for (auto context : {UIUserNotificationActionContextDefault, UIUserNotificationActionContextMinimal}) {
        const auto actions = chat->actionsForContext(context);
        ASSERT_EQ(actions.size(), 1u);
        EXPECT_EQ(actions[0]->identifier(), "chat-quick-reply");
        EXPECT_EQ(actions[0]->title(), "回复");
        EXPECT_EQ(actions[0]->behavior(), UIUserNotificationActionBehaviorTextInput);
        EXPECT_EQ(actions[0]->activationMode(), UIUserNotificationActivationModeBackground);
        EXPECT_FALSE(actions[0]->isAuthenticationRequired());
        EXPECT_FALSE(actions[0]->isDestructive());
    }
    auto friends = granted->categoryWithIdentifier("friend-request");
    ASSERT_TRUE(friends);
    // No minimal actions of its own: the first two default ones.
    ASSERT_EQ(friends->actionsForContext(UIUserNotificationActionContextMinimal).size(), 1u);
    EXPECT_EQ(friends->actionsForContext(UIUserNotificationActionContextMinimal)[0]->activationMode(),
              UIUserNotificationActivationModeForeground);

    // A category keeps at most four default and two minimal actions.
    auto many = std::make_shared<UIMutableUserNotificationCategory>();
    std::vector<std::shared_ptr<UIUserNotificationAction>> six;
    for (int i = 0; i < 6; ++i) six.push_back(std::make_shared<UIMutableUserNotificationAction>());
    many->setActions(six, UIUserNotificationActionContextDefault);
    many->setActions(six, UIUserNotificationActionContextMinimal);
    EXPECT_EQ(many->actionsForContext(UIUserNotificationActionContextDefault).size(), 4u);
    EXPECT_EQ(many->actionsForContext(UIUserNotificationActionContextMinimal).size(), 2u);
}

TEST_F(UserNotifications, ATypedReplyReachesTheDelegateInTheResponseInfoAndTheCompletionIsCalledOnce) {
    auto delegate = std::make_shared<ActionDelegate>(true);
    app->setDelegate(delegate);
    registerAndGrant();
    app->simulateEnterBackground();

    bool done = false;
    EXPECT_TRUE(app->simulateUserNotificationAction(chatPush, "chat-quick-reply", std::string("晚上见"),
                                                    UIUserNotificationActionContextMinimal, [&done] { done = true; }));
    ASSERT_EQ(delegate->calls.size(), 1u);
    const Json typed = {{UIUserNotificationActionResponseTypedTextKey, "晚上见"}};
    EXPECT_EQ(delegate->calls[0], "chat-quick-reply with response info " + typed.dump() + " for " + chatPush.dump());
    EXPECT_EQ(app->applicationState(), UIApplicationStateBackground);  // a background action
    EXPECT_EQ(app->pendingNotificationActionCompletions(), 1);
    EXPECT_FALSE(done);
    delegate->completions[0]();
    EXPECT_TRUE(done);
    EXPECT_EQ(app->pendingNotificationActionCompletions(), 0);

    // Actions the notification does not offer, and text for an action without
    // text input, never reach the app.
    EXPECT_FALSE(app->simulateUserNotificationAction(chatPush, "accept"));
    EXPECT_FALSE(app->simulateUserNotificationAction(Json{{"type", "chat"}}, "chat-quick-reply"));
    const Json friendPush{{"type", "friend-request"}, {"aps", {{"category", "friend-request"}}}};
    EXPECT_FALSE(app->simulateUserNotificationAction(friendPush, "accept", std::string("hi")));
    EXPECT_EQ(delegate->calls.size(), 1u);

    // A foreground action brings the app forward first; it has no response info.
    EXPECT_TRUE(app->simulateUserNotificationAction(friendPush, "accept"));
    EXPECT_EQ(app->applicationState(), UIApplicationStateActive);
    EXPECT_EQ(delegate->calls.back(), "accept with response info null for " + friendPush.dump());
}

TEST_F(UserNotifications, ADelegateWithoutTheResponseInfoFormGetsTheOlderCall) {
    auto delegate = std::make_shared<ActionDelegate>(false);
    app->setDelegate(delegate);
    registerAndGrant();
    EXPECT_TRUE(app->simulateUserNotificationAction(chatPush, "chat-quick-reply", std::string("好")));
    EXPECT_EQ(delegate->calls, std::vector<std::string>{"chat-quick-reply"});
}

TEST_F(UserNotifications, TheSettingsPageAlwaysOpensAndIsRecorded) {
    const auto settings = *NSURL::URLWithString(UIApplicationOpenSettingsURLString);
    EXPECT_TRUE(app->canOpenURL(settings));
    EXPECT_TRUE(app->openURL(settings));
    EXPECT_EQ(app->openedURLs(), std::vector<std::string>{"app-settings:"});
}

using UserNotificationsDeathTest = UserNotifications;

TEST_F(UserNotificationsDeathTest, CallingAnActionsCompletionTwiceAborts) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto delegate = std::make_shared<ActionDelegate>(true);
    app->setDelegate(delegate);
    registerAndGrant();
    ASSERT_TRUE(app->simulateUserNotificationAction(chatPush, "chat-quick-reply", std::string("x")));
    delegate->completions[0]();
    EXPECT_DEATH(delegate->completions[0](), "called 2 times");
}

}  // namespace
