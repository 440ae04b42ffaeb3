/*
 * Drives a launched AppHost through its text commands and checks how simulated device input
 * reaches an app: firm presses, notification replies, permission answers, the wall clock and
 * location fixes. The app is a small one built here: the delegate puts the home screen inside a
 * navigation controller and registers a text reply action, and the home screen offers a preview
 * and asks for the location while it loads. The fixture sets the host up and launches the app
 * before each test body, so tests start from requests already made. The app's callbacks append to
 * one shared event list, which tests read back beside the command answers.
 */
#include "PlatformTest.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "AppHost/AppHost.h"
#include "Platform/CoreLocation/CLGeocoder.h"
#include "Platform/CoreLocation/CLLocationManager.h"
#include "Platform/Foundation/PlatformClock.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIUserNotificationSettings.h"
#include "Platform/UIKit/UIViewControllerPreviewing.h"
#include "Platform/UIKit/UIWindow.h"

namespace {

using DeviceEvents = std::vector<std::string>;

// Left empty because only its identity counts: the firm-press answers print the qualified class
// name, so renaming it or moving it out of the unnamed namespace changes the expected texts.
class DevicePreviewScreen : public UIViewController {};

// A screen with a label that previews DevicePreviewScreen, and a location
// label it fills with the place the device is in.
class DeviceHomeScreen : public UIViewController,
                         public UIViewControllerPreviewingDelegate,
                         public CLLocationManagerDelegate {
public:
    explicit DeviceHomeScreen(std::shared_ptr<DeviceEvents> events) : events_(std::move(events)) {}
    // The place label and the delegate are in place before the location is requested, since the
    // answer comes back through the delegate and is written into that label.
    void viewDidLoad() override {
        UIViewController::viewDidLoad();
        auto peek = std::make_shared<UILabel>(CGRectMake(20, 100, 200, 40));
        peek->setText("Peek here");
        peek->setUserInteractionEnabled(true);  // a label takes no touches of its own
        view()->addSubview(peek);
        place_ = std::make_shared<UILabel>(CGRectMake(20, 200, 300, 40));
        view()->addSubview(place_);
        registerForPreviewingWithDelegate(self<DeviceHomeScreen>(), peek);
        locations_->setDelegate(self<DeviceHomeScreen>());
        locations_->requestWhenInUseAuthorization();
        locations_->requestLocation();
    }
    // The context and the point are ignored, so each call yields a fresh screen wherever the label
    // is pressed.
    std::shared_ptr<UIViewController> previewingContextViewControllerForLocation(
        const std::shared_ptr<UIViewControllerPreviewing>&, CGPoint) override {
        return std::make_shared<DevicePreviewScreen>();
    }
    // Relies on the navigation controller the delegate wraps around this screen. The push is not
    // animated.
    void previewingContextCommitViewController(const std::shared_ptr<UIViewControllerPreviewing>&,
                                               const std::shared_ptr<UIViewController>& controller) override {
        navigationController()->pushViewController(controller, false);
    }
    void locationManagerDidUpdateLocations(const std::shared_ptr<CLLocationManager>&,
                                           const std::vector<std::shared_ptr<CLLocation>>& fixes) override {
        // The callback holds the screen weakly: an answer that comes after the screen is gone is
        // dropped, and a pending lookup does not keep the screen alive.
        std::weak_ptr<DeviceHomeScreen> weak = self<DeviceHomeScreen>();
        // The last fix of a batch is the most recent one. The batch must not be empty.
        geocoder_->reverseGeocodeLocation(fixes.back(), [weak](const auto& placemarks, const NSErrorPtr& error) {
            auto me = weak.lock();
            if (!me) return;
            // Placemarks are read only when there is no error. A place without a locality shows
            // "?", so a missing name can be told from a failed lookup.
            me->place_->setText(error ? std::string("无法定位") : placemarks.at(0)->locality.value_or("?"));
        });
    }
    // Puts the failure in the shared list, where a test that expects no failure sees it as an
    // extra entry.
    void locationManagerDidFailWithError(const std::shared_ptr<CLLocationManager>&, const NSErrorPtr& error) override {
        events_->push_back("location failed " + std::to_string(error->code()));
    }

private:
    std::shared_ptr<DeviceEvents> events_;
    std::shared_ptr<UILabel> place_;
    std::shared_ptr<CLLocationManager> locations_ = std::make_shared<CLLocationManager>();
    std::shared_ptr<CLGeocoder> geocoder_ = std::make_shared<CLGeocoder>();
};

class DeviceDelegate : public UIApplicationDelegate {
public:
    explicit DeviceDelegate(std::shared_ptr<DeviceEvents> events) : events_(std::move(events)) {}
    std::shared_ptr<UIWindow> window() const override { return window_; }
    bool applicationDidFinishLaunchingWithOptions(const std::shared_ptr<UIApplication>& application,
                                                  const Json&) override {
        window_ = std::make_shared<UIWindow>();
        window_->setRootViewController(
            UINavigationController::initWithRootViewController(std::make_shared<DeviceHomeScreen>(events_)));
        window_->makeKeyAndVisible();
        auto reply = std::make_shared<UIMutableUserNotificationAction>();
        // The notification-action command names the action by this identifier, and the handler
        // gets it back as its first text.
        reply->setIdentifier("chat-quick-reply");
        reply->setTitle("回复");
        reply->setBehavior(UIUserNotificationActionBehaviorTextInput);
        reply->setActivationMode(UIUserNotificationActivationModeBackground);
        auto chat = std::make_shared<UIMutableUserNotificationCategory>();
        // Has to equal the "category" in a push's "aps", which is how a notification finds the
        // actions it offers.
        chat->setIdentifier("chat");
        chat->setActions({reply}, UIUserNotificationActionContextDefault);
        application->registerUserNotificationSettings(
            UIUserNotificationSettings::settingsForTypes(UIUserNotificationTypeAlert, {chat}));
        return true;
    }
    // Announces that the handler variant with response info is implemented; that variant is the
    // one that receives the typed text.
    bool respondsToHandleActionWithIdentifierForRemoteNotificationWithResponseInfo() const override { return true; }
    void applicationHandleActionWithIdentifierForRemoteNotificationWithResponseInfo(
        const std::shared_ptr<UIApplication>&, const std::string& identifier, const Json&, const Json& responseInfo,
        std::function<void()> completion) override {
        // One entry per action: the identifier, a space and the compact JSON of the response info.
        // The tests compare this text exactly.
        events_->push_back(identifier + " " + responseInfo.dump());
        completion();
    }

private:
    std::shared_ptr<DeviceEvents> events_;
    std::shared_ptr<UIWindow> window_;
};

class AppHostDeviceInput : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        AppHost::Options options;
        options.home = sandboxRoot() / "host";
        options.manualClock = true;
        host = std::make_unique<AppHost>(options);
        // The factory captures its own pointer to the fixture's list, so the delegate writes to
        // the same vector the tests read. It has to be set before "launch" runs.
        host->setApplication(
            {[events = events] { return std::make_shared<DeviceDelegate>(events); }, nullptr, nullptr});
        run("launch");
    }
    // Folds success and message into one text: a refusal starts with "error: ", while a command
    // that succeeds silently gives an empty string.
    std::string run(const std::string& line) {
        const auto result = host->commands().execute(line);
        return (result.ok ? "" : "error: ") + result.message;
    }
    std::shared_ptr<DeviceEvents> events = std::make_shared<DeviceEvents>();
    std::unique_ptr<AppHost> host;
};

