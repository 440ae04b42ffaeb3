#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "General/StaticFiles/ZUNStaticFilesInfoModel.h"
#include "General/StaticFiles/ZUNStaticFilesManager.h"
#include "Platform/Foundation/NSPathUtilities.h"
#include "Platform/Foundation/NSUserDefaults.h"
#include "Platform/Foundation/PlatformSandbox.h"
#include "PlatformTest.h"
#include "Support/Model/JSONAdapter.h"

namespace fs = std::filesystem;

namespace {

void writeText(const fs::path& path, std::string_view text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::shared_ptr<ZUNStaticFilesInfoModel> record(const Json& json) {
    auto model = ZUNStaticFilesInfoModel::modelWithDictionary(json);
    EXPECT_TRUE(model) << json.dump();
    return model;
}

class ZUNStaticFilesInstalledStateTest : public PlatformTest {
protected:
    std::shared_ptr<ZUNStaticFilesManager> manager = ZUNStaticFilesManager::manager();
    std::string applicationSupport() const {
        return NSSearchPathForDirectoriesInDomains(NSApplicationSupportDirectory, NSUserDomainMask, true).front();
    }
};

TEST_F(ZUNStaticFilesInstalledStateTest, PlacesOnDisk) {
    const auto support = applicationSupport();
    EXPECT_EQ(manager->path(), support + "/static");
    EXPECT_EQ(manager->realDirectoryPath(), support + "/static_real");
    EXPECT_EQ(manager->staticFilesPathWithVersion(12), support + "/static_real/static_version_12");
    EXPECT_EQ(manager->downloadCacheDirectoryPath(), NSTemporaryDirectory() + "static_download_cache");
    EXPECT_EQ(manager->pathInBundle(), std::string(ZUN_TEST_RESOURCES_DIR) + "/static");
}

TEST_F(ZUNStaticFilesInstalledStateTest, NothingStoredGivesTheDefaultRecord) {
    const auto local = manager->localFilesInfo();
    ASSERT_TRUE(local);
    EXPECT_EQ(local->packageVersion, 0);
    EXPECT_TRUE(local->files.empty());
    EXPECT_EQ(manager->currentVersion(), 0);
    EXPECT_EQ(ZUNStaticFilesManager::defaultFilesInfoDict(), (Json{{"version", 0}, {"files", Json::array()}}));
}

TEST_F(ZUNStaticFilesInstalledStateTest, AStoredRecordThatDoesNotMapGivesTheDefaultRecord) {
    NSUserDefaults::standardUserDefaults()->setObject(Json{{"version", 3}, {"files", "not a list"}},
                                                      ZUNStaticFilesInfoKey);
    EXPECT_EQ(manager->currentVersion(), 0);
}

TEST_F(ZUNStaticFilesInstalledStateTest, TheShippedBundleRecordNamesTheShippedFiles) {
    const auto bundle = manager->bundleFilesInfo();
    ASSERT_TRUE(bundle);
    EXPECT_GT(bundle->packageVersion, 0);
    ASSERT_FALSE(bundle->files.empty());
    for (const auto& file : bundle->files) {
        ASSERT_TRUE(file);
        EXPECT_TRUE(fs::is_regular_file(manager->pathInBundle() + "/" + file->path)) << file->path;
        EXPECT_TRUE(file->digest && !file->digest->empty()) << file->path;
    }
}

// A bundle whose record is missing or unreadable gives the default record.
class ZUNStaticFilesBundleRecordTest : public ZUNStaticFilesInstalledStateTest,
                                       public ::testing::WithParamInterface<const char*> {};

TEST_P(ZUNStaticFilesBundleRecordTest, FallsBackToTheDefaultRecord) {
    const fs::path bundle = sandboxRoot() / "bundle";
    fs::create_directories(bundle / "static");
    if (GetParam()) writeText(bundle / "static_files_info.json", GetParam());
    PlatformSandbox::setBundlePath(bundle);  // before the main bundle's first use

    const auto info = manager->bundleFilesInfo();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->packageVersion, 0);
    EXPECT_TRUE(info->files.empty());
}

INSTANTIATE_TEST_SUITE_P(Records, ZUNStaticFilesBundleRecordTest,
                         ::testing::Values(nullptr, "", "not json {", "[1, 2]", "{\"version\": 4, \"files\": 7}",
                                           "{\"version\": [], \"files\": []}"));

TEST_F(ZUNStaticFilesInstalledStateTest, SavedRecordIsTheLocalRecordAfterARestart) {
    const Json json = {
        {"version", 7},
        {"files", {{{"path", "config/a.json"}, {"digest", "1"}}, {{"path", "html/b.html"}, {"digest", "2"}}}}};
    ASSERT_TRUE(manager->saveToLocalWithFilesInfo(record(json)));
    NSUserDefaults::resetStandardUserDefaults();

    EXPECT_EQ(manager->currentVersion(), 7);
    EXPECT_EQ(NSUserDefaults::standardUserDefaults()->dictionaryForKey(ZUNStaticFilesInfoKey), json);
    const auto local = manager->localFilesInfo();
    ASSERT_EQ(local->files.size(), 2u);
    EXPECT_EQ(local->files[1]->path, "html/b.html");
    EXPECT_EQ(local->files[1]->digest, "2");
}

TEST_F(ZUNStaticFilesInstalledStateTest, RecordsTheDefaultsCannotHoldAreRefusedAndTheStoredOneStays) {
    const Json stored = {{"version", 2}, {"files", {{{"path", "a"}, {"digest", "1"}}}}};
    ASSERT_TRUE(manager->saveToLocalWithFilesInfo(record(stored)));

    EXPECT_FALSE(manager->saveToLocalWithFilesInfo(nullptr));
    EXPECT_FALSE(manager->saveToLocalWithFilesInfo(record({{"version", 3}, {"files", {{{"path", "a"}}}}})));
    EXPECT_FALSE(manager->saveToLocalWithFilesInfo(record({{"version", 3}, {"files", {nullptr}}})));

    EXPECT_EQ(NSUserDefaults::standardUserDefaults()->dictionaryForKey(ZUNStaticFilesInfoKey), stored);
    EXPECT_EQ(manager->currentVersion(), 2);
}

TEST_F(ZUNStaticFilesInstalledStateTest, PackagePathsAreStableAndStartEmpty) {
    const auto first = manager->newPackagePathWithVersion(9);
    EXPECT_EQ(first, manager->downloadCacheDirectoryPath() + "/package_version_9.zip");
    EXPECT_TRUE(fs::is_directory(manager->downloadCacheDirectoryPath()));
    writeText(first, "left from the first download");

    EXPECT_EQ(manager->newPackagePathWithVersion(9), first);
    EXPECT_FALSE(fs::exists(first));

    const auto repair = manager->newPackagePathWithTimestampForVersion(9);
    const std::string prefix = manager->downloadCacheDirectoryPath() + "/package_version_9_time_";
    ASSERT_EQ(repair.rfind(prefix, 0), 0u) << repair;
    const std::string seconds = repair.substr(prefix.size(), repair.size() - prefix.size() - 4);
    EXPECT_EQ(repair.substr(repair.size() - 4), ".zip");
    EXPECT_GT(std::stod(seconds), 1e9) << seconds;
}

TEST_F(ZUNStaticFilesInstalledStateTest, CreateDirectoryMakesAFolderWhateverStoodThere) {
    const fs::path base = applicationSupport();
    writeText(base / "file" / "x", "");  // a folder with content: left alone
    writeText(base / "plain", "a file in the way");
    fs::create_symlink(base / "nowhere", base / "dangling");

    for (const char* name : {"file", "plain", "dangling", "new/deep/folder"}) {
        EXPECT_TRUE(manager->createDirectoryIfNeededForPath((base / name).string())) << name;
        EXPECT_TRUE(fs::is_directory(fs::symlink_status(base / name))) << name;
    }
    EXPECT_TRUE(fs::exists(base / "file" / "x"));

    EXPECT_TRUE(manager->createStaticRealDirectoryIfNeeded());
    EXPECT_TRUE(fs::is_directory(manager->realDirectoryPath()));
}

}  // namespace
