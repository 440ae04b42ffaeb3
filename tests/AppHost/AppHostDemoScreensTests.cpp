#include "PlatformTest.h"

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "AppHost/AppHost.h"
#include "AppHost/AppHostApplication.h"
#include "AppHost/ApplicationServer/AppHostDemoServer.h"
#include "General/Lists/Loading/ZUNLoadingView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIWindow.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

namespace fs = std::filesystem;

const fs::path kDemoScreensResources = ZUN_TEST_RESOURCES_DIR;

// A failure placeholder on screen, named by the texts it shows.
void demoScreensFailedPlaceholders(const std::shared_ptr<UIView>& view, std::vector<std::string>& found) {
    if (!view || view->isHidden() || view->alpha() <= 0) return;
    if (const auto loading = std::dynamic_pointer_cast<ZUNLoadingView>(view);
        loading && loading->status() == ZUNLoadingView::Failed) {
        found.push_back(loading->titleLabel() ? loading->titleLabel()->text().value_or("") : "");
        return;
    }
    for (const auto& child : view->subviews()) demoScreensFailedPlaceholders(child, found);
}

// A script of resources/ played as scripts/run plays the tour: a fresh home,
// the demo server, the manual clock.
AppHost::Options demoScreensOptions(const fs::path& home, const std::string& script) {
    AppHost::Options options;
    options.home = home;
    options.script = kDemoScreensResources / script;
    options.demoServer = kDemoScreensResources / "demo-server";
    options.manualClock = true;
    return options;
}

// A text the demo's servers answer with when they lack a fixture or refuse
// a request: a person must never read it.
bool demoScreensRawServerText(const std::string& text) {
    for (const char* raw : {AppHostDemoServer::kDemoMissingText, "no route", "no demo answer", "invalid request"})
        if (text.find(raw) != std::string::npos) return true;
    return false;
}

// The screens the demo's fixtures fill (resources/demo-screens.zun), played as
// a person reaches them. At each picture the HUD says nothing the demo server
// answers a request it has no fixture for, and no screen shows its failure
// placeholder; at the end every request the walk made had its fixture, on
// the application server and on the recruitment server. The screen lint and
// the tap census of the app host reach these screens too; this walk is what
// the demo's fixtures promise for them.
TEST_F(PlatformTest, TheDemoFillsTheScreensItsWalkReaches) {
    const auto options = demoScreensOptions(sandboxRoot() / "demo-home", "demo-screens.zun");
    AppHost host(options);
    host.setApplication(AppHostTheApplication());
    std::vector<std::string> findings;
    std::string screen;
    host.commands().add("check-screen", "check-screen NAME", [&](const std::vector<std::string>& args) {
        screen = args.empty() ? "" : args[0];
        const auto status = ZUNProgressHUD::isVisible() ? ZUNProgressHUD::currentStatus() : std::nullopt;
        if (status && demoScreensRawServerText(*status))
            findings.push_back(screen + ": the HUD says \"" + *status + "\"");
        std::vector<std::string> placeholders;
        for (const auto& window : UIWindow::windows()) demoScreensFailedPlaceholders(window, placeholders);
        for (const auto& text : placeholders) findings.push_back(screen + ": a failure placeholder \"" + text + "\"");
        return AppHostCommands::Result{};
    });
    // The walk, with the check after each of its pictures.
    std::ifstream script(*options.script);
    std::stringstream checked;
    std::vector<std::string> pictures;
    for (std::string line; std::getline(script, line);) {
        checked << line << "\n";
        if (line.rfind("shot ", 0) == 0) {
            const std::string name = fs::path(line.substr(5)).stem().string();
            pictures.push_back(name);
            checked << "check-screen " << name << "\n";
        }
    }
    std::ostringstream out;
    ASSERT_EQ(host.run(checked, out), 0) << out.str();
    EXPECT_GE(pictures.size(), 7u);
    for (const auto& finding : findings) ADD_FAILURE() << finding;
    for (const auto& miss : host.demoServer()->misses()) ADD_FAILURE() << "no fixture for " << miss;
    for (const auto& rejection : host.demoServer()->recruitment().rejections())
        ADD_FAILURE() << "the recruitment server refused " << rejection.target << ": " << rejection.reason;
}

// The tap census (resources/census.zun: logged out, then logged in, to depth
// 4) against the demo server: every request it makes on the way has its
// fixture, and no HUD, toast or screen it meets shows a raw server text.
// Some 900 taps take minutes in the checked build, so it runs on demand
// (--gtest_also_run_disabled_tests); the README's census command reports the
// same misses in a few seconds.
TEST_F(PlatformTest, DISABLED_TheDemoAnswersEveryRequestOfTheTapCensus) {
    const auto options = demoScreensOptions(sandboxRoot() / "census-home", "census.zun");
    AppHost host(options);
    host.setApplication(AppHostTheApplication());
    std::ifstream script(*options.script);
    std::ostringstream out;
    ASSERT_EQ(host.run(script, out), 0) << out.str();
    std::istringstream lines(out.str());
    int passes = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("census: ", 0) == 0 && line.find(" screens reached ") != std::string::npos) ++passes;
        // What a tap showed (a HUD, a toast, a changed line of the screen)
        // and every text the lint read.
        if (demoScreensRawServerText(line)) ADD_FAILURE() << "a raw server text: " << line;
    }
    EXPECT_EQ(passes, 2) << out.str();
    for (const auto& miss : host.demoServer()->misses()) ADD_FAILURE() << "no fixture for " << miss;
    for (const auto& rejection : host.demoServer()->recruitment().rejections())
        ADD_FAILURE() << "the recruitment server refused " << rejection.target << ": " << rejection.reason;
}

}  // namespace
