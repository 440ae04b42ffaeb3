#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <thread>

#include "General/ServerConfig/ZUNServerConfigManager.h"
#include "General/ServerConfig/ZUNServerConfigModel.h"
#include "General/StaticFiles/ZUNStaticFilesManager.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/NSThread.h"
#include "Platform/Foundation/PlatformSandbox.h"
#include "PlatformTest.h"

namespace fs = std::filesystem;

namespace {

// A configuration class with a default its constructor sets, so the tests
// see where class defaults apply and where plain values stay.
class ZUNTestOpenedEntrancesModel : public ZUNServerConfigModelOf<ZUNTestOpenedEntrancesModel> {
public:
    std::string source;
    std::int64_t interval = 30;

    static std::optional<std::string> configFilePath() { return "config/switches/opened-entrances.json"; }
    static const JSONModelClass& modelClass() {
        static const JSONModelClass& cls = JSONModelClassBuilder<ZUNTestOpenedEntrancesModel>(
                                               "ZUNTestOpenedEntrancesModel", &ZUNServerConfigModel::modelClass())
                                               .property("source", &ZUNTestOpenedEntrancesModel::source)
                                               .property("interval", &ZUNTestOpenedEntrancesModel::interval)
                                               .build();
        return cls;
    }
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};

class ZUNTestCreditModel : public ZUNServerConfigModelOf<ZUNTestCreditModel> {
public:
    std::string source;

    static std::optional<std::string> configFilePath() { return "config/misc/credit.json"; }
    static const JSONModelClass& modelClass() {
        static const JSONModelClass& cls =
            JSONModelClassBuilder<ZUNTestCreditModel>("ZUNTestCreditModel", &ZUNServerConfigModel::modelClass())
                .property("source", &ZUNTestCreditModel::source)
                .build();
        return cls;
    }
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};

class Listener : public NSObject {};

const char* const kEntrances = "config/switches/opened-entrances.json";
const char* const kCredit = "config/misc/credit.json";

// A sandbox with its own bundle folder, so each test decides what the
// installed package and the bundle copy hold.
class ServerConfigTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        bundle_ = sandboxRoot() / "bundle";
        fs::create_directories(bundle_ / "static");
        fs::copy_file(fs::path(ZUN_TEST_RESOURCES_DIR) / "Info.plist", bundle_ / "Info.plist");
        PlatformSandbox::setBundlePath(bundle_);
        installed_ = ZUNStaticFilesManager::manager()->path();
        fs::create_directories(installed_);
    }

    static void write(const fs::path& file, const std::string& content) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
    }
    void install(const std::string& relativePath, const std::string& content) {
        write(installed_ / relativePath, content);
    }
    void ship(const std::string& relativePath, const std::string& content) {
        write(bundle_ / "static" / relativePath, content);
    }

    static void postUpdate(const std::string& name, std::vector<std::string> files) {
        NSNotificationCenter::defaultCenter()->postNotificationName(
            name, nullptr, Json{{ZUNStaticFilesManagerUpdateFilesSucceedNotificationFilesPathUserInfoKey, files}});
    }

    fs::path bundle_;
    fs::path installed_;
};

