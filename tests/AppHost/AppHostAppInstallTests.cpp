#include <sstream>

#include "AppHost/AppHost.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/UIKit/UIApplication.h"
#include "PlatformTest.h"

// Other apps on the device: after "app-install" the system opens that
// scheme's URLs (and canOpenURL says so); a text that is no scheme is refused.
TEST_F(PlatformTest, AppHostInstallsAnotherAppForAScheme) {
    AppHost::Options options;
    options.home = sandboxRoot() / "host";
    options.script = "inline";
    options.manualClock = true;
    AppHost host(options);
    auto application = UIApplication::sharedApplication();
    EXPECT_FALSE(application->canOpenURL(*NSURL::URLWithString("gameone://open")));
    std::istringstream script("app-install gameone\napp-install gameone://\n");
    std::ostringstream out;
    EXPECT_NE(host.run(script, out), 0);
    EXPECT_EQ(out.str(),
              "> app-install gameone\ninstalled: an app for gameone: URLs\n"
              "> app-install gameone://\nerror: line 2: app-install: expected a URL scheme (without \":\")\n");
    EXPECT_TRUE(application->canOpenURL(*NSURL::URLWithString("gameone://open")));
    EXPECT_FALSE(application->canOpenURL(*NSURL::URLWithString("gametwo://")));
}
