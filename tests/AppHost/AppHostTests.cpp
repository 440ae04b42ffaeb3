#include "PlatformTest.h"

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
        {"log\n", "error: line 1: no launch log: this zun-app was built without the app's launch log\n"},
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