TEST_F(ServerConfigTest, InstalledCopyFirstWithTheBundleCopyAsFallback) {
    struct Case {
        const char* label;
        std::optional<std::string> installed, shipped;
        std::string source;
        std::int64_t interval;
    };
    const Case cases[] = {
        {"installed copy, class default for the missing key", R"({"source":"installed"})", R"({"source":"bundle"})",
         "installed", 30},
        {"installed missing", std::nullopt, R"({"source":"bundle","interval":5})", "bundle", 5},
        {"installed empty object", "{}", R"({"source":"bundle"})", "bundle", 30},
        {"installed empty array", "[]", R"({"source":"bundle"})", "bundle", 30},
        {"installed empty file", "", R"({"source":"bundle"})", "bundle", 30},
        {"installed not JSON", "{\"source\":", R"({"source":"bundle"})", "bundle", 30},
        {"installed bare text", "\"installed\"", R"({"source":"bundle"})", "bundle", 30},
        {"installed object that does not map", R"({"source":7})", R"({"source":"bundle"})", "bundle", 30},
        {"nothing anywhere: plain values, no class defaults", std::nullopt, std::nullopt, "", 0},
        {"bundle copy a bare number", "{}", "7", "", 0},
        {"bundle copy an empty object: class defaults", std::nullopt, "{}", "", 30},
        {"installed non-empty array is used, but maps to nothing", "[1]", R"({"source":"bundle"})", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        fs::remove(installed_ / kEntrances);
        fs::remove(bundle_ / "static" / kEntrances);
        if (c.installed) install(kEntrances, *c.installed);
        if (c.shipped) ship(kEntrances, *c.shipped);
        const auto model = ZUNTestOpenedEntrancesModel::initWithPath(kEntrances);
        ASSERT_TRUE(model);
        EXPECT_EQ(model->source, c.source);
        EXPECT_EQ(model->interval, c.interval);
    }
}

TEST_F(ServerConfigTest, LoadLocalConfigFallsBackToTheBundle) {
    ship(kCredit, R"({"source":"bundle"})");
    EXPECT_EQ(ZUNServerConfigModel::loadLocalConfigWithPath(kCredit), (Json{{"source", "bundle"}}));
    install(kCredit, "[]");
    EXPECT_EQ(ZUNServerConfigModel::loadLocalConfigWithPath(kCredit), (Json{{"source", "bundle"}}));
    install(kCredit, R"(["x"])");
    EXPECT_EQ(ZUNServerConfigModel::loadLocalConfigWithPath(kCredit), Json::array({"x"}));
    EXPECT_EQ(ZUNServerConfigModel::loadBundleConfigWithPath(kCredit), (Json{{"source", "bundle"}}));
    EXPECT_FALSE(ZUNServerConfigModel::loadBundleConfigWithPath("config/none.json"));
}

TEST_F(ServerConfigTest, CurrentModelIsOneSharedInstanceAndOnlyConfigurationClassesAreServed) {
    install(kCredit, R"({"source":"installed"})");
    const auto first = ZUNTestCreditModel::currentModel();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->source, "installed");
    install(kCredit, R"({"source":"changed on disk"})");
    EXPECT_EQ(ZUNTestCreditModel::currentModel(), first);

    const auto manager = ZUNServerConfigManager::manager();
    EXPECT_FALSE(manager->modelForClass(ZUNBaseModel::modelClass()));
    auto target = std::make_shared<Listener>();
    manager->addModelDidChangeTarget(
        target, [](const auto&) {}, ZUNBaseModel::modelClass());
    EXPECT_TRUE(manager->eventListenObjectsOfClass(ZUNBaseModel::modelClass()).empty());
    // The base names no file: it answers plain values.
    EXPECT_TRUE(manager->modelForClass(ZUNServerConfigModel::modelClass()));
}

TEST_F(ServerConfigTest, FirstRequestsFromSeveralThreadsShareOneInstance) {
    install(kCredit, R"({"source":"installed"})");
    std::vector<std::shared_ptr<ZUNTestCreditModel>> seen(8);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        threads.emplace_back([&seen, i] { seen[i] = ZUNTestCreditModel::currentModel(); });
    }
    for (auto& thread : threads) thread.join();
    for (const auto& model : seen) EXPECT_EQ(model, ZUNTestCreditModel::currentModel());
}

