/*
 * Drives the shared application object through its simulate calls and checks what reaches the
 * delegate, the notification observers and the recorded state. The recording delegate and the
 * fixture's observers append to one shared list of strings, so a single comparison checks both the
 * content and the relative order of callbacks. A test that expects delegate entries installs the
 * delegate first, through PlatformApplicationMain or setDelegate. Where work may be deferred, as
 * with launch and registration, runUntilIdle drains the run loop before the result is checked.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"

namespace {

// Each callback writes a short distinct string, with any argument worth checking appended. The
// strings are compared literally by the tests, so changing one here means changing the expected
// lists too.
class RecordingAppDelegate : public UIApplicationDelegate {
public:
    // Inside the initializer's parentheses, log names the parameter, which hides the member; the
    // caller's vector is therefore shared, not copied.
    explicit RecordingAppDelegate(std::shared_ptr<std::vector<std::string>> log) : log(std::move(log)) {}
    bool applicationDidFinishLaunchingWithOptions(const std::shared_ptr<UIApplication>& app,
                                                  const Json& options) override {
        log->push_back("didFinishLaunching " + options.dump());
        // Checked inside the callback because the inactive state is passing: once the launch
        // test's runUntilIdle returns, the state is already active.
        EXPECT_EQ(app->applicationState(), UIApplicationStateInactive);
        return true;
    }
    void applicationDidBecomeActive(const std::shared_ptr<UIApplication>&) override {
        log->push_back("didBecomeActive");
    }
    void applicationWillResignActive(const std::shared_ptr<UIApplication>&) override {
        log->push_back("willResignActive");
    }
    void applicationDidEnterBackground(const std::shared_ptr<UIApplication>&) override {
        log->push_back("didEnterBackground");
    }
    void applicationWillEnterForeground(const std::shared_ptr<UIApplication>&) override {
        log->push_back("willEnterForeground");
    }
    void applicationWillTerminate(const std::shared_ptr<UIApplication>&) override { log->push_back("willTerminate"); }
    void applicationDidReceiveMemoryWarning(const std::shared_ptr<UIApplication>&) override {
        log->push_back("memoryWarning");
    }
    // Stands in for the optional-method check, and as a plain flag it lets one test switch the
    // same delegate from one URL form to the other.
    bool respondsToOpenURLOptions() const override { return withOptions; }
    // Returns true while the sourceApplication form returns false, so the result of
    // simulateOpenURL alone shows which form was chosen.
    bool applicationOpenURLOptions(const std::shared_ptr<UIApplication>&, const NSURL& url,
                                   const Json& options) override {
        log->push_back("openURL:options: " + url.absoluteString() + " " + options.dump());
        return true;
    }
    bool applicationOpenURLSourceApplicationAnnotation(const std::shared_ptr<UIApplication>&, const NSURL& url,
                                                       const std::optional<std::string>& source, const Json&) override {
        // A missing source is logged as "-", which keeps it distinct from an empty one.
        log->push_back("openURL:sourceApplication: " + url.absoluteString() + " " + source.value_or("-"));
        return false;
    }
    void applicationPerformActionForShortcutItem(const std::shared_ptr<UIApplication>&,
                                                 const std::shared_ptr<UIApplicationShortcutItem>& item,
                                                 std::function<void(bool)> completion) override {
        log->push_back("shortcut " + item->type);
        // Completes before returning, so the shortcut test can read its flag without running the
        // loop.
        completion(true);
    }
    void applicationDidRegisterForRemoteNotificationsWithDeviceToken(const std::shared_ptr<UIApplication>&,
                                                                     const NSData& token) override {
        // Only the length is logged: a 32-byte token gives "token 32".
        log->push_back("token " + std::to_string(token.size()));
    }
    void applicationDidReceiveRemoteNotification(const std::shared_ptr<UIApplication>&, const Json& userInfo) override {
        log->push_back("remote " + userInfo.dump());
    }

    std::shared_ptr<std::vector<std::string>> log;
    bool withOptions = false;
};

// Observes seven lifecycle notifications for every test, logging their names beside the delegate's
// entries. Tests that expect an exact log therefore also prove that none of these was posted
// unexpectedly.
class Application : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        for (const char* name : {UIApplicationDidFinishLaunchingNotification, UIApplicationDidBecomeActiveNotification,
                                 UIApplicationWillResignActiveNotification, UIApplicationDidEnterBackgroundNotification,
                                 UIApplicationWillEnterForegroundNotification, UIApplicationWillTerminateNotification,
                                 UIApplicationDidReceiveMemoryWarningNotification}) {
            tokens.push_back(NSNotificationCenter::defaultCenter()->addObserverForName(
                name, nullptr, nullptr, [this](const NSNotification& note) { log->push_back(note.name()); }));
        }
    }
    // Created with the fixture, before SetUp runs, so observers and delegates share it from the
    // start; googletest builds a new fixture per test, so each begins with an empty list.
    std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
    std::vector<std::shared_ptr<NSObject>> tokens;
};

TEST_F(Application, LaunchAndStateChangesReachTheDelegateThenTheObservers) {
    auto delegate = std::make_shared<RecordingAppDelegate>(log);
    auto app = PlatformApplicationMain([&] { return delegate; }, Json{{"k", 1}});
    EXPECT_EQ(app, UIApplication::sharedApplication());
    EXPECT_TRUE(log->empty());  // launch waits for the run loop
    runUntilIdle();
    EXPECT_EQ(app->applicationState(), UIApplicationStateActive);
    // One call makes two transitions, resigning active and then entering the background, which
    // adds four log entries.
    app->simulateEnterBackground();
    EXPECT_EQ(app->applicationState(), UIApplicationStateBackground);
    // Returning also takes two steps, entering the foreground and then becoming active, hence the
    // second didBecomeActive pair below.
    app->simulateEnterForeground();
    app->simulateMemoryWarning();
    app->simulateTerminate();
    // Eight pairs in order, the delegate's entry first in each and the matching notification after
    // it.
    EXPECT_EQ(
        *log,
        (std::vector<std::string>{
            "didFinishLaunching {\"k\":1}", UIApplicationDidFinishLaunchingNotification, "didBecomeActive",
            UIApplicationDidBecomeActiveNotification, "willResignActive", UIApplicationWillResignActiveNotification,
            "didEnterBackground", UIApplicationDidEnterBackgroundNotification, "willEnterForeground",
            UIApplicationWillEnterForegroundNotification, "didBecomeActive", UIApplicationDidBecomeActiveNotification,
            "memoryWarning", UIApplicationDidReceiveMemoryWarningNotification, "willTerminate",
            UIApplicationWillTerminateNotification}));
}

TEST_F(Application, OpenURLUsesTheOptionsFormWhenTheDelegateHasIt) {
    auto delegate = std::make_shared<RecordingAppDelegate>(log);
    auto app = UIApplication::sharedApplication();
    app->setDelegate(delegate);
    auto url = *NSURL::URLWithString("zun://open?x=1");
    // withOptions is still false, so the older form is called and its false comes back as the
    // result.
    EXPECT_FALSE(app->simulateOpenURL(url, "com.example.other"));
    delegate->withOptions = true;
    EXPECT_TRUE(app->simulateOpenURL(url, "com.example.other"));
    EXPECT_EQ(*log, (std::vector<std::string>{
                        "openURL:sourceApplication: zun://open?x=1 com.example.other",
                        "openURL:options: zun://open?x=1 "
                        "{\"UIApplicationOpenURLOptionsSourceApplicationKey\":\"com.example.other\"}"}));
}

TEST_F(Application, OutgoingURLsAreRecordedAndSucceedOnlyWithAHandler) {
    auto app = UIApplication::sharedApplication();
    auto url = *NSURL::URLWithString("lumo://product=lumo");
    EXPECT_FALSE(app->canOpenURL(url));
    // Fails for want of a handler, yet the attempt is still recorded, which is why openedURLs
    // holds two entries at the end.
    EXPECT_FALSE(app->openURL(url));
    std::vector<std::string> received;
    // Registered in upper case to show that scheme matching ignores case: the URL uses "lumo".
    app->registerURLHandler("LUMO", [&](const NSURL& u) {
        received.push_back(u.absoluteString());
        return true;
    });
    EXPECT_TRUE(app->canOpenURL(url));
    EXPECT_TRUE(app->openURL(url));
    EXPECT_EQ(app->openedURLs(), (std::vector<std::string>{"lumo://product=lumo", "lumo://product=lumo"}));
    // Only the two canOpenURL calls count as queries; openURL adds none.
    EXPECT_EQ(app->canOpenURLQueries().size(), 2u);
    // One delivery: canOpenURL does not run the handler, and the first openURL came before it was
    // registered.
    EXPECT_EQ(received.size(), 1u);
}

TEST_F(Application, NotificationRegistrationIsRecordedAndAnsweredOnlyBySimulation) {
    auto delegate = std::make_shared<RecordingAppDelegate>(log);
    auto app = UIApplication::sharedApplication();
    app->setDelegate(delegate);
    app->registerUserNotificationSettings(
        std::make_shared<UIUserNotificationSettings>(UIUserNotificationTypeAlert | UIUserNotificationTypeBadge));
    app->registerForRemoteNotifications();
    // Drains the loop so that an automatic answer, if one were queued, would show up in the checks
    // that follow.
    runUntilIdle();
    EXPECT_EQ(app->requestedUserNotificationSettings().size(), 1u);
    // Asking for settings does not grant them: the request is listed, but the current settings
    // stay null.
    EXPECT_EQ(app->currentUserNotificationSettings(), nullptr);
    EXPECT_EQ(app->remoteNotificationRegistrationRequests(), 1);
    EXPECT_FALSE(app->isRegisteredForRemoteNotifications());
    EXPECT_TRUE(log->empty());

    // Plays the system's reply, which both marks the application as registered and hands the
    // delegate its token.
    app->simulateRemoteNotificationRegistration(NSData(32, 0xab));
    app->simulateRemoteNotification(Json{{"aps", {{"badge", 2}}}});
    EXPECT_TRUE(app->isRegisteredForRemoteNotifications());
    EXPECT_EQ(*log, (std::vector<std::string>{"token 32", "remote {\"aps\":{\"badge\":2}}"}));
}

TEST_F(Application, BadgeShortcutsAndStatusBar) {
    auto delegate = std::make_shared<RecordingAppDelegate>(log);
    auto app = UIApplication::sharedApplication();
    app->setDelegate(delegate);
    app->setApplicationIconBadgeNumber(5);
    EXPECT_EQ(app->applicationIconBadgeNumber(), 5);
    auto item = std::make_shared<UIApplicationShortcutItem>("com.example.scan", "Scan");
    app->setShortcutItems({item});
    EXPECT_EQ(app->shortcutItems().size(), 1u);
    bool handled = false;
    app->simulateShortcutItem(item, [&](bool ok) { handled = ok; });
    EXPECT_TRUE(handled);
    EXPECT_EQ(app->statusBarFrame(), CGRectMake(0, 0, 375, 20));
    auto window = std::make_shared<UIWindow>();
    window->makeKeyAndVisible();
    EXPECT_EQ(app->keyWindow(), window);
}

TEST_F(Application, BackgroundTasksEndOnceAndExpiryCallsTheRunningOnes) {
    auto application = UIApplication::sharedApplication();
    int expired = 0;
    // The handlers add 1 and 10 so the total tells which ran: 1 means only the first, 10 only the
    // second, 11 both.
    const auto first = application->beginBackgroundTaskWithExpirationHandler([&] { ++expired; });
    const auto second = application->beginBackgroundTaskWithExpirationHandler([&] { expired += 10; });
    EXPECT_NE(first, UIBackgroundTaskInvalid);
    EXPECT_NE(first, second);
    // Running tasks are listed in the order they began.
    EXPECT_EQ(application->runningBackgroundTasks(), (std::vector<UIBackgroundTaskIdentifier>{first, second}));
    application->endBackgroundTask(second);
    application->endBackgroundTask(second);  // ended: nothing
    application->simulateBackgroundTimeExpiry();
    // The second task ended before expiry, so its 10 is absent.
    EXPECT_EQ(expired, 1);
    // The handler only counts and does not end its task, so the test ends it before expecting an
    // empty list.
    application->endBackgroundTask(first);
    EXPECT_TRUE(application->runningBackgroundTasks().empty());
}

}  // namespace
