#include "ShellTestSupport.h"

#include <regex>

#include <nlohmann/json.hpp>

#include "General/Analytics/GaugewellWrapper.h"
#include "General/Base/Database/ZUNSharedDatabase.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "General/StaticFiles/ZUNStaticFilesManager.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSUserDefaults.h"
#include "Platform/Foundation/PlatformSandbox.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIViewController.h"
#include "SDKs/Analytics/RIVizodud.h"

namespace fs = std::filesystem;

namespace {

// The arguments a test screen was made with.
class ShellTestScreen : public UIViewController {
public:
    explicit ShellTestScreen(Json arguments) : arguments(std::move(arguments)) {}
    Json arguments;
};

}  // namespace

void ShellTest::SetUp() {
    PlatformTest::SetUp();
    bundle_ = sandboxRoot() / "bundle";
    const fs::path resources = ZUN_TEST_RESOURCES_DIR;
    fs::create_directories(bundle_);
    for (const char* name : {"Info.plist", "configuration.plist", "static_files_info.json"}) {
        fs::copy_file(resources / name, bundle_ / name);
    }
    fs::copy(resources / "static", bundle_ / "static", fs::copy_options::recursive);
    PlatformSandbox::setBundlePath(bundle_);
}

void ShellTest::answerStaticFilesNotModified() {
    ZUNStaticFilesManager::Server server;
    server.filesInfo = [](std::int64_t, std::function<void(const Json&)>, std::function<void()> notModified,
                          std::function<void()>) { notModified(); };
    server.package = [](std::int64_t, const std::vector<std::string>&, const std::string&, std::function<void()>,
                        std::function<void()> failure) { failure(); };
    ZUNStaticFilesManager::manager()->setServer(server);
}

void ShellTest::TearDown() {
    // The application outlives the test's statics otherwise (its window).
    UIApplication::sharedApplication()->setDelegate(nullptr);
    delegate_.reset();
    runUntilIdle();
    // Let the launch's background work end before the process does.
    if (launched_) {
        runUntil([] { return ZUNSharedDatabase::database()->usersSyncronized(); }, 10);
        dispatch_sync(ZUNStaticFilesManager::manager()->updateQueue(), [] {});
        if (auto tracker = GaugewellWrapper::tracker()) {
            tracker->performAndWait([](DADatabase*) {});
            tracker->waitForGroup();
        }
        runUntilIdle();
    }
    PlatformTest::TearDown();
}

void ShellTest::ship(const std::string& relativePath, const std::string& content) {
    const auto file = bundle_ / relativePath;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
}

void ShellTest::setBundleVersion(const std::string& version) {
    std::ifstream in(bundle_ / "Info.plist");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    text = std::regex_replace(text, std::regex("(<key>CFBundleShortVersionString</key>\\s*<string>)[^<]*(</string>)"),
                              "$01" + version + "$02");
    ship("Info.plist", text);
}

void ShellTest::setBundleStaticFilesVersion(int version) {
    std::ifstream in(bundle_ / "static_files_info.json");
    Json record = Json::parse(in);
    record["version"] = version;
    ship("static_files_info.json", record.dump());
}

std::shared_ptr<AppDelegate> ShellTest::installDelegate() {
    answerStaticFilesNotModified();
    launched_ = true;
    delegate_ = std::make_shared<AppDelegate>();
    UIApplication::sharedApplication()->setDelegate(delegate_);
    return delegate_;
}

std::shared_ptr<AppDelegate> ShellTest::launch(const Json& options) {
    installDelegate();
    UIApplication::sharedApplication()->simulateLaunch(options);
    runUntilIdle();
    return delegate_;
}

std::vector<std::string> ShellTest::steps(const std::string& phase) {
    std::vector<std::string> names;
    for (const auto& line : ZUNAppEventLog::shared().linesOfPhase(phase)) names.push_back(line.step);
    return names;
}

std::vector<std::string> ShellTest::stepTable(const std::string& phase) {
    std::vector<std::string> table;
    for (const auto& line : ZUNAppEventLog::shared().linesOfPhase(phase)) {
        table.push_back(line.step + ": " + ZUNAppEventLog::statusText(line.status));
    }
    return table;
}

void ShellTest::registerTestScreen(const std::string& className) {
    ZUNScreenRegistry::registerScreen(
        className, [](const Json& arguments) { return std::make_shared<ShellTestScreen>(arguments); });
}

Json ShellTest::argumentsOf(const std::shared_ptr<UIViewController>& screen) {
    auto test = std::dynamic_pointer_cast<ShellTestScreen>(screen);
    return test ? test->arguments : Json("not a test screen");
}
