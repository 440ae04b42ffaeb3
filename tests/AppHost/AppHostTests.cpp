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
        {{"--home", "/tmp/h", "--manual-clock", "--script", "s.zun"}, true, ""},
        {{"--help"}, false, "usage:"},
        {{"--home"}, false, "--home needs a value"},
        {{"--bogus"}, false, "unknown argument \"--bogus\""},
    };
    for (const auto& c : cases) {
        std::string message;
        const auto options = parse(c.args, message);
        EXPECT_EQ(options.has_value(), c.ok) << message;
        EXPECT_EQ(message.rfind(c.messageStart, 0), 0u) << message;
    }
    std::string message;
    const auto options = parse({"--home", "/tmp/h", "--manual-clock", "--script", "s.zun"}, message);
    ASSERT_TRUE(options);
    EXPECT_EQ(options->home, std::filesystem::path("/tmp/h"));
    EXPECT_EQ(options->script, std::filesystem::path("s.zun"));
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

TEST_F(AppHostTest, AScriptStopsAtItsFirstFailingCommand) {
    AppHost::Options options;
    options.script = "inline";
    AppHost host(options);
    std::istringstream script("echo one\nadvance soon\necho two\n");
    std::ostringstream out;
    EXPECT_EQ(host.run(script, out), 1);
    EXPECT_NE(out.str().find("error: advance:"), std::string::npos);
    EXPECT_EQ(out.str().find("two"), std::string::npos);
}

TEST_F(AppHostTest, TreePrintsTheKeyWindowOrSaysThereIsNone) {
    AppHost host(AppHost::Options{});
    const auto none = host.commands().execute("tree");
    EXPECT_FALSE(none.ok);
    EXPECT_EQ(none.message, "no key window");

    auto window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
    window->addSubview(std::make_shared<UIView>(CGRectMake(10, 20, 30, 40)));
    window->makeKeyAndVisible();
    const auto tree = host.commands().execute("tree");
    ASSERT_TRUE(tree.ok);
    EXPECT_NE(tree.message.find("UIWindow"), std::string::npos) << tree.message;
    EXPECT_NE(tree.message.find("UIView"), std::string::npos) << tree.message;
}
