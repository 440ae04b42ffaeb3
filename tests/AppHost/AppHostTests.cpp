#include "PlatformTest.h"

#include <chrono>
#include <cstdlib>
#include <sstream>

#include "AppHost/AppHost.h"
#include "Platform/Foundation/NSTimer.h"
#include "Platform/Foundation/PlatformClock.h"
#include "Platform/Foundation/PlatformSandbox.h"
#include "Platform/UIKit/UIWindow.h"

class AppHostTest : public PlatformTest {
protected:
    static std::optional<AppHost::Options> parse(std::vector<const char*> args, std::string& message) {
        args.insert(args.begin(), "zun-app");
        return AppHost::parseArguments(static_cast<int>(args.size()), args.data(), message);
    }
};

TEST_F(AppHostTest, ArgumentsAreParsedOrRefusedWithAReason) {
    struct Case {
        std::vector<const char*> args;
        bool ok;
        std::string messageStart;
    };
    const std::vector<Case> cases = {
        {{}, true, ""},
        {{"--home", "/tmp/h", "--manual-clock", "--script", "s.zun", "--demo-server", "fixtures"}, true, ""},
        {{"--help"}, false, "usage:"},
        {{"--home"}, false, "--home needs a value"},
        {{"--demo-server"}, false, "--demo-server needs a value"},
        {{"--times"}, false, "--times needs a value"},
        {{"--bogus"}, false, "unknown argument \"--bogus\""},
    };
    for (const auto& c : cases) {
        std::string message;
        const auto options = parse(c.args, message);
        EXPECT_EQ(options.has_value(), c.ok) << message;
        EXPECT_EQ(message.rfind(c.messageStart, 0), 0u) << message;
    }
    std::string message;
    const auto options =
        parse({"--home", "/tmp/h", "--manual-clock", "--script", "s.zun", "--demo-server", "fixtures"}, message);
    ASSERT_TRUE(options);
    EXPECT_EQ(options->home, std::filesystem::path("/tmp/h"));
    EXPECT_EQ(options->script, std::filesystem::path("s.zun"));
    EXPECT_EQ(options->demoServer, std::filesystem::path("fixtures"));
    EXPECT_TRUE(options->manualClock);
}

// The help names the bundle zun-app uses without --bundle: $ZUN_BUNDLE, else
// the source tree's resources/ folder, as an absolute path.
TEST_F(AppHostTest, TheHelpNamesTheDefaultBundleAsTheHostResolvesIt) {
    const auto help = [this] {
        std::string message;
        EXPECT_FALSE(parse({"--help"}, message));
        return message;
    };
    const char* saved = std::getenv("ZUN_BUNDLE");
    const std::string before = saved ? saved : "";
    ::unsetenv("ZUN_BUNDLE");
    const auto built = PlatformSandbox::defaultBundlePath();
    EXPECT_TRUE(built.is_absolute());
    EXPECT_EQ(built.filename(), "resources");
    EXPECT_NE(help().find("now " + built.string() + ")"), std::string::npos) << help();
    ::setenv("ZUN_BUNDLE", "elsewhere/bundle", 1);
    const auto fromEnvironment = PlatformSandbox::defaultBundlePath();
    EXPECT_EQ(fromEnvironment, std::filesystem::absolute("elsewhere/bundle"));
    EXPECT_NE(help().find("now " + fromEnvironment.string() + ")"), std::string::npos) << help();
    if (saved)
        ::setenv("ZUN_BUNDLE", before.c_str(), 1);
    else
        ::unsetenv("ZUN_BUNDLE");
}

TEST_F(AppHostTest, AScriptRunsUntilQuitAndAdvanceFiresTimersOnTheClock) {
    AppHost::Options options;
    options.home = sandboxRoot() / "host";
    options.script = "inline";
    options.manualClock = true;
    AppHost host(options);
    EXPECT_EQ(PlatformSandbox::root(), sandboxRoot() / "host");

    int fired = 0;
    NSTimer::scheduledTimerWithTimeInterval(1.0, true, [&](NSTimer&) { ++fired; });
    std::istringstream script("# comment\necho hello world\nadvance 2.5\nquit\necho never\n");
    std::ostringstream out;
    EXPECT_EQ(host.run(script, out), 0);
    EXPECT_EQ(fired, 2);
    EXPECT_EQ(out.str(), "> echo hello world\nhello world\n> advance 2.5\n> quit\n");
}

// On the manual clock the device's date starts at the real date of the moment
// the clock was turned on, then moves only as the clock does: with advance
// (at each due item's instant), never while commands take real time; a
// wall-clock date goes on the same way.
TEST_F(AppHostTest, OnTheManualClockTheDeviceDateMovesOnlyWithTheClock) {
    AppHost::Options options;
    options.home = sandboxRoot() / "host";
    options.script = "inline";
    options.manualClock = true;
    AppHost host(options);
    std::vector<double> dates;
    host.commands().add("note-date", "note-date", [&dates](const auto&) {
        dates.push_back(PlatformClock::wallTime());
        return AppHostCommands::Result{};
    });
    double atTimer = -1;
    NSTimer::scheduledTimerWithTimeInterval(1.0, false, [&](NSTimer&) { atTimer = PlatformClock::wallTime(); });
    std::istringstream script(
        "note-date\nwait-idle\necho busy\nwait-idle\nnote-date\nadvance 5\nnote-date\n"
        "wall-clock 2026-12-16T11:00:00Z\nnote-date\nwait-idle\nadvance 2\nnote-date\n");
    std::ostringstream out;
    ASSERT_EQ(host.run(script, out), 0) << out.str();
    ASSERT_EQ(dates.size(), 5u);
    const double real = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    EXPECT_NEAR(dates[0], real, 600);  // the real date, when the clock was turned on
    EXPECT_EQ(dates[1], dates[0]);     // real time passed, the date stayed
    EXPECT_NEAR(dates[2], dates[0] + 5, 1e-6);
    EXPECT_NEAR(atTimer, dates[0] + 1, 1e-6);
    EXPECT_NEAR(dates[3], 1797418800, 1e-6);
    EXPECT_NEAR(dates[4], 1797418800 + 2, 1e-6);
}

TEST_F(AppHostTest, AScriptStopsAtItsFirstFailingCommandNamingItsLine) {
    struct Case {
        std::string script;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"echo one\n\n# note\nadvance soon\necho two\n",
         "error: line 4: advance: not a number of seconds: soon (usage: advance SECONDS)\n"},
        {"bogus\n", "error: line 1: unknown command \"bogus\" (try \"help\")\n"},
        {"echo\nlaunch\n",
         "error: line 2: no application delegate: this zun-app was built without the app's "
         "AppDelegate\n"},
        {"log\n", "error: line 1: no app event log: this zun-app was built without the app's event log\n"},
        {"tree\n", "error: line 1: no key window\n"},
        {"open-url zun://x\n", "error: line 1: the app is not launched (use \"launch\" first)\n"},
    };
    for (const auto& c : cases) {
        AppHost::Options options;
        options.script = "inline";
        AppHost host(options);
        std::istringstream script(c.script);
        std::ostringstream out;
        EXPECT_EQ(host.run(script, out), 1) << c.script;
        const std::string text = out.str();
        ASSERT_GE(text.size(), c.error.size()) << text;
        EXPECT_EQ(text.substr(text.size() - c.error.size()), c.error) << text;
        EXPECT_EQ(text.find("two"), std::string::npos);
    }
}
