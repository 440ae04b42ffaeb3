/*
 * Drives the SDK's login screens with simulated touches, fake HTTP answers and a manual clock,
 * then checks what opens, what is stored and what the host's delegate is told. One fixture, under
 * a separate alias for each group of tests, presents a screen as the root of a navigation stack
 * over the host and keeps that stack in a member. The channel switches sit in a shared
 * configuration object, so they are set before a screen opens. Follow-up screens are replaced by a
 * probe registered under their class name, which exposes the nib, parameters and delegate it was
 * given. For web login, pages whose script jumps to a callback address are served, and the
 * recorded events and stored accounts show the outcome. Table cases that present a dialog dismiss
 * it before the next one opens.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "CoinrailUITestFixture.h"
#include "FakeHTTPServer.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScreenEdgePanGestureRecognizer.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailLog.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailLoginChannelViewController.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailLoginContainerView.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailLoginWebViewController.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailMainLoginViewController.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailNavigationController.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailTheme.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailUIRegistration.h"
#include "SDKs/CorvaneCoinrail/UI/SimpleHUD.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

using nlohmann::json;

// A screen of another part standing in for it: what the registry handed it.
class MainLoginNextScreen : public CoinrailUIProbeScreen {};

// The login screens on the host's window, the real screens registered, and
// pages the tests serve from the SDK server itself or from a foreign site.
class CoinrailLoginScreensTest : public CoinrailUITest {
protected:
    void SetUp() override {
        CoinrailUITest::SetUp();
        // Done for each test, because some tests unregister a class name or put a probe under it.
        CorvaneCoinrailRegisterUI();
    }
    void TearDown() override {
        // Stopped for each test, including those that serve no foreign page, and before the base
        // fixture takes down its own parts.
        foreign.stop();
        CoinrailUITest::TearDown();
    }

    // The screen as the root of a presented SDK stack, its bar hidden.
    template <typename Screen>
    std::shared_ptr<Screen> presentRoot(const std::string& className, const json& params = json::object()) {
        // The last argument is the route type. With 1 a screen behaves as presented; the channel
        // test further down passes 0 to get one that behaves as pushed. The cast gives null both
        // when nothing was made and when another type is registered under the name.
        auto screen = std::dynamic_pointer_cast<Screen>(
            CorvaneCoinrailScreenRegistry::make(className, CorvaneCoinrailNibName(className), params, 1));
        EXPECT_TRUE(screen);
        // EXPECT only records the failure and lets the helper run on, so the null has to be
        // returned here before the stack is built on it. Callers can then stop with their own
        // ASSERT.
        if (!screen) return nullptr;
        // Replaces the stack of an earlier call, so checks on the member refer to the screen
        // opened last.
        stack = CorvaneCoinrailNavigationController::initWithRootViewController(screen);
        stack->setNavigationBarHidden(true);
        CorvaneCoinrailViewControllerRouter::presentOverContext(stack, host);
        settle();
        return screen;
    }
    std::shared_ptr<CorvaneCoinrailMainLoginViewController> openMainLogin(const json& params = json::object()) {
        return presentRoot<CorvaneCoinrailMainLoginViewController>("CorvaneCoinrailMainLoginViewController", params);
    }
    static std::vector<std::string> titles(const std::shared_ptr<CorvaneCoinrailMainLoginViewController>& screen) {
        std::vector<std::string> out;
        for (const auto& entry : screen->loginEntryInfo()) out.push_back(entry.title);
        return out;
    }
    std::shared_ptr<UIView> entryView(const std::shared_ptr<CorvaneCoinrailMainLoginViewController>& screen,
                                      const std::string& title) {
        const auto& entries = screen->loginEntryInfo();
        // The position in the entry list doubles as the cell index, so this lookup holds only
        // while the container keeps its cells in entry order.
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].title == title) return screen->containerView()->cellViewAtIndex(static_cast<long>(i));
        // Records the failure without stopping the test. The null then travels through the cast in
        // tapEntry, which returns false, and the caller's ASSERT ends the test.
        ADD_FAILURE() << "no entry " << title;
        return nullptr;
    }
    // Taps the entry's picture.
    bool tapEntry(const std::shared_ptr<CorvaneCoinrailMainLoginViewController>& screen, const std::string& title) {
        auto cell = std::dynamic_pointer_cast<CorvaneCoinrailLoginContainerCellView>(entryView(screen, title));
        if (!cell) return false;
        // The result says whether the touch landed, not whether a screen opened: a tap on an entry
        // whose screen is unregistered still gives true.
        const bool tapped = PlatformTouchSimulator::tap(cell->imageView());
        settle();
        return tapped;
    }
    // Writes to the shared configuration, so the values last until the next call. The tests call
    // it before opening a screen, since the expected entries and buttons depend on it.
    static void enableChannels(bool guest, bool mobile, bool lumo, bool weibo) {
        const auto config = CorvaneCoinrailConfig::sharedInstance();
        config->enableGuestLogin = guest;
        config->enableMobileLogin = mobile;
        config->enableLumoLogin = lumo;
        config->enableSinaWeiboLogin = weibo;
    }
    bool presenting() const { return host->presentedViewController() != nullptr; }

    // The SDK server's microblog OAuth page for this device, answering with
    // the page body (the device is registered first).
    std::string serveOAuthPage(const std::string& body) {
        // The page's path contains the device id, so the device must be registered before the path
        // is put together. A device already registered is left as it is.
        if (!model()->isInit()) {
            Outcome o;
            model()->initFromServer([&o] { o.done = o.succeeded = true; }, messageFailure(o));
            // The callbacks write to the local outcome by reference, so it has to be waited for
            // before this block ends.
            wait(o);
        }
        const std::string path = "/coinrail/games/G1/devices/" + data().devId.value_or("") + "/users/by_oauth";
        sdk->http().route("GET", path, FakeHTTPAnswer::text(200, body, "text/html"));
        return sdk->host() + path;
    }
    // A page on the SDK server at the path (under the SDK's base path).
    std::string serveSDKPage(const std::string& name, const std::string& body) {
        sdk->http().route("GET", "/coinrail/pages/" + name, FakeHTTPAnswer::text(200, body, "text/html"));
        return sdk->host() + "/coinrail/pages/" + name;
    }
    std::string serveForeignPage(const std::string& name, const std::string& body) {
        foreign.route("GET", "/" + name, FakeHTTPAnswer::text(200, body, "text/html"));
        return foreign.URL("/" + name);
    }
    // A page whose script follows the callback as soon as it runs.
    static std::string callbackPage(const std::string& callback) {
        // The callback is pasted into a single-quoted script string, so it must not contain a
        // single quote or a backslash. The title is set before the script runs, and openWebLogin
        // waits for exactly that title.
        return "<html><head><title>cb</title></head><body><script>location.href = '" + callback +
               "';</script></body></html>";
    }
    // Opens the web login page on the URL as the root of a presented stack.
    std::shared_ptr<CorvaneCoinrailLoginWebViewController> openWebLogin(const std::string& url) {
        auto page = presentRoot<CorvaneCoinrailLoginWebViewController>("CorvaneCoinrailLoginWebViewController",
                                                                       json{{"url", url}, {"title", "微博登录"}});
        if (page) {
            // Pages opened through this helper must be titled "cb", or the wait runs out after ten
            // seconds and records a failure. The settle that follows gives a callback in the page
            // its chance to act, which the tests expecting no effect depend on.
            EXPECT_TRUE(runUntil([&] { return page->webview()->documentTitle() == "cb"; }, 10));
            settle();
        }
        return page;
    }

    // The stack presentRoot opened last. A screen opened through the router does not set it and
    // has to be found from the host.
    std::shared_ptr<CorvaneCoinrailNavigationController> stack;
    FakeHTTPServer foreign;
};

// --- main login screen -------------------------------------------------------

using CoinrailMainLogin = CoinrailLoginScreensTest;

// Runs the main screen through sets of switches and saved accounts, comparing the entry list, the
// grid's cells and the grid's place. The mail entry is expected in each row, even with the four
// switches off.
TEST_F(CoinrailMainLogin, EntriesFollowTheConfigurationAndSavedAccounts) {
    struct Case {
        const char* name;
        bool guest, mobile, lumo, weibo;
        // Null leaves the account store empty. Otherwise one account is saved, and its type
        // decides whether the guest entry goes away or changes its title.
        const char* savedType;  // a saved account of this type, or none
        std::vector<std::string> titles;
        // Only the grid's top varies between the rows. It is 70 with one or two entries and 86
        // with four or five; the width of 310 and the height of 200 stay the same.
        CGFloat gridTop;
    };
    // The rows without a saved account come first. The flag that a saved account turns on is also
    // stored, so a later row cannot affect what the earlier ones read back.
    const std::vector<Case> cases{
        {"fresh configuration", false, false, false, false, nullptr, {"澜庭邮箱"}, 70},
        {"mobile only, all modules",
         true,
         true,
         true,
         false,
         nullptr,
         {"快速游戏", "手机帐号", "澜庭邮箱", "岚讯"},
         86},
        {"every channel",
         true,
         true,
         true,
         true,
         nullptr,
         {"快速游戏", "手机帐号", "澜庭邮箱", "岚讯", "新浪微博"},
         86},
        {"saved guest hides guest", true, true, false, false, "guest", {"手机帐号", "澜庭邮箱"}, 70},
        {"saved mail account: guest is 游客", true, false, false, false, "corvane", {"游客", "澜庭邮箱"}, 70},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto config = CorvaneCoinrailConfig::sharedInstance();
        // Opening the screen with a saved account turns this flag on, so it is cleared for each
        // row. Otherwise the last row would start with it already set and prove nothing.
        config->hasLoginGame = false;
        data().userInfos = json::object();
        if (c.savedType) data().userInfos["saved"] = json{{"type", c.savedType}, {"uid", "S1"}, {"token", ""}};
        enableChannels(c.guest, c.mobile, c.lumo, c.weibo);
        const auto screen = openMainLogin();
        ASSERT_TRUE(screen);
        EXPECT_EQ(titles(screen), c.titles);
        ASSERT_TRUE(screen->containerView());
        EXPECT_EQ(screen->containerView()->frame(), CGRectMake(0, c.gridTop, 310, 200));
        EXPECT_EQ(screen->containerView()->numberOfCells(), static_cast<long>(c.titles.size()));
        for (size_t i = 0; i < c.titles.size(); ++i)
            EXPECT_EQ(screen->containerView()->cellViewAtIndex(static_cast<long>(i))->textView()->text(),
                      std::optional<std::string>(c.titles[i]));
        // No hasBackButton parameter was passed, so the button is hidden. The next test passes
        // true and expects it to show.
        EXPECT_TRUE(screen->backButton()->isHidden());
        EXPECT_TRUE(screen->closeButton()->isHidden()) << "portrait has no close button";
        // Any saved account turns the flag on for good, and saves it.
        EXPECT_EQ(config->hasLoginGame, c.savedType != nullptr);
        // Clearing the value in memory before loading makes the second check read what was stored,
        // not what the screen left in the object.
        config->hasLoginGame = false;
        config->loadData();
        EXPECT_EQ(config->hasLoginGame, c.savedType != nullptr);
        // The next row presents on the same host, so this dialog has to be gone first.
        host->dismissViewControllerAnimated(false, nullptr);
        settle();
    }
}

// Taps the entries first with their screens unregistered, when nothing may open, and then with a
// probe under each name, which shows what the router passed on. The back button and the messenger
// entry, which opens no screen, follow.
TEST_F(CoinrailMainLogin, EachEntryOpensItsNextScreenByName) {
    enableChannels(true, true, true, false);
    // Not registered: the registry request is what the test sees.
    CorvaneCoinrailScreenRegistry::unregisterScreen("CorvaneCoinrailNewUserLoginViewController");
    CorvaneCoinrailScreenRegistry::unregisterScreen("CorvaneCoinrailInputMobileNumberViewController");
    const auto screen = openMainLogin(json{{"hasBackButton", true}});
    EXPECT_FALSE(screen->backButton()->isHidden());
    ASSERT_TRUE(tapEntry(screen, "澜庭邮箱"));
    EXPECT_EQ(stack->topViewController(), screen) << "an unbuilt screen opens nothing";
    ASSERT_TRUE(tapEntry(screen, "手机帐号"));
    EXPECT_EQ(stack->topViewController(), screen);

    struct Case {
        const char* entry;
        const char* className;
        const char* nib;
        json params;
    };
    const std::vector<Case> cases{
        {"澜庭邮箱", "CorvaneCoinrailNewUserLoginViewController", "CorvaneCoinrailNewUserLoginViewController",
         json{{"hasBackButton", true}}},
        {"手机帐号", "CorvaneCoinrailInputMobileNumberViewController", "CorvaneCoinrailInputMobileNumberViewController",
         json{{"inPushWay", true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        CorvaneCoinrailRegisterScreen<MainLoginNextScreen>(c.className);
        ASSERT_TRUE(tapEntry(screen, c.entry));
        const auto next = std::dynamic_pointer_cast<MainLoginNextScreen>(stack->topViewController());
        ASSERT_TRUE(next) << "pushed onto the SDK stack";
        EXPECT_EQ(next->nibName, c.nib);
        // A missing key yields a null value, which differs from true, so it fails the comparison.
        // Parameters beyond the listed ones are not looked at.
        for (const auto& [key, value] : c.params.items()) EXPECT_EQ(next->params.value(key, json()), value) << key;
        // The pushed screen gets the same delegate the host gave the SDK, so a login finished
        // there is reported to the same place.
        EXPECT_EQ(next->delegate(), recorder);
        // The next case taps an entry of the main screen, which must be on top again by then.
        stack->popViewControllerAnimated(false);
        settle();
        EXPECT_EQ(stack->topViewController(), screen);
    }
    EXPECT_TRUE(recorder->events.empty());

    // The back button pops this screen when it was pushed.
    auto below = std::make_shared<CoinrailUIProbeScreen>();
    // Until now the main screen was the root and had nothing under it to return to. The probe is
    // placed below it so that the pop has a visible result.
    stack->setViewControllers({below, screen}, false);
    settle();
    ASSERT_TRUE(PlatformTouchSimulator::tap(screen->backButton()));
    settle();
    EXPECT_EQ(stack->topViewController(), below);

    // The messenger: the host logs in through it and the dialog closes.
    host->dismissViewControllerAnimated(false, nullptr);
    settle();
    // The earlier screen went away with its dialog, so a new one is opened. The switches are
    // unchanged and the messenger entry is still there.
    const auto again = openMainLogin();
    ASSERT_TRUE(tapEntry(again, "岚讯"));
    EXPECT_FALSE(presenting());
    // The order matters: the host is told to log in before it is told that the dialog has
    // finished. Events compare as a whole list, so an extra or repeated one would fail too.
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"lumo", "finish"}));
}

// Counts pushes after a single tap on the picture and on the caption, in the portrait grid and in
// the landscape row. Exactly one push rules out both a dead view and a touch that runs the entry
// twice.
TEST_F(CoinrailMainLogin, PictureAndLabelRunTheEntryOnceInBothOrientations) {
    enableChannels(false, false, false, false);
    CorvaneCoinrailRegisterScreen<MainLoginNextScreen>("CorvaneCoinrailNewUserLoginViewController");
    // Counts the screens above the root. The member is read at the time of the call, so the lambda
    // also works for the second stack opened below.
    const auto pushes = [&] { return stack->viewControllers().size() - 1; };
    const auto back = [&] {
        stack->popToRootViewControllerAnimated(false);
        settle();
    };
    auto screen = openMainLogin();
    auto cell = std::dynamic_pointer_cast<CorvaneCoinrailLoginContainerCellView>(entryView(screen, "澜庭邮箱"));
    ASSERT_TRUE(PlatformTouchSimulator::tap(cell->imageView()));
    settle();
    EXPECT_EQ(pushes(), 1u);
    back();
    ASSERT_TRUE(PlatformTouchSimulator::tap(cell->textView()));
    settle();
    EXPECT_EQ(pushes(), 1u);
    back();
    host->dismissViewControllerAnimated(false, nullptr);
    settle();

    // Set before the screen is opened: in landscape it has no grid container at all and lays its
    // entries out in another view.
    UIApplication::sharedApplication()->setStatusBarOrientation(UIInterfaceOrientationLandscapeLeft);
    // Mobile is switched on to get two entries, so that index 1 below is the mail entry and the
    // spacing can be checked.
    enableChannels(false, true, false, false);
    screen = openMainLogin();
    EXPECT_FALSE(screen->containerView());
    ASSERT_TRUE(screen->landscapeView());
    EXPECT_EQ(screen->landscapeView()->frame(), CGRectMake(0, 80, 400, 100));
    std::vector<std::shared_ptr<UIButton>> buttons;
    std::vector<std::shared_ptr<UILabel>> labels;
    // The row mixes pictures and captions as plain subviews, so they are sorted by type. Each list
    // keeps the subview order, which makes equal indexes belong to the same entry.
    for (const auto& view : screen->landscapeView()->subviews()) {
        if (auto button = std::dynamic_pointer_cast<UIButton>(view)) buttons.push_back(button);
        if (auto label = std::dynamic_pointer_cast<UILabel>(view)) labels.push_back(label);
    }
    ASSERT_EQ(buttons.size(), 2u);
    ASSERT_EQ(labels.size(), 2u);
    // The centres lie evenly about the middle of the 400-wide row: 125 and 275 are each 75 away
    // from 200.
    EXPECT_EQ(buttons[0]->center(), CGPointMake(125, 40));
    EXPECT_EQ(buttons[1]->center(), CGPointMake(275, 40));
    EXPECT_EQ(buttons[1]->frame().size, CGSizeMake(60, 60));
    // The caption's centre is 43 below the picture's. The picture is 60 high around 40, so it ends
    // at 70 and the caption is centred 13 under it.
    EXPECT_EQ(labels[1]->center(), CGPointMake(275, 83));
    EXPECT_EQ(labels[1]->text(), std::optional<std::string>("澜庭邮箱"));
    // Five entries are 75 apart, from 50 to 350, and again balance around 200.
    EXPECT_EQ(CorvaneCoinrailMainLoginViewController::landscapeCentres(5),
              (std::vector<CGFloat>{50, 125, 200, 275, 350}));
    ASSERT_TRUE(PlatformTouchSimulator::tap(labels[1]));
    settle();
    EXPECT_EQ(pushes(), 1u);
    back();
    ASSERT_TRUE(PlatformTouchSimulator::tap(buttons[1]));
    settle();
    EXPECT_EQ(pushes(), 1u);
    back();

    // Landscape: the close button sits at the wrapper's top-right and closes the dialog.
    EXPECT_FALSE(screen->closeButton()->isHidden());
    // The button's left edge is expected where the wrapper ends, at x plus width, and level with
    // its top. Comparing the two frames directly assumes that both are measured in the same parent
    // view.
    const CGRect wrapper = screen->wrapperView()->frame();
    EXPECT_EQ(screen->closeButton()->frame().origin,
              CGPointMake(wrapper.origin.x + wrapper.size.width, wrapper.origin.y));
    screen->closeButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    settle();
    EXPECT_FALSE(presenting());
    EXPECT_EQ(recorder->events, std::vector<std::string>{"finish"});
}

// Takes the guest entry through its question twice, first declining and then accepting. After
// accepting, the test follows the progress display, the stored account, the delegate's events and
// the welcome message left after the dialog closes.
TEST_F(CoinrailMainLogin, GuestLoginAsksThenLogsInAndWelcomes) {
    enableChannels(true, false, false, false);
    const auto screen = openMainLogin();
    ASSERT_TRUE(tapEntry(screen, "快速游戏"));
    auto alert = frontAlert();
    EXPECT_EQ(alert.title, std::optional<std::string>("提示"));
    EXPECT_EQ(alert.message,
              std::optional<std::string>("选择快速游戏登录后，请尽快绑定一个澜庭帐号, 以防游戏记录丢失！"));
    EXPECT_EQ(alert.buttonTitles, (std::vector<std::string>{"返回", "快速游戏"}));
    ASSERT_TRUE(tapAlertButton("返回"));
    settle();
    // The list covers calls of any kind, so not even the device registration may go out before the
    // player has agreed.
    EXPECT_TRUE(sdk->calls().empty()) << "返回 calls nothing";
    EXPECT_EQ(stack->topViewController(), screen);

    ASSERT_TRUE(tapEntry(screen, "快速游戏"));
    ASSERT_TRUE(tapAlertButton("快速游戏"));
    // Checked before the loop below lets the server's answer in, because the progress display goes
    // away once the login ends.
    EXPECT_TRUE(ZUNProgressHUD::isVisible());
    EXPECT_EQ(ZUNProgressHUD::currentMaskType(), ZUNProgressHUDMaskType::Clear) << "touches blocked, no dimming";
    // The server answers in real time; the dialog closes on the manual clock.
    ASSERT_TRUE(runUntil([&] { return !recorder->events.empty(); }, 15));
    settle();
    const std::string guestName = data().currentUsername.value_or("");
    ASSERT_EQ(data().userInfos[guestName]["type"], "guest");
    // The uid is read from the stored account, so the event has to name the same user that was
    // saved. The wait above ends at the first event; the settle after it leaves room for the
    // finish.
    EXPECT_EQ(recorder->events,
              (std::vector<std::string>{"login " + data().userInfos[guestName]["uid"].get<std::string>(), "finish"}));
    EXPECT_FALSE(presenting());
    EXPECT_TRUE(SimpleHUD::isSharedViewVisible());
    EXPECT_EQ(SimpleHUD::sharedView()->stringLabel()->text(),
              std::optional<std::string>(guestName + ",欢迎进入游戏！"));
}

// Makes the server refuse or garble one answer per case and expects a prompt with the right text,
// the same screen still in place and no event for the host.
TEST_F(CoinrailMainLogin, FailedLoginsPromptTheModelsMessage) {
    struct Case {
        const char* name;
        std::function<void()> script;
        std::string entry;
        std::string message;
    };
    // In the first two rows the prompt repeats the server's own text. An unreadable answer has no
    // text to repeat, so a fixed message is expected.
    const std::vector<Case> cases{
        // First: the device is registered once, by whichever call comes first.
        {"microblog page address: device refused", [&] { sdk->failNext("devices", 500, "device refused"); }, "新浪微博",
         "device refused"},
        {"guest refused by the server", [&] { sdk->failNext("by_guest", 500, "server down"); }, "快速游戏",
         "server down"},
        {"guest answer unreadable", [&] { sdk->garbageNext("by_guest"); }, "快速游戏", "服务器繁忙, 请稍候再试"},
    };
    enableChannels(true, false, false, true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto screen = openMainLogin();
        // The failure is armed after the screen is open and just before the tap, so it meets the
        // request that the tap causes.
        c.script();
        ASSERT_TRUE(tapEntry(screen, c.entry));
        // Only the guest entry asks a question first; the microblog entry goes straight to its
        // request.
        if (c.entry == "快速游戏") {
            // Earlier rows leave their calls in the list, so a new one is recognised by growth.
            // For the second guest row the count starts at 1 and the wait needs 2.
            const size_t before = sdk->calls("by_guest").size();
            ASSERT_TRUE(tapAlertButton("快速游戏"));
            // The answer comes in real time; the question's alert leaves on the manual clock.
            ASSERT_TRUE(
                runUntil([&] { return sdk->calls("by_guest").size() > before && !ZUNProgressHUD::isVisible(); }, 15));
            settle();
        }
        // The message itself is waited for, because any other alert still in front, such as the
        // guest question, would satisfy a mere check that one exists.
        ASSERT_TRUE(runUntil([&] { return frontAlert().message == std::optional<std::string>(c.message); }, 15))
            << frontAlert().message.value_or("-");
        EXPECT_FALSE(ZUNProgressHUD::isVisible());
        EXPECT_EQ(frontAlert().title, std::optional<std::string>("提示"));
        EXPECT_EQ(frontAlert().message, std::optional<std::string>(c.message));
        ASSERT_TRUE(tapAlertButton("确定"));
        EXPECT_EQ(stack->topViewController(), screen) << "the screen stays for another try";
        // A failed try is a matter between the screen and the player: the host hears neither a
        // login nor a finish.
        EXPECT_TRUE(recorder->events.empty());
        host->dismissViewControllerAnimated(false, nullptr);
        settle();
    }
}

// Follows a login handed to the microblog app across a trip to the background. If no callback has
// arrived one second after the return, the login is given up with an error; if one has, nothing is
// shown.
TEST_F(CoinrailMainLogin, MicroblogAppThatNeverAnswersFailsOneSecondAfterReturning) {
    enableChannels(false, false, false, true);
    const auto config = CorvaneCoinrailConfig::sharedInstance();
    // Type 1 takes the route through the app; the tests for the web page set 0.
    config->weiboLoginType = 1;
    const auto screen = openMainLogin();
    ASSERT_TRUE(tapEntry(screen, "新浪微博"));
    // Without the microblog app the model fails at once, shown by the screen.
    EXPECT_EQ(frontAlert().message, std::optional<std::string>("微博登录失败"));
    ASSERT_TRUE(tapAlertButton("确定"));
    // The failed start leaves the login type in place, and that is what the return to the
    // foreground acts on. The flag below it is still off, meaning that no callback came.
    EXPECT_EQ(config->currentLoginType, "sinaweibo");
    EXPECT_FALSE(config->isLoginEnterForground);

    const auto app = UIApplication::sharedApplication();
    app->simulateResignActive();
    app->simulateEnterBackground();
    app->simulateEnterForeground();
    runUntilIdle();
    // The two steps bracket the limit: 0.9 seconds must change nothing, and 0.2 more makes 1.1,
    // just past one second.
    advance(0.9);
    runUntilIdle();
    EXPECT_EQ(config->currentLoginType, "sinaweibo") << "not before one second";
    advance(0.2);
    runUntilIdle();
    // Giving up also resets the login type, so a later return to the foreground finds no login
    // pending.
    EXPECT_EQ(config->currentLoginType, "None");
    EXPECT_EQ(ZUNProgressHUD::currentStatus(), std::optional<std::string>("微博登录失败"));
    EXPECT_EQ(ZUNProgressHUD::currentKind(), ZUNProgressHUDKind::Error);

    // Back through the microblog's callback: nothing to say.
    ZUNProgressHUD::dismiss();
    // The first half's error must be off the screen, or the visibility check at the end would see
    // it instead of a new one.
    settle();
    // Puts the login back to pending, which the first half had cleared, and then marks the
    // callback as received. The flag is thus the only thing that differs from the run above.
    config->currentLoginType = "sinaweibo";
    config->isLoginEnterForground = true;
    app->simulateResignActive();
    app->simulateEnterBackground();
    app->simulateEnterForeground();
    // One step past the limit is enough here, as nothing is expected on either side of it.
    advance(1.1);
    runUntilIdle();
    EXPECT_EQ(config->currentLoginType, "sinaweibo");
    EXPECT_FALSE(ZUNProgressHUD::isVisible());
}

// --- login channel screen ----------------------------------------------------

using CoinrailLoginChannel = CoinrailLoginScreensTest;

// Checks which buttons show and where. With mobile on, the microblog switch decides whether its
// two buttons are hidden; with mobile off, they take the phone buttons' place whatever that switch
// says.
TEST_F(CoinrailLoginChannel, ChannelsFollowTheConfiguration) {
    struct Case {
        const char* name;
        bool mobile, weibo;
        bool phoneHidden, sinaHidden, sinaInPhoneSlot;
    };
    const std::vector<Case> cases{
        {"both", true, true, false, false, false},
        {"mobile only", true, false, false, true, false},
        {"no mobile: microblog takes its slot", false, true, true, false, true},
        {"no mobile, microblog off: still its slot", false, false, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        enableChannels(false, c.mobile, false, c.weibo);
        // This opening goes through the router by path name and not through presentRoot, so the
        // navigation controller is fetched from the host below.
        ASSERT_EQ(CorvaneCoinrailViewControllerRouter::sharedRouter()->routeToPath(std::string("loginChannel"), host,
                                                                                   json::object(), 1),
                  CorvaneCoinrailRouteResult::Opened);
        settle();
        auto navigation = std::dynamic_pointer_cast<UINavigationController>(host->presentedViewController());
        ASSERT_TRUE(navigation);
        auto screen =
            std::dynamic_pointer_cast<CorvaneCoinrailLoginChannelViewController>(navigation->topViewController());
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->title(), std::optional<std::string>("帐号登录"));
        EXPECT_FALSE(screen->qwdsButton1()->isHidden());
        EXPECT_FALSE(screen->qwdsButton2()->isHidden());
        EXPECT_EQ(screen->phoneButton1()->isHidden(), c.phoneHidden);
        EXPECT_EQ(screen->phoneButton2()->isHidden(), c.phoneHidden);
        EXPECT_EQ(screen->sinaButton1()->isHidden(), c.sinaHidden);
        EXPECT_EQ(screen->sinaButton2()->isHidden(), c.sinaHidden);
        // A hidden view keeps its frame, so the comparison also works in the rows where the phone
        // buttons are not shown.
        EXPECT_EQ(screen->sinaButton1()->frame() == screen->phoneButton1()->frame(), c.sinaInPhoneSlot);
        EXPECT_EQ(screen->sinaButton2()->frame() == screen->phoneButton2()->frame(), c.sinaInPhoneSlot);
        host->dismissViewControllerAnimated(false, nullptr);
        settle();
    }
}

// Lays the screen out at four heights. 480 puts the container at 20 and 736 at 150, while 568 and
// 667 both use the default top.
TEST_F(CoinrailLoginChannel, ContainerTopFollowsTheScreenHeight) {
    struct Case {
        CGFloat height;
        CGFloat top;
    };
    for (const auto& c : {Case{480, 20}, Case{568, CorvaneCoinrailLoginChannelViewController::kContainerTop},
                          Case{667, CorvaneCoinrailLoginChannelViewController::kContainerTop}, Case{736, 150}}) {
        SCOPED_TRACE(c.height);
        // The device's screen is set before the controller exists, and the view gets the same
        // height, so the two sources of the height agree.
        PlatformDevice::setScreen(CGSizeMake(320, c.height), 2);
        auto screen = std::make_shared<CorvaneCoinrailLoginChannelViewController>();
        screen->view()->setFrame(CGRectMake(0, 0, 320, c.height));
        screen->view()->layoutIfNeeded();
        // The view is not in a window here, so the layout callback is run by hand to bring the
        // container to its place.
        screen->viewDidLayoutSubviews();
        EXPECT_EQ(screen->containerView()->frame().origin.y, c.top);
    }
}

// Covers both ways this screen can be shown. Presented, its left button is a close button that
// ends the dialog; pushed, it is a back button that only pops. In between, each mail and phone
// button is tapped to see what it opens.
TEST_F(CoinrailLoginChannel, ButtonsRouteAndTheLeftButtonLeaves) {
    enableChannels(false, true, false, true);
    const auto theme = CorvaneCoinrailTheme::sharedInstance();
    auto screen = presentRoot<CorvaneCoinrailLoginChannelViewController>("CorvaneCoinrailLoginChannelViewController");
    EXPECT_EQ(screen->leftButtonImageName(), theme->backgroundImageNameOfCancelButtonInNavigationBar());
    EXPECT_EQ(screen->leftButton()->accessibilityLabel(), std::optional<std::string>("关闭"));
    EXPECT_FALSE(stack->interactivePopGestureRecognizer()->isEnabled()) << "presented: no back swipe";
    // The screen is a full white page under the bar, not the window's black.
    ASSERT_TRUE(screen->view()->backgroundColor());
    EXPECT_TRUE(screen->view()->backgroundColor()->isEqual(*UIColor::whiteColor()));
    // The captions show on it.
    const auto caption = screen->qwdsButton2()->titleColorForState(UIControlStateNormal);
    ASSERT_TRUE(caption);
    EXPECT_FALSE(caption->isEqual(*UIColor::whiteColor()));

    // Not registered: NotAvailable, nothing opens.
    CorvaneCoinrailScreenRegistry::unregisterScreen("CorvaneCoinrailEmailLoginViewController");
    ASSERT_TRUE(PlatformTouchSimulator::tap(screen->qwdsButton1()));
    settle();
    EXPECT_EQ(stack->topViewController(), screen);

    struct Case {
        std::function<std::shared_ptr<UIButton>()> button;
        const char* className;
    };
    // The two buttons of a channel must lead to the same screen, so each class name appears twice.
    // Each button is fetched through a function at the moment it is tapped.
    const std::vector<Case> cases{
        {[&] { return screen->qwdsButton1(); }, "CorvaneCoinrailEmailLoginViewController"},
        {[&] { return screen->qwdsButton2(); }, "CorvaneCoinrailEmailLoginViewController"},
        {[&] { return screen->phoneButton1(); }, "CorvaneCoinrailMobileInputPhoneViewController"},
        {[&] { return screen->phoneButton2(); }, "CorvaneCoinrailMobileInputPhoneViewController"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.className);
        // Puts the probe under the name the button asks for. For the mail rows this also undoes
        // the unregistering above.
        CorvaneCoinrailRegisterScreen<MainLoginNextScreen>(c.className);
        ASSERT_TRUE(PlatformTouchSimulator::tap(c.button()));
        settle();
        const auto next = std::dynamic_pointer_cast<MainLoginNextScreen>(stack->topViewController());
        ASSERT_TRUE(next);
        EXPECT_EQ(next->nibName, c.className);
        // Route type 0 marks a pushed screen, and a depth of two shows that one tap pushed one
        // screen.
        EXPECT_EQ(next->routeType, 0);
        EXPECT_EQ(stack->viewControllers().size(), 2u);
        stack->popViewControllerAnimated(false);
        settle();
    }

    // Pushed: the back image, and the left button returns to the screen below.
    auto pushed = std::dynamic_pointer_cast<CorvaneCoinrailLoginChannelViewController>(
        CorvaneCoinrailScreenRegistry::make("CorvaneCoinrailLoginChannelViewController",
                                            "CorvaneCoinrailLoginChannelViewController", json::object(), 0));
    // The same class was made with route type 0 this time, and the checks below show that this
    // changes the image, the label and what the button does.
    stack->pushViewController(pushed, false);
    settle();
    EXPECT_EQ(pushed->leftButtonImageName(), theme->backgroundImageNameOfBackButtonInNavigationBar());
    EXPECT_EQ(pushed->leftButton()->accessibilityLabel(), std::optional<std::string>("返回"));
    // The platform's bar does not host custom views: pressed through its events.
    pushed->leftButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    settle();
    EXPECT_EQ(stack->topViewController(), screen);
    // Popping back inside the stack is no end of the dialog, so the host is not told anything yet.
    EXPECT_TRUE(recorder->events.empty());

    // Presented: it closes the SDK dialog.
    screen->leftButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    settle();
    EXPECT_FALSE(presenting());
    EXPECT_EQ(recorder->events, std::vector<std::string>{"finish"});
}

// Fails the microblog login on its web route and on its app route, and expects a prompt after
// which the channel screen is still on top.
TEST_F(CoinrailLoginChannel, MicroblogFailuresArePromptedAndTheScreenStays) {
    enableChannels(false, true, false, true);
    const auto config = CorvaneCoinrailConfig::sharedInstance();
    struct Case {
        const char* name;
        int32_t loginType;
        std::function<void()> script;
        std::string message;
    };
    // The web row counts on a device that is not registered yet: the page address contains the
    // device id, so the registration is requested first and its refusal is what reaches the
    // prompt.
    const std::vector<Case> cases{
        {"web: page address refused", 0, [&] { sdk->failNext("devices", 500, "device refused"); }, "device refused"},
        {"app: no microblog app", 1, [] {}, "微博登录失败"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        config->weiboLoginType = c.loginType;
        auto screen =
            presentRoot<CorvaneCoinrailLoginChannelViewController>("CorvaneCoinrailLoginChannelViewController");
        // Runs once the screen is open, so that the armed failure is met by the request from the
        // tap below.
        c.script();
        ASSERT_TRUE(PlatformTouchSimulator::tap(screen->sinaButton2()));
        ASSERT_TRUE(runUntil([&] { return frontAlert().message == std::optional<std::string>(c.message); }, 15));
        EXPECT_EQ(frontAlert().buttonTitles, std::vector<std::string>{"确定"});
        ASSERT_TRUE(tapAlertButton("确定"));
        EXPECT_EQ(stack->topViewController(), screen);
        host->dismissViewControllerAnimated(false, nullptr);
        settle();
    }
}

// --- web login ---------------------------------------------------------------

using CoinrailWebLogin = CoinrailLoginScreensTest;

// Goes the whole way from the button on the channel screen, through the served page and its
// callback, to the stored account and the host's events. The log is captured along the way to see
// how the token is written.
TEST_F(CoinrailWebLogin, MicroblogFromTheChannelScreenEndToEnd) {
    enableChannels(false, true, false, true);
    CorvaneCoinrailConfig::sharedInstance()->weiboLoginType = 0;
    // Served before the tap, because this also registers the device whose id is part of the page's
    // address.
    serveOAuthPage(
        callbackPage("coinrailjs://oauth/weibo/success?id=W1&token=TOKW1&display_username=weibo_ann&login_type=3"));
    auto screen = presentRoot<CorvaneCoinrailLoginChannelViewController>("CorvaneCoinrailLoginChannelViewController");
    // Debug output is switched on only around the login, and the capture starts before the tap so
    // that the callback's lines are in it.
    CorvaneCoinrailLog::setDebugMode(true);
    testing::internal::CaptureStderr();
    ASSERT_TRUE(PlatformTouchSimulator::tap(screen->sinaButton1()));
    ASSERT_TRUE(runUntil([&] { return data().currentUsername == std::optional<std::string>("weibo_ann"); }, 15));
    settle();
    settle();
    const std::string log = testing::internal::GetCapturedStderr();
    CorvaneCoinrailLog::setDebugMode(false);

    // The dialog finishes first and the login is reported after it, the reverse of the guest login
    // on the main screen.
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"finish", "login W1"}));
    EXPECT_FALSE(presenting()) << "the whole SDK dialog closed";
    EXPECT_EQ(data().currentUsername, std::optional<std::string>("weibo_ann"));
    EXPECT_EQ(data().userInfos["weibo_ann"]["type"], "sinaweibo");
    EXPECT_EQ(data().userInfos["weibo_ann"]["uid"], "W1");
    EXPECT_TRUE(model()->isInLogin());
    const auto oauth = sdk->http().requests();
    // The request list also holds the device registration, so the page is searched for by the end
    // of its path.
    EXPECT_TRUE(std::any_of(oauth.begin(), oauth.end(),
                            [](const FakeHTTPRequest& r) { return r.path.ends_with("/users/by_oauth"); }));
    // Only the token's value is replaced: token=TOKW1 must appear as token=*** while the fields
    // around it stay readable.
    EXPECT_NE(log.find("url is coinrailjs://oauth/weibo/success?id=W1&token=***&display_username=weibo_ann"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("login type is 3"), std::string::npos);
    EXPECT_EQ(log.find("TOKW1"), std::string::npos) << "tokens never reach the log";
}

// Logs a guest in, then lets a mail login arrive with that guest's uid attached. This must count
// as binding: the guest's account goes, the new one remembers where it came from, and the host
// hears of the bind.
TEST_F(CoinrailWebLogin, GuestBindingCallbackRemovesTheGuestAndReportsTheBind) {
    Outcome o;
    model()->guestLogin(userSuccess(o), messageFailure(o));
    wait(o);
    ASSERT_TRUE(o.succeeded) << o.message;
    // Kept now, since the callback makes the mail account the current one and the guest's name
    // could not be read afterwards.
    const std::string guestName = data().currentUsername.value_or("");
    const std::string guestUid = o.user->uid.value_or("");
    const auto config = CorvaneCoinrailConfig::sharedInstance();
    // Any value other than zero would do; it makes the reset at the end visible.
    config->guestLoginTime = 1000;
    const std::string url = serveSDKPage(
        "bind", callbackPage("coinrailjs://oauth/passmere/success?id=M5&token=TOKM5&display_username=mia%40mail.example"
                             "&login_type=1&bind_user_id=" +
                             guestUid));
    openWebLogin(url);
    ASSERT_TRUE(runUntil([&] { return !recorder->events.empty(); }, 15));
    settle();
    // The bind is reported ahead of the finish and the login.
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"bind", "finish", "login M5"}));
    EXPECT_FALSE(data().userInfos.contains(guestName)) << "the bound guest's account is gone";
    EXPECT_EQ(data().userInfos["mia@mail.example"]["type"], "corvane") << "escapes undone before parsing";
    EXPECT_EQ(data().userInfos["mia@mail.example"]["originGuestUid"], guestUid);
    EXPECT_EQ(config->guestLoginTime, 0) << "the bind reminder starts over";
}

// Sends callbacks that must be refused and checks that the accounts, the current user and the
// presented stack are the same as before.
TEST_F(CoinrailWebLogin, CallbacksThatMustNotLogInStoreNothingAndFinishNothing) {
    loginMail();  // the account current before
    // This is a copy, not a reference, so a later change to the stored accounts would show up as a
    // difference.
    const auto before = data().userInfos;
    struct Case {
        const char* name;
        bool foreign;  // served by another site
        std::string callback;
    };
    // The first row's callback is complete and its login type is a known one, so only the site
    // serving it can be the reason to refuse. The other rows come from the SDK server and fail on
    // the callback itself.
    const std::vector<Case> cases{
        {"foreign page", true,
         "coinrailjs://oauth/weibo/success?id=X1&token=TOKX&display_username=planted&login_type=3"},
        {"unknown login type", false,
         "coinrailjs://oauth/weibo/success?id=X1&token=TOKX&display_username=planted&login_type=7"},
        {"no login type", false, "coinrailjs://oauth/passmere/success?id=X1&token=TOKX&display_username=planted"},
        {"no token", false, "coinrailjs://oauth/passmere/success?id=X1&display_username=planted&login_type=1"},
        {"no query", false, "coinrailjs://oauth/passmere/success"},
        {"other callback", false, "coinrail://oauth/passmere/success?id=X1&token=TOKX&display_username=planted"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The row's position names its page: the first is 0.html, the second 1.html. The loop must
        // take the row by reference, or the pointer difference would mean nothing.
        const std::string name = std::to_string(&c - cases.data()) + ".html";
        const std::string url =
            c.foreign ? serveForeignPage(name, callbackPage(c.callback)) : serveSDKPage(name, callbackPage(c.callback));
        const auto page = openWebLogin(url);
        ASSERT_TRUE(page);
        // There is no event to wait for when nothing should happen. The checks count on
        // openWebLogin, which returns only after the page has loaded and settled.
        EXPECT_EQ(data().userInfos, before);
        EXPECT_EQ(data().currentUsername, std::optional<std::string>("ann@mail.example"));
        EXPECT_TRUE(recorder->events.empty());
        EXPECT_EQ(host->presentedViewController(), stack) << "the page stays";
        EXPECT_EQ(page->webview()->documentTitle(), "cb") << "callbacks are never loaded";
        host->dismissViewControllerAnimated(false, nullptr);
        settle();
    }

    // A link from the SDK's page to a foreign one: the foreign page's callback
    // is refused there too.
    const std::string evil = serveForeignPage(
        "evil.html",
        "<html><head><title>evil</title></head><body><script>location.href = "
        "'coinrailjs://oauth/weibo/success?id=X1&token=TOKX&display_username=planted&login_type=3';</script></body>"
        "</html>");
    const auto page = openWebLogin(serveSDKPage("start.html", "<html><head><title>cb</title></head></html>"));
    // Leaves the SDK's page from inside the web view. The screen was opened on an accepted
    // address, so the refusal shows that the page sending the callback counts, not the address
    // given at the start.
    page->webview()->stringByEvaluatingJavaScriptFromString("location.href = '" + evil + "'");
    ASSERT_TRUE(runUntil([&] { return page->webview()->documentTitle() == "evil"; }, 10));
    settle();
    EXPECT_EQ(data().userInfos, before);
    EXPECT_TRUE(recorder->events.empty());
}

// Passes a callback with an escaped scheme straight to the page's request check. With a background
// delegate set, the account goes to that delegate and the dialog is left open.
TEST_F(CoinrailWebLogin, EscapedSchemeIsRecognisedAndBackgroundDelegateTakesTheLogin) {
    class BackgroundRecorder : public CorvaneCoinrailBackgroundLoginDelegate {
    public:
        void userLoginSuccess(const Json& userInfo) override { infos.push_back(userInfo); }
        void userLoginFail(const std::string& message) override { failures.push_back(message); }
        std::vector<Json> infos;
        std::vector<std::string> failures;
    };
    auto background = std::make_shared<BackgroundRecorder>();
    serveOAuthPage("x");  // registers the device
    const auto page = openWebLogin(serveSDKPage("reg.html", "<html><head><title>cb</title></head></html>"));
    page->setBackgroundDelegate(background);
    // The part before the question mark is escaped, with %3A for the colon and %2F for each slash.
    // It has to be undone before the address can be recognised as a callback.
    const auto request = NSURLRequest(*NSURL::URLWithString(
        "coinrailjs%3A%2F%2Foauth%2Fpassmere%2Fsuccess?id=R1&token=TOKR&display_username=reg_ann&login_type=1"));
    // False means that the web view must not load the request. The ordinary address at the end of
    // the test returns true and may load.
    EXPECT_FALSE(page->dispatchURLRequest(request)) << "consumed";
    // Checked without running the loop first, so the delegate has to be called during the dispatch
    // itself. The ASSERT also guards the indexing below.
    ASSERT_EQ(background->infos.size(), 1u);
    EXPECT_EQ(background->infos[0]["uid"], "R1");
    EXPECT_EQ(background->infos[0]["userType"], "corvane");
    settle();
    EXPECT_TRUE(recorder->events.empty()) << "no login reported to the SDK delegate";
    EXPECT_EQ(host->presentedViewController(), stack) << "the page stays for its host";
    EXPECT_TRUE(page->dispatchURLRequest(NSURLRequest(*NSURL::URLWithString(sdk->host() + "/coinrail/next"))));
}

// Needs no fixture, since the mapping is a static function and touches no screen or server. A
// value outside 1 to 3 gives no account type, which is how a callback with login type 7 comes to
// be refused above.
TEST(CoinrailWebLoginTypes, LoginTypesMapToAccountTypes) {
    // The match is on the text, not the number: 01 would read as 1 but must not map to an account.
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases{
        {"1", "corvane"},    {"2", "guest"},     {"3", "sinaweibo"},  {"0", std::nullopt},
        {"4", std::nullopt}, {"", std::nullopt}, {"01", std::nullopt}};
    for (const auto& [type, account] : cases)
        EXPECT_EQ(CorvaneCoinrailLoginWebViewController::accountTypeForLoginType(type), account) << type;
}

}  // namespace
