#include "PlatformTest.h"

#include <fstream>
#include <sstream>

#include "AppHost/AppHost.h"
#include "AppHost/AppHostApplication.h"
#include "AppHost/ApplicationServer/AppHostDemoServer.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "Platform/Foundation/PlatformSandbox.h"

namespace {

namespace fs = std::filesystem;

const fs::path kResources = ZUN_TEST_RESOURCES_DIR;

std::string demoReadFile(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class AppHostDemo : public PlatformTest {
protected:
    fs::path writeFixture(const std::string& name, const std::string& content) {
        const fs::path folder = sandboxRoot() / "fixtures";
        fs::create_directories(folder);
        std::ofstream(folder / name) << content;
        return folder;
    }
};

// The demo script, played the way scripts/run plays it (the app's own
// delegate, the demo server, the manual clock), says what its transcript says.
TEST_F(AppHostDemo, TheDemoScriptPlaysAsItsTranscriptSays) {
    AppHost::Options options;
    options.home = sandboxRoot() / "demo-home";
    options.script = kResources / "demo.zun";
    options.demoServer = kResources / "demo-server";
    options.manualClock = true;
    AppHost host(options);
    host.setApplication(AppHostTheApplication());
    std::ifstream script(*options.script);
    std::ostringstream out;
    EXPECT_EQ(host.run(script, out), 0) << out.str();
    EXPECT_EQ(out.str(), demoReadFile(kResources / "demo.expected"));
}

TEST_F(AppHostDemo, TheAppReachesTheDemoServerThroughItsConfiguredHost) {
    AppHost::Options options;
    options.home = sandboxRoot() / "demo-home";
    options.demoServer = kResources / "demo-server";
    AppHost host(options);
    ASSERT_NE(host.demoServer(), nullptr);
    EXPECT_GT(host.demoServer()->routeCount(), 0u);
    EXPECT_EQ(PlatformSandbox::bundlePath(), sandboxRoot() / "demo-home" / "DemoBundle");

    bool notModified = false, failed = false;
    ZUNHTTPInterfaceManager::manager()->staticFilesInfoWithCurrentVersion(
        "1", [](const auto&) {}, [&] { notModified = true; }, [&](const auto&) { failed = true; });
    ASSERT_TRUE(runUntil([&] { return notModified || failed; }, 20));
    EXPECT_TRUE(notModified);
    const auto requests = host.demoServer()->server().requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].accepted()) << requests[0].rejection;  // signed as the real server checks
}

TEST_F(AppHostDemo, FixturesAreRoutesAndABadOneIsReportedByName) {
    struct Case {
        std::string content;
        std::string error;  // empty: loads
    };
    const std::vector<Case> cases = {
        {R"({"method": "GET", "path": "/a/", "answer": {"status": "ok"}})", ""},
        {R"([{"method": "GET", "path": "/a/", "answer": {"status": "ok"}},
             {"method": "POST", "path": "/b/", "answer": {"status": "ok"}}])",
         ""},
        {"{", "not JSON"},
        {R"({"path": "/a/", "answer": {}})", "a route has no \"method\" text"},
        {R"({"method": "GET", "path": "a/", "answer": {}})", "a route has no \"path\" starting with \"/\""},
        {R"({"method": "GET", "path": "/a/", "answer": "ok"})", "a route has no \"answer\" object"},
        {R"([1])", "a route is not an object"},
    };
    for (const auto& c : cases) {
        const fs::path folder = writeFixture("route.json", c.content);
        try {
            AppHostDemoServer server(folder);
            EXPECT_TRUE(c.error.empty()) << c.content;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), "demo fixture " + (folder / "route.json").string() + ": " + c.error);
        }
    }
    EXPECT_THROW(AppHostDemoServer(sandboxRoot() / "missing"), std::runtime_error);
}

}  // namespace