TEST_F(ServerConfigTest, AnUpdateReloadsListenedClassesOnlyAndCallsLiveListenersOnTheMainThread) {
    install(kEntrances, R"({"source":"v1"})");
    install(kCredit, R"({"source":"v1"})");
    const auto oldEntrances = ZUNTestOpenedEntrancesModel::currentModel();
    const auto oldCredit = ZUNTestCreditModel::currentModel();

    auto screen = std::make_shared<Listener>();
    auto released = std::make_shared<Listener>();
    std::vector<std::string> calls;
    std::vector<std::shared_ptr<ZUNTestOpenedEntrancesModel>> received;
    bool allOnMain = true;
    auto listen = [&](const std::shared_ptr<Listener>& target, std::string name) {
        ZUNTestOpenedEntrancesModel::addModelDidChangeTarget(
            target, [&, name](const std::shared_ptr<ZUNTestOpenedEntrancesModel>& model) {
                allOnMain = allOnMain && NSThread::isMainThread();
                calls.push_back(name);
                received.push_back(model);
            });
    };
    listen(screen, "screen");
    listen(released, "released");
    listen(screen, "screen again");
    released.reset();

    install(kEntrances, R"({"source":"v2"})");
    install(kCredit, R"({"source":"v2"})");
    postUpdate(ZUNStaticFilesManagerUpdateFilesSucceedNotification, {kEntrances, kCredit, "html/a.html"});
    runUntilIdle();

    EXPECT_EQ(calls, (std::vector<std::string>{"screen", "screen again"}));
    EXPECT_TRUE(allOnMain);
    ASSERT_EQ(received.size(), 2u);
    EXPECT_NE(received[0], oldEntrances);
    EXPECT_EQ(received[0], received[1]);
    EXPECT_EQ(received[0]->source, "v2");
    EXPECT_EQ(ZUNTestOpenedEntrancesModel::currentModel(), received[0]);
    EXPECT_EQ(oldEntrances->source, "v1");  // holders of the old instance see no change
    // The dead record is gone; the class without listeners kept its model.
    EXPECT_EQ(
        ZUNServerConfigManager::manager()->eventListenObjectsOfClass(ZUNTestOpenedEntrancesModel::modelClass()).size(),
        2u);
    EXPECT_EQ(ZUNTestCreditModel::currentModel(), oldCredit);
    EXPECT_EQ(ZUNTestCreditModel::currentModel()->source, "v1");
}

TEST_F(ServerConfigTest, RepairsAndUpdatesOfOtherFilesReloadNothing) {
    install(kEntrances, R"({"source":"v1"})");
    const auto before = ZUNTestOpenedEntrancesModel::currentModel();
    auto screen = std::make_shared<Listener>();
    int calls = 0;
    ZUNTestOpenedEntrancesModel::addModelDidChangeTarget(screen, [&](const auto&) { ++calls; });
    install(kEntrances, R"({"source":"v2"})");

    postUpdate(ZUNStaticFilesManagerReUpdateFilesSucceedNotification, {kEntrances});
    postUpdate(ZUNStaticFilesManagerUpdateFilesSucceedNotification, {kCredit});
    postUpdate(ZUNStaticFilesManagerUpdateFilesSucceedNotification, {});
    NSNotificationCenter::defaultCenter()->postNotificationName(ZUNStaticFilesManagerUpdateFilesSucceedNotification);
    runUntilIdle();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(ZUNTestOpenedEntrancesModel::currentModel(), before);
}

TEST_F(ServerConfigTest, AnUpdatePostedOffTheMainThreadStillCallsListenersOnIt) {
    ZUNTestOpenedEntrancesModel::currentModel();
    auto screen = std::make_shared<Listener>();
    bool called = false;
    bool onMain = false;
    ZUNTestOpenedEntrancesModel::addModelDidChangeTarget(screen, [&](const auto& model) {
        called = true;
        onMain = NSThread::isMainThread();
        EXPECT_TRUE(model);
    });
    std::thread poster([] { postUpdate(ZUNStaticFilesManagerUpdateFilesSucceedNotification, {kEntrances}); });
    poster.join();
    EXPECT_FALSE(called);
    ASSERT_TRUE(runUntil([&] { return called; }));
    EXPECT_TRUE(onMain);
}

}  // namespace