// Force sensing starts off, so the first press is refused. A preview without "commit" leaves the
// home screen showing, which is why the same label can be pressed again.
TEST_F(AppHostDeviceInput, AFirmPressPreviewsAndCommitsOnlyOnAScreenThatSensesForce) {
    EXPECT_EQ(run("firm-press \"Peek here\""), "error: this device's screen senses no force (use \"force-touch on\")");
    EXPECT_EQ(run("force-touch on"), "3D Touch: on");
    EXPECT_EQ(run("firm-press \"Peek here\""), "preview: (anonymous namespace)::DevicePreviewScreen");
    EXPECT_EQ(run("firm-press \"Peek here\" commit"),
              "preview: (anonymous namespace)::DevicePreviewScreen\n"
              "committed; screen: (anonymous namespace)::DevicePreviewScreen");
    EXPECT_EQ(run("firm-press Nowhere"), "error: no visible view shows \"Nowhere\"");
}

TEST_F(AppHostDeviceInput, ATypedReplyReachesTheAppOnlyForARegisteredTextAction) {
    auto application = UIApplication::sharedApplication();
    // Plays the user accepting the settings requested at launch, so the "chat" category is in
    // force before the push is delivered.
    application->simulateUserNotificationSettings(application->requestedUserNotificationSettings().back());
    const std::string push = R"({"type": "chat", "aps": {"alert": "hi", "category": "chat"}})";
    EXPECT_EQ(run("notification-action chat-quick-reply " + push + " \"晚上 见\""),
              "action handled; completion called");
    EXPECT_EQ(events->back(), "chat-quick-reply {\"UIUserNotificationActionResponseTypedTextKey\":\"晚上 见\"}");
    EXPECT_EQ(run("notification-action accept " + push),
              "error: the notification offers no action \"accept\" (see its \"aps\" category)");
    // A JSON array is refused where an object is expected. Only the start of the message is
    // compared, leaving the rest of its wording free.
    EXPECT_EQ(run("notification-action chat-quick-reply [1]").rfind("error: notification-action: expected a JSON", 0),
              0u);
}

// A denial leaves a settings object with no types and no categories, not a null one. Granting
// afterwards still restores the full request, so an earlier denial does not use it up.
TEST_F(AppHostDeviceInput, TheNotificationsAnswerGrantsWhatTheAppAskedForOrNothing) {
    auto application = UIApplication::sharedApplication();
    const auto asked = application->requestedUserNotificationSettings().back();
    EXPECT_EQ(run("notifications-permission deny"), "answer: denied");
    ASSERT_TRUE(application->currentUserNotificationSettings());
    EXPECT_EQ(application->currentUserNotificationSettings()->types(), UIUserNotificationTypeNone);
    EXPECT_TRUE(application->currentUserNotificationSettings()->categories().empty());
    EXPECT_EQ(run("notifications-permission grant"), "answer: granted");
    EXPECT_EQ(application->currentUserNotificationSettings(), asked);
    EXPECT_EQ(run("notifications-permission maybe"),
              "error: notifications-permission: expected grant or deny (usage: notifications-permission grant|deny)");
}

TEST_F(AppHostDeviceInput, TheWallClockTakesAUTCTimeAndRefusesAnythingElse) {
    struct Case {
        std::string argument;
        double secondsSince1970;  // < 0: refused
    };
    // The first value is 20803 whole days after 1970-01-01 plus 43200 seconds for noon. Zero is a
    // valid time, hence the negative mark for refusals: no "Z", an offset in its place, month 13,
    // hour 24, trailing text, a plain word and nothing at all.
    const std::vector<Case> cases = {
        {"2026-12-16T12:00:00Z", 1797422400},
        {"1970-01-01T00:00:00Z", 0},
        {"2026-12-16T12:00:00", -1},
        {"2026-12-16T12:00:00+08:00", -1},
        {"2026-13-01T00:00:00Z", -1},
        {"2026-12-16T24:00:00Z", -1},
        {"2026-12-16T12:00:00Zz", -1},
        {"yesterday", -1},
        {"", -1},
    };
    for (const auto& c : cases) {
        const std::string answer = run("wall-clock " + c.argument);
        if (c.secondsSince1970 < 0) {
            EXPECT_EQ(answer.rfind("error: wall-clock: expected a UTC time", 0), 0u) << c.argument << ": " << answer;
            continue;
        }
        EXPECT_EQ(answer, "") << c.argument;
        // So small a tolerance needs a clock that stands still between the command and this
        // reading; the fixture asks for the manual clock.
        EXPECT_NEAR(PlatformClock::wallTime(), c.secondsSince1970, 1e-6) << c.argument;
    }
}

TEST_F(AppHostDeviceInput, PermissionAFixAndThePlacemarkTableFindWhereTheDeviceIs) {
    const auto table = sandboxRoot() / "places.json";
    std::ofstream(table) << R"([{"latitude": 23.13, "longitude": 113.26, "radius": 5000, "ISOcountryCode": "CN",
                                 "country": "中国", "administrativeArea": "广东省", "locality": "广州市"}])";
    EXPECT_EQ(run("placemarks " + table.string()), "1 place");
    // The refused table does not replace the one loaded before: the fix below still finds its
    // place.
    EXPECT_EQ(run("placemarks {}").rfind("error: placemarks: the placemark table must be a JSON array", 0), 0u);
    EXPECT_EQ(run("location-permission allow"), "location: allowed");
    // The prompt raised at launch can be answered once; after that there is nothing left to allow.
    EXPECT_EQ(run("location-permission allow"), "error: the app shows no location permission prompt");
    // The fix lies roughly 230 m from the table's point, well inside its radius of 5000, so the
    // lookup gives that entry's locality.
    EXPECT_EQ(run("location-fix 23.131 113.262 50"), "location: 23.131 113.262 within 50 m");
    // The city in the view tree shows the whole chain worked: permission, fix, delegate call,
    // lookup and label.
    EXPECT_NE(run("tree").find("text = \"广州市\""), std::string::npos);

    // Empties the table, then sets the status directly instead of through a prompt. The event list
    // must still be empty, so no location failure was reported at any point.
    run("placemarks []");
    PlatformLocationServices::setAuthorizationStatus(kCLAuthorizationStatusDenied);
    EXPECT_TRUE(events->empty());
}

}  // namespace
